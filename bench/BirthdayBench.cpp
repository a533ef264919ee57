// The birthday overview on 100,000 players: one full refresh of the shown overview (the
// players read month by month, the figures, the month tree laid out and its columns
// fitted, the summary labels).

#include "BenchMain.h"
#include "BenchSupport.h"

#include "app/Glo.h"
#include "app/StatisticsViewEventHandler.h"
#include "statistics/BirthdaySubForm.h"
#include "store/DataBaseDataModule.h"

#include <QApplication>

namespace {

void BM_BirthdayRefresh(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    TDataBaseDataModule store;
    store.OpenDatabaseFile(BenchSupport::Database(players));
    Glo().SetDataStore(&store);
    {
        TBirthdaySubForm form(store, StatisticsViewEventHandler());
        form.resize(900, 600);
        form.show(); // the first show refreshes once, outside the timing
        for (auto _ : state) {
            form.Refresh();
            QApplication::processEvents();
        }
        state.counters["rows"] = static_cast<double>(form.Players().size());
        if (form.Players().empty())
            state.SkipWithError("no players read");
    }
    Glo().SetDataStore(nullptr);
}
BENCHMARK(BM_BirthdayRefresh)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The overview is a real widget; no display is needed to lay it out.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const int large = BenchSupport::LargePlayers())
        benchmark::RegisterBenchmark("BM_BirthdayRefresh", BM_BirthdayRefresh)
            ->Arg(large)
            ->Unit(benchmark::kMillisecond);
    return RunBenchmarks<QApplication>(argc, argv);
}

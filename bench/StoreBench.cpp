// The data store on large databases: loading every player, and creating one player the
// way the person input form does.

#include "BenchMain.h"
#include "BenchSupport.h"

#include "platform/PalvaneError.h"
#include "store/DataBaseDataModule.h"

#include <QDateTime>

#include <memory>

namespace {

std::unique_ptr<TDataBaseDataModule> OpenStore(const QString& path) {
    auto store = std::make_unique<TDataBaseDataModule>();
    store->OpenDatabaseFile(path);
    return store;
}

void BM_GetPlayers(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    auto store = OpenStore(BenchSupport::Database(players));
    TPlayerList list;
    for (auto _ : state) {
        store->GetPlayers(list);
        benchmark::DoNotOptimize(list.data());
    }
    if (static_cast<int>(list.size()) != players)
        state.SkipWithError("GetPlayers missed players");
    state.counters["rows"] = static_cast<double>(list.size());
}
BENCHMARK(BM_GetPlayers)->Arg(100000)->Unit(benchmark::kMillisecond);

// Add, find by the creation stamp, join the team: what the form writes before it opens.
void BM_AddPlayer(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    auto store = OpenStore(BenchSupport::ScratchCopy(players));
    QDateTime last;
    for (auto _ : state) {
        TPlayerInfo player;
        QDateTime now = QDateTime::currentDateTime();
        // Stamps must be unique; a fast loop could repeat a millisecond.
        if (last.isValid() && now <= last)
            now = last.addMSecs(1);
        last = now;
        player.timecreated = now;
        player.default_teamid = 1;
        store->AddPlayer(player);
        const int id = store->FindPlayerByTimestamp(now);
        if (id == 0) {
            state.SkipWithError("new player not found by its stamp");
            break;
        }
        store->AddPlayerToTeam(1, id);
    }
}
BENCHMARK(BM_AddPlayer)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks<QCoreApplication>(argc, argv);
}

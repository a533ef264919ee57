// The data store on a club database on a PostgreSQL server (the one bench/compare starts
// with bench_pgserver, named by PALVANE_BENCH_SERVER): loading every player, and moving a
// 100,000-player file onto an empty server database with the upload command.

#include "BenchMain.h"
#include "BenchSupport.h"

#include "platform/PalvaneError.h"
#include "platform/PostgresEngine.h"
#include "store/DataBaseDataModule.h"
#include "store/ServerTransfer.h"

#include <unistd.h>

#include <memory>
#include <optional>

namespace {

std::optional<TServerAddress> Server() {
    return TServerAddress::FromText(qEnvironmentVariable("PALVANE_BENCH_SERVER"));
}

void BM_ServerGetPlayers(benchmark::State& state) {
    const std::optional<TServerAddress> server = Server();
    if (!server) {
        state.SkipWithError("PALVANE_BENCH_SERVER names no server database");
        return;
    }
    TDataBaseDataModule store;
    store.OpenDatabaseFile(server->Text());
    TPlayerList list;
    for (auto _ : state) {
        store.GetPlayers(list);
        benchmark::DoNotOptimize(list.data());
    }
    if (list.size() != size_t(state.range(0)))
        state.SkipWithError("GetPlayers missed players");
}
BENCHMARK(BM_ServerGetPlayers)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each round into a new empty database of the same server, made and dropped untimed.
void BM_Upload(benchmark::State& state) {
    const std::optional<TServerAddress> server = Server();
    if (!server) {
        state.SkipWithError("PALVANE_BENCH_SERVER names no server database");
        return;
    }
    const QString file = BenchSupport::Database(int(state.range(0)));
    TServerAddress maintenance = *server;
    maintenance.database = QStringLiteral("postgres");
    TPostgresEngine admin;
    admin.Open(maintenance.Text());
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("bench_upload_%1_%2").arg(::getpid()).arg(++round);
        admin.Execute(QStringLiteral("CREATE DATABASE ") + name);
        TServerAddress target = *server;
        target.database = name;
        state.ResumeTiming();
        try {
            TServerTransfer::Upload(file, target, {});
        } catch (const EPalvaneError& error) {
            state.SkipWithError(error.Message().toStdString().c_str());
        }
        state.PauseTiming();
        admin.Execute(QStringLiteral("DROP DATABASE ") + name);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Upload)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks<QCoreApplication>(argc, argv);
}

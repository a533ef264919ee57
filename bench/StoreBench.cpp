// The data store on large databases: loading every player, creating one player the way
// the person input form does, and backing up the open database.

#include "BenchMain.h"
#include "BenchSupport.h"

#include "platform/PalvaneError.h"
#include "store/DataBaseDataModule.h"
#include "platform/SqliteEngine.h"
#include "store/DatabaseFiles.h"
#include "store/HistorySchema.h"

#include <QDateTime>
#include <QFile>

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

// Saving 1,000 players one after the other as the person input form does (a changed
// street each, every save a write of its own), with the history's triggers (1) and with
// the triggers dropped by another connection after the store opened the file (0).
void BM_SavePlayers(benchmark::State& state) {
    const bool history = state.range(0) != 0;
    const QString path = BenchSupport::ScratchCopy(100000);
    auto store = OpenStore(path);
    if (!history) {
        TSqliteEngine other;
        other.Open(path);
        THistorySchema::DropTriggers(other);
    }
    QList<int> ids;
    for (int id = 1; id <= 1000; ++id)
        ids << id;
    TPlayerList players;
    store->GetPlayersById(ids, players);
    if (qsizetype(players.size()) != ids.size()) {
        state.SkipWithError("the first 1,000 players are not there");
        return;
    }
    // The form hands the store the city's and country's ids, not their names.
    for (const auto& player : players) {
        int city = -1, country = -1;
        store->GetPlayerAddressIds(player->playerid, city, country);
        player->address_city = city < 0 ? QString() : QString::number(city);
        player->address_country = country < 0 ? QString() : QString::number(country);
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const auto& player : players) {
            player->address_street = QStringLiteral("Street %1").arg(round);
            store->UpdatePlayer(player->playerid, *player);
            if (player->row_version > 0)
                ++player->row_version; // as the form's record after its save
        }
    }
}
BENCHMARK(BM_SavePlayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The backup command on the open database, onto a file that exists from the round before
// (replaced whole).
void BM_Backup(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const QString source = BenchSupport::ScratchCopy(players);
    auto store = OpenStore(source);
    const QString target = source + QStringLiteral(".backup");
    TDatabaseFiles::Backup(source, target, QFile::exists(target));
    for (auto _ : state)
        TDatabaseFiles::Backup(source, target, true);
}
BENCHMARK(BM_Backup)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (const int large = BenchSupport::LargePlayers())
        benchmark::RegisterBenchmark("BM_GetPlayers", BM_GetPlayers)
            ->Arg(large)
            ->Unit(benchmark::kMillisecond);
    return RunBenchmarks<QCoreApplication>(argc, argv);
}

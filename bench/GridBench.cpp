// The player grid's logic on 100,000 loaded players: a quick-filter or team change
// refills the rows (filter), orders them by the sort column (sort) and the view asks for
// the cells of the first screen (show); a changed player moves his row alone.

#include "BenchMain.h"
#include "BenchSupport.h"

#include "management/PlayerGridModel.h"
#include "model/Filter.h"
#include "model/PlayerField.h"
#include "store/DataBaseDataModule.h"

#include <memory>

namespace {

constexpr int ScreenRows = 40;

struct TLoadedPlayers {
    TPlayerList players;
    explicit TLoadedPlayers(int count) {
        TDataBaseDataModule store;
        store.OpenDatabaseFile(BenchSupport::Database(count));
        store.GetPlayers(players);
    }
};

// 100,000 players, read once; another count is read for its own benchmark alone.
const TPlayerList& Players(int count = 100000) {
    static TLoadedPlayers loaded(100000);
    if (count == 100000)
        return loaded.players;
    static std::unique_ptr<TLoadedPlayers> other;
    if (!other || int(other->players.size()) != count)
        other = std::make_unique<TLoadedPlayers>(count);
    return other->players;
}

std::unique_ptr<TPlayerGridModel> SortedGrid() {
    auto model = std::make_unique<TPlayerGridModel>();
    std::vector<TPlayerGridColumn> columns;
    for (int field : {pfNameLast, pfNameFirst, pfAddressCity, pfAgeYear, pfPhoneNumber,
                      pfEmailAddress, pfPlayerNumber})
        columns.push_back({field, QString::number(field), Qt::AlignLeft, 100, true});
    model->SetColumns(std::move(columns));
    model->SetSortState(0, Qt::AscendingOrder);
    return model;
}

int Show(const TPlayerGridModel& model) {
    int characters = 0;
    for (int row = 0; row < std::min(ScreenRows, model.rowCount()); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            characters += model.data(model.index(row, column)).toString().size();
    return characters;
}

void Refill(benchmark::State& state, const std::vector<TFilter>& steps, int count = 100000) {
    const TPlayerList& players = Players(count);
    auto model = SortedGrid();
    std::size_t step = 0;
    for (auto _ : state) {
        model->FillRows(players, steps[step++ % steps.size()]);
        benchmark::DoNotOptimize(Show(*model));
    }
    state.counters["rows"] = model->rowCount();
}

TFilter AllTeams(const QString& letter) {
    TFilter filter;
    filter.Teams = {QStringLiteral("-1")};
    filter.Text = letter;
    filter.Field = pfNameLast;
    return filter;
}

// Back to every player: the largest refill a quick-filter change can cause.
void BM_GridShowAll(benchmark::State& state) {
    Refill(state, {AllTeams(QStringLiteral("*"))});
}
BENCHMARK(BM_GridShowAll)->Unit(benchmark::kMillisecond);

// The same on another number of players (the argument).
void BM_GridShowAllOf(benchmark::State& state) {
    Refill(state, {AllTeams(QStringLiteral("*"))}, static_cast<int>(state.range(0)));
}

// Clicking through the letters of the quick filter.
void BM_GridLetter(benchmark::State& state) {
    std::vector<TFilter> steps;
    for (const char* letter : {"A", "B", "D", "H", "K", "M", "N", "O", "S", "V"})
        steps.push_back(AllTeams(QString::fromLatin1(letter)));
    Refill(state, steps);
}
BENCHMARK(BM_GridLetter)->Unit(benchmark::kMillisecond);

// Choosing one team, then a team name with all of a section's teams, in the club tree.
void BM_GridTeam(benchmark::State& state) {
    TFilter one;
    one.Teams = {QStringLiteral("17")};
    TFilter section;
    for (int team = 1; team <= 28; ++team)
        section.Teams << QString::number(team);
    Refill(state, {one, section});
}
BENCHMARK(BM_GridTeam)->Unit(benchmark::kMillisecond);

// One player changed in the person input form while every player is shown, sorted by last
// name: his new name moves his row from one end to the other and back. Nothing else is
// filtered or sorted again.
void BM_GridPlayerChanged(benchmark::State& state) {
    TPlayerList players;
    for (const auto& player : Players())
        players.push_back(std::make_unique<TPlayerInfo>(*player));
    auto model = SortedGrid();
    const TFilter all = AllTeams(QStringLiteral("*"));
    model->FillRows(players, all);
    TPlayerInfo* changed = players[players.size() / 2].get();
    const QString names[] = {QStringLiteral("Aaaberg"), QStringLiteral("Zzzberg")};
    std::size_t step = 0;
    for (auto _ : state) {
        changed->name_last = names[step++ % 2];
        model->PlayerChanged(changed, all);
        benchmark::DoNotOptimize(Show(*model));
    }
    state.counters["rows"] = model->rowCount();
}
BENCHMARK(BM_GridPlayerChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (const int large = BenchSupport::LargePlayers())
        for (int count : {100000, large})
            benchmark::RegisterBenchmark("BM_GridShowAll", BM_GridShowAllOf)
                ->Arg(count)
                ->Unit(benchmark::kMillisecond);
    return RunBenchmarks<QCoreApplication>(argc, argv);
}

// The program's main window on 100,000 players, driven as the user drives it: the person
// input form's OK in modify mode until every pane of the Management view shows the change,
// and opening another 100,000-player database in Database Operations until the views are
// shown again. Only the work after the user's click is timed.
//
// With PALVANE_BENCH_SERVER naming a server database (bench/compare puts the same
// 100,000 players there), the window works on that database instead, and one more
// benchmark runs: another official's saved change until this window's grid shows it.

#include "BenchMain.h"
#include "BenchSupport.h"
#include "ProgramWindow.h"

#include "app/Glo.h"
#include "editing/PersonInputForm.h"
#include "management/ClubTreeSubForm.h"
#include "management/ManagmentViewForm.h"
#include "management/PlayerGridModel.h"
#include "management/PlayerGridSubForm.h"
#include "program/Program.h"
#include "shell/ClubTreeModel.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/InformationSubForm.h"
#include "shell/MainForm.h"
#include "app/ManagmentViewEventHandler.h"
#include "datafiles/DBOperationsForm.h"
#include "store/DataBaseDataModule.h"
#include "store/DatabaseFiles.h"
#include "model/StringList.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// 100,000 unless PALVANE_BENCH_PLAYERS says otherwise (the scaling lines: 1,000,000).
const int Players = qEnvironmentVariableIntValue("PALVANE_BENCH_PLAYERS") > 0
                        ? qEnvironmentVariableIntValue("PALVANE_BENCH_PLAYERS")
                        : 100000;

std::unique_ptr<TProgramWindow> g_window;

TProgramWindow& ProgramWindow() {
    if (!g_window)
        g_window = std::make_unique<TProgramWindow>(Players);
    return *g_window;
}

int RowOf(const TPlayerGridSubForm& grid, int playerId) {
    const auto& rows = grid.Model()->Rows();
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row]->playerid == playerId)
            return int(row);
    return -1;
}

const TPlayerInfo* Displayed(const TPlayerGridSubForm& grid, int playerId) {
    const int row = RowOf(grid, playerId);
    return row < 0 ? nullptr : grid.Model()->Player(row);
}

void BM_SavePlayer(benchmark::State& state) {
    TProgramWindow& program = ProgramWindow();
    program.ShowWholeClub();
    TManagmentViewForm& view = program.Management();
    TPlayerGridSubForm& grid = *view.PlayerGrid;
    if (grid.DisplayedPlayers().size() < size_t(Players)) {
        state.SkipWithError("the grid does not show the whole club");
        return;
    }
    const int playerId = grid.DisplayedPlayers()[size_t(Players / 2)]->playerid;
    auto* address = view.InformationPane->findChild<QLabel*>(QStringLiteral("PlayerAddressLabel"));
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString street = QStringLiteral("Benchgatan %1").arg(++round);
        grid.Grid()->setCurrentIndex(grid.Model()->index(RowOf(grid, playerId), 0));
        WhenModal<TPersonInputForm>([&state, street](TPersonInputForm* form) {
            form->AddressStreetEdit->setText(street);
            state.ResumeTiming();
            form->OKButton->click();
        });
        grid.ModifyPlayerMenuItem()->trigger();
        QApplication::processEvents();
        // Shown: the grid's row and the information pane (reading them fills what waits).
        // The row through the focus, which stays on him: a copy of every displayed row
        // would time the benchmark's own work, a million rows of it in the scaling line.
        const TPlayerInfo* row = grid.Model()->Player(grid.Grid()->currentIndex().row());
        const bool shown = row && row->playerid == playerId && row->address_street == street &&
                           address &&
                           address->text().contains(street) &&
                           program.Management().ClubTree->FindPlayerNode(playerId).isValid();
        if (!shown) {
            state.SkipWithError("the change is not shown");
            break;
        }
    }
}
BENCHMARK(BM_SavePlayer)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenDatabase(benchmark::State& state) {
    TProgramWindow& program = ProgramWindow();
    QAction* operations = CommonActions()->CA_DBOperationsAction;
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Read here, not copied at start-up: another file's statics may not be made yet.
        const QString file = (++round % 2) ? TProgramWindow::SecondFile : TProgramWindow::FirstFile;
        bool chosen = false;
        WhenModal<TDBOperationsForm>([&state, &chosen, file](TDBOperationsForm* form) {
            chosen = form->SelectFile(file) && form->OpenButton->isEnabled();
            state.ResumeTiming();
            if (!chosen) {
                form->reject(); // reported below, rather than a dialog left waiting
                return;
            }
            form->OpenButton->click();
        });
        operations->trigger();
        QApplication::processEvents();
        TDataBaseDataModule* store = Glo().OpenStore();
        if (!chosen || !store || !store->DatabaseFile().endsWith(file) ||
            program.Management().PlayerGrid->DisplayedPlayers().empty()) {
            state.SkipWithError("the database was not opened and shown");
            break;
        }
    }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond)->Iterations(1);

// B (this window) sees what A (another official's program: a store of its own on the same
// server database) saved, without pressing F5: from A's commit until B's grid row shows
// it, as B's user waits for it (wall-clock time).
void BM_RemoteChange(benchmark::State& state) {
    TProgramWindow& program = ProgramWindow();
    program.ShowWholeClub();
    TPlayerGridSubForm& grid = *program.Management().PlayerGrid;
    if (grid.DisplayedPlayers().size() < size_t(Players)) {
        state.SkipWithError("the grid does not show the whole club");
        return;
    }
    const int playerId = grid.DisplayedPlayers()[size_t(Players / 3)]->playerid;
    TDataBaseDataModule official;
    official.OpenDatabaseFile(BenchServer());
    static int round = 0;
    for (auto _ : state) {
        TPlayerInfo player;
        official.GetPlayer(playerId, player);
        // The record names the city and country; a save takes their ids.
        int city = -1, country = -1;
        official.GetPlayerAddressIds(playerId, city, country);
        player.address_city = QString::number(city);
        player.address_country = QString::number(country);
        player.address_street = QStringLiteral("Fjärrgatan %1").arg(++round);
        QElapsedTimer clock;
        clock.start();
        official.UpdatePlayer(playerId, player);
        bool shown = false;
        while (!shown && clock.elapsed() < 5000) {
            QApplication::processEvents();
            const TPlayerInfo* row = Displayed(grid, playerId);
            shown = row && row->address_street == player.address_street;
            if (!shown)
                QThread::msleep(1);
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!shown) {
            state.SkipWithError("B's grid did not show A's saved change within 5 s");
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!BenchServer().isEmpty())
        benchmark::RegisterBenchmark("BM_RemoteChange", BM_RemoteChange)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    // The window goes before the global context and the application.
    return RunProgramBenchmarks(argc, argv, [] { g_window.reset(); });
}

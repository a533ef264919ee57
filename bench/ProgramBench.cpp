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

constexpr int Players = 100000;
const QString FirstFile = QStringLiteral("Bench A.kiv");
const QString SecondFile = QStringLiteral("Bench B.kiv");

// The server database the window works on; empty: a file.
QString BenchServer() {
    return qEnvironmentVariable("PALVANE_BENCH_SERVER");
}

// Runs action on the next modal dialog of type T once it is up: exec() blocks the caller.
template <class T> void WhenModal(std::function<void(T*)> action) {
    auto* timer = new QTimer();
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

// One main window for the whole run, built as main() builds it, on a copy of the
// 100,000-player database in the data folder (beside a second copy to switch to).
class TProgramWindow {
public:
    TProgramWindow() {
        const QString folder = TDatabaseFiles(Glo().Registry()).DataFolder();
        QDir().mkpath(folder);
        for (const QString& name : {FirstFile, SecondFile}) {
            QFile::remove(folder + name);
            QFile::copy(BenchSupport::Database(Players), folder + name);
            QFile::setPermissions(folder + name,
                                  QFile::permissions(folder + name) | QFile::WriteOwner);
        }
        m_program.StartStore();
        m_program.Store().OpenDatabaseFile(BenchServer().isEmpty() ? folder + FirstFile
                                                                   : BenchServer());
        m_window = &m_program.CreateMainWindow();
        m_window->resize(1280, 900);
        m_window->show();
        QApplication::processEvents();
    }
    ~TProgramWindow() { m_window->close(); }

    TMainForm& Window() { return *m_window; }
    TManagmentViewForm& Management() {
        return *dynamic_cast<TManagmentViewForm*>(m_window->ViewNamed(TManagmentViewForm::ViewName));
    }
    // The whole club in the grid, every player a row, as after a team is deleted.
    void ShowWholeClub() {
        QTreeView* tree = Management().ClubTree->VST;
        tree->setCurrentIndex(tree->model()->index(0, 0));
        TStringList everyTeam;
        everyTeam.Strings << QStringLiteral("-1");
        m_program.Context().managementEvents.Broadcast(evTeamGroupSelected, &everyTeam);
        QApplication::processEvents();
    }

private:
    TProgram m_program;
    TMainForm* m_window = nullptr; // the program's
};

std::unique_ptr<TProgramWindow> g_window;

TProgramWindow& ProgramWindow() {
    if (!g_window)
        g_window = std::make_unique<TProgramWindow>();
    return *g_window;
}

int RowOf(const TPlayerGridSubForm& grid, int playerId) {
    const auto rows = grid.DisplayedPlayers();
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row]->playerid == playerId)
            return int(row);
    return -1;
}

const TPlayerInfo* Displayed(const TPlayerGridSubForm& grid, int playerId) {
    const int row = RowOf(grid, playerId);
    return row < 0 ? nullptr : grid.DisplayedPlayers()[size_t(row)];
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
        const TPlayerInfo* row = Displayed(grid, playerId);
        const bool shown = row && row->address_street == street && address &&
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
        const QString file = (++round % 2) ? SecondFile : FirstFile;
        bool chosen = false;
        WhenModal<TDBOperationsForm>([&state, &chosen, file](TDBOperationsForm* form) {
            chosen = form->SelectFile(file) && form->OpenButton->isEnabled();
            state.ResumeTiming();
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    if (!BenchServer().isEmpty())
        benchmark::RegisterBenchmark("BM_RemoteChange", BM_RemoteChange)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    // The window goes before the global context and the application.
    return RunBenchmarks<QApplication>(argc, argv, [] { g_window.reset(); });
}

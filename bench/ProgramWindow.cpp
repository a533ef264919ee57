/*
 * Builds the program's real main window on generated data for the program benchmarks. The
 * constructor needs the global context that RunBenchmarks creates through Install, since it reads
 * the data folder from the registry. It copies the cached database into that folder under two
 * names, starts the store, opens one file or the server database, and shows the window. Each
 * helper processes pending events after acting, so the views have caught up before the caller
 * checks them. RunProgramBenchmarks prepares the environment for a window without a display.
 */
#include "ProgramWindow.h"

#include "BenchMain.h"
#include "BenchSupport.h"

#include "app/Glo.h"
#include "management/ClubTreeSubForm.h"
#include "management/ManagmentViewForm.h"
#include "model/StringList.h"
#include "shell/BaseViewForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/MainForm.h"
#include "store/DatabaseFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTreeView>

// Names of the two copies in the program's data folder, which the open-database benchmark
// alternates between.
const QString TProgramWindow::FirstFile = QStringLiteral("Bench A.kiv");
const QString TProgramWindow::SecondFile = QStringLiteral("Bench B.kiv");

QString BenchServer() {
    return qEnvironmentVariable("PALVANE_BENCH_SERVER");
}

TProgramWindow::TProgramWindow(int players) {
    const QString folder = TDatabaseFiles(Glo().Registry()).DataFolder();
    QDir().mkpath(folder);
    for (const QString& name : {FirstFile, SecondFile}) {
        // Replaced each time a window is built, so a run starts from freshly copied data, and made
        // writable.
        QFile::remove(folder + name);
        QFile::copy(BenchSupport::Database(players), folder + name);
        QFile::setPermissions(folder + name, QFile::permissions(folder + name) | QFile::WriteOwner);
    }
    m_program.StartStore();
    // With PALVANE_BENCH_SERVER set, the window opens that server database instead, though the
    // copies are still made.
    m_program.Store().OpenDatabaseFile(BenchServer().isEmpty() ? folder + FirstFile
                                                               : BenchServer());
    m_window = &m_program.CreateMainWindow();
    m_window->resize(1280, 900);
    m_window->show();
    // Lets the shown window finish its pending work before any benchmark times anything.
    QApplication::processEvents();
}

TProgramWindow::~TProgramWindow() {
    m_window->close();
}

TManagmentViewForm& TProgramWindow::Management() {
    return *dynamic_cast<TManagmentViewForm*>(m_window->ViewNamed(TManagmentViewForm::ViewName));
}

void TProgramWindow::ShowWholeClub() {
    QTreeView* tree = Management().ClubTree->VST;
    // Selects the tree's root and broadcasts every team ("-1") as the selected group, as choosing
    // the whole club does.
    tree->setCurrentIndex(tree->model()->index(0, 0));
    TStringList everyTeam;
    everyTeam.Strings << QStringLiteral("-1");
    m_program.Context().managementEvents.Broadcast(evTeamGroupSelected, &everyTeam);
    QApplication::processEvents();
}

void TProgramWindow::GoTo(const QString& viewName) {
    const TBaseViewForm* view = m_window->ViewNamed(viewName);
    const auto& actions = m_window->Actions()->GotoActions();
    // Triggers the goto action with the same index as the view that matches the name.
    for (int i = 0; i < actions.size(); ++i)
        if (m_window->View(i) == view)
            actions[i]->trigger();
    QApplication::processEvents();
}

int RunProgramBenchmarks(int argc, char** argv, const std::function<void()>& beforeEnd) {
    // The offscreen platform and browser flags are set only when the caller has not set them, and
    // before the application is created.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    return RunBenchmarks<QApplication>(argc, argv, beforeEnd);
}

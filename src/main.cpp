#include "app/Glo.h"
#include "app/Journal.h"
#include "app/PendingNotices.h"
#include "app/Startup.h"
#include "program/Program.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/DataModule1.h"
#include "shell/MainForm.h"
#include "shell/MessageDialogs.h"
#include "shell/PalvaneApplication.h"
#include "shell/SplashForm.h"

#include <QAction>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace {
QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Goes to every view once, so a measured start includes what each view loads when shown.
void OpenEveryView() {
    const TCommonActionsDataModule* actions = CommonActions();
    if (!actions)
        return;
    for (QAction* go : {actions->CA_GotoReportviewAction, actions->CA_GotoStatisticsviewAction,
                        actions->CA_GotoManagementviewAction})
        if (go->isEnabled()) {
            go->trigger();
            QCoreApplication::processEvents();
        }
}
} // namespace

int main(int argc, char** argv) {
    const QStringList arguments = Arguments(argc, argv);
    // Journal, global context and dispatchers exist before anything else.
    StartCore(arguments.mid(1));

    int result = 0;
    {
        TPalvaneApplication app(argc, argv);
        QApplication::setApplicationName("Palvane");
        QApplication::setWindowIcon(TDataModule1::Icon("palvane"));
        auto program = std::make_unique<TProgram>();
        WriteJournal("Palvane version 1.0 initialized", 0);

        TSplashForm::Create();
        WriteJournal("Splash created", 4);
        TSplashForm::Instance()->show();
        QCoreApplication::processEvents();
        WriteJournal("Splash shown", 4);

        auto mainForm = std::make_unique<TMainForm>(TProgram::Setup());
        WriteJournal("Mainform created", 4);
        WriteJournal("Application run", 4);
        // Placed on the whole desktop first: without a window manager nobody maximises.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            mainForm->setGeometry(screen->availableGeometry());
        mainForm->showMaximized();
        // Times start-up as a whole: quit once the main window is up (and, asked to, once
        // every view has been shown).
        if (arguments.contains("--quit-when-shown"))
            QTimer::singleShot(0, &app, [everyView = arguments.contains("--open-every-view")] {
                if (everyView)
                    OpenEveryView();
                QCoreApplication::quit();
            });
        // What start-up had to say before there was a window (a damaged settings file).
        QTimer::singleShot(0, mainForm.get(), [window = mainForm.get()] {
            for (const QString& notice : TPendingNotices::Take())
                TMessageDialogs::ShowMessage(notice, window);
        });
        result = app.exec();

        mainForm.reset();
        TSplashForm::Free();
        program.reset();
        // The global context owns the progress window: free it while the application exists.
        EndCore();
    }
    return result;
}

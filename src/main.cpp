#include "app/InstanceLock.h"
#include "app/Journal.h"
#include "app/LeftoverFiles.h"
#include "app/Paths.h"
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
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {
QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Goes to every view once, and back to the first, so a measured start includes what each
// view loads when shown.
void OpenEveryView(const TMainForm& mainForm) {
    QList<QAction*> views = mainForm.Actions()->GotoActions();
    if (!views.isEmpty())
        views.append(views.takeFirst());
    for (QAction* go : views)
        if (go->isEnabled()) {
            go->trigger();
            QCoreApplication::processEvents();
        }
}
// A run that quits by itself has nobody to answer a message box: each one goes to
// standard error and is answered as Enter would.
void WriteMessagesToStandardError() {
    TMessageDialogs::SetHook([](const TMessageDialogs::TMessage& message) {
        std::fprintf(stderr, "Message box: %s\n",
                     qUtf8Printable(QString(message.text).replace('\n', ' ')));
        if (message.defaultButton != QMessageBox::NoButton)
            return message.defaultButton;
        for (QMessageBox::StandardButton button : {QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel})
            if (message.buttons.testFlag(button))
                return button;
        return QMessageBox::NoButton;
    });
}

void SetUpApplication(bool unattended) {
    QApplication::setApplicationName("Palvane");
    QApplication::setWindowIcon(TDataModule1::Icon("palvane"));
    if (unattended)
        WriteMessagesToStandardError();
}

// Another program runs on this data folder: its window comes forward and this one ends
// before it touches a file.
int SecondStart(int argc, char** argv, const TInstanceLock& instance, bool unattended) {
    TPalvaneApplication app(argc, argv);
    SetUpApplication(unattended);
    instance.AskToRaise();
    TMessageDialogs::ShowMessage(
        QStringLiteral("Palvane is already running with the data folder %1.")
            .arg(QDir::toNativeSeparators(TPaths::DataRoot())));
    return 0;
}

// Temporary files of a copy or write that was killed half-way, in the data folder and
// the settings folder.
void RemoveLeftovers() {
    const QDateTime writtenBefore =
        QDateTime::currentDateTime().addSecs(-TLeftoverFiles::MinimumAgeSeconds);
    TLeftoverFiles::Remove(TPaths::DataRoot(), writtenBefore);
    TLeftoverFiles::RemoveHere(QFileInfo(TPaths::ConfigFile()).absolutePath(), writtenBefore);
}
} // namespace

int main(int argc, char** argv) {
    const QStringList arguments = Arguments(argc, argv);
    const bool unattended = arguments.contains("--quit-when-shown");
    // One program per data folder, decided before anything writes there or to the journal.
    TInstanceLock instance(TPaths::DataRoot());
    if (!instance.TryLock())
        return SecondStart(argc, argv, instance, unattended);
    RemoveLeftovers();
    // Journal, global context and dispatchers exist before anything else.
    StartCore(arguments.mid(1));

    int result = 0;
    {
        TPalvaneApplication app(argc, argv);
        SetUpApplication(unattended);
        instance.Listen();
        auto program = std::make_unique<TProgram>();
        WriteJournal("Palvane version 1.0 initialized", 0);

        TSplashForm::Create();
        WriteJournal("Splash created", 4);
        TSplashForm::Instance()->show();
        QCoreApplication::processEvents();
        WriteJournal("Splash shown", 4);

        TMainForm* mainForm = &program->CreateMainWindow();
        WriteJournal("Mainform created", 4);
        WriteJournal("Application run", 4);
        // Placed on the whole desktop first: without a window manager nobody maximises.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            mainForm->setGeometry(screen->availableGeometry());
        mainForm->showMaximized();
        // Times start-up as a whole: quit once the main window is up (and, asked to, once
        // every view has been shown).
        QObject::connect(&instance, &TInstanceLock::RaiseRequested, mainForm,
                         &TMainForm::BringForward);
        if (unattended)
            QTimer::singleShot(0, &app,
                               [mainForm, everyView = arguments.contains("--open-every-view")] {
                                   if (everyView)
                                       OpenEveryView(*mainForm);
                                   QCoreApplication::quit();
                               });
        // What start-up had to say before there was a window (a damaged settings file).
        QTimer::singleShot(0, mainForm, [window = mainForm] {
            for (const QString& notice : TPendingNotices::Take())
                TMessageDialogs::ShowMessage(notice, window);
        });
        result = app.exec();

        TSplashForm::Free();
        // The program owns the main window and the progress window: free them while the
        // application exists.
        program.reset();
        EndCore();
    }
    return result;
}

#include "DemoMainWindow.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/PendingNotices.h"
#include "shell/Dialogs.h"
#include "shell/GlobalContext.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "app/StatisticsViewEventHandler.h"
#include "shell/ViewManager.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// No database can be opened: the error is shown once and the program starts without one.
TEST(ProgramEndToEnd, StartsWithoutADatabaseWhenNoneCanBeOpened) {
    TFreshFolders folders;
    // A data root whose database is not a database at all.
    QDir().mkpath(TPaths::DataRoot() + "Data");
    QFile broken(TPaths::DataRoot() + "Data/KIVDB.kiv");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    TMessageRecorder messages;
    TProgram program;
    program.Context().registry.WriteActiveDatabase(QString());
    TMainForm& mainForm = program.CreateMainWindow();

    ASSERT_EQ(messages.shown.size(), 1u) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(messages.shown[0].caption, "Palvane");
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(program.Store().IsOpen());
    EXPECT_EQ(mainForm.windowTitle(), "Palvane");
    ASSERT_NE(ViewManager().Current(), nullptr);
    EXPECT_EQ(ViewManager().Current()->Name(), program.Views().front().name);
}

// The active database is gone: another one is opened, and the user is told which.
TEST(ProgramEndToEnd, AMissingActiveDatabaseIsReplacedAndTheUserIsTold) {
    TEndToEndProgram program;
    TPendingNotices::Take();
    const QString gone = TPaths::DataRoot() + "Data/Gone.kiv";
    program.Context().registry.WriteActiveDatabase(gone);
    TMessageRecorder messages;
    program.CreateMainWindow();
    ASSERT_TRUE(program.Store().IsOpen());
    const QString opened = program.Store().DatabaseFile();
    EXPECT_NE(opened, gone);
    EXPECT_EQ(TPendingNotices::Take(),
              QStringList{QString("The database %1 was not found. Palvane opened %2 instead.")
                              .arg(gone, opened)});
    EXPECT_TRUE(messages.shown.empty());
}

// While a program lives, the old entry points reach its own objects; when it ends, they
// point back at what they did before, so the next program (or test) starts clean.
TEST(ProgramEndToEnd, TheOldEntryPointsReachTheProgramsObjectsWhileItLives) {
    TEventHandler* mainBefore = &MainEventHandler();
    {
        TEndToEndProgram program;
        const TContext& context = program.Context();
        EXPECT_EQ(&Glo().Registry(), &context.registry);
        EXPECT_EQ(&Glo().Progress(), &context.progress);
        EXPECT_EQ(Glo().DataStore(), &program.Store());
        EXPECT_EQ(Glo().Builder(), &context.builder);
        EXPECT_EQ(&Glo().Settings(), &context.settings);
        EXPECT_EQ(&MainEventHandler(), &context.mainEvents);
        EXPECT_EQ(&ManagmentViewEventHandler(), &context.managementEvents);
        EXPECT_EQ(&StatisticsViewEventHandler(), &context.statisticsEvents);
        EXPECT_EQ(&Dialogs(), &context.dialogs);
        const TContext global = GlobalContext();
        EXPECT_EQ(&global.store, &context.store);
        EXPECT_EQ(global.views, &program.Views());

        // The views and their dispatchers come from the one list.
        ASSERT_EQ(program.Views().size(), 3u);
        EXPECT_EQ(program.Views()[0].dispatcher, &context.managementEvents);
        EXPECT_EQ(program.Views()[1].dispatcher, nullptr);
        EXPECT_EQ(program.Views()[2].dispatcher, &context.statisticsEvents);
        TMainForm& mainForm = program.CreateMainWindow();
        EXPECT_EQ(&program.CreateMainWindow(), &mainForm);
        EXPECT_EQ(program.MainWindow(), &mainForm);
        for (size_t i = 0; i < program.Views().size(); ++i)
            EXPECT_EQ(mainForm.View(int(i))->GetName(), program.Views()[i].name);
    }
    EXPECT_EQ(&MainEventHandler(), mainBefore);
    EXPECT_EQ(Glo().DataStore(), nullptr);
    EXPECT_EQ(Glo().Builder(), nullptr);
    EXPECT_FALSE(Glo().HasSettings());
    EXPECT_EQ(ViewManager().Current(), nullptr);
}

} // namespace

#include "ShellTestSupport.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "shell/AboutForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/DataModule1.h"
#include "shell/Desktop.h"
#include "shell/MainEventHandler.h"
#include "store/DataBaseDataModule.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QWidget>

#include <memory>

namespace {

class CommonActionsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        images = std::make_unique<TDataModule1>();
        actions = std::make_unique<TCommonActionsDataModule>(&mainWindow);
        MainEventHandler().AddListener(&probe);
        TDesktop::SetHook([this](const QUrl& url) { opened.push_back(url); });
    }
    void TearDown() override {
        TDesktop::SetHook({});
        actions.reset();
        images.reset();
        ShellTest::TearDown();
    }

    QWidget mainWindow;
    std::unique_ptr<TDataModule1> images;
    std::unique_ptr<TCommonActionsDataModule> actions;
    TProbeListener probe;
    std::vector<QUrl> opened;
};

TEST_F(CommonActionsTest, CaptionsCategoriesAndShortcuts) {
    struct Case {
        QAction* TCommonActionsDataModule::*action;
        const char* caption;
        const char* category;
        const char* shortcut;
    };
    using M = TCommonActionsDataModule;
    const Case cases[] = {
        {&M::CA_NewClubAction, "New Club...", "New", ""},
        {&M::CA_NewTeamAction, "New Team...", "New", ""},
        {&M::CA_NewPlayerAction, "New Player...", "New", ""},
        {&M::CA_GotoManagementviewAction, "Managementview", "View", "Ctrl+1"},
        {&M::CA_GotoReportviewAction, "Reportview", "View", "Ctrl+2"},
        {&M::CA_GotoStatisticsviewAction, "Statisticsview", "View", "Ctrl+3"},
        {&M::CA_NewContactLocationAction, "New Contactlocation...", "New", ""},
        {&M::CA_NewContactTypeAction, "New Contacttype...", "New", ""},
        {&M::CA_NewCityAction, "New City...", "New", ""},
        {&M::CA_NewCountryAction, "New Country...", "New", ""},
        {&M::CA_DBBackupAction, "Backup Database...", "Database", ""},
        {&M::CA_DBRestoreAction, "Restore Database...", "Database", ""},
        {&M::CA_DownloadDocumentTemplatesAction, "Download Document Templates...", "Download", ""},
        {&M::CA_HelpAction, "Help", "Help", "F1"},
        {&M::CA_AboutKIVAction, "About Palvane", "Help", ""},
        {&M::CA_BrowseOfficialWebsiteAction, "Official &Website", "Help", ""},
        {&M::CA_DBOperationsAction, "Database Operations...", "Database", ""},
        {&M::CA_CityManagmentAction, "Citymanagment...", "Managment", ""},
        {&M::CA_CountryManagementAction, "Countrymanagement...", "Managment", ""},
        {&M::CA_ContactlocationsManagementAction, "Contactlocations...", "Managment", ""},
        {&M::CA_ContacttypesManagementAction, "Contacttypes...", "Managment", ""},
        {&M::CA_ExitAction, "Exit", "", ""},
        {&M::CA_UpdateAllAction, "Update", "", "F5"},
    };
    ASSERT_EQ(actions->Actions().size(), int(std::size(cases)));
    for (const Case& c : cases) {
        const QAction* action = actions.get()->*c.action;
        EXPECT_EQ(action->text(), c.caption);
        EXPECT_EQ(TCommonActionsDataModule::Category(action), c.category) << c.caption;
        EXPECT_EQ(action->shortcut().toString(), c.shortcut) << c.caption;
        EXPECT_FALSE(action->icon().isNull()) << c.caption;
    }
    EXPECT_EQ(actions->CA_HelpAction->toolTip(), "Help");
    EXPECT_EQ(actions->CA_BrowseOfficialWebsiteAction->toolTip(), "Browse URL");
    EXPECT_EQ(actions->CA_UpdateAllAction->toolTip(), "Update");
    EXPECT_EQ(actions->CommonActionsImageList().size(), 8);
}

TEST_F(CommonActionsTest, DialogActionsWaitForTheirDialogs) {
    EXPECT_FALSE(actions->CA_NewClubAction->isEnabled());
    EXPECT_FALSE(actions->CA_DBOperationsAction->isEnabled());
    EXPECT_TRUE(actions->CA_NewPlayerAction->isEnabled());
    int runs = 0;
    actions->SetDialog(actions->CA_NewCityAction, [&] {
        ++runs;
        return true;
    });
    EXPECT_TRUE(actions->CA_NewCityAction->isEnabled());
    actions->CA_NewCityAction->trigger();
    EXPECT_EQ(runs, 1);
    // Reference data changes are not broadcast.
    EXPECT_TRUE(probe.codes.empty());
}

TEST_F(CommonActionsTest, ConfirmedWizardsBroadcastCancelledOnesDoNot) {
    struct Case {
        QAction* TCommonActionsDataModule::*action;
        TEventCode created;
    };
    for (const Case& c : {Case{&TCommonActionsDataModule::CA_NewClubAction, evNewClubCreated},
                          Case{&TCommonActionsDataModule::CA_NewTeamAction, evNewTeamCreated}}) {
        QAction* action = actions.get()->*c.action;
        bool confirm = false;
        actions->SetDialog(action, [&] { return confirm; });
        probe.codes.clear();
        action->trigger();
        EXPECT_TRUE(probe.codes.empty());
        confirm = true;
        action->trigger();
        EXPECT_EQ(CodeNames(probe.codes), (QStringList{EventCodeName(c.created), "evUpdateAll"}));
    }
}

TEST_F(CommonActionsTest, NewPlayerWithoutADataStoreShowsTheNoTeamsMessage) {
    TMessageRecorder messages;
    bool chooserRan = false;
    actions->SetChooseTeamDialog([&] {
        chooserRan = true;
        return 1;
    });
    actions->CA_NewPlayerAction->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Palvane cannot add player. There are no teams in the club. Add a team to your "
              "club first.");
    EXPECT_EQ(messages.shown[0].caption, "Palvane");
    EXPECT_FALSE(chooserRan);
    EXPECT_TRUE(probe.codes.empty());
}

TEST_F(CommonActionsTest, UpdateAllBroadcastsOnTheMainDispatcher) {
    actions->CA_UpdateAllAction->trigger();
    EXPECT_EQ(CodeNames(probe.codes), QStringList{"evUpdateAll"});
}

TEST_F(CommonActionsTest, HelpOpensTheGuideBelowTheDataRoot) {
    actions->CA_HelpAction->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(TPaths::DataRoot() + "Help/index.html"));
}

TEST_F(CommonActionsTest, WebsiteOpensTheStoredAddressButOnlyOnTheWeb) {
    Glo().Registry().WriteWebSiteAddress("https://club.example/palvane/");
    actions->CA_BrowseOfficialWebsiteAction->trigger();
    Glo().Registry().WriteWebSiteAddress("file:///etc/passwd");
    actions->CA_BrowseOfficialWebsiteAction->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://club.example/palvane/"));
}

TEST_F(CommonActionsTest, AboutLinkOpensTheSiteAndRestoresTheActionsAddress) {
    Glo().Registry().WriteWebSiteAddress("https://club.example/");
    images->SetUrl(QUrl("https://before.example/"));
    TAboutForm about(&mainWindow);
    EXPECT_EQ(about.windowTitle(), "About Palvane");
    EXPECT_EQ(about.VersionLabel->text(), "ver. " + VersionText());
    EXPECT_EQ(about.LinkLabel->text(), "https://club.example/");
    about.LinkLabelClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://club.example/"));
    EXPECT_EQ(images->Url(), QUrl("https://before.example/"));
}

TEST_F(CommonActionsTest, ExitClosesTheMainWindow) {
    mainWindow.show();
    actions->CA_ExitAction->trigger();
    EXPECT_FALSE(mainWindow.isVisible());
}

} // namespace

namespace {

// New Player against a real data store on a copy of the empty database template.
class NewPlayerTest : public CommonActionsTest {
protected:
    void SetUp() override {
        CommonActionsTest::SetUp();
        QString file;
        ASSERT_NO_FATAL_FAILURE(file = TestFiles::CopyOfShipped("KIVDB.dat", "Empty.kiv"));
        store.OpenDatabaseFile(file);
        Glo().SetDataStore(&store);
        actions->SetChooseTeamDialog([this] {
            ++chooserRuns;
            return chosenTeam;
        });
        actions->SetPersonInputDialog([this](int teamId) {
            inputTeams.push_back(teamId);
            return inputConfirmed;
        });
    }
    void TearDown() override {
        Glo().SetDataStore(nullptr);
        store.CloseDatabase();
        CommonActionsTest::TearDown();
    }
    int AddTeam() {
        TTeamInfo team;
        team.teamname = "Juniors";
        return store.AddTeam(team);
    }

    TDataBaseDataModule store;
    TMessageRecorder messages;
    int chooserRuns = 0;
    int chosenTeam = -1;
    std::vector<int> inputTeams;
    bool inputConfirmed = false;
};

TEST_F(NewPlayerTest, EmptyDatabaseShowsTheNoTeamsMessageAndStops) {
    ASSERT_EQ(store.CountTeams(), 0);
    actions->CA_NewPlayerAction->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, TCommonActionsDataModule::NoTeamsMessage);
    EXPECT_EQ(chooserRuns, 0);
    EXPECT_TRUE(probe.codes.empty());
}

TEST_F(NewPlayerTest, CancelledTeamChoiceOpensNoPersonInput) {
    AddTeam();
    actions->CA_NewPlayerAction->trigger();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_TRUE(inputTeams.empty());
    EXPECT_TRUE(probe.codes.empty());
}

TEST_F(NewPlayerTest, ConfirmedInputBroadcastsPlayerAdded) {
    chosenTeam = AddTeam();
    actions->CA_NewPlayerAction->trigger();
    EXPECT_EQ(inputTeams, std::vector<int>{chosenTeam});
    EXPECT_TRUE(probe.codes.empty()); // cancelled input
    inputConfirmed = true;
    actions->CA_NewPlayerAction->trigger();
    EXPECT_EQ(CodeNames(probe.codes), QStringList{"evPlayerAdded"});
}

TEST_F(NewPlayerTest, ClosedDatabaseCountsAsNoTeams) {
    AddTeam();
    store.CloseDatabase();
    actions->CA_NewPlayerAction->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, TCommonActionsDataModule::NoTeamsMessage);
}

} // namespace

namespace {

TEST_F(CommonActionsTest, DatabaseFileDialogsOfferKivFiles) {
    for (QFileDialog* dialog : {actions->DBSaveDialog(), actions->DBOpenDialog()}) {
        EXPECT_EQ(dialog->defaultSuffix(), "kiv");
        EXPECT_EQ(dialog->nameFilters(), QStringList{"KIV Database (*.kiv)"});
    }
    EXPECT_EQ(actions->DBSaveDialog()->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(actions->DBOpenDialog()->acceptMode(), QFileDialog::AcceptOpen);
}

} // namespace

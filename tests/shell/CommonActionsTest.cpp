/*
 * Tests the shell's shared command module: the captions, categories, shortcuts and icons of its
 * actions, how their enabled state follows the wired dialogs and the data store, and what
 * triggering them does. The CommonActionsTest fixture opens a copy of the empty database template,
 * builds the image module and then the actions module, listens on the main event dispatcher
 * through a probe, and records desktop URL opening instead of launching anything. A test that
 * changes the dialog table calls MakeActions again afterwards, because the module only sees the
 * dialogs present when it is built. NewPlayerTest narrows the fixture to the team chooser and the
 * person input.
 */
#include "ShellTestSupport.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "shell/AboutForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/DataModule1.h"
#include "shell/Desktop.h"
#include "app/MainEventHandler.h"
#include "store/DataBaseDataModule.h"
#include "support/FileDialogAnswers.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QWidget>

#include <memory>

namespace {

// The actions module over a real data store on a copy of the empty database template;
// a test that wires dialogs calls MakeActions again with them.
class CommonActionsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        QString file;
        // ASSERT_NO_FATAL_FAILURE ends SetUp here if the copy helper fails fatally, so no store is
        // opened on an empty path.
        ASSERT_NO_FATAL_FAILURE(file = TestFiles::CopyOfShipped("KIVDB.dat", "Empty.kiv"));
        // The store is opened before the actions module is built, so the module's first action
        // states are worked out against an open, empty database.
        store.OpenDatabaseFile(file);
        images = std::make_unique<TDataModule1>();
        MakeActions();
        m_mainEvents.AddListener(&probe);
        // Every URL handed to the desktop is pushed into opened instead, so tests can check what
        // would have been launched without starting a browser.
        TDesktop::SetHook([this](const QUrl& url) { opened.push_back(url); });
    }
    // Undoes SetUp in reverse order: the hook is cleared first, and both modules are destroyed
    // before the database closes.
    void TearDown() override {
        TDesktop::SetHook({});
        actions.reset();
        images.reset();
        store.CloseDatabase();
        ShellTest::TearDown();
    }
    void MakeActions() {
        // The old module is destroyed before the new one is built, so only one instance exists at
        // a time.
        actions.reset();
        actions = std::make_unique<TCommonActionsDataModule>(Context(), &mainWindow);
    }
    // Returns the store's result for the new club; the name is the only field set.
    int AddClub() {
        TClubInfo club;
        club.name_official = "Club";
        return store.AddClub(club);
    }
    // The returned value is what NewPlayerTest passes on as the id of the team to add a player to.
    int AddTeam() {
        TTeamInfo team;
        team.teamname = "Juniors";
        return store.AddTeam(team);
    }

    QWidget mainWindow;
    // These references alias the base fixture's store and dialog table, so assigning to dialogs
    // changes what the next MakeActions sees.
    TDataBaseDataModule& store = m_store;
    TDialogs& dialogs = m_dialogs;
    std::unique_ptr<TDataModule1> images;
    std::unique_ptr<TCommonActionsDataModule> actions;
    TProbeListener probe;
    // URLs caught by the desktop hook, in the order they were opened.
    std::vector<QUrl> opened;
};

// Every dialog entry wired to a counter that gives the chosen result.
TDialogs CountingDialogs(int& runs, int result) {
    TDialogs d;
    // The comma operator counts the call and then yields result. Every lambda captures runs by
    // reference, so the caller's counter must outlive the returned table.
    auto plain = [&runs, result](QWidget*) { return ++runs, result; };
    auto byId = [&runs, result](int, QWidget*) { return ++runs, result; };
    d.ShowNewClubWizard = plain;
    d.ShowNewTeamWizard = plain;
    // The chooser always returns -1, a cancelled choice, whatever result is, so New Player never
    // reaches person input with these dialogs.
    d.ShowChooseTeam = [&runs](const QList<int>&, QWidget*) { return ++runs, -1; };
    d.ShowPersonInput = [&runs, result](int, int, QWidget*) { return ++runs, result; };
    d.ShowCountryManagement = plain;
    d.ShowCountryEditor = byId;
    d.ShowCityManagement = plain;
    d.ShowCityEditor = byId;
    d.ShowContactTypeManagement = plain;
    d.ShowContactTypeEditor = byId;
    d.ShowContactLocationManagement = plain;
    d.ShowContactLocationEditor = byId;
    d.ShowDownloadTemplates = plain;
    // These return true only when result is 1; Backup and Restore share this same callable, so all
    // three count into one runs.
    d.ShowDatabaseOperations = [&runs, result](QWidget*) { return ++runs, result == 1; };
    d.BackupDatabase = d.ShowDatabaseOperations;
    d.RestoreDatabase = d.ShowDatabaseOperations;
    return d;
}

TEST_F(CommonActionsTest, CaptionsCategoriesAndShortcuts) {
    struct Case {
        // A pointer to member selects which action of the module each row describes.
        QAction* TCommonActionsDataModule::*action;
        const char* caption;
        const char* category;
        const char* shortcut;
    };
    using M = TCommonActionsDataModule;
    const Case cases[] = {
        // The empty database lacks a club: Ctrl+N makes one.
        {&M::CA_NewClubAction, "New Club...", "New", "Ctrl+N"},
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
        {&M::CA_RecentlyDeletedAction, "Recently Deleted...", "", ""},
    };
    // There are 24 rows, so an action the module adds without a row here fails the count.
    ASSERT_EQ(actions->Actions().size(), int(std::size(cases)));
    for (const Case& c : cases) {
        const QAction* action = actions.get()->*c.action;
        EXPECT_EQ(action->text(), c.caption);
        EXPECT_EQ(TCommonActionsDataModule::Category(action), c.category) << c.caption;
        // An empty string means no key is bound. Only New Club has Ctrl+N here, because the empty
        // database has no club yet.
        EXPECT_EQ(action->shortcut().toString(), c.shortcut) << c.caption;
        EXPECT_FALSE(action->icon().isNull()) << c.caption;
    }
    EXPECT_EQ(actions->CA_HelpAction->toolTip(), "Help");
    EXPECT_EQ(actions->CA_BrowseOfficialWebsiteAction->toolTip(), "Browse URL");
    EXPECT_EQ(actions->CA_UpdateAllAction->toolTip(), "Update");
    // The module's image list holds 8 images.
    EXPECT_EQ(actions->CommonActionsImageList().size(), 8);
}

// Only actions with a non-empty category other than View and Help are checked. Exit, Update and
// Recently Deleted have no category, so they are left out.
TEST_F(CommonActionsTest, DialogActionsNeedTheirDialogs) {
    // Nothing wired: every dialog command is disabled, whatever the data.
    for (QAction* action : actions->Actions())
        if (!TCommonActionsDataModule::Category(action).isEmpty() &&
            TCommonActionsDataModule::Category(action) != "View" &&
            TCommonActionsDataModule::Category(action) != "Help") {
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        }

    int runs = 0;
    // Every dialog now returns 1. The module must be rebuilt to pick the new table up.
    dialogs = CountingDialogs(runs, 1);
    MakeActions();
    EXPECT_TRUE(actions->CA_NewCityAction->isEnabled());
    actions->CA_NewCityAction->trigger();
    // One trigger gives exactly one dialog run.
    EXPECT_EQ(runs, 1);
    // Reference data changes are not broadcast.
    EXPECT_TRUE(probe.codes.empty());
}

TEST_F(CommonActionsTest, NewActionsFollowTheDataAndCtrlNTheNextMissingRecord) {
    int runs = 0;
    dialogs = CountingDialogs(runs, 0);
    MakeActions();
    struct Step {
        const char* what;
        bool club, team, player;
        QAction* TCommonActionsDataModule::*next;
    };
    using M = TCommonActionsDataModule;
    // UpdateActionStates runs first because enabled states and the Ctrl+N owner are recalculated
    // there.
    auto check = [&](const Step& step) {
        actions->UpdateActionStates();
        EXPECT_EQ(actions->CA_NewClubAction->isEnabled(), step.club) << step.what;
        EXPECT_EQ(actions->CA_NewTeamAction->isEnabled(), step.team) << step.what;
        EXPECT_EQ(actions->CA_NewPlayerAction->isEnabled(), step.player) << step.what;
        QAction* next = actions.get()->*step.next;
        EXPECT_EQ(actions->NextNewAction(), next) << step.what;
        // Ctrl+N sits on the action NextNewAction returns, and the loop below checks that the
        // other two New actions have no shortcut, so the key is never bound twice.
        EXPECT_EQ(next->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N)) << step.what;
        for (QAction* other :
             {actions->CA_NewClubAction, actions->CA_NewTeamAction, actions->CA_NewPlayerAction})
            if (other != next) {
                EXPECT_TRUE(other->shortcut().isEmpty()) << step.what;
            }
    };
    // Trace: an empty store allows only New Club. After a club, only New Team is allowed. After a
    // team, both New Team and New Player are allowed, and Ctrl+N moves to New Player.
    check({"empty database", true, false, false, &M::CA_NewClubAction});
    AddClub();
    check({"a club", false, true, false, &M::CA_NewTeamAction});
    AddTeam();
    check({"a team", false, true, true, &M::CA_NewPlayerAction});

    // With the database closed, every data-dependent command turns off, including the reference
    // data and backup commands.
    store.CloseDatabase();
    actions->UpdateActionStates();
    for (QAction* action : {actions->CA_NewClubAction, actions->CA_NewTeamAction,
                            actions->CA_NewPlayerAction, actions->CA_NewCityAction,
                            actions->CA_CountryManagementAction, actions->CA_DBBackupAction})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // What opens another database stays there to get the user back in.
    EXPECT_TRUE(actions->CA_DBOperationsAction->isEnabled());
    EXPECT_TRUE(actions->CA_DBRestoreAction->isEnabled());
}

TEST_F(CommonActionsTest, ConfirmedWizardsBroadcastCancelledOnesDoNot) {
    struct Case {
        QAction* TCommonActionsDataModule::*action;
        TEventCode created;
    };
    for (const Case& c : {Case{&TCommonActionsDataModule::CA_NewClubAction, evNewClubCreated},
                          Case{&TCommonActionsDataModule::CA_NewTeamAction, evNewTeamCreated}}) {
        for (int result : {0, 1}) {
            int runs = 0;
            dialogs = CountingDialogs(runs, result);
            MakeActions();
            // The store persists across the inner loop, so the club is added on the first New Team
            // pass and then reused.
            if (c.created == evNewTeamCreated && store.CountClubs() == 0)
                AddClub();
            actions->UpdateActionStates();
            // The probe is cleared so that only this trigger's broadcasts are compared.
            probe.codes.clear();
            (actions.get()->*c.action)->trigger();
            EXPECT_EQ(runs, 1);
            // A confirmed wizard broadcasts its own creation code followed by evUpdateAll, in that
            // order. A cancelled one broadcasts nothing.
            if (result == 1)
                EXPECT_EQ(CodeNames(probe.codes),
                          (QStringList{EventCodeName(c.created), "evUpdateAll"}));
            else
                EXPECT_TRUE(probe.codes.empty());
        }
    }
}

TEST_F(CommonActionsTest, NewPlayerWithoutAnOpenDatabaseShowsTheNoTeamsMessage) {
    // The recorder captures message boxes shown while it is alive.
    TMessageRecorder messages;
    bool chooserRan = false;
    dialogs.ShowChooseTeam = [&](const QList<int>&, QWidget*) {
        chooserRan = true;
        return 1;
    };
    dialogs.ShowPersonInput = [](int, int, QWidget*) { return 1; };
    MakeActions();
    store.CloseDatabase();
    // The handler is called directly because the action itself is disabled once the database is
    // closed.
    actions->CA_NewPlayerActionExecute();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Palvane cannot add player. There are no teams in the club. Add a team to your "
              "club first.");
    EXPECT_EQ(messages.shown[0].caption, "Palvane");
    // The no-teams message comes before the chooser is shown, so the chooser never runs.
    EXPECT_FALSE(chooserRan);
    EXPECT_TRUE(probe.codes.empty());
}

TEST_F(CommonActionsTest, UpdateAllBroadcastsOnTheMainDispatcher) {
    actions->CA_UpdateAllAction->trigger();
    // Update broadcasts exactly one evUpdateAll.
    EXPECT_EQ(CodeNames(probe.codes), QStringList{"evUpdateAll"});
}

TEST_F(CommonActionsTest, HelpOpensTheGuideBelowTheDataRoot) {
    actions->CA_HelpAction->trigger();
    ASSERT_EQ(opened.size(), 1u);
    // The guide path is the data root with Help/index.html appended directly.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(TPaths::DataRoot() + "Help/index.html"));
}

// F1 works without a desktop browser: the program's own help window shows the guide.
TEST_F(CommonActionsTest, HelpUsesTheProgramsOwnWindowWhenThereIsOne) {
    int shown = 0;
    // When a help window is wired, it gets the main window as its parent, and the desktop hook is
    // not used.
    dialogs.ShowHelp = [&](QWidget* parent) {
        EXPECT_EQ(parent, &mainWindow);
        ++shown;
    };
    MakeActions();
    actions->CA_HelpAction->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(opened.empty());
}

// Without a program to open the address the user is told, not only stderr.
TEST_F(CommonActionsTest, WebsiteThatCannotBeOpenedIsReported) {
    TMessageRecorder messages;
    std::vector<QUrl> asked;
    // The checked hook returns false to report that no program could open the URL. This produces
    // one message that quotes the address.
    TDesktop::SetCheckedHook([&](const QUrl& url) {
        asked.push_back(url);
        return false;
    });
    m_registry.WriteWebSiteAddress("https://club.example/palvane/");
    actions->CA_BrowseOfficialWebsiteAction->trigger();
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Palvane could not open \"https://club.example/palvane/\". No program to open it "
              "(such as a web browser) is set up on this computer.");
}

TEST_F(CommonActionsTest, WebsiteOpensTheStoredAddressButOnlyOnTheWeb) {
    m_registry.WriteWebSiteAddress("https://club.example/palvane/");
    actions->CA_BrowseOfficialWebsiteAction->trigger();
    // A file-scheme address is ignored, so only the first, https address reaches the hook.
    m_registry.WriteWebSiteAddress("file:///etc/passwd");
    actions->CA_BrowseOfficialWebsiteAction->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://club.example/palvane/"));
}

TEST_F(CommonActionsTest, AboutLinkOpensTheSiteAndRestoresTheActionsAddress) {
    m_registry.WriteWebSiteAddress("https://club.example/");
    // The image module's URL is set beforehand so the test can check that clicking the link leaves
    // it as it was.
    images->SetUrl(QUrl("https://before.example/"));
    TAboutForm about(m_registry, &mainWindow);
    EXPECT_EQ(about.windowTitle(), "About Palvane");
    EXPECT_EQ(about.VersionLabel->text(), "ver. " + VersionText());
    EXPECT_EQ(about.LinkLabel->text(), "https://club.example/");
    // Clicking opens the address stored in the registry, not the one held by the image module.
    about.LinkLabelClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://club.example/"));
    EXPECT_EQ(images->Url(), QUrl("https://before.example/"));
}

// The link looks like one from the start: blue, turning navy once the mouse has left it.
TEST_F(CommonActionsTest, AboutLinkStartsBlue) {
    TAboutForm about(m_registry, &mainWindow);
    EXPECT_TRUE(about.LinkLabel->styleSheet().contains("color: blue"))
        << about.LinkLabel->styleSheet().toStdString();
    // Entering the label keeps it blue. Only the Leave event switches the style sheet to navy.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(about.LinkLabel, &enter);
    EXPECT_TRUE(about.LinkLabel->styleSheet().contains("color: blue"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(about.LinkLabel, &leave);
    EXPECT_TRUE(about.LinkLabel->styleSheet().contains("color: navy"));
}

TEST_F(CommonActionsTest, ExitClosesTheMainWindow) {
    mainWindow.show();
    // The window is shown first so that the hidden state afterwards shows Exit closed it.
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
        // The team chooser is expected to leave no teams out. It returns chosenTeam, whose default
        // of -1 means the choice was cancelled.
        dialogs.ShowChooseTeam = [this](const QList<int>& leftOut, QWidget*) {
            EXPECT_TRUE(leftOut.isEmpty());
            ++chooserRuns;
            return chosenTeam;
        };
        dialogs.ShowPersonInput = [this](int playerId, int teamId, QWidget*) {
            // A new player is requested with player id -1 and the chosen team.
            EXPECT_EQ(playerId, -1);
            inputTeams.push_back(teamId);
            return inputConfirmed ? 1 : 0;
        };
        // Rebuilt so the module sees the two dialogs set just above.
        MakeActions();
    }

    // chooserRuns counts chooser calls, inputTeams records the team passed to each person input,
    // and inputConfirmed decides whether that input returns 1 or 0.
    int chooserRuns = 0;
    int chosenTeam = -1;
    std::vector<int> inputTeams;
    bool inputConfirmed = false;
};

TEST_F(NewPlayerTest, EmptyDatabaseShowsTheNoTeamsMessageAndStops) {
    ASSERT_EQ(store.CountTeams(), 0);
    // The action is disabled then; the handler still guards.
    actions->CA_NewPlayerActionExecute();
    // m_messages is the fixture's own recorder, so no local recorder is needed here.
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_EQ(m_messages->shown[0].text, TCommonActionsDataModule::NoTeamsMessage);
    EXPECT_EQ(chooserRuns, 0);
    EXPECT_TRUE(probe.codes.empty());
}

TEST_F(NewPlayerTest, CancelledTeamChoiceOpensNoPersonInput) {
    AddTeam();
    actions->UpdateActionStates();
    // chosenTeam is still -1, so the chooser cancels and person input is never opened.
    actions->CA_NewPlayerAction->trigger();
    EXPECT_TRUE(m_messages->shown.empty());
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_TRUE(inputTeams.empty());
    EXPECT_TRUE(probe.codes.empty());
}

TEST_F(NewPlayerTest, ConfirmedInputBroadcastsPlayerAdded) {
    chosenTeam = AddTeam();
    actions->UpdateActionStates();
    actions->CA_NewPlayerAction->trigger();
    // The id returned by AddTeam is passed unchanged from the chooser to person input.
    EXPECT_EQ(inputTeams, std::vector<int>{chosenTeam});
    EXPECT_TRUE(probe.codes.empty()); // cancelled input
    inputConfirmed = true;
    actions->CA_NewPlayerAction->trigger();
    // A confirmed player broadcasts only evPlayerAdded, without the evUpdateAll that the wizards
    // send.
    EXPECT_EQ(CodeNames(probe.codes), QStringList{"evPlayerAdded"});
}

TEST_F(NewPlayerTest, ClosedDatabaseCountsAsNoTeams) {
    AddTeam();
    // The team exists in the file, but once the database is closed the count is taken as zero.
    store.CloseDatabase();
    actions->CA_NewPlayerActionExecute();
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_EQ(m_messages->shown[0].text, TCommonActionsDataModule::NoTeamsMessage);
}

} // namespace

namespace {

TEST_F(CommonActionsTest, DatabaseFileDialogsOfferKivFiles) {
    TFileDialogAnswers files;
    // One answer is queued. The save dialog uses it, and the open dialog that follows gets none
    // and returns an empty path, as if cancelled.
    files.Answer("/tmp/saved.kiv");
    EXPECT_EQ(actions->DBSaveDialog("/tmp", &mainWindow), "/tmp/saved.kiv");
    EXPECT_EQ(actions->DBOpenDialog("/tmp", &mainWindow), ""); // cancelled
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_TRUE(files.requests[0].save);
    EXPECT_FALSE(files.requests[1].save);
    // Both requests offer only .kiv files, with kiv as the default suffix, and start in the given
    // folder.
    for (const TFileDialogs::TRequest& request : files.requests) {
        EXPECT_EQ(request.defaultSuffix, "kiv");
        EXPECT_EQ(request.filter, "KIV Database (*.kiv)");
        EXPECT_EQ(request.folder, "/tmp");
    }
}

} // namespace

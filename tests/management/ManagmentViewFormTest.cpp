/*
 * Tests for the management view form, run on the shared management fixture. Create builds a fresh
 * common-actions module, hands it to SetActions, builds the form inside the per-test view host,
 * adds the form to the main dispatcher and calls Record. The tests then drive menus, buttons and
 * broadcasts. They check pane visibility, registry flags, which events reach the main and
 * management dispatchers, and that destroying the form removes its listeners. TearDown destroys
 * the view before the actions module and clears the view manager before the base fixture tears
 * down.
 */
#include "ManagementFixture.h"

#include "app/KIVRegistry.h"
#include "management/ClubTreeSubForm.h"
#include "management/FilterButton.h"
#include "management/ManagmentViewForm.h"
#include "management/PlayerGridSubForm.h"
#include "management/QuickFilterSubForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/InformationSubForm.h"
#include "shell/ViewManager.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class ManagmentViewTest : public ManagementTest {
protected:
    // A new host per test gives each test its own window, embed widget and menu list, so menu
    // captions from one test never reach the next.
    void SetUp() override {
        ManagementTest::SetUp();
        m_host = std::make_unique<TViewHost>();
    }
    void TearDown() override {
        // The form is built after and alongside the actions module, so it is destroyed first; the
        // view manager is cleared only after both are gone.
        m_view.reset();
        m_actions.reset();
        ViewManager().Clear();
        ManagementTest::TearDown();
    }
    // SetActions runs before the form is constructed, so the form is built while this test's
    // actions module is installed; test 172 shows the enabled state of those actions depends on
    // the dialog hooks set before Create.
    void Create() {
        m_actions = std::make_unique<TCommonActionsDataModule>(Context(), nullptr);
        SetActions(m_actions.get());
        m_view.reset(new TManagmentViewForm(Context(), m_host->embed));
        MainEventHandler().AddListener(m_view.get());
        Record();
    }
    // Separators become "-" so a whole menu layout, separators included, compares as one flat
    // string list.
    static QStringList Captions(const QMenu* menu) {
        QStringList captions;
        for (const QAction* action : menu->actions())
            captions << (action->isSeparator() ? QString("-") : action->text());
        return captions;
    }
    // Returns an empty string for an action with no shortcut, which test 141 uses to check that
    // Ctrl+N has moved away.
    static QString Shortcut(const QAction* action) { return action->shortcut().toString(); }

    std::unique_ptr<TViewHost> m_host;
    std::unique_ptr<TCommonActionsDataModule> m_actions;
    std::unique_ptr<TManagmentViewForm> m_view;
};

} // namespace

TEST_F(ManagmentViewTest, ShowsItselfFirstWithItsMenusAndAnnouncesItself) {
    Create();
    ASSERT_NE(ViewManager().Current(), nullptr);
    EXPECT_EQ(ViewManager().Current()->Form(), m_view.get());
    // Whole-list comparison: adding, removing or reordering any entry or separator in the host's
    // first menu fails this check.
    EXPECT_EQ(Captions(m_host->menus[0]),
              QStringList({"New", "-", "Database Management", "-", "Import Players...", "Print",
                           "Export", "-", "Exit"}));
    // The CSV export beside the text export; the import needs an open database.
    const QMenu* exportMenu = nullptr;
    // The Export entry is found by caption and its submenu taken; if no action carries that
    // caption the pointer stays null and the next assert stops the test.
    for (const QAction* action : m_host->menus[0]->actions())
        if (action->text() == "Export")
            exportMenu = action->menu();
    ASSERT_NE(exportMenu, nullptr);
    EXPECT_EQ(Captions(exportMenu),
              QStringList({"Export To Textfile...", "Export To CSV..."}));
    EXPECT_TRUE(m_view->MV_ImportPlayersAction->isEnabled());
    EXPECT_EQ(Captions(m_host->menus[1]), QStringList({"Go To", "-", "Quickfilter", "Folder",
                                                       "Information", "-", "Outlookbar"}));
    EXPECT_EQ(Captions(m_host->menus[2]), QStringList({"&Undo", "Recently Deleted...", "-",
                                                       "Contact", "Regional"}));
    EXPECT_EQ(Captions(m_host->menus[3]),
              QStringList({"Download Document Templates...", "-", "Select Columns..."}));

    // Showing the window produces the announcements; comparing the full vector also proves no
    // other main event was recorded, and the sub-header is announced even though it is empty.
    m_host->window.show();
    std::vector<std::pair<TEventCode, QString>> announced;
    for (const auto& event : m_main.events)
        announced.emplace_back(event.code, event.text);
    const std::vector<std::pair<TEventCode, QString>> expected = {
        {evStatusText, "Current view: Management"},
        {evHeaderText, "Management"},
        {evSubHeaderText, ""},
        {evHeaderIcon, "ICON_TWOPERSONS_16X16"}};
    EXPECT_EQ(announced, expected);
}

TEST_F(ManagmentViewTest, PaneVisibilityComesFromTheSettingsAndGoesBackThere) {
    // The folder setting is written before Create so the constructor reads it; every mirror of
    // that setting (view action, tree menu item, grid menu item) must start unchecked.
    Glo().Registry().SetFolderVisible(false);
    Create();
    EXPECT_TRUE(m_view->ManagmentViewLeftsidePanel->isHidden());
    EXPECT_FALSE(m_view->MV_FolderAction->isChecked());
    EXPECT_FALSE(m_view->ClubTree->View_FolderMenuItem->isChecked());
    EXPECT_FALSE(m_view->PlayerGrid->ViewFolderMenuItem()->isChecked());
    EXPECT_FALSE(m_view->InfoContainerPanel->isHidden());
    EXPECT_TRUE(m_view->ClubTree->View_InformationMenuItem->isChecked());

    // The view's own menu changes pane and setting without broadcasting.
    m_view->MV_InformationAction->trigger();
    EXPECT_TRUE(m_view->InfoContainerPanel->isHidden());
    EXPECT_TRUE(m_view->InformationSeperatorPanel->isHidden());
    EXPECT_FALSE(Glo().Registry().GetInformationVisible());
    // m_mv records the management dispatcher; its being empty shows the view toggled the pane
    // directly instead of broadcasting evInformationHide.
    EXPECT_TRUE(m_mv.Of(evInformationHide).empty());

    m_view->MV_FolderAction->trigger();
    EXPECT_FALSE(m_view->ManagmentViewLeftsidePanel->isHidden());
    EXPECT_TRUE(Glo().Registry().GetFolderVisible());
}

TEST_F(ManagmentViewTest, QuickFilterCloseButtonHidesItUntilTheMenuShowsItAgain) {
    Create();
    // Closing from the pane's own button must update the view action, the tree's menu item and the
    // registry together.
    m_view->QuickFilter->CloseSpeedButton->click();
    EXPECT_TRUE(m_view->QuickFilterContainerPanel->isHidden());
    EXPECT_FALSE(m_view->MV_QuickFilterAction->isChecked());
    EXPECT_FALSE(m_view->ClubTree->View_QuickFilterMenuItem->isChecked());
    EXPECT_FALSE(Glo().Registry().GetQuickFilterVisible());

    // Triggering the menu action shows the pane again and writes true back to the registry.
    m_view->MV_QuickFilterAction->trigger();
    EXPECT_FALSE(m_view->QuickFilterContainerPanel->isHidden());
    EXPECT_TRUE(Glo().Registry().GetQuickFilterVisible());
}

TEST_F(ManagmentViewTest, OnlyItsOwnInformationPaneCloses) {
    Create();
    // A second information pane on the statistics dispatcher with a different object name; closing
    // it must leave the management pane and its action untouched, so close requests are told apart
    // per pane.
    TInformationSubForm statisticsPane(StatisticsViewEventHandler());
    statisticsPane.setObjectName("SV_InformationPane");
    statisticsPane.ClosePaneSpeedButtonClick();
    EXPECT_FALSE(m_view->InfoContainerPanel->isHidden());
    EXPECT_TRUE(m_view->MV_InformationAction->isChecked());

    m_view->InformationPane->ClosePaneSpeedButtonClick();
    EXPECT_TRUE(m_view->InfoContainerPanel->isHidden());
    EXPECT_FALSE(m_view->MV_InformationAction->isChecked());
    EXPECT_FALSE(m_view->ClubTree->View_InformationMenuItem->isChecked());
}

TEST_F(ManagmentViewTest, CtrlNCreatesTheNextMissingThing) {
    // Each dialog hook is stubbed so the new-club, new-team and new-player actions have something
    // to open; test 172 shows that without them the actions stay disabled.
    m_dialogs.ShowNewClubWizard = [](QWidget*) { return 0; };
    m_dialogs.ShowNewTeamWizard = [](QWidget*) { return 0; };
    m_dialogs.ShowChooseTeam = [](const QList<int>&, QWidget*) { return -1; };
    m_dialogs.ShowPersonInput = [](int, int, QWidget*) { return 0; };
    Create();
    QAction* club = m_actions->CA_NewClubAction;
    QAction* team = m_actions->CA_NewTeamAction;
    QAction* player = m_actions->CA_NewPlayerAction;
    EXPECT_TRUE(club->isEnabled());
    EXPECT_TRUE(m_view->BV_ToolButton->isEnabled());
    EXPECT_FALSE(team->isEnabled());
    EXPECT_FALSE(player->isEnabled());
    // With no club, Ctrl+N sits on new club; once a club exists it moves to new team, and once a
    // team exists to new player, leaving the earlier actions without a shortcut.
    EXPECT_EQ(Shortcut(club), "Ctrl+N");

    AddClub("Vikings");
    MainEventHandler().Broadcast(evUpdateAll);
    EXPECT_FALSE(club->isEnabled());
    EXPECT_TRUE(team->isEnabled());
    EXPECT_EQ(Shortcut(team), "Ctrl+N");
    EXPECT_EQ(Shortcut(club), "");

    AddTeam("Lions", "A");
    MainEventHandler().Broadcast(evUpdateAll);
    EXPECT_TRUE(team->isEnabled());
    EXPECT_TRUE(player->isEnabled());
    EXPECT_EQ(Shortcut(player), "Ctrl+N");
    EXPECT_EQ(Shortcut(team), "");
    // The view's new button follows the same step: with a team present its tooltip names the
    // player action.
    EXPECT_EQ(m_view->BV_ToolButton->toolTip(), "New Player...");
}

TEST_F(ManagmentViewTest, ActionsWithoutTheirDialogStayDisabledAndSoDoesTheNewButton) {
    Create();
    EXPECT_FALSE(m_actions->CA_NewClubAction->isEnabled()); // no club, but no wizard either
    EXPECT_FALSE(m_view->BV_ToolButton->isEnabled());
    EXPECT_FALSE(m_view->ClubTree->ModifyMenuItem->isEnabled());
    EXPECT_FALSE(m_view->PlayerGrid->ModifyPlayerMenuItem()->isEnabled());
}

// The store is closed before Create, so construction and a later evUpdateAll must load no club,
// show no grid rows and raise no message.
TEST_F(ManagmentViewTest, BuildsOnAClosedStoreWithoutQueryingIt) {
    AddClub("Vikings");
    CloseStore();
    Create();
    EXPECT_EQ(m_view->ClubTree->Club().clubid, 0);
    EXPECT_TRUE(m_view->PlayerGrid->DisplayedPlayers().empty());
    MainEventHandler().Broadcast(evUpdateAll);
    EXPECT_TRUE(m_messages->shown.empty());
    EXPECT_FALSE(m_actions->CA_NewClubAction->isEnabled());
    // One line says so and how to open one, until a database is open again.
    EXPECT_FALSE(m_view->BV_NoDatabaseLabel->isHidden());
    EXPECT_TRUE(m_view->BV_NoDatabaseLabel->text().contains("Database Operations"));
    // Reopening the copied database and broadcasting evDatabaseOpened hides the hint and loads the
    // club added before the store was closed.
    m_store.OpenDatabaseFile(m_copy);
    MainEventHandler().Broadcast(evDatabaseOpened);
    EXPECT_TRUE(m_view->BV_NoDatabaseLabel->isHidden());
    EXPECT_EQ(m_view->ClubTree->Club().name_official, "Vikings");
}

TEST_F(ManagmentViewTest, OutlookbarActionHidesTheSideBarEverywhere) {
    Create();
    ASSERT_TRUE(m_view->MV_OutlookbarAction->isChecked());
    // One trigger reaches both dispatchers: main receives evHideShortcuts, and management receives
    // evShortcutsHidden. It also unchecks the view and tree actions and stores false in the
    // registry; the second trigger reverses each step.
    m_view->MV_OutlookbarAction->trigger();
    EXPECT_EQ(m_main.Of(evHideShortcuts).size(), 1u);
    EXPECT_FALSE(m_view->MV_OutlookbarAction->isChecked());
    EXPECT_FALSE(m_view->ClubTree->OutlookbarAction->isChecked());
    EXPECT_FALSE(Glo().Registry().GetShortcutVisible());
    EXPECT_EQ(m_mv.Of(evShortcutsHidden).size(), 1u);

    m_view->MV_OutlookbarAction->trigger();
    EXPECT_EQ(m_main.Of(evShowShortcuts).size(), 1u);
    EXPECT_TRUE(m_view->MV_OutlookbarAction->isChecked());
    EXPECT_TRUE(Glo().Registry().GetShortcutVisible());
}

TEST_F(ManagmentViewTest, UpdateAllReloadsThenBuildsTreeAndGrid) {
    AddClub("Vikings");
    const int team = AddTeam("Lions", "A");
    const int player = AddPlayer("Erik", "Lind", team);
    Create();
    // One club, one team and one player exist, so the tree has a single team to select and the
    // grid a single player.
    MainEventHandler().Broadcast(evUpdateAll);
    std::vector<TEventCode> cascade;
    for (TEventCode code : m_mv.Codes())
        if (code == evReload || code == evBuildTree || code == evBuildGrid ||
            code == evTeamSelected)
            cascade.push_back(code);
    // The recorder listens last, so the team the tree selects while handling evBuildTree
    // arrives before evBuildTree itself.
    EXPECT_EQ(cascade,
              std::vector<TEventCode>({evReload, evTeamSelected, evBuildTree, evBuildGrid}));
    // The selections cascade into the information pane, which ends up holding the one player, his
    // team and the club.
    EXPECT_EQ(m_mv.Of(evTeamSelected)[0].id, team);
    ASSERT_FALSE(m_mv.Of(evPlayerSelected).empty());
    EXPECT_EQ(m_mv.Of(evPlayerSelected).back().id, player);
    EXPECT_EQ(m_view->InformationPane->Player().playerid, player);
    EXPECT_EQ(m_view->InformationPane->Team().teamid, team);
    EXPECT_EQ(m_view->InformationPane->Club().name_official, "Vikings");
}

TEST_F(ManagmentViewTest, DestructionTakesItsListenersOffBothDispatchers) {
    Create();
    const int mvBefore = ManagmentViewEventHandler().Count();
    const int mainBefore = MainEventHandler().Count();
    m_view.reset();
    // The counts are taken after Create. Destroying the form must remove five listeners from the
    // management dispatcher and the one Create added to the main dispatcher.
    EXPECT_EQ(ManagmentViewEventHandler().Count(), mvBefore - 5);
    EXPECT_EQ(MainEventHandler().Count(), mainBefore - 1);
    // With the form gone, this broadcast must reach no freed listener.
    MainEventHandler().Broadcast(evUpdateAll); // nothing left to call
}

// The view and its panes read the store of the context they are handed and announce on
// its dispatchers, whatever the process-wide ones hold.
TEST_F(ManagmentViewTest, WorksOnTheStoreAndDispatchersOfItsContext) {
    AddClub("Vikings"); // the process-wide store's club
    TDataBaseDataModule other;
    // A second store on its own copy of the shipped database. It gets one club, one active team
    // and one active player, so its contents differ from the process-wide store's "Vikings".
    other.OpenDatabaseFile(TestFiles::CopyOfShipped("KIVDB.dat", "Other.dat"));
    TClubInfo club;
    club.name_official = "Otters";
    other.AddClub(club);
    TTeamInfo team;
    team.teamname = "Seals";
    team.teamsubname = "A";
    team.currentlyactive = 1;
    const int seals = other.AddTeam(team);
    TPlayerInfo ida;
    ida.name_first = "Ida";
    ida.name_last = "Berg";
    ida.default_teamid = seals;
    ida.currentlyactive = 1;
    ida.timecreated = QDateTime::currentDateTime();
    const int idaId = other.AddPlayer(ida);
    TFileCatalogue catalogue(other);
    TMainEventHandler main;
    TManagmentViewEventHandler management;
    TStatisticsViewEventHandler statistics;
    const TContext global = Context();
    // Registry, builder, progress, settings and dialogs come from the global context. Store,
    // catalogue and all three dispatchers are the local ones.
    const TContext own{global.registry, other, catalogue,  global.builder, global.progress,
                       global.settings, main,  management, statistics,     global.dialogs};
    // The actions module stays on the global context; only the form gets the local one, and it is
    // not added to the process-wide main dispatcher.
    m_actions = std::make_unique<TCommonActionsDataModule>(Context(), nullptr);
    SetActions(m_actions.get());
    m_view.reset(new TManagmentViewForm(own, m_host->embed));
    Record();
    TRecordingListener heard("recorder own MV");
    management.AddListener(&heard);

    EXPECT_EQ(m_view->ClubTree->Club().name_official, "Otters");
    EXPECT_EQ(m_view->InformationPane->Club().name_official, "Otters");
    ASSERT_EQ(m_view->PlayerGrid->DisplayedPlayers().size(), 1u);
    EXPECT_EQ(m_view->PlayerGrid->DisplayedPlayers()[0]->playerid, idaId);

    TRecordingListener heardMain("recorder own M");
    main.AddListener(&heardMain);
    // Export, show-all and outlookbar each announce on a dispatcher; each event must land on the
    // local dispatchers and leave the process-wide recorders m_mv and m_main untouched.
    m_view->MV_TextfileExportAction->trigger();
    m_view->QuickFilter->ShowAllToolButton->click();
    m_view->MV_OutlookbarAction->trigger();
    EXPECT_EQ(heard.Of(evTextExport).size(), 1u);
    EXPECT_EQ(heard.Of(evShowAll).size(), 1u);
    EXPECT_EQ(heardMain.Of(evHideShortcuts).size(), 1u);
    EXPECT_TRUE(m_mv.events.empty());
    EXPECT_TRUE(m_main.Of(evHideShortcuts).empty());
    // The recorders are removed by name while both they and the local dispatchers still exist, so
    // no dispatcher keeps a pointer to a destroyed recorder.
    management.RemoveListener(heard.GetName());
    main.RemoveListener(heardMain.GetName());
    m_view.reset(); // before its store and dispatchers
}

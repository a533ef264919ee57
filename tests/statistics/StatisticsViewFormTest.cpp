/*
 * GUI tests that host a TStatisticsViewForm in a widget holding four menus, a toolbar panel and an
 * embed area, which are registered with the view manager. They check its menus, filter tree,
 * announcements, loading, pane visibility and event relays through the events the fixture records.
 * SetUp builds the host before each test. Create builds the common actions, starts recording,
 * builds the view and adds it as a listener of the main dispatcher. TearDown destroys the view
 * before the actions, and clears the view manager before the base teardown runs.
 */
#include "StatisticsFixture.h"

#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/InformationSubForm.h"
#include "shell/ViewManager.h"
#include "statistics/BirthdaySubForm.h"
#include "statistics/StatisticsViewForm.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

class StatisticsViewTest : public StatisticsTest {
protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        // Each of the four menu slots gets a QMenu parented to the host, so the host deletes them
        // when it goes.
        for (QMenu*& menu : m_menus)
            menu = new QMenu(&m_host);
        // The host stacks the toolbar panel above the embed area, and each of the two gets a
        // layout of its own for the view to fill.
        new QVBoxLayout(&m_host);
        m_toolBarPanel = new QWidget(&m_host);
        new QVBoxLayout(m_toolBarPanel);
        m_embed = new QWidget(&m_host);
        new QVBoxLayout(m_embed);
        m_host.layout()->addWidget(m_toolBarPanel);
        m_host.layout()->addWidget(m_embed);
        m_host.resize(900, 700);
        // The view fills these menus when it is created; the first test reads them in this same
        // order, index 0 to 3.
        ViewManager().SetupHost(m_menus[0], m_menus[1], m_menus[2], m_menus[3], m_toolBarPanel,
                                m_embed);
    }
    // The view goes first because it was created with the actions module and is registered in the
    // view manager that is cleared next.
    void TearDown() override {
        m_view.reset();
        m_actions.reset();
        ViewManager().Clear();
        StatisticsTest::TearDown();
    }
    void Create() {
        // It has no parent, so m_actions alone owns it; SetActions hands the same pointer to the
        // fixture.
        m_actions = std::make_unique<TCommonActionsDataModule>(Context(), nullptr);
        SetActions(m_actions.get());
        Record(); // before the view: its creation broadcasts are what is checked
        m_view.reset(new TStatisticsViewForm(Context(), m_embed));
        // Only after this does the view hear main-dispatcher broadcasts such as evDatabaseOpened;
        // the own-context test leaves this step out.
        MainEventHandler().AddListener(m_view.get());
    }
    // Separators become "-", so an expected list shows a whole menu, separators included, on one
    // line.
    static QStringList Captions(const QMenu* menu) {
        QStringList captions;
        for (const QAction* action : menu->actions())
            captions << (action->isSeparator() ? QString("-") : action->text());
        return captions;
    }
    // The texts come in the order they were broadcast, one per recorded evSubHeaderText, empty
    // texts included.
    QStringList SubHeaders() const {
        QStringList texts;
        for (const auto& event : m_main.Of(evSubHeaderText))
            texts << event.text;
        return texts;
    }

    // Declared before m_view, so it is destroyed after it; a form deleted first leaves its parent
    // m_embed, and the host then deletes no form twice.
    QWidget m_host;
    QMenu* m_menus[4] = {};
    QWidget* m_toolBarPanel = nullptr;
    QWidget* m_embed = nullptr;
    std::unique_ptr<TCommonActionsDataModule> m_actions;
    std::unique_ptr<TStatisticsViewForm> m_view;
};

TEST_F(StatisticsViewTest, RegistersWithItsMenusTreeAndAnnouncesItselfWhenShown) {
    AddClub("Club");
    Create();
    EXPECT_EQ(m_view->GetName(), "View - Statisticsview");
    ASSERT_NE(ViewManager().FindView("View - Statisticsview"), nullptr);
    // The newly created view becomes the current one.
    ASSERT_EQ(ViewManager().Current()->Form(), m_view.get());
    EXPECT_EQ(Captions(m_menus[0]),
              QStringList({"New", "-", "Database Management", "-", "Print", "Export", "-",
                           "Exit"}));
    EXPECT_EQ(Captions(m_menus[1]),
              QStringList({"Go To", "-", "Information", "-", "Outlookbar"}));
    // The shared Recently Deleted comes first in every view's Edit menu.
    EXPECT_EQ(Captions(m_menus[2]),
              QStringList({"Recently Deleted...", "-", "Contact", "Regional"}));
    EXPECT_EQ(Captions(m_menus[3]), QStringList({"Download Document Templates...", "-"}));
    EXPECT_FALSE(m_view->SV_PrintAction->isEnabled());
    EXPECT_FALSE(m_view->SV_TextfileExportAction->isEnabled());
    EXPECT_EQ(Captions(m_view->FilterPopupMenu), QStringList({"View", "Update"}));

    // The filter tree has one expanded Members node with Birthdays as its only child.
    QTreeWidgetItem* members = m_view->FilterTreeList->topLevelItem(0);
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->text(0), "Members");
    EXPECT_TRUE(members->isExpanded());
    ASSERT_EQ(members->childCount(), 1);
    EXPECT_EQ(members->child(0)->text(0), "Birthdays");

    // The whole recorded main list is compared, so showing must send exactly these four events in
    // this order, and creating the view must send none.
    m_host.show();
    std::vector<std::pair<TEventCode, QString>> announced;
    for (const auto& event : m_main.events)
        announced.emplace_back(event.code, event.text);
    EXPECT_EQ(announced, (std::vector<std::pair<TEventCode, QString>>{
                             {evStatusText, "Current view: Statistics"},
                             {evHeaderText, "Statistics"},
                             {evSubHeaderText, ""},
                             {evHeaderIcon, "ICON_STATISTICSONEPIE_16X16"}}));
    EXPECT_EQ(m_view->InformationPane->objectName(), "SV_InformationPane");
    // Only a team is missing: New Team is what Ctrl+N and the New button create.
    EXPECT_EQ(m_actions->NextNewAction(), m_actions->CA_NewTeamAction);
}

TEST_F(StatisticsViewTest, TheFirstShowLoadsTheClubAndTheFirstTeamOnly) {
    const int club = AddClub("Club");
    const int first = AddTeam("Seniors", "A");
    AddTeam("Juniors", "B");
    Create();
    // Hidden, the view reads nothing; a database opened meanwhile changes nothing.
    MainEventHandler().Broadcast(evDatabaseOpened);
    EXPECT_TRUE(m_sv.Of(evClubLoaded).empty());
    EXPECT_TRUE(m_sv.Of(evShowTeam).empty());
    // Show, hide, show: the second show loads nothing again, so there is one club load and one
    // evShowTeam, for the first team added.
    m_host.show();
    m_host.hide();
    m_host.show();
    const auto clubs = m_sv.Of(evClubLoaded);
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_EQ(clubs[0].id, club);
    const auto teams = m_sv.Of(evShowTeam);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0].id, first);
    EXPECT_EQ(m_view->InformationPane->Team().teamid, first);
}

// A club with no teams is still loaded, but no evShowTeam goes out.
TEST_F(StatisticsViewTest, WithoutTeamsNoTeamIsShown) {
    AddClub("Club");
    Create();
    m_host.show();
    EXPECT_EQ(m_sv.Of(evClubLoaded).size(), 1u);
    EXPECT_TRUE(m_sv.Of(evShowTeam).empty());
}

TEST_F(StatisticsViewTest, PaneVisibilityFollowsTheStoredSettingAndIsStored) {
    // Stored before Create, so the first show already follows it.
    Glo().Registry().SetStatisticsInformationVisible(false);
    Create();
    m_host.show();
    EXPECT_FALSE(m_view->InfoContainerPanel->isVisible());
    EXPECT_FALSE(m_view->SV_InformationAction->isChecked());
    // One trigger shows the pane, checks the item and stores true.
    m_view->SV_InformationAction->trigger();
    EXPECT_TRUE(m_view->InfoContainerPanel->isVisible());
    EXPECT_TRUE(m_view->SV_InformationAction->isChecked());
    EXPECT_TRUE(Glo().Registry().GetStatisticsInformationVisible());
    // The pane's own close button closes it and stores that.
    auto* close = m_view->InformationPane->findChild<QToolButton*>("ClosePaneSpeedButton");
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(m_view->InfoContainerPanel->isVisible());
    EXPECT_FALSE(Glo().Registry().GetStatisticsInformationVisible());
    // A broadcast on the statistics dispatcher opens the pane again.
    StatisticsViewEventHandler().Broadcast(evStatInformationShow);
    EXPECT_TRUE(m_view->InfoContainerPanel->isVisible());
}

TEST_F(StatisticsViewTest, OnlyTheBirthdaysNodeSetsTheSubHeader) {
    Create();
    m_host.show();
    // Cleared so that only the selections below can add sub headers.
    m_main.events.clear();
    QTreeWidgetItem* members = m_view->FilterTreeList->topLevelItem(0);
    m_view->FilterTreeList->setCurrentItem(members);
    EXPECT_TRUE(SubHeaders().isEmpty());
    m_view->FilterTreeList->setCurrentItem(members->child(0));
    EXPECT_EQ(SubHeaders(), QStringList({"Birthdays"}));
}

TEST_F(StatisticsViewTest, UpdateReloadsOverviewAndPaneWithoutReloadingClubAndTeam) {
    AddClub("Club");
    AddTeam("Seniors", "A");
    Create();
    m_host.show();
    // The player is added after the first show, so only the update can bring him into the
    // overview.
    AddBorn("New", "Player", 2000, 1, 1);
    m_sv.events.clear();
    // Update sends evReload and then evClubModified, with no club or team load, and the overview
    // reads the player again.
    m_view->SV_UpdateAction->trigger();
    EXPECT_EQ(m_sv.Codes(), std::vector<TEventCode>({evReload, evClubModified}));
    EXPECT_EQ(m_view->BirthdayForm->Players().size(), 1u);
}

TEST_F(StatisticsViewTest, MainEventsReloadAndRelay) {
    AddClub("Club");
    AddTeam("Seniors", "A");
    Create();
    m_host.show();

    AddBorn("New", "Player", 2000, 1, 1);
    m_sv.events.clear();
    // A player added on the main dispatcher makes the overview read again.
    MainEventHandler().Broadcast(evPlayerAdded);
    EXPECT_EQ(m_view->BirthdayForm->Players().size(), 1u);

    m_sv.events.clear();
    // Opening a database starts with evReload, then loads the club and shows a team once each.
    MainEventHandler().Broadcast(evDatabaseOpened);
    const std::vector<TEventCode> codes = m_sv.Codes();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), evReload);
    EXPECT_EQ(m_sv.Of(evClubLoaded).size(), 1u);
    EXPECT_EQ(m_sv.Of(evShowTeam).size(), 1u);

    m_sv.events.clear();
    // Hidden shortcuts uncheck the Outlookbar item and are relayed as evShortcutsHidden alone.
    MainEventHandler().Broadcast(evHideShortcuts);
    EXPECT_FALSE(m_view->SV_OutlookbarAction->isChecked());
    EXPECT_EQ(m_sv.Codes(), std::vector<TEventCode>({evShortcutsHidden}));
    // The item asks the main dispatcher; the answer sets the mark.
    m_main.events.clear();
    m_view->SV_OutlookbarAction->trigger();
    EXPECT_EQ(m_main.Of(evShowShortcuts).size(), 1u);
    EXPECT_TRUE(m_view->SV_OutlookbarAction->isChecked());
}

TEST_F(StatisticsViewTest, ClosedDatabaseGivesAnEmptyViewThatQueriesNothing) {
    AddClub("Club");
    AddBorn("Some", "Player", 2000, 1, 1);
    // The store is closed before the view exists: no club is loaded, the empty-state label shows,
    // there are no players and the average is blank.
    CloseStore();
    Create();
    m_host.show();
    EXPECT_TRUE(m_sv.Of(evClubLoaded).empty());
    EXPECT_TRUE(m_view->BirthdayForm->EmptyStateLabel->isVisible());
    EXPECT_TRUE(m_view->BirthdayForm->Players().empty());
    EXPECT_EQ(m_view->BirthdayForm->AverageDynamicLabel->text(), "");
    // Even a full update reads nothing while the store stays closed.
    MainEventHandler().Broadcast(evUpdateAll);
    EXPECT_TRUE(m_view->BirthdayForm->Players().empty());
}

TEST_F(StatisticsViewTest, SelectingInTheOverviewShowsThePlayerInTheViewsPane) {
    const int id = AddBorn("Shown", "Player", 1990, 4, 4);
    Create();
    m_host.show();
    TBirthdaySubForm* birthdays = m_view->BirthdayForm;
    // With one player he is the oldest; clicking that summary puts him in the view's own pane.
    QTest::mouseClick(birthdays->SummaryLabel(TBirthdaySubForm::slOldest), Qt::LeftButton);
    EXPECT_EQ(m_view->InformationPane->Player().playerid, id);
}

// The overview and the pane show the players of the context's store, and a selection goes
// out on the context's dispatcher, whatever the process-wide ones hold.
TEST_F(StatisticsViewTest, WorksOnTheStoreAndDispatcherOfItsContext) {
    // This player is in the fixture's store only, so he must not appear in the overview.
    AddBorn("Global", "Player", 1980, 1, 1);
    TDataBaseDataModule other;
    other.OpenDatabaseFile(TestFiles::CopyOfShipped("KIVDB.dat", "Other.dat"));
    TPlayerInfo ida;
    ida.name_first = "Ida";
    ida.name_last = "Berg";
    ida.age_year = 1990;
    ida.age_month = 4;
    ida.age_day = 4;
    ida.timecreated = QDateTime::currentDateTime();
    const int idaId = other.AddPlayer(ida);
    TFileCatalogue catalogue(other);
    TStatisticsViewEventHandler statistics;
    const TContext global = Context();
    // Copies the global context but swaps in the other store, its catalogue and a local statistics
    // dispatcher.
    const TContext own{global.registry, other,           catalogue,         global.builder,
                       global.progress, global.settings, global.mainEvents, global.managementEvents,
                       statistics,      global.dialogs};
    m_actions = std::make_unique<TCommonActionsDataModule>(Context(), nullptr);
    SetActions(m_actions.get());
    // No AddListener here: this view hears no main broadcasts.
    Record();
    m_view.reset(new TStatisticsViewForm(own, m_embed));
    m_host.show();

    ASSERT_EQ(m_view->BirthdayForm->Players().size(), 1u);
    EXPECT_EQ(m_view->BirthdayForm->Players()[0]->playerid, idaId);
    QTest::mouseClick(m_view->BirthdayForm->SummaryLabel(TBirthdaySubForm::slOldest),
                      Qt::LeftButton);
    EXPECT_EQ(m_view->InformationPane->Player().playerid, idaId);
    // The selection went out on the local dispatcher, so the fixture's statistics recorder saw
    // nothing.
    EXPECT_TRUE(m_sv.events.empty());
    m_view.reset(); // before its store and dispatcher
}

TEST_F(StatisticsViewTest, DestructionLeavesNoListenerBehind) {
    Create();
    // Once the view is gone, removing the recorder leaves no listener at all, so the view's
    // destructor removed its own.
    m_view.reset();
    StatisticsViewEventHandler().RemoveListener(m_sv.GetName());
    EXPECT_EQ(StatisticsViewEventHandler().Count(), 0);
}

} // namespace

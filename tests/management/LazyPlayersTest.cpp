/*
 * Checks that the player grid and the club tree read players from the store only as far as they
 * need. The grid's cache counts its reads and reports which teams, or whether all players, it
 * holds. Tests select team groups by broadcasting evTeamGroupSelected with team id strings, where
 * "-1" selects every team, then compare names and read counts. The tree reads a team's players
 * when the team is expanded or when one of its players is looked up. LazyStartTest builds the
 * whole Management view in a shown host window and checks that starting and reloading read only
 * the first team.
 */
#include "ManagementFixture.h"

#include "management/ClubTreeSubForm.h"
#include "management/FilterButton.h"
#include "management/ManagmentViewForm.h"
#include "management/PlayerGridSubForm.h"
#include "model/PlayerField.h"
#include "shell/ClubTreeModel.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/ViewManager.h"

#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Grid and tree read players only as far as what they show needs them.
class LazyPlayersTest : public ManagementTest {
protected:
    // Lions A and B hold two players each, and Bears X has none. Anna's id is kept for deletion
    // and lookup.
    void SetUp() override {
        ManagementTest::SetUp();
        AddClub("Vikings");
        m_a = AddTeam("Lions", "A");
        m_b = AddTeam("Lions", "B");
        m_empty = AddTeam("Bears", "X");
        m_anna = AddPlayer("Anna", "Berg", m_a);
        AddPlayer("Bo", "Ek", m_b);
        AddPlayer("Alma", "Ås", m_a);
        AddPlayer("Cid", "Lind", m_b);
    }
    static QStringList Names(const TPlayerGridSubForm& grid) {
        QStringList names;
        // DisplayedPlayers gives the players that pass the current team and letter filters, and
        // asking for them is what triggers reads.
        for (const TPlayerInfo* player : grid.DisplayedPlayers())
            names << player->name_first;
        names.sort(); // which rows, not their order
        return names;
    }
    static void SelectTeams(const QStringList& ids) {
        // The list lives only during the broadcast, so the listener must copy what it keeps.
        TStringList list(ids);
        ManagmentViewEventHandler().Broadcast(evTeamGroupSelected, &list);
    }
    QModelIndex TeamNode(const TClubTreeSubForm& tree, int teamId) const {
        return tree.FindTeamNode(teamId);
    }

    int m_a = 0, m_b = 0, m_empty = 0, m_anna = 0;
};

TEST_F(LazyPlayersTest, GridReadsTheChosenTeamsOnlyAndServesKnownOnesFromMemory) {
    TPlayerGridSubForm grid(Context());
    ManagmentViewEventHandler().AddListener(&grid);
    EXPECT_EQ(grid.Cache().Reads(), 0) << "nothing shown yet";

    SelectTeams({QString::number(m_a)});
    EXPECT_EQ(Names(grid), QStringList({"Alma", "Anna"}));
    // One read covers team A, and team B is not held.
    EXPECT_EQ(grid.Cache().Reads(), 1);
    EXPECT_FALSE(grid.Cache().Holds(m_b));
    // Delete is enabled only while players are displayed.
    EXPECT_TRUE(grid.DeletePlayerAction()->isEnabled());

    // A is served from memory, so adding B costs one read whatever the order of the ids.
    SelectTeams({QString::number(m_b), QString::number(m_a)});
    EXPECT_EQ(Names(grid), QStringList({"Alma", "Anna", "Bo", "Cid"}));
    EXPECT_EQ(grid.Cache().Reads(), 2); // only B was read

    SelectTeams({QString::number(m_a)});
    // A again costs nothing. The empty team costs one read even though it returns nobody, and B is
    // then served from memory.
    SelectTeams({QString::number(m_empty)});
    EXPECT_TRUE(Names(grid).isEmpty());
    EXPECT_FALSE(grid.DeletePlayerAction()->isEnabled());
    SelectTeams({QString::number(m_b)});
    EXPECT_EQ(Names(grid), QStringList({"Bo", "Cid"}));
    EXPECT_EQ(grid.Cache().Reads(), 3); // the empty team was asked for once

    // Every team: all players once, then letters and teams without reading again.
    SelectTeams({"-1"});
    EXPECT_EQ(Names(grid).size(), 4);
    EXPECT_TRUE(grid.Cache().HoldsAll());
    TFilterButton letter("A");
    // With all players held, the letter filter and team B are served from memory, so reads stay at
    // 4.
    ManagmentViewEventHandler().Broadcast(evLetterFilter, &letter);
    EXPECT_EQ(Names(grid), QStringList({"Alma", "Anna"}));
    SelectTeams({QString::number(m_b)});
    ManagmentViewEventHandler().Broadcast(evShowAll);
    EXPECT_EQ(Names(grid), QStringList({"Bo", "Cid"}));
    EXPECT_EQ(grid.Cache().Reads(), 4);
}

TEST_F(LazyPlayersTest, FiltersReplacedBeforeAnyoneLooksReadNothing) {
    TPlayerGridSubForm grid(Context());
    ManagmentViewEventHandler().AddListener(&grid);
    // Reads happen when rows are asked for, not when events arrive. Only the last selection, B, is
    // read, at Names.
    ManagmentViewEventHandler().Broadcast(evReload);
    SelectTeams({"-1"});
    SelectTeams({QString::number(m_b)});
    EXPECT_EQ(grid.Cache().Reads(), 0);
    EXPECT_EQ(Names(grid), QStringList({"Bo", "Cid"}));
    EXPECT_EQ(grid.Cache().Reads(), 1);
    EXPECT_FALSE(grid.Cache().Holds(m_a));
}

TEST_F(LazyPlayersTest, ReloadAfterADeletionReadsAgainWithoutTheDeletedPlayer) {
    TPlayerGridSubForm grid(Context());
    ManagmentViewEventHandler().AddListener(&grid);
    SelectTeams({"-1"});
    ASSERT_EQ(Names(grid).size(), 4);
    SelectTeams({QString::number(m_a)});
    ASSERT_EQ(Names(grid), QStringList({"Alma", "Anna"}));

    m_store.DeletePlayer(m_anna);
    // Only the shown team A is read again, without Anna.
    ManagmentViewEventHandler().Broadcast(evPlayerDeleted);
    EXPECT_EQ(Names(grid), QStringList({"Alma"}));
    // The team was read again, not everybody.
    EXPECT_FALSE(grid.Cache().HoldsAll());
    // Selecting every team reads everyone again, since the cache no longer holds all.
    SelectTeams({"-1"});
    EXPECT_EQ(Names(grid), QStringList({"Alma", "Bo", "Cid"}));

    AddPlayer("Ada", "Nyström", m_a);
    // evReload drops what was read, so the newly added Ada appears.
    ManagmentViewEventHandler().Broadcast(evReload);
    EXPECT_EQ(Names(grid), QStringList({"Ada", "Alma", "Bo", "Cid"}));
}

TEST_F(LazyPlayersTest, TreeReadsATeamsPlayersWhenItIsExpanded) {
    TClubTreeSubForm tree(Context());
    tree.resize(300, 400);
    tree.show();
    TClubTreeModel& model = *tree.Model();
    const QModelIndex a = TeamNode(tree, m_a);
    const QModelIndex empty = TeamNode(tree, m_empty);
    ASSERT_TRUE(a.isValid());
    EXPECT_TRUE(tree.Players().empty());
    // A team reports children and can fetch more before any read. The empty team has no expand
    // mark, so its emptiness is known without reading its players.
    EXPECT_TRUE(model.hasChildren(a));
    EXPECT_TRUE(model.canFetchMore(a));
    EXPECT_FALSE(model.hasChildren(empty)); // no expand mark for a team without players

    // Expanding fetches team A alone; children show as "first last".
    tree.VST->expand(a);
    EXPECT_FALSE(model.canFetchMore(a));
    ASSERT_EQ(model.rowCount(a), 2);
    EXPECT_EQ(model.index(0, 0, a).data().toString(), "Alma Ås");
    EXPECT_EQ(tree.PlayerOf(model.index(1, 0, a))->playerid, m_anna);
    EXPECT_EQ(tree.Players().size(), 2u); // team B was not read
    EXPECT_TRUE(model.canFetchMore(TeamNode(tree, m_b)));
}

TEST_F(LazyPlayersTest, ExpandedTeamsComeBackFilledAfterAReloadAndPlayersAreFound) {
    TClubTreeSubForm tree(Context());
    ManagmentViewEventHandler().AddListener(&tree);
    // Expanding the Lions node above the teams reads no players. B is then expanded and read.
    tree.VST->expand(tree.Model()->index(0, 0, tree.Model()->index(0, 0))); // Lions
    tree.VST->expand(TeamNode(tree, m_b));
    AddPlayer("Dan", "Ny", m_b);
    ManagmentViewEventHandler().Broadcast(evReload);

    const QModelIndex b = TeamNode(tree, m_b);
    // After the reload, B comes back expanded and filled with Dan, while A is still unfetched.
    EXPECT_TRUE(tree.VST->isExpanded(b));
    EXPECT_FALSE(tree.VST->isExpanded(TeamNode(tree, m_a)));
    ASSERT_EQ(tree.Model()->rowCount(b), 3);
    EXPECT_EQ(tree.Model()->index(2, 0, b).data().toString(), "Dan Ny");
    EXPECT_TRUE(tree.Model()->canFetchMore(TeamNode(tree, m_a)));

    // A player of a team nobody opened is found (his team is read for it).
    const QModelIndex anna = tree.FindPlayerNode(m_anna);
    ASSERT_TRUE(anna.isValid());
    EXPECT_EQ(tree.PlayerOf(anna)->name_first, "Anna");
    EXPECT_EQ(anna.parent(), TeamNode(tree, m_a));
    EXPECT_FALSE(tree.FindPlayerNode(9999).isValid());
}

// The Management view as the main window creates it.
class LazyStartTest : public LazyPlayersTest {
protected:
    void SetUp() override {
        LazyPlayersTest::SetUp();
        m_host = std::make_unique<TViewHost>();
        // Shown, as in the program: laying out the view asks its grid for rows.
        m_host->window.show();
        // The view is created after the window is shown, so building it lays out the grid, which
        // asks for rows.
        m_view = std::make_unique<TManagmentViewForm>(Context(), m_host->embed);
    }
    void TearDown() override {
        // The view is destroyed before the view manager is cleared, as the host requires.
        m_view.reset();
        ViewManager().Clear();
        LazyPlayersTest::TearDown();
    }

    std::unique_ptr<TViewHost> m_host;
    TCommonActionsDataModule m_actions;
    std::unique_ptr<TManagmentViewForm> m_view;
};

TEST_F(LazyStartTest, StartAndReloadReadTheFirstTeamOnceAndNoTreePlayers) {
    const TPlayerGridSubForm& grid = *m_view->PlayerGrid;
    // Start reads the first team once for the grid, and the tree reads no players.
    EXPECT_EQ(grid.Cache().Reads(), 1);
    EXPECT_FALSE(grid.Cache().HoldsAll());
    EXPECT_FALSE(grid.Cache().Holds(m_b));
    EXPECT_EQ(Names(grid), QStringList({"Alma", "Anna"}));
    EXPECT_TRUE(m_view->ClubTree->Players().empty());

    MainEventHandler().AddListener(m_view.get());
    MainEventHandler().Broadcast(evUpdateAll); // evReload, evBuildTree, evBuildGrid
    // The reload reads the same team once more and still not all players.
    EXPECT_EQ(grid.Cache().Reads(), 2);
    EXPECT_FALSE(grid.Cache().HoldsAll());
    EXPECT_EQ(Names(grid), QStringList({"Alma", "Anna"}));
    EXPECT_TRUE(m_view->ClubTree->Players().empty());
}

} // namespace

/*
 * Drives the Management view end to end to check what follows after a player is changed through
 * the person input form. Each parameterised test runs twice, once from the player grid and once
 * from the club tree. SetUp seeds one club with three teams and five players and writes a
 * three-column grid layout. It also replaces the person input dialog with a lambda that applies
 * the test's m_change to the stored record and then writes it back or deletes it. Modify focuses
 * the player in the chosen pane and triggers that pane's modify action, and the tests then compare
 * grid rows, cache read counts, tree nodes, information pane labels and the events recorded in
 * m_main and m_mv.
 */
#include "ManagementFixture.h"

#include "exchange/Settings.h"
#include "management/ClubTreeSubForm.h"
#include "management/ManagmentViewForm.h"
#include "management/PlayerGridModel.h"
#include "management/PlayerGridSubForm.h"
#include "model/ColumnData.h"
#include "model/PlayerField.h"
#include "model/StringList.h"
#include "shell/ClubTreeModel.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/InformationSubForm.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>

namespace {

// Where the person input form is opened from.
enum class TEntry { Grid, Tree };

// Gives each instantiation a readable suffix, so the two runs of every test are reported as
// FromTheGrid and FromTheTree.
std::string EntryName(const ::testing::TestParamInfo<TEntry>& info) {
    return info.param == TEntry::Grid ? "FromTheGrid" : "FromTheTree";
}

// The Management view as the program builds it, with a person input form that writes the
// change given by the test into the store and answers OK.
class PlayerModifiedTest : public ManagementTest, public ::testing::WithParamInterface<TEntry> {
protected:
    // All data is added before the view is constructed. m_a and m_b share the first AddTeam
    // argument "Lions" and m_x has "Bears", which is why the tree later shows a Lions node holding
    // both A and B.
    void SetUp() override {
        ManagementTest::SetUp();
        AddClub("Vikings");
        m_a = AddTeam("Lions", "A");
        m_b = AddTeam("Lions", "B");
        m_x = AddTeam("Bears", "X");
        m_anna = AddPlayer("Anna", "Berg", m_a);
        m_alma = AddPlayer("Alma", "Ås", m_a);
        AddPlayer("Cid", "Lind", m_a);
        m_bo = AddPlayer("Bo", "Ek", m_b);
        m_dan = AddPlayer("Dan", "Ny", m_x);
        WriteLayout({pfNameFirst, pfNameLast, pfPlayerNumber});

        // The dialog lambda expects teamId -1 from both entry points and reads the current stored
        // record. It lets m_change edit that record, deletes the player when m_change set playerid
        // to 0, and otherwise writes the record back. It answers Accepted in every case, as an OK
        // press would.
        m_dialogs.ShowPersonInput = [this](int playerId, int teamId, QWidget*) {
            EXPECT_EQ(teamId, -1);
            TPlayerInfo player;
            m_store.GetPlayer(playerId, player);
            if (m_change)
                m_change(player);
            if (player.playerid == 0)
                m_store.DeletePlayer(playerId);
            else {
                // A read gives place names; a write takes ids.
                player.address_city = QString::number(m_store.GetReservedCityId());
                player.address_country = QString::number(m_store.GetReservedCountryId());
                m_store.UpdatePlayer(playerId, player);
            }
            return int(QDialog::Accepted);
        };
        // The actions module is registered through SetActions before the view is constructed, and
        // TearDown releases the two in the reverse order.
        m_actions = std::make_unique<TCommonActionsDataModule>(Context(), nullptr);
        SetActions(m_actions.get());
        // The view is embedded in a shown 1000 by 700 host window, so expansion and current-index
        // checks run on widgets that are visible and laid out.
        m_host = std::make_unique<TViewHost>();
        m_host->window.resize(1000, 700);
        m_host->window.show();
        m_view = std::make_unique<TManagmentViewForm>(Context(), m_host->embed);
        Record();
    }
    // The view goes first because it was built with the actions module and the view manager. Both
    // are torn down only after the view is gone.
    void TearDown() override {
        m_view.reset();
        m_actions.reset();
        ViewManager().Clear();
        ManagementTest::TearDown();
    }

    // Visible columns of those fields, none sorted.
    static void WriteLayout(std::initializer_list<int> fields) {
        // Each field becomes a visible, unsorted column in list order, so {pfNameFirst,
        // pfNameLast, pfPlayerNumber} gets positions 0, 1 and 2. Each caption is just the field
        // number, and the layout is saved under "user" in the global settings.
        TColumnList layout;
        for (int field : fields) {
            auto column = std::make_unique<TColumnData>();
            column->id = field;
            column->position = int(layout.size());
            column->visible = "1";
            column->text = QString::number(field);
            column->width = 90;
            column->alignment = "left";
            column->sorted = "0";
            layout.push_back(std::move(column));
        }
        Glo().Settings().WriteColumnLayout(layout, "user");
    }
    TPlayerGridSubForm& Grid() const { return *m_view->PlayerGrid; }
    TClubTreeSubForm& Tree() const { return *m_view->ClubTree; }

    // Sends evTeamGroupSelected on the Management view event handler with the ids wrapped in a
    // TStringList. The tests pass {"-1"}, the entry that FilterTest shows matching every team.
    static void SelectTeams(const QStringList& ids) {
        TStringList list(ids);
        ManagmentViewEventHandler().Broadcast(evTeamGroupSelected, &list);
    }
    // The grid sorted by first name, A to Z.
    void SortByFirstName() {
        // Finds the first column whose field is pfNameFirst, then clicks its header until the
        // model reports that column sorted ascending. The loop does not depend on how many clicks
        // one header needs to reach that state.
        const TPlayerGridModel& model = *Grid().Model();
        int column = 0;
        while (column < model.columnCount() && model.FieldOf(column) != pfNameFirst)
            ++column;
        // An ASSERT in a void helper returns only from the helper, so the calling test carries on
        // and fails at its next name check.
        ASSERT_LT(column, model.columnCount()) << "no first name column";
        while (model.SortColumn() != column || model.SortOrder() != Qt::AscendingOrder)
            Grid().HeaderClick(column);
    }
    QStringList GridNames() const {
        QStringList names;
        // Names come from DisplayedPlayers in display order, so the list shows both the filtering
        // and the sorting of the grid.
        for (const TPlayerInfo* player : Grid().DisplayedPlayers())
            names << player->name_first;
        return names;
    }
    int GridRowOf(int playerId) const {
        const auto rows = Grid().DisplayedPlayers();
        for (int row = 0; row < int(rows.size()); ++row)
            if (rows[size_t(row)]->playerid == playerId)
                return row;
        // Returns -1 when the player is filtered out of the grid or has been removed.
        return -1;
    }
    int GridCurrentPlayer() const {
        const TPlayerInfo* player = Grid().Model()->Player(Grid().Grid()->currentIndex().row());
        // Gives -1 when the model returns no player for the current row.
        return player ? player->playerid : -1;
    }
    int TreeCurrentPlayer() const {
        const TPlayerInfo* player = Tree().PlayerOf(Tree().VST->currentIndex());
        return player ? player->playerid : -1;
    }
    // The texts of a team node's children, read only when the tree has read them.
    QStringList TreeChildren(int teamId) const {
        const QModelIndex team = Tree().FindTeamNode(teamId);
        QStringList texts;
        // A team node that can still fetch more has not loaded its children. The helper then
        // returns the marker "(not read)" so that an unloaded team can be told apart from an empty
        // one.
        if (Tree().Model()->canFetchMore(team))
            return {"(not read)"};
        for (int row = 0; row < Tree().Model()->rowCount(team); ++row)
            texts << Tree().Model()->index(row, 0, team).data().toString();
        return texts;
    }
    QString PaneText(const char* label) const {
        const auto* found = m_view->InformationPane->findChild<QLabel*>(label);
        // A missing label yields a text that names it, so the failing EXPECT shows which label was
        // absent instead of an empty string.
        return found ? found->text() : QString("(no label %1)").arg(label);
    }
    // Focuses the player where the entry point is and runs its modify command.
    void Modify(int playerId, std::function<void(TPlayerInfo&)> change) {
        // m_change must be set before the trigger, because the dialog lambda reads it when the
        // modify action fires.
        m_change = std::move(change);
        if (GetParam() == TEntry::Grid) {
            const int row = GridRowOf(playerId);
            ASSERT_GE(row, 0) << "not in the grid";
            Grid().Grid()->setCurrentIndex(Grid().Model()->index(row, 0));
            // The modify action has to be enabled for the focused player. A failed ASSERT leaves
            // only Modify, and the test then fails on its later expectations.
            ASSERT_TRUE(Grid().ModifyPlayerMenuItem()->isEnabled());
            Grid().ModifyPlayerMenuItem()->trigger();
        } else {
            const QModelIndex node = Tree().FindPlayerNode(playerId);
            ASSERT_TRUE(node.isValid()) << "not in the tree";
            Tree().VST->setCurrentIndex(node);
            ASSERT_TRUE(Tree().ModifyMenuItem->isEnabled());
            Tree().ModifyMenuItem->trigger();
        }
    }

    // Ids returned by AddTeam and AddPlayer in SetUp; they stay zero until SetUp runs.
    int m_a = 0, m_b = 0, m_x = 0, m_anna = 0, m_alma = 0, m_bo = 0, m_dan = 0;
    std::function<void(TPlayerInfo&)> m_change;
    std::unique_ptr<TCommonActionsDataModule> m_actions;
    std::unique_ptr<TViewHost> m_host;
    std::unique_ptr<TManagmentViewForm> m_view;
};

TEST_P(PlayerModifiedTest, ChangeShowsInEveryPaneAndMovesTheRowWithoutReadingTheClubAgain) {
    SelectTeams({"-1"});
    SortByFirstName();
    // With "-1" selected and the names sorted, all five players are shown, and m_anna's row is
    // second.
    ASSERT_EQ(GridNames(), QStringList({"Alma", "Anna", "Bo", "Cid", "Dan"}));
    // Both Lions teams open in the tree: a rebuild would lose Bo's node.
    ASSERT_TRUE(Tree().FindPlayerNode(m_anna).isValid());
    ASSERT_TRUE(Tree().FindPlayerNode(m_bo).isValid());
    // Expanding both teams first makes a rebuild of the tree detectable, since a rebuild would
    // collapse them and invalidate the persistent index to m_bo's node.
    Tree().VST->expand(Tree().FindTeamNode(m_a));
    Tree().VST->expand(Tree().FindTeamNode(m_b));
    const QPersistentModelIndex bo(Tree().FindPlayerNode(m_bo));
    // Baselines for the later checks: the grid cache read count, the number of tree players, and
    // event logs emptied of setup traffic.
    const int gridReads = Grid().Cache().Reads();
    const size_t treePlayers = Tree().Players().size();
    m_main.events.clear();
    m_mv.events.clear();

    // Renaming to "Ylva" moves the row from second to last in A-to-Z order. Setting
    // currentlyactive to 0 is expected to add "(inactive)" to the tree text.
    Modify(m_anna, [](TPlayerInfo& player) {
        player.name_first = "Ylva";
        player.currentlyactive = 0;
    });

    // Grid: the row moved to its new place, read from the broadcast record alone.
    EXPECT_EQ(GridNames(), QStringList({"Alma", "Bo", "Cid", "Dan", "Ylva"}));
    // An unchanged read count shows that the grid took the new record from the broadcast and did
    // not read it again.
    EXPECT_EQ(Grid().Cache().Reads(), gridReads);
    const int row = GridRowOf(m_anna);
    EXPECT_EQ(Grid().Model()->index(row, 0).data().toString(), "Ylva");
    if (GetParam() == TEntry::Grid) {
        EXPECT_EQ(GridCurrentPlayer(), m_anna) << "the focus stays on him";
    }

    // Tree: his node, re-sorted and greyed, in a tree that was not rebuilt.
    EXPECT_EQ(TreeChildren(m_a), QStringList({"Alma Ås", "Cid Lind", "Ylva Berg (inactive)"}));
    // The persistent index into team B surviving, and both teams staying expanded, show that the
    // tree was updated in place.
    EXPECT_TRUE(bo.isValid());
    EXPECT_TRUE(Tree().VST->isExpanded(Tree().FindTeamNode(m_a)));
    EXPECT_TRUE(Tree().VST->isExpanded(Tree().FindTeamNode(m_b)));
    EXPECT_EQ(Tree().Players().size(), treePlayers);
    if (GetParam() == TEntry::Tree) {
        EXPECT_EQ(TreeCurrentPlayer(), m_anna) << "the focus stays on him";
    }

    // Information pane and header.
    EXPECT_EQ(PaneText("PlayerNameLabel"), "Ylva Berg");
    ASSERT_FALSE(m_main.Of(evPlayerSelected).empty());
    EXPECT_EQ(m_main.Of(evPlayerSelected).back().text, "Ylva Berg");
    // One broadcast told the view; nobody was asked to reload.
    ASSERT_EQ(m_mv.Of(evPlayerModified).size(), 1u);
    EXPECT_EQ(m_mv.Of(evPlayerModified)[0].id, m_anna);
    EXPECT_TRUE(m_mv.Of(evReload).empty());
    EXPECT_TRUE(m_mv.Of(evUpdate).empty());
}

TEST_P(PlayerModifiedTest, NewDefaultTeamTakesTheRowOutOfTheSelectedTeam) {
    // Team A chosen in the tree, its players read there too.
    Tree().VST->setCurrentIndex(Tree().FindTeamNode(m_a));
    ASSERT_TRUE(Tree().FindPlayerNode(m_anna).isValid());
    SortByFirstName();
    ASSERT_EQ(GridNames(), QStringList({"Alma", "Anna", "Cid"}));
    ASSERT_EQ(PaneText("TeamCountLabel"), "3 players in team.");
    ASSERT_TRUE(Tree().Model()->canFetchMore(Tree().FindTeamNode(m_b)));
    const int gridReads = Grid().Cache().Reads();

    // Moving the player to team B takes the record out of the selection that the grid is showing.
    Modify(m_anna, [this](TPlayerInfo& player) { player.default_teamid = m_b; });

    // The row leaves the grid without a cache read, and the team count label drops from 3 to 2.
    EXPECT_EQ(GridNames(), QStringList({"Alma", "Cid"}));
    EXPECT_EQ(Grid().Cache().Reads(), gridReads);
    EXPECT_EQ(PaneText("TeamCountLabel"), "2 players in team.");
    // The pane shows him, and no other player was chosen in his place.
    EXPECT_EQ(PaneText("PlayerNameLabel"), "Anna Berg");
    if (GetParam() == TEntry::Grid) {
        // In the grid run the selection is cleared rather than moved onto a neighbouring row.
        EXPECT_FALSE(Grid().Grid()->selectionModel()->hasSelection());
    }
    EXPECT_EQ(TreeChildren(m_a), QStringList({"Alma Ås", "Cid Lind"}));
    if (GetParam() == TEntry::Tree) {
        // The focus followed him: his new team was read and opened for it.
        EXPECT_EQ(TreeChildren(m_b), QStringList({"Anna Berg", "Bo Ek"}));
        EXPECT_TRUE(Tree().VST->isExpanded(Tree().FindTeamNode(m_b)));
        EXPECT_EQ(TreeCurrentPlayer(), m_anna);
        EXPECT_EQ(Tree().Model()->parent(Tree().VST->currentIndex()), Tree().FindTeamNode(m_b));
    } else {
        // Nobody looks at team B: it stays unread until opened.
        EXPECT_EQ(TreeChildren(m_b), QStringList({"(not read)"}));
        Tree().VST->expand(Tree().FindTeamNode(m_b));
        EXPECT_EQ(TreeChildren(m_b), QStringList({"Anna Berg", "Bo Ek"}));
    }

    // Choosing his new team shows him once, although the grid kept his record.
    Tree().VST->setCurrentIndex(Tree().FindTeamNode(m_b));
    EXPECT_EQ(GridNames(), QStringList({"Anna", "Bo"}));
    EXPECT_EQ(Grid().Cache().Reads(), gridReads + 1);
    EXPECT_EQ(PaneText("TeamCountLabel"), "2 players in team.");
}

// Runs every TEST_P of PlayerModifiedTest once per entry point, with suffixes from EntryName.
INSTANTIATE_TEST_SUITE_P(EntryPoints, PlayerModifiedTest,
                         ::testing::Values(TEntry::Grid, TEntry::Tree), EntryName);

// Entry points that only one pane offers.
class PlayerModifiedOnceTest : public PlayerModifiedTest {};

// These TEST_F tests reuse SetUp but have no parameter. They cannot call GetParam or Modify, so
// they focus the player and trigger the action themselves.
TEST_F(PlayerModifiedOnceTest, PlayerMovedIntoTeamsTheGridHoldsJoinsItsRows) {
    // The grid shows both Lions teams; Dan of the Bears is in neither.
    const QModelIndex lions = Tree().Model()->index(0, 0, Tree().Model()->index(0, 0));
    ASSERT_EQ(lions.data().toString(), "Lions");
    Tree().VST->setCurrentIndex(lions);
    SortByFirstName();
    ASSERT_EQ(GridNames(), QStringList({"Alma", "Anna", "Bo", "Cid"}));
    const int gridReads = Grid().Cache().Reads();
    const QModelIndex dan = Tree().FindPlayerNode(m_dan);
    ASSERT_TRUE(dan.isValid());
    Tree().VST->setCurrentIndex(dan);
    // Renames the Bears player and moves him into team B, which the grid already shows. The row
    // should therefore join the grid without a read, and team X should be left with no children.
    m_change = [this](TPlayerInfo& player) {
        player.name_first = "Ada";
        player.default_teamid = m_b;
    };
    Tree().ModifyMenuItem->trigger();

    EXPECT_EQ(GridNames(), QStringList({"Ada", "Alma", "Anna", "Bo", "Cid"}));
    EXPECT_EQ(Grid().Cache().Reads(), gridReads);
    EXPECT_EQ(TreeChildren(m_b), QStringList({"Ada Ny", "Bo Ek"}));
    EXPECT_FALSE(Tree().Model()->hasChildren(Tree().FindTeamNode(m_x)));
    EXPECT_EQ(TreeCurrentPlayer(), m_dan);
    EXPECT_EQ(PaneText("PlayerNameLabel"), "Ada Ny");
}

TEST_F(PlayerModifiedOnceTest, PlayerGoneWhenTheFormClosesIsReadAgainAsDeleted) {
    SelectTeams({"-1"});
    ASSERT_EQ(GridNames().size(), 5);
    // Setting playerid to 0 makes the dialog lambda delete the player from the store instead of
    // updating it.
    m_change = [](TPlayerInfo& player) { player.playerid = 0; }; // the form lost him
    Grid().Grid()->setCurrentIndex(Grid().Model()->index(GridRowOf(m_bo), 0));
    Grid().ModifyPlayerMenuItem()->trigger();

    // The view treats the vanished record as a deletion: the row and the tree node are gone, and
    // one evPlayerDeleted is sent where an evPlayerModified would otherwise be.
    EXPECT_EQ(GridRowOf(m_bo), -1);
    EXPECT_EQ(GridNames().size(), 4);
    EXPECT_FALSE(Tree().FindPlayerNode(m_bo).isValid());
    EXPECT_TRUE(m_mv.Of(evPlayerModified).empty());
    EXPECT_EQ(m_mv.Of(evPlayerDeleted).size(), 1u);
}

} // namespace

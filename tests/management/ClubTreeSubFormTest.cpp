/*
 * Exercises TClubTreeSubForm, which shows the club, its teams grouped by team name, and each
 * team's players, and reacts to selection, menu actions and broadcast events. The fixture fills
 * the ManagementTest store with one club, four teams and four players. CreateTree then builds the
 * form, subscribes it to ManagmentViewEventHandler and calls Record, after which tests read the
 * events collected in m_mv and m_main. Tests steer the form by setting the view's current index,
 * broadcasting events or triggering its actions, with dialogs replaced through m_dialogs and
 * TMessageDialogs::SetHook. They check results by dumping the model, reading expansion state or
 * querying the store.
 */
#include "ManagementFixture.h"

#include "shell/BuildClass.h"
#include "shell/ClubTreeModel.h"
#include "management/ClubTreeSubForm.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QPalette>
#include <QTreeView>

namespace {

// The tree as indented lines; a grey node ends with " [grey]".
QString Dump(const QAbstractItemModel& model, const QModelIndex& parent = {}, int depth = 0) {
    // Walks the model itself rather than the view, so children of collapsed nodes are dumped too.
    // Each level adds two spaces; for example, a team under Vikings and Lions sits at depth 2 with
    // four spaces.
    QString text;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        text += QString(depth * 2, ' ') + index.data().toString();
        // A node counts as grey only when its foreground role holds exactly the palette's disabled
        // text colour; any other or missing foreground leaves the line unmarked.
        if (index.data(Qt::ForegroundRole).value<QColor>() ==
            QApplication::palette().color(QPalette::Disabled, QPalette::Text))
            text += " [grey]";
        text += '\n' + Dump(model, index, depth + 1);
    }
    return text;
}

class ClubTreeTest : public ManagementTest {
protected:
    // Passing false for team C and for adam makes them inactive, shown grey with " (inactive)".
    // Player Nobody names team 99, which no team has, so he appears nowhere in the tree. Sub-names
    // b, A, C and X are added out of order so the sorting becomes visible.
    void SetUp() override {
        ManagementTest::SetUp();
        AddClub("Vikings");
        m_lionsB = AddTeam("Lions", "b");
        m_lionsA = AddTeam("Lions", "A");
        m_lionsLower = AddTeam("lions", "C", false);
        m_bears = AddTeam("Bears", "X");
        AddPlayer("Zed", "Zulu", m_lionsA);
        m_adam = AddPlayer("adam", "Alpha", m_lionsA, false);
        AddPlayer("Bo", "Beta", m_bears);
        AddPlayer("Nobody", "Lost", 99); // default team that does not exist
    }
    // The form is built only here, after SetUp's data, so a test can first change the store
    // (deleting teams, adding O'Hara) and have the first build see the change.
    void CreateTree() {
        m_tree = std::make_unique<TClubTreeSubForm>(Context());
        ManagmentViewEventHandler().AddListener(m_tree.get());
        Record();
    }
    // Follows row numbers from the root through the form's model; for example, {0, 0, 0} is the
    // club's first group's first team. It reads the model, so it also finds nodes whose parents
    // are collapsed.
    QModelIndex Node(std::initializer_list<int> path) const {
        QModelIndex index;
        for (int row : path)
            index = m_tree->Model()->index(row, 0, index);
        return index;
    }
    // Changing the current index is what fires the form's selection handling, as the event checks
    // in the tests show.
    void Focus(const QModelIndex& node) { m_tree->VST->setCurrentIndex(node); }

    // Ids returned by AddTeam and AddPlayer in SetUp; the tests compare event payloads and store
    // rows against them.
    int m_lionsA = 0, m_lionsB = 0, m_lionsLower = 0, m_bears = 0, m_adam = 0;
    std::unique_ptr<TClubTreeSubForm> m_tree;
};

} // namespace

TEST_F(ClubTreeTest, GroupsTeamsByNameAndPlayersUnderTheirDefaultTeam) {
    CreateTree();
    // Sub-names sorted without regard to case (A, b, C, X); team names grouped exactly;
    // players by first name without regard to case; the lost player nowhere.
    EXPECT_EQ(Dump(*m_tree->Model()).toStdString(), "Vikings\n"
                                                    "  Lions\n"
                                                    "    A\n"
                                                    "      adam Alpha (inactive) [grey]\n"
                                                    "      Zed Zulu\n"
                                                    "    b\n"
                                                    "  lions\n"
                                                    "    C (inactive) [grey]\n"
                                                    "  Bears\n"
                                                    "    X\n"
                                                    "      Bo Beta\n");
    // After creation only the club node is expanded; groups start collapsed.
    EXPECT_TRUE(m_tree->VST->isExpanded(Node({0})));
    EXPECT_FALSE(m_tree->VST->isExpanded(Node({0, 0})));
}

TEST_F(ClubTreeTest, DepthTwoStopsAtTeamsAndNoClubGivesAnEmptyTree) {
    TTeamList teams;
    m_store.GetTeams(teams);
    TClubInfo club;
    m_store.GetClub(club);
    QTreeView view;
    TBuildClass builder;
    // Calls the builder directly with the store's teams unsorted and depth 2, which leaves players
    // out. The team rows therefore follow the list, b before A.
    builder.BuildClubTree(&view, club, 2, nullptr, teams);
    TClubTreeModel* model = TBuildClass::TreeModel(&view);
    ASSERT_NE(model, nullptr);
    // List order here, since the caller did not sort: b, A, C, X.
    EXPECT_EQ(Dump(*model).toStdString(), "Vikings\n"
                                          "  Lions\n"
                                          "    b\n"
                                          "    A\n"
                                          "  lions\n"
                                          "    C (inactive) [grey]\n"
                                          "  Bears\n"
                                          "    X\n");
    // Row 1 under Lions is A. Its node data records the team's index into the teams list passed
    // in, which leads back to m_lionsA.
    const QModelIndex a = model->index(1, 0, model->index(0, 0, model->index(0, 0)));
    EXPECT_EQ(model->NodeData(a)->kind, nkTeam);
    EXPECT_EQ(teams[size_t(model->NodeData(a)->index)]->teamid, m_lionsA);

    // Rebuilding the same view with an empty TClubInfo empties the model that the earlier pointer
    // still reaches, so the builder clears the tree rather than keeping old rows.
    builder.BuildClubTree(&view, TClubInfo(), 3, nullptr, teams);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ClubTreeTest, ReloadKeepsExpandedNodesAndNewOnesComeUpCollapsed) {
    CreateTree();
    // Lions and A are expanded, and Bears is expanded and then collapsed, so the reload must
    // restore both states. New team D sorts after A and b, lands at row 2 under Lions, and must
    // come up collapsed.
    m_tree->VST->expand(Node({0, 0}));    // Lions
    m_tree->VST->expand(Node({0, 0, 0})); // A
    m_tree->VST->expand(Node({0, 2}));    // Bears
    m_tree->VST->collapse(Node({0, 2}));
    AddTeam("Lions", "D");
    m_tree->Reload();

    EXPECT_TRUE(m_tree->VST->isExpanded(Node({0})));
    EXPECT_TRUE(m_tree->VST->isExpanded(Node({0, 0})));
    EXPECT_TRUE(m_tree->VST->isExpanded(Node({0, 0, 0})));
    EXPECT_EQ(Node({0, 0, 2}).data().toString(), "D");
    EXPECT_FALSE(m_tree->VST->isExpanded(Node({0, 0, 2})));
    EXPECT_FALSE(m_tree->VST->isExpanded(Node({0, 2})));

    // The club node follows its saved state too.
    m_tree->VST->collapse(Node({0}));
    // The broadcast reaches the form as a listener and reloads it the same way. The collapsed club
    // stays collapsed instead of being opened as on the first build.
    ManagmentViewEventHandler().Broadcast(evReload);
    EXPECT_FALSE(m_tree->VST->isExpanded(Node({0})));
    EXPECT_TRUE(m_tree->VST->isExpanded(Node({0, 0})));
}

TEST_F(ClubTreeTest, SelectingNodesBroadcastsWhatTheyStandFor) {
    CreateTree();
    // The club: every team ("-1"), so the grid lists the whole club.
    Focus(Node({0}));
    ASSERT_EQ(m_mv.events.size(), 1u);
    EXPECT_EQ(m_mv.events[0].code, evTeamGroupSelected);
    EXPECT_EQ(m_mv.events[0].strings, QStringList{"-1"});
    m_mv.events.clear();

    Focus(Node({0, 0})); // Lions: teams A and b in node order
    ASSERT_EQ(m_mv.Of(evTeamGroupSelected).size(), 1u);
    EXPECT_EQ(m_mv.Of(evTeamGroupSelected)[0].strings,
              QStringList({QString::number(m_lionsA), QString::number(m_lionsB)}));

    // Row 1 under Lions is b, a single team, so evTeamSelected carries b's id.
    Focus(Node({0, 0, 1}));
    ASSERT_EQ(m_mv.Of(evTeamSelected).size(), 1u);
    EXPECT_EQ(m_mv.Of(evTeamSelected)[0].id, m_lionsB);

    // Both recorders are cleared so the counts below cover only the player: one header text to
    // m_main and one evTreePlayerSelected to m_mv.
    m_main.events.clear();
    m_mv.events.clear();
    Focus(Node({0, 0, 0, 0}));
    ASSERT_EQ(m_main.events.size(), 1u);
    EXPECT_EQ(m_main.events[0].code, evSubHeaderText);
    EXPECT_EQ(m_main.events[0].text, "adam Alpha");
    ASSERT_EQ(m_mv.events.size(), 1u);
    EXPECT_EQ(m_mv.events[0].code, evTreePlayerSelected);
    EXPECT_EQ(m_mv.events[0].id, m_adam);
}

TEST_F(ClubTreeTest, BuildTreeSelectsTheFirstGroupsFirstTeam) {
    CreateTree();
    // Lions' first team after sorting is A, so A is announced and focused, and its group Lions is
    // expanded.
    ManagmentViewEventHandler().Broadcast(evBuildTree);
    ASSERT_EQ(m_mv.Of(evTeamSelected).size(), 1u);
    EXPECT_EQ(m_mv.Of(evTeamSelected)[0].id, m_lionsA);
    // The tree marks what the grid lists.
    EXPECT_EQ(m_tree->FocusedNode(), Node({0, 0, 0}));
    EXPECT_TRUE(m_tree->VST->isExpanded(Node({0, 0})));

    // Again (an update): announced again, though the node is marked already.
    ManagmentViewEventHandler().Broadcast(evBuildTree);
    // Two evTeamSelected in total, because the second build announces again even though A is
    // already focused.
    EXPECT_EQ(m_mv.Of(evTeamSelected).size(), 2u);
}

TEST_F(ClubTreeTest, BuildTreeWithoutTeamsMarksTheClubForTheWholeClub) {
    // With every team deleted the club has no first team, so the build falls back to the club node
    // and the whole-club filter "-1".
    for (int team : {m_lionsA, m_lionsB, m_lionsLower, m_bears})
        m_store.DeleteTeam(team);
    CreateTree();
    ManagmentViewEventHandler().Broadcast(evBuildTree);
    EXPECT_EQ(m_tree->FocusedNode(), Node({0}));
    ASSERT_EQ(m_mv.Of(evTeamGroupSelected).size(), 1u);
    EXPECT_EQ(m_mv.Of(evTeamGroupSelected)[0].strings, QStringList{"-1"});
}

// A reload (a player added, a team changed) keeps the marked node marked, announcing
// nothing: the grid's filter has not changed.
TEST_F(ClubTreeTest, ReloadKeepsTheMarkedNodeQuietly) {
    CreateTree();
    struct Case {
        const char* name;
        std::initializer_list<int> path;
    };
    // Group {0, 2} is Bears, team {0, 2, 0} is X, and player {0, 0, 0, 1} is Zed under Lions A.
    // Each case starts from the tree restored by the previous one.
    for (const Case& c : {Case{"club", {0}}, Case{"group", {0, 2}}, Case{"team", {0, 2, 0}},
                          Case{"player", {0, 0, 0, 1}}}) {
        // A is expanded before each focus so the player node is shown in the view.
        m_tree->VST->expand(Node({0, 0, 0}));
        Focus(Node(c.path));
        const QString text = Node(c.path).data().toString();
        // Sub-name "0" sorts first: a new first group moves every node down a row.
        const int added = AddTeam("Aardvarks", "0");
        // Clearing here means the check below sees only what the reload caused: the broadcast
        // evReload itself and nothing else.
        m_mv.events.clear();
        ManagmentViewEventHandler().Broadcast(evReload);
        EXPECT_EQ(Node({0, 0}).data().toString(), "Aardvarks");
        // The node's row moved down by one, yet the focused node keeps the same text, so focus
        // follows the item rather than its row number.
        EXPECT_EQ(m_tree->FocusedNode().data().toString(), text) << c.name;
        EXPECT_EQ(m_mv.Codes(), std::vector<TEventCode>({evReload})) << c.name;
        // Deleting the added team and reloading directly restores the original rows for the next
        // case.
        m_store.DeleteTeam(added);
        m_tree->Reload();
    }
}

TEST_F(ClubTreeTest, MenuFollowsTheFocusedNodeAndTogglesTheTeamsActiveFlag) {
    CreateTree();
    // No node is focused yet, so the team actions start disabled.
    EXPECT_FALSE(m_tree->MakeTeamInactiveMenuItem->isEnabled());
    EXPECT_FALSE(m_tree->DeleteTeamAction->isEnabled());
    EXPECT_FALSE(m_tree->ModifyMenuItem->isEnabled()); // no editing dialogs yet

    Focus(Node({0, 0}));
    EXPECT_FALSE(m_tree->MakeTeamInactiveMenuItem->isEnabled());

    // Row 1 of the club is the lions group, and C is its only team; an inactive team offers "Set
    // As &Active".
    Focus(Node({0, 1, 0})); // C, inactive
    EXPECT_TRUE(m_tree->MakeTeamInactiveMenuItem->isEnabled());
    EXPECT_TRUE(m_tree->DeleteTeamAction->isEnabled());
    EXPECT_EQ(m_tree->MakeTeamInactiveMenuItem->text(), "Set As &Active");

    // Triggering sets the stored flag to 1, and the node loses its " (inactive)" suffix.
    m_tree->MakeTeamInactiveMenuItem->trigger();
    TTeamInfo stored;
    m_store.GetTeam(m_lionsLower, stored);
    EXPECT_EQ(stored.currentlyactive, 1);
    EXPECT_EQ(Node({0, 1, 0}).data().toString(), "C");

    Focus(Node({0, 0, 0})); // A, active
    EXPECT_EQ(m_tree->MakeTeamInactiveMenuItem->text(), "Set As &inactive");
    // The reverse for active A: the flag becomes 0 and the suffix appears.
    m_tree->MakeTeamInactiveMenuItem->trigger();
    m_store.GetTeam(m_lionsA, stored);
    EXPECT_EQ(stored.currentlyactive, 0);
    EXPECT_EQ(Node({0, 0, 0}).data().toString(), "A (inactive)");

    // A player, a group or the club after an inactive team: the neutral caption, not
    // the team's "Set As &Active".
    Focus(Node({0, 0, 0}));
    EXPECT_EQ(m_tree->MakeTeamInactiveMenuItem->text(), "Set As &Active");
    // A is expanded so its player adam can be focused. Each other node must reset the caption to
    // "Set Team Inactive" and disable the item.
    m_tree->VST->expand(Node({0, 0, 0}));
    for (const QModelIndex& other : {Node({0, 0, 0, 0}), Node({0, 0}), Node({0})}) {
        Focus(other);
        EXPECT_EQ(m_tree->MakeTeamInactiveMenuItem->text(), "Set Team Inactive")
            << other.data().toString().toStdString();
        EXPECT_FALSE(m_tree->MakeTeamInactiveMenuItem->isEnabled());
    }
}

// History names the club, the team with its subname, or the player it is about.
TEST_F(ClubTreeTest, HistoryNamesWhatTheFocusedNodeStandsFor) {
    QStringList asked;
    // The hook stands in for the history dialog and records the id and title it is asked for; the
    // first argument is ignored and 0 is returned.
    m_dialogs.ShowHistory = [&](int, int id, const QString& title, QWidget*) {
        asked << QString("%1 %2").arg(id).arg(title);
        return 0;
    };
    CreateTree();
    m_tree->VST->expand(Node({0, 0}));
    m_tree->VST->expand(Node({0, 0, 0}));
    // Team A's title joins name and sub-name with a comma ("Lions, A"), while player adam's title
    // is first and last name.
    for (const QModelIndex& node : {Node({0, 0, 0}), Node({0, 0, 0, 0})}) {
        Focus(node);
        ASSERT_TRUE(m_tree->HistoryMenuItem->isEnabled());
        m_tree->HistoryMenuItem->trigger();
    }
    EXPECT_EQ(asked, QStringList({QString("%1 Lions, A").arg(m_lionsA),
                                  QString("%1 adam Alpha").arg(m_adam)}));
}

TEST_F(ClubTreeTest, DeletesOnlyAnEmptyTeamAndOnlyAfterConfirmation) {
    CreateTree();
    std::vector<TMessageDialogs::TMessage> shown;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // The hook collects every message and answers with the current value of answer, Cancel at
    // first, so the first delete attempts change nothing.
    TMessageDialogs::SetHook([&](const TMessageDialogs::TMessage& message) {
        shown.push_back(message);
        return answer;
    });

    Focus(Node({0, 0, 0})); // A has players
    // A team with players is refused with a message naming it "Lions, A", and the store still
    // holds four teams.
    m_tree->DeleteTeamAction->trigger();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Cannot remove team because there are players associated with "
                             "selected team ('Lions, A').");
    EXPECT_EQ(m_store.CountTeams(), 4);

    Focus(Node({0, 0, 1})); // b is empty
    // An empty team asks for confirmation with a warning icon. Answered with Cancel, nothing is
    // deleted and no evTeamDeleted is sent.
    m_tree->DeleteTeamAction->trigger();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "Are you sure you want to delete the team 'Lions, b'? You can bring it back "
                             "from Edit > Recently Deleted.");
    EXPECT_EQ(shown[1].icon, QMessageBox::Warning);
    EXPECT_EQ(m_store.CountTeams(), 4);
    EXPECT_TRUE(m_mv.Of(evTeamDeleted).empty());

    answer = QMessageBox::Ok;
    // The same focused team b is deleted now that the hook answers Ok.
    m_tree->DeleteTeamAction->trigger();
    EXPECT_EQ(m_store.CountTeams(), 3);
    EXPECT_EQ(m_mv.Of(evTeamDeleted).size(), 1u);
    // The tree reloaded on its own event: Lions holds A only.
    EXPECT_EQ(m_tree->Model()->rowCount(Node({0, 0})), 1);
    // The grid is sent to the whole club, with the club node selected.
    EXPECT_EQ(m_tree->FocusedNode(), Node({0}));
    // The last group selection carries "-1", matching the club node that is now focused.
    const auto groups = m_mv.Of(evTeamGroupSelected);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.back().strings, QStringList{"-1"});
}

TEST_F(ClubTreeTest, QuotesInTheTeamNameAreDoubledInTheMessage) {
    // Sub-name Zz sorts after X, so O'Hara becomes the fourth group, at row 3.
    AddTeam("O'Hara", "Zz");
    CreateTree();
    std::vector<QString> texts;
    // The hook always answers Cancel, so only the message text matters here.
    TMessageDialogs::SetHook([&](const TMessageDialogs::TMessage& message) {
        texts.push_back(message.text);
        return QMessageBox::Cancel;
    });
    const QModelIndex group = Node({0, 3});
    ASSERT_EQ(group.data().toString(), "O'Hara");
    // Its only team Zz is focused, and the message must show the apostrophe doubled as in
    // "O''Hara".
    Focus(m_tree->Model()->index(0, 0, group));
    m_tree->DeleteTeamAction->trigger();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Are you sure you want to delete the team 'O''Hara, Zz'? You can bring it "
                             "back from Edit > Recently Deleted.");
}

TEST_F(ClubTreeTest, PaneItemsAskForTheOtherStateAndFollowTheEvents) {
    CreateTree();
    // The show event is broadcast first so the item starts checked; triggering it then asks for
    // the opposite state.
    ManagmentViewEventHandler().Broadcast(evQuickFilterShow);
    ASSERT_TRUE(m_tree->View_QuickFilterMenuItem->isChecked());
    m_mv.events.clear();
    m_tree->View_QuickFilterMenuItem->trigger();
    // Exactly one event: the item sends evQuickFilterHide, and the checkmark follows.
    EXPECT_EQ(m_mv.Codes(), std::vector<TEventCode>({evQuickFilterHide}));
    EXPECT_FALSE(m_tree->View_QuickFilterMenuItem->isChecked());

    // The folder item works the same way from the hidden state: after evFolderHide it is
    // unchecked, and triggering it sends evFolderShow.
    ManagmentViewEventHandler().Broadcast(evFolderHide);
    EXPECT_FALSE(m_tree->View_FolderMenuItem->isChecked());
    m_mv.events.clear();
    m_tree->View_FolderMenuItem->trigger();
    EXPECT_EQ(m_mv.Codes(), std::vector<TEventCode>({evFolderShow}));
    EXPECT_TRUE(m_tree->View_FolderMenuItem->isChecked());
}

namespace {

// A double click opens a player for editing (the club, groups and teams only open and
// close); Shift+F10 and the Menu key open the context menu.
TEST_F(ClubTreeTest, DoubleClickOpensAPlayerAndKeysOpenTheContextMenu) {
    QList<int> asked;
    // The hook records which player the edit dialog is asked for and returns Rejected, so nothing
    // changes.
    m_dialogs.ShowPersonInput = [&](int playerId, int, QWidget*) {
        asked << playerId;
        return int(QDialog::Rejected);
    };
    CreateTree();
    // A sized, shown form gives rows real on-screen rectangles to click. Lions and A are expanded
    // below so adam's row is visible.
    m_tree->resize(300, 400);
    m_tree->show();
    m_tree->VST->expand(Node({0, 0}));
    m_tree->VST->expand(Node({0, 0, 0}));
    auto doubleClick = [&](const QModelIndex& node) {
        // Clicks once and then double-clicks at the centre of the node's row in the viewport.
        const QPoint at = m_tree->VST->visualRect(node).center();
        QTest::mouseClick(m_tree->VST->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m_tree->VST->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(Node({0, 0, 0, 0})); // adam
    EXPECT_EQ(asked, QList<int>({m_adam}));
    // A double click on team A leaves the list as it was; only players open the dialog.
    doubleClick(Node({0, 0, 0})); // team A
    EXPECT_EQ(asked, QList<int>({m_adam}));

    // The window is made active and the view focused so the key clicks reach it.
    QApplication::setActiveWindow(m_tree.get());
    m_tree->VST->setFocus();
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        // Each key must open the menu from a closed state; closing it after each key keeps the
        // next check valid.
        ASSERT_FALSE(m_tree->PopupMenu->isVisible());
        QTest::keyClick(m_tree->VST, key, modifiers);
        EXPECT_TRUE(m_tree->PopupMenu->isVisible()) << key;
        m_tree->PopupMenu->close();
    }
}

} // namespace

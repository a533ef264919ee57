/*
 * Checks the team chooser dialog: the tree it builds from the store, which nodes turn Select on,
 * and what ShowChooseTeam returns. The tree has a club at the top, then team names, then teams,
 * and an inactive team is marked and drawn in grey. The fixture gives one club two teams under one
 * name and one inactive team under another. Two local helpers read the model back: Texts flattens
 * it depth first into indented strings, and Find looks up a display text anywhere in the tree.
 */
#include "editing/ChooseTeamForm.h"
#include "EditingFixture.h"

#include "shell/ClubTreeModel.h"
#include "support/GuiTestHelpers.h"

#include <QApplication>

#include <QPushButton>
#include <QTreeView>

namespace {

// Every node's text, indented by level.
QStringList Texts(const QAbstractItemModel& model, const QModelIndex& parent = {},
                  const QString& indent = {}) {
    // Walks depth first, adding each node's text before its children, and gives each level two
    // more spaces. A club, name and team tree therefore reads with indents of 0, 2 and 4 spaces.
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        texts << indent + node.data().toString();
        texts += Texts(model, node, indent + "  ");
    }
    return texts;
}

// Gives the first node anywhere in the tree whose display text matches exactly. With no match it
// gives an invalid index, because value(0) of an empty list is a default QModelIndex.
QModelIndex Find(const QAbstractItemModel& model, const QString& text) {
    const QModelIndexList found = model.match(model.index(0, 0), Qt::DisplayRole, text, 1,
                                              Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

} // namespace

class ChooseTeamFormTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        AddClub("Mälarvik HK");
        m_a = AddTeam("Hawks", "A-team");
        m_b = AddTeam("Hawks", "B-team");
        // The third argument false makes this team inactive, so the tree shows it with the "
        // (inactive)" suffix.
        m_juniors = AddTeam("Juniors", "J18", false);
    }
    // Team ids as AddTeam returns them, used both to leave teams out and to check the chosen id.
    int m_a = 0, m_b = 0, m_juniors = 0;
};

// A name whose teams are all left out drops from the tree with them, but the club stays even with
// no team under it. No node is current at first, so Select is off and the id is -1 in every case.
TEST_F(ChooseTeamFormTest, TeamsLeftOutAndTheirEmptyNamesAreNotOffered) {
    const struct {
        const char* name;
        QList<int> leftOut;
        QStringList tree;
    } cases[] = {
        {"none left out",
         {},
         {"Mälarvik HK", "  Hawks", "    A-team", "    B-team", "  Juniors", "    J18 (inactive)"}},
        {"one of a name",
         {m_a},
         {"Mälarvik HK", "  Hawks", "    B-team", "  Juniors", "    J18 (inactive)"}},
        {"both of a name", {m_a, m_b}, {"Mälarvik HK", "  Juniors", "    J18 (inactive)"}},
        {"every team", {m_a, m_b, m_juniors}, {"Mälarvik HK"}},
    };
    for (const auto& c : cases) {
        TChooseTeamForm form(m_store, Builder(), c.leftOut);
        form.VST->expandAll();
        EXPECT_EQ(Texts(*form.VST->model()), c.tree) << c.name;
        EXPECT_FALSE(form.SelectButton->isEnabled()) << c.name;
        EXPECT_EQ(form.SelectedTeamId(), -1) << c.name;
    }
}

// Only a team node enables Select and gives an id; the club node and a team-name node do not.
TEST_F(ChooseTeamFormTest, SelectOnlyOnATeamAndAnInactiveTeamInGrey) {
    TChooseTeamForm form(m_store, Builder(), {});
    EXPECT_EQ(form.windowTitle(), "Choose Team");
    EXPECT_EQ(form.minimumSize(), QSize(230, 250));
    const QAbstractItemModel& model = *form.VST->model();
    const QModelIndex juniors = Find(model, "J18 (inactive)");
    ASSERT_TRUE(juniors.isValid());
    // An inactive team is drawn in the palette's disabled text colour, while an active team
    // carries no foreground role at all.
    EXPECT_EQ(juniors.data(Qt::ForegroundRole).value<QColor>(),
              QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_FALSE(Find(model, "A-team").data(Qt::ForegroundRole).isValid());

    form.VST->setCurrentIndex(juniors);
    EXPECT_TRUE(form.SelectButton->isEnabled());
    EXPECT_EQ(form.SelectedTeamId(), m_juniors);
    // Index (0, 0) at the top level is the club node.
    form.VST->setCurrentIndex(model.index(0, 0));
    EXPECT_FALSE(form.SelectButton->isEnabled()) << "club";
    form.VST->setCurrentIndex(Find(model, "Hawks"));
    EXPECT_FALSE(form.SelectButton->isEnabled()) << "team name";
    form.VST->setCurrentIndex(Find(model, "B-team"));
    EXPECT_TRUE(form.SelectButton->isDefault());
    // The double click is emitted by hand on a team node. A result of 0 means the dialog has not
    // been closed.
    emit form.VST->doubleClicked(form.VST->currentIndex());
    EXPECT_EQ(form.result(), 0) << "a double click does not close";
}

TEST_F(ChooseTeamFormTest, ShowGivesTheChosenTeamOrMinusOne) {
    // WhenModal arms the answer before ShowChooseTeam enters its blocking modal loop, and the
    // handler then runs against the open dialog.
    GuiTestHelpers::WhenModal<TChooseTeamForm>([](TChooseTeamForm* form) {
        form->VST->setCurrentIndex(Find(*form->VST->model(), "B-team"));
        form->SelectButton->click();
    });
    EXPECT_EQ(ShowChooseTeam(m_store, Builder(), {}), m_b);
    GuiTestHelpers::WhenModal<TChooseTeamForm>([](TChooseTeamForm* form) {
        form->VST->setCurrentIndex(Find(*form->VST->model(), "B-team"));
        form->CancelButton->click();
    });
    // Cancel gives -1 even though a team was current.
    EXPECT_EQ(ShowChooseTeam(m_store, Builder(), {}), -1);
}

#include "DemoMainWindow.h"
#include "editing/ChooseTeamForm.h"
#include "editing/PersonInputForm.h"
#include "management/ClubTreeSubForm.h"
#include "management/ManagmentViewForm.h"
#include "management/PlayerGridModel.h"
#include "management/PlayerGridSubForm.h"
#include "program/Program.h"
#include "shell/ClubTreeModel.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/InformationSubForm.h"
#include "shell/MainForm.h"
#include "store/DataBaseDataModule.h"
#include "support/GuiTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The dialog made the active window, so its shortcuts and focus work as for the user.
// On a busy machine the main window's own activation can arrive after the dialog's, so
// wait until the dialog is the application's active window, not only exposed as active.
void Activate(QWidget* dialog) {
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), dialog->window(), 5000);
}
QWidget* Focused() {
    QWidget* focused = QApplication::focusWidget();
    EXPECT_NE(focused, nullptr);
    return focused ? focused : QApplication::activeWindow();
}
// Types into whatever has the keyboard focus.
void Type(const QString& text) {
    QTest::keyClicks(Focused(), text);
}
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focused(), key, modifiers);
}

} // namespace

using NewPlayerEndToEnd = EndToEndTest;

// A club with two teams under one name, made with the store; then a new player by
// keyboard on the real main window, and a change of his address through the grid.
TEST_P(NewPlayerEndToEnd, KeyboardNewPlayerThenModifyShowAtOnce) {
    TEndToEndProgram program;
    TDataBaseDataModule& store = program.Store();
    StartOnEmptyDatabase(program, GetParam());
    TClubInfo club;
    club.name_official = "Mälarvik HK";
    store.AddClub(club);
    TTeamInfo team;
    team.teamname = "Hawks";
    team.currentlyactive = 1;
    team.teamsubname = "A-team";
    const int teamA = store.AddTeam(team);
    team.teamsubname = "B-team";
    store.AddTeam(team);
    TMainForm* mainForm = &ShowMainWindow(program);
    mainForm->activateWindow();
    ASSERT_EQ(store.CountPlayers(), 0);
    auto* view =
        dynamic_cast<TManagmentViewForm*>(mainForm->ViewNamed(TManagmentViewForm::ViewName));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(mainForm->Actions()->NextNewAction(), mainForm->Actions()->CA_NewPlayerAction);
    ASSERT_TRUE(mainForm->Actions()->CA_NewPlayerAction->isEnabled());

    bool chose = false;
    GuiTestHelpers::WhenModal<TChooseTeamForm>([&](TChooseTeamForm* chooser) {
        Activate(chooser);
        chooser->VST->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), chooser->VST, 5000);
        Key(Qt::Key_Down);  // the team name
        Key(Qt::Key_Right); // opened
        Key(Qt::Key_Down);  // A-team
        chose = chooser->SelectedTeamId() == teamA;
        Key(Qt::Key_Return);
    });
    bool filled = false;
    GuiTestHelpers::WhenModal<TPersonInputForm>([&](TPersonInputForm* form) {
        Activate(form);
        Type("Ada");
        Key(Qt::Key_L, Qt::AltModifier);
        Type("Berg");
        Key(Qt::Key_B, Qt::AltModifier); // Day of birth: the year
        Key(Qt::Key_A, Qt::ControlModifier);
        Type("2000");
        Key(Qt::Key_Tab);
        Type("F"); // February
        Key(Qt::Key_Tab);
        Type("29");
        filled = form->AgeDayComboBox->currentText() == "29" &&
                 form->AgeMonthComboBox->currentText() == "February" &&
                 form->YearSpinEdit->value() == 2000;
        Key(Qt::Key_Return);
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm));
    QTest::keyClick(mainForm, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(chose);
    EXPECT_TRUE(filled);

    ASSERT_EQ(store.CountPlayers(), 1);
    TPlayerList players;
    store.GetPlayers(players);
    const TPlayerInfo& stored = *players.front();
    EXPECT_EQ(stored.FullName(), "Ada Berg");
    EXPECT_EQ(QList<int>({stored.age_year, stored.age_month, stored.age_day}),
              QList<int>({2000, 2, 29}));
    EXPECT_EQ(stored.default_teamid, teamA);

    // At once in the grid and in the tree, under his team.
    TPlayerGridSubForm& grid = *view->PlayerGrid;
    TClubTreeSubForm& tree = *view->ClubTree;
    QStringList names;
    for (const TPlayerInfo* player : grid.DisplayedPlayers())
        names << player->FullName();
    EXPECT_EQ(names, QStringList({"Ada Berg"}));
    const QModelIndex playerNode = tree.FindPlayerNode(stored.playerid);
    ASSERT_TRUE(playerNode.isValid());
    EXPECT_EQ(playerNode.parent().data().toString(), "A-team");

    // Modify through the grid: a new street shows at once.
    grid.Grid()->setFocus();
    grid.Grid()->setCurrentIndex(grid.Model()->index(0, 0));
    GuiTestHelpers::WhenModal<TPersonInputForm>([](TPersonInputForm* form) {
        Activate(form);
        Key(Qt::Key_R, Qt::AltModifier); // St&reet
        Type("Storgatan 1");
        Key(Qt::Key_Return);
    });
    ASSERT_TRUE(grid.ModifyPlayerMenuItem()->isEnabled());
    grid.ModifyPlayerMenuItem()->trigger();
    TPlayerInfo changed;
    store.GetPlayer(stored.playerid, changed);
    EXPECT_EQ(changed.address_street, "Storgatan 1");
    EXPECT_EQ(QList<int>({changed.age_year, changed.age_month, changed.age_day}),
              QList<int>({2000, 2, 29}));
    ASSERT_EQ(grid.DisplayedPlayers().size(), 1u);
    EXPECT_EQ(grid.DisplayedPlayers().front()->address_street, "Storgatan 1");
    auto* address = view->InformationPane->findChild<QLabel*>("PlayerAddressLabel");
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->text().contains("Storgatan 1")) << address->text().toStdString();

    // Modify through the tree: a new last name shows in every pane, the grid reading
    // nothing for it.
    const int gridReads = grid.Cache().Reads();
    tree.VST->setCurrentIndex(tree.FindPlayerNode(stored.playerid));
    GuiTestHelpers::WhenModal<TPersonInputForm>([](TPersonInputForm* form) {
        Activate(form);
        Key(Qt::Key_L, Qt::AltModifier); // &Last name
        Key(Qt::Key_A, Qt::ControlModifier);
        Type("Lund");
        Key(Qt::Key_Return);
    });
    ASSERT_TRUE(tree.ModifyMenuItem->isEnabled());
    tree.ModifyMenuItem->trigger();
    store.GetPlayer(stored.playerid, changed);
    EXPECT_EQ(changed.FullName(), "Ada Lund");
    EXPECT_EQ(tree.VST->currentIndex().data().toString(), "Ada Lund");
    ASSERT_EQ(grid.DisplayedPlayers().size(), 1u);
    EXPECT_EQ(grid.DisplayedPlayers().front()->name_last, "Lund");
    EXPECT_EQ(grid.Cache().Reads(), gridReads);
    auto* name = view->InformationPane->findChild<QLabel*>("PlayerNameLabel");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Ada Lund");

    mainForm->close();
}

INSTANTIATE_END_TO_END_ON_BOTH_BACKENDS(NewPlayerEndToEnd);

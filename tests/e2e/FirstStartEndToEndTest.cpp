#include "DemoMainWindow.h"
#include "app/Paths.h"
#include "editing/ContactsPage.h"
#include "editing/NewClubWizardForm.h"
#include "editing/NewTeamWizardForm.h"
#include "management/ClubTreeSubForm.h"
#include "management/ManagmentViewForm.h"
#include "program/Program.h"
#include "shell/ClubTreeModel.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/InformationSubForm.h"
#include "shell/MainForm.h"
#include "store/DataBaseDataModule.h"
#include "support/GuiTestHelpers.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

QString Label(const QWidget& parent, const char* name) {
    const auto* label = parent.findChild<QLabel*>(name);
    return label ? label->text() : QString("<no label %1>").arg(name);
}

// What the user types goes to the widget that has the focus.
QWidget* KeyboardTarget() {
    QWidget* target = QApplication::focusWidget();
    return target ? target : QApplication::activeWindow();
}
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(KeyboardTarget(), key, modifiers);
}
// The keys go to the dialog once it has the keyboard.
void WaitForKeyboard(QWidget* dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->isAncestorOf(QApplication::focusWidget()); }));
}
void Type(const QString& text) {
    QTest::keyClicks(KeyboardTarget(), text);
}

QStringList Children(const QAbstractItemModel& model, const QModelIndex& parent) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts << model.index(row, 0, parent).data().toString();
    return texts;
}

} // namespace

using FirstStartEndToEnd = EndToEndTest;

// A new user on the empty default database: the club and two teams of one team name,
// by keyboard, each shown in the Management view as soon as its wizard finishes.
TEST_P(FirstStartEndToEnd, CreatesTheClubAndTwoTeamsByKeyboard) {
    TMessageRecorder messages;
    TEndToEndProgram program;
    const QString defaultDatabase = TPaths::DataRoot() + "Data/KIVDB.kiv";
    const QString database = StartOnEmptyDatabase(program, GetParam());
    TMainForm* mainForm = &ShowMainWindow(program);
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm));
    TDataBaseDataModule& store = program.Store();
    ASSERT_EQ(store.DatabaseFile(), database);
    if (GetParam() == TBackend::Sqlite) {
        ASSERT_EQ(store.DatabaseFile(), defaultDatabase);
    }
    ASSERT_EQ(store.CountClubs(), 0);

    auto* view =
        dynamic_cast<TManagmentViewForm*>(mainForm->ViewNamed(TManagmentViewForm::ViewName));
    ASSERT_NE(view, nullptr);
    TCommonActionsDataModule& actions = *mainForm->Actions();
    ASSERT_TRUE(actions.CA_NewClubAction->isEnabled());
    EXPECT_FALSE(actions.CA_NewTeamAction->isEnabled());
    EXPECT_EQ(actions.NextNewAction(), actions.CA_NewClubAction);

    // Ctrl+N: the club wizard. Enter walks on; the name page puts the cursor in the name.
    GuiTestHelpers::WhenModal<TNewClubWizardForm>([](TNewClubWizardForm* wizard) {
        WaitForKeyboard(wizard);
        Key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), wizard->ClubNameEdit);
        Type("Malarvik HK");
        Key(Qt::Key_Return);
        EXPECT_EQ(wizard->CurrentPage(), wizard->AddressPage);
        Key(Qt::Key_Return);
        EXPECT_EQ(wizard->CurrentPage(), static_cast<QWidget*>(wizard->ContactPage));
        Key(Qt::Key_Return); // Finish
    });
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(store.CountClubs(), 1);
    // The offscreen platform gives the keyboard back only when asked.
    mainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainForm));
    const TClubTreeModel& tree = *view->ClubTree->Model();
    const QModelIndex club = tree.index(0, 0);
    EXPECT_EQ(club.data().toString(), "Malarvik HK");
    EXPECT_EQ(Label(*view->InformationPane, "ClubNameLabel"), "Malarvik HK");
    EXPECT_FALSE(actions.CA_NewClubAction->isEnabled());
    ASSERT_TRUE(actions.CA_NewTeamAction->isEnabled());
    EXPECT_EQ(actions.NextNewAction(), actions.CA_NewTeamAction);

    // Ctrl+N again: the team wizard, name and sub-name typed.
    GuiTestHelpers::WhenModal<TNewTeamWizardForm>([](TNewTeamWizardForm* wizard) {
        WaitForKeyboard(wizard);
        Key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), wizard->TeamNameEdit);
        Type("Hawks");
        Key(Qt::Key_Tab);
        Type("A-team");
        Key(Qt::Key_Return);
        EXPECT_EQ(wizard->CurrentPage(), static_cast<QWidget*>(wizard->ContactPage));
        Key(Qt::Key_Return);
        EXPECT_EQ(wizard->CurrentPage(), wizard->GeneralPage);
        Key(Qt::Key_Return); // Finish
    });
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(store.CountTeams(), 1);
    EXPECT_EQ(Children(tree, tree.index(0, 0)), QStringList({"Hawks"}));
    EXPECT_EQ(Label(*view->InformationPane, "ClubCountLabel"), "0 players in 1  teams.");
    // With a team, Ctrl+N stands for a new player; New Team stays in the New menu.
    EXPECT_EQ(actions.NextNewAction(), actions.CA_NewPlayerAction);

    // New Team: the second team joins the team name picked in the tree.
    GuiTestHelpers::WhenModal<TNewTeamWizardForm>([](TNewTeamWizardForm* wizard) {
        WaitForKeyboard(wizard);
        Key(Qt::Key_Return);
        Key(Qt::Key_I, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), wizard->VST);
        Key(Qt::Key_Down); // the club
        if (wizard->VST->currentIndex().parent().isValid())
            Key(Qt::Key_Up);
        Key(Qt::Key_Down); // its team name
        EXPECT_EQ(wizard->TeamNameEdit->text(), "Hawks");
        EXPECT_FALSE(wizard->TeamNameEdit->isEnabled());
        Key(Qt::Key_S, Qt::AltModifier);
        Type("B-team");
        Key(Qt::Key_Return);
        Key(Qt::Key_Return);
        Key(Qt::Key_Return); // Finish
    });
    actions.CA_NewTeamAction->trigger();
    ASSERT_EQ(store.CountTeams(), 2);
    const QModelIndex clubNode = tree.index(0, 0);
    ASSERT_EQ(Children(tree, clubNode), QStringList({"Hawks"}));
    EXPECT_EQ(Children(tree, tree.index(0, 0, clubNode)), QStringList({"A-team", "B-team"}));
    EXPECT_EQ(Label(*view->InformationPane, "ClubCountLabel"), "0 players in 2  teams.");

    // The tree's "Modify..." on the club and on a team: the dialogs, and every pane
    // shows the change at once.
    TClubTreeSubForm& clubTree = *view->ClubTree;
    clubTree.VST->setCurrentIndex(clubNode);
    ASSERT_TRUE(clubTree.ModifyMenuItem->isEnabled());
    GuiTestHelpers::WhenModal<TNewClubWizardForm>([](TNewClubWizardForm* dialog) {
        WaitForKeyboard(dialog);
        EXPECT_EQ(QApplication::focusWidget(), dialog->ClubNameEdit);
        dialog->ClubNameEdit->selectAll();
        Type("Malarvik Hockeyklubb");
        Key(Qt::Key_Return); // OK
    });
    clubTree.ModifyMenuItem->trigger();
    EXPECT_EQ(tree.index(0, 0).data().toString(), "Malarvik Hockeyklubb");
    EXPECT_EQ(Label(*view->InformationPane, "ClubNameLabel"), "Malarvik Hockeyklubb");

    const QModelIndex bTeam = tree.index(1, 0, tree.index(0, 0, tree.index(0, 0)));
    ASSERT_EQ(bTeam.data().toString(), "B-team");
    clubTree.VST->setCurrentIndex(bTeam);
    ASSERT_TRUE(clubTree.ModifyMenuItem->isEnabled());
    GuiTestHelpers::WhenModal<TNewTeamWizardForm>([](TNewTeamWizardForm* dialog) {
        WaitForKeyboard(dialog);
        Key(Qt::Key_S, Qt::AltModifier);
        dialog->SubnameEdit->selectAll();
        Type("U20");
        Key(Qt::Key_Return); // OK
    });
    clubTree.ModifyMenuItem->trigger();
    const QModelIndex group = tree.index(0, 0, tree.index(0, 0));
    EXPECT_EQ(Children(tree, group), QStringList({"A-team", "U20"}));
    EXPECT_EQ(Label(*view->InformationPane, "TeamNameLabel"), "Hawks, U20");
    EXPECT_TRUE(messages.shown.empty());

    mainForm->close();
}

INSTANTIATE_END_TO_END_ON_BOTH_BACKENDS(FirstStartEndToEnd);

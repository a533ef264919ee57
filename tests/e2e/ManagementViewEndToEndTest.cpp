#include "app/Glo.h"
#include "app/Paths.h"
#include "DemoMainWindow.h"
#include "program/Program.h"
#include "shell/BuildClass.h"
#include "shell/ClubTreeModel.h"
#include "management/ClubTreeSubForm.h"
#include "management/FilterButton.h"
#include "shell/InformationSubForm.h"
#include "management/ManagmentViewForm.h"
#include "model/TextOrder.h"
#include "management/PlayerGridModel.h"
#include "management/PlayerGridSubForm.h"
#include "management/QuickFilterSubForm.h"
#include "model/PlayerField.h"
#include "app/MainEventHandler.h"
#include "shell/MainForm.h"
#include "shell/ViewManager.h"
#include "store/DataBaseDataModule.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

QStringList FirstNames(const TPlayerGridSubForm& grid) {
    QStringList names;
    for (const TPlayerInfo* player : grid.DisplayedPlayers())
        names << player->name_first;
    return names;
}

QSet<int> TeamsOf(const TPlayerGridSubForm& grid) {
    QSet<int> teams;
    for (const TPlayerInfo* player : grid.DisplayedPlayers())
        teams.insert(player->default_teamid);
    return teams;
}

QString Label(const QWidget& parent, const char* name) {
    const auto* label = parent.findChild<QLabel*>(name);
    return label ? label->text() : QString("<no label %1>").arg(name);
}

} // namespace

using ManagementViewEndToEnd = EndToEndTest;

// The program as main.cpp starts it, on a copy of the demonstration database.
TEST_P(ManagementViewEndToEnd, WalksFromTheTreeThroughFilterAndSortToDeletingAPlayer) {
    // The first start copies the shipped files into the test's own data root; the
    // demonstration database there is the copy the test works on.
    TEndToEndProgram program;
    const QString copy = TPaths::DataRoot() + "Data/Demo DB.kiv";
    TMainForm* mainForm = &ShowMainWindowOnDemo(program, GetParam());
    TDataBaseDataModule& store = program.Store();
    if (GetParam() == TBackend::Sqlite) {
        ASSERT_EQ(store.DatabaseFile(), copy);
    } else {
        ASSERT_TRUE(store.IsServerDatabase());
    }

    auto* view =
        dynamic_cast<TManagmentViewForm*>(mainForm->ViewNamed(TManagmentViewForm::ViewName));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ViewManager().Current()->Form(), view);
    EXPECT_EQ(mainForm->MainHeaderLabel->text(), "Management");
    EXPECT_EQ(mainForm->MainStatusTextLabel->text(), "Current view: Management");
    TClubTreeSubForm& tree = *view->ClubTree;
    TPlayerGridSubForm& grid = *view->PlayerGrid;
    TInformationSubForm& pane = *view->InformationPane;
    TClubTreeModel& model = *tree.Model();

    // Start: the club in the pane, the first team (A-team, by sub-name) in the grid.
    EXPECT_EQ(Label(pane, "ClubNameLabel"), "Mälarvik Hockeyklubb");
    EXPECT_EQ(Label(pane, "ClubCountLabel"), "40 players in 6  teams.");
    EXPECT_EQ(pane.Team().teamsubname, "A-team");
    EXPECT_EQ(TeamsOf(grid), QSet<int>({pane.Team().teamid}));

    // A team-name group: the players of all its teams.
    const QModelIndex club = model.index(0, 0);
    QModelIndex group;
    for (int row = 0; row < model.rowCount(club); ++row)
        if (model.index(row, 0, club).data().toString() == "Mälarvik HK")
            group = model.index(row, 0, club);
    ASSERT_TRUE(group.isValid());
    ASSERT_EQ(model.rowCount(group), 3);
    tree.VST->setCurrentIndex(group);
    QSet<int> groupTeams;
    for (int row = 0; row < 3; ++row)
        groupTeams.insert(tree.TeamOf(model.index(row, 0, group))->teamid);
    EXPECT_EQ(TeamsOf(grid), groupTeams);

    // One team: its players only, the team in the pane.
    const QModelIndex team = model.index(1, 0, group);
    tree.VST->setCurrentIndex(team);
    const TTeamInfo* teamRecord = tree.TeamOf(team);
    EXPECT_EQ(TeamsOf(grid), QSet<int>({teamRecord->teamid}));
    EXPECT_EQ(Label(pane, "TeamNameLabel"), "Mälarvik HK, " + teamRecord->teamsubname);
    EXPECT_EQ(Label(pane, "TeamCountLabel"),
              QString("%1 players in team.").arg(grid.DisplayedPlayers().size()));

    // A player node: header and pane.
    tree.VST->expand(team);
    const QModelIndex playerNode = model.index(0, 0, team);
    tree.VST->setCurrentIndex(playerNode);
    const TPlayerInfo* treePlayer = tree.PlayerOf(playerNode);
    ASSERT_NE(treePlayer, nullptr);
    EXPECT_EQ(mainForm->MainSubHeaderLabel->text(), treePlayer->FullName());
    EXPECT_EQ(Label(pane, "PlayerNameLabel"), treePlayer->FullName());

    // Back to the whole club through the group, then a grid row.
    tree.VST->setCurrentIndex(group);
    const int rows = grid.Model()->rowCount();
    ASSERT_GT(rows, 2);
    grid.Grid()->setCurrentIndex(grid.Model()->index(1, 0));
    const TPlayerInfo* rowPlayer = grid.Model()->Player(1);
    EXPECT_EQ(mainForm->MainSubHeaderLabel->text(), rowPlayer->FullName());
    EXPECT_EQ(pane.Player().playerid, rowPlayer->playerid);

    // Letter filter on the first name, then all again.
    TQuickFilterSubForm& filter = *view->QuickFilter;
    filter.SortFieldComboBox->setCurrentIndex(filter.SortFieldComboBox->findData(pfNameFirst));
    ASSERT_EQ(filter.SelectedField(), int(pfNameFirst));
    QTest::mouseClick(filter.findChild<TFilterButton*>("M_ToolButton"), Qt::LeftButton);
    const QStringList mNames = FirstNames(grid);
    ASSERT_FALSE(mNames.isEmpty());
    for (const QString& name : mNames)
        EXPECT_TRUE(name.startsWith('M', Qt::CaseInsensitive)) << name.toStdString();
    QTest::mouseClick(filter.ShowAllToolButton, Qt::LeftButton);
    EXPECT_EQ(grid.Model()->rowCount(), rows);

    // Sorting by a header: ascending, then descending on the second click.
    const int firstNameColumn = [&] {
        for (int c = 0; c < grid.Model()->columnCount(); ++c)
            if (grid.Model()->FieldOf(c) == pfNameFirst)
                return c;
        return -1;
    }();
    ASSERT_GE(firstNameColumn, 0);
    QHeaderView* header = grid.Grid()->header();
    auto clickHeader = [&] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(firstNameColumn) + 5, 5));
    };
    clickHeader();
    if (grid.Model()->SortOrder() != Qt::AscendingOrder)
        clickHeader();
    const QStringList ascending = FirstNames(grid);
    clickHeader();
    EXPECT_EQ(grid.Model()->SortOrder(), Qt::DescendingOrder);
    QStringList reversed = FirstNames(grid);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(QSet<QString>(reversed.begin(), reversed.end()),
              QSet<QString>(ascending.begin(), ascending.end()));
    EXPECT_GT(TTextOrder::Collator().compare(ascending.last(), ascending.first()), 0);

    // Deleting the focused player: gone from the database, the grid and the tree.
    grid.Grid()->setFocus();
    grid.Grid()->setCurrentIndex(grid.Model()->index(0, 0));
    const int deleted = grid.Model()->Player(0)->playerid;
    const int players = store.CountPlayers();
    TMessageRecorder messages;
    messages.Answer(QMessageBox::Yes);
    grid.DeletePlayerAction()->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(store.CountPlayers(), players - 1);
    EXPECT_FALSE(store.PlayerExists(deleted));
    EXPECT_EQ(grid.Model()->rowCount(), rows - 1);
    EXPECT_FALSE(tree.FindPlayerNode(deleted).isValid());
    // The pane counts again at once, without waiting for F5.
    EXPECT_EQ(Label(pane, "ClubCountLabel"), "39 players in 6  teams.");

    // F5 reloads every pane from the database.
    // PALVANE_E2E_SHOT=file.png keeps a picture of the window for a look at it.
    if (const QString shot = qEnvironmentVariable("PALVANE_E2E_SHOT"); !shot.isEmpty())
        mainForm->grab().save(shot);
    program.Context().mainEvents.Broadcast(evUpdateAll);
    EXPECT_EQ(Label(pane, "ClubCountLabel"), "39 players in 6  teams.");

    mainForm->close();
}

INSTANTIATE_END_TO_END_ON_BOTH_BACKENDS(ManagementViewEndToEnd);

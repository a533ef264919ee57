/*
 * Tests the player change history end to end. The first test writes one insert and two updates for
 * a player and back-dates two of those history rows directly in the database. It then restarts the
 * program on that database under different retention day settings and checks which entries remain
 * once the background removal has run. The second test runs on both backends: it makes one change
 * and two deletions in the Management view, then takes them back one at a time through the undo
 * action and its Ctrl+Z key. After each step it checks the store, the grid and the action's text
 * and enabled state.
 */
#include "DemoMainWindow.h"

#include "app/KIVRegistry.h"
#include "management/ManagmentViewForm.h"
#include "management/PlayerGridModel.h"
#include "management/PlayerGridSubForm.h"
#include "support/MessageRecorder.h"
#include "support/SamplePlayers.h"

#include <QAction>
#include <QTest>
#include <QTreeView>

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using TSubject = THistoryStore::TSubject;

// Each entry becomes its action plus the yyyy-MM-dd part of its timestamp, so whole lists compare
// by day in one assertion, whatever the time of day.
QStringList Actions(const THistoryList& entries) {
    QStringList actions;
    for (const THistoryEntry& entry : entries)
        actions << entry.action + ":" + entry.changed_at.left(10);
    return actions;
}

// The history is kept for the days the settings name: a start removes what is older, in
// the background, and keeps the rest.
TEST(HistoryEndToEnd, AStartRemovesTheHistoryOlderThanTheSettingsDays) {
    TFreshFolders folders;
    QString database;
    int playerId = 0;
    {
        // The first program lives in its own block, so it is gone before the database is edited
        // from outside and each case starts a program of its own on it.
        TProgram first;
        first.StartStore();
        ASSERT_TRUE(first.Store().HasHistory());
        database = first.Store().DatabaseFile();
        playerId = first.Store().AddPlayer(NewPlayer("Old", "Timer"));
        // Two updates with different first names give the player one insert row and two update
        // rows.
        for (const char* name : {"Ann", "Bea"}) {
            TPlayerInfo player;
            first.Store().GetPlayer(playerId, player);
            // UpdatePlayer receives the city and country as id strings, as the second test's use
            // of GetPlayerAddressIds shows; "1" is written here for both.
            player.address_city = "1";
            player.address_country = "1";
            player.name_first = name;
            first.Store().UpdatePlayer(playerId, player);
        }
    }
    // The insert 40 days ago, the first change 20 days ago, the second one today.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Timestamps use the same UTC yyyy-MM-ddTHH:mm:ssZ form as the stored ones, so left(10) of any
    // of them is its date.
    const auto daysAgo = [&](int days) {
        return now.addDays(-days).toString("yyyy-MM-ddTHH:mm:ssZ");
    };
    // Moves the player's single insert row back 40 days.
    StoreBackend::Run(database, QString("UPDATE tblHistory SET changed_at = '%1' WHERE "
                                        "table_name = 'tblPlayer' AND action = 'insert'")
                                    .arg(daysAgo(40)));
    // Only the earliest update row, the one with the lowest historyid, moves back 20 days; the
    // later update keeps today's stamp.
    StoreBackend::Run(database, QString("UPDATE tblHistory SET changed_at = '%1' WHERE historyid "
                                        "= (SELECT min(historyid) FROM tblHistory WHERE "
                                        "table_name = 'tblPlayer' AND action = 'update')")
                                    .arg(daysAgo(20)));

    struct TCase {
        const char* name;
        int days; // 0: the setting is absent
        QStringList left;
    };
    const QString today = now.toString("yyyy-MM-dd");
    const QString twentyDaysAgo = daysAgo(20).left(10);
    // Expected lists run newest first. With no setting, the two-year default keeps all three rows;
    // 30 days drops the 40-day insert; 10 days also drops the 20-day update.
    const TCase cases[] = {
        {"the default keeps two years", 0,
         {"update:" + today, "update:" + twentyDaysAgo, "insert:" + daysAgo(40).left(10)}},
        {"30 days", 30, {"update:" + today, "update:" + twentyDaysAgo}},
        {"10 days", 10, {"update:" + today}},
    };
    for (const TCase& c : cases) {
        TProgram program;
        // A days value of 0 leaves the registry untouched, so the default retention applies.
        if (c.days > 0)
            program.Context().registry.WriteHistoryDays(c.days);
        program.StartStore();
        // Each case must reopen the very file the first program wrote, or the back-dated rows
        // would not be there.
        ASSERT_EQ(program.Store().DatabaseFile(), database) << c.name;
        // Blocks until the background removal finishes; a negative result fails the case.
        EXPECT_GE(program.Store().WaitForHistoryRetention(), 0) << c.name;
        EXPECT_EQ(Actions(program.Store().GetHistory(TSubject::Player, playerId)), c.left)
            << c.name;
    }
}

QList<int> Shown(const TPlayerGridSubForm& grid) {
    QList<int> ids;
    for (const TPlayerInfo* player : grid.DisplayedPlayers())
        ids << player->playerid;
    return ids;
}

using HistoryEndToEnd = EndToEndTest;

// Ctrl+Z in the Management view takes back the user's own deletions and changes of this
// session, newest first, and the grid shows each again; with none left it is disabled.
TEST_P(HistoryEndToEnd, CtrlZUndoesTheUsersOwnLastDeletesAndChanges) {
    TEndToEndProgram program;
    TMainForm& mainForm = ShowMainWindowOnDemo(program, GetParam());
    auto* view =
        dynamic_cast<TManagmentViewForm*>(mainForm.ViewNamed(TManagmentViewForm::ViewName));
    ASSERT_NE(view, nullptr);
    TPlayerGridSubForm& grid = *view->PlayerGrid;
    QAction* undo = view->MV_UndoDeleteAction;
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    // With nothing done yet in this session, the undo action must stay disabled after a refresh.
    view->RefreshUndo();
    EXPECT_FALSE(undo->isEnabled());
    const QList<int> before = Shown(grid);
    // Row 2 is changed and row 0 is deleted twice, so at least three rows are needed.
    ASSERT_GE(before.size(), 3);

    // A change first, then two deletions.
    const int changedId = grid.DisplayedPlayers()[2]->playerid;
    TPlayerInfo player;
    program.Store().GetPlayer(changedId, player);
    const QString street = player.address_street;
    // City and country are read as ids and written back as strings, so only the street differs
    // from the stored player.
    int city = -1, country = -1;
    program.Store().GetPlayerAddressIds(changedId, city, country);
    player.address_city = QString::number(city);
    player.address_country = QString::number(country);
    player.address_street = "Changed Road 1";
    // The change goes through the store first, making it the oldest undo step.
    program.Store().UpdatePlayer(changedId, player);
    TMessageRecorder messages;
    QList<int> deleted;
    for (int i = 0; i < 2; ++i) {
        // Row 0 is selected each time; after the first deletion, the next player has moved up into
        // it.
        grid.Grid()->setCurrentIndex(grid.Model()->index(0, 0));
        deleted << grid.DisplayedPlayers()[0]->playerid;
        // Answers Yes to the confirmation box that the delete action shows.
        messages.Answer(QMessageBox::Yes);
        grid.DeletePlayerAction()->trigger();
        ASSERT_FALSE(program.Store().PlayerExists(deleted.last()));
    }
    EXPECT_FALSE(Shown(grid).contains(deleted[0]));
    // Lets queued events run so the undo action's state is updated before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo Delete");

    // By its key, as the user takes it back.
    grid.Grid()->setFocus();
    // The first undo goes through the key on the focused grid, proving the shortcut reaches the
    // action: the newest deletion, deleted[1], returns while deleted[0] stays gone.
    QTest::keySequence(grid.Grid(), QKeySequence(QKeySequence::Undo));
    EXPECT_TRUE(program.Store().PlayerExists(deleted[1]));
    EXPECT_FALSE(program.Store().PlayerExists(deleted[0]));
    EXPECT_TRUE(Shown(grid).contains(deleted[1]));
    undo->trigger();
    EXPECT_TRUE(program.Store().PlayerExists(deleted[0]));
    EXPECT_TRUE(Shown(grid).contains(deleted[0]));
    // The text names the next step: once both deletions are undone, the change remains.
    EXPECT_EQ(undo->text(), "&Undo Change");
    undo->trigger();
    program.Store().GetPlayer(changedId, player);
    EXPECT_EQ(player.address_street, street);
    // If the changed player is shown in the grid, its row must carry the old street as well.
    for (const TPlayerInfo* shown : grid.DisplayedPlayers())
        if (shown->playerid == changedId) {
            EXPECT_EQ(shown->address_street, street);
        }

    // With nothing left to undo, the action is disabled and its text is the plain "&Undo".
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo");
}

INSTANTIATE_END_TO_END_ON_BOTH_BACKENDS(HistoryEndToEnd);

} // namespace

/*
 * Tests the history, erase-member and recently-deleted forms against a real store. The fixture
 * sets an editor name so that each change is recorded with a user, and it creates one team for
 * players to join. Items reads the lines a list widget shows. WithoutTime checks each line's
 * leading date and time and strips them, so lines can be compared exactly. The tests build history
 * through store updates and deletions, then drive the forms through their public widgets and
 * clicks. The recorded file requests and messages are checked afterwards.
 */
#include "ShellTestSupport.h"

#include "shell/CommonActionsDataModule.h"
#include "shell/DataModule1.h"
#include "shell/EraseMemberForm.h"
#include "shell/HistoryForm.h"
#include "shell/RecentlyDeletedForm.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <memory>

namespace {

using TSubject = THistoryStore::TSubject;

class HistoryFormsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_store.SetEditorName("anna");
        // Every test gets this team, so players can be added to it without further setup.
        m_teamId = AddTeam("Lions", "a");
    }

    // Eva Berg, whose phone changed twice after she was added.
    int AddEva() {
        // After the player is added, two updates each read the record, set the phone, and write it
        // back, giving two phone changes after the first one.
        const int id = AddPlayer("Eva", "Berg", m_teamId);
        for (const char* phone : {"555 1234", "555 9876"}) {
            TPlayerInfo player;
            m_store.GetPlayer(id, player);
            player.address_city = "1";
            player.address_country = "1";
            player.default_phonenumber = phone;
            m_store.UpdatePlayer(id, player);
        }
        return id;
    }

    static QStringList Items(const QListWidget* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }

    // The line's text after its time: "anna · Phone: 555 1234 → 555 9876".
    static QStringList WithoutTime(const QStringList& lines) {
        // Only the current day or the day before is accepted, because a change recorded just
        // before midnight is shown with yesterday's date.
        const QString today = QDate::currentDate().toString("dd.MM.yyyy");
        // The prefix is a day.month.year date, hours and minutes, and the dot separator. The whole
        // match is cut off below, so mid() keeps only the user and the change.
        const QRegularExpression stamp("^(\\d\\d\\.\\d\\d\\.\\d{4}) \\d\\d:\\d\\d · ");
        QStringList rest;
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = stamp.match(line);
            // EXPECT rather than ASSERT is used so the helper can still return a list. A failure
            // is recorded against the running test.
            EXPECT_TRUE(match.hasMatch()) << line.toStdString();
            // Recorded a moment ago, shown in local time (a test at midnight may see both).
            EXPECT_TRUE(match.captured(1) == today ||
                        match.captured(1) == QDate::currentDate().addDays(-1).toString("dd.MM.yyyy"))
                << line.toStdString();
            rest << line.mid(match.capturedLength());
        }
        return rest;
    }

    int m_teamId = 0;
};

TEST_F(HistoryFormsTest, TheHistoryListsTheChangesNewestFirstFiltersByFieldAndExports) {
    const int id = AddEva();
    // The last argument is the name shown in the window title.
    THistoryForm form(Context(), TSubject::Player, id, "Eva Berg");
    EXPECT_EQ(form.windowTitle(), "History of Eva Berg");
    const QStringList all = WithoutTime(Items(form.HistoryListWidget));
    // The list must hold at least the two phone changes plus the first-name and last-name lines.
    ASSERT_GE(all.size(), 4);
    EXPECT_EQ(all[0], "anna · Phone: 555 1234 → 555 9876");
    // The first change set the phone among other fields.
    const qsizetype first = all.indexOf("anna · Phone: (empty) → 555 1234");
    // A positive index means the first phone change is not at the top, since the newest line comes
    // first.
    EXPECT_GT(first, 0) << all.join('\n').toStdString();
    EXPECT_TRUE(all.contains("anna · First name: (empty) → Eva")) << all.join('\n').toStdString();
    EXPECT_TRUE(all.contains("anna · Last name: (empty) → Berg"));

    // One field: only its changes, still newest first.
    const int phone = form.FieldComboBox->findData("default_phonenumber");
    ASSERT_GT(phone, 0);
    EXPECT_EQ(form.FieldComboBox->itemText(phone), "Phone");
    EXPECT_EQ(form.FieldComboBox->itemText(0), "All fields");
    form.FieldComboBox->setCurrentIndex(phone);
    EXPECT_EQ(WithoutTime(Items(form.HistoryListWidget)),
              QStringList({"anna · Phone: 555 1234 → 555 9876", "anna · Phone: (empty) → 555 1234"}));
    EXPECT_EQ(form.FieldLabel->buddy(), form.FieldComboBox);

    // The export writes the lines shown, a row each below the header.
    const QString file = TestEnvironment::NewFolder("history") + "/eva.csv";
    // The requested file path is queued as the answer to the form's file request. The test then
    // expects exactly one request, and that it was a save request.
    m_files->Answer(file);
    form.ExportButton->click();
    ASSERT_EQ(m_files->requests.size(), 1u);
    EXPECT_TRUE(m_files->requests[0].save);
    const QString csv = QString::fromUtf8(TestFiles::ReadFile(file));
    // Rows end in CR LF. Skipping empty parts drops the empty piece after the last line break,
    // leaving a header row and the two filtered phone lines.
    QStringList rows = csv.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << csv.toStdString();
    // The header may start with a byte order mark, which is removed before comparing.
    rows[0].remove(QChar(0xFEFF));
    // "Date" has four characters, so index 4 is the first separator. Reading it there lets the
    // test accept whichever separator the export chose.
    const QChar sep = rows[0].at(4);
    EXPECT_EQ(rows[0], QStringList({"Date", "User", "Field", "Old value", "New value", "Change"})
                           .join(sep));
    EXPECT_TRUE(rows[1].contains(QStringList({"anna", "Phone", "555 1234", "555 9876"}).join(sep)))
        << rows[1].toStdString();
    // The first phone change had an empty old value, so two separators stand next to each other.
    EXPECT_TRUE(rows[2].contains(QStringList({"anna", "Phone", "", "555 1234"}).join(sep)))
        << rows[2].toStdString();
    // No message was shown, so the export did not fail.
    EXPECT_TRUE(m_messages->shown.empty());
}

TEST_F(HistoryFormsTest, TheHistoryOfATeamAndOfTheClub) {
    const int clubId = AddClub("Blue Stars");
    TTeamInfo team;
    m_store.GetTeam(m_teamId, team);
    team.teamname = "Tigers";
    m_store.UpdateTeam(m_teamId, team);
    AddPlayer("Eva", "Berg", m_teamId);
    struct {
        TSubject subject;
        int id;
        QString first;
    } cases[] = {{TSubject::Team, m_teamId, "anna · Team name: Lions → Tigers"},
                 {TSubject::Club, clubId, "anna · Official name: (empty) → Blue Stars"}};
    for (const auto& c : cases) {
        THistoryForm form(Context(), c.subject, c.id, "x");
        const QStringList lines = WithoutTime(Items(form.HistoryListWidget));
        EXPECT_TRUE(lines.contains(c.first)) << lines.join('\n').toStdString();
    }
}

TEST_F(HistoryFormsTest, EraseRefusesAnyNameButTheMembersAndThenErasesHim) {
    const int id = AddEva();
    TEraseMemberForm form(Context(), id);
    EXPECT_EQ(form.Name(), "Eva Berg");
    EXPECT_TRUE(form.MessageLabel->text().contains("Backups of the database are not touched"));
    EXPECT_TRUE(form.CancelButton->isDefault());
    // The wrong names cover empty text, the first name alone, a different case, a longer name and
    // the reversed order. The typed name is checked as written, apart from surrounding spaces, as
    // the next step shows.
    for (const char* wrong : {"", "Eva", "eva berg", "Eva Bergman", "Berg Eva"}) {
        form.NameEdit->setText(wrong);
        EXPECT_FALSE(form.EraseButton->isEnabled()) << wrong;
        m_messages->shown.clear();
        // The handler is called directly even though the button is disabled. A wrong name must
        // still show exactly one message and keep the player.
        form.EraseButtonClick();
        ASSERT_EQ(m_messages->shown.size(), 1u) << wrong;
        EXPECT_EQ(m_messages->shown[0].text, "The name typed is not Eva Berg. Nothing was erased.");
        EXPECT_TRUE(m_store.PlayerExists(id)) << wrong;
    }
    // The surrounding spaces are tolerated, so this text enables the button.
    form.NameEdit->setText(" Eva Berg ");
    EXPECT_TRUE(form.EraseButton->isEnabled());
    form.EraseButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(m_store.PlayerExists(id));
    // Erasing is expected to remove the player's history as well, and to leave nothing in the
    // recently deleted list, unlike an ordinary delete.
    EXPECT_TRUE(m_store.GetHistory(TSubject::Player, id).isEmpty());
    EXPECT_TRUE(m_store.GetRecentlyDeleted().isEmpty());
}

TEST_F(HistoryFormsTest, RecentlyDeletedListsWhoAndWhenAndRestoresTheChosenOne) {
    const int eva = AddEva();
    const int empty = AddTeam("Empty", "x");
    m_store.DeletePlayer(eva);
    m_store.DeleteTeam(empty);
    Record();
    TRecentlyDeletedForm form(Context());
    // The team was deleted after the player and is listed first. Its label joins the two texts the
    // team was added with.
    ASSERT_EQ(form.DeletedTreeWidget->topLevelItemCount(), 2);
    const QTreeWidgetItem* first = form.DeletedTreeWidget->topLevelItem(0);
    EXPECT_EQ(first->text(0), "Empty x");
    EXPECT_EQ(first->text(1), "Team");
    EXPECT_EQ(first->text(2), "anna");
    EXPECT_TRUE(first->text(3).startsWith(QDate::currentDate().toString("dd.MM.yyyy")) ||
                first->text(3).startsWith(QDate::currentDate().addDays(-1).toString("dd.MM.yyyy")))
        << first->text(3).toStdString();
    EXPECT_EQ(form.DeletedTreeWidget->topLevelItem(1)->text(0), "Eva Berg");
    EXPECT_EQ(form.DeletedTreeWidget->topLevelItem(1)->text(1), "Player");

    form.DeletedTreeWidget->setCurrentItem(form.DeletedTreeWidget->topLevelItem(1));
    form.RestoreButton->click();
    EXPECT_TRUE(m_store.PlayerExists(eva));
    TPlayerInfo player;
    m_store.GetPlayer(eva, player);
    // Restoring brings back the record as it was when deleted, including the last phone change.
    EXPECT_EQ(player.default_phonenumber, "555 9876");
    // One evUpdateAll is expected to be recorded on the main dispatcher for the restore.
    EXPECT_EQ(m_main.Of(evUpdateAll).size(), 1u);
    // The restored entry leaves the list, and only the team remains.
    ASSERT_EQ(form.DeletedTreeWidget->topLevelItemCount(), 1);
    EXPECT_EQ(form.DeletedTreeWidget->topLevelItem(0)->text(0), "Empty x");
    EXPECT_TRUE(m_messages->shown.empty());
}

// In the Edit menu of every view, enabled while a database may be written.
TEST_F(HistoryFormsTest, RecentlyDeletedIsAnEditCommandOfAWritableDatabase) {
    TDataModule1 images;
    QWidget mainWindow;
    TCommonActionsDataModule actions(Context(), &mainWindow);
    // The actions module is handed to the fixture before the view is built, so the view can put
    // the command into its Edit menu.
    SetActions(&actions);
    auto* view = new TTestView(Context(), "View - Managementview", "Management", "management",
                               true, &mainWindow);
    EXPECT_TRUE(view->BV_Edit_PopupMenu->actions().contains(actions.CA_RecentlyDeletedAction));
    EXPECT_EQ(actions.CA_RecentlyDeletedAction->text(), "Recently Deleted...");
    EXPECT_TRUE(actions.CA_RecentlyDeletedAction->isEnabled());
    // The action state is recomputed only by UpdateActionStates. Once the database is closed, the
    // command is expected to be disabled.
    CloseStore();
    actions.UpdateActionStates();
    EXPECT_FALSE(actions.CA_RecentlyDeletedAction->isEnabled());
}

} // namespace

/*
 * Drives the database operations dialog, the name dialog, and the backup and restore actions
 * through a GUI fixture. The fixture records message boxes (m_messages), answers file dialogs in
 * advance (m_files) and records main events (m_main). SetUp fills the data folder with three
 * copies of the shipped database and opens Club.kiv as the fixture's store with one club. Modal
 * dialogs are answered by handlers queued with WhenModal before the action that opens them. Each
 * test then checks the listed rows, the files on disk, the active-database setting and the open
 * store.
 */
#include "app/Glo.h"
#include "app/HeadlessProgressWindow.h"
#include "app/KIVRegistry.h"
#include "app/Progress.h"
#include "shell/CommonActionsDataModule.h"
#include "app/MainEventHandler.h"
#include "datafiles/DBOperationsForm.h"
#include "store/DatabaseFiles.h"
#include "datafiles/RenameDBForm.h"
#include "support/GuiFixture.h"
#include "support/GuiTestHelpers.h"
#include "support/RefusingFolder.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <sqlite3.h>

namespace {

using GuiTestHelpers::WhenModal;

// The data folder holds Club.kiv (open and active, with the club "Club") and Old.kiv.
class DBOperationsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Glo().Registry().WriteRoot(QString(), true);
        // The data folder comes from the registry, so every path in these tests follows the root
        // written just above.
        m_data = TDatabaseFiles(Glo().Registry()).DataFolder();
        QDir().mkpath(m_data);
        const QString shipped = TestEnvironment::ShareDir() + "Data/KIVDB.dat";
        // KIVDB.dat is not a .kiv file, so neither the dialog rows nor Files() list it.
        TDatabaseFiles::CopyDatabase(shipped, m_data + "KIVDB.dat", false);
        TDatabaseFiles::CopyDatabase(shipped, m_data + "Club.kiv", false);
        TDatabaseFiles::CopyDatabase(shipped, m_data + "Old.kiv", false);
        m_store.OpenDatabaseFile(m_data + "Club.kiv");
        AddClub("Club");
        Record();
    }

    // Reads column 0 of each top-level item in tree order, such as "Club (Active)" for the open
    // database.
    static QStringList Rows(const TDBOperationsForm& form) {
        QStringList rows;
        for (int row = 0; row < form.DBTreeList->topLevelItemCount(); ++row)
            rows << form.DBTreeList->topLevelItem(row)->text(0);
        return rows;
    }
    // Hidden files are included, so leftover temporary copies beside the databases would show up
    // in these comparisons.
    QStringList Files() const {
        return QDir(m_data).entryList({"*.kiv"}, QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Reads the official club name through a second store. Afterwards it writes the fixture
    // store's file back as the active database, so later checks of that setting still see the
    // fixture's database.
    QString ClubOf(const QString& path) {
        TDataBaseDataModule store;
        store.OpenDatabaseFile(path);
        TClubInfo club;
        store.GetClub(club);
        Glo().Registry().WriteActiveDatabase(m_store.DatabaseFile());
        return club.name_official;
    }
    // Answers the next name dialog with the text (empty: Cancel).
    static void AnswerName(const QString& text, QString* caption = nullptr,
                           QString* prefilled = nullptr) {
        // The handler runs when the next TRenameDBForm becomes modal. It must be queued before the
        // action that opens the dialog.
        WhenModal<TRenameDBForm>([=](TRenameDBForm* form) {
            if (caption)
                *caption = form->windowTitle();
            if (prefilled)
                *prefilled = form->NewDBNameEdit->text();
            if (text.isEmpty()) {
                form->CancelButton->click();
                return;
            }
            form->NewDBNameEdit->setText(text);
            form->OKButton->click();
        });
    }
    // Waits until the form is exposed, because the key clicks and shortcuts below need a visible
    // window.
    std::unique_ptr<TDBOperationsForm> ShownForm() {
        auto form = std::make_unique<TDBOperationsForm>(m_catalogue, m_registry);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    THeadlessProgressWindow& Progress() {
        return dynamic_cast<THeadlessProgressWindow&>(Glo().Progress().Window());
    }

    QString m_data;
};

// Row 0 is the open database, so only Rename is enabled there. Row 1 may also be opened and
// deleted.
TEST_F(DBOperationsTest, ListsTheFilesAndEnablesOpenAndDeleteOnlyForAnotherDatabase) {
    auto form = ShownForm();
    EXPECT_EQ(form->windowTitle(), "Database Operations");
    EXPECT_EQ(form->DescriptionTextLabel->text(),
              "Select the database you want to manage and click Open. Click New to add a new "
              "database or click Rename to rename the selected database. ");
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(Rows(*form), QStringList({"Club (Active)", "Old"}));
    EXPECT_TRUE(form->OpenButton->isDefault());
    EXPECT_FALSE(form->OpenButton->isEnabled());

    const struct {
        int row;
        bool open, rename, del;
    } cases[] = {{0, false, true, false}, {1, true, true, true}};
    for (const auto& c : cases) {
        form->DBTreeList->setCurrentItem(form->DBTreeList->topLevelItem(c.row));
        EXPECT_EQ(form->OpenButton->isEnabled(), c.open) << c.row;
        EXPECT_EQ(form->RenameButton->isEnabled(), c.rename) << c.row;
        EXPECT_EQ(form->DeleteButton->isEnabled(), c.del) << c.row;
        EXPECT_EQ(form->DeleteAction->isEnabled(), c.del) << c.row;
    }

    EXPECT_EQ(form->NewButton->text(), "&New...");
    EXPECT_EQ(form->NewAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(form->RenameButton->text(), "Rename...");
    EXPECT_EQ(form->RenameAction->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(form->DeleteButton->text(), "Delete");
    EXPECT_EQ(form->DeleteAction->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(form->ConnectServerButton->text(), "Connect to a Club &Server...");
    EXPECT_EQ(form->PopupMenu->actions(),
              QList<QAction*>({form->NewAction, form->ConnectServerAction, form->UploadAction,
                               form->RenameAction, form->DeleteAction}));
    // Follows nextInFocusChain from the tree and skips widgets without Tab focus, such as labels.
    // It collects eight Tab stops, which must run in the order of the buttons.
    QList<QWidget*> chain;
    QWidget* widget = form->DBTreeList;
    for (int i = 0; i < 8; ++i) {
        chain << widget;
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
    }
    EXPECT_EQ(chain, QList<QWidget*>({form->DBTreeList, form->NewButton,
                                      form->ConnectServerButton, form->UploadButton,
                                      form->RenameButton,
                                      form->DeleteButton, form->OpenButton,
                                      form->CancelButton}));
}

// "Club" names an existing database, and an empty entry is incomplete. Both keep OK disabled
// without showing a problem. Names with path separators, a leading dot, "..", only spaces or
// control characters show a problem text.
TEST_F(DBOperationsTest, NameDialogOkNeedsANewUsableName) {
    TRenameDBForm form(m_catalogue, "Rename", "Club");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "Rename");
    EXPECT_EQ(form.NewDBNameLabel->text(), "New databasename:");
    EXPECT_FALSE(form.OKButton->isEnabled());
    EXPECT_TRUE(form.OKButton->isDefault());
    const struct {
        const char* typed;
        bool ok;
        const char* problem;
    } cases[] = {
        {"Club", false, ""},        {"", false, ""},
        {"Spring", true, ""},       {"Club 2", true, ""},
        {"../Spring", false, "\"/\""}, {".Spring", false, "start with"},
        {"a\\b", false, "\"/\""},   {"Sp..ring", false, "\"..\""},
        {"   ", false, "Enter a name"},
    };
    for (const auto& c : cases) {
        // The field is cleared by selecting all and pressing Backspace, then the case is typed key
        // by key, so the check runs on each edit as it would for a user.
        form.NewDBNameEdit->selectAll();
        QTest::keyClick(form.NewDBNameEdit, Qt::Key_Backspace);
        QTest::keyClicks(form.NewDBNameEdit, c.typed);
        EXPECT_EQ(form.OKButton->isEnabled(), c.ok) << c.typed;
        EXPECT_TRUE(form.ProblemLabel->text().contains(c.problem))
            << c.typed << ": " << form.ProblemLabel->text().toStdString();
        // The problem label must be empty exactly when the case expects no problem, so a stale
        // message from the previous case would fail here.
        EXPECT_EQ(form.ProblemLabel->text().isEmpty(), QString(c.problem).isEmpty()) << c.typed;
    }
    // A control character pasted in.
    form.NewDBNameEdit->setText("Tab\there");
    EXPECT_FALSE(form.OKButton->isEnabled());
    EXPECT_TRUE(form.ProblemLabel->text().contains("control characters"));
}

// On Cancel the name is emptied and the result is Rejected. On OK the name becomes the typed text.
TEST_F(DBOperationsTest, ShowNameDialogGivesTheTextOnOkAndEmptyOnCancel) {
    QString name = "Club";
    AnswerName("");
    EXPECT_EQ(ShowNameDialog(m_catalogue, "Rename", name), QDialog::Rejected);
    EXPECT_EQ(name, "");
    name = "Club";
    AnswerName("Spring");
    EXPECT_EQ(ShowNameDialog(m_catalogue, "Rename", name), QDialog::Accepted);
    EXPECT_EQ(name, "Spring");
}

// The trailing space in "Season " is dropped, so the file becomes Season.kiv. The new database is
// selected but not opened, so the store stays on Club.kiv.
TEST_F(DBOperationsTest, NewWithCtrlNMakesAFileFromTheTemplateWithoutOpeningIt) {
    auto form = ShownForm();
    QString caption, prefilled = "x";
    AnswerName("Season ", &caption, &prefilled);
    QTest::keyClick(form->DBTreeList, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(caption, "New");
    EXPECT_EQ(prefilled, "");
    EXPECT_EQ(Rows(*form), QStringList({"Club (Active)", "Old", "Season"}));
    ASSERT_NE(form->SelectedEntry(), nullptr);
    EXPECT_EQ(form->SelectedEntry()->Name(), "Season.kiv");
    EXPECT_TRUE(TDatabaseFiles::IsPalvaneDatabase(m_data + "Season.kiv"));
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Club.kiv");

    AnswerName("Season");
    form->NewButton->click();
    EXPECT_EQ(Files(), QStringList({"Club.kiv", "Old.kiv", "Season.kiv", "Season_(1).kiv"}));
    AnswerName("");
    form->NewAction->trigger();
    EXPECT_EQ(Files().size(), 4);
    EXPECT_TRUE(m_messages->shown.empty());
}

// The dialog opens prefilled with the current name, "Club". Cancel renames nothing and leaves
// ActiveDatabaseChanged false.
TEST_F(DBOperationsTest, RenameWithF2ReopensTheActiveDatabaseUnderItsNewName) {
    auto form = ShownForm();
    form->DBTreeList->setCurrentItem(form->DBTreeList->topLevelItem(0));
    QString caption, prefilled;
    AnswerName("", &caption, &prefilled);
    QTest::keyClick(form->DBTreeList, Qt::Key_F2);
    EXPECT_EQ(caption, "Rename");
    EXPECT_EQ(prefilled, "Club");
    EXPECT_EQ(Files(), QStringList({"Club.kiv", "Old.kiv"}));
    EXPECT_FALSE(form->ActiveDatabaseChanged());

    // The shortcut needs the dialog active again, as it is once the name dialog closed.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    AnswerName("Spring");
    QTest::keyClick(form->DBTreeList, Qt::Key_F2);
    // Renaming the active database moves the "(Active)" mark, the registry setting and the open
    // store to Spring.kiv. The club count of 1 shows that the same data was reopened.
    EXPECT_EQ(Rows(*form), QStringList({"Old", "Spring (Active)"}));
    EXPECT_EQ(Files(), QStringList({"Old.kiv", "Spring.kiv"}));
    EXPECT_EQ(Glo().Registry().ReadActiveDatabase(), m_data + "Spring.kiv");
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Spring.kiv");
    EXPECT_EQ(m_store.CountClubs(), 1);
    EXPECT_TRUE(form->ActiveDatabaseChanged());
}

// A name that is already taken is refused with a message before any file is touched.
TEST_F(DBOperationsTest, ARefusedRenameIsReportedAndChangesNothing) {
    auto form = ShownForm();
    form->DBTreeList->setCurrentItem(form->DBTreeList->topLevelItem(0));
    AnswerName("Old");
    form->RenameAction->trigger();
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_EQ(m_messages->shown[0].text, "A database named \"Old\" already exists.");
    {
        // While refusing is in scope, changes in the data folder fail. The test is skipped where
        // the process may change any folder anyway.
        TRefusingFolder refusing(m_data);
        if (!refusing.Works())
            GTEST_SKIP() << "the file system lets this process change any folder";
        AnswerName("Spring");
        form->RenameAction->trigger();
    }
    ASSERT_EQ(m_messages->shown.size(), 2u);
    EXPECT_TRUE(m_messages->shown[1].text.startsWith(
        "Could not rename the database \"Club\" to \"Spring\"."));
    // After the failed rename the row, the active setting and the open store all still point at
    // Club.kiv.
    EXPECT_EQ(Rows(*form), QStringList({"Club (Active)", "Old"}));
    EXPECT_EQ(Glo().Registry().ReadActiveDatabase(), m_data + "Club.kiv");
    EXPECT_TRUE(m_store.IsOpen());
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Club.kiv");
}

TEST_F(DBOperationsTest, DeleteWithDelAsksAndDeletesOnlyOnYes) {
    auto form = ShownForm();
    form->DBTreeList->setCurrentItem(form->DBTreeList->topLevelItem(0));
    // The active row has Delete disabled, so the key shows no question and deletes nothing.
    QTest::keyClick(form->DBTreeList, Qt::Key_Delete); // the active one: disabled
    EXPECT_TRUE(m_messages->shown.empty());

    // Only Yes deletes. No and Cancel each still show the question, which gives three messages in
    // all.
    const struct {
        QMessageBox::StandardButton answer;
        bool kept;
    } cases[] = {{QMessageBox::No, true}, {QMessageBox::Cancel, true}, {QMessageBox::Yes, false}};
    for (const auto& c : cases) {
        form->DBTreeList->setCurrentItem(form->DBTreeList->topLevelItem(1));
        m_messages->Answer(c.answer);
        QTest::keyClick(form->DBTreeList, Qt::Key_Delete);
        EXPECT_EQ(QFileInfo::exists(m_data + "Old.kiv"), c.kept) << c.answer;
    }
    ASSERT_EQ(m_messages->shown.size(), 3u);
    EXPECT_EQ(m_messages->shown[0].text, "Do you really want to delete the database 'Old'?");
    EXPECT_EQ(m_messages->shown[0].buttons,
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(Rows(*form), QStringList({"Club (Active)"}));
    EXPECT_TRUE(m_store.IsOpen());
}

// Each round uses a new form. Double-clicking the active row leaves the dialog open and Rejected,
// while row 1 accepts and closes it.
TEST_F(DBOperationsTest, DoubleClickOpensLikeTheOpenButton) {
    const struct {
        int row;
        bool closes;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        auto form = ShownForm();
        QTreeWidgetItem* item = form->DBTreeList->topLevelItem(c.row);
        form->DBTreeList->setCurrentItem(item);
        emit form->DBTreeList->itemDoubleClicked(item, 0);
        EXPECT_EQ(form->isVisible(), !c.closes) << c.row;
        EXPECT_EQ(form->result(), c.closes ? QDialog::Accepted : QDialog::Rejected) << c.row;
    }
}

// ShowDatabaseOperations returns true once another database has been opened. Old.kiv has no clubs,
// unlike Club.kiv. The progress ends at 7 of 7 and is hidden again.
TEST_F(DBOperationsTest, OpeningAnotherDatabaseShowsProgressAndTellsTheViews) {
    WhenModal<TDBOperationsForm>([](TDBOperationsForm* form) {
        form->SelectFile("Old.kiv");
        form->OpenButton->click();
    });
    EXPECT_TRUE(ShowDatabaseOperations(Context(), nullptr));
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Old.kiv");
    EXPECT_EQ(Glo().Registry().ReadActiveDatabase(), m_data + "Old.kiv");
    EXPECT_EQ(m_store.CountClubs(), 0);
    EXPECT_EQ(m_main.Of(evDatabaseOpened).size(), 1u);
    EXPECT_EQ(Progress().title, "Opening Database");
    EXPECT_EQ(Progress().subTitle, "Opening - Old");
    EXPECT_EQ(Progress().status, "All Views Updated.");
    EXPECT_EQ(Progress().maximum, 7);
    EXPECT_EQ(Progress().position, 7);
    EXPECT_FALSE(Progress().shown);

    // Cancel opens nothing.
    WhenModal<TDBOperationsForm>([](TDBOperationsForm* form) {
        form->SelectFile("Club.kiv");
        form->CancelButton->click();
    });
    EXPECT_FALSE(ShowDatabaseOperations(Context(), nullptr));
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Old.kiv");
    EXPECT_EQ(m_main.Of(evDatabaseOpened).size(), 1u);
}

// A text file with the .kiv suffix is listed and can be selected. Opening it fails with a critical
// message, and the previous database stays open, stays active and keeps its club.
TEST_F(DBOperationsTest, AFileThatCannotBeOpenedIsReportedAndThePreviousOneStays) {
    TestFiles::WriteFile(m_data + "Broken.kiv", "not a database, only some text in a file");
    WhenModal<TDBOperationsForm>([](TDBOperationsForm* form) {
        EXPECT_TRUE(form->SelectFile("Broken.kiv"));
        form->OpenButton->click();
    });
    EXPECT_FALSE(ShowDatabaseOperations(Context(), nullptr));
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_EQ(m_messages->shown[0].text,
              QString("Palvane cannot open the database \"%1\": the file is not a database or it "
                      "is damaged (file is not a database).")
                  .arg(m_data + "Broken.kiv"));
    EXPECT_EQ(m_messages->shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(m_store.IsOpen());
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Club.kiv");
    EXPECT_EQ(Glo().Registry().ReadActiveDatabase(), m_data + "Club.kiv");
    EXPECT_EQ(m_store.CountClubs(), 1);
    EXPECT_TRUE(m_main.Of(evDatabaseOpened).empty());
    EXPECT_FALSE(Progress().shown);
}

// An empty answer means the file dialog was cancelled, and choosing the open database itself is
// refused. Neither shows a message. The file dialog is asked with confirmOverwrite off, so the
// replace question here comes from the backup code; only Yes replaces Copy.kiv, while No keeps the
// older bytes.
TEST_F(DBOperationsTest, BackupCopiesTheOpenDatabaseAndAsksBeforeReplacingAFile) {
    TCommonActionsDataModule actions;
    const QString folder = TestEnvironment::NewFolder("backups");
    const QString copy = folder + "/Copy.kiv";
    const QByteArray old = "an older file that is not replaced without asking";
    const struct {
        QString chosen;
        bool exists;
        QMessageBox::StandardButton answer;
        bool result;
        QStringList messages;
        bool copied;
    } cases[] = {
        {"", false, QMessageBox::NoButton, false, {}, false},
        {m_data + "Club.kiv", true, QMessageBox::NoButton, false, {}, false},
        {copy, true, QMessageBox::No, false,
         {"Copy.kiv already exists.\nDo you want to replace it?"}, false},
        {copy, true, QMessageBox::Yes, true,
         {"Copy.kiv already exists.\nDo you want to replace it?",
          "Database backup completed successfully."},
         true},
        {folder + "/New.kiv", false, QMessageBox::NoButton, true,
         {"Database backup completed successfully."}, true},
    };
    for (const auto& c : cases) {
        // Each round starts with the same non-database Copy.kiv, so the expected result of the
        // previous round does not carry over.
        QFile::remove(copy);
        TestFiles::WriteFile(copy, old);
        m_messages->shown.clear();
        m_files->Answer(c.chosen);
        if (c.answer != QMessageBox::NoButton)
            m_messages->Answer(c.answer);
        EXPECT_EQ(BackupDatabase(Context(), nullptr), c.result) << c.chosen.toStdString();
        EXPECT_EQ(m_messages->Texts(), c.messages) << c.chosen.toStdString();
        // The open database itself and the empty answer are left out, since neither names a file
        // that this round could have written.
        if (!c.chosen.isEmpty() && c.chosen != m_data + "Club.kiv") {
            EXPECT_EQ(TDatabaseFiles::IsPalvaneDatabase(c.chosen), c.copied)
                << c.chosen.toStdString();
        }
        if (c.copied) {
            EXPECT_EQ(ClubOf(c.chosen), "Club");
        } else if (c.exists && c.chosen == copy) {
            EXPECT_EQ(TestFiles::ReadFile(copy), old);
        }
    }
    ASSERT_FALSE(m_files->requests.empty());
    const TFileDialogs::TRequest& request = m_files->requests.back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.folder, TDatabaseFiles(Glo().Registry()).Root());
    EXPECT_EQ(request.filter, "KIV Database (*.kiv)");
    EXPECT_EQ(request.defaultSuffix, "kiv");
    EXPECT_FALSE(request.confirmOverwrite);
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Club.kiv");
}

// The chosen folder does not exist. The backup reports the error in parentheses and does not
// create the folder.
TEST_F(DBOperationsTest, AFailedBackupSaysSoAndNeverReportsSuccess) {
    TCommonActionsDataModule actions;
    m_files->Answer(TestEnvironment::Base() + "/no such folder/Copy.kiv");
    EXPECT_FALSE(BackupDatabase(Context(), nullptr));
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_TRUE(m_messages->shown[0].text.startsWith("Could not backup database. \n ("));
    EXPECT_TRUE(m_messages->shown[0].text.endsWith(")"));
    EXPECT_FALSE(QFileInfo::exists(TestEnvironment::Base() + "/no such folder"));
}

// On a club of 20,000 players the backup and the restore run with a progress window that
// shows itself after half a second; its Cancel stops them with nothing half-done: the
// old backup stays as it was, no restored file appears and the open database stays.
TEST_F(DBOperationsTest, CancelOfABackupOrRestoreOfManyPlayersLeavesEverythingAsItWas) {
    TCommonActionsDataModule actions;
    TestFiles::AddManyPlayers(m_data + "Club.kiv", 20000, 0);
    const QString folder = TestEnvironment::NewFolder("backups");
    const QString copy = folder + "/Copy.kiv";
    const QByteArray old = "an older backup";
    TestFiles::WriteFile(copy, old);
    {
        // The canceller presses Cancel in the named progress window and records its minimum
        // duration, 500 ms, so the window shows itself after half a second.
        GuiTestHelpers::TProgressCanceller cancel("BackupProgress");
        m_files->Answer(copy);
        m_messages->Answer(QMessageBox::Yes); // replace the older file
        EXPECT_FALSE(BackupDatabase(Context(), nullptr));
        EXPECT_TRUE(cancel.Pressed());
        EXPECT_EQ(cancel.MinimumDuration(), 500);
    }
    EXPECT_EQ(m_messages->Texts(),
              QStringList({"Copy.kiv already exists.\nDo you want to replace it?",
                           "The backup was cancelled. No backup was written."}));
    EXPECT_EQ(TestFiles::ReadFile(copy), old);
    // Only Copy.kiv remains in the folder, so the cancelled backup left no partial or temporary
    // file beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"Copy.kiv"}));

    // A whole backup to restore from.
    m_messages->shown.clear();
    const QString backup = folder + "/Many.kiv";
    m_files->Answer(backup);
    // This backup runs without a canceller and must complete, so the restore below has a whole
    // file to read.
    ASSERT_TRUE(BackupDatabase(Context(), nullptr));
    m_messages->shown.clear();
    const QStringList before = QDir(m_data).entryList(QDir::Files | QDir::Hidden);
    {
        GuiTestHelpers::TProgressCanceller cancel("RestoreProgress");
        m_files->Answer(backup);
        EXPECT_FALSE(RestoreDatabase(Context(), nullptr));
        EXPECT_TRUE(cancel.Pressed());
        EXPECT_EQ(cancel.MinimumDuration(), 500);
    }
    EXPECT_EQ(m_messages->Texts(),
              QStringList({"The restore was cancelled. Nothing was restored."}));
    // The data folder lists the same files as before, including hidden ones. The open store still
    // holds all 20,000 players, and no evUpdateAll was sent.
    EXPECT_EQ(QDir(m_data).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Club.kiv");
    EXPECT_EQ(m_store.CountPlayers(), 20000);
    EXPECT_TRUE(m_main.Of(evUpdateAll).empty());
}

// The restore is refused for the active file, for a text file and for a database whose tables lack
// tblClub.name_official. Each refusal leaves the files and the open store unchanged.
TEST_F(DBOperationsTest, RestoreChecksTheFileCopiesItBesideTheOthersAndOpensIt) {
    TDialogs dialogs;
    dialogs.RestoreDatabase = [this](QWidget* parent) { return RestoreDatabase(Context(), parent); };
    TCommonActionsDataModule actions(dialogs);
    ASSERT_TRUE(actions.CA_DBRestoreAction->isEnabled());
    const QString elsewhere = TestEnvironment::NewFolder("saved");
    const QString notes = TestFiles::WriteFile(elsewhere + "/Notes.kiv", "only notes");
    const QString backup = elsewhere + "/Old.kiv";
    TDatabaseFiles::CopyDatabase(m_data + "Club.kiv", backup, false);

    const struct {
        QString chosen;
        QString message;
    } refused[] = {
        {m_data + "Club.kiv", "Trying to restore currently active database. Restore aborted. "
                              "Select another database and then try again."},
        {notes, "Palvane cannot restore \"Notes.kiv\": the file is not a database or it is "
                "damaged (file is not a database). Nothing was restored."},
        {TestFiles::DatabaseWithRenamedColumn(),
         "Palvane cannot restore \"Renamed.kiv\": it is not a Palvane database (no such column: "
         "tblClub.name_official). Nothing was restored."},
    };
    for (const auto& c : refused) {
        m_messages->shown.clear();
        m_files->Answer(c.chosen);
        actions.CA_DBRestoreAction->trigger();
        EXPECT_EQ(m_messages->Texts(), QStringList({c.message}));
        EXPECT_EQ(Files(), QStringList({"Club.kiv", "Old.kiv"}));
        EXPECT_EQ(m_store.DatabaseFile(), m_data + "Club.kiv");
    }
    EXPECT_TRUE(m_main.Of(evUpdateAll).empty());

    m_messages->shown.clear();
    // Old.kiv already exists in the data folder, so the restored copy is named Old1.kiv. It
    // becomes both the open and the active database, and one evUpdateAll is sent.
    m_files->Answer(backup);
    actions.CA_DBRestoreAction->trigger();
    EXPECT_EQ(m_messages->Texts(), QStringList({"Database restored successfully."}));
    EXPECT_EQ(Files(), QStringList({"Club.kiv", "Old.kiv", "Old1.kiv"}));
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Old1.kiv");
    EXPECT_EQ(Glo().Registry().ReadActiveDatabase(), m_data + "Old1.kiv");
    EXPECT_EQ(m_store.CountClubs(), 1);
    EXPECT_EQ(m_main.Of(evUpdateAll).size(), 1u);
    EXPECT_EQ(m_files->requests.back().folder, TDatabaseFiles(Glo().Registry()).Root());
    EXPECT_FALSE(m_files->requests.back().save);
}

// The views show the restored database before the user reads that it was restored.
TEST_F(DBOperationsTest, RestoreTellsTheViewsBeforeItSaysItSucceeded) {
    // Records how many messages had been shown when each evUpdateAll arrived. The expected {0}
    // means the views were told before the success message appeared.
    class TOrder : public IListener {
    public:
        explicit TOrder(const TMessageRecorder& messages) : m_messages(messages) {}
        QString GetName() const override { return "restore order"; }
        void Notify(TEventCode code, TObject*, const QString&) override {
            if (code == evUpdateAll)
                messagesBefore.push_back(int(m_messages.shown.size()));
        }
        std::vector<int> messagesBefore;

    private:
        const TMessageRecorder& m_messages;
    } order(*m_messages);
    MainEventHandler().AddListener(&order);
    TDialogs dialogs;
    dialogs.RestoreDatabase = [this](QWidget* parent) { return RestoreDatabase(Context(), parent); };
    TCommonActionsDataModule actions(dialogs);
    const QString backup = TestEnvironment::NewFolder("saved") + "/Saved.kiv";
    TDatabaseFiles::CopyDatabase(m_data + "Club.kiv", backup, false);
    m_files->Answer(backup);
    actions.CA_DBRestoreAction->trigger();
    // The listener is removed by name before the asserts, so the local object is not left
    // registered after the test.
    MainEventHandler().RemoveListener(order.GetName());
    EXPECT_EQ(order.messagesBefore, std::vector<int>({0}));
    EXPECT_EQ(m_messages->Texts(), QStringList({"Database restored successfully."}));
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Saved.kiv");
}

// A valid database that another program holds is not called "not a Palvane database".
TEST_F(DBOperationsTest, RestoreOfADatabaseInUseSaysAnotherProgramHasIt) {
    TCommonActionsDataModule actions;
    // The exclusive transaction on a second SQLite connection keeps the restore from reading this
    // otherwise valid database.
    const QString held = TestFiles::CopyOfShipped("KIVDB.dat", "Held.kiv");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(held).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    m_files->Answer(held);
    EXPECT_FALSE(RestoreDatabase(Context(), nullptr));
    // The lock is released before the expectations, so a failed check does not leave the file
    // held.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(m_messages->Texts(),
              QStringList({"Palvane cannot restore \"Held.kiv\": another program is using it. "
                           "Close that program and try again. Nothing was restored."}));
    EXPECT_EQ(Files(), QStringList({"Club.kiv", "Old.kiv"}));
    EXPECT_TRUE(m_main.Of(evUpdateAll).empty());
}

// The active database that failed to open stays "(Active)", but can be opened again (once
// the damage is mended) or deleted.
TEST_F(DBOperationsTest, AnActiveDatabaseThatFailedToOpenCanBeRetriedOrDeleted) {
    // The good bytes are kept so that the damaged file can be mended below. The store is closed
    // before its file is overwritten.
    const QByteArray good = TestFiles::ReadFile(m_data + "Club.kiv");
    CloseStore();
    TestFiles::WriteFile(m_data + "Club.kiv", TestFiles::ReadFile(TestFiles::DamagedDatabase()));
    {
        auto form = ShownForm();
        EXPECT_EQ(Rows(*form), QStringList({"Club (Active)", "Old"}));
        ASSERT_TRUE(form->SelectFile("Club.kiv"));
        EXPECT_TRUE(form->OpenButton->isEnabled());
        EXPECT_TRUE(form->DeleteAction->isEnabled());
    }
    const auto openClub = [this] {
        WhenModal<TDBOperationsForm>([](TDBOperationsForm* form) {
            form->SelectFile("Club.kiv");
            form->OpenButton->click();
        });
        return ShowDatabaseOperations(Context(), nullptr);
    };
    // Opening the damaged file fails and leaves no database open, since the store was already
    // closed.
    EXPECT_FALSE(openClub());
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_TRUE(m_messages->shown[0].text.contains("the file is damaged"))
        << m_messages->shown[0].text.toStdString();
    EXPECT_FALSE(m_store.IsOpen());

    TestFiles::WriteFile(m_data + "Club.kiv", good);
    EXPECT_TRUE(openClub());
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Club.kiv");
    EXPECT_EQ(m_store.CountClubs(), 1);
    EXPECT_EQ(m_main.Of(evDatabaseOpened).size(), 1u);

    // Open again, it can no longer be deleted; closed after a failure, it can.
    {
        auto form = ShownForm();
        form->SelectFile("Club.kiv");
        EXPECT_FALSE(form->DeleteAction->isEnabled());
        EXPECT_FALSE(form->OpenButton->isEnabled());
    }
    CloseStore();
    auto form = ShownForm();
    form->SelectFile("Club.kiv");
    m_messages->Answer(QMessageBox::Yes);
    form->DeleteAction->trigger();
    EXPECT_FALSE(QFileInfo::exists(m_data + "Club.kiv"));
    EXPECT_EQ(Rows(*form), QStringList({"Old"}));
}

// The common actions are enabled by the dialogs passed in. Once the store is closed and
// UpdateActionStates runs, only Backup turns off, because it needs an open database.
TEST_F(DBOperationsTest, TheCommonDatabaseActionsAreEnabledOnceWired) {
    TDialogs dialogs;
    dialogs.ShowDatabaseOperations = [this](QWidget* parent) {
        return ShowDatabaseOperations(Context(), parent);
    };
    dialogs.BackupDatabase = [this](QWidget* parent) { return BackupDatabase(Context(), parent); };
    dialogs.RestoreDatabase = [this](QWidget* parent) { return RestoreDatabase(Context(), parent); };
    TCommonActionsDataModule actions(dialogs);
    EXPECT_TRUE(actions.CA_DBOperationsAction->isEnabled());
    EXPECT_TRUE(actions.CA_DBBackupAction->isEnabled());
    EXPECT_TRUE(actions.CA_DBRestoreAction->isEnabled());
    CloseStore();
    actions.UpdateActionStates();
    EXPECT_TRUE(actions.CA_DBOperationsAction->isEnabled());
    EXPECT_FALSE(actions.CA_DBBackupAction->isEnabled());
    EXPECT_TRUE(actions.CA_DBRestoreAction->isEnabled());
}

} // namespace

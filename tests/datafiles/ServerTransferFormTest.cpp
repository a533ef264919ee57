#include "app/HeadlessProgressWindow.h"
#include "app/KIVRegistry.h"
#include "app/MainEventHandler.h"
#include "datafiles/DBOperationsForm.h"
#include "platform/PasswordStore.h"
#include "platform/PostgresEngine.h"
#include "shell/CommonActionsDataModule.h"
#include "store/DatabaseFiles.h"
#include "store/ServerEntries.h"
#include "support/GuiFixture.h"
#include "support/GuiTestHelpers.h"
#include "support/PostgresCluster.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

using GuiTestHelpers::WhenModal;

const QString Password = QStringLiteral("treasurer:s pass\\word");

// A progress window whose user presses Cancel as soon as the first rows are copied.
class TCancellingWindow : public THeadlessProgressWindow {
public:
    void SetBarPosition(int value) override {
        THeadlessProgressWindow::SetBarPosition(value);
        if (value > 0)
            cancelPressed = true;
    }
};

// The open database is Club.kiv in the data folder, with the club "Club" and two players;
// the club server's entry names a fresh empty database owned by a role whose password is
// kept in the test's own password file (no desktop keyring answers).
class ServerTransferFormTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_registry.WriteRoot(QString(), true);
        m_data = TDatabaseFiles(m_registry).DataFolder();
        QDir().mkpath(m_data);
        TDatabaseFiles::CopyDatabase(TestEnvironment::ShareDir() + "Data/KIVDB.dat",
                                     m_data + "Club.kiv", false);
        m_store.OpenDatabaseFile(m_data + "Club.kiv");
        const int team = AddTeam("Juniors", "");
        AddClub("Club");
        AddPlayer("Anna", "Berg", team);
        AddPlayer("Olle", "Dahl", team);

        m_role = Cluster().NewRole(Password);
        m_database = Cluster().NewDatabase(m_role);
        m_server = Cluster().Address(m_database, m_role);
        TPasswordStore(2000).Save(m_server, Password);
        TServerEntries(m_registry).Add(m_server);
        Record();
    }

    static PostgresCluster& Cluster() { return PostgresCluster::Shared(); }
    int TableCount() {
        return Cluster()
            .Value(m_database, "SELECT count(*) FROM information_schema.tables "
                               "WHERE table_schema = current_schema()")
            .toInt();
    }
    std::unique_ptr<TDBOperationsForm> ShownForm() {
        auto form = std::make_unique<TDBOperationsForm>(m_catalogue, m_registry);
        form->SetUploadSource(m_store.DatabaseFile(), &m_progress);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    static void SelectServer(TDBOperationsForm& form) {
        for (int row = 0; row < form.DBTreeList->topLevelItemCount(); ++row)
            if (form.DBTreeList->topLevelItem(row)->text(0).endsWith("(server)"))
                form.DBTreeList->setCurrentItem(form.DBTreeList->topLevelItem(row));
        ASSERT_NE(form.SelectedServer(), nullptr);
    }
    THeadlessProgressWindow& Progress() {
        return dynamic_cast<THeadlessProgressWindow&>(m_progress.Window());
    }
    // The open server database as the store sees it.
    QString ClubName() {
        TClubInfo club;
        m_store.GetClub(club);
        return club.name_official;
    }

    ScopedVariable m_bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/palvane-test-bus"};
    ScopedVariable m_passfile{"PGPASSFILE", TestEnvironment::NewFolder("pgpass") + "/pgpass"};
    QString m_data;
    QString m_role;
    QString m_database;
    TServerAddress m_server;
};

TEST_F(ServerTransferFormTest, UploadIsOfferedForAnOpenLocalDatabaseWhenAServerIsListed) {
    auto form = ShownForm();
    EXPECT_EQ(form->UploadButton->text(), "&Upload to Server...");
    EXPECT_EQ(form->UploadAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_TRUE(form->PopupMenu->actions().contains(form->UploadAction));
    // Its Alt letter is its own.
    for (QPushButton* other : {form->NewButton, form->ConnectServerButton, form->RenameButton,
                               form->DeleteButton, form->OpenButton, form->CancelButton})
        EXPECT_NE(QKeySequence::mnemonic(other->text()),
                  QKeySequence::mnemonic(form->UploadButton->text()))
            << other->text().toStdString();

    const struct {
        QString source;
        bool servers;
        bool enabled;
    } cases[] = {
        {m_store.DatabaseFile(), true, true},
        {m_store.DatabaseFile(), false, false},
        {QString(), true, false},         // nothing open
        {m_server.Text(), true, false},   // the open database is on a server already
    };
    for (const auto& c : cases) {
        if (!c.servers)
            TServerEntries(m_registry).Remove(m_server.Text());
        form->FillList();
        form->SetUploadSource(c.source, &m_progress);
        EXPECT_EQ(form->UploadButton->isEnabled(), c.enabled)
            << c.source.toStdString() << c.servers;
        TServerEntries(m_registry).Add(m_server);
    }
}

// The move to a server is one command: the selected server gets the club, with progress,
// and Yes to the question afterwards makes it the active database.
TEST_F(ServerTransferFormTest, UploadCopiesTheClubAndOffersToOpenTheServer) {
    m_messages->Answer(QMessageBox::Yes);
    WhenModal<TDBOperationsForm>([&](TDBOperationsForm* form) {
        // A window's shortcuts reach only the active window.
        QApplication::setActiveWindow(form);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form, 5000);
        SelectServer(*form);
        QTest::keyClick(form->DBTreeList, Qt::Key_U, Qt::ControlModifier);
    });
    EXPECT_TRUE(ShowDatabaseOperations(Context(), nullptr));

    EXPECT_EQ(m_messages->Texts(),
              QStringList({QString("The club was uploaded to %1.\nDo you want to make it the "
                                   "active database now?")
                               .arg(m_server.DisplayName())}));
    EXPECT_GT(TableCount(), 20);
    EXPECT_EQ(Cluster().Value(m_database, "SELECT count(*) FROM tblPlayer"), "2");
    ASSERT_TRUE(m_store.IsServerDatabase());
    EXPECT_EQ(m_store.DatabaseFile(), m_server.Text());
    EXPECT_EQ(m_registry.ReadActiveDatabase(), m_server.Text());
    EXPECT_EQ(ClubName(), "Club");
    EXPECT_FALSE(m_main.Of(evDatabaseOpened).empty());
    EXPECT_FALSE(Progress().shown);
    EXPECT_FALSE(Progress().cancelShown);
    EXPECT_EQ(Progress().position, Progress().maximum);
}

// Without a server selected, a small dialog asks which one; No to the question keeps the
// local database open, and the server listed.
TEST_F(ServerTransferFormTest, UploadAsksForTheServerWhenNoneIsSelected) {
    auto form = ShownForm();
    form->SelectFile("Club.kiv");
    QStringList offered;
    WhenModal<QInputDialog>([&](QInputDialog* dialog) {
        offered = dialog->comboBoxItems();
        dialog->setTextValue(offered.value(0));
        dialog->accept();
    });
    m_messages->Answer(QMessageBox::No);
    form->UploadAction->trigger();
    EXPECT_EQ(offered, QStringList{m_server.DisplayName()});
    EXPECT_EQ(Cluster().Value(m_database, "SELECT count(*) FROM tblPlayer"), "2");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Club.kiv");

    // A second upload into what is now a Palvane database is refused in the test's words.
    m_messages->shown.clear();
    SelectServer(*form);
    form->UploadAction->trigger();
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_EQ(m_messages->shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(m_messages->shown[0].text.contains(
        QString("The database %1 is a Palvane database.").arg(m_server.DisplayName())))
        << m_messages->shown[0].text.toStdString();
    EXPECT_TRUE(m_messages->shown[0].text.endsWith("Nothing was uploaded."));
    EXPECT_FALSE(m_messages->shown[0].text.contains(Password));
}

TEST_F(ServerTransferFormTest, CancelDuringTheUploadLeavesTheServerDatabaseEmpty) {
    m_progress.SetWindow(std::make_unique<TCancellingWindow>());
    auto form = ShownForm();
    SelectServer(*form);
    form->UploadAction->trigger();
    EXPECT_EQ(m_messages->Texts(),
              QStringList({"The upload was cancelled. Nothing was uploaded."}));
    EXPECT_EQ(TableCount(), 0);
    EXPECT_FALSE(Progress().shown);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(m_store.DatabaseFile(), m_data + "Club.kiv");
}

// With the server database open, Backup writes a local file of its rows, and Restore puts
// a backup's rows back into it.
TEST_F(ServerTransferFormTest, BackupAndRestoreOfTheOpenServerDatabase) {
    TCommonActionsDataModule actions;
    m_messages->Answer(QMessageBox::No);
    {
        auto form = ShownForm();
        SelectServer(*form);
        form->UploadAction->trigger();
    }
    m_store.OpenDatabaseFile(m_server.Text());
    ASSERT_TRUE(m_store.IsServerDatabase());

    const QString backup = TestEnvironment::NewFolder("backups") + "/Club on server.kiv";
    m_messages->shown.clear();
    m_files->Answer(backup);
    EXPECT_TRUE(BackupDatabase(Context(), nullptr));
    EXPECT_EQ(m_messages->Texts(), QStringList({"Database backup completed successfully."}));
    EXPECT_TRUE(TDatabaseFiles::IsPalvaneDatabase(backup));
    EXPECT_EQ(Progress().title, "Backing up Database");

    // Changed on the server after the backup, then restored: the backup's rows are back.
    AddPlayer("Later", "Player", 1);
    EXPECT_EQ(Cluster().Value(m_database, "SELECT count(*) FROM tblPlayer"), "3");
    m_messages->shown.clear();
    m_messages->Answer(QMessageBox::Yes);
    m_files->Answer(backup);
    m_main.events.clear();
    EXPECT_TRUE(RestoreDatabase(Context(), nullptr));
    ASSERT_EQ(m_messages->Texts().size(), 2);
    EXPECT_EQ(m_messages->Texts()[0],
              QString("Do you really want to replace everything in the server database '%1' "
                      "with the backup 'Club on server.kiv'?")
                  .arg(m_server.DisplayName()));
    EXPECT_EQ(m_messages->Texts()[1], "Database restored successfully.");
    EXPECT_EQ(Cluster().Value(m_database, "SELECT count(*) FROM tblPlayer"), "2");
    EXPECT_TRUE(m_store.IsServerDatabase());
    EXPECT_EQ(m_store.CountPlayers(), 2);
    EXPECT_FALSE(m_main.Of(evUpdateAll).empty());

    // Another official at work: the restore is refused with the name, and nothing changes.
    const QString coach = Cluster().NewRole("coach pass");
    Cluster().Run(m_database, QString("GRANT CONNECT ON DATABASE %1 TO %2").arg(m_database, coach));
    TPostgresEngine other;
    other.SetPassword("coach pass");
    other.Open(Cluster().Address(m_database, coach).Text());
    AddPlayer("Kept", "Player", 1);
    m_messages->shown.clear();
    m_messages->Answer(QMessageBox::Yes);
    m_files->Answer(backup);
    EXPECT_FALSE(RestoreDatabase(Context(), nullptr));
    ASSERT_EQ(m_messages->shown.size(), 2u);
    EXPECT_TRUE(m_messages->shown[1].text.contains(
        QString("while other officials are connected to it: %1.").arg(coach)))
        << m_messages->shown[1].text.toStdString();
    EXPECT_EQ(m_store.CountPlayers(), 3);
    EXPECT_TRUE(m_store.IsServerDatabase());
}

} // namespace

/*
 * Tests for the dialog that connects to a club server and for the server rows it adds to Database
 * Operations. SetUp copies the shipped database into two files and opens Club.kiv, so every list
 * starts with two file rows before any server row. Fill makes a fresh role and database on the
 * shared TLS cluster and types them into the dialog, storing their names in m_role and m_database
 * for later checks. The registry, the password store and the faked message and file dialogs are
 * shared by the forms under test and by the assertions.
 */
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "datafiles/DBOperationsForm.h"
#include "datafiles/RenameDBForm.h"
#include "datafiles/ServerConnectForm.h"
#include "store/DatabaseFiles.h"
#include "store/ServerEntries.h"
#include "support/GuiFixture.h"
#include "support/GuiTestHelpers.h"
#include "support/PostgresCluster.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

using GuiTestHelpers::WhenModal;

// The colon, backslash and space make this awkward to write into colon-separated password file
// lines; the settings check later looks for the fragments on each side of the backslash.
const QString Password = QStringLiteral("club:pass\\word 42");

// Gives an empty array when the file cannot be opened, so a missing settings file fails the
// "Servers" check instead of passing the checks that the password is absent.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// No desktop keyring answers (the bus named is none), and the password file is the test's.
class ServerConnectTest : public GuiTest {
protected:
    // Two copies give the rows "Club (Active)" and "Old", so the first server entry is always
    // top-level item 2.
    void SetUp() override {
        GuiTest::SetUp();
        m_registry.WriteRoot(QString(), true);
        m_data = TDatabaseFiles(m_registry).DataFolder();
        QDir().mkpath(m_data);
        const QString shipped = TestEnvironment::ShareDir() + "Data/KIVDB.dat";
        TDatabaseFiles::CopyDatabase(shipped, m_data + "Club.kiv", false);
        TDatabaseFiles::CopyDatabase(shipped, m_data + "Old.kiv", false);
        m_store.OpenDatabaseFile(m_data + "Club.kiv");
    }

    // Fills the dialog for a fresh database of its own on the tests' TLS server.
    void Fill(TServerConnectForm& form) {
        // Each call makes a new role and database, so no test sees another's server state.
        PostgresCluster& cluster = PostgresCluster::SharedTls();
        m_role = cluster.NewRole(Password);
        m_database = cluster.NewDatabase(m_role);
        form.HostEdit->setText("localhost");
        form.PortEdit->setText(QString::number(cluster.Port()));
        form.DatabaseEdit->setText(m_database);
        form.UserEdit->setText(m_role);
        form.PasswordEdit->setText(Password);
        // Index 1 is the mode the validation cases treat as needing the certificate authority's
        // file.
        form.TlsCombo->setCurrentIndex(1);
        // The answer must be queued before Browse is clicked, so the click fills CaFileEdit
        // without a real file dialog.
        m_files->Answer(cluster.CaFile());
        form.BrowseButton->click();
    }

    // Keeps the rows in list order, so comparisons also check that server rows follow the files.
    static QStringList Rows(const TDBOperationsForm& form) {
        QStringList rows;
        for (int row = 0; row < form.DBTreeList->topLevelItemCount(); ++row)
            rows << form.DBTreeList->topLevelItem(row)->text(0);
        return rows;
    }

    // The bus address points nowhere, so no keyring answers and the store falls back to the
    // password file.
    ScopedVariable m_bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/palvane-test-bus"};
    // Declared before m_passfileVariable, so it is initialized first and PGPASSFILE gets the real
    // path.
    QString m_passfile = TestEnvironment::NewFolder("pgpass") + "/pgpass";
    ScopedVariable m_passfileVariable{"PGPASSFILE", m_passfile};
    TPasswordStore m_passwords{2000};
    QString m_data;
    QString m_role;
    QString m_database;
};

} // namespace

// Every field says what is missing or wrong, in the dialog; nothing typed is lost and
// nothing is added.
TEST_F(ServerConnectTest, BadInputIsNamedInTheDialogAndLosesNothing) {
    TServerConnectForm form(m_registry, m_passwords);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "Connect to a Club Server");
    EXPECT_TRUE(form.OKButton->isDefault());
    // The CA file field stays disabled until a TLS mode that needs it is chosen.
    EXPECT_FALSE(form.CaFileEdit->isEnabled());

    // Each case breaks one field. focus is a pointer to the member edit that should receive focus,
    // applied to the form with .*.
    const struct {
        const char* host;
        const char* port;
        const char* database;
        const char* user;
        bool verify;
        const char* says;
        QLineEdit* TServerConnectForm::*focus;
    } cases[] = {
        {"", "5432", "club", "anna", false, "Enter the server's host name",
         &TServerConnectForm::HostEdit},
        {"db.example.org", "70000", "club", "anna", false, "from 1 to 65535",
         &TServerConnectForm::PortEdit},
        {"db.example.org", "port", "club", "anna", false, "from 1 to 65535",
         &TServerConnectForm::PortEdit},
        {"db.example.org", "5432", "", "anna", false, "name of the club's database",
         &TServerConnectForm::DatabaseEdit},
        {"db.example.org", "5432", "club", "", false, "your user name",
         &TServerConnectForm::UserEdit},
        {"db.example.org", "5432", "club", "anna", true, "needs the certificate authority's file",
         &TServerConnectForm::CaFileEdit},
    };
    for (const auto& c : cases) {
        form.HostEdit->setText(c.host);
        form.PortEdit->setText(c.port);
        form.DatabaseEdit->setText(c.database);
        form.UserEdit->setText(c.user);
        form.PasswordEdit->setText(Password);
        form.TlsCombo->setCurrentIndex(c.verify ? 1 : 0);
        // OK and Test Connection must validate the same way: the dialog stays open and no test
        // starts.
        for (QPushButton* button : {form.OKButton, form.TestButton}) {
            button->click();
            EXPECT_TRUE(form.isVisible()) << c.says;
            EXPECT_FALSE(form.Testing()) << c.says;
            EXPECT_TRUE(form.ResultLabel->text().contains(c.says))
                << c.says << ": " << form.ResultLabel->text().toStdString();
            // Focus moves to the field that is wrong, so the user can correct it at once.
            EXPECT_EQ(QApplication::focusWidget(), form.*c.focus) << c.says;
            EXPECT_EQ(form.HostEdit->text(), c.host);
            EXPECT_EQ(form.PasswordEdit->text(), Password);
        }
    }
    // After every case there are no message boxes, no server entry and no password file.
    EXPECT_TRUE(m_messages->shown.empty());
    EXPECT_TRUE(TServerEntries(m_registry).List().empty());
    EXPECT_FALSE(QFile::exists(m_passfile));
}

// Test Connection runs without holding the dialog up, shows the server's verdict in the
// dialog, and a second click meanwhile starts nothing more.
TEST_F(ServerConnectTest, TestConnectionShowsTheVerdictInTheDialog) {
    TServerConnectForm form(m_registry, m_passwords);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Fill(form);
    EXPECT_EQ(form.CaFileEdit->text(), PostgresCluster::SharedTls().CaFile());
    // Counts TestFinished, so an extra test started by the second click would show up as a second
    // signal.
    QSignalSpy finished(&form, &TServerConnectForm::TestFinished);
    form.TestButton->click();
    EXPECT_TRUE(form.Testing());
    EXPECT_FALSE(form.TestButton->isEnabled());
    form.TestButton->click(); // does nothing while one runs
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    // The extra 200 ms gives a stray second finish time to arrive before the count is checked.
    ASSERT_TRUE(finished.wait(30000));
    QTest::qWait(200);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(form.Testing());
    EXPECT_TRUE(form.TestButton->isEnabled());
    // The database made by Fill has no tables, so the server answers with EmptyDatabase.
    EXPECT_EQ(int(form.LastResult().verdict), int(TServerProbe::TVerdict::EmptyDatabase));
    EXPECT_EQ(form.ResultLabel->text(),
              QStringLiteral("Connected. The database %1 on localhost:%2 is empty: Palvane can "
                             "set it up.")
                  .arg(m_database)
                  .arg(PostgresCluster::SharedTls().Port()));

    // The same fields with a bad password must give WrongPassword, still shown only in the dialog.
    form.PasswordEdit->setText("wrong");
    form.TestButton->click();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(int(form.LastResult().verdict), int(TServerProbe::TVerdict::WrongPassword));
    EXPECT_TRUE(form.ResultLabel->text().contains("the password"));
    EXPECT_TRUE(m_messages->shown.empty());
}

// OK keeps the server in the settings and its password in the password file (no keyring
// answers), says where, and Database Operations lists it after the files. The password
// is nowhere in the settings file.
TEST_F(ServerConnectTest, OkAddsTheServerToTheListAndKeepsThePasswordOutOfTheSettings) {
    TDBOperationsForm operations(m_catalogue, m_registry);
    operations.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&operations));
    EXPECT_EQ(Rows(operations), QStringList({"Club (Active)", "Old"}));

    QString place;
    // The handler is registered before Ctrl+Shift+N opens the dialog, and it fills and accepts it
    // there. Return in the password field works because OK is the default button.
    WhenModal<TServerConnectForm>([&](TServerConnectForm* form) {
        Fill(*form);
        QTest::keyClick(form->PasswordEdit, Qt::Key_Return); // Enter is OK
    });
    operations.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&operations));
    EXPECT_EQ(QKeySequence::mnemonic(operations.ConnectServerButton->text()),
              QKeySequence(Qt::ALT | Qt::Key_S));
    QTest::keyClick(operations.DBTreeList, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);

    // This is the address the dialog should build from Fill's fields, and it is what the new row
    // and the password store are checked against.
    const TServerAddress address =
        PostgresCluster::SharedTls().TlsAddress(m_database, m_role, "localhost");
    const QString display = QStringLiteral("%1 on localhost:%2").arg(m_database).arg(address.port);
    EXPECT_EQ(Rows(operations),
              QStringList({"Club (Active)", "Old", display + " (server)"}));
    // The new row is selected as a server, not as a file entry, and it can be opened.
    ASSERT_NE(operations.SelectedServer(), nullptr);
    EXPECT_EQ(operations.SelectedServer()->address, address.Text());
    EXPECT_EQ(operations.SelectedEntry(), nullptr);
    EXPECT_TRUE(operations.OpenButton->isEnabled());
    // Exactly one message, naming the role and the password file used.
    EXPECT_EQ(m_messages->Texts(),
              QStringList({QStringLiteral("The password of %1 on localhost is kept in the "
                                          "password file %2.")
                               .arg(m_role, m_passfile)}));
    EXPECT_EQ(m_passwords.Read(address), Password);

    // The settings must gain a servers section but hold neither the password nor either fragment
    // of it.
    const QByteArray settings = Contents(TPaths::ConfigFile());
    EXPECT_TRUE(settings.contains("Servers")) << settings.toStdString();
    EXPECT_FALSE(settings.contains(Password.toUtf8()));
    EXPECT_FALSE(settings.contains("club:pass"));
    EXPECT_FALSE(settings.contains("word 42"));
}

// Rename and Delete of a server only change the list, after a question; the database on
// the server stays, and the password of a login no entry uses any more is forgotten.
TEST_F(ServerConnectTest, RenameAndDeleteOfAServerChangeOnlyTheList) {
    // The entry and its password are set up directly, without the dialog. The table "kept" later
    // proves the server database was left alone.
    PostgresCluster& cluster = PostgresCluster::SharedTls();
    m_role = cluster.NewRole(Password);
    m_database = cluster.NewDatabase(m_role);
    cluster.Run(m_database, "CREATE TABLE kept (a integer)");
    const TServerAddress address = cluster.TlsAddress(m_database, m_role);
    TServerEntries(m_registry).Add(address);
    m_passwords.Save(address, Password);

    TDBOperationsForm operations(m_catalogue, m_registry);
    operations.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&operations));
    // Row 2 is the first row after the two file rows.
    operations.DBTreeList->setCurrentItem(operations.DBTreeList->topLevelItem(2));
    ASSERT_NE(operations.SelectedServer(), nullptr);
    EXPECT_TRUE(operations.RenameButton->isEnabled());
    EXPECT_TRUE(operations.DeleteButton->isEnabled());

    // Registered before F2 opens the rename dialog, so the new name is typed into it.
    WhenModal<TRenameDBForm>([](TRenameDBForm* form) {
        form->NewDBNameEdit->setText("Club server");
        form->OKButton->click();
    });
    QTest::keyClick(operations.DBTreeList, Qt::Key_F2);
    EXPECT_EQ(Rows(operations), QStringList({"Club (Active)", "Old", "Club server (server)"}));

    ASSERT_NE(operations.SelectedServer(), nullptr);
    EXPECT_TRUE(operations.DeleteButton->isEnabled());
    // Back from the name dialog: the list's window takes the keys again.
    operations.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&operations));
    // With No, the row stays. With Yes, it goes, and shown[1] is the second question.
    m_messages->Answer(QMessageBox::No);
    QTest::keyClick(operations.DBTreeList, Qt::Key_Delete);
    EXPECT_EQ(Rows(operations).size(), 3);
    m_messages->Answer(QMessageBox::Yes);
    QTest::keyClick(operations.DBTreeList, Qt::Key_Delete);
    ASSERT_EQ(m_messages->shown.size(), 2u);
    EXPECT_EQ(m_messages->shown[1].text,
              "Do you really want to remove the server database 'Club server' from the list? "
              "The database on the server is not deleted.");
    EXPECT_EQ(Rows(operations), QStringList({"Club (Active)", "Old"}));
    EXPECT_EQ(cluster.Value(m_database, "SELECT count(*) FROM pg_tables WHERE tablename = 'kept'"),
              "1");
    // No entry uses this login any more, so its password reads back empty.
    EXPECT_EQ(m_passwords.Read(address), "");
}

// Opening a server entry hands its address text to the catalogue, as the settings keep the
// active database.
TEST_F(ServerConnectTest, OpenOnAServerRowGivesItsAddress) {
    // This entry is never connected to, so any host will do. The list is built from the registry
    // alone.
    const TServerAddress address{"db.club.example", 5432, "club", "anna",
                                 TServerAddress::TTls::Require, ""};
    TServerEntries(m_registry).Add(address);
    TDBOperationsForm operations(m_catalogue, m_registry);
    operations.DBTreeList->setCurrentItem(operations.DBTreeList->topLevelItem(2));
    ASSERT_NE(operations.SelectedServer(), nullptr);
    EXPECT_EQ(operations.SelectedServer()->address, address.Text());
    EXPECT_TRUE(operations.OpenButton->isEnabled());
    // The active server is not opened again, and stays on the list.
    m_registry.WriteActiveDatabase(address.Text());
    operations.FillList(address.Text());
    EXPECT_EQ(Rows(operations).last(), "club on db.club.example:5432 (server) (Active)");
    EXPECT_FALSE(operations.OpenButton->isEnabled());
    EXPECT_FALSE(operations.DeleteButton->isEnabled());
}

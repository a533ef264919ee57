#include "platform/PalvaneError.h"
#include "platform/PasswordStore.h"
#include "platform/ServerProbe.h"

#include "PrivateKeyring.h"
#include "support/PostgresCluster.h"
#include "support/ScopedVariable.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t Mode(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

const TServerAddress Anna{"db.club.example", 5432, "club", "anna", TServerAddress::TTls::Require,
                          ""};

// The keyring of the test process is its own, and stopped: no keyring answers.
class PasswordFileTest : public ::testing::Test {
protected:
    void SetUp() override { PrivateKeyring::Shared().StopKeyring(); }

    QString m_file = TestEnvironment::NewFolder("pgpass") + "/pgpass";
    ScopedVariable m_passfile{"PGPASSFILE", m_file};
    TPasswordStore m_store{2000};
};

} // namespace

TEST(PasswordStore, EscapesFieldsAsLibpqReadsThem) {
    EXPECT_EQ(TPasswordStore::EscapedField("plain"), "plain");
    EXPECT_EQ(TPasswordStore::EscapedField("a:b\\c"), "a\\:b\\\\c");
    EXPECT_EQ(TPasswordStore::EscapedField("::1"), "\\:\\:1");
    EXPECT_EQ(TPasswordStore::PlaceText(TPasswordStore::TPlace::Keyring), "the desktop keyring");
    const ScopedVariable none("PGPASSFILE", QString());
    EXPECT_EQ(TPasswordStore::PasswordFile(), QDir::homePath() + "/.pgpass");
    EXPECT_EQ(TPasswordStore::PlaceText(TPasswordStore::TPlace::PasswordFile),
              "the password file ~/.pgpass");
}

// With no keyring the password goes to the password file: owner-only, fields escaped, the
// login's old line replaced and every other line kept; read back and forgotten.
TEST_F(PasswordFileTest, KeepsThePasswordInThePasswordFileWhenNoKeyringAnswers) {
    {
        QFile old(m_file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("# mine\n"
                  "db.club.example:5432:club:anna:old password\n"
                  "other.example:5432:*:anna:keep me\n"
                  "db.club.example:5433:*:anna:another port\n");
        old.close();
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    const QString password = "pa:ss\\wörd";
    EXPECT_EQ(m_store.Save(Anna, password), TPasswordStore::TPlace::PasswordFile);
    EXPECT_EQ(Mode(m_file), mode_t(0600));
    EXPECT_EQ(QString::fromUtf8(Contents(m_file)),
              "db.club.example:5432:*:anna:pa\\:ss\\\\wörd\n"
              "# mine\n"
              "other.example:5432:*:anna:keep me\n"
              "db.club.example:5433:*:anna:another port\n");
    TPasswordStore::TPlace where = TPasswordStore::TPlace::None;
    EXPECT_EQ(m_store.Read(Anna, &where), password);
    EXPECT_EQ(where, TPasswordStore::TPlace::PasswordFile);
    EXPECT_EQ(TPasswordStore::PlaceText(where), "the password file " + m_file);

    m_store.Forget(Anna);
    EXPECT_EQ(m_store.Read(Anna, &where), "");
    EXPECT_EQ(where, TPasswordStore::TPlace::None);
    EXPECT_EQ(Contents(m_file), "# mine\n"
                                "other.example:5432:*:anna:keep me\n"
                                "db.club.example:5433:*:anna:another port\n");
    EXPECT_EQ(Mode(m_file), mode_t(0600));
}

// libpq itself finds the password in the file: a login without a password gets in.
TEST_F(PasswordFileTest, LibpqLogsInWithThePasswordFromTheFile) {
    PostgresCluster& cluster = PostgresCluster::SharedTls();
    const QString password = "with:colon\\and backslash";
    const QString role = cluster.NewRole(password);
    const QString database = cluster.NewDatabase(role);
    const TServerAddress address = cluster.TlsAddress(database, role);
    const TServerProbe probe({});
    EXPECT_EQ(int(probe.Run(address, QString()).verdict), int(TServerProbe::TVerdict::NoPassword));

    EXPECT_EQ(m_store.Save(address, password), TPasswordStore::TPlace::PasswordFile);
    const TServerProbe::TResult result = probe.Run(address, QString());
    EXPECT_EQ(int(result.verdict), int(TServerProbe::TVerdict::EmptyDatabase))
        << result.message.toStdString();
}

TEST_F(PasswordFileTest, APasswordWithALineBreakIsRefusedAndNothingIsWritten) {
    EXPECT_THROW(m_store.Save(Anna, "two\nlines"), EPalvaneError);
    EXPECT_FALSE(QFile::exists(m_file));
}

// With a keyring on the session bus the password goes there, and nowhere else: a line the
// password file held for the login goes away.
TEST(PasswordStore, KeepsThePasswordInTheDesktopKeyring) {
    PrivateKeyring::Shared().StartKeyring();
    const QString file = TestEnvironment::NewFolder("pgpass-keyring") + "/pgpass";
    const ScopedVariable passfile("PGPASSFILE", file);
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("db.club.example:5432:*:anna:old\nother:1:*:bo:kept\n");
    }
    const TPasswordStore store;
    EXPECT_EQ(store.Save(Anna, "in the keyring"), TPasswordStore::TPlace::Keyring);
    EXPECT_EQ(Contents(file), "other:1:*:bo:kept\n");
    TPasswordStore::TPlace where = TPasswordStore::TPlace::None;
    EXPECT_EQ(store.Read(Anna, &where), "in the keyring");
    EXPECT_EQ(where, TPasswordStore::TPlace::Keyring);
    // Another login of the same user elsewhere is another entry.
    TServerAddress elsewhere = Anna;
    elsewhere.port = 6543;
    EXPECT_EQ(store.Read(elsewhere, &where), "");

    store.Forget(Anna);
    EXPECT_EQ(store.Read(Anna, &where), "");
    EXPECT_EQ(where, TPasswordStore::TPlace::None);
}

/*
 * Checks the settings store, which keeps registry-style keys and named values in one JSON file
 * under the config folder. The tests cover defaults, value types, rewriting of bad values,
 * recovery from a malformed file, refusal to overwrite a file it cannot read, caching in memory
 * checked against the file's time stamp, and a full disk. The fixture points XDG_CONFIG_HOME at a
 * new folder for each test. Its helpers write the file behind the store's back and then call
 * Reload, so the next read sees the new contents. Keys are backslash paths used as JSON member
 * names, each holding an object of values.
 */
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "app/PendingNotices.h"
#include "support/ChildProcess.h"
#include "support/ScopedVariable.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class KIVRegistryTest : public ::testing::Test {
protected:
    // Each test gets a config folder of its own.
    KIVRegistryTest() : m_config("XDG_CONFIG_HOME", TestEnvironment::NewFolder("config")) {}

    // The whole file parsed as JSON; a file that does not parse gives an empty object.
    static QJsonObject Stored() {
        return QJsonDocument::fromJson(TestFiles::ReadFile(TPaths::ConfigFile())).object();
    }

    static QJsonValue StoredValue(const QString& key, const QString& name) {
        return Stored().value(key).toObject().value(name);
    }

    // Written past the program, as another program would: the store is told to read again.
    static void WriteFile(const QByteArray& contents) {
        TestFiles::WriteFile(TPaths::ConfigFile(), contents);
        TKIVRegistry::Reload();
    }

    // Replaces the whole file with a single key holding a single value, so every other key is
    // gone.
    static void Store(const QString& key, const QString& name, const QJsonValue& value) {
        QJsonObject values;
        values.insert(name, value);
        QJsonObject store;
        store.insert(key, values);
        WriteFile(QJsonDocument(store).toJson());
    }

    // Members are built in declaration order, so this store exists before m_config sets the
    // variable; the per-test folder is still used, because the path is looked up when the store
    // reads or writes.
    TKIVRegistry registry;

private:
    ScopedVariable m_config;
};

TEST_F(KIVRegistryTest, FirstStartGivesDefaultsAndCreatesTheKeys) {
    EXPECT_EQ(TPaths::ConfigFile(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/Velmark/Palvane/registry.json");
    EXPECT_FALSE(QFile::exists(TPaths::ConfigFile()));

    EXPECT_TRUE(registry.GetShortcutVisible());
    EXPECT_TRUE(registry.GetFolderVisible());
    EXPECT_TRUE(registry.GetQuickFilterVisible());
    EXPECT_TRUE(registry.GetInformationVisible());
    EXPECT_TRUE(registry.GetReportsInformationVisible());
    EXPECT_TRUE(registry.GetStatisticsInformationVisible());
    EXPECT_EQ(registry.GetQuickFilterField(), 11);
    EXPECT_EQ(registry.ReadRoot(), "");
    EXPECT_EQ(registry.ReadActiveDatabase(), "");
    EXPECT_EQ(registry.ReadWebSiteAddress(), "https://www.palvane.example/");
    EXPECT_EQ(registry.ReadTemplateServerAddress(), "https://templates.palvane.example/");

    // Reading created the keys (empty: defaults are not written).
    const QJsonObject stored = Stored();
    for (const char* key : {"\\Software\\Velmark\\Palvane", "\\Software\\Velmark\\Palvane\\Paths",
                            "\\Software\\Velmark\\Palvane\\Views\\Management",
                            "\\Software\\Velmark\\Palvane\\Views\\Reports",
                            "\\Software\\Velmark\\Palvane\\Views\\Statistics"}) {
        ASSERT_TRUE(stored.value(key).isObject()) << key;
        EXPECT_TRUE(stored.value(key).toObject().isEmpty()) << key;
    }
}

TEST_F(KIVRegistryTest, ValuesKeepTheirTypesAndKeys) {
    registry.SetShortcutVisible(false);
    registry.SetFolderVisible(true);
    registry.SetQuickFilterVisible(false);
    registry.SetInformationVisible(false);
    registry.SetReportsInformationVisible(false);
    registry.SetStatisticsInformationVisible(true);
    registry.SetQuickFilterField(20);
    registry.WriteActiveDatabase("/data/Club DB.kiv");
    // With true the given path is ignored and the data root is stored instead, as the checks below
    // show.
    registry.WriteRoot("/ignored/", true);

    const QString management = "\\Software\\Velmark\\Palvane\\Views\\Management";
    // Flags are stored as the integers 0 and 1, not as JSON booleans.
    EXPECT_EQ(StoredValue("\\Software\\Velmark\\Palvane", "shortcut_visible"), QJsonValue(0));
    EXPECT_EQ(StoredValue(management, "folder_visible"), QJsonValue(1));
    EXPECT_EQ(StoredValue(management, "quickfilter_visible"), QJsonValue(0));
    EXPECT_EQ(StoredValue(management, "information_visible"), QJsonValue(0));
    EXPECT_EQ(StoredValue(management, "quickfilter_field"), QJsonValue(20));
    EXPECT_EQ(StoredValue("\\Software\\Velmark\\Palvane\\Views\\Reports", "information_visible"),
              QJsonValue(0));
    EXPECT_EQ(StoredValue("\\Software\\Velmark\\Palvane\\Views\\Statistics", "information_visible"),
              QJsonValue(1));
    EXPECT_EQ(StoredValue("\\Software\\Velmark\\Palvane\\Paths", "active_database"),
              QJsonValue("/data/Club DB.kiv"));
    // The data root stands in for the program folder.
    EXPECT_EQ(StoredValue("\\Software\\Velmark\\Palvane\\Paths", "root"),
              QJsonValue(TPaths::DataRoot()));

    EXPECT_FALSE(registry.GetShortcutVisible());
    EXPECT_TRUE(registry.GetFolderVisible());
    EXPECT_FALSE(registry.GetQuickFilterVisible());
    EXPECT_FALSE(registry.GetInformationVisible());
    EXPECT_FALSE(registry.GetReportsInformationVisible());
    EXPECT_TRUE(registry.GetStatisticsInformationVisible());
    EXPECT_EQ(registry.GetQuickFilterField(), 20);
    EXPECT_EQ(registry.ReadActiveDatabase(), "/data/Club DB.kiv");
    EXPECT_EQ(registry.ReadRoot(), TPaths::DataRoot());

    // With false the given path is stored as it is.
    registry.WriteRoot("/given/", false);
    EXPECT_EQ(registry.ReadRoot(), "/given/");
}

TEST_F(KIVRegistryTest, OnlyTheStoredIntegerOneReadsTrue) {
    const struct {
        QJsonValue stored;
        bool expected;
    } cases[] = {
        {1, true},    {0, false},   {2, false},    {-1, false},
        {1.5, false}, {"1", false}, {true, false}, {QJsonValue::Null, false},
    };
    // Only the integer 1 reads as true; any other stored value, even JSON true or the text "1",
    // reads as false. The caller's default is used only when the value is absent.
    for (const auto& c : cases) {
        Store("\\Software\\Velmark\\Palvane", "shortcut_visible", c.stored);
        EXPECT_EQ(registry.GetShortcutVisible(), c.expected)
            << QJsonDocument(QJsonArray{c.stored}).toJson(QJsonDocument::Compact).toStdString();
        // Also when the caller's default is false.
        EXPECT_EQ(registry.ReadBoolValue("\\Software\\Velmark\\Palvane", "shortcut_visible", false),
                  c.expected);
    }
    EXPECT_FALSE(registry.ReadBoolValue("\\Some\\Key", "absent", false));
    EXPECT_TRUE(registry.ReadBoolValue("\\Some\\Key", "absent", true));
}

TEST_F(KIVRegistryTest, QuickFilterFieldStoredAsTextIsRewrittenAs11) {
    const QString management = "\\Software\\Velmark\\Palvane\\Views\\Management";
    // Text is not converted: the field reads as 11, and 11 is written back over the stored text.
    Store(management, "quickfilter_field", "3");
    EXPECT_EQ(registry.GetQuickFilterField(), 11);
    EXPECT_EQ(StoredValue(management, "quickfilter_field"), QJsonValue(11));

    // A number with a fraction is treated the same way as text.
    Store(management, "quickfilter_field", 2.5);
    EXPECT_EQ(registry.GetQuickFilterField(), 11);
    EXPECT_EQ(StoredValue(management, "quickfilter_field"), QJsonValue(11));
}

TEST_F(KIVRegistryTest, NegativeQuickFilterFieldIsStoredAs11) {
    const QString management = "\\Software\\Velmark\\Palvane\\Views\\Management";
    const struct {
        int given;
        int stored;
    } cases[] = {{-1, 11}, {-200, 11}, {0, 0}, {53, 53}};
    for (const auto& c : cases) {
        registry.SetQuickFilterField(c.given);
        // A negative value is stored as 11 right away; zero and positive values are stored as
        // given.
        EXPECT_EQ(StoredValue(management, "quickfilter_field"), QJsonValue(c.stored)) << c.given;
        EXPECT_EQ(registry.GetQuickFilterField(), c.stored);
    }
}

TEST_F(KIVRegistryTest, WriteKeepsTheOtherKeysAndValues) {
    registry.WriteRoot("/root/", false);
    registry.WriteActiveDatabase("/root/Data/KIVDB.kiv");
    registry.SetShortcutVisible(false);
    registry.WriteTemplateServerAddress("http://127.0.0.1:8080/");
    // Writing to a key that does not exist yet creates it beside the existing ones, and each read
    // below shows no other value was disturbed.
    registry.WriteText("\\Software\\Velmark\\Palvane\\Other", "name", "value");

    EXPECT_EQ(registry.ReadRoot(), "/root/");
    EXPECT_EQ(registry.ReadActiveDatabase(), "/root/Data/KIVDB.kiv");
    EXPECT_FALSE(registry.GetShortcutVisible());
    EXPECT_EQ(registry.ReadTemplateServerAddress(), "http://127.0.0.1:8080/");
    EXPECT_EQ(registry.ReadWebSiteAddress(), "https://www.palvane.example/");
    EXPECT_EQ(registry.ReadText("\\Software\\Velmark\\Palvane\\Other", "name"), "value");
}

TEST_F(KIVRegistryTest, TextOfAnotherTypeReadsAsDefault) {
    // A number where text is expected reads as the caller's default, which is empty for ReadRoot.
    Store("\\Software\\Velmark\\Palvane\\Paths", "root", 5);
    EXPECT_EQ(registry.ReadRoot(), "");
    EXPECT_EQ(registry.ReadText("\\Software\\Velmark\\Palvane\\Paths", "root", "dflt"), "dflt");
}

TEST_F(KIVRegistryTest, MalformedFileIsKeptAsideAndTheUserToldOnce) {
    // Drains notices left by earlier tests, so only this test's count is seen.
    TPendingNotices::Take();
    // The bad file is kept under the config name plus .bad- and today's ISO date; later ones on
    // the same day get -2, -3 and -4 in turn.
    const QString kept =
        TPaths::ConfigFile() + ".bad-" + QDate::currentDate().toString(Qt::ISODate);
    const struct {
        QByteArray contents;
        QString keptAs;
    } cases[] = {
        {"{ \"\\\\Software\\\\Velmark\\\\Palvane\": { \"shortcut_visible\": 0 ", kept},
        {"[1, 2, 3]", kept + "-2"},
        {"\xff\xfe garbage", kept + "-3"},
        {"", kept + "-4"},
    };
    for (const auto& c : cases) {
        WriteFile(c.contents);
        // A malformed file reads as defaults instead of failing.
        EXPECT_TRUE(registry.GetShortcutVisible()) << c.contents.toStdString();
        EXPECT_EQ(TestFiles::ReadFile(c.keptAs), c.contents) << c.keptAs.toStdString();
        const QStringList notices = TPendingNotices::Take();
        ASSERT_EQ(notices.size(), 1) << c.contents.toStdString();
        EXPECT_TRUE(notices[0].contains("settings were reset")) << notices[0].toStdString();
        EXPECT_TRUE(notices[0].contains(c.keptAs)) << notices[0].toStdString();

        EXPECT_EQ(registry.GetQuickFilterField(), 11);
        registry.SetShortcutVisible(false);
        EXPECT_FALSE(registry.GetShortcutVisible());
        // After a write the file is valid JSON again, so the next case starts from a good file.
        EXPECT_TRUE(QJsonDocument::fromJson(TestFiles::ReadFile(TPaths::ConfigFile())).isObject());
        EXPECT_TRUE(TPendingNotices::Take().isEmpty()); // said once
    }
}

TEST_F(KIVRegistryTest, KeyOfAnotherTypeIsRecreatedInPlace) {
    // The value 7 stands where an object of values belongs, while the member "other" is unrelated
    // and must survive.
    WriteFile("{\"\\\\Software\\\\Velmark\\\\Palvane\": 7, \"other\": \"kept\"}");
    EXPECT_TRUE(registry.GetShortcutVisible());
    registry.SetShortcutVisible(false);
    EXPECT_FALSE(registry.GetShortcutVisible());
    EXPECT_EQ(Stored().value("other"), QJsonValue("kept"));
    // The key is rebuilt in place, and the file is not kept aside the way a malformed one is.
    EXPECT_TRUE(QDir(QFileInfo(TPaths::ConfigFile()).absolutePath())
                    .entryList({"registry.json.bad-*"})
                    .isEmpty());
}

// Reading may fail for reasons of its own (rights, a folder in the way); the user's
// settings may still be in there, so the file is never replaced.
TEST_F(KIVRegistryTest, UnreadableFileIsNeverRewritten) {
    TPendingNotices::Take();
    // A folder where the file should be cannot be read as a file.
    QDir().mkpath(TPaths::ConfigFile() + "/inside");
    TKIVRegistry::Reload();
    EXPECT_EQ(registry.GetQuickFilterField(), 11);
    registry.SetQuickFilterField(3);
    registry.WriteActiveDatabase("/x.kiv");
    // The writes did not replace the folder, and the user was told once.
    EXPECT_TRUE(QFileInfo(TPaths::ConfigFile() + "/inside").isDir());
    const QStringList notices = TPendingNotices::Take();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("cannot be read")) << notices[0].toStdString();
    QDir(TPaths::ConfigFile()).removeRecursively();

    // Without read permission: root reads anything, so the check runs as nobody then.
    const QString folder = QFileInfo(TPaths::ConfigFile()).absolutePath();
    const QByteArray settings = "{\"\\\\Software\\\\Velmark\\\\Palvane\\\\Paths\": "
                                "{\"active_database\": \"/club.kiv\"}}";
    WriteFile(settings);
    // The file gets no permissions at all.
    ASSERT_TRUE(QFile::setPermissions(TPaths::ConfigFile(), QFileDevice::Permissions()));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    // Each folder from the config folder up to the test base gets execute for others, so a process
    // running as another user can reach the file.
    for (QString parent = folder; parent.startsWith(TestEnvironment::Base());
         parent = QFileInfo(parent).absolutePath())
        QFile::setPermissions(parent, QFileInfo(parent).permissions() | QFile::ExeOther);
    QFile::setPermissions(TestEnvironment::Base(),
                          QFileInfo(TestEnvironment::Base()).permissions() | QFile::ExeOther);
    const QString verdict = ChildProcess::Run([]() -> QString {
        // The user is switched only when running as root; any other user already cannot read a
        // file with no permissions.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return ChildProcess::SkipReason("cannot become nobody");
        TKIVRegistry::Reload();
        TKIVRegistry registry;
        // Nothing from the file is read, and the two writes below must leave it untouched; the
        // parent checks that after giving the owner read and write back.
        CHILD_CHECK(registry.ReadActiveDatabase() == "", "the file was read");
        registry.SetShortcutVisible(false);
        registry.WriteActiveDatabase("/other.kiv");
        CHILD_CHECK(TPendingNotices::Take().size() == 1, "not told");
        return {};
    });
    EXPECT_CHILD_PASSED(verdict);
    QFile::setPermissions(TPaths::ConfigFile(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(TestFiles::ReadFile(TPaths::ConfigFile()), settings);
}

TEST_F(KIVRegistryTest, TheFileIsReadOnceAndKeptInMemory) {
    registry.WriteActiveDatabase("/first.kiv");
    EXPECT_EQ(registry.ReadActiveDatabase(), "/first.kiv");
    // The same bytes but one, and the old time stamp: nothing tells the file changed, so
    // a read that still went to the file would see the change.
    const QString file = TPaths::ConfigFile();
    // Saves the file's access and modification times so they can be put back after the edit.
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
    QByteArray bytes = TestFiles::ReadFile(file);
    bytes.replace("/first.kiv", "/other.kiv");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        out.write(bytes);
    }
    // Puts back the old access and modification times.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    // Still the value in memory: with the time stamp unchanged, the store does not read the file
    // again.
    EXPECT_EQ(registry.ReadActiveDatabase(), "/first.kiv");
    EXPECT_TRUE(registry.GetShortcutVisible());

    // Changed by another program (a new time stamp): read again.
    TestFiles::WriteFile(file, "{\"\\\\Software\\\\Velmark\\\\Palvane\\\\Paths\": "
                               "{\"active_database\": \"/changed/elsewhere.kiv\"}}");
    // Moves the modification time five seconds past the old one, which the store takes as a
    // change.
    const timespec later[2] = {{before.st_mtim.tv_sec + 5, 0}, {before.st_mtim.tv_sec + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), later, 0), 0);
    EXPECT_EQ(registry.ReadActiveDatabase(), "/changed/elsewhere.kiv");
}

TEST_F(KIVRegistryTest, AFullDiskKeepsTheSettings) {
    EXPECT_CHILD_PASSED(
        ChildProcess::RunOnSmallDisk(64 * 1024, [](const QString& folder) -> QString {
            qputenv("XDG_CONFIG_HOME", folder.toUtf8());
            TKIVRegistry registry;
            registry.WriteActiveDatabase("/club.kiv");
            registry.SetFolderVisible(false);
            const QByteArray before = TestFiles::ReadFile(TPaths::ConfigFile());
            ChildProcess::FillFileSystem(folder);
            // A value of 20,000 characters cannot fit once the disk is full.
            registry.WriteText("\\Some\\Key", "long", QString(20000, 'x'));
            // The failed write leaves the file's earlier bytes in place, and after Reload both
            // earlier settings still read back.
            CHILD_CHECK(TestFiles::ReadFile(TPaths::ConfigFile()) == before, "the file changed");
            TKIVRegistry::Reload();
            CHILD_CHECK(registry.ReadActiveDatabase() == "/club.kiv", "the database was lost");
            CHILD_CHECK(!registry.GetFolderVisible(), "a setting was lost");
            return {};
        }));
}

TEST_F(KIVRegistryTest, UnwritableStoreNeverFailsTheCaller) {
    // A plain file where the config folder should be: nothing can be written below it.
    const QString blocker = TestEnvironment::NewFolder("blocked") + "/file";
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // From here every write fails, because a plain file stands where the config folder would have
    // to be created.
    ScopedVariable config("XDG_CONFIG_HOME", blocker);
    registry.SetShortcutVisible(false);
    registry.WriteRoot("x", false);
    // The writes failed without raising anything, and reads give the defaults rather than the
    // values just set.
    EXPECT_TRUE(registry.GetShortcutVisible());
    EXPECT_EQ(registry.GetQuickFilterField(), 11);
    EXPECT_EQ(registry.ReadRoot(), "");
}

} // namespace

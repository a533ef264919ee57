#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "support/ScopedVariable.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class KIVRegistryTest : public ::testing::Test {
protected:
    // Each test gets a config folder of its own.
    KIVRegistryTest() : m_config("XDG_CONFIG_HOME", TestEnvironment::NewFolder("config")) {}

    static QJsonObject Stored() {
        return QJsonDocument::fromJson(TestFiles::ReadFile(TPaths::ConfigFile())).object();
    }

    static QJsonValue StoredValue(const QString& key, const QString& name) {
        return Stored().value(key).toObject().value(name);
    }

    static void WriteFile(const QByteArray& contents) {
        TestFiles::WriteFile(TPaths::ConfigFile(), contents);
    }

    static void Store(const QString& key, const QString& name, const QJsonValue& value) {
        QJsonObject values;
        values.insert(name, value);
        QJsonObject store;
        store.insert(key, values);
        WriteFile(QJsonDocument(store).toJson());
    }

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
    registry.WriteRoot("/ignored/", true);

    const QString management = "\\Software\\Velmark\\Palvane\\Views\\Management";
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
    Store(management, "quickfilter_field", "3");
    EXPECT_EQ(registry.GetQuickFilterField(), 11);
    EXPECT_EQ(StoredValue(management, "quickfilter_field"), QJsonValue(11));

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
        EXPECT_EQ(StoredValue(management, "quickfilter_field"), QJsonValue(c.stored)) << c.given;
        EXPECT_EQ(registry.GetQuickFilterField(), c.stored);
    }
}

TEST_F(KIVRegistryTest, WriteKeepsTheOtherKeysAndValues) {
    registry.WriteRoot("/root/", false);
    registry.WriteActiveDatabase("/root/Data/KIVDB.kiv");
    registry.SetShortcutVisible(false);
    registry.WriteTemplateServerAddress("http://127.0.0.1:8080/");
    registry.WriteText("\\Software\\Velmark\\Palvane\\Other", "name", "value");

    EXPECT_EQ(registry.ReadRoot(), "/root/");
    EXPECT_EQ(registry.ReadActiveDatabase(), "/root/Data/KIVDB.kiv");
    EXPECT_FALSE(registry.GetShortcutVisible());
    EXPECT_EQ(registry.ReadTemplateServerAddress(), "http://127.0.0.1:8080/");
    EXPECT_EQ(registry.ReadWebSiteAddress(), "https://www.palvane.example/");
    EXPECT_EQ(registry.ReadText("\\Software\\Velmark\\Palvane\\Other", "name"), "value");
}

TEST_F(KIVRegistryTest, TextOfAnotherTypeReadsAsDefault) {
    Store("\\Software\\Velmark\\Palvane\\Paths", "root", 5);
    EXPECT_EQ(registry.ReadRoot(), "");
    EXPECT_EQ(registry.ReadText("\\Software\\Velmark\\Palvane\\Paths", "root", "dflt"), "dflt");
}

TEST_F(KIVRegistryTest, MalformedFileIsTreatedAsEmptyAndReplaced) {
    for (const QByteArray& contents :
         {QByteArray("{ \"\\\\Software\\\\Velmark\\\\Palvane\": { \"shortcut_visible\": 0 "),
          QByteArray("[1, 2, 3]"), QByteArray("\xff\xfe garbage"),
          QByteArray("{\"\\\\Software\\\\Velmark\\\\Palvane\": 7}")}) {
        WriteFile(contents);
        EXPECT_TRUE(registry.GetShortcutVisible()) << contents.toStdString();
        EXPECT_EQ(registry.GetQuickFilterField(), 11);
        registry.SetShortcutVisible(false);
        EXPECT_FALSE(registry.GetShortcutVisible());
        EXPECT_TRUE(QJsonDocument::fromJson(TestFiles::ReadFile(TPaths::ConfigFile())).isObject());
    }
}

TEST_F(KIVRegistryTest, UnwritableStoreNeverFailsTheCaller) {
    // A plain file where the config folder should be: nothing can be written below it.
    const QString blocker = TestEnvironment::NewFolder("blocked") + "/file";
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ScopedVariable config("XDG_CONFIG_HOME", blocker);
    registry.SetShortcutVisible(false);
    registry.WriteRoot("x", false);
    EXPECT_TRUE(registry.GetShortcutVisible());
    EXPECT_EQ(registry.GetQuickFilterField(), 11);
    EXPECT_EQ(registry.ReadRoot(), "");
}

} // namespace

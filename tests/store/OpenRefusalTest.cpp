#include "StoreFixture.h"

#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

using TestFiles::ReadFile;
using TestFiles::WriteFile;

// Files that are no Palvane database: refused with a message naming the file and why,
// left byte for byte as they were, no database open and the active one unchanged.
TEST_F(StoreTest, FilesThatAreNoPalvaneDatabaseAreRefusedAndLeftAlone) {
    const QString folder = Root() + "Data/";
    QByteArray truncated = ReadFile(TestFiles::CopyOfShipped("KIVDB.dat", "Whole.kiv"));
    truncated.truncate(truncated.size() / 3);
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty.kiv", QByteArray(), "not a Palvane database"},
        {"random.kiv", random, "not a database"},
        {"text.kiv", "root:x:0:0:root:/root:/bin/bash\n", "not a database"},
        {"truncated.kiv", truncated, "damaged"},
    };
    TDataBaseDataModule store;
    const QString before = Registry().ReadActiveDatabase();
    for (const Case& c : cases) {
        const QString path = WriteFile(folder + c.name, c.bytes);
        ExpectError([&] { store.OpenDatabaseFile(path); }, "EDatabaseError",
                    QString("Palvane cannot open the database \"%1\"").arg(path));
        ExpectError([&] { store.OpenDatabaseFile(path); }, "EDatabaseError", c.reason);
        EXPECT_FALSE(store.IsOpen()) << c.name;
        EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
        EXPECT_EQ(Registry().ReadActiveDatabase(), before) << c.name;
    }

    // Another program's SQLite file: nothing is added to it.
    const QString other = folder + "other.kiv";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE notes(text TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const QByteArray otherBytes = ReadFile(other);
    ExpectError([&] { store.OpenDatabaseFile(other); }, "EDatabaseError",
                "not a Palvane database");
    EXPECT_EQ(ReadFile(other), otherBytes);

    ExpectError([&] { store.OpenDatabaseFile(folder + "missing.kiv"); }, "EDatabaseError",
                "the file does not exist");
}

TEST_F(StoreTest, AFileLockedByAnotherProgramIsNamedAsSuch) {
    const QString path = TestFiles::CopyOfShipped("KIVDB.dat", "Locked.kiv");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    TDataBaseDataModule store;
    ExpectError([&] { store.OpenDatabaseFile(path); }, "EDatabaseError",
                "another program is using it");
    EXPECT_FALSE(store.IsOpen());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.OpenDatabaseFile(path);
    EXPECT_TRUE(store.IsOpen());
}

} // namespace

#include "StoreFixture.h"

#include "support/DamagedTable.h"
#include "support/TestFiles.h"

#include <QDateTime>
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

namespace {

// Files that open but whose first read fails, or that lack a table or column the program
// uses: refused on opening and as the active database at start, with a message that says
// what is wrong; no database is open afterwards, and the file is left as it was.
TEST_F(StoreTest, FilesThatOpenButCannotBeReadAreRefusedOnOpeningAndAtStart) {
    const QString versionTable = TestFiles::CopyOfShipped("KIVDB.dat", "Version.kiv");
    TestFiles::RunSql(versionTable, "CREATE TABLE tblKIVVersion (versionid INTEGER)");
    const QString noPictures = TestFiles::CopyOfShipped("KIVDB.dat", "NoPictures.kiv");
    TestFiles::RunSql(noPictures, "DROP TABLE tblPictures");
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {TestFiles::DamagedDatabase(), "the file is damaged (database disk image is malformed"},
        {TestFiles::DatabaseWithRenamedColumn(),
         "it is not a Palvane database (no such column: tblClub.name_official)."},
        {noPictures, "it is not a Palvane database (no such table: tblPictures)."},
        {versionTable, "it is not a Palvane database (no such column: "
                       "tblKIVVersion.version_major, tblKIVVersion.version_minor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray bytes = ReadFile(c.path);
        const QString start = QString("Palvane cannot open the database \"%1\": ").arg(c.path);
        {
            TDataBaseDataModule store;
            ExpectError([&] { store.OpenDatabaseFile(c.path); }, "EDatabaseError", start);
            ExpectError([&] { store.OpenDatabaseFile(c.path); }, "EDatabaseError", c.reason);
            EXPECT_FALSE(store.IsOpen());
            EXPECT_NE(Registry().ReadActiveDatabase(), c.path);
        }
        // The same file as the active database: the start opens nothing, and says why.
        Registry().WriteActiveDatabase(c.path);
        TDataBaseDataModule store;
        ExpectError([&] { store.DataModuleCreate(); }, "EDatabaseError", start + c.reason);
        EXPECT_FALSE(store.IsOpen());
        TClubInfo club;
        ExpectError([&] { store.GetClub(club); }, "EDatabaseError", "No database is open.");
        EXPECT_EQ(ReadFile(c.path), bytes);
    }
}

// A journal left by a crash of another program: the file is intact, SQLite rolls the
// unfinished change back on opening, and the file opens with what was committed.
TEST_F(StoreTest, AFileWithAJournalLeftByACrashOpensWithItsCommittedState) {
    const QString path = TestFiles::DatabaseWithHotJournal();
    ASSERT_TRUE(QFileInfo::exists(path + "-journal"));
    TDataBaseDataModule store;
    store.OpenDatabaseFile(path);
    TClubInfo club;
    store.GetClub(club);
    EXPECT_EQ(club.name_official, "Before");
    EXPECT_EQ(store.DatabaseFile(), path);
    EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
}

// Opening reads every page of a file only when it may have changed since the program
// closed it: a file closed by the program and untouched since opens without that reading;
// any write to it after the closing (even one whose modification time is set back), a
// copy in its place or a journal beside it bring the reading back, and a damaged page is
// still refused.
TEST_F(StoreTest, OnlyAFileUntouchedSinceTheProgramClosedItSkipsReadingEveryPage) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> afterClosing;
        bool pagesRead;
        const char* refusal; // empty: the file opens
    };
    const Case cases[] = {
        {"untouched", [](const QString&) {}, false, ""},
        {"written by another program",
         [](const QString& path) {
             TestFiles::RunSql(path, "INSERT INTO tblArenaCourt (name) VALUES ('Hall')");
         },
         true, ""},
        {"times set back after a write",
         [](const QString& path) {
             const QDateTime modified = QFileInfo(path).lastModified();
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.seek(100);
             const QByteArray same = file.read(1);
             file.seek(100);
             file.write(same);
             file.close();
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
         },
         true, ""},
        {"replaced by a copy of itself",
         [](const QString& path) {
             const QByteArray bytes = ReadFile(path);
             ASSERT_TRUE(QFile::remove(path));
             WriteFile(path, bytes);
         },
         true, ""},
        {"an empty journal beside it",
         [](const QString& path) { WriteFile(path + "-journal", QByteArray()); }, true, ""},
        {"a damaged page", [](const QString& path) { DamageTable(path, "tblClub"); }, true,
         "the file is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = CopyOfShipped("KIVDB.dat", "Club.kiv");
        {
            TDataBaseDataModule store;
            store.OpenDatabaseFile(path);
            EXPECT_TRUE(store.PagesReadOnOpen());
        }
        ASSERT_NO_FATAL_FAILURE(c.afterClosing(path));
        TDataBaseDataModule store;
        if (*c.refusal) {
            ExpectError([&] { store.OpenDatabaseFile(path); }, "EDatabaseError", c.refusal);
            EXPECT_FALSE(store.IsOpen());
        } else {
            store.OpenDatabaseFile(path);
            EXPECT_EQ(store.PagesReadOnOpen(), c.pagesRead);
            TClubInfo club;
            store.GetClub(club);
        }
    }
}

} // namespace

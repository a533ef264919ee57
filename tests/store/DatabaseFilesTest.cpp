/*
 * Exercises the store's database file operations against a fresh data folder per test: listing the
 * folder's .kiv files, creating, renaming, deleting, backing up, restoring and checking databases,
 * and switching the store to another file. The fixture puts a read-only copy of the template
 * KIVDB.dat in the data folder, and Database() copies it into further databases. TRawConnection
 * opens SQLite beside the store so a test can count rows, hold a transaction or hold a lock while
 * the operation runs. TFullDiskVfs registers a default SQLite VFS whose writes into one folder
 * fail. Most failure cases also check that the folder's file list and the chosen file's bytes are
 * unchanged afterwards.
 */
#include "StoreFixture.h"

#include "platform/DatabaseFileCopy.h"
#include "store/DatabaseFiles.h"
#include "support/RefusingFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>


#include <atomic>
#include <thread>

namespace {

// A raw SQLite connection of the test's own, past the program.
class TRawConnection {
public:
    // An open failure is recorded as a nonfatal test failure. The ten-second busy timeout makes
    // statements on this connection wait for a lock held by the store or another thread instead of
    // failing at once with SQLITE_BUSY.
    explicit TRawConnection(const QString& path) {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &m_db), SQLITE_OK);
        sqlite3_busy_timeout(m_db, 10000);
    }
    ~TRawConnection() { sqlite3_close(m_db); }
    // Returns only the SQLite result code; any error message and result rows are discarded.
    int Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    // Yields the first column of the first row, or -1 when the statement does not prepare or
    // returns no row, so a query on a missing table reads as -1 rather than 0.
    int Count(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        int value = -1;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        // Runs on both paths; finalizing a statement that failed to prepare, and is still null,
        // does nothing.
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

// SQLite's files as on a full disk: every write into one folder fails with SQLITE_FULL.
// Registered as the default for as long as it lives, so the program's own connections
// write through it.
class TFullDiskVfs {
public:
    explicit TFullDiskVfs(const QString& folder) {
        // The trailing slash makes the prefix match only files inside the folder, so ".../Data/"
        // does not also catch ".../DataOld/x.kiv".
        s_folder = QFile::encodeName(QDir(folder).absolutePath()) + "/";
        s_base = sqlite3_vfs_find(nullptr);
        // Copying the current default's table keeps every VFS method except xOpen as the base's,
        // so only file handles are wrapped.
        m_vfs = *s_base;
        m_vfs.zName = "palvane-test-full-disk";
        // SQLite allocates szOsFile bytes for each open file; the wrapper's TFile sits at the
        // front and the base VFS's own file object right after it, where Real() finds it.
        m_vfs.szOsFile = int(sizeof(TFile)) + s_base->szOsFile;
        m_vfs.xOpen = &Open;
        // Registering as the default (second argument 1) makes every connection that names no VFS,
        // including the store's, open its files through Open below.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~TFullDiskVfs() {
        sqlite3_vfs_unregister(&m_vfs);
        // Reregistering the base as default undoes the swap for later tests in the same process.
        sqlite3_vfs_register(s_base, 1);
    }
    // SQLite keeps the address of m_vfs while it is registered, so the object must stay where it
    // is.
    TFullDiskVfs(const TFullDiskVfs&) = delete;
    TFullDiskVfs& operator=(const TFullDiskVfs&) = delete;

private:
    // base must be the first member: SQLite hands back the sqlite3_file pointer, which is cast to
    // TFile to read full.
    struct TFile {
        sqlite3_file base;
        bool full;
    };
    static sqlite3_file* Real(sqlite3_file* file) {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(TFile));
    }
    // Opens the real file through the base VFS into the storage behind the wrapper. When the base
    // leaves no methods set, the wrapper's methods are cleared too, so SQLite treats the wrapper
    // as never opened.
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        sqlite3_file* real = Real(file);
        const int rc = s_base->xOpen(s_base, name, real, flags, outFlags);
        if (!real->pMethods) {
            file->pMethods = nullptr;
            return rc;
        }
        auto* own = reinterpret_cast<TFile*>(file);
        // Decided once per open: a named file under the folder, such as "Season.kiv" or its
        // "-journal", refuses writes; nameless temporary files never do.
        own->full = name && QByteArray(name).startsWith(s_folder);
        own->base.pMethods = &Methods;
        return rc;
    }
    static const sqlite3_io_methods* RealMethods(sqlite3_file* f) { return Real(f)->pMethods; }
    // Version 1 tables end at xDeviceCharacteristics, so the six trailing shared-memory and mmap
    // entries stay null. Every entry forwards to the real file except xWrite.
    static constexpr sqlite3_io_methods Methods = {
        1,
        [](sqlite3_file* f) { return RealMethods(f)->xClose(Real(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return RealMethods(f)->xRead(Real(f), b, n, o);
        },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            // Writes to a file in the folder fail before reaching the base; reads, truncates,
            // syncs and locks still go through.
            if (reinterpret_cast<TFile*>(f)->full)
                return SQLITE_FULL;
            return RealMethods(f)->xWrite(Real(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 n) { return RealMethods(f)->xTruncate(Real(f), n); },
        [](sqlite3_file* f, int flags) { return RealMethods(f)->xSync(Real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* n) { return RealMethods(f)->xFileSize(Real(f), n); },
        [](sqlite3_file* f, int l) { return RealMethods(f)->xLock(Real(f), l); },
        [](sqlite3_file* f, int l) { return RealMethods(f)->xUnlock(Real(f), l); },
        [](sqlite3_file* f, int* r) { return RealMethods(f)->xCheckReservedLock(Real(f), r); },
        [](sqlite3_file* f, int op, void* a) {
            return RealMethods(f)->xFileControl(Real(f), op, a);
        },
        [](sqlite3_file* f) { return RealMethods(f)->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return RealMethods(f)->xDeviceCharacteristics(Real(f)); },
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };

    // Static because Open and the captureless method lambdas cannot reach an instance; a second
    // live TFullDiskVfs would overwrite both values for the first.
    static inline sqlite3_vfs* s_base = nullptr;
    static inline QByteArray s_folder;
    sqlite3_vfs m_vfs{};
};

class DatabaseFilesTest : public StoreTest {
protected:
    // Each test starts with a data folder under Root() holding only KIVDB.dat.
    void SetUp() override {
        Registry().WriteRoot(QString(), true);
        m_data = Root() + "Data/";
        QDir().mkpath(m_data);
        // The staged template may be read-only; copies must not inherit that.
        ASSERT_TRUE(QFile::copy(TestEnvironment::ShareDir() + "Data/KIVDB.dat",
                                m_data + "KIVDB.dat"));
        // Left read-only on purpose, so tests can check that databases copied from it still come
        // out writable.
        QFile::setPermissions(m_data + "KIVDB.dat", QFile::ReadOwner);
    }
    void TearDown() override {
        // Gives back write permission so the read-only copy can be removed with the folder.
        QFile::setPermissions(m_data + "KIVDB.dat", QFile::ReadOwner | QFile::WriteOwner);
    }

    // A Palvane database in the data folder.
    QString Database(const QString& fileName) {
        const QString path = m_data + fileName;
        TDatabaseFiles::CopyDatabase(m_data + "KIVDB.dat", path, false);
        return path;
    }
    // Includes hidden files, so ".Hidden.kiv" and leftover journals show up; sorted by name, so
    // tests compare whole lists in order.
    QStringList Files() const {
        return QDir(m_data).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Matches the file name exactly, letter case included; returns null when absent, which callers
    // dereference without a check.
    const TKIVDatabase* Entry(const TKIVDatabaseList& list, const QString& name) {
        for (const auto& entry : list)
            if (entry->Name() == name)
                return entry.get();
        return nullptr;
    }
    // Opens the store on the file, which becomes the active database, with one club.
    void OpenWithClub(const QString& path, const QString& club) {
        m_store.OpenDatabaseFile(path);
        TClubInfo info;
        info.name_official = club;
        m_store.AddClub(info);
    }
    // The store is open on the file, which is the active database, with that club.
    void ExpectOpenOn(const QString& path, const QString& club) {
        EXPECT_EQ(Registry().ReadActiveDatabase(), path);
        EXPECT_TRUE(m_store.IsOpen());
        EXPECT_EQ(m_store.DatabaseFile(), path);
        EXPECT_EQ(ClubOf(m_store), club);
    }
    QString ClubOf(TDataBaseDataModule& store) {
        TClubInfo club;
        store.GetClub(club);
        return club.name_official;
    }

    QString m_data;
    TDataBaseDataModule m_store;
};

// Letter case counts: on Linux "club.KIV" and "Club.kiv" are two files.
TEST_F(DatabaseFilesTest, ListsEveryKivFileWithTheActiveOneMarkedByItsExactName) {
    // ".Hidden.kiv" is listed and shows as the empty row; notes.txt and the folder named
    // Folder.kiv are not listed.
    Database("Old.kiv");
    Database("Club.kiv");
    Database("club.KIV");
    Database(".Hidden.kiv");
    Database("Season 2027.kiv");
    WriteFile(m_data + "notes.txt", "not listed");
    QDir().mkpath(m_data + "Folder.kiv");
    const struct {
        const char* active;
        QStringList rows;
    } cases[] = {
        {"Club.kiv", {"", "Club (Active)", "Old", "Season 2027"}},
        {"club.KIV", {"", "Club", "Old", "Season 2027"}},
        {"CLUB.kiv", {"", "Club", "Old", "Season 2027"}},
    };
    for (const auto& c : cases) {
        Registry().WriteActiveDatabase(m_data + c.active);
        QStringList rows;
        // club.KIV is kept out of the rows, but the second loop counts over the full list: with
        // "club.KIV" active there is no "(Active)" row, yet exactly one entry is active.
        for (const auto& entry : TDatabaseFiles(Glo().Registry()).List())
            if (entry->Name() != "club.KIV")
                rows << entry->DisplayName() + (entry->Active() ? " (Active)" : "");
        EXPECT_EQ(rows, c.rows) << c.active;
        int active = 0;
        for (const auto& entry : TDatabaseFiles(Glo().Registry()).List())
            active += entry->Active() ? 1 : 0;
        // "CLUB.kiv" names no file in exact case, so no entry is active even though a
        // case-insensitive match exists.
        EXPECT_EQ(active, c.active == QString("CLUB.kiv") ? 0 : 1) << c.active;
    }
}

TEST_F(DatabaseFilesTest, NewDatabaseIsAWritableDatedCopyOfTheTemplate) {
    // Two seconds earlier allows for file times kept at a coarser resolution than the clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QString path = TDatabaseFiles(Glo().Registry()).CreateDatabase("Season 2027");
    EXPECT_EQ(path, m_data + "Season 2027.kiv");
    EXPECT_TRUE(TDatabaseFiles::IsPalvaneDatabase(path));
    // Writable although the template in the folder is read-only.
    EXPECT_TRUE(QFileInfo(path).isWritable());
    EXPECT_GE(QFileInfo(path).lastModified(), before);
    m_store.OpenDatabaseFile(path);
    // The template carries no clubs but does carry country rows, checked over a separate
    // connection.
    EXPECT_EQ(m_store.CountClubs(), 0);
    EXPECT_GT(TRawConnection(path).Count("SELECT count(*) FROM tblCountry"), 0);
    // Nothing else is left in the folder, and a second New never touches the first.
    EXPECT_EQ(Files(), QStringList({"KIVDB.dat", "Season 2027.kiv"}));
    // The name is taken, so the second New gets the "_(1)" suffix instead of replacing the first.
    EXPECT_EQ(TDatabaseFiles(Glo().Registry()).CreateDatabase("Season 2027"), m_data + "Season 2027_(1).kiv");
}

TEST_F(DatabaseFilesTest, NewDatabaseFailsWithoutWritingAnything) {
    // A name that leaves the data folder is refused, and nothing is written one level up.
    ExpectError([] { TDatabaseFiles(Glo().Registry()).CreateDatabase("../Outside"); }, "EInOutError", "\"/\"");
    EXPECT_FALSE(QFileInfo::exists(Root() + "Outside.kiv"));
    // Made writable first so removal also works where read-only files cannot be deleted.
    QFile::setPermissions(m_data + "KIVDB.dat", QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(m_data + "KIVDB.dat");
    ExpectError([] { TDatabaseFiles(Glo().Registry()).CreateDatabase("Season"); }, "EDatabaseError",
                "unable to open database file");
    // The failed New leaves the folder completely empty, with no partial .kiv or journal.
    EXPECT_TRUE(Files().isEmpty()) << Files().join(",").toStdString();
}

TEST_F(DatabaseFilesTest, RenamingTheActiveDatabaseReopensItUnderItsNewName) {
    const QString club = Database("Club.kiv");
    OpenWithClub(club, "Spring Club");
    const TKIVDatabaseList list = TDatabaseFiles(Glo().Registry()).List();
    const QString spring =
        TDatabaseFiles(Glo().Registry()).RenameDatabase(&m_store, *Entry(list, "Club.kiv"), "Spring");
    EXPECT_EQ(spring, m_data + "Spring.kiv");
    EXPECT_FALSE(QFileInfo::exists(club));
    ExpectOpenOn(spring, "Spring Club");
}

TEST_F(DatabaseFilesTest, RenamingAnotherDatabaseLeavesTheOpenOneAlone) {
    const QString club = Database("Club.kiv");
    Database("Old.kiv");
    OpenWithClub(club, "Club");
    const TKIVDatabaseList list = TDatabaseFiles(Glo().Registry()).List();
    // Renaming a file the store does not have open leaves the store's path and the registry's
    // active entry as they were.
    TDatabaseFiles(Glo().Registry()).RenameDatabase(&m_store, *Entry(list, "Old.kiv"), "Older");
    EXPECT_EQ(Files(), QStringList({"Club.kiv", "KIVDB.dat", "Older.kiv"}));
    ExpectOpenOn(club, "Club");
}

TEST_F(DatabaseFilesTest, ARefusedRenameIsReportedAndTheActiveDatabaseStaysOpen) {
    const QString club = Database("Club.kiv");
    Database("Old.kiv");
    OpenWithClub(club, "Club");
    const TKIVDatabaseList list = TDatabaseFiles(Glo().Registry()).List();
    // A taken name, then a folder the file system does not let change.
    ExpectError([&] { TDatabaseFiles(Glo().Registry()).RenameDatabase(&m_store, *Entry(list, "Club.kiv"), "Old"); },
                "EInOutError", "already exists");
    EXPECT_EQ(m_store.DatabaseFile(), club);
    {
        // The refusal lasts only for this block, so the existence checks below run with the folder
        // changeable again. Skips when the process may change any folder anyway.
        TRefusingFolder refusing(m_data);
        if (!refusing.Works())
            GTEST_SKIP() << "the file system lets this process change any folder";
        ExpectError(
            [&] { TDatabaseFiles(Glo().Registry()).RenameDatabase(&m_store, *Entry(list, "Club.kiv"), "Spring"); },
            "EInOutError", "Could not rename the database \"Club\" to \"Spring\".");
    }
    // After both refusals the original file is still in place and no Spring.kiv was made.
    EXPECT_TRUE(QFileInfo::exists(club));
    EXPECT_FALSE(QFileInfo::exists(m_data + "Spring.kiv"));
    ExpectOpenOn(club, "Club");
}

TEST_F(DatabaseFilesTest, DeleteRemovesTheFileAndAStaleJournalButNeverTheActiveDatabase) {
    const QString club = Database("Club.kiv");
    const QString old = Database("Old.kiv");
    // A journal left beside Old.kiv; deleting Old.kiv must remove it too, or Files() would still
    // list it.
    WriteFile(old + "-journal", "left by a crash");
    m_store.OpenDatabaseFile(club);
    const TKIVDatabaseList list = TDatabaseFiles(Glo().Registry()).List();
    TDatabaseFiles(Glo().Registry()).DeleteDatabase(&m_store, *Entry(list, "Old.kiv"));
    EXPECT_EQ(Files(), QStringList({"Club.kiv", "KIVDB.dat"}));
    // The list was taken before the first delete and still holds Club.kiv; deleting the active
    // file is refused and the store stays open.
    ExpectError([&] { TDatabaseFiles(Glo().Registry()).DeleteDatabase(&m_store, *Entry(list, "Club.kiv")); },
                "EInOutError", "active database cannot be deleted");
    EXPECT_TRUE(QFileInfo::exists(club));
    EXPECT_TRUE(m_store.IsOpen());
}

TEST_F(DatabaseFilesTest, ARefusedDeleteIsReported) {
    Database("Old.kiv");
    const TKIVDatabaseList list = TDatabaseFiles(Glo().Registry()).List();
    TRefusingFolder refusing(m_data);
    if (!refusing.Works())
        GTEST_SKIP() << "the file system lets this process change any folder";
    // No store is passed, so the only thing that can stop the delete is the refusing folder.
    ExpectError([&] { TDatabaseFiles(Glo().Registry()).DeleteDatabase(nullptr, *Entry(list, "Old.kiv")); },
                "EInOutError", "Could not delete the database \"Old\".");
    EXPECT_TRUE(QFileInfo::exists(m_data + "Old.kiv"));
}

TEST_F(DatabaseFilesTest, BackupOfTheOpenDatabaseHoldsItsRowsAndReplacesAnOldFileWhole) {
    const QString club = Database("Club.kiv");
    OpenWithClub(club, "Backed Up");
    const QString folder = TestEnvironment::NewFolder("backups");
    const QString target = folder + "/Copy.kiv";
    // Three megabytes is more than the database, so a copy written over the old file without
    // truncating it would keep the old size.
    WriteFile(target, QByteArray(3 * 1024 * 1024, 'x')); // bigger than the database

    // Without permission to replace, an existing target is refused and left at its full old size.
    ExpectError([&] { TDatabaseFiles::Backup(club, target, false); }, "EInOutError",
                "already exists");
    EXPECT_EQ(QFileInfo(target).size(), 3 * 1024 * 1024);

    TDatabaseFiles::Backup(club, target, true);
    EXPECT_EQ(QFileInfo(target).size(), QFileInfo(club).size());
    TDataBaseDataModule copy;
    copy.OpenDatabaseFile(target);
    EXPECT_EQ(ClubOf(copy), "Backed Up");
    // Only the copy remains in the backup folder, with no temporary or journal file beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"Copy.kiv"}));
}

// A backup and a restore of 20,000 players tell their steps up to the whole file; told to
// stop at any step, neither leaves anything behind: the old backup stays byte for byte and
// no restored file appears.
TEST_F(DatabaseFilesTest, BackupAndRestoreStepThroughTheFileAndStopWholeWhenTold) {
    const QString club = Database("Club.kiv");
    // 20,000 players make the file large enough for the backup to report several steps.
    TestFiles::AddManyPlayers(club, 20000, 0);
    const QString folder = TestEnvironment::NewFolder("backups");
    const QString target = folder + "/Copy.kiv";

    std::vector<std::pair<qint64, qint64>> steps;
    TDatabaseFiles::Backup(club, target, false, [&steps](qint64 done, qint64 total) {
        steps.emplace_back(done, total);
        return true;
    });
    // At least two reports, strictly rising, the last with done equal to total.
    ASSERT_GE(steps.size(), 2u);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i].first, steps[i - 1].first);
    EXPECT_EQ(steps.back().first, steps.back().second);
    EXPECT_EQ(TRawConnection(target).Count("SELECT count(*) FROM tblPlayer"), 20000);

    const QByteArray old = TestFiles::ReadFile(target);
    // The restore asks once more, after its check of the copy.
    for (size_t stopAt = 0; stopAt <= steps.size(); ++stopAt) {
        size_t step = 0;
        // Allows the first stopAt calls and refuses the next: stopAt 0 stops at the first report.
        // With five backup reports, stopAt runs 0 to 5; at 5 the backup is not tried, and the
        // restore is stopped at its sixth call, after its check of the copy.
        const auto stop = [&step, stopAt](qint64, qint64) { return step++ < stopAt; };
        if (stopAt < steps.size()) {
            ExpectError([&] { TDatabaseFiles::Backup(club, target, true, stop); }, "EAbort",
                        "cancelled");
            // A cancelled replacing backup leaves the old copy byte for byte and no temporary file
            // in the folder.
            EXPECT_EQ(TestFiles::ReadFile(target), old) << stopAt;
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                      QStringList({"Copy.kiv"}));
        }

        // The counter restarts so the restore is stopped at the same step number as the backup
        // was.
        step = 0;
        const QStringList before = QDir(m_data).entryList(QDir::Files | QDir::Hidden);
        ExpectError([&] { TDatabaseFiles(Glo().Registry()).Restore(target, stop); }, "EAbort",
                    "Nothing was restored.");
        EXPECT_EQ(QDir(m_data).entryList(QDir::Files | QDir::Hidden), before) << stopAt;
    }
}

TEST_F(DatabaseFilesTest, CopiesThatCannotBeMadeFailAndLeaveNothingBehind) {
    const QString club = Database("Club.kiv");
    m_store.OpenDatabaseFile(club);
    const QString folder = TestEnvironment::NewFolder("targets");
    const QString text = WriteFile(folder + "/Text.kiv", "just some text");
    // A symbolic link to the open database's file, used as a target under another name.
    QFile::link(club, folder + "/Link.kiv");
    const struct {
        QString source;
        QString target;
        bool replace;
        const char* error;
    } cases[] = {
        {club, folder + "/Missing/Copy.kiv", false, "does not exist"},
        {text, folder + "/Copy.kiv", false, "file is not a database"},
        {folder + "/Nothing.kiv", folder + "/Copy.kiv", false, "unable to open database file"},
        // The open database's own file, under another name: never replaced by a copy.
        {club, folder + "/Link.kiv", true, "onto itself"},
    };
    for (const auto& c : cases) {
        try {
            // Each case must throw; reaching the next line means a copy was made.
            TDatabaseFiles::Backup(c.source, c.target, c.replace);
            ADD_FAILURE() << "copied " << c.source.toStdString();
        } catch (const EPalvaneError& error) {
            EXPECT_TRUE(error.Message().contains(c.error)) << error.Message().toStdString();
        }
    }
    // Only the two files made beforehand remain; no Copy.kiv or partial file from any failed case.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"Link.kiv", "Text.kiv"}));
    // The link case did not overwrite the database it points at.
    EXPECT_TRUE(TDatabaseFiles::IsPalvaneDatabase(club));

    TRefusingFolder refusing(folder);
    if (!refusing.Works())
        GTEST_SKIP() << "the file system lets this process change any folder";
    // With the folder refusing changes, creating the copy fails with its own message.
    ExpectError([&] { TDatabaseFiles::Backup(club, folder + "/Copy.kiv", false); },
                "EInOutError", "Cannot create a file");
}

TEST_F(DatabaseFilesTest, BackupLeavesOutWhatAnotherConnectionHasNotCommitted) {
    const QString club = Database("Club.kiv");
    OpenWithClub(club, "Club");
    TRawConnection writer(club);
    // The raw connection holds the write lock with one uncommitted club row while the first backup
    // runs.
    ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    ASSERT_EQ(writer.Exec("INSERT INTO tblClub (clubid, name_official) VALUES (77, 'Pending')"),
              SQLITE_OK);
    const QString first = m_data + "First.kiv";
    TDatabaseFiles::Backup(club, first, false);
    ASSERT_EQ(writer.Exec("COMMIT"), SQLITE_OK);
    const QString second = m_data + "Second.kiv";
    TDatabaseFiles::Backup(club, second, false);

    // The template has no clubs and OpenWithClub adds one: the first copy has 1 club, the second,
    // taken after COMMIT, has 2 including club 77.
    EXPECT_EQ(TRawConnection(first).Count("SELECT count(*) FROM tblClub"), 1);
    EXPECT_EQ(TRawConnection(second).Count("SELECT count(*) FROM tblClub"), 2);
}

TEST_F(DatabaseFilesTest, BackupsTakenWhileAnotherConnectionWritesAreEachOneWholeState) {
    const QString club = Database("Club.kiv");
    m_store.OpenDatabaseFile(club);
    {
        TRawConnection setup(club);
        // Scoped so this connection closes before the writer thread opens its own.
        ASSERT_EQ(setup.Exec("CREATE TABLE pairs (n INTEGER, filler BLOB)"), SQLITE_OK);
    }
    // Each transaction adds two rows with 4 KB each, so a torn copy shows an odd count or
    // a damaged page.
    std::atomic<bool> stop{false};
    std::atomic<int> commits{0};
    std::thread writing([&] {
        TRawConnection writer(club);
        // Turning off syncing lets commits come quickly, so backups race with many of them.
        writer.Exec("PRAGMA synchronous=OFF");
        while (!stop) {
            std::this_thread::yield();
            // BEGIN IMMEDIATE can fail while a backup holds the file; the thread just tries again.
            if (writer.Exec("BEGIN IMMEDIATE") != SQLITE_OK)
                continue;
            writer.Exec("INSERT INTO pairs VALUES (1, randomblob(4096))");
            writer.Exec("INSERT INTO pairs VALUES (2, randomblob(4096))");
            if (writer.Exec("COMMIT") == SQLITE_OK)
                ++commits;
            else
                writer.Exec("ROLLBACK");
        }
    });
    // Waits for 20 commits, 40 rows, so even the first backup copies a table that is being
    // written.
    while (commits < 20)
        std::this_thread::yield();
    QList<int> counts;
    for (int i = 0; i < 4; ++i) {
        const QString copy = m_data + QString("Copy%1.kiv").arg(i);
        TDatabaseFiles::Backup(club, copy, false);
        TRawConnection reader(copy);
        // Every copy must pass SQLite's integrity check with no rows other than "ok".
        EXPECT_EQ(reader.Count("SELECT count(*) FROM pragma_integrity_check WHERE "
                               "integrity_check <> 'ok'"),
                  0);
        counts << reader.Count("SELECT count(*) FROM pairs");
    }
    stop = true;
    writing.join();
    for (int count : counts)
        EXPECT_EQ(count % 2, 0) << count;
    // The last copy was taken after at least 20 commits, so it holds at least 40 rows.
    EXPECT_GE(counts.last(), 40);
    EXPECT_TRUE(m_store.IsOpen());
}

TEST_F(DatabaseFilesTest, OnlyIntactDatabasesWithTheProgramsTablesPassTheCheck) {
    const QString folder = TestEnvironment::NewFolder("check");
    const QString good = Database("Good.kiv");
    const QString other = folder + "/Other.kiv";
    TRawConnection(other).Exec("CREATE TABLE tblClub (clubid INTEGER)");
    QByteArray damaged = ReadFile(good);
    // More than 8192 bytes ensures the overwrite below reaches past the first 4096 bytes into
    // further pages.
    ASSERT_GT(damaged.size(), 8192);
    // Keeps the first 4096 bytes and fills the rest with one repeated byte, so the file still
    // opens as SQLite but its pages are malformed.
    damaged.replace(4096, damaged.size() - 4096, QByteArray(damaged.size() - 4096, '\x5a'));
    const struct {
        QString path;
        const char* error; // empty: passes
    } cases[] = {
        {good, ""},
        {WriteFile(folder + "/Text.kiv", "just some text, long enough to be no header at all"),
         "file is not a database"},
        {WriteFile(folder + "/Empty.kiv", ""), "is not a Palvane database"},
        {other, "it is not a Palvane database (no such table: tblPlayer, tblTeam, tblContact "
                "and 16 more)."},
        {folder + "/Missing.kiv", "unable to open database file"},
        {WriteFile(folder + "/Damaged.kiv", damaged), "malformed"},
        {TestFiles::DamagedDatabase(), "the file is damaged (database disk image is malformed"},
        {TestFiles::DatabaseWithRenamedColumn(),
         "it is not a Palvane database (no such column: tblClub.name_official)."},
        // Intact: SQLite recovers it (here on a copy).
        {TestFiles::DatabaseWithHotJournal(), ""},
    };
    for (const auto& c : cases) {
        try {
            TDatabaseFiles::CheckPalvaneDatabase(c.path);
            EXPECT_STREQ(c.error, "") << c.path.toStdString();
        } catch (const EPalvaneError& error) {
            // A case with an empty reason that throws fails here, since an empty string would
            // otherwise match any message.
            EXPECT_TRUE(QString(c.error).size() && error.Message().contains(c.error))
                << c.path.toStdString() << ": " << error.Message().toStdString();
            EXPECT_EQ(error.ClassName(), "EDatabaseError");
        }
    }
    // The check reads only.
    EXPECT_EQ(ReadFile(folder + "/Damaged.kiv"), damaged);
    const QString crashed = TestFiles::DatabaseWithHotJournal();
    const QByteArray bytes = ReadFile(crashed);
    const QByteArray journal = ReadFile(crashed + "-journal");
    // Checking a file with a hot journal leaves the file and its journal byte for byte, and adds
    // no third file in their folder.
    TDatabaseFiles::CheckPalvaneDatabase(crashed);
    EXPECT_EQ(ReadFile(crashed), bytes);
    EXPECT_EQ(ReadFile(crashed + "-journal"), journal);
    EXPECT_EQ(QDir(QFileInfo(crashed).path()).entryList(QDir::Files).size(), 2);
}

TEST_F(DatabaseFilesTest, RestoreTargetsNumberOnTheNameOfThePreviousCandidate) {
    const struct {
        QStringList existing;
        const char* chosen;
        const char* target;
    } cases[] = {
        {{}, "x.kiv", "x.kiv"},
        {{"x.kiv"}, "x.kiv", "x1.kiv"},
        {{"x.kiv", "x1.kiv"}, "x.kiv", "x12.kiv"},
        {{"x.kiv", "x1.kiv", "x12.kiv"}, "x.kiv", "x123.kiv"},
        {{"Backup.kiv"}, "Backup.kiv", "Backup1.kiv"},
        {{"Backup.kiv", "Backup1.kiv"}, "Backup.kiv", "Backup12.kiv"},
        // Only "*.kiv" files are listed: the copy is one.
        {{}, "Saved.db", "Saved.kiv"},
    };
    const QString elsewhere = TestEnvironment::NewFolder("elsewhere");
    for (const auto& c : cases) {
        // Clears everything but the template before each case, so only that case's existing files
        // take names.
        for (const QString& file : Files())
            if (file != "KIVDB.dat")
                QFile::remove(m_data + file);
        for (const QString& file : c.existing)
            WriteFile(m_data + file, "taken");
        // The chosen file lies in another folder; the target is always in the data folder.
        EXPECT_EQ(TDatabaseFiles(Glo().Registry()).RestoreTarget(elsewhere + "/" + c.chosen), m_data + c.target)
            << c.chosen;
    }
}

TEST_F(DatabaseFilesTest, RestoreCopiesOnlyAPalvaneDatabase) {
    const QString elsewhere = TestEnvironment::NewFolder("elsewhere");
    const QString text = WriteFile(elsewhere + "/Notes.kiv", "some notes, not a database");
    // A text file is refused before anything is copied: the folder still holds only the template.
    ExpectError([&] { TDatabaseFiles(Glo().Registry()).Restore(text); }, "EDatabaseError");
    EXPECT_EQ(Files(), QStringList({"KIVDB.dat"}));

    const QString backup = elsewhere + "/Backup.kiv";
    TDatabaseFiles::CopyDatabase(m_data + "KIVDB.dat", backup, false);
    Database("Backup.kiv");
    // Backup.kiv is taken in the data folder, so the restore goes to Backup1.kiv.
    EXPECT_EQ(TDatabaseFiles(Glo().Registry()).Restore(backup), m_data + "Backup1.kiv");
    EXPECT_TRUE(TDatabaseFiles::IsPalvaneDatabase(m_data + "Backup1.kiv"));
}

// A file that is no good is refused whole, with the reason; nothing is left in the data
// folder, and the chosen file is not changed.
TEST_F(DatabaseFilesTest, RestoreRefusesFilesThatAreNoGoodAndLeavesNothingBehind) {
    const QString triggers = TestFiles::CopyOfShipped("KIVDB.dat", "Triggers.kiv");
    TestFiles::RunSql(triggers, "CREATE TRIGGER tgWipe AFTER INSERT ON tblPlayer BEGIN DELETE "
                                "FROM tblClub; END; CREATE VIEW vwClubs AS SELECT * FROM tblClub");
    const QString view = TestFiles::CopyOfShipped("KIVDB.dat", "View.kiv");
    TestFiles::RunSql(view, "CREATE VIEW vwNames AS SELECT name_first FROM tblPlayer");
    const QString locked = TestFiles::CopyOfShipped("KIVDB.dat", "Locked.kiv");
    // An exclusive transaction on this connection keeps the file locked until the ROLLBACK at the
    // end.
    TRawConnection holder(locked);
    ASSERT_EQ(holder.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    const struct {
        QString chosen;
        const char* reason;
    } cases[] = {
        {TestFiles::DamagedDatabase(), "the file is damaged (database disk image is malformed"},
        {TestFiles::DatabaseWithRenamedColumn(),
         "it is not a Palvane database (no such column: tblClub.name_official)."},
        {triggers, "it carries triggers or views that Palvane does not make (trigger tgWipe, "
                   "view vwClubs)."},
        {view, "it carries triggers or views that Palvane does not make (view vwNames)."},
        {locked, "another program is using it. Close that program and try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const QByteArray bytes = ReadFile(c.chosen);
        try {
            TDatabaseFiles(Glo().Registry()).Restore(c.chosen);
            ADD_FAILURE() << "restored";
        } catch (const EPalvaneError& error) {
            // Each message names the chosen file's name and the reason, and ends with "Nothing was
            // restored."
            EXPECT_TRUE(error.Message().startsWith(
                QString("Palvane cannot restore \"%1\": %2")
                    .arg(QFileInfo(c.chosen).fileName(), c.reason)))
                << error.Message().toStdString();
            EXPECT_TRUE(error.Message().endsWith(" Nothing was restored."));
            EXPECT_EQ(error.ClassName(), "EDatabaseError");
        }
        // After each refusal the data folder holds only the template, and the chosen file is
        // unchanged.
        EXPECT_EQ(Files(), QStringList({"KIVDB.dat"}));
        EXPECT_EQ(ReadFile(c.chosen), bytes);
    }
    // Releases the exclusive lock before the connection closes.
    holder.Exec("ROLLBACK");
}

// A backup a crash of another program left with its journal: the copy is rolled back to
// what was committed; the chosen file and its journal stay as they were.
TEST_F(DatabaseFilesTest, RestoreOfAFileWithACrashsJournalTakesItsCommittedState) {
    const QString crashed = TestFiles::DatabaseWithHotJournal();
    const QByteArray bytes = ReadFile(crashed);
    const QByteArray journal = ReadFile(crashed + "-journal");
    const QString target = TDatabaseFiles(Glo().Registry()).Restore(crashed);
    // The copy's name comes from the chosen file's name, Crashed.kiv, and no journal comes with
    // it.
    EXPECT_EQ(target, m_data + "Crashed.kiv");
    EXPECT_EQ(Files(), QStringList({"Crashed.kiv", "KIVDB.dat"}));
    EXPECT_EQ(ReadFile(crashed), bytes);
    EXPECT_EQ(ReadFile(crashed + "-journal"), journal);
    m_store.OpenDatabaseFile(target);
    // The copy holds the committed club name, the picture rows in the journal's transaction are
    // gone, and the copy passes the integrity check.
    EXPECT_EQ(ClubOf(m_store), "Before");
    EXPECT_EQ(TRawConnection(target).Count("SELECT count(*) FROM tblPictures"), 0);
    EXPECT_EQ(TRawConnection(target).Count("SELECT count(*) FROM pragma_integrity_check WHERE "
                                           "integrity_check <> 'ok'"),
              0);
}

// A full disk is named as such, with the folder; nothing is left behind.
TEST_F(DatabaseFilesTest, AFullDiskOnNewOrRestoreSaysSoAndNamesTheFolder) {
    const QString elsewhere = TestEnvironment::NewFolder("elsewhere");
    const QString backup = elsewhere + "/Backup.kiv";
    // Written before the full-disk VFS is registered, so this backup is made normally.
    TDatabaseFiles::CopyDatabase(m_data + "KIVDB.dat", backup, false);
    // The expected folder is the data folder's absolute path in native separators, without a
    // trailing slash.
    const QString full = QString("the disk is full (no room for the database in the folder "
                                 "\"%1\").")
                             .arg(QDir::toNativeSeparators(QFileInfo(m_data).absolutePath()));
    // Lives to the end of the test, so both New and Restore write their files in the data folder
    // through it.
    TFullDiskVfs disk(m_data);
    ExpectError([] { TDatabaseFiles(Glo().Registry()).CreateDatabase("Season"); }, "EInOutError",
                "Palvane cannot create the database \"Season\": " + full);
    ExpectError([&] { TDatabaseFiles(Glo().Registry()).Restore(backup); }, "EInOutError",
                "Palvane cannot restore \"Backup.kiv\": " + full + " Nothing was restored.");
    // Neither failure leaves a partial database or journal in the data folder.
    EXPECT_EQ(Files(), QStringList({"KIVDB.dat"}));
}

// New, backed-up and restored databases hold personal data: the owner's only.
TEST_F(DatabaseFilesTest, NewBackedUpAndRestoredDatabasesAreTheOwnersOnly) {
    const QString elsewhere = TestEnvironment::NewFolder("elsewhere");
    const QString created = TDatabaseFiles(Glo().Registry()).CreateDatabase("Season");
    const QString backup = elsewhere + "/Backup.kiv";
    TDatabaseFiles::Backup(created, backup, false);
    const QString replaced = WriteFile(elsewhere + "/Replaced.kiv", "old");
    // The replaced file starts readable by others, so the replacing backup must remove that bit.
    QFile::setPermissions(replaced, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    TDatabaseFiles::Backup(created, replaced, true);
    const QString restored = TDatabaseFiles(Glo().Registry()).Restore(backup);
    for (const QString& path : {created, backup, replaced, restored})
        EXPECT_EQ(int(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser)),
                  int(QFile::ReadOwner | QFile::WriteOwner))
            << path.toStdString();
}

TEST_F(DatabaseFilesTest, SwitchingToAFileThatFailsKeepsThePreviousDatabaseOpenAndActive) {
    const QString club = Database("Club.kiv");
    OpenWithClub(club, "Still Here");
    const QString folder = TestEnvironment::NewFolder("bad");
    const QString other = folder + "/Other.kiv";
    // A valid SQLite file with one table and none of the program's tables.
    TRawConnection(other).Exec("CREATE TABLE unrelated (n INTEGER)");
    QByteArray damaged = ReadFile(club);
    damaged.replace(4096, damaged.size() - 4096, QByteArray(damaged.size() - 4096, '\x5a'));
    const QString paths[] = {
        WriteFile(folder + "/Text.kiv", "just some text, long enough to be no header at all"),
        other, folder + "/Missing.kiv", WriteFile(folder + "/Damaged.kiv", damaged)};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        // Each failing switch throws, and the store stays open on Club.kiv with its club and the
        // registry entry unchanged.
        ExpectError([&] { m_store.SwitchDatabaseFile(path); }, "EDatabaseError");
        ExpectOpenOn(club, "Still Here");
    }
    // The failed switch did not add any table to the foreign database: it still has its single
    // schema entry.
    EXPECT_EQ(TRawConnection(other).Count("SELECT count(*) FROM sqlite_master"), 1);

    const QString old = Database("Old.kiv");
    // A good file is switched to: path and registry follow, and it has the template's zero clubs.
    m_store.SwitchDatabaseFile(old);
    EXPECT_EQ(m_store.DatabaseFile(), old);
    EXPECT_EQ(Registry().ReadActiveDatabase(), old);
    EXPECT_EQ(m_store.CountClubs(), 0);
}

TEST_F(DatabaseFilesTest, SetFileDateChangesTheDateOnly) {
    const QString path = WriteFile(m_data + "Dated.kiv", "content stays");
    const QDateTime moment(QDate(2027, 3, 1), QTime(12, 30, 0));
    // Returns true and sets the modification time without changing the content.
    EXPECT_TRUE(SetFileDate(path, moment));
    EXPECT_EQ(QFileInfo(path).lastModified(), moment);
    EXPECT_EQ(ReadFile(path), "content stays");
    // For a missing file it returns false and does not create the file.
    EXPECT_FALSE(SetFileDate(m_data + "Missing.kiv", moment));
    EXPECT_FALSE(QFileInfo::exists(m_data + "Missing.kiv"));
}

} // namespace

/*
 * Tests what TDataBaseDataModule does at startup. DataModuleCreate seeds the data root from the
 * shipped share folder and picks the database to open: the registry's active path, then
 * Data/KIVDB.kiv, then Data/Demo DB.kiv. It records that choice in the registry and runs
 * housekeeping on old template names and on permissions. Each test gets a fresh root and settings
 * file from StoreTest, so a test that needs an earlier start runs DataModuleCreate on a first
 * store and closes it before making the second. SeedDataRoot, MakeDatabaseFileName and
 * BuildConnectionString are also tested directly.
 */
#include "StoreFixture.h"

#include "app/Journal.h"
#include "app/Paths.h"
#include "app/PendingNotices.h"
#include "platform/SafeFileWriter.h"
#include "store/DatabaseHousekeeping.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

using StartupTest = StoreTest;

// On a first start the supplied KIVDB.mdb ends up as KIVDB.kiv with no .mdb left behind, and the
// path of KIVDB.kiv becomes both the registry's active database and the open file.
TEST_F(StartupTest, FirstStartSeedsRootAndOpensTheSuppliedDatabaseAsDefault) {
    TDataBaseDataModule store;
    store.DataModuleCreate();
    const QString kiv = Root() + "Data/KIVDB.kiv";
    EXPECT_TRUE(QFileInfo::exists(kiv));
    EXPECT_FALSE(QFileInfo::exists(Root() + "Data/KIVDB.mdb"));
    EXPECT_TRUE(QFileInfo::exists(Root() + "Data/Demo DB.kiv"));
    EXPECT_TRUE(QFileInfo::exists(Root() + "Data/KIVDB.dat"));
    EXPECT_EQ(Registry().ReadActiveDatabase(), kiv);
    EXPECT_EQ(Registry().ReadRoot(), Root());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.DatabaseFile(), kiv);
    EXPECT_TRUE(store.IsActiveDatabase(kiv));
    EXPECT_FALSE(store.IsActiveDatabase(Root() + "Data/kivdb.kiv")); // exact comparison
    EXPECT_EQ(store.CountClubs(), 0);
    EXPECT_TRUE(QFileInfo(Root() + "Export/Templates/Management").isDir());
}

// KIVDB.kiv and KIVDB_(1).kiv are taken, so the supplied database becomes KIVDB_(2).kiv, and
// neither existing file is touched.
TEST_F(StartupTest, SuppliedDatabaseBesideAnExistingDefaultGetsTheNextFreeName) {
    WriteFile(Root() + "Data/KIVDB.kiv", "old default");
    WriteFile(Root() + "Data/KIVDB_(1).kiv", "older copy");
    // Places the supplied database in Data/ before startup, so it meets the occupied names.
    QFile::copy(TestEnvironment::ShareDir() + "Data/KIVDB.mdb", Root() + "Data/KIVDB.mdb");
    TDataBaseDataModule store;
    store.DataModuleCreate();
    const QString target = Root() + "Data/KIVDB_(2).kiv";
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(Root() + "Data/KIVDB.mdb"));
    EXPECT_EQ(ReadFile(Root() + "Data/KIVDB.kiv"), "old default");
    EXPECT_EQ(ReadFile(Root() + "Data/KIVDB_(1).kiv"), "older copy");
    EXPECT_EQ(Registry().ReadActiveDatabase(), target);
    EXPECT_EQ(store.DatabaseFile(), target);
}

// The registry still names Other.kiv after it is deleted; startup must not fail on that path but
// reopen KIVDB.kiv and record it as active.
TEST_F(StartupTest, ActivePathToADeletedFileFallsBackToTheDefaultDatabase) {
    TDataBaseDataModule first;
    first.DataModuleCreate();
    const QString other = Root() + "Data/Other.kiv";
    // KIVDB.dat is the empty template, so a copy of it is a database that opens.
    QFile::copy(Root() + "Data/KIVDB.dat", other);
    first.OpenDatabaseFile(other);
    first.CloseDatabase();
    ASSERT_EQ(Registry().ReadActiveDatabase(), other);
    QFile::remove(other);

    TDataBaseDataModule store;
    store.DataModuleCreate();
    EXPECT_EQ(Registry().ReadActiveDatabase(), Root() + "Data/KIVDB.kiv");
    EXPECT_TRUE(store.IsOpen());
}

// With no default file left, startup opens the demo database, which is known to hold more than 30
// players.
TEST_F(StartupTest, WithoutDefaultTheDemoDatabaseOpens) {
    TDataBaseDataModule first;
    first.DataModuleCreate();
    first.CloseDatabase();
    QFile::remove(Root() + "Data/KIVDB.kiv");
    TDataBaseDataModule store;
    store.DataModuleCreate();
    EXPECT_EQ(store.DatabaseFile(), Root() + "Data/Demo DB.kiv");
    EXPECT_GT(store.CountPlayers(), 30);
}

TEST_F(StartupTest, NoDatabaseAtAllReachesTheCallerAndLeavesTheStoreUsable) {
    TDataBaseDataModule first;
    first.DataModuleCreate();
    first.CloseDatabase();
    QFile::remove(Root() + "Data/KIVDB.kiv");
    QFile::remove(Root() + "Data/Demo DB.kiv");

    TDataBaseDataModule store;
    // The open error reaches the caller as EDatabaseError; the store stays closed and is not left
    // half open.
    ExpectError([&] { store.DataModuleCreate(); }, "EDatabaseError", "the file does not exist");
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(QFileInfo::exists(Root() + "Data/Demo DB.kiv")); // not created empty
    // Queries on the closed store fail rather than return empty results.
    ExpectError([&] { store.CountPlayers(); }, "EDatabaseError");
    // The user can open a database later.
    const QString later = Root() + "Data/Later.kiv";
    QFile::copy(Root() + "Data/KIVDB.dat", later);
    store.OpenDatabaseFile(later);
    EXPECT_EQ(store.CountTeams(), 0);
    EXPECT_EQ(Registry().ReadActiveDatabase(), later);
}

// A later start overwrites the template KIVDB.dat with the shipped copy, and only that template is
// checked for this. A demo database the user changed stays as it is, and the supplied .mdb is not
// laid down again.
TEST_F(StartupTest, LaterStartsRefreshOnlyWhatTheProgramNeverWrites) {
    TDataBaseDataModule first;
    first.DataModuleCreate();
    first.CloseDatabase();
    WriteFile(Root() + "Data/KIVDB.dat", "stale template");
    WriteFile(Root() + "Help/stale.txt", "kept");
    const QByteArray demo = ReadFile(Root() + "Data/Demo DB.kiv");
    WriteFile(Root() + "Data/Demo DB.kiv", "user changed");
    const QStringList helpFiles = QDir(TestEnvironment::ShareDir() + "Help").entryList(QDir::Files);

    TDataBaseDataModule store;
    store.DataModuleCreate();
    EXPECT_EQ(ReadFile(Root() + "Data/KIVDB.dat"),
              ReadFile(TestEnvironment::ShareDir() + "Data/KIVDB.dat"));
    EXPECT_EQ(ReadFile(Root() + "Data/Demo DB.kiv"), "user changed");
    EXPECT_FALSE(QFileInfo::exists(Root() + "Data/KIVDB.mdb")); // not copied again
    for (const QString& file : helpFiles)
        EXPECT_TRUE(QFileInfo::exists(Root() + "Help/" + file)) << file.toStdString();
    // Checks that the first start produced a real demo file, so the kept "user changed" text above
    // is not a trivially empty case.
    EXPECT_NE(demo, QByteArray());
}

// A first start killed part-way left Data/ with some of the shipped files and perhaps the
// temporary file of the copy that was running: the next start completes the seeding.
TEST_F(StartupTest, AnInterruptedFirstStartIsCompletedByTheNext) {
    // A shipped file already present and a hidden temporary file from the killed copy, with no
    // marker written yet.
    WriteFile(Root() + "Data/xml/MVPGSDefault.xml", "<columns/>");
    WriteFile(Root() + "Data/.KIVDB.mdb.tmp-1a2b3c4d", "half a copy");
    TDataBaseDataModule store;
    store.DataModuleCreate();
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.DatabaseFile(), Root() + "Data/KIVDB.kiv");
    EXPECT_EQ(Registry().ReadActiveDatabase(), Root() + "Data/KIVDB.kiv");
    EXPECT_FALSE(QFileInfo::exists(Root() + "Data/KIVDB.mdb"));
    // Every shipped file except KIVDB.mdb must match the share folder byte for byte afterwards;
    // the .mdb is expected only as KIVDB.kiv.
    const QDir shipped(TestEnvironment::ShareDir());
    QDirIterator files(shipped.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString relative = shipped.relativeFilePath(files.next());
        if (relative != "Data/KIVDB.mdb") {
            EXPECT_EQ(ReadFile(Root() + relative), ReadFile(shipped.filePath(relative)))
                << relative.toStdString();
        }
    }
    EXPECT_EQ(store.CountClubs(), 0);
}

// One file that cannot be copied does not stop the others; the user hears of it, and the
// next start tries again.
TEST_F(StartupTest, AFailedSeedCopyIsReportedAndRetried) {
    // Drains notices left by earlier tests, so the single notice counted below comes from this
    // seeding.
    TPendingNotices::Take();
    int renames = 0;
    // The hook makes the second Rename step fail with ENOSPC, so exactly one file's copy fails at
    // its final step.
    TSafeFileWriter::FailStep([&](TSafeFileWriter::TStep step) {
        return step == TSafeFileWriter::TStep::Rename && ++renames == 2 ? ENOSPC : 0;
    });
    TDatabaseHousekeeping::SeedDataRoot(Root(), TestEnvironment::ShareDir(), Registry());
    // Clears the hook so the retry below copies normally.
    TSafeFileWriter::FailStep({});
    const QStringList notices = TPendingNotices::Take();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("could not be copied")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("No space left on device")) << notices[0].toStdString();

    const auto count = [](const QString& folder) {
        int files = 0;
        QDirIterator all(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        for (; all.hasNext(); all.next())
            ++files;
        return files;
    };
    const int shipped = count(TestEnvironment::ShareDir());
    // Hidden files are counted too, so a leftover temporary file would break this figure. Shipped
    // minus one means the failed file and the marker are both absent and no temporary file
    // remains.
    EXPECT_EQ(count(Root()), shipped - 1); // no marker yet
    TDatabaseHousekeeping::SeedDataRoot(Root(), TestEnvironment::ShareDir(), Registry());
    // The retry copies the missing file and writes the marker: shipped plus one, with no new
    // notice.
    EXPECT_EQ(count(Root()), shipped + 1); // with the marker
    EXPECT_TRUE(TPendingNotices::Take().isEmpty());
}

// The marker file makes the root count as already seeded, so only RunHouseKeeping's renaming is
// exercised.
TEST_F(StartupTest, OldTemplateNamesMoveIntoTheManagementFolder) {
    WriteFile(Root() + "Data/marker", "no seeding");
    const QString templates = Root() + "Export/Templates/";
    WriteFile(templates + "Template_002.xsl", "space");
    WriteFile(templates + "Addresslist simple.xsl", "stray");
    TDataBaseDataModule store;
    store.RunHouseKeeping();
    // Template_002.xsl maps to "Addresslist space.xsl", which lands in Management/ and not beside
    // the old name.
    EXPECT_FALSE(QFileInfo::exists(templates + "Template_002.xsl"));
    EXPECT_FALSE(QFileInfo::exists(templates + "Addresslist space.xsl"));
    EXPECT_EQ(ReadFile(templates + "Management/Addresslist space.xsl"), "space");
    EXPECT_FALSE(QFileInfo::exists(templates + "Addresslist simple.xsl"));
}

// A user's template under an old name meets the shipped one of its new name: both stay,
// his beside it under a free name, and the journal says so. The same text is not kept
// twice.
TEST_F(StartupTest, AUsersOldTemplateIsKeptBesideTheShippedOne) {
    // Journal logging is switched on so the messages about kept files can be read back.
    CreateJournal({"-KIVLOGG"});
    const QString templates = Root() + "Export/Templates/";
    const QString management = templates + "Management/";
    WriteFile(management + "Addresslist space.xsl", "shipped space");
    WriteFile(management + "Addresslist space (yours).xsl", "kept from before");
    WriteFile(management + "Addresslist simple.xsl", "shipped simple");
    WriteFile(management + "Addresslist colors.xsl", "shipped colors");
    // Differs from the shipped space template, whose "(yours)" name is already taken, so it must
    // become "(yours 2)".
    WriteFile(templates + "Template_002.xsl", "my space");
    // Has the same text as the shipped simple template, so no copy of it is kept.
    WriteFile(templates + "Template_001.xsl", "shipped simple");
    WriteFile(templates + "Addresslist colors.xsl", "my colors");
    TDataBaseDataModule store;
    store.RunHouseKeeping();
    const QString journal = Journal()->FileName();
    FreeJournal();

    // After housekeeping no template files remain directly in Templates/.
    EXPECT_EQ(QDir(templates).entryList(QDir::Files), QStringList());
    const struct {
        const char* name;
        const char* content;
    } expected[] = {
        {"Addresslist colors (yours).xsl", "my colors"},
        {"Addresslist colors.xsl", "shipped colors"},
        {"Addresslist simple.xsl", "shipped simple"},
        {"Addresslist space (yours 2).xsl", "my space"},
        {"Addresslist space (yours).xsl", "kept from before"},
        {"Addresslist space.xsl", "shipped space"},
    };
    QStringList names;
    for (const auto& file : expected) {
        names << file.name;
        EXPECT_EQ(ReadFile(management + file.name), file.content) << file.name;
    }
    // Management/ holds exactly these six files, sorted by name.
    EXPECT_EQ(QDir(management).entryList(QDir::Files, QDir::Name), names);
    const QString lines = QString::fromUtf8(ReadFile(journal));
    EXPECT_TRUE(lines.contains("Template_002.xsl\" differs from the program's \"Addresslist "
                               "space.xsl\" and is kept beside it as"))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains("Addresslist space (yours 2).xsl")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("Addresslist colors (yours).xsl")) << lines.toStdString();
}

// The data folder and the databases in it are personal data: the owner's only.
TEST_F(StartupTest, TheDataFolderAndItsDatabasesAreTheOwnersOnly) {
    // A database readable by group and others, together with folders open to others, must all be
    // tightened to the owner alone at startup.
    WriteFile(Root() + "Data/Old.kiv", "a database an earlier version left readable");
    QFile::setPermissions(Root() + "Data/Old.kiv", QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ReadGroup | QFile::ReadOther);
    for (const QString& folder : {Root(), Root() + "Data"})
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther);
    TDataBaseDataModule store;
    store.DataModuleCreate();
    // The User flags report the current user's own access and would repeat the owner bits, so they
    // are masked out before comparing.
    const auto mode = [](const QString& path) {
        return int(QFileInfo(path).permissions() &
                   ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
    };
    for (const QString& folder : {Root(), Root() + "Data"})
        EXPECT_EQ(mode(folder), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            << folder.toStdString();
    for (const char* name : {"KIVDB.kiv", "Demo DB.kiv", "Old.kiv"})
        EXPECT_EQ(mode(Root() + "Data/" + name), int(QFile::ReadOwner | QFile::WriteOwner))
            << name;
    EXPECT_EQ(store.DatabaseFile(), Root() + "Data/KIVDB.kiv");
}

// A free name is returned unchanged; a taken one gets _(n) with the lowest free n. A taken
// Club.KIV gives Club_(1).kiv with a lower-case extension.
TEST_F(StartupTest, MakeDatabaseFileNameNumbersTakenNames) {
    const QString folder = TestEnvironment::NewFolder("names") + "/";
    EXPECT_EQ(TDataBaseDataModule::MakeDatabaseFileName(folder + "KIVDB.kiv"),
              folder + "KIVDB.kiv");
    WriteFile(folder + "KIVDB.kiv", "x");
    EXPECT_EQ(TDataBaseDataModule::MakeDatabaseFileName(folder + "KIVDB.kiv"),
              folder + "KIVDB_(1).kiv");
    WriteFile(folder + "KIVDB_(1).kiv", "x");
    EXPECT_EQ(TDataBaseDataModule::MakeDatabaseFileName(folder + "KIVDB.kiv"),
              folder + "KIVDB_(2).kiv");
    WriteFile(folder + "Club.KIV", "x");
    EXPECT_EQ(TDataBaseDataModule::MakeDatabaseFileName(folder + "Club.KIV"),
              folder + "Club_(1).kiv");
}

TEST_F(StartupTest, ConnectionStringCannotBeBentByThePath) {
    // The path holds ?, = and #, which would otherwise start a URI query or fragment. They must be
    // percent-encoded, so the only query is the store's own mode=rw.
    const QString text = TDataBaseDataModule::BuildConnectionString("/data/a?mode=rwc#x.kiv");
    EXPECT_TRUE(text.startsWith("file:/data/a%3Fmode%3Drwc%23x.kiv")) << text.toStdString();
    // In a SQLite URI, mode=rw opens read-write without creating, so a missing file is reported
    // instead of made empty.
    EXPECT_TRUE(text.endsWith("?mode=rw"));
}

} // namespace

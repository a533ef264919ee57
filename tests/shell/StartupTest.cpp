#include "app/InstanceLock.h"
#include "support/DamagedTable.h"
#include "support/RefusingFolder.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

const QString Program = QStringLiteral(PALVANE_TEST_BIN_DIR) + "/palvane";

// The program with its folders below base.
void Prepare(QProcess& process, const QString& base) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PALVANE_ROOT", base + "/root/");
    environment.insert("XDG_CONFIG_HOME", base + "/config");
    environment.insert("XDG_STATE_HOME", base + "/state");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
}

// Runs the program until its main window is up (it quits by itself then, and writes the
// message boxes it would have shown to standard error). Gives those messages.
QStringList RunUntilShown(const QString& base, const QStringList& arguments) {
    QProcess process;
    Prepare(process, base);
    process.start(Program, arguments + QStringList{"--quit-when-shown"});
    EXPECT_TRUE(process.waitForFinished(60000)) << "the program did not quit";
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
    QStringList messages;
    for (const QString& line : errors.split('\n'))
        if (line.startsWith("Message box: "))
            messages << line.mid(13);
    return messages;
}

QString JournalOf(const QString& base) {
    const QString folder = base + "/state/Velmark/Palvane/";
    const QStringList journals = QDir(folder).entryList({"KIV_Logg_*.mjf"}, QDir::Files);
    return journals.size() == 1 ? QString::fromUtf8(TestFiles::ReadFile(folder + journals.first()))
                                : QString();
}

// A changed copy of the demonstration database as the data root's default database.
void PlaceDatabase(const QString& base, const std::function<void(const QString& path)>& change) {
    const QString path = base + "/root/Data/KIVDB.kiv";
    TestFiles::WriteFile(path, TestFiles::ReadFile(TestEnvironment::ShareDir() + "Data/Demo DB.kiv"));
    change(path);
}

void Execute(const QString& path, const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(db, statement, nullptr, nullptr, &error);
    const std::string text = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << text;
}

// The program as a whole: started with the journal switch in a fresh data root, it comes
// up, shows its main window, quits and leaves the start-up lines in the journal.
TEST(Startup, ProgramStartsShowsItsWindowAndJournalsTheStartUp) {
    if (!QFileInfo(Program).isExecutable())
        FAIL() << "the program is not built";

    const QString base = TestEnvironment::NewFolder("startup");
    EXPECT_EQ(RunUntilShown(base, {"/kivlogg"}), QStringList());

    const QStringList journals =
        QDir(base + "/state/Velmark/Palvane").entryList({"KIV_Logg_*.mjf"}, QDir::Files);
    ASSERT_EQ(journals.size(), 1);
    QFile journal(base + "/state/Velmark/Palvane/" + journals.first());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(journal.readAll()).split("\r\n", Qt::SkipEmptyParts);
    static const QRegularExpression stamp(R"(^\[[^\]]+\])");
    for (QString& line : lines)
        line.remove(stamp);
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("[Start  ] Process ")) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1, 5),
              (QStringList{"[Start  ] Palvane version 1.0 initialized", "[Info   ] Splash created",
                           "[Info   ] Splash shown", "[Info   ] Mainform created",
                           "[Info   ] Application run"}));
    // The data store's start-up ran: the data root was seeded and a database opened.
    EXPECT_TRUE(QFileInfo::exists(base + "/root/Data/KIVDB.kiv"));
}

// A settings file cut short by some other program: kept aside, and the start goes on with
// fresh settings that name the database it opened.
TEST(Startup, ADamagedSettingsFileIsKeptAsideAndTheStartGoesOn) {
    if (!QFileInfo(Program).isExecutable())
        FAIL() << "the program is not built";

    const QString base = TestEnvironment::NewFolder("startup");
    const QString settings = base + "/config/Velmark/Palvane/registry.json";
    QDir().mkpath(QFileInfo(settings).absolutePath());
    const QByteArray damaged = "{ \"\\\\Software\\\\Velmark\\\\Palvane\\\\Paths\": {";
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    RunUntilShown(base, {});
    const QStringList kept =
        QDir(QFileInfo(settings).absolutePath()).entryList({"registry.json.bad-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile old(QFileInfo(settings).absolutePath() + "/" + kept.first());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), damaged);
    QFile fresh(settings);
    ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fresh.readAll().contains("KIVDB.kiv"));
}

// A database that opens but whose first read fails, while the views are built: the
// program says why once and comes up without a database, instead of aborting.
TEST(Startup, ADatabaseThatFailsWhileTheViewsAreBuiltDoesNotEndTheProgram) {
    if (!QFileInfo(Program).isExecutable())
        FAIL() << "the program is not built";
    struct Case {
        const char* name;
        std::function<void(const QString&)> change;
        const char* error; // a pattern: the store may refuse the file at open instead
    };
    const Case cases[] = {
        {"damaged data page", [](const QString& path) { DamageTable(path, "tblClub"); },
         "malformed|damaged"},
        {"renamed column",
         [](const QString& path) {
             Execute(path, "ALTER TABLE tblClub RENAME COLUMN name_official TO name_first_official");
         },
         "name_official"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = TestEnvironment::NewFolder("startup");
        ASSERT_NO_FATAL_FAILURE(PlaceDatabase(base, c.change));
        const QStringList messages = RunUntilShown(base, {"/kivlogg"});
        ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
        EXPECT_TRUE(messages[0].contains(QRegularExpression(c.error))) << messages[0].toStdString();
        EXPECT_TRUE(JournalOf(base).contains("[Info   ] Application run"));
    }
}

// A data folder nothing can be written to: one message that says so, not one per file.
TEST(Startup, ADataFolderThatCannotBeWrittenIsReportedOnce) {
    if (!QFileInfo(Program).isExecutable())
        FAIL() << "the program is not built";
    const QString base = TestEnvironment::NewFolder("startup");
    QDir().mkpath(base + "/root");
    TRefusingFolder refusing(base + "/root");
    ASSERT_TRUE(refusing.Works());
    const QStringList messages = RunUntilShown(base, {});
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].contains("cannot write to its data folder")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(base + "/root/")) << messages[0].toStdString();
}

// Two programs on one data folder: the second says the first is running, brings it
// forward and ends without touching the first's journal; a first one killed outright
// leaves a lock that does not stop the next start.
TEST(Startup, ASecondStartOnTheSameDataFolderHandsOverToTheFirst) {
    if (!QFileInfo(Program).isExecutable())
        FAIL() << "the program is not built";
    const QString base = TestEnvironment::NewFolder("startup");
    QProcess first;
    Prepare(first, base);
    first.start(Program, {"/kivlogg"});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return JournalOf(base).contains("Application run"); }, 60000))
        << first.readAllStandardError().toStdString();
    const QString firstJournal = JournalOf(base);

    const QStringList messages = RunUntilShown(base, {"/kivlogg"});
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith("Palvane is already running with the data folder"))
        << messages[0].toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return JournalOf(base).contains("brought forward"); }, 10000));
    EXPECT_TRUE(JournalOf(base).startsWith(firstJournal));
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    EXPECT_TRUE(QFileInfo::exists(base + "/root/" + TInstanceLock::LockName));
    EXPECT_EQ(RunUntilShown(base, {"/kivlogg"}), QStringList());
    EXPECT_TRUE(JournalOf(base).contains("Application run"));
    EXPECT_FALSE(JournalOf(base).contains("brought forward"));
}

// Temporary files of copies killed half-way are gone after the next start; a young one
// and the user's files stay.
TEST(Startup, LeftoversOfKilledCopiesAreRemovedAtTheNextStart) {
    if (!QFileInfo(Program).isExecutable())
        FAIL() << "the program is not built";
    const QString base = TestEnvironment::NewFolder("startup");
    const QString root = base + "/root/";
    const QString config = base + "/config/Velmark/Palvane/";
    auto make = [](const QString& path, int ageSeconds) {
        TestFiles::WriteFile(path, QByteArray(1000, 'x'));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
        return path;
    };
    const QStringList gone = {make(root + "Data/.Club.kiv.Ab12Cd.part", 7200),
                              make(root + "Data/.Club.kiv.Ab12Cd.part-journal", 7200),
                              make(root + "Pictures/KIVThumbnail_P000000001_big.jpg.partial", 7200),
                              make(config + ".registry.json.tmp-0a1b2c3d", 7200)};
    const QStringList kept = {make(root + "Data/.Club.kiv.Zz99Yy.part", 60),
                              make(root + "Data/notes.tmp", 7200)};
    RunUntilShown(base, {});
    for (const QString& path : gone)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

} // namespace

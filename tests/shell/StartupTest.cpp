#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString Program = QStringLiteral(PALVANE_TEST_BIN_DIR) + "/palvane";

// Runs the program until its main window is up, with its folders below base.
void RunUntilShown(const QString& base, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PALVANE_ROOT", base + "/root/");
    environment.insert("XDG_CONFIG_HOME", base + "/config");
    environment.insert("XDG_STATE_HOME", base + "/state");
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(Program, arguments + QStringList{"--quit-when-shown"});
    ASSERT_TRUE(process.waitForFinished(60000)) << "the program did not quit";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// The program as a whole: started with the journal switch in a fresh data root, it comes
// up, shows its main window, quits and leaves the start-up lines in the journal.
TEST(Startup, ProgramStartsShowsItsWindowAndJournalsTheStartUp) {
    if (!QFileInfo(Program).isExecutable())
        GTEST_SKIP() << "the program is not built";

    const QString base = TestEnvironment::NewFolder("startup");
    ASSERT_NO_FATAL_FAILURE(RunUntilShown(base, {"/kivlogg"}));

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
        GTEST_SKIP() << "the program is not built";

    const QString base = TestEnvironment::NewFolder("startup");
    const QString settings = base + "/config/Velmark/Palvane/registry.json";
    QDir().mkpath(QFileInfo(settings).absolutePath());
    const QByteArray damaged = "{ \"\\\\Software\\\\Velmark\\\\Palvane\\\\Paths\": {";
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    ASSERT_NO_FATAL_FAILURE(RunUntilShown(base, {}));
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

} // namespace

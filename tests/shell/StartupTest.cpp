#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The program as a whole: started with the journal switch in a fresh data root, it comes
// up, shows its main window, quits and leaves the start-up lines in the journal.
TEST(Startup, ProgramStartsShowsItsWindowAndJournalsTheStartUp) {
    const QString program = QStringLiteral(PALVANE_TEST_BIN_DIR) + "/palvane";
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "the program is not built";

    const QString base = TestEnvironment::NewFolder("startup");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PALVANE_ROOT", base + "/root/");
    environment.insert("XDG_CONFIG_HOME", base + "/config");
    environment.insert("XDG_STATE_HOME", base + "/state");
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {"/kivlogg", "--quit-when-shown"});
    ASSERT_TRUE(process.waitForFinished(60000)) << "the program did not quit";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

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

} // namespace

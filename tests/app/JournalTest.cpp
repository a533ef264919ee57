/*
 * Checks the journal. The tests cover the switch that turns it on, the file named by the day, the
 * line layout of time stamp, seven-character level and message, and how End lines report the time
 * since the latest Begin. The fixture points XDG_STATE_HOME at a new folder for each test and
 * frees the journal afterwards, so every test starts with no file and no open journal. The helpers
 * for folding line breaks and formatting elapsed time are checked on their own, without a journal.
 */
#include "app/Journal.h"
#include "app/Glo.h"
#include "app/Paths.h"
#include "support/ScopedVariable.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class JournalTest : public ::testing::Test {
protected:
    // Each test gets a journal folder of its own.
    JournalTest() : m_state("XDG_STATE_HOME", TestEnvironment::NewFolder("state")) {}
    void TearDown() override { FreeJournal(); }

    // The journal folder plus KIV_Logg_, the current date in yyyy-MM-dd form and the .mjf suffix.
    static QString ExpectedFile() {
        return TPaths::JournalFolder() + "KIV_Logg_" + QDate::currentDate().toString("yyyy-MM-dd") +
               ".mjf";
    }

    static QByteArray Contents() { return TestFiles::ReadFile(ExpectedFile()); }

    // The lines of the journal without their CR LF; fails when a line lacks it.
    static QStringList Lines() {
        const QString text = QString::fromUtf8(Contents());
        EXPECT_TRUE(text.endsWith("\r\n"));
        // Splitting leaves one empty piece after the final CR LF, and removeLast drops it.
        QStringList lines = text.split("\r\n");
        lines.removeLast();
        return lines;
    }

    // The message part of a line "[time][level] message".
    static QString MessageOf(const QString& line) { return line.mid(31); }
    // A line opens with "[", 19 characters of date and time, then "][", so the level starts at
    // index 22 and spans 7 characters; after "] " the message starts at index 31.
    static QString LevelOf(const QString& line) { return line.mid(22, 7); }

private:
    ScopedVariable m_state;
};

TEST(JournalSwitch, AcceptsMinusOrSlashInAnyCase) {
    const struct {
        const char* argument;
        bool expected;
    } cases[] = {
        {"-KIVLOGG", true},   {"/kivlogg", true},   {"-KivLogg", true},
        {"KIVLOGG", false},   {"--KIVLOGG", false}, {"-KIVLOGGS", false},
        {"\\KIVLOGG", false}, {"-", false},         {"", false},
    };
    // The switch stands second in the list, so it is found when it is not the first argument; it
    // must be minus or slash followed by exactly the word, in any case.
    for (const auto& c : cases)
        EXPECT_EQ(HasJournalSwitch({"other", c.argument}), c.expected) << c.argument;
    EXPECT_FALSE(HasJournalSwitch({}));
}

TEST_F(JournalTest, WithoutSwitchNothingIsWritten) {
    CreateJournal({"-other", "file.kiv"});
    EXPECT_EQ(Journal(), nullptr);
    WriteJournal("Palvane version 1.0 initialized", 0);
    // Without the switch not even the journal folder is created.
    EXPECT_FALSE(QDir(TPaths::JournalFolder()).exists());
}

TEST_F(JournalTest, FileIsNamedByDateAndStartsWithTheProcessLine) {
    CreateJournal({"/kivlogg"});
    ASSERT_NE(Journal(), nullptr);
    EXPECT_EQ(Journal()->FileName(), ExpectedFile());
    ASSERT_TRUE(QFile::exists(ExpectedFile()));

    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 1);
    // The first line gives the process, the version text, and two parts joined by a backslash
    // whose second part must not be empty; only the version is compared exactly.
    const QRegularExpression first(
        R"re(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\]\[Start  \] Process "([^"]+)" version "(.*)" running on "([^"\\]*)\\([^"\\]*)"$)re");
    const QRegularExpressionMatch match = first.match(lines[0]);
    ASSERT_TRUE(match.hasMatch()) << lines[0].toStdString();
    // The process name ends with the name of the test program.
    EXPECT_TRUE(match.captured(1).endsWith("tests_app"));
    EXPECT_EQ(match.captured(2), VersionText());
    EXPECT_FALSE(match.captured(4).isEmpty());
}

TEST_F(JournalTest, StartEmptiesTheFileOfTheDay) {
    QDir().mkpath(TPaths::JournalFolder());
    {
        QFile old(ExpectedFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier run\r\nof the same day\r\n");
    }
    CreateJournal({"-KIVLOGG"});
    // The earlier run's lines are gone: only the new start line and this message remain.
    WriteJournal("second start", 4);

    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(MessageOf(lines[0]).startsWith("Process \""));
    EXPECT_EQ(MessageOf(lines[1]), "second start");
}

TEST_F(JournalTest, EveryLevelWritesItsSevenCharacterName) {
    CreateJournal({"-KIVLOGG"});
    for (int level = 0; level <= 8; ++level)
        WriteJournal(QString("message %1").arg(level), level);

    const QStringList lines = Lines(); // read while open: every line is flushed at once
    // Ten lines: the start line the journal writes by itself, plus one for each level from 0 to 8.
    ASSERT_EQ(lines.size(), 10);
    // Each level name is padded with blanks to seven characters, so the messages line up.
    const QStringList names = {"Start  ", "System ", "Begin  ", "End    ", "Info   ",
                               "Warning", "Error  ", "Data   ", "Action "};
    const QRegularExpression layout(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\]\[.{7}\] .*$)");
    for (int level = 0; level <= 8; ++level) {
        const QString& line = lines[level + 1];
        EXPECT_TRUE(layout.match(line).hasMatch()) << line.toStdString();
        EXPECT_EQ(LevelOf(line), names[level]);
        EXPECT_TRUE(MessageOf(line).startsWith(QString("message %1").arg(level)));
    }
    // The time stamp is the local time of writing.
    const QDateTime stamp = QDateTime::fromString(lines[1].mid(1, 19), "yyyy-MM-dd hh:mm:ss");
    // Allows five seconds between writing the stamp and reading it here.
    EXPECT_LE(qAbs(stamp.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(JournalTest, UnknownLevelIsStillWritten) {
    CreateJournal({"-KIVLOGG"});
    WriteJournal("odd level", 9);
    WriteJournal("negative level", -1);
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    // Level 9 is written under the Info name; the line for -1 is checked only for its message.
    EXPECT_EQ(LevelOf(lines[1]), "Info   ");
    EXPECT_EQ(MessageOf(lines[1]), "odd level");
    EXPECT_EQ(MessageOf(lines[2]), "negative level");
}

TEST(JournalFolding, EveryLineBreakBecomesOneBlank) {
    const struct {
        const char* message;
        const char* expected;
    } cases[] = {
        {"no break", "no break"},
        {"a\r\nb", "a b"},
        {"a\n\rb", "a b"},
        {"a\nb\rc", "a b c"},
        // LF CR pairs go first, so CR LF CR LF leaves a lone CR and LF on each side.
        {"a\r\n\r\nb", "a   b"},
        {"a\r\n\rb", "a  b"},
        {"\nedge\r", " edge "},
    };
    // Breaks at the edges become blanks as well; the message is not trimmed.
    for (const auto& c : cases)
        EXPECT_EQ(TJournal::FoldLineBreaks(c.message), c.expected) << c.message;
}

TEST_F(JournalTest, MessageWithBreaksStaysOnOneLine) {
    CreateJournal({"-KIVLOGG"});
    WriteJournal("first\r\nsecond\nthird", 6);
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(MessageOf(lines[1]), "first second third");
}

TEST(JournalElapsed, RoundsToWholeSeconds) {
    const struct {
        qint64 milliseconds;
        const char* expected;
    } cases[] = {
        {0, "00:00:00"},      {499, "00:00:00"},       {500, "00:00:01"},
        {59'600, "00:01:00"}, {3'723'000, "01:02:03"}, {360'000'000, "100:00:00"},
    };
    // Half a second rounds up: 500 ms gives one second and 59,600 ms gives one minute; hours are
    // not limited to two digits, so 360,000,000 ms shows as 100:00:00.
    for (const auto& c : cases)
        EXPECT_EQ(TJournal::ElapsedText(c.milliseconds), c.expected) << c.milliseconds;
}

TEST_F(JournalTest, EndAppendsTheElapsedTimeOfTheLatestBegin) {
    CreateJournal({"-KIVLOGG"});
    WriteJournal("outer", 2);
    WriteJournal("inner", 2);
    // Begins stack up: this End pairs with "inner", the next with "outer", and the third finds no
    // Begin left.
    WriteJournal("inner done", 3);
    WriteJournal("", 3);
    WriteJournal("unmatched", 3);
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(MessageOf(lines[1]), "outer");
    EXPECT_EQ(MessageOf(lines[3]), "inner done - Elapsed time: 00:00:00");
    // An End with an empty message gets the elapsed text without the leading dash.
    EXPECT_EQ(MessageOf(lines[4]), "Elapsed time: 00:00:00");
    // An End without a Begin keeps its message as it is.
    EXPECT_EQ(MessageOf(lines[5]), "unmatched");
}

TEST_F(JournalTest, UnopenableFolderWritesNothingAndGoesOn) {
    // A plain file where the journal folder's parent should be: the folder cannot be made.
    const QString blocker = TestEnvironment::NewFolder("state") + "/blocker";
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ScopedVariable state("XDG_STATE_HOME", blocker);
    CreateJournal({"-KIVLOGG"});
    // A journal object still exists when its file cannot be opened; writing to it then does
    // nothing and does not fail.
    ASSERT_NE(Journal(), nullptr);
    EXPECT_FALSE(Journal()->IsOpen());
    WriteJournal("still running", 4);
    WriteJournal("begin", 2);
    WriteJournal("end", 3);
    EXPECT_FALSE(QFile::exists(ExpectedFile()));
}

} // namespace

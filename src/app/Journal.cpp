/*
 * Keeps at most one process-wide journal, created only when the start arguments carry the journal
 * switch; the free functions reach it through a static owner and do nothing while it is absent.
 * The constructor names and empties the day's file and writes a process line. Write then
 * timestamps, folds and flushes each line, and pairs every Begin-level line with the next
 * End-level line through a stack of clock readings, so the End line reports the time in between.
 */
#include "app/Journal.h"

#include "app/Glo.h"
#include "app/Paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace {

// Indexed by level; each name is padded to seven characters so the message column lines up.
const char* const levelNames[] = {"Start  ", "System ", "Begin  ", "End    ", "Info   ",
                                  "Warning", "Error  ", "Data   ", "Action "};
constexpr int levelCount = int(sizeof(levelNames) / sizeof(levelNames[0]));
constexpr int levelStart = 0;
constexpr int levelBegin = 2;
constexpr int levelEnd = 3;
constexpr int levelInfo = 4;

// Without an application object, falls back to the link the kernel keeps for the running
// executable, resolved to its real path.
QString programPath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString userName() {
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

std::unique_ptr<TJournal> theJournal;

} // namespace

TJournal::TJournal(const QString& folder, const QString& baseName)
    : m_file(FileNameFor(folder, baseName)) {
    m_clock.start();
    // Emptied at every start; a journal that cannot open its file writes nothing.
    QDir().mkpath(QFileInfo(m_file.fileName()).absolutePath());
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    Write(QStringLiteral("Process \"%1\" version \"%2\" running on \"%3\\%4\"")
              .arg(programPath(), VersionText(), QSysInfo::machineHostName(), userName()),
          levelStart);
}

QString TJournal::FileNameFor(const QString& folder, const QString& baseName) {
    QString path = folder;
    if (!path.endsWith('/'))
        path += '/';
    // The date is taken once, at construction, so a journal still running after midnight keeps
    // writing to the earlier day's file.
    return path + baseName + '_' + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".mjf");
}

QString TJournal::LevelName(int level) {
    if (level < 0 || level >= levelCount)
        level = levelInfo;
    return QString::fromLatin1(levelNames[level]);
}

QString TJournal::FoldLineBreaks(const QString& message) {
    QString text = message;
    // LF CR and CR LF go first so that each pair becomes one blank; replacing single characters
    // first would give two, so "a\r\nb" would become "a  b".
    text.replace(QStringLiteral("\n\r"), QStringLiteral(" "));
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace('\n', ' ');
    text.replace('\r', ' ');
    return text;
}

QString TJournal::ElapsedText(qint64 milliseconds) {
    // Adds 500 before dividing to round to the nearest second: 3661500 ms gives 3662 s, written
    // "01:01:02"; hours are not wrapped at 24.
    const qint64 seconds = (milliseconds + 500) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void TJournal::Write(const QString& message, int level) {
    QString text = message;
    if (level == levelBegin) {
        // Begin and End nest: End pops the latest Begin, and an End without an open Begin gets no
        // elapsed text.
        m_beginTicks.push_back(m_clock.elapsed());
    } else if (level == levelEnd && !m_beginTicks.empty()) {
        const QString elapsed = ElapsedText(m_clock.elapsed() - m_beginTicks.back());
        m_beginTicks.pop_back();
        text = text.isEmpty() ? QStringLiteral("Elapsed time: ") + elapsed
                              : text + QStringLiteral(" - Elapsed time: ") + elapsed;
    }
    if (!m_file.isOpen())
        return;
    const QString line =
        QStringLiteral("[%1][%2] %3\r\n")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                 LevelName(level), FoldLineBreaks(text));
    m_file.write(line.toUtf8());
    m_file.flush();
}

bool HasJournalSwitch(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        // Only the first character is the prefix, so "--KIVLOGG" does not match.
        if ((argument.startsWith('-') || argument.startsWith('/')) &&
            argument.mid(1).compare(QLatin1String("KIVLOGG"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CreateJournal(const QStringList& arguments) {
    if (HasJournalSwitch(arguments))
        theJournal =
            std::make_unique<TJournal>(TPaths::JournalFolder(), QStringLiteral("KIV_Logg"));
}

void FreeJournal() {
    theJournal.reset();
}

TJournal* Journal() {
    return theJournal.get();
}

void WriteJournal(const QString& message, int level) {
    if (theJournal)
        theJournal->Write(message, level);
}

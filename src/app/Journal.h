#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

// The diagnostic journal: one file per day, emptied when the program starts, one line per
// message "[time][level] message" with CR LF, flushed after every line so that a crash
// loses nothing. A journal whose file cannot be opened silently writes nothing.
class TJournal {
public:
    // Creates <folder>/<baseName>_yyyy-mm-dd.mjf anew (the folder is created when missing)
    // and writes the process line at level 0.
    TJournal(const QString& folder, const QString& baseName);

    void Write(const QString& message, int level);

    bool IsOpen() const { return m_file.isOpen(); }
    QString FileName() const { return m_file.fileName(); }

    // The seven-character name written for a level 0 to 8.
    static QString LevelName(int level);
    // Every line break (LF CR, CR LF, LF, CR) becomes one blank.
    static QString FoldLineBreaks(const QString& message);
    // Milliseconds as "hh:mm:ss", rounded to whole seconds.
    static QString ElapsedText(qint64 milliseconds);
    static QString FileNameFor(const QString& folder, const QString& baseName);

private:
    QFile m_file;
    QElapsedTimer m_clock;
    std::vector<qint64> m_beginTicks;
};

// True when an argument is "-KIVLOGG" or "/KIVLOGG" in any letter case. The list holds
// the arguments without the program path (QCoreApplication::arguments().mid(1)).
bool HasJournalSwitch(const QStringList& arguments);

// Creates the process-wide journal in TPaths::JournalFolder() when the switch is present.
void CreateJournal(const QStringList& arguments);
// Frees the process-wide journal (program end); safe to call without one.
void FreeJournal();
// The process-wide journal, or nullptr when the program runs without it.
TJournal* Journal();

// Writes one line to the process-wide journal; does nothing without it.
void WriteJournal(const QString& message, int level);

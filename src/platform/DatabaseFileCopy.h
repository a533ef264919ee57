#pragma once

#include <QString>
#include <QStringList>

// Database files read and copied by SQLite itself, each on a connection of its own.
// Copies go through SQLite's online backup: the copy is one consistent state of the
// source even while another connection writes to it (the writer waits for the copy, or
// the copy for the writer, up to the busy time-out). Failures are EPalvaneErrors of class
// "EDatabaseError" carrying SQLite's message.
class TDatabaseFileCopy {
public:
    // How long a copy waits for a writer of the source before it gives up.
    static constexpr int BusyTimeoutMs = 5000;

    // The names of the tables of a database file, read without changing the file, after
    // a quick check of its pages: a missing file, a file that is not a database or a
    // damaged one fails.
    static QStringList TableNames(const QString& path);

    // Copies the database file source into target, an absent or empty file.
    static void Copy(const QString& source, const QString& target);
};

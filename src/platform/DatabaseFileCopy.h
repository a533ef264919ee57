#pragma once

#include <QString>

#include <functional>

// Database files copied by SQLite itself, each on a connection of its own. Copies go
// through SQLite's online backup: the copy is one consistent state of the source even
// while another connection writes to it (the writer waits for the copy, or the copy for
// the writer, up to the busy time-out). Failures are EPalvaneErrors of class
// "EDatabaseError" carrying SQLite's message, or the system's for a plain file copy.
class TDatabaseFileCopy {
public:
    // How long a copy waits for a writer of the source before it gives up.
    static constexpr int BusyTimeoutMs = 5000;
    // Told the pages copied and the source's pages after every StepPages and at the end;
    // false stops the copy: Copy then throws EPalvaneError ("EAbort") and the target holds
    // no database.
    using TStep = std::function<bool(qint64 done, qint64 total)>;
    static constexpr int StepPages = 256;

    // Copies the database file source into target, an absent or empty file. A source that
    // a crash left with its journal ("hot": no program holds it) cannot be read without
    // writing to it: then the file and its journal are copied as they are and SQLite
    // rolls the copy back to its last committed state. The source stays untouched.
    static void Copy(const QString& source, const QString& target, const TStep& step = {});

    // True when a rollback journal lies beside the file, as a crash leaves it.
    static bool HasJournal(const QString& path);
};

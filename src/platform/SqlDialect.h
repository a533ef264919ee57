#pragma once

#include "platform/DatabaseEngine.h"

#include <QString>

// The few statements and texts that differ between SQL dialects. The engine gives its
// dialect; the store and the database check ask it instead of writing them out.
class TSqlDialect {
public:
    // What a failure's message says, as far as the program tells the user apart.
    enum class TErrorKind {
        Other,
        Locked,   // another program holds the database
        DiskFull, // no room to write
        Damaged,  // not a database, or its pages do not hold together
        Refused,  // the login (or the file's permissions) may not write there
    };

    virtual ~TSqlDialect() = default;

    // A SELECT of the lower-case column names of the table its one bound value names; no
    // rows when there is no such table.
    virtual QString ColumnsOfTable() const = 0;
    // A SELECT of (type, name) rows, "trigger" or "view", ordered by type and name.
    virtual QString TriggersAndViews() const = 0;
    // A SELECT whose first row reads "ok" when the database's pages hold together; else it
    // names the first fault.
    virtual QString IntegrityCheck() const = 0;
    // Run first on a connection that writes (the journal it keeps); empty when none.
    virtual QString JournalSetting() const = 0;
    // Starts a transaction that holds the write lock from the start.
    virtual QString BeginTransaction() const = 0;
    // A SELECT of one integer: the highest value of the column plus one, 1 for an empty
    // table. The caller holds the write lock, so the id stays free until its insert. Table
    // and column are the program's own names; anything but a plain name is refused.
    virtual QString NextId(const QString& table, const QString& column) const = 0;
    // What the engine opens for the database at path; nothing in the path can add options.
    virtual QString ConnectionString(const QString& path, TDatabaseEngine::TMode mode) const = 0;
    // The kind of failure a message of this database (or of the system) tells of.
    virtual TErrorKind Classify(const QString& message) const = 0;
};

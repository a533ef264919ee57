#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class TDatabaseEngine;
class TSqlDialect;

// Whether an open database is one the program can work with: its pages hold together
// (the dialect's integrity check) and it has every table and column the program's
// statements use. Checked before a file is taken into use, so that a file that opens but
// cannot be read fails there, with a message, and not later in some view.
class TDatabaseCheck {
public:
    // Fails with an EPalvaneError ("EDatabaseError") whose message is the database's own for
    // a file that cannot be read, else says what is wrong ("the file is damaged (...)", "it
    // is not a Palvane database (no such column: tblClub.name_official)"). Without
    // readPages only the first page is read: for a file known to be as it was left.
    static void Check(TDatabaseEngine& engine, bool readPages = true);

    // The names of the tables every database of the program has.
    static QStringList ProgramTableNames();

    // The table's column names in lower case; empty when there is no such table.
    static QSet<QString> ColumnsOf(TDatabaseEngine& engine, const QString& table);

    // The triggers and views of the file, as "trigger name" or "view name". The program
    // creates none, so each one came from elsewhere.
    static QStringList ForeignObjects(TDatabaseEngine& engine);

    // What the user reads for a failure of opening or checking a file: the reason after
    // "Palvane cannot open the database "...": ". The dialect tells the failures apart.
    static QString Reason(const TSqlDialect& dialect, const QString& message);
    // True for a failure that only says another program holds the file.
    static bool IsLocked(const TSqlDialect& dialect, const QString& message);
    // True for a failure because the disk is full.
    static bool IsDiskFull(const TSqlDialect& dialect, const QString& message);
};

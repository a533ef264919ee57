#pragma once

#include <QString>
#include <QStringList>

class TDatabaseEngine;

// The change history's tables and the triggers that fill them. Every insert, update and
// delete of a club's rows (club, teams, players, contacts, pictures, memberships and the
// reference tables) writes its history row in the same statement, so a change without
// its history cannot happen, nor history without its change, whoever writes. The
// triggers are made from the tables' own columns, the same on a file and on a server.
class THistorySchema {
public:
    // The history and trash tables, as a copy of a whole database takes them along.
    static QStringList TableNames();

    // The tables, when missing (a file or server database made before them).
    static void CreateTables(TDatabaseEngine& engine, bool server);
    // True when the tables and every trigger are there.
    static bool IsInstalled(TDatabaseEngine& engine, bool server);
    // Makes the tables and (again) every trigger, in one transaction.
    static void Install(TDatabaseEngine& engine, bool server);
    // Install when something is missing.
    static void Ensure(TDatabaseEngine& engine, bool server);
    // Removes the program's history triggers from a file (a restored copy, before its
    // foreign triggers are looked for; the store makes them again when it opens it).
    static void DropTriggers(TDatabaseEngine& engine);
    // Makes a file's triggers (again), in the running transaction: after DropTriggers
    // for a bulk add, before its commit, so no other connection sees the file without them.
    static void CreateTriggers(TDatabaseEngine& engine);
    // One history line ("insert", without fields) per row of a tracked table whose key is
    // at least the first id, in key order, recorded as the editor's at the database's now:
    // what a bulk add made while the triggers were dropped.
    static void RecordAdds(TDatabaseEngine& engine, const QString& table, const QString& key,
                           int firstId, const QString& editor);

    // Switches the triggers off (or on again) for the running transaction: a restore or
    // an erase writes its own history.
    static void SetRecording(TDatabaseEngine& engine, bool server, bool on);
    // The name a file's triggers record for deletes and memberships (who uses it now).
    static void SetEditor(TDatabaseEngine& engine, const QString& editor);

    // The moment the database's clock gives, as the history writes it (ISO 8601 UTC).
    static QString Now(TDatabaseEngine& engine, bool server);

private:
    static QStringList SqliteTriggers(TDatabaseEngine& engine);
    static QString PostgresTriggers(TDatabaseEngine& engine);
};

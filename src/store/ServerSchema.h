#pragma once

#include <QString>
#include <QStringList>

class TDatabaseEngine;

// The tables and reference rows of a club database on a server. The program sets up an
// empty server database itself (the SQL ships inside the program); one that holds other
// tables is not taken.
class TServerSchema {
public:
    // True when the database's schema holds no tables at all.
    static bool IsEmpty(TDatabaseEngine& engine);
    // Creates the tables, the reference rows and the triggers that announce changes
    // (TChangeAnnouncements), and sets every id sequence past the
    // highest id. Runs in the caller's transaction when there is one, else in its own.
    static void Create(TDatabaseEngine& engine);
    // The tables alone, empty (Create's first step), for rows that come from elsewhere: an
    // upload of a club's file.
    static void CreateTables(TDatabaseEngine& engine);
    // The tables of the shipped scripts, empty and without their indexes, for a whole
    // club's rows to come (an upload). Gives the statements that make the indexes: made once
    // the rows are in, they cost a fraction of keeping them up row by row.
    static QStringList CreateTablesIndexesLater(TDatabaseEngine& engine,
                                                const QStringList& scripts);
    // Sets the sequence of every identity column past the highest id its table holds, so
    // that rows that came with their ids (reference rows, an upload) are never handed out
    // again.
    static void SetSequencesPastHighestIds(TDatabaseEngine& engine);
    // A shipped SQL script as one text, without the BEGIN and COMMIT of its own: it runs
    // inside the caller's transaction.
    static QString Script(const QString& name);
    // The statements of a script, one by one, without comments: a file's engine runs one
    // at a time. The program's own scripts hold no ';' inside a text.
    static QStringList Statements(QString script);
};

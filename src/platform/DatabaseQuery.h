#pragma once

#include "platform/DatabaseQueryText.h"
#include "platform/DatabaseStampReader.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

class TDatabaseEngine;
struct sqlite3_stmt;
struct sqlite3_value;

// One SELECT, run on construction with bound values and read forward only, row by row.
// Rows are read straight from SQLite, without a value object per cell: the Qt driver's
// row cache made loading 100,000 players several times slower than the query itself.
// Values are read by position in the SELECT list or by column/alias name; a name is
// looked up once per query. A null reads as 0, the empty text or an invalid date-time.
class TDatabaseQuery {
public:
    TDatabaseQuery(TDatabaseEngine& engine, const QString& sql, const QVariantList& values = {});
    ~TDatabaseQuery();
    TDatabaseQuery(const TDatabaseQuery&) = delete;
    TDatabaseQuery& operator=(const TDatabaseQuery&) = delete;

    // Steps to the next row; false at the end.
    bool Next();

    int Int(int position) const;
    int Int(const QString& name) const;
    QString Text(int position) const;
    QString Text(const QString& name) const;
    // As Text, for columns whose short texts repeat from row to row: equal texts share one
    // string (see TDatabaseQueryText).
    QString SharedText(int position) const;
    // A stamp column (see TDatabaseStamp) or an ISO date-time text.
    QDateTime DateTime(int position) const;
    QDateTime DateTime(const QString& name) const;

    // The position of a column in the SELECT list (names compared without letter case).
    int IndexOf(const QString& name) const;

    // Ends the query early; the engine calls it for queries still open when it closes.
    void Finish();

private:
    void RequireColumn(int position) const;
    // The current row's cell. Read on this thread only: SQLite's value functions do not
    // lock the connection, which is what makes them cheaper than the column functions.
    sqlite3_value* Value(int position) const;

    TDatabaseEngine* m_engine = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    int m_columnCount = 0;
    mutable QHash<QString, int> m_positions;
    mutable TDatabaseStampReader m_stamps;
    mutable TDatabaseQueryText m_texts;
};

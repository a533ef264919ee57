#pragma once

#include "platform/DatabaseCursor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

class TDatabaseEngine;

// One SELECT, run on construction with bound values and read forward only, row by row,
// through the engine's cursor (see TDatabaseCursor); finished when it goes out of scope.
class TDatabaseQuery {
public:
    TDatabaseQuery(TDatabaseEngine& engine, const QString& sql, const QVariantList& values = {});
    ~TDatabaseQuery();
    TDatabaseQuery(const TDatabaseQuery&) = delete;
    TDatabaseQuery& operator=(const TDatabaseQuery&) = delete;

    // Steps to the next row; false at the end.
    bool Next() { return m_cursor->Next(); }

    int Int(int position) const { return m_cursor->Int(position); }
    int Int(const QString& name) const { return m_cursor->Int(name); }
    QString Text(int position) const { return m_cursor->Text(position); }
    QString Text(const QString& name) const { return m_cursor->Text(name); }
    // As Text, for columns whose short texts repeat from row to row: equal texts share one
    // string.
    QString SharedText(int position) const { return m_cursor->SharedText(position); }
    // A stamp column (see TDatabaseStamp) or an ISO date-time text.
    QDateTime DateTime(int position) const { return m_cursor->DateTime(position); }
    QDateTime DateTime(const QString& name) const { return m_cursor->DateTime(name); }

    // The cell as the database keeps it (see TDatabaseCursor::Variant).
    QVariant Variant(int position) const { return m_cursor->Variant(position); }

    // The position of a column in the SELECT list (names compared without letter case).
    int IndexOf(const QString& name) const { return m_cursor->IndexOf(name); }

    // Ends the query early.
    void Finish() { m_cursor->Finish(); }

private:
    std::unique_ptr<TDatabaseCursor> m_cursor;
};

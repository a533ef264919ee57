#pragma once

#include "platform/DatabaseCursor.h"
#include "platform/DatabaseQueryText.h"
#include "platform/DatabaseStampReader.h"

#include <QVariant>

class TSqliteEngine;
struct sqlite3_stmt;
struct sqlite3_value;

// One SELECT stepped straight on SQLite, without a value object per cell: the Qt driver's
// row cache made loading 100,000 players several times slower than the query itself.
class TSqliteCursor final : public TDatabaseCursor {
public:
    TSqliteCursor(TSqliteEngine& engine, const QString& sql, const QVariantList& values);
    ~TSqliteCursor() override;

    bool Next() override;
    void Finish() override;

    using TDatabaseCursor::DateTime;
    using TDatabaseCursor::Int;
    using TDatabaseCursor::Text;
    int Int(int position) const override;
    QString Text(int position) const override;
    QString SharedText(int position) const override;
    QDateTime DateTime(int position) const override;
    QVariant Variant(int position) const override;

protected:
    int ColumnCount() const override { return m_columnCount; }
    QString ColumnName(int position) const override;

private:
    // The current row's cell. Read on this thread only: SQLite's value functions do not
    // lock the connection, which is what makes them cheaper than the column functions.
    sqlite3_value* Value(int position) const;

    TSqliteEngine* m_engine = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    int m_columnCount = 0;
    mutable TDatabaseStampReader m_stamps;
    mutable TDatabaseQueryText m_texts;
};

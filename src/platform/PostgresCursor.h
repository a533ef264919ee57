#pragma once

#include "platform/DatabaseCursor.h"
#include "platform/DatabaseQueryText.h"
#include "platform/DatabaseStampReader.h"

#include <vector>

struct pg_result;

// The rows of one SELECT, all of them as the server sent them (text form), read in place:
// a cell costs no more than the QString made of it. Booleans read as 1 and 0, as SQLite
// keeps them; a bytea cell reads as its bytes.
class TPostgresCursor final : public TDatabaseCursor {
public:
    // Takes the result over.
    explicit TPostgresCursor(pg_result* result);
    ~TPostgresCursor() override;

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
    enum class TKind { Plain, Boolean, Bytes, Integer, Real };
    // The current row's cell, nullptr for NULL; fails outside the row or the SELECT list.
    const char* Cell(int position, int& length) const;

    pg_result* m_result = nullptr;
    int m_rowCount = 0;
    int m_row = -1;
    int m_columnCount = 0;
    std::vector<TKind> m_kinds;
    mutable TDatabaseStampReader m_stamps;
    mutable TDatabaseQueryText m_texts;
};

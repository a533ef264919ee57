#pragma once

#include "platform/DatabaseCursor.h"
#include "platform/DatabaseQueryText.h"
#include "platform/DatabaseStampReader.h"

#include <deque>
#include <exception>
#include <utility>
#include <vector>

struct pg_result;
class TPostgresEngine;

// The rows of one SELECT in the server's text form, read in place: a cell costs no more
// than the QString made of it. Booleans read as 1 and 0, as SQLite keeps them; a bytea cell
// reads as its bytes.
//
// The rows come either all at once (a result) or streamed, row by row while the server
// still sends, from a COPY ... TO STDOUT: then reading the rows and making them into
// records overlap. A streamed cursor holds its engine's connection; before the engine runs
// anything else it has the cursor read the rest of its rows (Settle).
class TPostgresCursor final : public TDatabaseCursor {
public:
    // Takes the result over.
    explicit TPostgresCursor(pg_result* result);
    // Reads the rows of the COPY the engine has started; description (taken over) is the
    // SELECT's, with its columns and their types.
    TPostgresCursor(TPostgresEngine* engine, pg_result* description);
    ~TPostgresCursor() override;

    // Reads the stream's remaining rows into memory and frees the connection; a failure is
    // kept for the Next that reaches it.
    void Settle();
    // The connection has gone: the rows not read yet are gone with it.
    void Abandon();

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
    bool NextStreamed();
    // Takes one COPY line (without its line end) as the current row, decoding in place.
    void TakeLine(char* line, int length);
    void FreeLine();
    // Reads the rest of the stream, into memory when keep is set, and ends the COPY.
    void ReadRest(bool keep);

    pg_result* m_result = nullptr;
    // Streamed: the engine while the COPY runs, the current line, its cells (offset and
    // length; -1 for NULL), the lines Settle read ahead and a failure they ended with.
    bool m_streamed = false;
    TPostgresEngine* m_engine = nullptr;
    char* m_line = nullptr;
    std::vector<std::pair<int, int>> m_cells;
    std::deque<std::pair<char*, int>> m_ahead;
    std::exception_ptr m_failure;
    int m_rowCount = 0;
    int m_row = -1;
    int m_columnCount = 0;
    std::vector<TKind> m_kinds;
    mutable TDatabaseStampReader m_stamps;
    mutable TDatabaseQueryText m_texts;
};

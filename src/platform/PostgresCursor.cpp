/*
 * Reads a PostgreSQL query's rows in one of two modes: over a complete result held in memory, or
 * streamed one COPY text line at a time from the connection. Each column's kind comes from its
 * type OID and decides how Int, Text, Variant and DateTime interpret a cell. In the streamed mode,
 * each line is decoded in place, and the cells are kept as offset/length pairs into it. m_engine
 * stays set only while the stream is open. Finish drains the stream, which the connection needs
 * before it is free. Settle keeps the remaining lines in m_ahead, and keeps any failure for Next
 * to rethrow after them.
 */
#include "platform/PostgresCursor.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseStamp.h"
#include "platform/PostgresEngine.h"

#include <libpq-fe.h>

#include <cmath>

namespace {

constexpr Oid BoolType = 16;
constexpr Oid ByteaType = 17;
constexpr Oid Int8Type = 20;
constexpr Oid Int2Type = 21;
constexpr Oid Int4Type = 23;
constexpr Oid Float4Type = 700;
constexpr Oid Float8Type = 701;
constexpr Oid NumericType = 1700;

// Whole numbers in plain decimal, most cells of an integer column, without a QString.
bool ParseInteger(const char* text, int length, qint64& number) {
    // At most 18 digits, so value * 10 cannot overflow qint64. Longer text, a '+' sign, or
    // anything else that is not a digit falls back to slower parsing (for example, "-42" gives
    // -42).
    int i = 0;
    const bool negative = length > 0 && text[0] == '-';
    if (negative)
        ++i;
    // i == length covers both empty text and a lone "-".
    if (i == length || length - i > 18)
        return false;
    qint64 value = 0;
    for (; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    number = negative ? -value : value;
    return true;
}

QByteArray Unescaped(const char* text) {
    size_t length = 0;
    // libpq turns bytea's text form into raw bytes in its own buffer. That buffer is copied and
    // then freed with PQfreemem; a null return is treated as out of memory.
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
    if (!bytes)
        TDatabaseEngine::ThrowError(QStringLiteral("Out of memory"));
    const QByteArray result(reinterpret_cast<const char*>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return result;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// COPY's text form of one cell, decoded where it stands (a decoded cell is never longer):
// backslash escapes for the control characters, the backslash itself, octal and hex bytes.
int Decode(char* cell, int length) {
    // The decoded output never passes the input position, so writing into the same buffer is
    // possible. For example, the 4 bytes a\tb (with a literal backslash) become 3 bytes: 'a', a
    // tab and 'b'.
    int out = 0;
    for (int in = 0; in < length; ++in) {
        char c = cell[in];
        if (c == '\\' && in + 1 < length) {
            c = cell[++in];
            switch (c) {
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'v': c = '\v'; break;
            case 'x':
                // \x takes one or two hex digits; \x with no hex digit after it keeps the letter
                // x.
                if (in + 1 < length && HexDigit(cell[in + 1]) >= 0) {
                    int value = HexDigit(cell[++in]);
                    if (in + 1 < length && HexDigit(cell[in + 1]) >= 0)
                        value = value * 16 + HexDigit(cell[++in]);
                    c = char(value);
                }
                break;
            default:
                // Up to three octal digits, so \101 gives 65. Any other escaped character, a
                // backslash included, stands for itself, and a backslash at the end of the cell is
                // kept.
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    for (int digits = 1; digits < 3 && in + 1 < length && cell[in + 1] >= '0' &&
                                         cell[in + 1] <= '7';
                         ++digits)
                        value = value * 8 + (cell[++in] - '0');
                    c = char(value);
                }
            }
        }
        cell[out++] = c;
    }
    return out;
}

} // namespace

TPostgresCursor::TPostgresCursor(pg_result* result)
    : m_result(result), m_rowCount(PQntuples(result)), m_columnCount(PQnfields(result)) {
    m_kinds.reserve(m_columnCount);
    // Types not listed here are read as plain text.
    for (int i = 0; i < m_columnCount; ++i) {
        const Oid type = PQftype(result, i);
        switch (type) {
        case BoolType:
            m_kinds.push_back(TKind::Boolean);
            break;
        case ByteaType:
            m_kinds.push_back(TKind::Bytes);
            break;
        case Int2Type:
        case Int4Type:
        case Int8Type:
            m_kinds.push_back(TKind::Integer);
            break;
        case Float4Type:
        case Float8Type:
        case NumericType:
            m_kinds.push_back(TKind::Real);
            break;
        default:
            m_kinds.push_back(TKind::Plain);
        }
    }
}

TPostgresCursor::TPostgresCursor(TPostgresEngine* engine, pg_result* description)
    : TPostgresCursor(description) {
    // A set m_engine marks the stream as still open on the connection.
    m_streamed = true;
    m_engine = engine;
    m_cells.reserve(m_columnCount);
}

TPostgresCursor::~TPostgresCursor() {
    // The cursor only counts as finished once Finish has drained any open stream and freed every
    // line.
    Finish();
}

void TPostgresCursor::Finish() {
    // The connection is only free once the server has sent everything.
    if (m_engine) {
        try {
            ReadRest(false);
        } catch (...) {
            // An ended cursor has no one to tell; a broken connection shows at its next use.
        }
    }
    FreeLine();
    for (const auto& [line, length] : m_ahead)
        PQfreemem(line);
    m_ahead.clear();
    m_failure = nullptr;
    PQclear(m_result);
    m_result = nullptr;
    m_rowCount = 0;
    m_columnCount = 0;
}

// Past the last row, m_row stays at m_rowCount, so further calls keep returning false.
bool TPostgresCursor::Next() {
    if (m_streamed)
        return NextStreamed();
    if (m_row >= m_rowCount)
        return false;
    ++m_row;
    return m_row < m_rowCount;
}

bool TPostgresCursor::NextStreamed() {
    // Lines kept by Settle come first. After them comes a failure met while settling, rethrown
    // once. Only then is the connection read.
    FreeLine();
    if (!m_ahead.empty()) {
        const auto [line, length] = m_ahead.front();
        m_ahead.pop_front();
        TakeLine(line, length);
        return true;
    }
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    if (!m_engine)
        return false;
    char* line = nullptr;
    const int length = PQgetCopyData(m_engine->m_connection, &line, 0);
    // A negative length ends the stream, at its end or on an error. m_engine is cleared before
    // EndStream, so Finish will not try to drain again even if EndStream throws.
    if (length < 0) {
        TPostgresEngine* engine = std::exchange(m_engine, nullptr);
        engine->EndStream();
        return false;
    }
    TakeLine(line, length);
    return true;
}

void TPostgresCursor::TakeLine(char* line, int length) {
    // The cursor now owns the line; FreeLine releases it at the next Next or in Finish.
    m_line = line;
    if (length > 0 && line[length - 1] == '\n')
        --length;
    m_cells.clear();
    int start = 0;
    // Going up to i == length closes the last cell, which has no tab after it. For example, 1,
    // tab, \N, tab, ab, newline gives the cells (0,1), (-1,0) and (5,2).
    for (int i = 0; i <= length; ++i) {
        if (i < length && line[i] != '\t')
            continue;
        const int size = i - start;
        // Only the raw two bytes \N mean NULL; a text of backslash and N arrives escaped as three
        // bytes and decodes normally.
        if (size == 2 && line[start] == '\\' && line[start + 1] == 'N')
            m_cells.emplace_back(-1, 0);
        else {
            const int decoded = Decode(line + start, size);
            // Ended as a result's cells are, for the calls that read up to a NUL; the byte
            // is at most the separator (libpq ends the line with a NUL as well).
            line[start + decoded] = '\0';
            m_cells.emplace_back(start, decoded);
        }
        start = i + 1;
    }
    if (int(m_cells.size()) != m_columnCount) {
        // The line is freed before throwing, so Cell cannot read cells that do not match the
        // columns.
        FreeLine();
        TDatabaseEngine::ThrowError(QStringLiteral("The server sent a row that does not fit "
                                                   "its columns."));
    }
}

void TPostgresCursor::FreeLine() {
    if (m_line)
        PQfreemem(m_line);
    m_line = nullptr;
    m_cells.clear();
}

void TPostgresCursor::ReadRest(bool keep) {
    // m_engine is cleared first, so the cursor no longer counts as streaming even if reading or
    // EndStream throws.
    TPostgresEngine* engine = std::exchange(m_engine, nullptr);
    char* line = nullptr;
    int length = 0;
    while ((length = PQgetCopyData(engine->m_connection, &line, 0)) >= 0) {
        if (keep)
            m_ahead.emplace_back(line, length);
        else
            PQfreemem(line);
    }
    engine->EndStream();
}

void TPostgresCursor::Settle() {
    if (!m_engine)
        return;
    try {
        // Reads the rest of the stream into memory, so Next can still return the rows after the
        // connection has moved on; a failure waits in m_failure until those rows have been read.
        ReadRest(true);
    } catch (...) {
        m_failure = std::current_exception();
    }
}

void TPostgresCursor::Abandon() {
    // The engine is forgotten without draining, so Finish leaves the connection as it is.
    m_engine = nullptr;
}

QString TPostgresCursor::ColumnName(int position) const {
    return QString::fromUtf8(PQfname(m_result, position));
}

const char* TPostgresCursor::Cell(int position, int& length) const {
    // NULL gives nullptr. A streamed cell points into m_line and stays valid only until the next
    // Next or Finish; TakeLine ended it with a NUL.
    RequireColumn(position);
    if (m_streamed) {
        if (!m_line)
            TDatabaseEngine::ThrowError(QStringLiteral("No row to read"));
        const auto [offset, size] = m_cells[position];
        length = size;
        return offset < 0 ? nullptr : m_line + offset;
    }
    if (m_row < 0 || m_row >= m_rowCount)
        TDatabaseEngine::ThrowError(QStringLiteral("No row to read"));
    if (PQgetisnull(m_result, m_row, position))
        return nullptr;
    length = PQgetlength(m_result, m_row, position);
    return PQgetvalue(m_result, m_row, position);
}

// NULL gives 0. The fast path covers plain integers; other text goes through a double that the
// cast truncates, so "2.9" gives 2, while unparseable, NaN or infinite text gives 0.
int TPostgresCursor::Int(int position) const {
    int length = 0;
    const char* text = Cell(position, length);
    if (!text)
        return 0;
    if (m_kinds[position] == TKind::Boolean)
        return text[0] == 't' ? 1 : 0;
    qint64 number = 0;
    if (ParseInteger(text, length, number))
        return static_cast<int>(number);
    // Numbers are taken from whatever the column holds, "3.0" included.
    bool ok = false;
    const double real = QByteArray(text, length).trimmed().toDouble(&ok);
    return ok && std::isfinite(real) ? static_cast<int>(real) : 0;
}

QString TPostgresCursor::Text(int position) const {
    int length = 0;
    const char* text = Cell(position, length);
    if (!text)
        return QString();
    switch (m_kinds[position]) {
    case TKind::Boolean:
        return text[0] == 't' ? QStringLiteral("1") : QStringLiteral("0");
    case TKind::Bytes: {
        // A bytea cell is unescaped first, and the raw bytes are then converted like any other
        // text.
        const QByteArray bytes = Unescaped(text);
        return TDatabaseQueryText::Convert(bytes.constData(), bytes.size());
    }
    case TKind::Plain:
    case TKind::Integer:
    case TKind::Real:
        break;
    }
    return TDatabaseQueryText::Convert(text, length);
}

QString TPostgresCursor::SharedText(int position) const {
    int length = 0;
    const char* text = Cell(position, length);
    // NULL, boolean and bytea cells need Text's conversion; all other cells go to m_texts as raw
    // bytes.
    if (!text || m_kinds[position] == TKind::Boolean || m_kinds[position] == TKind::Bytes)
        return Text(position);
    return m_texts.Shared(text, length);
}

QDateTime TPostgresCursor::DateTime(int position) const {
    int length = 0;
    const char* text = Cell(position, length);
    if (!text || m_kinds[position] == TKind::Boolean || m_kinds[position] == TKind::Bytes)
        return TDatabaseStamp::ToDateTime(Text(position));
    // The stamp reader gives the same value as TDatabaseStamp::ToDateTime for the raw text;
    // boolean and bytea cells take the general path through Text.
    return m_stamps.Read(text, length);
}

QVariant TPostgresCursor::Variant(int position) const {
    int length = 0;
    const char* text = Cell(position, length);
    if (!text)
        return QVariant();
    switch (m_kinds[position]) {
    case TKind::Boolean:
        // Booleans become the 1 or 0 that Int gives.
        return QVariant(qint64(text[0] == 't' ? 1 : 0));
    case TKind::Bytes:
        return QVariant(Unescaped(text));
    case TKind::Integer: {
        qint64 number = 0;
        // An integer that ParseInteger rejects, such as one with 19 digits, falls through and
        // stays text.
        if (ParseInteger(text, length, number))
            return QVariant(number);
        break;
    }
    case TKind::Real: {
        bool ok = false;
        const double real = QByteArray(text, length).toDouble(&ok);
        if (ok)
            return QVariant(real);
        break; // NaN and Infinity as the server spells them stay texts
    }
    case TKind::Plain:
        break;
    }
    return QVariant(QString::fromUtf8(text, length));
}

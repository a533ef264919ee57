#include "platform/PostgresCursor.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseStamp.h"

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
    int i = 0;
    const bool negative = length > 0 && text[0] == '-';
    if (negative)
        ++i;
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
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
    if (!bytes)
        TDatabaseEngine::ThrowError(QStringLiteral("Out of memory"));
    const QByteArray result(reinterpret_cast<const char*>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return result;
}

} // namespace

TPostgresCursor::TPostgresCursor(pg_result* result)
    : m_result(result), m_rowCount(PQntuples(result)), m_columnCount(PQnfields(result)) {
    m_kinds.reserve(m_columnCount);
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

TPostgresCursor::~TPostgresCursor() {
    Finish();
}

void TPostgresCursor::Finish() {
    PQclear(m_result);
    m_result = nullptr;
    m_rowCount = 0;
    m_columnCount = 0;
}

bool TPostgresCursor::Next() {
    if (m_row >= m_rowCount)
        return false;
    ++m_row;
    return m_row < m_rowCount;
}

QString TPostgresCursor::ColumnName(int position) const {
    return QString::fromUtf8(PQfname(m_result, position));
}

const char* TPostgresCursor::Cell(int position, int& length) const {
    RequireColumn(position);
    if (m_row < 0 || m_row >= m_rowCount)
        TDatabaseEngine::ThrowError(QStringLiteral("No row to read"));
    if (PQgetisnull(m_result, m_row, position))
        return nullptr;
    length = PQgetlength(m_result, m_row, position);
    return PQgetvalue(m_result, m_row, position);
}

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
    if (!text || m_kinds[position] == TKind::Boolean || m_kinds[position] == TKind::Bytes)
        return Text(position);
    return m_texts.Shared(text, length);
}

QDateTime TPostgresCursor::DateTime(int position) const {
    int length = 0;
    const char* text = Cell(position, length);
    if (!text || m_kinds[position] == TKind::Boolean || m_kinds[position] == TKind::Bytes)
        return TDatabaseStamp::ToDateTime(Text(position));
    return m_stamps.Read(text, length);
}

QVariant TPostgresCursor::Variant(int position) const {
    int length = 0;
    const char* text = Cell(position, length);
    if (!text)
        return QVariant();
    switch (m_kinds[position]) {
    case TKind::Boolean:
        return QVariant(qint64(text[0] == 't' ? 1 : 0));
    case TKind::Bytes:
        return QVariant(Unescaped(text));
    case TKind::Integer: {
        qint64 number = 0;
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

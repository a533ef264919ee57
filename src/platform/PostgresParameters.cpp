/*
 * Turns a statement with '?' places and a list of QVariants into what libpq's parameterized calls
 * take. NumberPlaces rewrites the places as $1..$n, the constructor checks the count and lets Add
 * store each value, and Bytes gives each value its bytes, type number, format and NULL flag.
 * CopyText reuses Bytes, so a value written through COPY has the text it would be bound with.
 */
#include "platform/PostgresParameters.h"

#include "platform/DatabaseEngine.h"

#include <QLocale>

namespace {

// The server's type numbers (pg_type.oid) of what goes typed.
constexpr unsigned int Int8Type = 20;
constexpr unsigned int Float8Type = 701;
constexpr unsigned int ByteaType = 17;
constexpr unsigned int UnknownType = 0;

} // namespace

QString TPostgresParameters::NumberPlaces(const QString& sql, int& count) {
    QString result;
    result.reserve(sql.size() + 16);
    count = 0;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = sql.at(i);
        // Past the end next is a null QChar, so a lone '-' or '/' at the very end is copied as an
        // ordinary character.
        const QChar next = i + 1 < size ? sql.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name runs to its closing quote; a doubled quote is one quote
            // inside it, which the loop meets as a close and a new open.
            const qsizetype end = sql.indexOf(c, i + 1);
            // An unclosed quote runs to the end of the text. Setting i to stop - 1 lets the loop's
            // ++i land just after the copied part.
            const qsizetype stop = end < 0 ? size : end + 1;
            result += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? size : end;
            result += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? size : end + 2;
            result += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('?')) {
            // For example "SELECT ? FROM t WHERE a = '?' -- ?" becomes "SELECT $1 FROM t WHERE a =
            // '?' -- ?" with count 1.
            result += QLatin1Char('$') + QString::number(++count);
        } else {
            result += c;
        }
    }
    return result;
}

TPostgresParameters::TPostgresParameters(const QString& sql, const QVariantList& values) {
    int count = 0;
    m_statement = NumberPlaces(sql, count).toUtf8();
    if (count != values.size())
        TDatabaseEngine::ThrowError(QStringLiteral("Parameter count mismatch"));
    m_values.reserve(values.size());
    for (const QVariant& value : values)
        Add(value);
    // Add took each pointer from its local QByteArray. Once every push_back is done m_values no
    // longer grows, so the pointers are taken again from the stored elements; a NULL's pointer
    // stays null.
    for (std::size_t i = 0; i < m_values.size(); ++i)
        if (m_pointers[i])
            m_pointers[i] = m_values[i].constData();
}

void TPostgresParameters::Add(const QVariant& value) {
    unsigned int type = UnknownType;
    int format = 0;
    bool isNull = false;
    const QByteArray bytes = Bytes(value, type, format, isNull);
    m_values.push_back(bytes);
    m_types.push_back(type);
    m_pointers.push_back(isNull ? nullptr : bytes.constData()); // set again once stored
    m_lengths.push_back(static_cast<int>(bytes.size()));
    m_formats.push_back(format);
}

QByteArray TPostgresParameters::Bytes(const QVariant& value, unsigned int& type, int& format,
                                      bool& isNull) {
    QByteArray bytes;
    type = UnknownType;
    format = 0;
    // A null QString does not count as NULL here: it goes on to the default branch and is bound
    // through TDatabaseEngine::BindValue.
    isNull = value.isNull() && value.typeId() != QMetaType::QString;
    if (!isNull) {
        switch (value.typeId()) {
        case QMetaType::Bool:
            bytes = value.toBool() ? "1" : "0";
            type = Int8Type;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Char:
            bytes = QByteArray::number(value.toLongLong());
            type = Int8Type;
            break;
        case QMetaType::ULongLong:
            bytes = QByteArray::number(static_cast<qint64>(value.toULongLong()));
            type = Int8Type;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            // The shortest text that reads back as the same double; "NaN" and "Infinity"
            // as the server spells them.
            bytes = QLocale::c()
                        .toString(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                        .toLatin1();
            if (bytes == "nan")
                bytes = "NaN";
            else if (bytes == "inf")
                bytes = "Infinity";
            else if (bytes == "-inf")
                bytes = "-Infinity";
            type = Float8Type;
            break;
        case QMetaType::QByteArray:
            bytes = value.toByteArray();
            type = ByteaType;
            // Format 1 sends the raw bytes, and libpq takes their count from the lengths array, so
            // zero bytes inside them are kept.
            format = 1;
            break;
        default:
            // Type 0 leaves the type to the server, which infers it from where the $n stands.
            bytes = TDatabaseEngine::BindValue(value).toString().toUtf8();
            break;
        }
    }
    return bytes;
}

QByteArray TPostgresParameters::CopyText(const QVariant& value) {
    unsigned int type = UnknownType;
    int format = 0;
    bool isNull = false;
    QByteArray bytes = Bytes(value, type, format, isNull);
    // NULL is returned before escaping, so its backslash stays single and COPY reads it as the
    // NULL marker.
    if (isNull)
        return QByteArrayLiteral("\\N");
    // Binary bytes are written as bytea's hex text.
    if (format == 1)
        bytes = QByteArrayLiteral("\\x") + bytes.toHex();
    QByteArray text;
    text.reserve(bytes.size());
    for (const char c : std::as_const(bytes)) {
        switch (c) {
        case '\\':
            text += "\\\\";
            break;
        case '\t':
            text += "\\t";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        default:
            text += c;
        }
    }
    return text;
}

/*
 * Prepares one SELECT on the engine's SQLite handle, binds its values with the statement cache's
 * Bind, and registers with the engine so that Close can finish it first. Next steps one row at a
 * time. Int, Text, SharedText, DateTime and Variant each fetch the current row's cell through
 * Value and convert it by SQLite's storage type. Finish unregisters and finalizes, and it can run
 * twice: from the engine's Close and again from the destructor. Failures throw through
 * TDatabaseEngine::ThrowError.
 */
#include "platform/SqliteCursor.h"

#include "platform/DatabaseStamp.h"
#include "platform/SqliteEngine.h"
#include "platform/SqliteStatementCache.h"

#include <sqlite3.h>

#include <cmath>

namespace {

// Reads the connection's latest error text, so it must be called straight after the failing call,
// before another call on db replaces it.
[[noreturn]] void ThrowSqliteError(sqlite3* db) {
    TDatabaseEngine::ThrowError(QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

TSqliteCursor::TSqliteCursor(TSqliteEngine& engine, const QString& sql,
                             const QVariantList& values) {
    sqlite3* db = engine.Handle();
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) !=
            SQLITE_OK ||
        !m_statement) {
        // A throwing constructor runs no destructor, so each failure path finalizes here itself;
        // finalizing a null statement does nothing.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        // Text holding only whitespace or a comment prepares to a null statement with SQLITE_OK,
        // so SQLite has no message to give and this one is used instead.
        if (sqlite3_errcode(db) == SQLITE_OK)
            TDatabaseEngine::ThrowError(QStringLiteral("Not a statement: %1").arg(sql));
        ThrowSqliteError(db);
    }
    // A wrong count is refused before anything is bound. For example, two values for "WHERE id =
    // ?" throw, and so does one value too few, which would otherwise leave a parameter as NULL.
    if (values.size() != sqlite3_bind_parameter_count(m_statement)) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        TDatabaseEngine::ThrowError(QStringLiteral("Parameter count mismatch"));
    }
    for (int i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so value i goes to place i + 1.
        if (TSqliteStatementCache::Bind(m_statement, i + 1, values[i]) != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            ThrowSqliteError(db);
        }
    }
    m_columnCount = sqlite3_column_count(m_statement);
    // The engine is kept and told of the cursor only after every check has passed, so a throwing
    // constructor leaves nothing in the engine's list.
    m_engine = &engine;
    engine.Register(this);
}

TSqliteCursor::~TSqliteCursor() {
    Finish();
}

// With m_engine null a second call skips Unregister, and finalizing the null statement does
// nothing.
void TSqliteCursor::Finish() {
    if (m_engine)
        m_engine->Unregister(this);
    m_engine = nullptr;
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_columnCount = 0;
}

bool TSqliteCursor::Next() {
    // After Finish the cursor reports no more rows instead of stepping a null statement.
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE) {
        // Ends the statement's read, so a pending commit of this connection goes through.
        sqlite3_reset(m_statement);
        return false;
    }
    // Any other result, such as a busy or damaged file, throws; the connection is found from the
    // statement because only the engine pointer is kept.
    ThrowSqliteError(sqlite3_db_handle(m_statement));
}

QString TSqliteCursor::ColumnName(int position) const {
    return QString::fromUtf8(sqlite3_column_name(m_statement, position));
}

sqlite3_value* TSqliteCursor::Value(int position) const {
    // RequireColumn checks the position before SQLite reads the cell.
    RequireColumn(position);
    return sqlite3_column_value(m_statement, position);
}

// NULL reads as 0. A float is cut toward zero, so 2.9 gives 2, and NaN or infinity gives 0.
int TSqliteCursor::Int(int position) const {
    sqlite3_value* value = Value(position);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return static_cast<int>(sqlite3_value_int64(value));
    case SQLITE_FLOAT: {
        const double real = sqlite3_value_double(value);
        return std::isfinite(real) ? static_cast<int>(real) : 0;
    }
    default:
        break;
    }
    // Numbers are taken from whatever the column holds, "3.0" included.
    const QString text = Text(position).trimmed();
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok)
        return number;
    const double real = text.toDouble(&ok);
    return ok && std::isfinite(real) ? static_cast<int>(real) : 0;
}

QString TSqliteCursor::Text(int position) const {
    sqlite3_value* value = Value(position);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_value_double(value), 'g', QLocale::FloatingPointShortest);
    default: {
        // The text is asked for before its byte count, so the count is that of the UTF-8 text just
        // made.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return TDatabaseQueryText::Convert(text, sqlite3_value_bytes(value));
    }
    }
}

// Only TEXT cells go through m_texts; any other type falls back to Text.
QString TSqliteCursor::SharedText(int position) const {
    sqlite3_value* value = Value(position);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return Text(position);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return m_texts.Shared(text, sqlite3_value_bytes(value));
}

// TEXT cells are read from their raw bytes by m_stamps; any other type is first written as text,
// then parsed by TDatabaseStamp::ToDateTime.
QDateTime TSqliteCursor::DateTime(int position) const {
    sqlite3_value* value = Value(position);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return TDatabaseStamp::ToDateTime(Text(position));
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return m_stamps.Read(text, sqlite3_value_bytes(value));
}

QVariant TSqliteCursor::Variant(int position) const {
    sqlite3_value* value = Value(position);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        // Integers stay 64-bit here, unlike in Int.
        return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_BLOB: {
        const void* bytes = sqlite3_value_blob(value);
        const int size = sqlite3_value_bytes(value);
        // An empty blob stays a blob, not a null.
        return QVariant(bytes ? QByteArray(static_cast<const char*>(bytes), size)
                              : QByteArray(""));
    }
    default:
        // Text cells are converted as in Text.
        return QVariant(Text(position));
    }
}

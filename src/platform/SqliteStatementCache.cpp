/*
 * Keeps one prepared statement per SQL text in m_statements, each stamped with a rising use
 * counter. Prepare hands back a kept statement, or it prepares and stores a new one, first
 * dropping the least recently used when the map is full. After each run, callers reset a statement
 * through Release instead of finalizing it. Clear finalizes every statement and must come before
 * the connection closes. Bind and BindText turn Qt values into SQLite's storage types.
 */
#include "platform/SqliteStatementCache.h"

#include "platform/DatabaseEngine.h"

#include <QStringEncoder>

#include <sqlite3.h>

sqlite3_stmt* TSqliteStatementCache::Prepare(sqlite3* db, const QString& sql) {
    // A hit only moves the statement's stamp up; the statement is in the state Release left it in.
    if (const auto found = m_statements.find(sql); found != m_statements.end()) {
        found->lastUse = ++m_uses;
        return found->statement;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, &tail) !=
        SQLITE_OK) {
        // The message is taken before finalize, so it is the one the prepare left.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        TDatabaseEngine::ThrowError(message);
    }
    // Text holding only whitespace or a comment prepares to no statement.
    if (!statement)
        TDatabaseEngine::ThrowError(QStringLiteral("Not a statement: %1").arg(sql));
    // The tail points past the first statement. "SELECT 1;" leaves only whitespace and is
    // accepted, while "DELETE FROM a; DELETE FROM b" is refused instead of running only its first
    // part.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(statement);
        TDatabaseEngine::ThrowError(
            QStringLiteral("Unable to execute multiple statements at a time"));
    }
    // When the map is full, the least recently used statement is finalized before the new one is
    // stored.
    if (m_statements.size() >= m_capacity)
        DropOldest();
    m_statements.insert(sql, {statement, ++m_uses});
    return statement;
}

void TSqliteStatementCache::Release(sqlite3_stmt* statement) {
    // Reset ends the run and lets go of its locks. Clearing the bindings sets every parameter back
    // to NULL, so no value from the last run carries into the next.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// Each Prepare gives a higher stamp, so the lowest stamp marks the least recently used statement.
// For example, with stamps 3, 7 and 5, the statement stamped 3 is dropped.
void TSqliteStatementCache::DropOldest() {
    auto oldest = m_statements.begin();
    for (auto entry = m_statements.begin(); entry != m_statements.end(); ++entry)
        if (entry->lastUse < oldest->lastUse)
            oldest = entry;
    // Only an empty map gets here with end().
    if (oldest == m_statements.end())
        return;
    sqlite3_finalize(oldest->statement);
    m_statements.erase(oldest);
}

void TSqliteStatementCache::Clear() {
    // SQLite closes no connection that still holds statements, so every kept one is finalized.
    for (const TEntry& entry : std::as_const(m_statements))
        sqlite3_finalize(entry.statement);
    m_statements.clear();
}

int TSqliteStatementCache::Bind(sqlite3_stmt* statement, int place, const QVariant& value) {
    // A null QVariant binds as NULL, whatever its type.
    if (value.isNull())
        return sqlite3_bind_null(statement, place);
    switch (value.typeId()) {
    case QMetaType::Int: // the most common by far; read as it is, without a conversion
        return sqlite3_bind_int64(statement, place, *static_cast<const int*>(value.constData()));
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
        return sqlite3_bind_int64(statement, place, value.toLongLong());
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(statement, place,
                                  static_cast<sqlite3_int64>(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, place, value.toDouble());
    case QMetaType::QByteArray: {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because this local array is gone once the
        // function returns.
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, place, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    default:
        // Anything else, dates included, binds as the text toString gives.
        return BindText(statement, place, value.toString());
    }
}

int TSqliteStatementCache::BindText(sqlite3_stmt* statement, int place, const QString& text) {
    // What BindValue changes (a lone surrogate) is rare: looked for before a copy is made.
    if (!QStringView(text).isValidUtf16())
        return BindText(statement, place, TDatabaseEngine::BindValue(text).toString());
    // UTF-8, the file's own encoding (SQLite's own conversion of UTF-16 is slower), written
    // straight into memory SQLite takes over rather than copies. A null text is the empty one.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    // requiredSpace gives the most bytes UTF-8 can take for this length. The extra byte keeps an
    // empty text from asking for zero bytes, for which sqlite3_malloc64 gives null.
    auto* bytes = static_cast<char*>(sqlite3_malloc64(encoder.requiredSpace(text.size()) + 1));
    // The caller throws on any result but SQLITE_OK.
    if (!bytes)
        return SQLITE_NOMEM;
    const char* end = encoder.appendToBuffer(bytes, text);
    // The length is the bytes actually written, not the space reserved. sqlite3_free hands the
    // buffer to SQLite, which frees it when done with it, also when the bind fails.
    return sqlite3_bind_text64(statement, place, bytes, sqlite3_uint64(end - bytes), sqlite3_free,
                               SQLITE_UTF8);
}

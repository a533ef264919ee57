/*
 * Opens the file through Qt's QSQLITE driver under a connection name of its own, then takes
 * SQLite's raw handle from the driver and runs everything else on that handle. Execute and
 * ExecuteRow both go through Run: it takes a kept statement from m_statements, binds the values,
 * steps once through Step and resets the statement. OpenCursor makes cursors, which register
 * themselves. Close finishes cursors and finalizes kept statements before the Qt connection
 * closes. Only Step updates m_changedRows and m_lastInsertId.
 */
#include "platform/SqliteEngine.h"

#include "platform/DatabaseRow.h"
#include "platform/SqliteCursor.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>

#include <memory>

#include <sqlite3.h>

namespace {
// Qt keeps connections by name for the whole process, so each engine takes the next number, as in
// palvane-db-0 and palvane-db-1. Relaxed ordering is enough, because only the numbers being
// distinct matters.
QAtomicInt g_connectionCounter;
} // namespace

TSqliteEngine::TSqliteEngine()
    : m_connectionName(
          QStringLiteral("palvane-db-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))) {}

// Close runs first, so no statement or transaction is left on the connection that removeDatabase
// then drops from Qt's registry.
TSqliteEngine::~TSqliteEngine() {
    Close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void TSqliteEngine::Open(const QString& path, TMode mode) {
    // Any file already open is closed first, so one engine holds at most one file.
    Close();
    // The Qt connection is reused across opens; false keeps database() from opening it under the
    // old name.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_dialect.ConnectionString(path, mode));
    // OPEN_URI makes the driver read the file: URI with its mode. The busy timeout waits up to
    // 5000 ms for another program's lock before failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db.close();
        ThrowError(error);
    }
    const QVariant handle = db.driver()->handle();
    // Only a driver handle whose type is named "sqlite3*" is read as SQLite's handle; any other
    // leaves m_db null, and the open fails.
    m_db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(handle.constData())
               : nullptr;
    m_path = path;
    if (!m_db) {
        Close();
        TDatabaseEngine::ThrowError(QStringLiteral("No database is open."));
    }
    // The journal setting is only for a connection that writes.
    if (mode == TMode::ReadOnly)
        return;
    try {
        // Touches the file, so a file that is not a database fails here.
        Execute(m_dialect.JournalSetting());
    } catch (...) {
        // A failed setting closes the file again, so a failed Open leaves the engine closed rather
        // than half open.
        Close();
        throw;
    }
}

void TSqliteEngine::Close() {
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    // Each Finish unregisters its cursor, so this loop shrinks the list until it is empty; looping
    // over the list directly would change it during the loop.
    while (!m_cursors.isEmpty())
        m_cursors.constLast()->Finish();
    // SQLite closes no connection that still holds statements.
    m_statements.Clear();
    // An open transaction is rolled back on the raw handle before the handle is dropped; its
    // result is not checked.
    if (m_db && InTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_db = nullptr;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.close();
    ForgetTransaction();
    m_path.clear();
}

bool TSqliteEngine::IsOpen() const {
    return m_db != nullptr;
}

QSqlDatabase TSqliteEngine::Connection() const {
    RequireOpen();
    return QSqlDatabase::database(m_connectionName, false);
}

// Throws rather than giving null, so callers such as the cursor's constructor need no check of
// their own.
sqlite3* TSqliteEngine::Handle() const {
    if (!m_db)
        TDatabaseEngine::ThrowError(QStringLiteral("No database is open."));
    return m_db;
}

void TSqliteEngine::RequireOpen() const {
    if (!IsOpen())
        TDatabaseEngine::ThrowError(QStringLiteral("No database is open."));
}

template <class TBind>
void TSqliteEngine::Run(const QString& sql, qsizetype count, TBind&& bind) {
    sqlite3* db = Handle();
    sqlite3_stmt* statement = m_statements.Prepare(db, sql);
    // Back to its first state however this ends, so that it holds no lock and no value.
    const std::unique_ptr<sqlite3_stmt, void (*)(sqlite3_stmt*)> release(
        statement, TSqliteStatementCache::Release);
    // The count is checked before binding, since SQLite would leave a missing parameter NULL
    // without an error.
    if (count != sqlite3_bind_parameter_count(statement))
        TDatabaseEngine::ThrowError(QStringLiteral("Parameter count mismatch"));
    for (int i = 0; i < count; ++i)
        if (bind(statement, i) != SQLITE_OK)
            TDatabaseEngine::ThrowError(QString::fromUtf8(sqlite3_errmsg(db)));
    Step(db, statement);
}

void TSqliteEngine::Execute(const QString& sql, const QVariantList& values) {
    // Indexes from Run start at 0, and SQLite's places start at 1.
    Run(sql, values.size(), [&values](sqlite3_stmt* statement, int i) {
        return TSqliteStatementCache::Bind(statement, i + 1, values[i]);
    });
}

void TSqliteEngine::ExecuteRow(const QString& sql, const TDatabaseRow& row) {
    // A cell with text binds as text; otherwise its number binds as a 64-bit integer.
    Run(sql, row.Size(), [&row](sqlite3_stmt* statement, int i) {
        const TDatabaseRow::TCell& cell = row.At(i);
        return cell.text ? TSqliteStatementCache::BindText(statement, i + 1, *cell.text)
                         : sqlite3_bind_int64(statement, i + 1, cell.number);
    });
}

void TSqliteEngine::Step(sqlite3* db, sqlite3_stmt* statement) {
    // Cleared first, so a failed step reports no changed rows.
    m_changedRows = 0;
    // One step, as the Qt driver took: a statement that gives rows gives its first.
    const int result = sqlite3_step(statement);
    if (result != SQLITE_DONE && result != SQLITE_ROW)
        TDatabaseEngine::ThrowError(QString::fromUtf8(sqlite3_errmsg(db)));
    // SQLite counts the last INSERT, UPDATE or DELETE on the connection, so after a SELECT this
    // still holds the earlier statement's count.
    m_changedRows = qMax(0, sqlite3_changes(db));
    // A zero is not stored, so LastInsertId keeps the last id the connection produced.
    if (const qint64 id = sqlite3_last_insert_rowid(db))
        m_lastInsertId = id;
}

std::unique_ptr<TDatabaseCursor> TSqliteEngine::OpenCursor(const QString& sql,
                                                          const QVariantList& values) {
    // The cursor holds a reference to this engine, and Close finishes it if it is still open.
    return std::make_unique<TSqliteCursor>(*this, sql, values);
}

void TSqliteEngine::ThrowError(const QSqlError& error) {
    // The database's own words come first; the general text is used when there are none.
    QString message = error.databaseText();
    if (message.isEmpty())
        message = error.text();
    TDatabaseEngine::ThrowError(message);
}

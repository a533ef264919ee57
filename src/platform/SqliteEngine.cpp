#include "platform/SqliteEngine.h"

#include "platform/SqliteCursor.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {
QAtomicInt g_connectionCounter;
} // namespace

TSqliteEngine::TSqliteEngine()
    : m_connectionName(
          QStringLiteral("palvane-db-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))) {}

TSqliteEngine::~TSqliteEngine() {
    Close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void TSqliteEngine::Open(const QString& path, TMode mode) {
    Close();
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(m_dialect.ConnectionString(path, mode));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db.close();
        ThrowError(error);
    }
    m_path = path;
    if (mode == TMode::ReadOnly)
        return;
    try {
        // Touches the file, so a file that is not a database fails here.
        Execute(m_dialect.JournalSetting());
    } catch (...) {
        Close();
        throw;
    }
}

void TSqliteEngine::Close() {
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    while (!m_cursors.isEmpty())
        m_cursors.constLast()->Finish();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen()) {
        if (InTransaction())
            db.exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    ForgetTransaction();
    m_path.clear();
}

bool TSqliteEngine::IsOpen() const {
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TSqliteEngine::Connection() const {
    RequireOpen();
    return QSqlDatabase::database(m_connectionName, false);
}

sqlite3* TSqliteEngine::Handle() const {
    const QVariant handle = Connection().driver()->handle();
    sqlite3* db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                      ? *static_cast<sqlite3* const*>(handle.constData())
                      : nullptr;
    if (!db)
        TDatabaseEngine::ThrowError(QStringLiteral("No database is open."));
    return db;
}

void TSqliteEngine::RequireOpen() const {
    if (!IsOpen())
        TDatabaseEngine::ThrowError(QStringLiteral("No database is open."));
}

void TSqliteEngine::Execute(const QString& sql, const QVariantList& values) {
    QSqlQuery query(Connection());
    if (!query.prepare(sql))
        ThrowError(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(BindValue(value));
    m_changedRows = 0;
    if (!query.exec())
        ThrowError(query.lastError());
    m_changedRows = qMax(0, query.numRowsAffected());
    const QVariant id = query.lastInsertId();
    if (id.isValid())
        m_lastInsertId = id.toLongLong();
}

std::unique_ptr<TDatabaseCursor> TSqliteEngine::OpenCursor(const QString& sql,
                                                          const QVariantList& values) {
    return std::make_unique<TSqliteCursor>(*this, sql, values);
}

void TSqliteEngine::ThrowError(const QSqlError& error) {
    QString message = error.databaseText();
    if (message.isEmpty())
        message = error.text();
    TDatabaseEngine::ThrowError(message);
}

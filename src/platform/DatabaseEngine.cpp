#include "platform/DatabaseEngine.h"

#include "platform/DatabaseQuery.h"
#include "platform/PalvaneError.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {
QAtomicInt g_connectionCounter;
} // namespace

TDatabaseEngine::TDatabaseEngine()
    : m_connectionName(
          QStringLiteral("palvane-db-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))) {}

TDatabaseEngine::~TDatabaseEngine() {
    Close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void TDatabaseEngine::Open(const QString& path, TMode mode) {
    Close();
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(ConnectionString(path, mode));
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
        // Touches the file, so a file that is not a database fails here; the rollback
        // journal keeps a database one file for copy, backup and restore.
        Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (...) {
        Close();
        throw;
    }
}

QString TDatabaseEngine::ConnectionString(const QString& path, TMode mode) {
    // mode=rw: SQLite refuses a missing file rather than creating an empty one. The path
    // is percent-encoded, so no character of it can add URI parameters.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(absolute, "/")) +
           (mode == TMode::ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
}

QVariant TDatabaseEngine::BindValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return value;
    QString text = value.toString();
    if (text.isNull())
        return QVariant(QString(""));
    // A lone surrogate cannot be written as UTF-8; it is stored as U+FFFD rather than
    // as the '?' Qt would turn it into.
    if (!QStringView(text).isValidUtf16()) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
                text.at(i + 1).isLowSurrogate())
                ++i;
            else if (text.at(i).isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
        return QVariant(text);
    }
    return value;
}

void TDatabaseEngine::Close() {
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    while (!m_queries.isEmpty())
        m_queries.constLast()->Finish();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen()) {
        if (m_inTransaction)
            db.exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    m_inTransaction = false;
    m_path.clear();
}

bool TDatabaseEngine::IsOpen() const {
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TDatabaseEngine::Connection() const {
    RequireOpen();
    return QSqlDatabase::database(m_connectionName, false);
}

void TDatabaseEngine::RequireOpen() const {
    if (!IsOpen())
        ThrowError(QStringLiteral("No database is open."));
}

void TDatabaseEngine::Execute(const QString& sql, const QVariantList& values) {
    QSqlQuery query(Connection());
    if (!query.prepare(sql))
        ThrowError(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(BindValue(value));
    if (!query.exec())
        ThrowError(query.lastError());
    const QVariant id = query.lastInsertId();
    if (id.isValid())
        m_lastInsertId = id.toLongLong();
}

bool TDatabaseEngine::IsPlainName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

void TDatabaseEngine::AppendRow(const QString& table, const TColumnValues& columns) {
    QStringList names;
    QStringList places;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        if (!IsPlainName(name))
            ThrowError(QStringLiteral("Invalid column name: %1").arg(name));
        names << name;
        places << QStringLiteral("?");
        values << value;
    }
    if (!IsPlainName(table))
        ThrowError(QStringLiteral("Invalid table name: %1").arg(table));
    Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
            values);
}

void TDatabaseEngine::BeginTransaction() {
    Execute(QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
    ++m_transactionSerial;
}

void TDatabaseEngine::Commit() {
    Execute(QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void TDatabaseEngine::Rollback() {
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    Execute(QStringLiteral("ROLLBACK"));
}

QString TDatabaseEngine::BeginSavepoint() {
    if (!m_inTransaction)
        ThrowError(QStringLiteral("A savepoint needs a running transaction."));
    // The engine makes the name, so it can go into the statement as it is.
    const QString name = QStringLiteral("palvane_savepoint_%1").arg(++m_savepointCounter);
    Execute(QStringLiteral("SAVEPOINT ") + name);
    return name;
}

void TDatabaseEngine::ReleaseSavepoint(const QString& name) {
    if (!IsPlainName(name))
        ThrowError(QStringLiteral("Invalid savepoint name: %1").arg(name));
    Execute(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void TDatabaseEngine::RollbackToSavepoint(const QString& name) {
    if (!IsPlainName(name))
        ThrowError(QStringLiteral("Invalid savepoint name: %1").arg(name));
    Execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    Execute(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void TDatabaseEngine::ThrowError(const QSqlError& error) {
    QString message = error.databaseText();
    if (message.isEmpty())
        message = error.text();
    ThrowError(message);
}

void TDatabaseEngine::ThrowError(const QString& message) {
    throw EPalvaneError(message, QStringLiteral("EDatabaseError"));
}

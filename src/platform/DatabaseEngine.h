#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <utility>

class QSqlError;
class TDatabaseQuery;

// One connection to one SQLite database file. Statements take their values as bound
// parameters ('?' places), so no value ever changes what a statement does. Every
// failure is an EPalvaneError of class "EDatabaseError" carrying SQLite's own message.
class TDatabaseEngine {
public:
    using TColumnValues = QList<std::pair<QString, QVariant>>;

    TDatabaseEngine();
    ~TDatabaseEngine();
    TDatabaseEngine(const TDatabaseEngine&) = delete;
    TDatabaseEngine& operator=(const TDatabaseEngine&) = delete;

    enum class TMode { ReadWrite, ReadOnly };

    // Opens an existing database file; a missing file or a file that is not a database
    // fails instead of being created or accepted. Read-only leaves the file as it is: a
    // journal left by a crash is not rolled back then, and the first read fails.
    void Open(const QString& path, TMode mode = TMode::ReadWrite);
    void Close();
    bool IsOpen() const;
    QString FilePath() const { return m_path; }

    // The text the connection is opened with: a SQLite URI that refuses a missing file.
    static QString ConnectionString(const QString& path, TMode mode = TMode::ReadWrite);
    // Texts are never stored as NULL: a null QString binds as the empty text, so that
    // comparisons with '' find it, as they find an empty text written by hand. A lone
    // UTF-16 surrogate binds as U+FFFD.
    static QVariant BindValue(const QVariant& value);

    // Runs one statement that returns no rows.
    void Execute(const QString& sql, const QVariantList& values = {});
    // The key SQLite gave the row of the last INSERT run through Execute or AppendRow.
    qint64 LastInsertId() const { return m_lastInsertId; }

    // Appends one row to a table, setting the named columns; a QByteArray value is
    // stored as a blob. Table and column names come from the program, never from input.
    void AppendRow(const QString& table, const TColumnValues& columns);
    // A table or column name that can go into a statement's text as it is.
    static bool IsPlainName(const QString& name);

    // Transactions take the write lock at once (BEGIN IMMEDIATE), so that reading a
    // maximum and inserting the next id cannot interleave with another program.
    void BeginTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }
    // Counts the transactions begun on this connection, so that a guard can tell its own
    // transaction from a later one (after a close and an open, for instance).
    quint64 TransactionSerial() const { return m_transactionSerial; }

    // A savepoint nests a part of the running transaction: rolling back to it undoes only
    // what came after it. BeginSavepoint gives the name to release or roll back to.
    QString BeginSavepoint();
    void ReleaseSavepoint(const QString& name);
    // Undoes what came after the savepoint and releases it.
    void RollbackToSavepoint(const QString& name);

    // For TDatabaseQuery.
    QSqlDatabase Connection() const;
    // Queries still open when the connection closes are finished first, as a closed
    // connection cannot hold statements.
    void RegisterQuery(TDatabaseQuery* query) { m_queries.append(query); }
    void UnregisterQuery(TDatabaseQuery* query) { m_queries.removeOne(query); }
    [[noreturn]] static void ThrowError(const QSqlError& error);
    [[noreturn]] static void ThrowError(const QString& message);

private:
    void RequireOpen() const;

    QString m_connectionName;
    QString m_path;
    qint64 m_lastInsertId = 0;
    bool m_inTransaction = false;
    quint64 m_transactionSerial = 0;
    quint64 m_savepointCounter = 0;
    QList<TDatabaseQuery*> m_queries;
};

#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>

class TDatabaseCursor;
class TDatabaseRow;
class TSqlDialect;

// One connection to one database. Statements take their values as bound parameters ('?'
// places), so no value ever changes what a statement does. Every failure is an
// EPalvaneError of class "EDatabaseError" carrying the database's own message.
// A backend implements the connection, the statements and the cursors; the transaction
// bookkeeping is the same for every backend and lives here.
class TDatabaseEngine {
public:
    using TColumnValues = QList<std::pair<QString, QVariant>>;
    enum class TMode { ReadWrite, ReadOnly };

    TDatabaseEngine() = default;
    virtual ~TDatabaseEngine() = default;
    TDatabaseEngine(const TDatabaseEngine&) = delete;
    TDatabaseEngine& operator=(const TDatabaseEngine&) = delete;

    // Opens an existing database; a missing one fails instead of being created.
    // Read-only leaves the database as it is.
    virtual void Open(const QString& path, TMode mode = TMode::ReadWrite) = 0;
    // Cursors still open are finished first; a running transaction is rolled back.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The open database as the user knows it; empty when none is open.
    virtual QString FilePath() const = 0;

    // Runs one statement that returns no rows.
    virtual void Execute(const QString& sql, const QVariantList& values = {}) = 0;
    // The same for a statement run row after row in bulk (see TDatabaseRow): here through
    // Execute; an engine with a faster way overrides it.
    virtual void ExecuteRow(const QString& sql, const TDatabaseRow& row);
    // The key the database gave the row of the last INSERT run through Execute or AppendRow.
    virtual qint64 LastInsertId() const = 0;
    // The rows the last statement run through Execute inserted, changed or deleted.
    virtual qint64 ChangedRows() const = 0;
    // Adds rows to a table in one go: values holds them one after the other, a value per
    // column. Table and column names are the program's own. Here one INSERT; an engine
    // with a faster way overrides it, and may still be sending the rows when it returns:
    // a failure then shows in the engine's next call at the latest.
    virtual void InsertRows(const QString& table, const QStringList& columns,
                            const QVariantList& values);
    // Runs one SELECT and gives its rows to read forward (see TDatabaseQuery).
    virtual std::unique_ptr<TDatabaseCursor> OpenCursor(const QString& sql,
                                                        const QVariantList& values) = 0;
    // The statements that differ between SQL dialects.
    virtual const TSqlDialect& Dialect() const = 0;

    // Texts are never stored as NULL: a null QString binds as the empty text, so that
    // comparisons with '' find it, as they find an empty text written by hand. A lone
    // UTF-16 surrogate binds as U+FFFD.
    static QVariant BindValue(const QVariant& value);

    // Appends one row to a table, setting the named columns; a QByteArray value is
    // stored as a blob. Table and column names come from the program, never from input.
    void AppendRow(const QString& table, const TColumnValues& columns);
    // A table or column name that can go into a statement's text as it is.
    static bool IsPlainName(const QString& name);

    // Transactions take the write lock at once (the dialect's transaction start), so that
    // reading a maximum and inserting the next id cannot interleave with another program.
    // A whole transaction takes no savepoints (see TDatabaseTransaction).
    void BeginTransaction(bool whole = false);
    // Fails, rolling back instead, when a part of a whole transaction failed.
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }
    bool InWholeTransaction() const { return m_inTransaction && m_whole; }
    // A part of the whole transaction failed: none of it may be committed.
    void FailWholeTransaction() { m_wholeFailed = true; }
    // Counts the transactions begun on this connection, so that a guard can tell its own
    // transaction from a later one (after a close and an open, for instance).
    quint64 TransactionSerial() const { return m_transactionSerial; }

    // A savepoint nests a part of the running transaction: rolling back to it undoes only
    // what came after it. BeginSavepoint gives the name to release or roll back to.
    QString BeginSavepoint();
    void ReleaseSavepoint(const QString& name);
    // Undoes what came after the savepoint and releases it.
    void RollbackToSavepoint(const QString& name);

    [[noreturn]] static void ThrowError(const QString& message);

protected:
    // For Close: the transaction ended with the connection.
    void ForgetTransaction() { m_inTransaction = false; }

private:
    bool m_inTransaction = false;
    bool m_whole = false;
    bool m_wholeFailed = false;
    quint64 m_transactionSerial = 0;
    quint64 m_savepointCounter = 0;
};

#pragma once

#include "platform/DatabaseEngine.h"
#include "platform/SqliteDialect.h"
#include "platform/SqliteStatementCache.h"

#include <QSqlDatabase>

class QSqlError;
class TSqliteCursor;
struct sqlite3;
struct sqlite3_stmt;

// A connection to one SQLite database file, opened through Qt's QSQLITE driver; statements
// run on SQLite directly, those of Execute prepared once and kept (TSqliteStatementCache),
// those of cursors stepped by TSqliteCursor. Opening a missing file or a file that is
// not a database fails instead of creating or accepting it. Read-only leaves the file as
// it is: a journal left by a crash is not rolled back then, and the first read fails.
class TSqliteEngine final : public TDatabaseEngine {
public:
    TSqliteEngine();
    ~TSqliteEngine() override;

    void Open(const QString& path, TMode mode = TMode::ReadWrite) override;
    void Close() override;
    bool IsOpen() const override;
    QString FilePath() const override { return m_path; }
    void Execute(const QString& sql, const QVariantList& values = {}) override;
    // Binds the row's values straight to the kept statement.
    void ExecuteRow(const QString& sql, const TDatabaseRow& row) override;
    qint64 LastInsertId() const override { return m_lastInsertId; }
    qint64 ChangedRows() const override { return m_changedRows; }
    std::unique_ptr<TDatabaseCursor> OpenCursor(const QString& sql,
                                                const QVariantList& values) override;
    const TSqlDialect& Dialect() const override { return m_dialect; }

    // The Qt connection, for tools that prepare their own statements.
    QSqlDatabase Connection() const;
    // SQLite's handle of the open connection; fails when none is open.
    sqlite3* Handle() const;
    using TDatabaseEngine::ThrowError;
    [[noreturn]] static void ThrowError(const QSqlError& error);

private:
    friend class TSqliteCursor;
    // Cursors still open when the connection closes are finished first, as a closed
    // connection cannot hold statements.
    void Register(TSqliteCursor* cursor) { m_cursors.append(cursor); }
    void Unregister(TSqliteCursor* cursor) { m_cursors.removeOne(cursor); }
    void RequireOpen() const;
    // Runs the kept statement of the text with count values, each bound by
    // bind(statement, index from 0), which gives SQLite's result.
    template <class TBind>
    void Run(const QString& sql, qsizetype count, TBind&& bind);
    // Runs a statement whose values are bound; it gives its first row at most.
    void Step(sqlite3* db, sqlite3_stmt* statement);

    TSqliteDialect m_dialect;
    sqlite3* m_db = nullptr; // SQLite's handle while the connection is open
    TSqliteStatementCache m_statements;
    QString m_connectionName;
    QString m_path;
    qint64 m_lastInsertId = 0;
    qint64 m_changedRows = 0;
    QList<TSqliteCursor*> m_cursors;
};

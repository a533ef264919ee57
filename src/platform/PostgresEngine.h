#pragma once

#include "platform/DatabaseEngine.h"
#include "platform/PostgresDialect.h"

#include <QHash>
#include <QStringList>

#include <memory>

struct pg_conn;
struct pg_result;
class TPostgresCursor;
class TPostgresParameters;

// A connection to one club database on a PostgreSQL server, through libpq. Open takes the
// database's address in its text form (TServerAddress); the password is handed over
// beforehand (SetPassword) and never travels in a text. Statements keep the store's '?'
// places (see TPostgresParameters). A cursor of a SELECT with values reads the whole result
// at once; one without streams its rows through COPY, as psql reads fastest (TPostgresCursor). A failure's message is the server's, followed by its SQLSTATE in
// brackets ("... (SQLSTATE 23505)"), which the dialect reads to tell failures apart.
//
// Beyond the engine's calls: changes announced by other connections (LISTEN/NOTIFY), a
// broken connection told apart and reset, and what the login may do.
class TPostgresEngine final : public TDatabaseEngine {
public:
    struct TNotification {
        QString channel;
        QString payload;
        int senderPid = 0; // the server process of the connection that sent it
    };

    TPostgresEngine();
    ~TPostgresEngine() override;

    // Used by the next Open; empty: libpq's password file (~/.pgpass) applies.
    void SetPassword(const QString& password) { m_password = password; }

    // Read-only sets default_transaction_read_only, so any write fails.
    void Open(const QString& address, TMode mode = TMode::ReadWrite) override;
    void Close() override;
    bool IsOpen() const override;
    // The address text of the open database.
    QString FilePath() const override { return m_address; }
    void Execute(const QString& sql, const QVariantList& values = {}) override;
    // Through COPY, as the server's own restore does: no statement to parse per row. The
    // COPY stays open for more rows of the same table, so the server stores them while the
    // caller reads the next; the engine's next other call ends it and fails if it failed.
    void InsertRows(const QString& table, const QStringList& columns,
                    const QVariantList& values) override;
    // The key of the last row an INSERT through Execute or AppendRow made: the value of the
    // table's identity (or serial) column, whether given or generated. Left as it was by an
    // INSERT into a table without one.
    qint64 LastInsertId() const override { return m_lastInsertId; }
    qint64 ChangedRows() const override { return m_changedRows; }
    std::unique_ptr<TDatabaseCursor> OpenCursor(const QString& sql,
                                                const QVariantList& values) override;
    const TSqlDialect& Dialect() const override { return m_dialect; }

    // Asks the server for the notifications of a channel from now on (again after a
    // Reconnect). The channel is the program's own name.
    void Listen(const QString& channel);
    // The connection's socket, to watch for notifications arriving; -1 when none is open.
    int Socket() const;
    // Reads what the server sent and gives the notifications that arrived, oldest first.
    // A broken connection gives nothing more and shows in IsConnectionLost.
    QList<TNotification> TakeNotifications();

    // True when the server of the address answers and takes connections. It does not log
    // in, so it needs no password; it may wait some seconds for an unreachable host, so a
    // window asks it from another thread.
    static bool Ping(const QString& address);

    // True once the connection broke (the server went away, or the session was ended).
    bool IsConnectionLost() const;
    // Connects again with the same address and password; true when that worked. A running
    // transaction is gone with the old connection; the channels listened to are listened to
    // again.
    bool Reconnect();

    // The server's version as a number: 150004 for 15.4.
    int ServerVersion() const;
    // The user the server knows this session by.
    QString SessionUser();
    // True when the login may insert, change and delete rows of the table.
    bool CanWrite(const QString& table);

private:
    friend class TPostgresCursor;
    using TResult = std::unique_ptr<pg_result, void (*)(pg_result*)>;
    // Runs one statement (several when it has no values) and gives its result; fails with
    // the server's message.
    TResult Run(const QString& sql, const QVariantList& values);
    TResult Send(const TPostgresParameters& parameters);
    [[noreturn]] void ThrowFailure(const pg_result* result);
    // Reads the server's answers to the statement that ran last, up to the end; fails with
    // the first that is a failure.
    void FinishStatement();
    // A streamed cursor has read its last row: the connection is free again.
    void EndStream();
    // Ends a COPY that InsertRows left open, and has a streamed cursor still reading read
    // the rest of its rows, so that the connection can run the next statement. Fails as
    // the COPY failed.
    void Settle();
    void RequireOpen() const;
    // The identity or serial column of a table, "" for none; asked once per table.
    QString KeyColumn(const QString& table);

    TPostgresDialect m_dialect;
    pg_conn* m_connection = nullptr;
    QString m_address;
    QString m_password;
    qint64 m_lastInsertId = 0;
    qint64 m_changedRows = 0;
    bool m_lost = false;
    QStringList m_channels;
    QHash<QString, QString> m_keyColumns;
    TPostgresCursor* m_stream = nullptr;
    QString m_copying; // the table and columns of the COPY InsertRows left open
};

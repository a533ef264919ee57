/*
 * Opens one libpq connection and runs every statement, COPY and notification through it, with
 * failures turned into the server's message plus its SQLSTATE. The connection serves one exchange
 * at a time, so two exchanges can be left open between calls: a COPY FROM STDIN that InsertRows
 * keeps for more rows (m_copying) and a COPY TO STDOUT that a streamed cursor still reads
 * (m_stream). Run, InsertRows, OpenCursor and TakeNotifications call Settle before sending
 * anything, which ends both; Close and Reconnect drop the stream with Abandon instead.
 * ThrowFailure is the single way out for server failures and marks the connection lost when the
 * failure ended the session.
 */
#include "platform/PostgresEngine.h"

#include "platform/PostgresCursor.h"
#include "platform/PostgresKeywords.h"
#include "platform/PostgresParameters.h"
#include "platform/ServerAddress.h"

#include <QRegularExpression>

#include <libpq-fe.h>

namespace {

// Seconds a connection attempt may take before it counts as failed.
const char* ConnectTimeout = "10";

// The server's notices (a ROLLBACK with no transaction, for instance) are no failures and
// have no one to read them.
void IgnoreNotice(void*, const char*) {}

// States that end the session: the connection is gone, or the server shuts down.
bool EndsTheSession(const QString& state) {
    // Class 08 covers every connection failure, such as 08006; 57P01 and 57P02 are the server
    // shutting down, and 57P03 one not yet accepting connections.
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
           state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

} // namespace

TPostgresEngine::TPostgresEngine() = default;

TPostgresEngine::~TPostgresEngine() {
    Close();
}

void TPostgresEngine::Open(const QString& address, TMode mode) {
    // Closing first means a failed Open leaves the engine closed, not on the previous database.
    Close();
    // The result is discarded: the call only throws for text that is no server address, so the
    // dereference below never meets an empty optional.
    m_dialect.ConnectionString(address, mode); // refuses what is no server address
    const TServerAddress server = *TServerAddress::FromText(address);

    TPostgresKeywords keywords(server, m_password);
    keywords.Set("connect_timeout", ConnectTimeout);
    if (mode == TMode::ReadOnly)
        keywords.Set("options", "-c default_transaction_read_only=on");
    // The last argument 0 takes each value as it is, so a database name is never read as a
    // connection string itself.
    PGconn* connection = PQconnectdbParams(keywords.Names(), keywords.Values(), 0);
    // A null connection (out of memory) also reads as not CONNECTION_OK, and PQfinish accepts it.
    if (PQstatus(connection) != CONNECTION_OK) {
        const QString message = connection ? QString::fromUtf8(PQerrorMessage(connection)).trimmed()
                                           : QStringLiteral("Out of memory");
        PQfinish(connection);
        ThrowError(message);
    }
    PQsetNoticeProcessor(connection, &IgnoreNotice, nullptr);
    // The fields are set only after the connection succeeded, so IsOpen stays false on any failure
    // above.
    m_connection = connection;
    m_lost = false;
    m_address = server.Text();
    m_lastInsertId = 0;
    m_changedRows = 0;
}

void TPostgresEngine::Close() {
    if (!m_connection)
        return;
    // The stream is dropped first, so Settle below does not read the rest of its rows and only
    // ends an open COPY.
    if (m_stream)
        std::exchange(m_stream, nullptr)->Abandon();
    // Rows sent are rows asked for: outside a transaction they are kept.
    try {
        // Ending the COPY here is what makes its rows stored; its failure is swallowed, as nothing
        // can fail a Close.
        Settle();
    } catch (...) {
        // Closing has no one to tell; the rows were not added.
    }
    // The server rolls back a transaction whose connection ends.
    PQfinish(m_connection);
    m_connection = nullptr;
    m_lost = false;
    m_address.clear();
    m_channels.clear();
    m_keyColumns.clear();
    ForgetTransaction();
}

bool TPostgresEngine::IsOpen() const {
    return m_connection != nullptr;
}

void TPostgresEngine::RequireOpen() const {
    if (!m_connection)
        ThrowError(QStringLiteral("No database is open."));
}

TPostgresEngine::TResult TPostgresEngine::Send(const TPostgresParameters& parameters) {
    // PQexec takes several statements in one text; PQexecParams takes only one, with its values.
    PGresult* result =
        parameters.Count() == 0
            // Without values a text may hold several statements (a schema, for instance).
            ? PQexec(m_connection, parameters.Statement().constData())
            : PQexecParams(m_connection, parameters.Statement().constData(), parameters.Count(),
                           parameters.Types(), parameters.Values(), parameters.Lengths(),
                           parameters.Formats(), 0);
    return TResult(result, &PQclear);
}

TPostgresEngine::TResult TPostgresEngine::Run(const QString& sql, const QVariantList& values) {
    RequireOpen();
    // Nothing can be sent while a COPY or a stream holds the connection.
    Settle();
    const TPostgresParameters parameters(sql, values);
    TResult result = Send(parameters);
    const ExecStatusType status = PQresultStatus(result.get());
    // Any other status, including a COPY status or a null result, is a failure.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        ThrowFailure(result.get());
    return result;
}

void TPostgresEngine::ThrowFailure(const pg_result* result) {
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Without a result or its primary field, the connection's last error is used, such as a broken
    // socket.
    QString message = primary ? QString::fromUtf8(primary)
                              : QString::fromUtf8(PQerrorMessage(m_connection)).trimmed();
    if (const char* detail = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL) : nullptr)
        message += QStringLiteral("\n") + QString::fromUtf8(detail);
    const char* stateField = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString state = stateField ? QString::fromLatin1(stateField) : QString();
    if (message.isEmpty())
        message = QStringLiteral("The server did not answer.");
    // A failure libpq made itself may be a connection that broke while writing; reading
    // tells.
    if (PQstatus(m_connection) == CONNECTION_BAD || EndsTheSession(state) ||
        (state.isEmpty() && !PQconsumeInput(m_connection)))
        m_lost = true;
    // The state is appended in the form StateOf reads back, so Classify can tell the failure's
    // kind.
    ThrowError(TPostgresDialect::WithState(message, state));
}

void TPostgresEngine::InsertRows(const QString& table, const QStringList& columns,
                                 const QVariantList& values) {
    // Reset first, so the early return below reports no rows.
    m_changedRows = 0;
    if (columns.isEmpty() || values.isEmpty())
        return;
    RequireOpen();
    QByteArray data;
    const qsizetype width = columns.size();
    // Values come row after row; with 2 columns, a, b, c, d make "a\tb\nc\td\n".
    for (qsizetype i = 0; i < values.size(); ++i) {
        data += TPostgresParameters::CopyText(values[i]);
        data += (i + 1) % width == 0 ? '\n' : '\t';
    }
    const QString statement =
        QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QStringLiteral(", ")));
    // The same table and columns continue the COPY left open; any other ends it first.
    if (m_copying != statement) {
        // Ending the earlier COPY may throw the failure of rows sent in an earlier call.
        Settle();
        TResult started(PQexec(m_connection, statement.toUtf8().constData()), &PQclear);
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            ThrowFailure(started.get());
        m_copying = statement;
    }
    // A return other than 1 is a failure to send.
    if (PQputCopyData(m_connection, data.constData(), int(data.size())) != 1) {
        // The server's answer tells what went wrong.
        Settle();
        ThrowFailure(nullptr);
    }
    // Six values in three columns count as two rows.
    m_changedRows = values.size() / width;
}

void TPostgresEngine::FinishStatement() {
    TResult failed(nullptr, &PQclear);
    // Every result must be read up to the null one before the connection takes the next statement;
    // the first failure is kept and the rest freed.
    while (PGresult* result = PQgetResult(m_connection)) {
        if (!failed && PQresultStatus(result) != PGRES_COMMAND_OK)
            failed.reset(result);
        else
            PQclear(result);
    }
    if (failed)
        ThrowFailure(failed.get());
}

void TPostgresEngine::EndStream() {
    // The pointer is cleared before FinishStatement may throw, so no later Settle reaches this
    // cursor again.
    m_stream = nullptr;
    FinishStatement();
}

void TPostgresEngine::Settle() {
    if (m_stream)
        m_stream->Settle();
    if (m_copying.isEmpty())
        return;
    // Cleared before the calls that may throw, so a failed COPY is not ended a second time.
    m_copying.clear();
    const bool ended = PQputCopyEnd(m_connection, nullptr) == 1;
    // The server's answer comes either way and tells how it went.
    FinishStatement();
    if (!ended)
        ThrowFailure(nullptr);
}

void TPostgresEngine::Execute(const QString& sql, const QVariantList& values) {
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+([A-Za-z_][A-Za-z0-9_]*)[\\s(]"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression definition(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    m_changedRows = 0;
    // A schema change may add or drop a table's identity column, so the cached keys are asked
    // again.
    if (definition.match(sql).hasMatch())
        m_keyColumns.clear();

    // An INSERT hands back the key of its rows, so LastInsertId knows the one it made.
    QString statement = sql;
    const QRegularExpressionMatch match = insert.match(sql);
    bool returnsKey = false;
    // RETURNING is only appended to a single INSERT without its own; "INSERT INTO Members (name)
    // VALUES (?)" becomes "... RETURNING id" when id is the key.
    if (match.hasMatch() && !sql.contains(QLatin1Char(';')) &&
        !sql.contains(QStringLiteral("RETURNING"), Qt::CaseInsensitive)) {
        // KeyColumn may run its own query first, through Run.
        const QString key = KeyColumn(match.captured(1));
        if (!key.isEmpty()) {
            statement += QStringLiteral(" RETURNING ") + key;
            returnsKey = true;
        }
    }

    const TResult result = Run(statement, values);
    // A COMMIT of a transaction that failed before rolls it back; that is no success.
    if (qstrcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0 &&
        sql.trimmed().compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0) {
        ForgetTransaction();
        ThrowError(QStringLiteral("The transaction was rolled back, as a statement in it "
                                  "failed; nothing of it was saved."));
    }
    // PQcmdTuples gives an empty text for statements without a count, which reads as 0.
    m_changedRows = QByteArray(PQcmdTuples(result.get())).toLongLong();
    const int rows = PQntuples(result.get());
    // A multi-row INSERT returns one key per row; the last row's is kept.
    if (returnsKey && rows > 0)
        m_lastInsertId = QByteArray(PQgetvalue(result.get(), rows - 1, 0)).toLongLong();
}

QString TPostgresEngine::KeyColumn(const QString& table) {
    // Empty answers are cached too, so a table without a key is asked only once.
    const auto found = m_keyColumns.constFind(table);
    if (found != m_keyColumns.constEnd())
        return *found;
    // to_regclass gives NULL for a missing table, so the query finds no row instead of failing a
    // transaction.
    const TResult result =
        Run(QStringLiteral("SELECT a.attname FROM pg_attribute a "
                           "WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 "
                           "AND NOT a.attisdropped AND (a.attidentity <> '' "
                           "OR pg_get_serial_sequence(?, a.attname) IS NOT NULL) "
                           "ORDER BY a.attnum LIMIT 1"),
            {table, table});
    QString column;
    if (PQntuples(result.get()) > 0)
        column = QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
    // The server's names here are plain; anything else is not put into a statement.
    if (!IsPlainName(column))
        column.clear();
    m_keyColumns.insert(table, column);
    return column;
}

std::unique_ptr<TDatabaseCursor> TPostgresEngine::OpenCursor(const QString& sql,
                                                            const QVariantList& values) {
    // COPY takes no values, so only a plain SELECT of one statement streams.
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Anything else runs as a whole result: values, another kind of statement, or possibly several
    // statements.
    if (!values.isEmpty() || !select.match(sql).hasMatch() || sql.contains(QLatin1Char(';'))) {
        TResult result = Run(sql, values);
        return std::make_unique<TPostgresCursor>(result.release());
    }
    RequireOpen();
    Settle();
    // The columns and their types, which COPY's text does not carry.
    const QByteArray statement = sql.toUtf8();
    // The unnamed statement is prepared and described, not run, to learn the columns' types.
    TResult prepared(PQprepare(m_connection, "", statement.constData(), 0, nullptr), &PQclear);
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        ThrowFailure(prepared.get());
    TResult description(PQdescribePrepared(m_connection, ""), &PQclear);
    if (PQresultStatus(description.get()) != PGRES_COMMAND_OK)
        ThrowFailure(description.get());
    // On a line of its own, so that a comment ending the SELECT leaves the bracket.
    const QByteArray copy = "COPY (" + statement + "\n) TO STDOUT";
    TResult started(PQexec(m_connection, copy.constData()), &PQclear);
    if (PQresultStatus(started.get()) != PGRES_COPY_OUT)
        ThrowFailure(started.get());
    // Registering the cursor lets Settle, Close and Reconnect reach it while it holds the
    // connection.
    auto cursor = std::make_unique<TPostgresCursor>(this, description.release());
    m_stream = cursor.get();
    return cursor;
}

void TPostgresEngine::Listen(const QString& channel) {
    RequireOpen();
    const QByteArray name = channel.toUtf8();
    // Quoting keeps the channel's case and makes any text one identifier; the quoted copy must be
    // freed with PQfreemem.
    char* quoted = PQescapeIdentifier(m_connection, name.constData(), name.size());
    if (!quoted)
        ThrowFailure(nullptr);
    const QString statement = QStringLiteral("LISTEN ") + QString::fromUtf8(quoted);
    PQfreemem(quoted);
    Run(statement, {});
    // Kept once each, for Reconnect to listen again.
    if (!m_channels.contains(channel))
        m_channels << channel;
}

int TPostgresEngine::Socket() const {
    return m_connection ? PQsocket(m_connection) : -1;
}

QList<TPostgresEngine::TNotification> TPostgresEngine::TakeNotifications() {
    QList<TNotification> arrived;
    if (!m_connection)
        return arrived;
    // Settle frees the connection first; a failure of an open COPY reaches the caller here.
    Settle();
    // Failure is not checked here: a broken connection shows in PQstatus, which IsConnectionLost
    // reads.
    PQconsumeInput(m_connection);
    // Each notification libpq queued is taken in arrival order and freed.
    while (PGnotify* notify = PQnotifies(m_connection)) {
        arrived.append({QString::fromUtf8(notify->relname), QString::fromUtf8(notify->extra),
                        notify->be_pid});
        PQfreemem(notify);
    }
    return arrived;
}

bool TPostgresEngine::Ping(const QString& address) {
    const std::optional<TServerAddress> server = TServerAddress::FromText(address);
    if (!server)
        return false;
    const QByteArray host = server->host.toUtf8();
    const QByteArray port = QByteArray::number(server->port);
    const QByteArray database = server->database.toUtf8();
    const QByteArray user = server->user.toUtf8();
    const QByteArray sslMode = server->SslMode().toUtf8();
    const QByteArray caFile = server->caFile.toUtf8();
    std::vector<const char*> keys = {"host", "port", "dbname", "user", "sslmode", "connect_timeout"};
    std::vector<const char*> values = {host.constData(),     port.constData(),
                                       database.constData(), user.constData(),
                                       sslMode.constData(),  ConnectTimeout};
    // The CA file is only passed when the address asks for full verification.
    if (server->tls == TServerAddress::TTls::VerifyFull) {
        keys.push_back("sslrootcert");
        values.push_back(caFile.constData());
    }
    // libpq reads both arrays up to their null entries.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // Any answer other than PQPING_OK, such as a server refusing connections, counts as no answer.
    return PQpingParams(keys.data(), values.data(), 0) == PQPING_OK;
}

bool TPostgresEngine::IsConnectionLost() const {
    return m_connection && (m_lost || PQstatus(m_connection) == CONNECTION_BAD);
}

bool TPostgresEngine::Reconnect() {
    if (!m_connection)
        return false;
    // The stream is abandoned and the COPY forgotten without ending them, as their rows went with
    // the old connection.
    ForgetTransaction();
    if (m_stream)
        std::exchange(m_stream, nullptr)->Abandon();
    m_copying.clear();
    // PQreset connects again with the parameters the first connection used, password included.
    PQreset(m_connection);
    if (PQstatus(m_connection) != CONNECTION_OK)
        return false;
    m_lost = false;
    try {
        // A copy of the list is walked while Listen checks the member.
        const QStringList channels = m_channels;
        for (const QString& channel : channels)
            Listen(channel);
    } catch (...) {
        // The connection is up again, but a failed LISTEN still makes the whole reconnect count as
        // failed.
        return false;
    }
    return true;
}

int TPostgresEngine::ServerVersion() const {
    return m_connection ? PQserverVersion(m_connection) : 0;
}

QString TPostgresEngine::SessionUser() {
    const TResult result = Run(QStringLiteral("SELECT session_user"), {});
    return PQntuples(result.get()) > 0 ? QString::fromUtf8(PQgetvalue(result.get(), 0, 0))
                                       : QString();
}

bool TPostgresEngine::CanWrite(const QString& table) {
    if (!IsPlainName(table))
        ThrowError(QStringLiteral("Invalid table name: %1").arg(table));
    // A missing table is no table to write to, rather than an error that would end a
    // running transaction.
    const TResult result =
        Run(QStringLiteral("SELECT COALESCE(has_table_privilege(to_regclass(?), 'INSERT') "
                           "AND has_table_privilege(to_regclass(?), 'UPDATE') "
                           "AND has_table_privilege(to_regclass(?), 'DELETE'), false)"),
            {table, table, table});
    // A boolean in the server's text form is "t" or "f"; COALESCE turns a missing table into "f".
    return PQntuples(result.get()) > 0 && qstrcmp(PQgetvalue(result.get(), 0, 0), "t") == 0;
}

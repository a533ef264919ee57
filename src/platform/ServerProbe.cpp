/*
 * Opens one libpq connection to an address without blocking, waiting on its socket against a
 * deadline and a cancel flag. It then reads the server's version and the names of the database's
 * relations, and sorts the outcome into a TVerdict with a message the user may read. A failure is
 * classed first by the SQLSTATE in the verbose error text, then by libpq's untranslated wording,
 * which TUntranslatedMessages secures for the thread while Run works. Detail strips locations,
 * codes and the password from shown text, and unique_ptr deleters free the connection and result
 * on every return.
 */
#include "platform/ServerProbe.h"

#include "platform/PostgresKeywords.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>

#include <libpq-fe.h>

#include <clocale>
#include <locale.h>
#include <poll.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using TVerdict = TServerProbe::TVerdict;
using TResult = TServerProbe::TResult;

// libpq's own texts (and strerror's) are matched below where no SQLSTATE tells a failure
// apart: this thread reads them untranslated while it probes.
class TUntranslatedMessages {
public:
    // uselocale changes only the calling thread's locale, and only LC_MESSAGES is set to C. If
    // newlocale fails nothing changes, the texts may stay translated, and matching falls through
    // to the generic verdict.
    TUntranslatedMessages()
        : m_plain(newlocale(LC_MESSAGES_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (m_plain)
            m_previous = uselocale(m_plain);
    }
    ~TUntranslatedMessages() {
        if (!m_plain)
            return;
        // The thread's previous locale is back in force before the C locale is freed.
        uselocale(m_previous);
        freelocale(m_plain);
    }
    TUntranslatedMessages(const TUntranslatedMessages&) = delete;
    TUntranslatedMessages& operator=(const TUntranslatedMessages&) = delete;

private:
    locale_t m_plain;
    locale_t m_previous = nullptr;
};

struct TConnectionCloser {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using TConnection = std::unique_ptr<PGconn, TConnectionCloser>;

struct TResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};

// A SQLSTATE as a verbose error message shows it after the severity ("FATAL:  28P01:
// password ..."): five digits or capitals, at least one a digit (unlike "FATAL").
const QRegularExpression& SqlStateCode() {
    // For "FATAL:  28P01: password authentication failed" group 2 is 28P01. The lookahead rejects
    // "FATAL" because it has no digit.
    static const QRegularExpression code(
        QStringLiteral("(:\\s+)((?=[A-Z]*[0-9])[0-9A-Z]{5}):\\s"));
    return code;
}

// The server's SQLSTATE in a verbose error message, or the empty text.
QString SqlState(const QString& message) {
    const QRegularExpressionMatch match = SqlStateCode().match(message);
    return match.hasMatch() ? match.captured(2) : QString();
}

// The message as the user may read it: one line of the server's or library's words,
// without the source location, and never the password.
QString Detail(QString message, const QString& password) {
    // LOCATION: lines are dropped and the rest joined with spaces, giving one line.
    message = message.trimmed();
    QStringList lines;
    for (const QString& line : message.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.trimmed().startsWith(QStringLiteral("LOCATION:")))
            lines << line.trimmed();
    message = lines.join(QLatin1Char(' '));
    // Keeping only group 1 removes the code and its colon, so "FATAL:  28P01: password ..."
    // becomes "FATAL:  password ...".
    message.replace(SqlStateCode(), QStringLiteral("\\1"));
    if (!password.isEmpty())
        message.replace(password, QStringLiteral("********"));
    return message;
}

// Verdicts built here carry no server version.
TResult Verdict(TVerdict verdict, const QString& message) { return {verdict, message, {}}; }

TResult FailedConnection(const TServerAddress& address, const QString& password,
                         const QString& raw) {
    const QString where = QStringLiteral("%1:%2").arg(address.host).arg(address.port);
    const QString state = SqlState(raw);
    const QString detail = Detail(raw, password);
    // SQLSTATE codes come first: 28P01 is invalid_password, 28000
    // invalid_authorization_specification and 3D000 invalid_catalog_name, PostgreSQL's code for a
    // missing database.
    if (state == QLatin1String("28P01"))
        return Verdict(TVerdict::WrongPassword,
                       QStringLiteral("The server refused the login: the password (or the user "
                                      "name \"%1\") is wrong.")
                           .arg(address.user));
    if (state == QLatin1String("28000"))
        return Verdict(TVerdict::LoginRefused,
                       QStringLiteral("The server does not let \"%1\" log in to \"%2\" from this "
                                      "computer, or has no such user. Ask the server's "
                                      "administrator. (%3)")
                           .arg(address.user, address.database, detail));
    if (state == QLatin1String("3D000"))
        return Verdict(TVerdict::NoSuchDatabase,
                       QStringLiteral("The server at %1 has no database \"%2\". Check the "
                                      "database name.")
                           .arg(where, address.database));
    // Any other code from the server is shown with its detail as a plain failure, before the text
    // matches below are tried.
    if (!state.isEmpty())
        return Verdict(TVerdict::Failed,
                       QStringLiteral("The server at %1 refused the connection: %2")
                           .arg(where, detail));

    // Without a SQLSTATE the failure came from libpq or the system, so its wording is matched
    // case-insensitively in the order below, and the first match decides.
    const auto has = [&raw](const char* text) {
        return raw.contains(QLatin1String(text), Qt::CaseInsensitive);
    };
    if (has("could not translate host name") || has("Name or service not known") ||
        has("Temporary failure in name resolution"))
        return Verdict(TVerdict::HostNotFound,
                       QStringLiteral("The server \"%1\" was not found. Check the host name.")
                           .arg(address.host));
    if (has("Connection refused"))
        return Verdict(TVerdict::Refused,
                       QStringLiteral("No database server answers at %1 (the connection was "
                                      "refused). Check the host and the port, and that the "
                                      "server is running.")
                           .arg(where));
    // Run passes the text "timeout expired" itself when its deadline passes, so that case also
    // lands here.
    if (has("timeout expired") || has("timed out") || has("No route to host") ||
        has("Network is unreachable"))
        return Verdict(TVerdict::TimedOut,
                       QStringLiteral("The server at %1 cannot be reached. Check the host, the "
                                      "port and the network. (%2)")
                           .arg(where, detail));
    if (has("does not support SSL"))
        return Verdict(TVerdict::NoTls,
                       QStringLiteral("The server at %1 offers no encrypted (TLS) connection, "
                                      "and Palvane connects only encrypted. Ask the server's "
                                      "administrator to turn TLS on.")
                           .arg(where));
    if (has("does not match host name"))
        return Verdict(TVerdict::CertificateNameMismatch,
                       QStringLiteral("The server's certificate is not made out to \"%1\": this "
                                      "may not be the server you mean. Check the host name. "
                                      "(%2)")
                           .arg(address.host, detail));
    if (has("root certificate file"))
        return Verdict(TVerdict::CaFileUnreadable,
                       QStringLiteral("The CA file \"%1\" cannot be read. (%2)")
                           .arg(address.caFile, detail));
    if (has("certificate verify failed"))
        return Verdict(TVerdict::CertificateNotTrusted,
                       QStringLiteral("The server's certificate does not come from the "
                                      "certificate authority of \"%1\": this may not be the "
                                      "server you mean. Check the CA file.")
                           .arg(address.caFile));
    if (has("channel binding"))
        return Verdict(TVerdict::NoChannelBinding,
                       QStringLiteral("The server did not prove that it knows your password, so "
                                      "Palvane did not log in. Ask the server's administrator "
                                      "to use scram-sha-256 password logins, or choose "
                                      "verify-full with the server's CA file."));
    if (has("no password supplied"))
        return Verdict(TVerdict::NoPassword,
                       QStringLiteral("The server asks for a password. Type the password."));
    // Anything unmatched still shows the cleaned detail with host and port.
    return Verdict(TVerdict::Failed,
                   QStringLiteral("Palvane cannot connect to %1: %2").arg(where, detail));
}

// Waits until libpq can go on with the connection; false when the deadline passed or
// the caller cancelled.
enum class TWait { Ready, TimedOut, Cancelled };
TWait WaitForSocket(PGconn* connection, PostgresPollingStatusType status,
                    const QDeadlineTimer& deadline, const std::atomic_bool* cancel) {
    pollfd descriptor{};
    descriptor.fd = PQsocket(connection);
    // PGRES_POLLING_READING waits for input and any other status for the socket to take output.
    descriptor.events = status == PGRES_POLLING_READING ? POLLIN : POLLOUT;
    for (;;) {
        if (cancel && cancel->load())
            return TWait::Cancelled;
        if (deadline.hasExpired())
            return TWait::TimedOut;
        // Waiting in slices of at most 100 ms lets a set cancel flag end the wait within about
        // that time, even under a long deadline.
        const int slice = int(qMin<qint64>(deadline.remainingTime(), 100));
        const int ready = ::poll(&descriptor, 1, slice);
        if (ready != 0)
            return TWait::Ready; // an error shows in the next PQconnectPoll
    }
}

QString Quoted(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

} // namespace

TServerProbe::TServerProbe(QStringList programTables, int timeoutSeconds, int oldestVersion)
    : m_programTables(std::move(programTables)), m_timeoutSeconds(timeoutSeconds),
      m_oldestVersion(oldestVersion) {}

TServerProbe::TResult TServerProbe::Run(const TServerAddress& address, const QString& password,
                                        const std::atomic_bool* cancel) const {
    // Declared first, so it is destroyed last and every libpq text read during Run is
    // untranslated, whichever path returns.
    const TUntranslatedMessages untranslated;
    const TPostgresKeywords keywords(address, password);

    // One deadline covers the whole connection: timeoutSeconds 10 gives 10000 ms for all the waits
    // together, not for each wait.
    const QDeadlineTimer deadline(qint64(m_timeoutSeconds) * 1000);
    const TConnection connection(PQconnectStartParams(keywords.Names(), keywords.Values(), 0));
    if (!connection)
        return Verdict(TVerdict::Failed, QStringLiteral("Palvane is out of memory."));
    // Verbose messages carry the server's SQLSTATE, which tells its refusals apart.
    PQsetErrorVerbosity(connection.get(), PQERRORS_VERBOSE);
    // libpq asks callers to start as if PQconnectPoll had just returned PGRES_POLLING_WRITING, so
    // the first wait is for the socket to take output.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (PQstatus(connection.get()) != CONNECTION_BAD && status != PGRES_POLLING_OK &&
           status != PGRES_POLLING_FAILED) {
        const TWait wait = WaitForSocket(connection.get(), status, deadline, cancel);
        if (wait == TWait::Cancelled)
            return Verdict(TVerdict::Cancelled, QStringLiteral("The test was cancelled."));
        if (wait == TWait::TimedOut)
            return FailedConnection(address, password, QStringLiteral("timeout expired"));
        status = PQconnectPoll(connection.get());
    }
    // Both a CONNECTION_BAD status and PGRES_POLLING_FAILED end the loop and land here with
    // libpq's verbose message.
    if (PQstatus(connection.get()) != CONNECTION_OK)
        return FailedConnection(address, password,
                                QString::fromUtf8(PQerrorMessage(connection.get())));

    TResult result;
    result.serverVersion =
        QString::fromUtf8(PQparameterStatus(connection.get(), "server_version"));
    // PQserverVersion gives the major version times 10000, for example 160002 for 16.2. An
    // oldestVersion of 140000 rejects anything before 14 and shows it as "PostgreSQL 14".
    if (PQserverVersion(connection.get()) < m_oldestVersion) {
        result.verdict = TVerdict::TooOld;
        result.message = QStringLiteral("The server runs PostgreSQL %1; Palvane needs PostgreSQL "
                                        "%2 or newer.")
                             .arg(result.serverVersion)
                             .arg(m_oldestVersion / 10000);
        return result;
    }

    // What the database holds, outside the server's own schemas.
    const std::unique_ptr<PGresult, TResultClearer> rows(PQexecParams(
        connection.get(),
        "SELECT lower(c.relname) FROM pg_catalog.pg_class c "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') "
        "AND n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\\_%'",
        0, nullptr, nullptr, nullptr, nullptr, 0));
    // The relkinds counted are tables, partitioned tables, views, materialized views, foreign
    // tables and sequences. 'pg\_%' escapes the underscore, so only schemas starting with pg_ are
    // skipped. A failed query is classed like a failed connection.
    if (PQresultStatus(rows.get()) != PGRES_TUPLES_OK)
        return FailedConnection(address, password,
                                QString::fromUtf8(PQresultErrorMessage(rows.get())));
    // Names are lowercased on both sides, so a table created as "Members" still counts for
    // members.
    QSet<QString> present;
    for (int row = 0; row < PQntuples(rows.get()); ++row)
        present.insert(QString::fromUtf8(PQgetvalue(rows.get(), row, 0)));
    QStringList missing;
    for (const QString& table : m_programTables)
        if (!present.contains(table.toLower()))
            missing << table;

    const QString name = address.DisplayName();
    // An empty database wins over the table check. With no program tables given, a database with
    // anything in it is always foreign.
    if (present.isEmpty()) {
        result.verdict = TVerdict::EmptyDatabase;
        result.message = QStringLiteral("Connected. The database %1 is empty: Palvane can set "
                                        "it up.")
                             .arg(name);
    } else if (missing.isEmpty() && !m_programTables.isEmpty()) {
        result.verdict = TVerdict::PalvaneDatabase;
        result.message = QStringLiteral("Connected. The database %1 is a Palvane database.")
                             .arg(name);
    } else {
        result.verdict = TVerdict::ForeignDatabase;
        result.message = QStringLiteral("Connected, but the database %1 is not a Palvane "
                                        "database and is not empty. Choose an empty database "
                                        "or one that Palvane set up.")
                             .arg(name);
        // The note comes only when some program tables are there, and it names at most three
        // missing ones: with ten program tables and eight present it lists the two absent.
        if (missing.size() < m_programTables.size())
            result.message += QStringLiteral(" (It lacks %1.)").arg(Quoted(missing.mid(0, 3)));
    }
    return result;
}

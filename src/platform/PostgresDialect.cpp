#include "platform/PostgresDialect.h"

#include "platform/ServerAddress.h"

#include <QRegularExpression>

#include <cerrno>

QString TPostgresDialect::ColumnsOfTable() const {
    // Names the program writes without quotes are kept in lower case by the server.
    return QStringLiteral("SELECT lower(column_name) FROM information_schema.columns "
                          "WHERE table_schema = current_schema() AND table_name = lower(?) "
                          "ORDER BY ordinal_position");
}

QString TPostgresDialect::TriggersAndViews() const {
    return QStringLiteral(
        "SELECT 'trigger' AS type, trigger_name AS name FROM information_schema.triggers "
        "WHERE trigger_schema = current_schema() "
        "UNION SELECT 'view', table_name FROM information_schema.views "
        "WHERE table_schema = current_schema() ORDER BY type, name");
}

QString TPostgresDialect::IntegrityCheck() const {
    return QStringLiteral("SELECT 'ok'");
}

QString TPostgresDialect::JournalSetting() const {
    return QString();
}

QString TPostgresDialect::BeginTransaction() const {
    return QStringLiteral("BEGIN");
}

QString TPostgresDialect::NextId(const QString& table, const QString& column) const {
    if (!TDatabaseEngine::IsPlainName(table) || !TDatabaseEngine::IsPlainName(column))
        TDatabaseEngine::ThrowError(
            QStringLiteral("Invalid table or column name: %1.%2").arg(table, column));
    // The table name is read as SQL reads names (lower case); the column name is taken as
    // it is written, so it is given in the lower case the server keeps.
    return QStringLiteral("SELECT nextval(pg_get_serial_sequence('%1', '%2')) AS uniqueID")
        .arg(table, column.toLower());
}

QString TPostgresDialect::ConnectionString(const QString& path, TDatabaseEngine::TMode) const {
    const std::optional<TServerAddress> address = TServerAddress::FromText(path);
    // The text itself is not repeated: a mistyped one may hold a password.
    if (!address)
        TDatabaseEngine::ThrowError(QStringLiteral("This is not the address of a club database "
                                                   "on a server."));
    return address->Text();
}

QString TPostgresDialect::StateOf(const QString& message) {
    static const QRegularExpression pattern(QStringLiteral("\\(SQLSTATE ([0-9A-Z]{5})\\)$"));
    const QRegularExpressionMatch match = pattern.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString TPostgresDialect::WithState(const QString& message, const QString& state) {
    return state.isEmpty() ? message : QStringLiteral("%1 (SQLSTATE %2)").arg(message, state);
}

TSqlDialect::TErrorKind TPostgresDialect::Classify(const QString& message) const {
    const QString state = StateOf(message);
    // Another session holds a lock this one waited for in vain, or the two blocked each
    // other.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") ||
        state == QLatin1String("40001"))
        return TErrorKind::Locked;
    // The server's disk, or the system's message for a local copy.
    if (state == QLatin1String("53100") ||
        message.contains(qt_error_string(ENOSPC), Qt::CaseInsensitive))
        return TErrorKind::DiskFull;
    if (state == QLatin1String("XX001") || state == QLatin1String("XX002"))
        return TErrorKind::Damaged;
    // No privilege on the table, or a read-only session.
    if (state == QLatin1String("42501") || state == QLatin1String("25006"))
        return TErrorKind::Refused;
    return TErrorKind::Other;
}

#include "platform/SqliteDialect.h"

#include <QFileInfo>
#include <QUrl>

#include <cerrno>

QString TSqliteDialect::ColumnsOfTable() const {
    // SQLite's names ignore letter case.
    return QStringLiteral("SELECT lower(name) FROM pragma_table_info(?)");
}

QString TSqliteDialect::TriggersAndViews() const {
    return QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', "
                          "'view') ORDER BY type, name");
}

QString TSqliteDialect::IntegrityCheck() const {
    return QStringLiteral("PRAGMA quick_check(1)");
}

QString TSqliteDialect::JournalSetting() const {
    // The rollback journal keeps a database one file for copy, backup and restore.
    return QStringLiteral("PRAGMA journal_mode=DELETE");
}

QString TSqliteDialect::BeginTransaction() const {
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString TSqliteDialect::NextId(const QString& table, const QString& column) const {
    if (!TDatabaseEngine::IsPlainName(table) || !TDatabaseEngine::IsPlainName(column))
        TDatabaseEngine::ThrowError(
            QStringLiteral("Invalid table or column name: %1.%2").arg(table, column));
    return QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 AS uniqueID FROM %2").arg(column, table);
}

QString TSqliteDialect::ConnectionString(const QString& path, TDatabaseEngine::TMode mode) const {
    // mode=rw: SQLite refuses a missing file rather than creating an empty one. The path
    // is percent-encoded, so no character of it can add URI parameters.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(absolute, "/")) +
           (mode == TDatabaseEngine::TMode::ReadOnly ? QStringLiteral("?mode=ro")
                                                     : QStringLiteral("?mode=rw"));
}

TSqlDialect::TErrorKind TSqliteDialect::Classify(const QString& message) const {
    if (message.contains(QStringLiteral("locked"), Qt::CaseInsensitive) ||
        message.contains(QStringLiteral("busy"), Qt::CaseInsensitive))
        return TErrorKind::Locked;
    if (message.contains(QStringLiteral("not a database"), Qt::CaseInsensitive) ||
        message.contains(QStringLiteral("malformed"), Qt::CaseInsensitive) ||
        message.contains(QStringLiteral("corrupt"), Qt::CaseInsensitive))
        return TErrorKind::Damaged;
    // SQLite's own text, or the system's for a file copy.
    if (message.contains(QStringLiteral("disk is full"), Qt::CaseInsensitive) ||
        message.contains(qt_error_string(ENOSPC), Qt::CaseInsensitive))
        return TErrorKind::DiskFull;
    if (message.contains(QStringLiteral("readonly database"), Qt::CaseInsensitive))
        return TErrorKind::Refused;
    return TErrorKind::Other;
}

#include "platform/DatabaseFileCopy.h"

#include "platform/DatabaseEngine.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace {

// One raw connection, closed on every way out.
class TConnection {
public:
    TConnection(const QString& path, int flags) {
        // An absolute path never reads as a "file:" URI.
        const QByteArray name = QFileInfo(path).absoluteFilePath().toUtf8();
        if (sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) != SQLITE_OK)
            Fail();
        sqlite3_busy_timeout(m_db, TDatabaseFileCopy::BusyTimeoutMs);
    }
    ~TConnection() { sqlite3_close(m_db); }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    sqlite3* Db() const { return m_db; }
    [[noreturn]] void Fail() const {
        TDatabaseEngine::ThrowError(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                         : QStringLiteral("out of memory"));
    }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

QStringList TDatabaseFileCopy::TableNames(const QString& path) {
    if (!QFileInfo(path).isFile())
        TDatabaseEngine::ThrowError(QStringLiteral("unable to open database file"));
    TConnection connection(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.Db(), "SELECT name FROM sqlite_master WHERE type='table'",
                           -1, &statement, nullptr) != SQLITE_OK)
        connection.Fail();
    QStringList names;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        names << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        connection.Fail();
    // A damaged file can still list its tables: its pages must hold together, too.
    if (sqlite3_prepare_v2(connection.Db(), "PRAGMA quick_check(1)", -1, &statement, nullptr) !=
        SQLITE_OK)
        connection.Fail();
    rc = sqlite3_step(statement);
    const QString check =
        rc == SQLITE_ROW
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
            : QString();
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW)
        connection.Fail();
    if (check != QLatin1String("ok"))
        TDatabaseEngine::ThrowError(QStringLiteral("database disk image is malformed (%1)")
                                        .arg(check));
    return names;
}

void TDatabaseFileCopy::Copy(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile())
        TDatabaseEngine::ThrowError(QStringLiteral("unable to open database file"));
    TConnection from(source, SQLITE_OPEN_READONLY);
    TConnection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(to.Db(), "main", from.Db(), "main");
    if (!backup)
        to.Fail();
    // All pages in one step: the source stays read-locked for the whole copy, so no
    // writer can slip a change in between two pages.
    int waited = 0;
    int rc;
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (waited >= BusyTimeoutMs)
            break;
        sqlite3_sleep(20);
        waited += 20;
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        TDatabaseEngine::ThrowError(QString::fromUtf8(sqlite3_errstr(rc)));
    if (finished != SQLITE_OK)
        to.Fail();
}

#include "platform/DatabaseFileCopy.h"

#include "platform/DatabaseEngine.h"
#include "platform/PalvaneError.h"

#include <QFile>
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

QString JournalOf(const QString& path) {
    return path + QStringLiteral("-journal");
}

// The bytes of one file into another, every step checked.
void CopyBytes(const QString& from, const QString& to) {
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly))
        TDatabaseEngine::ThrowError(source.errorString());
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        TDatabaseEngine::ThrowError(target.errorString());
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(buffer.data(), buffer.size());
        if (read < 0)
            TDatabaseEngine::ThrowError(source.errorString());
        if (read == 0)
            break;
        if (target.write(buffer.constData(), read) != read)
            TDatabaseEngine::ThrowError(target.errorString());
    }
    if (!target.flush())
        TDatabaseEngine::ThrowError(target.errorString());
}

// The file and its journal side by side, then a read-write open: SQLite plays the
// journal back into the copy, as it would into the file itself.
void CopyAndRecover(const QString& source, const QString& target) {
    CopyBytes(source, target);
    CopyBytes(JournalOf(source), JournalOf(target));
    TConnection copy(target, SQLITE_OPEN_READWRITE);
    if (sqlite3_exec(copy.Db(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        copy.Fail();
}

} // namespace

bool TDatabaseFileCopy::HasJournal(const QString& path) {
    return QFileInfo(JournalOf(path)).size() > 0;
}

void TDatabaseFileCopy::Copy(const QString& source, const QString& target, const TStep& step) {
    if (!QFileInfo(source).isFile())
        TDatabaseEngine::ThrowError(QStringLiteral("unable to open database file"));
    int rc = SQLITE_OK;
    bool cancelled = false;
    {
        TConnection from(source, SQLITE_OPEN_READONLY);
        TConnection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The source stays read-locked from the first page to the last, so no writer can
        // slip a change in between two steps: one read transaction around them all. The
        // source connection's busy time-out is the one wait for a writer.
        rc = sqlite3_exec(from.Db(), "BEGIN; SELECT count(*) FROM sqlite_master", nullptr,
                          nullptr, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(to.Db(), "main", from.Db(), "main");
            if (!backup)
                to.Fail();
            do {
                rc = sqlite3_backup_step(backup, step ? StepPages : -1);
                // Asked after the last step too: a Cancel pressed meanwhile still holds.
                cancelled = (rc == SQLITE_OK || rc == SQLITE_DONE) && step &&
                            !step(sqlite3_backup_pagecount(backup) -
                                      sqlite3_backup_remaining(backup),
                                  sqlite3_backup_pagecount(backup));
            } while (rc == SQLITE_OK && !cancelled);
            const int finished = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE && finished != SQLITE_OK)
                to.Fail();
        }
        sqlite3_exec(from.Db(), "COMMIT", nullptr, nullptr, nullptr);
    }
    if (cancelled) {
        // Pages of a part copy are no database: the target is emptied again.
        QFile::resize(target, 0);
        QFile::remove(JournalOf(target));
        throw EPalvaneError(QStringLiteral("The copy was cancelled."), QStringLiteral("EAbort"));
    }
    if (rc == SQLITE_DONE)
        return;
    // A read-only connection cannot roll a crash's journal back.
    if ((rc & 0xff) == SQLITE_READONLY && HasJournal(source)) {
        CopyAndRecover(source, target);
        return;
    }
    TDatabaseEngine::ThrowError(QString::fromUtf8(sqlite3_errstr(rc)));
}

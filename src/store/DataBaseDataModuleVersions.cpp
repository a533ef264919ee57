/*
 * Adds the three history columns to each versioned table whose file lacks them, builds the SQL
 * pieces that read and write those columns, and runs updates and deletes that compare the version
 * a form read. EnsureRowVersions sets m_rowVersions, and every other method here shapes its SQL
 * from that flag, so it must run before any of them. When a checked write matches no row,
 * ThrowConflict reads the row again to report who changed it and when, or that it is gone.
 */
#include "store/DataBaseDataModule.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"
#include "platform/PalvaneError.h"
#include "store/ConflictError.h"
#include "store/DatabaseCheck.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

// Row versions: every update raises a row's version and records who and when; an update
// or delete that carries the version its form read writes only while the row still has
// it, so two programs on one database never overwrite each other unseen.

namespace {

// The three columns as a file made before them gains them.
const std::array<std::pair<const char*, const char*>, 3> HistoryColumns = {{
    {"row_version", "row_version INTEGER NOT NULL DEFAULT 1"},
    {"changed_by", "changed_by TEXT NOT NULL DEFAULT ''"},
    {"changed_at", "changed_at TEXT NOT NULL DEFAULT ''"},
}};

QString Name(const char* name) {
    return QString::fromLatin1(name);
}

} // namespace

// Looks up the login name of the effective user in the password database; when there is no entry
// or no name, it uses the USER environment variable, which may be empty.
QString TDataBaseDataModule::LocalUserName() {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString TDataBaseDataModule::EditorName() const {
    // On a server, the name the server knows the login by.
    return m_serverUser.isEmpty() ? m_editorName : m_serverUser;
}

void TDataBaseDataModule::SetEditorName(const QString& name) {
    m_editorName = name;
    if (IsOpen())
        NoteEditor();
}

bool TDataBaseDataModule::HasRowVersions() const {
    return m_rowVersions;
}

// Gathers one ALTER statement per missing column per table, so a file lacking all three columns in
// two tables gets six. The flag is set before the statements run, so it stays true when nothing is
// missing and only an unwritable file clears it.
void TDataBaseDataModule::EnsureRowVersions() {
    QStringList additions;
    for (const TVersionedTable& table : VersionedTables::All) {
        const QSet<QString> columns = TDatabaseCheck::ColumnsOf(*m_engine, Name(table.table));
        for (const auto& [column, definition] : HistoryColumns)
            if (!columns.contains(Name(column)))
                additions << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                 .arg(Name(table.table), Name(definition));
    }
    m_rowVersions = true;
    if (additions.isEmpty())
        return;
    try {
        // All or none, before anything reads them.
        TDatabaseTransaction transaction(*m_engine);
        for (const QString& sql : additions)
            Execute(sql);
        transaction.Commit();
    } catch (const EPalvaneError&) {
        // A file the program may not write is read as it is: its rows have version 0,
        // which never conflicts. Any other failure refuses the file.
        if (QFileInfo(m_engine->FilePath()).isWritable())
            throw;
        m_rowVersions = false;
    }
}

// Gives a column list for a SELECT. With versions off it gives constants, so the query still has
// three columns where ReadHistory reads them. Table "p" gives "p.row_version, p.changed_by,
// p.changed_at".
QString TDataBaseDataModule::History(const QString& table) const {
    if (!m_rowVersions)
        return QStringLiteral("0, '', ''");
    if (table.isEmpty())
        return QStringLiteral("row_version, changed_by, changed_at");
    return QStringLiteral("%1.row_version, %1.changed_by, %1.changed_at").arg(table);
}

void TDataBaseDataModule::ReadHistory(const TDatabaseQuery& query, int first,
                                      TVersionedRecord& record) {
    record.row_version = query.Int(first);
    record.changed_by = query.SharedText(first + 1);
    record.changed_at = query.Text(first + 2);
}

// Starts with a comma so it appends to a caller's column list; row_version is not listed, so a new
// row takes the column's default.
QString TDataBaseDataModule::HistoryInsertColumns() const {
    return m_rowVersions ? QStringLiteral(", changed_by, changed_at") : QString();
}

QString TDataBaseDataModule::HistoryInsertPlaces() const {
    return m_rowVersions ? QStringLiteral(", ?, ?") : QString();
}

QVariantList TDataBaseDataModule::HistoryValues() const {
    if (!m_rowVersions)
        return {};
    return {EditorName(), ChangedAt()};
}

const QString& TDataBaseDataModule::ChangedAt() const {
    // Written to the second, so made once a second: a bulk add writes thousands a second.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Rebuilt only when the second changes: calls at 5123 ms and 5987 ms both fall in second 5 and
    // share one formatted text.
    if (now / 1000 != m_changedSecond) {
        m_changedSecond = now / 1000;
        m_changedAt = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC).toString(Qt::ISODate);
    }
    return m_changedAt;
}

// Bound values follow the SQL's order: the caller's values for sets, then editor and time, then
// id, then the version. A version of 0 or less, or a file without versions, writes without the
// check. With version 3 read and the row now at 4, no row changes, and ThrowConflict reports it.
void TDataBaseDataModule::UpdateVersioned(const TVersionedTable& table, int id,
                                          const QString& sets, const QVariantList& values,
                                          int rowVersion, const QString& name) {
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(Name(table.table), sets);
    QVariantList bound = values;
    if (m_rowVersions) {
        sql += QStringLiteral(", row_version=row_version+1, changed_by=?, changed_at=?");
        bound += HistoryValues();
    }
    sql += QStringLiteral(" WHERE %1=?").arg(Name(table.key));
    bound << id;
    const bool checked = m_rowVersions && rowVersion > 0;
    if (checked) {
        sql += QStringLiteral(" AND row_version=?");
        bound << rowVersion;
    }
    Execute(sql, bound);
    if (checked && m_engine->ChangedRows() == 0)
        ThrowConflict(table, id, name);
}

// Deletes by key and also matches a positive version read. A checked delete that removes nothing
// is a conflict with no name given, so the report falls back to the table's kind.
void TDataBaseDataModule::DeleteVersioned(const TVersionedTable& table, int id, int rowVersion) {
    NoteEditor();
    QString sql =
        QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(Name(table.table), Name(table.key));
    QVariantList bound{id};
    const bool checked = m_rowVersions && rowVersion > 0;
    if (checked) {
        sql += QStringLiteral(" AND row_version=?");
        bound << rowVersion;
    }
    Execute(sql, bound);
    if (checked && m_engine->ChangedRows() == 0)
        ThrowConflict(table, id, QString());
}

// Reads the row again by key. No row means it was deleted; otherwise the stored name, editor, time
// and version go into the conflict.
void TDataBaseDataModule::ThrowConflict(const TVersionedTable& table, int id,
                                        const QString& name) {
    TDatabaseQuery query(*m_engine,
                         QStringLiteral("SELECT row_version, changed_by, changed_at, %1 FROM %2 "
                                        "WHERE %3=? ORDER BY %3")
                             .arg(Name(table.nameColumns), Name(table.table), Name(table.key)),
                         {id});
    const QString fallback = name.trimmed().isEmpty() ? Name(table.kind) : name;
    if (!query.Next())
        throw EConflictError::Deleted(fallback);
    // nameColumns is a comma-separated list: "name_first, name_last" gives two parts, read from
    // result columns 3 and 4, and blank parts are left out of the joined name.
    const int nameParts = int(Name(table.nameColumns).count(QLatin1Char(','))) + 1;
    QStringList parts;
    for (int i = 0; i < nameParts; ++i)
        if (const QString part = query.Text(3 + i).trimmed(); !part.isEmpty())
            parts << part;
    const QString stored = parts.join(QLatin1Char(' '));
    throw EConflictError(stored.isEmpty() ? fallback : stored, query.Text(1), query.Text(2),
                         query.Int(0));
}

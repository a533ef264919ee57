/*
 * Reads and undoes the change history, keeps a deleted player's rows in a trash table so they can
 * be restored, starts and waits for the background pruning of old history, and erases a member
 * with every trace. Most of it depends on m_history, which EnsureHistory sets only once the
 * triggers are in place; without it, readers return nothing and writers return or throw. Deletes,
 * restores and erases write their rows inside one transaction and move or remove picture files
 * only after the commit, so a rollback leaves the files where the rows say. Restores and erases
 * turn the triggers' recording off and write one history entry of their own. A bulk add drops the
 * triggers and has the added rows recorded when it ends.
 */
#include "store/DataBaseDataModule.h"

#include "app/Paths.h"
#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"
#include "platform/PalvaneError.h"
#include "platform/SqlDialect.h"
#include "store/HistoryRetention.h"
#include "store/VersionedTable.h"
#include "store/HistorySchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <array>
#include <cmath>

// The history is written by the database's triggers (THistorySchema); this file reads it,
// keeps what a delete of a player or team removes so that it can come back, and erases a
// member. The trash keeps each row as a JSON object of its columns, so that a restore
// writes back the very values: numbers, texts, nulls and a picture's bytes.

namespace {

// The table name of a trash row that records a picture file's move rather than a table row; it
// sorts before every tbl name when a restore reads the rows ordered by table name.
const QString FileRow = QStringLiteral("file");
const QString ContactsOfPlayer = QStringLiteral(
    "SELECT contactid FROM tblPlayer_x_Contact WHERE playerid = ? ORDER BY contactid");
const QString PicturesOfPlayer = QStringLiteral(
    "SELECT pictureid FROM tblPlayer_x_Picture WHERE playerid = ? ORDER BY pictureid");
// The key under which ToJson stores a byte array as base64, so FromJson can tell bytes from text
// by the value being an object.
const QString BytesKey = QStringLiteral("bytes");

QJsonValue ToJson(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return QJsonObject{{BytesKey, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return double(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    default:
        return value.toString();
    }
}

// An object is taken as bytes whatever else it holds; one without the bytes key gives an empty
// array. Anything that is neither null, object nor number is read as text.
QVariant FromJson(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined())
        return QVariant();
    if (value.isObject())
        return QByteArray::fromBase64(value.toObject().value(BytesKey).toString().toLatin1());
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::floor(number) == number)
            return qlonglong(number);
        return number;
    }
    return value.toString();
}

// The table's columns in their order, as statements may name them.
QStringList OrderedColumns(TDatabaseEngine& engine, const QString& table) {
    QStringList columns;
    // The dialect supplies the query that lists a table's columns. Names that fail IsPlainName are
    // left out, since the callers paste these names into statements unquoted.
    TDatabaseQuery query(engine, engine.Dialect().ColumnsOfTable(), {table});
    while (query.Next())
        if (TDatabaseEngine::IsPlainName(query.Text(0)))
            columns << query.Text(0);
    return columns;
}

// A picture file as a full path: the names are kept as written, relative ones below the
// picture folder.
QString FullPicturePath(const QString& name) {
    // Empty and absolute names are returned unchanged, so "a.jpg" becomes the data root plus
    // "Pictures/a.jpg" while "/x/a.jpg" stays as it is.
    if (name.isEmpty() || QFileInfo(name).isAbsolute())
        return name;
    return TPaths::DataRoot() + QStringLiteral("Pictures/") + name;
}

// Never overwrites: it does nothing and returns false when the source is missing or the target
// exists. The target's folder is made first, so a trash entry's folder need not exist beforehand.
bool MoveFile(const QString& from, const QString& to) {
    if (!QFileInfo::exists(from) || QFileInfo::exists(to))
        return false;
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (QFile::rename(from, to))
        return true;
    // Another file system: a copy, then the original goes.
    return QFile::copy(from, to) && QFile::remove(from);
}

// One row read back from the trash: the table it came from, or FileRow for a file move, and its
// columns as ToJson wrote them, or the from and to paths.
struct TKeptRow {
    QString table;
    QJsonObject row;
};

// The key column of the rows a restore may have to give a new id.
const QMap<QString, QString> Keys = {{QStringLiteral("tblPlayer"), QStringLiteral("playerid")},
                                     {QStringLiteral("tblTeam"), QStringLiteral("teamid")},
                                     {QStringLiteral("tblContact"), QStringLiteral("contactid")},
                                     {QStringLiteral("tblPictures"), QStringLiteral("pictureid")}};

} // namespace

// Each trash entry's files go into a subfolder named by its trash id, which DeletePlayerRows fills
// and RestoreDeleted and ErasePlayer remove.
QString TDataBaseDataModule::TrashFolder() {
    return TPaths::DataRoot() + QStringLiteral("Trash/");
}

void TDataBaseDataModule::EnsureHistory() {
    // Cleared first, so a read-only file, a database without row versions or a failed setup all
    // leave the history off.
    m_history = false;
    if (m_readOnly || !m_rowVersions)
        return;
    const bool server = IsServerDatabase();
    try {
        THistorySchema::Ensure(*m_engine, server);
    } catch (const EPalvaneError&) {
        // A file the program may not write, or a login that may not make triggers: the
        // database is used as it is, without history, until one who may opens it.
        if (!server && QFileInfo(m_engine->FilePath()).isWritable())
            throw;
        return;
    }
    // Only with the triggers in place are history reads, undo, trash and erase turned on; the
    // editor is then named for the triggers of a local file.
    m_history = true;
    NoteEditor();
}

void TDataBaseDataModule::NoteEditor() {
    // On a server the triggers name the login themselves.
    if (m_history && !IsServerDatabase())
        THistorySchema::SetEditor(*m_engine, EditorName());
}

namespace {

// The tables whose adds a bulk add records, with their keys.
const std::array<std::pair<const char*, const char*>, 4> BulkTables = {{
    {"tblPlayer", "playerid"},
    {"tblTeam", "teamid"},
    {"tblCountry", "countryid"},
    {"tblCity", "cityid"},
}};

} // namespace

void TDataBaseDataModule::BeginBulkAdd() {
    // Does nothing without history, on a server, or while a bulk add is already running.
    if (!m_history || IsServerDatabase() || m_bulkAdd)
        return;
    // Dropped outside a transaction, the triggers would be missing for everyone.
    if (!m_engine->InTransaction())
        TDatabaseEngine::ThrowError(QStringLiteral("A bulk add needs a running transaction"));
    m_bulkFirstIds.clear();
    // Each table's next id is noted under "table.key", for example "tblPlayer.playerid", and
    // EndBulkAdd hands it to RecordAdds as that table's first id.
    for (const auto& [table, key] : BulkTables) {
        const QString name = QString::fromLatin1(table) + QLatin1Char('.') + QLatin1String(key);
        // The next id without taking it: counted on from here, or the highest plus one.
        const int next = m_nextIds.contains(name)
                             ? m_nextIds.value(name)
                             : ReadLastInt(m_engine->Dialect().NextId(QString::fromLatin1(table),
                                                                      QString::fromLatin1(key)),
                                           {}, 1);
        m_bulkFirstIds.insert(name, next);
    }
    // From here until EndBulkAdd, adds write no history rows of their own.
    THistorySchema::DropTriggers(*m_engine);
    m_bulkAdd = true;
}

void TDataBaseDataModule::EndBulkAdd() {
    if (!m_bulkAdd)
        return;
    m_bulkAdd = false;
    const QString editor = EditorName();
    // Each of the four tables gets its adds recorded under the current editor name before the
    // triggers come back, so the rows added meanwhile are recorded by RecordAdds rather than by
    // triggers.
    for (const auto& [table, key] : BulkTables)
        THistorySchema::RecordAdds(
            *m_engine, QString::fromLatin1(table), QString::fromLatin1(key),
            m_bulkFirstIds.value(QString::fromLatin1(table) + QLatin1Char('.') + QLatin1String(key)),
            editor);
    THistorySchema::CreateTriggers(*m_engine);
}

QList<int> TDataBaseDataModule::ReadIds(const QString& sql, const QVariantList& values) {
    QList<int> ids;
    ForEachRow(sql, values, [&](const TDatabaseQuery& query) { ids << query.Int(0); });
    return ids;
}

THistoryList TDataBaseDataModule::GetHistory(TSubject subject, int id, const QString& field) {
    THistoryList entries;
    if (!m_history)
        return entries;
    // Any subject other than player or team is looked up as a club.
    const QString kind = subject == TSubject::Player ? QStringLiteral("player")
                         : subject == TSubject::Team ? QStringLiteral("team")
                                                     : QStringLiteral("club");
    QString where = QStringLiteral("(h.owner_kind = ? AND h.owner_id = ?)");
    QVariantList values{kind, id};
    // A team's members joining and leaving belong to the players' rows too.
    if (subject == TSubject::Team) {
        where += QStringLiteral(" OR (h.table_name = 'tblPlayer_x_Team' AND h.record_id = ?)");
        values << id;
    }
    QString join = QStringLiteral("LEFT JOIN tblHistoryField f ON f.historyid = h.historyid");
    // Without a field, every entry comes, with or without changed fields; with one, the inner join
    // keeps only entries that changed that field. The field's placeholder sits in the join, before
    // the WHERE, so its value goes first: for field "name_last" on team 7 the values are
    // "name_last", "team", 7, 7.
    if (!field.isEmpty()) {
        join = QStringLiteral("JOIN tblHistoryField f ON f.historyid = h.historyid AND f.field = ?");
        values.prepend(field);
    }
    ReadHistory(join, where, values, entries);
    return entries;
}

// The moment is compared with changed_at as stored, and only entries written under this program's
// editor name are returned.
THistoryList TDataBaseDataModule::OwnChangesSince(const QString& since) {
    THistoryList entries;
    if (!m_history)
        return entries;
    ReadHistory(QStringLiteral("LEFT JOIN tblHistoryField f ON f.historyid = h.historyid"),
                QStringLiteral("h.changed_at >= ? AND h.changed_by = ?"), {since, EditorName()},
                entries);
    return entries;
}

void TDataBaseDataModule::ReadHistory(const QString& join, const QString& where,
                                      const QVariantList& values, THistoryList& entries) {
    ForEachRow(QStringLiteral("SELECT h.historyid, h.changed_at, h.changed_by, h.action, "
                              "h.table_name, h.record_id, h.owner_kind, h.owner_id, h.label, "
                              "f.field, f.old_value, f.new_value FROM tblHistory h %1 WHERE %2 "
                              // The + keeps SQLite from walking every entry backwards by its
                              // key instead of taking the few the condition's index finds.
                              "ORDER BY +h.historyid DESC, f.field")
                   .arg(join, where),
               values, [&](const TDatabaseQuery& query) {
                   // Rows come ordered by history id, one per changed field, so a new entry starts
                   // whenever the id differs from the last one, and the rows that follow add their
                   // fields to it.
                   const qint64 historyId = query.Variant(0).toLongLong();
                   if (entries.isEmpty() || entries.constLast().historyid != historyId) {
                       THistoryEntry entry;
                       entry.historyid = historyId;
                       entry.changed_at = query.Text(1);
                       entry.changed_by = query.Text(2);
                       entry.action = query.Text(3);
                       entry.table_name = query.Text(4);
                       entry.record_id = query.Int(5);
                       entry.owner_kind = query.Text(6);
                       entry.owner_id = query.Int(7);
                       entry.label = query.Text(8);
                       entries << entry;
                   }
                   // An entry without field rows leaves the left join's field null and gets no
                   // changes. A null old or new value becomes a null QString, which UndoChanges
                   // turns back into SQL null.
                   if (!query.Variant(9).isNull()) {
                       const QVariant oldValue = query.Variant(10);
                       const QVariant newValue = query.Variant(11);
                       entries.last().changes << THistoryEntry::TChange{
                           query.Text(9), oldValue.isNull() ? QString() : oldValue.toString(),
                           newValue.isNull() ? QString() : newValue.toString()};
                   }
               });
}

// All entries are undone in one transaction: the first that cannot be undone, or that was changed
// again since, throws before the commit.
void TDataBaseDataModule::UndoChanges(const THistoryList& entries) {
    if (!m_history)
        TDatabaseEngine::ThrowError(QStringLiteral("This database keeps no history to undo from."));
    TDatabaseTransaction transaction(*m_engine);
    NoteEditor();
    for (const THistoryEntry& entry : entries) {
        static const QStringList undoable = {QStringLiteral("tblPlayer"), QStringLiteral("tblTeam"),
                                             QStringLiteral("tblClub"), QStringLiteral("tblContact")};
        // Only updates of the four listed tables that are also among the versioned tables qualify;
        // inserts, deletes and entries without fields are refused.
        const TVersionedTable* table = nullptr;
        for (const TVersionedTable& versioned : VersionedTables::All)
            if (entry.table_name == QLatin1String(versioned.table) &&
                undoable.contains(entry.table_name))
                table = &versioned;
        if (!table || entry.action != QLatin1String("update") || entry.changes.isEmpty())
            TDatabaseEngine::ThrowError(QStringLiteral("This change cannot be undone."));
        // The field names come from the history rows: only the table's own columns pass.
        const QStringList columns = OrderedColumns(*m_engine, entry.table_name);
        QStringList sets;
        QVariantList values;
        // The count finds the row only if every changed field still holds the value the entry
        // wrote, compared as text with null as an empty string. For name_last changed from "Smith"
        // to "Smyth", it is set back to "Smith" only while the row's name_last still reads
        // "Smyth".
        QString unchanged = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                .arg(entry.table_name, QLatin1String(table->key));
        QVariantList current{entry.record_id};
        for (const THistoryEntry::TChange& change : entry.changes) {
            if (!columns.contains(change.field))
                TDatabaseEngine::ThrowError(QStringLiteral("This change cannot be undone."));
            sets << change.field + QStringLiteral(" = ?");
            // A null QString old value writes SQL null; an empty one writes an empty text.
            values << (change.oldValue.isNull() ? QVariant() : QVariant(change.oldValue));
            unchanged += QStringLiteral(" AND COALESCE(CAST(%1 AS TEXT), '') = ?").arg(change.field);
            current << (change.newValue.isNull() ? QString(QLatin1String("")) : change.newValue);
        }
        // A later change, someone else's or one the history did not see, is not overwritten.
        if (ReadCount(unchanged, current) == 0)
            TDatabaseEngine::ThrowError(QStringLiteral(
                "It was changed again since, or deleted; its History shows what happened."));
        UpdateVersioned(*table, entry.record_id, sets.join(QStringLiteral(", ")), values, 0,
                        QString());
    }
    transaction.Commit();
}

// Returns the count THistoryRetention::Remove reports, or 0 when there is no history.
int TDataBaseDataModule::RemoveHistoryBefore(const QDateTime& moment) {
    if (!m_history)
        return 0;
    return THistoryRetention::Remove(*m_engine, moment, TrashFolder());
}

void TDataBaseDataModule::StartHistoryRetention(int days) {
    if (!m_history)
        return;
    if (!m_retention)
        m_retention = std::make_unique<THistoryRetention>();
    // The pruning gets an engine from EngineFor for the same file, opened with the server
    // password. The cutoff is now in UTC minus days, so 30 keeps the last thirty days.
    m_retention->Start(EngineFor(m_engine->FilePath(), m_serverPassword), m_engine->FilePath(),
                       QDateTime::currentDateTimeUtc().addDays(-days), TrashFolder());
}

// Returns -1 when no pruning was ever started, otherwise what Wait reports.
int TDataBaseDataModule::WaitForHistoryRetention() {
    return m_retention ? m_retention->Wait() : -1;
}

// The id comes from NextUniqueId and the time from THistorySchema::Now, as the history entries
// take it.
int TDataBaseDataModule::NewTrashEntry(const QString& kind, int recordId, const QString& name) {
    const int id = NextUniqueId(QStringLiteral("tblTrash"), QStringLiteral("trashid"));
    Execute(QStringLiteral("INSERT INTO tblTrash (trashid, kind, record_id, name, deleted_at, "
                           "deleted_by) VALUES (?, ?, ?, ?, ?, ?)"),
            {id, kind, recordId, name, THistorySchema::Now(*m_engine, IsServerDatabase()),
             EditorName()});
    return id;
}

void TDataBaseDataModule::KeepRows(int trashId, const QString& table, const QString& where,
                                   const QVariantList& values) {
    // Every row matching where is stored as one compact JSON object keyed by column name, with all
    // columns OrderedColumns lists. The rows are read in full before any insert runs.
    const QStringList columns = OrderedColumns(*m_engine, table);
    QStringList rows;
    ForEachRow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY 1")
                   .arg(columns.join(QStringLiteral(", ")), table, where),
               values, [&](const TDatabaseQuery& query) {
                   QJsonObject row;
                   for (int i = 0; i < columns.size(); ++i)
                       row.insert(columns.at(i), ToJson(query.Variant(i)));
                   rows << QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
               });
    for (const QString& row : rows)
        Execute(QStringLiteral("INSERT INTO tblTrashRow (trashid, table_name, row_data) VALUES "
                               "(?, ?, ?)"),
                {trashId, table, row});
}

// Each picture's two preview names as full paths, with empty names and repeats dropped, so a file
// shared by two pictures is listed once.
QStringList TDataBaseDataModule::PictureFiles(const QList<int>& pictureIds) {
    QStringList files;
    for (int id : pictureIds)
        ForEachRow(QStringLiteral("SELECT bigpreviewfilename, smallpreviewfilename FROM "
                                  "tblPictures WHERE pictureid = ? ORDER BY pictureid"),
                   {id}, [&](const TDatabaseQuery& query) {
                       for (int i = 0; i < 2; ++i)
                           if (const QString file = FullPicturePath(query.Text(i));
                               !file.isEmpty() && !files.contains(file))
                               files << file;
                   });
    return files;
}

void TDataBaseDataModule::DeletePlayerRows(int playerId, int rowVersion, bool keep) {
    // Files to move are only collected inside the transaction and moved after the commit, so a
    // delete that fails or is rolled back leaves every file in place.
    QList<std::pair<QString, QString>> moves;
    {
        TDatabaseTransaction transaction(*m_engine);
        NoteEditor();
        const QList<int> contactIds = ReadIds(ContactsOfPlayer, {playerId});
        const QList<int> pictureIds = ReadIds(PicturesOfPlayer, {playerId});
        // Rows are kept in the trash only when asked, with history on and the player still there;
        // otherwise only the player and his links are deleted.
        const bool kept = keep && m_history && PlayerExists(playerId);
        if (kept) {
            QString name;
            ForEachRow(QStringLiteral("SELECT name_first, name_last FROM tblPlayer WHERE "
                                      "playerid = ? ORDER BY playerid"),
                       {playerId}, [&](const TDatabaseQuery& query) {
                           // A missing first name leaves just the last, as trimmed() drops the
                           // spare space: "" and "Doe" give "Doe".
                           name = (query.Text(0) + QLatin1Char(' ') + query.Text(1)).trimmed();
                       });
            const int trashId = NewTrashEntry(QStringLiteral("player"), playerId, name);
            const QString byPlayer = QStringLiteral("playerid = ?");
            // The rows are copied before any delete below, since the contacts and pictures are
            // found through the link rows that are deleted later.
            KeepRows(trashId, QStringLiteral("tblPlayer"), byPlayer, {playerId});
            KeepRows(trashId, QStringLiteral("tblPlayer_x_Team"), byPlayer, {playerId});
            KeepRows(trashId, QStringLiteral("tblPlayer_x_Contact"), byPlayer, {playerId});
            KeepRows(trashId, QStringLiteral("tblContact"),
                     QStringLiteral("contactid IN (SELECT contactid FROM tblPlayer_x_Contact "
                                    "WHERE playerid = ?)"),
                     {playerId});
            KeepRows(trashId, QStringLiteral("tblPlayer_x_Picture"), byPlayer, {playerId});
            KeepRows(trashId, QStringLiteral("tblPictures"),
                     QStringLiteral("pictureid IN (SELECT pictureid FROM tblPlayer_x_Picture "
                                    "WHERE playerid = ?)"),
                     {playerId});
            const QString folder = TrashFolder() + QString::number(trashId) + QLatin1Char('/');
            // Each file's move is written as a FileRow row holding from and to, so RestoreDeleted
            // can move it back the other way.
            for (const QString& file : PictureFiles(pictureIds)) {
                const QString target = folder + QFileInfo(file).fileName();
                moves.append({file, target});
                const QJsonObject row{{QStringLiteral("from"), file},
                                      {QStringLiteral("to"), target}};
                Execute(QStringLiteral("INSERT INTO tblTrashRow (trashid, table_name, row_data) "
                                       "VALUES (?, ?, ?)"),
                        {trashId, FileRow,
                         QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact))});
            }
        }
        // The player first: one someone else changed meanwhile is not deleted at all.
        DeleteVersioned(VersionedTables::Player, playerId, rowVersion);
        Execute(QStringLiteral("DELETE FROM tblPlayer_x_Team WHERE playerid=?"), {playerId});
        Execute(QStringLiteral("DELETE FROM tblPlayer_x_Contact WHERE playerid=?"), {playerId});
        if (kept) {
            // What is kept goes with him; without the history the rows stay as before.
            Execute(QStringLiteral("DELETE FROM tblPlayer_x_Picture WHERE playerid=?"), {playerId});
            for (int id : contactIds)
                Execute(QStringLiteral("DELETE FROM tblContact WHERE contactid=?"), {id});
            for (int id : pictureIds)
                Execute(QStringLiteral("DELETE FROM tblPictures WHERE pictureid=?"), {id});
        }
        transaction.Commit();
    }
    // MoveFile's result is not checked: a file that cannot be moved stays where it was.
    for (const auto& [from, to] : moves)
        MoveFile(from, to);
}

// Writes a history row directly, with the engine's current time and the editor name;
// RestoreDeleted and ErasePlayer use it while the triggers' recording is off.
void TDataBaseDataModule::AddHistoryEntry(const QString& action, const QString& table,
                                          const QVariant& recordId, const QString& ownerKind,
                                          const QVariant& ownerId, const QString& label) {
    Execute(QStringLiteral("INSERT INTO tblHistory (changed_at, changed_by, action, table_name, "
                           "record_id, owner_kind, owner_id, label) VALUES (?, ?, ?, ?, ?, ?, ?, "
                           "?)"),
            {THistorySchema::Now(*m_engine, IsServerDatabase()), EditorName(), action, table,
             recordId, ownerKind, ownerId, label});
}

// Newest entries first; empty without history.
TDeletedList TDataBaseDataModule::GetRecentlyDeleted() {
    TDeletedList items;
    if (!m_history)
        return items;
    ForEachRow(QStringLiteral("SELECT trashid, kind, record_id, name, deleted_at, deleted_by "
                              "FROM tblTrash ORDER BY trashid DESC"),
               {}, [&](const TDatabaseQuery& query) {
                   TDeletedItem item;
                   item.trashid = query.Int(0);
                   item.kind = query.Text(1);
                   item.record_id = query.Int(2);
                   item.name = query.Text(3);
                   item.deleted_at = query.Text(4);
                   item.deleted_by = query.Text(5);
                   items << item;
               });
    return items;
}

int TDataBaseDataModule::RestoreDeleted(int trashId) {
    QString kind;
    int recordId = 0;
    QString name;
    QList<TKeptRow> rows;
    // An unknown trash id leaves kind empty and throws. The rows are read sorted by table name, so
    // for a player the file, contact, picture and player rows come before the link rows that name
    // them.
    ForEachRow(QStringLiteral("SELECT kind, record_id, name FROM tblTrash WHERE trashid = ? "
                              "ORDER BY trashid"),
               {trashId}, [&](const TDatabaseQuery& query) {
                   kind = query.Text(0);
                   recordId = query.Int(1);
                   name = query.Text(2);
               });
    if (kind.isEmpty())
        TDatabaseEngine::ThrowError(
            QStringLiteral("The deleted entry is no longer there: it was restored or removed."));
    ForEachRow(QStringLiteral("SELECT table_name, row_data FROM tblTrashRow WHERE trashid = ? "
                              "ORDER BY 1"),
               {trashId}, [&](const TDatabaseQuery& query) {
                   rows.append({query.Text(0),
                                QJsonDocument::fromJson(query.Text(1).toUtf8()).object()});
               });
    const bool server = IsServerDatabase();
    // Any kind other than "team" is restored as a player.
    const QString mainTable = kind == QLatin1String("team") ? QStringLiteral("tblTeam")
                                                            : QStringLiteral("tblPlayer");
    QList<std::pair<QString, QString>> moves;
    int restoredId = recordId;
    {
        TDatabaseTransaction transaction(*m_engine);
        // Recording is off while the rows go back, so the triggers write nothing and one restore
        // entry stands for them all; it is turned on again before the commit.
        THistorySchema::SetRecording(*m_engine, server, false);
        // The same ids unless taken since: a taken one gets the next free id, and the
        // rows that name it follow.
        QMap<QString, QMap<qlonglong, qlonglong>> newIds;
        // Only rows of the tables in Keys are checked. The map is keyed by column name, so each
        // table's column of that name follows: with contact 12 taken since,
        // newIds["contactid"][12] becomes the next free id, say 40, and the tblPlayer_x_Contact
        // row naming 12 is written with 40.
        for (const TKeptRow& kept : rows) {
            const QString key = Keys.value(kept.table);
            if (key.isEmpty())
                continue;
            const qlonglong id = FromJson(kept.row.value(key)).toLongLong();
            const bool taken = ReadCount(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                             .arg(kept.table, key),
                                         {id}) > 0;
            newIds[key][id] = taken ? NextUniqueId(kept.table, key) : id;
        }
        for (const TKeptRow& kept : rows) {
            // A file row's move is reversed, from its to back to its from, and done after the
            // commit.
            if (kept.table == FileRow) {
                moves.append({kept.row.value(QStringLiteral("to")).toString(),
                              kept.row.value(QStringLiteral("from")).toString()});
                continue;
            }
            // Only columns the table has now and the kept row holds are written; kept columns the
            // table no longer has are left out.
            const QStringList columns = OrderedColumns(*m_engine, kept.table);
            TDatabaseEngine::TColumnValues values;
            for (const QString& column : columns) {
                if (!kept.row.contains(column))
                    continue;
                QVariant value = FromJson(kept.row.value(column));
                if (newIds.contains(column) && !value.isNull())
                    value = newIds[column].value(value.toLongLong(), value.toLongLong());
                values.append({column, value});
            }
            m_engine->AppendRow(kept.table, values);
        }
        const QString mainKey = Keys.value(mainTable);
        // The main row's new id when its old one was taken, otherwise recordId.
        restoredId = int(newIds[mainKey].value(recordId, recordId));
        AddHistoryEntry(QStringLiteral("restore"), mainTable, restoredId, kind, restoredId, name);
        // The trash entry is removed in the same transaction, so a failed restore leaves it to be
        // tried again.
        Execute(QStringLiteral("DELETE FROM tblTrashRow WHERE trashid = ?"), {trashId});
        Execute(QStringLiteral("DELETE FROM tblTrash WHERE trashid = ?"), {trashId});
        THistorySchema::SetRecording(*m_engine, server, true);
        transaction.Commit();
    }
    for (const auto& [from, to] : moves)
        MoveFile(from, to);
    // The entry's folder goes last, with any files that could not be moved back.
    QDir(TrashFolder() + QString::number(trashId)).removeRecursively();
    return restoredId;
}

void TDataBaseDataModule::ErasePlayer(int playerId) {
    if (!m_history)
        TDatabaseEngine::ThrowError(
            QStringLiteral("This database cannot be changed, so the member cannot be erased."));
    const bool server = IsServerDatabase();
    QStringList files;
    QList<int> trashIds;
    // secure_delete is set on a local file before the transaction begins, so SQLite overwrites
    // deleted content with zeros as the rows go.
    if (!server)
        Execute(QStringLiteral("PRAGMA secure_delete = ON"));
    {
        TDatabaseTransaction transaction(*m_engine);
        THistorySchema::SetRecording(*m_engine, server, false);
        const QList<int> contactIds = ReadIds(ContactsOfPlayer, {playerId});
        const QList<int> pictureIds = ReadIds(PicturesOfPlayer, {playerId});
        // The file names are read before the picture rows go; the files themselves are removed
        // only after the commit.
        files = PictureFiles(pictureIds);
        trashIds = ReadIds(QStringLiteral("SELECT trashid FROM tblTrash WHERE kind = 'player' AND "
                                          "record_id = ? ORDER BY trashid"),
                           {playerId});

        // Every contact and picture that was ever his, as the history and the trash know them.
        QList<int> historyContacts = contactIds;
        QList<int> historyPictures = pictureIds;
        // The link tables' history entries give their record_id as a contact or picture id, and
        // the trash rows give the ids of contacts and pictures kept by earlier deletes; repeats
        // only drive the same delete twice.
        historyContacts += ReadIds(
            QStringLiteral("SELECT record_id FROM tblHistory WHERE owner_kind = 'player' AND "
                           "owner_id = ? AND table_name = 'tblPlayer_x_Contact' ORDER BY 1"),
            {playerId});
        historyPictures += ReadIds(
            QStringLiteral("SELECT record_id FROM tblHistory WHERE owner_kind = 'player' AND "
                           "owner_id = ? AND table_name = 'tblPlayer_x_Picture' ORDER BY 1"),
            {playerId});
        for (int trashId : trashIds)
            ForEachRow(QStringLiteral("SELECT table_name, row_data FROM tblTrashRow WHERE "
                                      "trashid = ? ORDER BY 1"),
                       {trashId}, [&](const TDatabaseQuery& query) {
                           const QJsonObject row =
                               QJsonDocument::fromJson(query.Text(1).toUtf8()).object();
                           if (query.Text(0) == QLatin1String("tblContact"))
                               historyContacts << row.value(QStringLiteral("contactid")).toInt();
                           else if (query.Text(0) == QLatin1String("tblPictures"))
                               historyPictures << row.value(QStringLiteral("pictureid")).toInt();
                       });

        // Field rows go before their entries, since they are found through the entries' historyid.
        const auto eraseHistory = [&](const QString& where, const QVariantList& values) {
            Execute(QStringLiteral("DELETE FROM tblHistoryField WHERE historyid IN (SELECT "
                                   "historyid FROM tblHistory WHERE %1)")
                        .arg(where),
                    values);
            Execute(QStringLiteral("DELETE FROM tblHistory WHERE %1").arg(where), values);
        };
        // Everything owned by the player, the player row's own entries, and the entries of each
        // contact and picture ever his are erased.
        eraseHistory(QStringLiteral("owner_kind = 'player' AND owner_id = ?"), {playerId});
        eraseHistory(QStringLiteral("table_name = 'tblPlayer' AND record_id = ?"), {playerId});
        for (int id : historyContacts)
            eraseHistory(QStringLiteral("table_name = 'tblContact' AND record_id = ?"), {id});
        for (int id : historyPictures)
            eraseHistory(QStringLiteral("table_name = 'tblPictures' AND record_id = ?"), {id});

        for (int id : contactIds)
            Execute(QStringLiteral("DELETE FROM tblContact WHERE contactid = ?"), {id});
        for (int id : pictureIds)
            Execute(QStringLiteral("DELETE FROM tblPictures WHERE pictureid = ?"), {id});
        for (const char* table : {"tblPlayer_x_Contact", "tblPlayer_x_Picture",
                                  "tblPlayer_x_Team", "tblPlayer"})
            Execute(QStringLiteral("DELETE FROM %1 WHERE playerid = ?").arg(QLatin1String(table)),
                    {playerId});
        for (int trashId : trashIds) {
            Execute(QStringLiteral("DELETE FROM tblTrashRow WHERE trashid = ?"), {trashId});
            Execute(QStringLiteral("DELETE FROM tblTrash WHERE trashid = ?"), {trashId});
        }
        // One entry that names no one is left, so the history shows that an erase took place
        // without keeping who.
        AddHistoryEntry(QStringLiteral("erase"), QString(), QVariant(), QString(), QVariant(),
                        QStringLiteral("a member was erased"));
        THistorySchema::SetRecording(*m_engine, server, true);
        transaction.Commit();
    }
    for (const QString& file : files)
        QFile::remove(file);
    for (int trashId : trashIds)
        QDir(TrashFolder() + QString::number(trashId)).removeRecursively();
    if (!server) {
        Execute(QStringLiteral("PRAGMA secure_delete = OFF"));
        // VACUUM cannot run inside a transaction, so a call made within an open one skips it.
        if (m_engine->InTransaction())
            return;
        // The file is written anew from what it holds: no page keeps the member's old
        // values in its free space.
        Execute(QStringLiteral("VACUUM"));
    }
}

/*
 * Finds and takes back the user's newest own step since a moment: either a field update or a
 * deletion still in the trash, whichever has the higher history id. Calls go Find, then Undo or
 * PassOver. Find sets the kind and target the other two act on, and m_passed keeps handled steps
 * out of later Finds.
 */
#include "store/LastOwnChange.h"

#include "store/HistoryStore.h"

#include <QDateTime>

namespace {

// Only updates of these four tables that changed at least one field can be undone.
bool Undoable(const THistoryEntry& entry) {
    static const QSet<QString> tables = {QStringLiteral("tblPlayer"), QStringLiteral("tblTeam"),
                                         QStringLiteral("tblClub"), QStringLiteral("tblContact")};
    return entry.action == QLatin1String("update") && tables.contains(entry.table_name) &&
           !entry.changes.isEmpty();
}

QString Now() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

} // namespace

TLastOwnChange::TLastOwnChange(THistoryStore& store) : m_store(store), m_since(Now()) {}

void TLastOwnChange::Restart() {
    m_since = Now();
    m_passed.clear();
    m_kind = TKind::Nothing;
    // The history names moments to the second: what was done earlier in this second
    // is passed over by its number.
    m_historyFloor = 0;
    m_trashFloor = 0;
    // OwnChangesSince and GetRecentlyDeleted give newest first, so each first id is the floor
    // below which earlier work is ignored.
    const THistoryList own = m_store.OwnChangesSince(m_since);
    if (!own.isEmpty())
        m_historyFloor = own.constFirst().historyid;
    const TDeletedList deleted = m_store.GetRecentlyDeleted();
    if (!deleted.isEmpty())
        m_trashFloor = deleted.constFirst().trashid;
}

TLastOwnChange::TKind TLastOwnChange::Find() {
    m_kind = TKind::Nothing;
    m_trashId = 0;
    m_name.clear();
    const QString me = m_store.EditorName();
    const THistoryList own = m_store.OwnChangesSince(m_since);
    qint64 changeAt = 0;
    for (const THistoryEntry& entry : own)
        if (entry.historyid > m_historyFloor && !m_passed.contains(entry.historyid) &&
            Undoable(entry)) {
            m_change = entry;
            changeAt = entry.historyid;
            break;
        }
    // The newest of the user's deletions still in the trash, placed by its delete entry.
    qint64 deletionAt = -1;
    for (const TDeletedItem& item : m_store.GetRecentlyDeleted()) {
        if (item.deleted_by != me || item.deleted_at < m_since || item.trashid <= m_trashFloor)
            continue;
        const QString table = item.kind == QLatin1String("team") ? QStringLiteral("tblTeam")
                                                                 : QStringLiteral("tblPlayer");
        // This stays 0 when no delete entry matches, which still wins over a changeAt of 0.
        deletionAt = 0;
        for (const THistoryEntry& entry : own)
            if (entry.action == QLatin1String("delete") && entry.table_name == table &&
                entry.record_id == item.record_id) {
                deletionAt = entry.historyid;
                break;
            }
        m_trashId = item.trashid;
        m_name = item.name;
        break;
    }
    // A higher history id is later: a delete entry 57 beats a change 51, and a tie goes to the
    // deletion.
    if (deletionAt >= 0 && deletionAt >= changeAt)
        m_kind = TKind::Deletion;
    else if (changeAt > 0)
        m_kind = TKind::Change;
    return m_kind;
}

void TLastOwnChange::PassOver() {
    if (m_kind == TKind::Change)
        m_passed << m_change.historyid;
    m_kind = TKind::Nothing;
}

void TLastOwnChange::Undo() {
    if (m_kind == TKind::Deletion) {
        m_store.RestoreDeleted(m_trashId);
    } else if (m_kind == TKind::Change) {
        const THistoryList before = m_store.OwnChangesSince(m_since);
        // Every own entry above this id after UndoChanges was written by the undo itself and is
        // passed over.
        const qint64 newest = before.isEmpty() ? 0 : before.constFirst().historyid;
        m_store.UndoChanges({m_change});
        m_passed << m_change.historyid;
        // What the undo itself wrote is not the next thing to undo.
        for (const THistoryEntry& entry : m_store.OwnChangesSince(m_since))
            if (entry.historyid > newest)
                m_passed << entry.historyid;
    }
    m_kind = TKind::Nothing;
}

#pragma once

#include "model/DeletedItem.h"
#include "model/HistoryEntry.h"
#include "store/StoreTransactions.h"

#include <QDateTime>
#include <QString>

// The change history of the club's rows, the recently deleted players and teams, and a
// member's erasure. The history is written by the database itself with every change;
// nothing here is read on the normal paths (loading, start-up, the birthday overview).
class THistoryStore : public virtual TStoreTransactions {
public:
    enum class TSubject { Player, Team, Club };

    // The changes of a player (his row, contacts, pictures and memberships), a team (its
    // row, contacts and members) or the club, newest first. With a field (a column name
    // such as "default_phonenumber"), only the changes of that field.
    virtual THistoryList GetHistory(TSubject subject, int id, const QString& field = QString()) = 0;
    // Every change recorded under this program's editor name since the moment (ISO 8601
    // UTC, to the second), newest first, with its fields.
    virtual THistoryList OwnChangesSince(const QString& since) = 0;
    // Writes the old values of the fields the entries changed back, in one transaction,
    // as a change of this program's own (recorded in the history). Only changes of a
    // player's, team's, club's or contact's row can be taken back, and only while each
    // field still holds what the entry wrote; else EPalvaneError and nothing is written.
    virtual void UndoChanges(const THistoryList& entries) = 0;
    // Removes the history and the deleted players and teams (with their trashed files)
    // recorded before the moment; gives the number of history entries removed.
    virtual int RemoveHistoryBefore(const QDateTime& moment) = 0;

    // The deleted players and teams, newest first.
    virtual TDeletedList GetRecentlyDeleted() = 0;
    // Brings a deleted player back with his contacts, pictures (and their files),
    // memberships and default contacts, or a team with its contacts and members; under
    // the same ids unless they were taken since. Recorded in the history. Gives the id.
    virtual int RestoreDeleted(int trashId) = 0;

    // Removes a player with his contacts, pictures and their files, every entry about him
    // in the history and in the recently deleted; leaves one history entry "a member was
    // erased" with who and when. Also for a player who is only in the recently deleted.
    virtual void ErasePlayer(int playerId) = 0;

    // The name this program's changes and deletions are recorded under.
    virtual QString EditorName() const = 0;
};

#pragma once

#include "model/HistoryEntry.h"

#include <QSet>
#include <QString>

class THistoryStore;

// What Ctrl+Z takes back next: the user's own newest deletion of a player or team (from
// the recently deleted), or his newest change of a player's, team's, club's or contact's
// fields, whichever came last, since the moment it was made (the program's start). What
// was taken back, and what taking it back wrote, is passed over afterwards, so each undo
// goes one step further back. Added rows are not taken back this way.
class TLastOwnChange {
public:
    enum class TKind { Nothing, Deletion, Change };

    // Counts what is done from this moment on; reads nothing.
    explicit TLastOwnChange(THistoryStore& store);

    // Reads the history again; gives what Undo would take back now.
    TKind Find();
    TKind Kind() const { return m_kind; }
    // The deleted player's or team's name, for a deletion.
    QString Name() const { return m_name; }
    // Takes back what Find found last. Throws EPalvaneError with nothing written when it
    // cannot (a field changed again since, the deleted row gone from the trash).
    void Undo();
    // What Find found last is not offered again (it could not be taken back).
    void PassOver();
    // Only what is done from now on counts, as after a start (another database opened).
    // Throws EPalvaneError when the database cannot be read.
    void Restart();

private:
    THistoryStore& m_store;
    QString m_since;
    QSet<qint64> m_passed;
    qint64 m_historyFloor = 0;
    int m_trashFloor = 0;
    TKind m_kind = TKind::Nothing;
    THistoryEntry m_change;
    int m_trashId = 0;
    QString m_name;
};

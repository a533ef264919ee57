#pragma once

#include "model/PlayerInfo.h"

#include <QSet>
#include <QStringList>

class TDataStore;

// The players the player grid filters, read from the data store only as far as a filter
// needs them: the players of the teams asked for, or all players once a filter asks for
// every team. A later filter that needs nothing new is served from memory. Records stay
// where they are until the cache is read again after MarkStale, so rows may point at them.
class TPlayerCache {
public:
    // Reads nothing while the store has no database open.
    explicit TPlayerCache(TDataStore& store);

    // A list holding at least the players whose default team is among the team entries
    // (decimal ids; "-1" stands for every team, other texts are ignored), in the store's
    // order. Reads what is missing; after MarkStale it starts afresh, which frees the
    // records of the earlier reads.
    const TPlayerList& Players(const QStringList& teams);
    // The next Players() reads again (players were added or deleted).
    void MarkStale();
    // A changed player: his values go into his record, or a new record when the cache
    // holds his default team and he was not there. Gives his record, nullptr when the
    // cache keeps none for him. Nothing is read and no record moves.
    TPlayerInfo* Update(const TPlayerInfo& player);

    bool HoldsAll() const { return m_all && !m_stale; }
    bool Holds(int teamId) const { return !m_stale && (m_all || m_teams.contains(teamId)); }
    // How often the store was asked, for checking that nothing is read twice.
    int Reads() const { return m_reads; }

private:
    TDataStore& m_store;
    TPlayerList m_players;
    QSet<int> m_teams;
    bool m_all = false;
    bool m_stale = false;
    int m_reads = 0;
};

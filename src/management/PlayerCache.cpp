#include "management/PlayerCache.h"

#include "store/DataStore.h"

#include <algorithm>

TPlayerCache::TPlayerCache(TDataStore& store) : m_store(store) {}

void TPlayerCache::MarkStale() {
    m_stale = true;
}

namespace {

// Where a record with that player id is or belongs: the list is in player id order.
TPlayerList::iterator PlaceOf(TPlayerList& players, int playerId) {
    return std::lower_bound(players.begin(), players.end(), playerId,
                            [](const auto& record, int id) { return record->playerid < id; });
}

// Folds each run of one player id into its first record, which rows may point at, with
// the values of the last one (the one just read).
void FoldDuplicates(TPlayerList& players) {
    if (players.empty())
        return;
    auto kept = players.begin();
    for (auto next = kept + 1; next != players.end(); ++next) {
        if ((*next)->playerid == (*kept)->playerid)
            **kept = std::move(**next);
        else if (++kept != next)
            *kept = std::move(*next);
    }
    players.erase(kept + 1, players.end());
}

} // namespace

TPlayerInfo* TPlayerCache::Update(const TPlayerInfo& player) {
    // A stale cache reads everything afresh anyway.
    if (m_stale)
        return nullptr;
    auto place = PlaceOf(m_players, player.playerid);
    if (place != m_players.end() && (*place)->playerid == player.playerid) {
        // Kept even when his new team is not held: rows may point at the record. Reading
        // that team later folds the copy read into it.
        **place = player;
        return place->get();
    }
    if (!Holds(player.default_teamid))
        return nullptr;
    place = m_players.insert(place, std::make_unique<TPlayerInfo>(player));
    return place->get();
}

const TPlayerList& TPlayerCache::Players(const QStringList& teams) {
    if (m_stale) {
        m_players.clear();
        m_teams.clear();
        m_all = false;
        m_stale = false;
    }
    if (m_all)
        return m_players;
    bool everyTeam = false;
    QList<int> missing;
    for (const QString& entry : teams) {
        bool ok = false;
        const int id = entry.toInt(&ok);
        if (!ok)
            continue;
        if (id == -1)
            everyTeam = true;
        else if (!m_teams.contains(id) && !missing.contains(id))
            missing << id;
    }
    if (!m_store.IsOpen())
        return m_players;
    if (everyTeam) {
        // Replaced whole: the grid empties its rows before it asks for every team.
        TPlayerList all;
        ++m_reads;
        m_store.GetPlayers(all);
        m_players = std::move(all);
        m_all = true;
        m_teams.clear();
    } else if (!missing.isEmpty()) {
        const auto before = std::ptrdiff_t(m_players.size());
        ++m_reads;
        m_store.GetPlayersOfDefaultTeams(missing, m_players);
        // Kept in the store's order, so rows with equal sort keys come out the same way
        // whichever teams were read first. The records themselves do not move.
        std::inplace_merge(m_players.begin(), m_players.begin() + before, m_players.end(),
                           [](const auto& a, const auto& b) { return a->playerid < b->playerid; });
        // A player changed into one of these teams was kept already (see Update).
        FoldDuplicates(m_players);
        for (int id : missing)
            m_teams.insert(id);
    }
    return m_players;
}

#include "management/PlayerCache.h"

#include "app/Glo.h"
#include "store/DataBaseDataModule.h"

#include <algorithm>

TPlayerCache::TPlayerCache(TDataBaseDataModule* store) : m_store(store) {}

TDataBaseDataModule* TPlayerCache::Store() const {
    TDataBaseDataModule* store = m_store ? m_store : Glo().OpenStore();
    return store && store->IsOpen() ? store : nullptr;
}

void TPlayerCache::MarkStale() {
    m_stale = true;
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
    TDataBaseDataModule* store = Store();
    if (!store)
        return m_players;
    if (everyTeam) {
        // Replaced whole: the grid empties its rows before it asks for every team.
        TPlayerList all;
        ++m_reads;
        store->GetPlayers(all);
        m_players = std::move(all);
        m_all = true;
        m_teams.clear();
    } else if (!missing.isEmpty()) {
        const auto before = std::ptrdiff_t(m_players.size());
        ++m_reads;
        store->GetPlayersOfDefaultTeams(missing, m_players);
        // Kept in the store's order, so rows with equal sort keys come out the same way
        // whichever teams were read first. The records themselves do not move.
        std::inplace_merge(m_players.begin(), m_players.begin() + before, m_players.end(),
                           [](const auto& a, const auto& b) { return a->playerid < b->playerid; });
        for (int id : missing)
            m_teams.insert(id);
    }
    return m_players;
}

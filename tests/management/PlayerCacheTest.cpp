#include "ManagementFixture.h"

#include "management/PlayerCache.h"

namespace {

class PlayerCacheTest : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        AddClub("Vikings");
        m_a = AddTeam("Lions", "A");
        m_b = AddTeam("Lions", "B");
        m_anna = AddPlayer("Anna", "Berg", m_a);
        m_bo = AddPlayer("Bo", "Ek", m_b);
        m_cid = AddPlayer("Cid", "Lind", m_a);
    }
    TPlayerInfo Stored(int playerId) {
        TPlayerInfo player;
        m_store.GetPlayer(playerId, player);
        return player;
    }
    static QList<int> Ids(const TPlayerList& players) {
        QList<int> ids;
        for (const auto& player : players)
            ids << player->playerid;
        return ids;
    }

    int m_a = 0, m_b = 0, m_anna = 0, m_bo = 0, m_cid = 0;
};

TEST_F(PlayerCacheTest, ChangedPlayersKeepTheirRecordsAndAreNeverListedTwice) {
    TPlayerCache cache(m_store);
    const QString a = QString::number(m_a);
    const QString b = QString::number(m_b);
    ASSERT_EQ(Ids(cache.Players({a})), QList<int>({m_anna, m_cid}));
    const TPlayerInfo* anna = cache.Players({a}).front().get();
    const int reads = cache.Reads();

    // Held: the values go into the record rows point at.
    TPlayerInfo changed = Stored(m_anna);
    changed.name_first = "Ylva";
    EXPECT_EQ(cache.Update(changed), anna);
    EXPECT_EQ(anna->name_first, "Ylva");

    // A team that is not held: no record for a player who had none...
    TPlayerInfo bo = Stored(m_bo);
    bo.name_first = "Bosse";
    EXPECT_EQ(cache.Update(bo), nullptr);
    // ...and the record kept (with its new team) for one who had.
    changed.default_teamid = m_b;
    EXPECT_EQ(cache.Update(changed), anna);
    EXPECT_EQ(cache.Reads(), reads);

    // Reading his new team later lists him once, in the same record, in id order.
    m_store.UpdatePlayer(m_anna, [&] {
        TPlayerInfo stored = changed;
        stored.name_first = "Ylva-Li";
        stored.address_city = QString::number(m_store.GetReservedCityId());
        stored.address_country = QString::number(m_store.GetReservedCountryId());
        return stored;
    }());
    const TPlayerList& both = cache.Players({a, b});
    EXPECT_EQ(Ids(both), QList<int>({m_anna, m_bo, m_cid}));
    EXPECT_EQ(both.front().get(), anna);
    EXPECT_EQ(anna->name_first, "Ylva-Li") << "the values just read win";
    EXPECT_EQ(cache.Reads(), reads + 1);

    // Now B is held: a player changed into it is added in id order.
    TPlayerInfo cid = Stored(m_cid);
    cid.default_teamid = m_b;
    EXPECT_EQ(cache.Update(cid), both.back().get());
    const int dan = AddPlayer("Dan", "Ny", m_a + 100);
    TPlayerInfo newcomer = Stored(dan);
    newcomer.default_teamid = m_b;
    const TPlayerInfo* added = cache.Update(newcomer);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Ids(cache.Players({b})), QList<int>({m_anna, m_bo, m_cid, dan}));
    EXPECT_EQ(cache.Players({b}).back().get(), added);

    // A stale cache reads everything afresh: nothing to update.
    cache.MarkStale();
    EXPECT_EQ(cache.Update(newcomer), nullptr);
}

} // namespace

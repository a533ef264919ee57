#include "StoreFixture.h"

namespace {

// Lists come in the order of their keys and single-row reads take the row of the highest
// key, however the rows were written: the order is the statements', not the file's.
using ReadOrderTest = OpenStoreTest;

TEST_P(ReadOrderTest, ListsReadThroughLinkRowsComeInKeyOrder) {
    Raw("INSERT INTO tblTeam (teamid, teamname) VALUES (1, 'One'), (2, 'Two'), (3, 'Three')");
    const int player = m_store.AddPlayer(NewPlayer("Linked", "Late"));
    // Memberships written backwards.
    for (int team : {3, 1, 2})
        m_store.AddPlayerToTeam(team, player);
    TTeamList teams;
    m_store.GetTeamsOfPlayer(player, teams);
    QList<int> ids;
    for (const auto& team : teams)
        ids << team->teamid;
    EXPECT_EQ(ids, QList<int>({1, 2, 3}));

    // City links written in the reverse order of the cities.
    TCityList before;
    m_store.GetCities(before);
    Raw("INSERT INTO tblCity (cityid, name, localname, abbreviation, visible) VALUES "
        "(900, 'A', 'A', 'A', 1), (901, 'B', 'B', 'B', 1), (902, 'C', 'C', 'C', 1)");
    Raw("INSERT INTO tblCountry_x_City (cityid, countryid) VALUES (902, 1), (901, 1), (900, 1)");
    TCityList cities;
    m_store.GetCities(cities);
    ASSERT_EQ(cities.size(), before.size() + 3);
    QList<int> cityIds;
    for (const auto& city : cities)
        cityIds << city->cityid;
    QList<int> sorted = cityIds;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(cityIds, sorted);
    EXPECT_EQ(cityIds.mid(cityIds.size() - 3), QList<int>({900, 901, 902}));
}

TEST_P(ReadOrderTest, SingleRowReadsTakeTheHighestKey) {
    // A city linked to two countries, the higher one written first.
    Raw("INSERT INTO tblCity (cityid, name, localname, abbreviation, visible) VALUES "
        "(900, 'Twice', 'Twice', 'T', 1)");
    Raw("INSERT INTO tblCountry_x_City (cityid, countryid) VALUES (900, 7), (900, 3)");
    EXPECT_EQ(m_store.GetCountryOfCity(900), 7);

    // Two players created in the same moment; the one written first gets the higher id.
    const TPlayerInfo twin = NewPlayer("Twin", "One");
    const int first = m_store.AddPlayer(twin);
    m_store.AddPlayer(twin);
    Raw(QString("UPDATE tblPlayer SET playerid = 90 WHERE playerid = %1").arg(first));
    EXPECT_EQ(m_store.FindPlayerByTimestamp(twin.timecreated), 90);

    // Two teams with one stamp.
    Raw("INSERT INTO tblTeam (teamid, teamname, teamtimestamp) VALUES (8, 'Late', 'x'), "
        "(4, 'Early', 'x')");
    EXPECT_EQ(m_store.FindTeamByTimestamp("x"), 8);
}

TEST_P(ReadOrderTest, BirthdaysOfOneDayComeByPlayerId) {
    TPlayerInfo player = NewPlayer("Same", "Day");
    player.age_month = 4;
    player.age_day = 9;
    const int a = m_store.AddPlayer(player);
    player.age_day = 2;
    const int b = m_store.AddPlayer(player);
    player.age_day = 9;
    const int c = m_store.AddPlayer(player);
    Raw(QString("UPDATE tblPlayer SET playerid = 70 WHERE playerid = %1").arg(a));
    TPlayerList players;
    m_store.GetPlayersByBirthMonth(4, players);
    QList<int> ids;
    for (const auto& read : players)
        ids << read->playerid;
    EXPECT_EQ(ids, QList<int>({b, c, 70}));
}

INSTANTIATE_ON_BOTH_BACKENDS(ReadOrderTest);

} // namespace

/*
 * Opens the demonstration database and checks that every club, team and player row in it can be
 * read through the store. It also checks that the data is varied: all twelve age_month values,
 * non-ASCII letters and an apostrophe in names, distinct creation stamps, and contacts and a team
 * for each player. SetUp opens the file for each test separately.
 */
#include "StoreFixture.h"

#include <set>

namespace {

// The demonstration database as shipped: every row it holds is reachable through the
// store's lists, so a broken city link or a typo in the seed shows here.
class DemoDatabaseTest : public StoreTest {
protected:
    void SetUp() override { m_store.OpenDatabaseFile(CopyOfShipped("Demo DB.kiv")); }
    TDataBaseDataModule m_store;
};

TEST_F(DemoDatabaseTest, ClubTeamsAndPlayersAreAllListed) {
    TClubInfo club;
    m_store.GetClub(club);
    EXPECT_EQ(m_store.CountClubs(), 1);
    EXPECT_NE(club.clubid, 0);
    // The club's city must not be the RESERVED_CITY text.
    EXPECT_NE(club.address_city, "RESERVED_CITY");

    TTeamList teams;
    m_store.GetTeams(teams);
    std::set<QString> teamNames;
    int inactive = 0;
    for (const auto& team : teams) {
        teamNames.insert(team->teamname);
        // Counts teams whose currentlyactive is anything but 1; exactly one such team is expected.
        inactive += team->currentlyactive == 1 ? 0 : 1;
    }
    EXPECT_GE(teams.size(), 5u);
    EXPECT_LE(teams.size(), 6u);
    EXPECT_GE(teamNames.size(), 2u);
    EXPECT_EQ(inactive, 1);

    TPlayerList players;
    m_store.GetPlayers(players);
    EXPECT_EQ(static_cast<int>(players.size()), m_store.CountPlayers()); // no broken links
    EXPECT_GE(players.size(), 35u);
    std::set<int> months;
    std::set<QDateTime> stamps;
    bool apostrophe = false;
    QString letters;
    for (const auto& player : players) {
        months.insert(player->age_month);
        stamps.insert(player->timecreated);
        // At least one last name must hold an apostrophe.
        apostrophe = apostrophe || player->name_last.contains('\'');
        letters += player->FullName();
        TTeamList memberships;
        m_store.GetTeamsOfPlayer(player->playerid, memberships);
        EXPECT_FALSE(memberships.empty()) << player->FullName().toStdString();
    }
    EXPECT_EQ(months, std::set<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // One stamp per player: no two players share a creation time.
    EXPECT_EQ(stamps.size(), players.size());
    EXPECT_TRUE(apostrophe);
    for (const QString letter : {"Å", "ö", "Ø", "ł"})
        EXPECT_TRUE(letters.contains(letter)) << letter.toStdString();
}

TEST_F(DemoDatabaseTest, ClubTeamsAndPlayersHaveContacts) {
    TContactList contacts;
    // The club is asked for by id 1, while the team checked is the first one GetTeams lists.
    m_store.GetClubContacts(1, contacts);
    EXPECT_FALSE(contacts.empty());
    TTeamList teams;
    m_store.GetTeams(teams);
    m_store.GetTeamContacts(teams.front()->teamid, contacts);
    EXPECT_FALSE(contacts.empty());
    TPlayerList players;
    m_store.GetPlayers(players);
    for (const auto& player : players) {
        m_store.GetPlayerContacts(player->playerid, contacts);
        EXPECT_FALSE(contacts.empty()) << player->FullName().toStdString();
    }
}

} // namespace

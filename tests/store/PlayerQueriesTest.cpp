#include "StoreFixture.h"

#include "app/Journal.h"
#include "app/Paths.h"

namespace {

using PlayerQueriesTest = OpenStoreTest;

TEST_P(PlayerQueriesTest, AddedPlayerIsReadBackWithCityAndCountryNames) {
    TPlayerInfo player = NewPlayer("Åsa", "Øberg", 2, 1);
    player.name_middle = "Łucja";
    player.name_nick = "Ö";
    player.SetDateGroup(1985, 3, 7);
    player.address_street = "Storgatan 1";
    player.address_zipcode = "722 11";
    player.address_state = "";
    player.player_position = 3;
    player.player_number = 19;
    player.gender = 1;
    player.default_teamid = 4;
    player.default_phonenumber = "021-1";
    player.default_emailaddress = "a@b.se";
    player.default_cellularphone = "070-1";
    player.timecreated = QDateTime(QDate(2024, 5, 1), QTime(10, 11, 12, 130));
    const int id = m_store.AddPlayer(player);
    EXPECT_EQ(id, 1);

    TPlayerList players;
    m_store.GetPlayers(players);
    ASSERT_EQ(players.size(), 1u);
    const TPlayerInfo& read = *players[0];
    EXPECT_EQ(read.playerid, id);
    EXPECT_EQ(read.name_first, "Åsa");
    EXPECT_EQ(read.name_middle, "Łucja");
    EXPECT_EQ(read.name_last, "Øberg");
    EXPECT_EQ(read.name_nick, "Ö");
    EXPECT_EQ(read.DateText(), "1985.03.07");
    EXPECT_EQ(read.address_street, "Storgatan 1");
    EXPECT_EQ(read.address_city, "Gothenburg");
    EXPECT_EQ(read.address_country, "Sverige");
    EXPECT_EQ(read.player_position, 3);
    EXPECT_EQ(read.player_number, 19);
    EXPECT_EQ(read.gender, 1);
    EXPECT_EQ(read.currentlyactive, 1);
    EXPECT_EQ(read.default_teamid, 4);
    EXPECT_EQ(read.default_phonenumber, "021-1");
    EXPECT_EQ(read.default_emailaddress, "a@b.se");
    EXPECT_EQ(read.default_cellularphone, "070-1");
    EXPECT_EQ(read.default_picture, "");
    EXPECT_EQ(read.timecreated, player.timecreated);
    EXPECT_EQ(m_store.FindPlayerByTimestamp(player.timecreated), id);
    EXPECT_EQ(m_store.FindPlayerByTimestamp(player.timecreated.addSecs(1)), 0);
}

TEST_P(PlayerQueriesTest, PlayersAddedInTheSameMomentGetTheirOwnIds) {
    TPlayerInfo first = NewPlayer("A", "One");
    TPlayerInfo second = NewPlayer("B", "Two");
    second.timecreated = first.timecreated;
    const int firstId = m_store.AddPlayer(first);
    const int secondId = m_store.AddPlayer(second);
    EXPECT_NE(firstId, secondId);
    TPlayerInfo read;
    m_store.GetPlayer(firstId, read);
    EXPECT_EQ(read.name_last, "One");
    m_store.GetPlayer(secondId, read);
    EXPECT_EQ(read.name_last, "Two");
}

TEST_P(PlayerQueriesTest, EmptyCityAndCountryStoreTheReservedRows) {
    TPlayerInfo player = NewPlayer("No", "Address");
    player.address_city.clear();
    player.address_country.clear();
    const int id = m_store.AddPlayer(player);
    TPlayerList players;
    m_store.GetPlayers(players);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->playerid, id);
    EXPECT_EQ(players[0]->address_city, "RESERVED_CITY");
    EXPECT_EQ(players[0]->address_country, "RESERVED_COUNTRY");
    EXPECT_FALSE(m_store.CityIsUnused(m_store.GetReservedCityId()));
}

TEST_P(PlayerQueriesTest, WithoutReservedCountryThePlayerIsStoredButNotListed) {
    Raw("DELETE FROM tblCountry WHERE country_local='RESERVED_COUNTRY'");
    EXPECT_EQ(m_store.GetReservedCountryId(), -1);
    TPlayerInfo player = NewPlayer("Lost", "Country");
    player.address_country.clear();
    const int id = m_store.AddPlayer(player);
    EXPECT_FALSE(m_store.CountryIsUnused(-1));
    TPlayerList players;
    m_store.GetPlayers(players);
    EXPECT_TRUE(players.empty());
    EXPECT_TRUE(m_store.PlayerExists(id));
}

TEST_P(PlayerQueriesTest, PlayerOfADeletedCityIsHiddenButCounted) {
    const int id = m_store.AddPlayer(NewPlayer("Gone", "City", 3, 1));
    TPlayerInfo withBirthday = NewPlayer("Stays", "Listed");
    withBirthday.age_month = 3;
    m_store.AddPlayer(withBirthday);
    m_store.DeleteCity(3);

    TPlayerList players;
    m_store.GetPlayers(players);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->name_first, "Stays");
    TPlayerInfo read;
    read.name_first = "untouched";
    m_store.GetPlayer(id, read);
    EXPECT_EQ(read.name_first, "untouched");
    TPlayerList noMonth;
    m_store.GetPlayersByBirthMonth(0, noMonth);
    EXPECT_TRUE(noMonth.empty());
    EXPECT_EQ(m_store.CountPlayers(), 2);
    EXPECT_TRUE(m_store.PlayerExists(id));
    EXPECT_EQ(m_store.GetCountryOfCity(3), -1);
}

// The read for the birthday list gives GetPlayers' players in its order (a player hidden
// by a deleted city too), with the names and birth date parts.
TEST_P(PlayerQueriesTest, BirthdayReadListsGetPlayersPlayersWithNamesAndDatesOnly) {
    const struct {
        const char* first;
        const char* last;
        int city, year, month, day;
    } added[] = {{"Åsa", "O'Neil", 1, 1990, 4, 30}, {"Hidden", "City", 3, 2001, 2, 3},
                 {"No", "Date", 1, 0, 0, 0},        {"Bad", "Month", 1, 1990, 13, 1},
                 {"Leap", "Day", 2, 2000, 2, 29}};
    for (const auto& a : added) {
        TPlayerInfo player = NewPlayer(a.first, a.last, a.city);
        player.SetDateGroup(a.year, a.month, a.day);
        player.address_street = "Storgatan 1";
        m_store.AddPlayer(player);
    }
    m_store.DeleteCity(3);
    TPlayerList full;
    m_store.GetPlayers(full);
    // Read twice into one list: the second read replaces the first.
    TPlayerBirthdayList brief;
    m_store.GetPlayerBirthdays(brief);
    m_store.GetPlayerBirthdays(brief);
    ASSERT_EQ(brief.size(), full.size());
    ASSERT_EQ(brief.size(), 4u);
    for (size_t i = 0; i < full.size(); ++i) {
        const TPlayerInfo& f = *full[i];
        const TPlayerBirthday& b = brief[i];
        EXPECT_EQ(b.playerid, f.playerid);
        EXPECT_EQ(b.name_first, f.name_first);
        EXPECT_EQ(b.name_last, f.name_last);
        EXPECT_EQ(QList<int>({b.age_year, b.age_month, b.age_day}),
                  QList<int>({f.age_year, f.age_month, f.age_day}));
        EXPECT_EQ(b.FullName(), f.FullName());
        EXPECT_EQ(b.DateText(), f.DateText());
        EXPECT_EQ(b.HasBirthDate(), f.HasBirthDate());
    }
    EXPECT_EQ(brief[0].name_first, "Åsa");
    EXPECT_EQ(brief[3].age_day, 29);
}

TEST_P(PlayerQueriesTest, HostileAndApostropheTextsSurviveUpdateAndChangeNothing) {
    const int id = m_store.AddPlayer(NewPlayer("Sean", "O'Brien"));
    TPlayerInfo player;
    m_store.GetPlayer(id, player);
    EXPECT_EQ(player.name_last, "O'Brien");
    player.address_city = "1";
    player.address_country = "1";
    player.name_first = "'; DROP TABLE tblPlayer; --";
    player.name_nick = "x' OR '1'='1";
    m_store.UpdatePlayer(id, player);
    m_store.AddPlayer(NewPlayer("Robert'); DELETE FROM tblTeam; --", "Tables"));

    TPlayerInfo read;
    m_store.GetPlayer(id, read);
    EXPECT_EQ(read.name_first, "'; DROP TABLE tblPlayer; --");
    EXPECT_EQ(read.name_nick, "x' OR '1'='1");
    EXPECT_EQ(read.name_last, "O'Brien");
    EXPECT_EQ(m_store.CountPlayers(), 2);
}

TEST_P(PlayerQueriesTest, GetPlayerKeepsGenderAndPictureForEditing) {
    TPlayerInfo player = NewPlayer("Ida", "Åhlén");
    player.gender = 1;
    const int id = m_store.AddPlayer(player);
    player.default_picture = "/pictures/KIVThumbnail_P000000001_small.jpg";
    m_store.UpdatePlayer(id, player);

    TPlayerInfo edited;
    edited.age_year = 1990; // the birth-date parts that are 0 in the row do not overwrite
    edited.timecreated = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    m_store.GetPlayer(id, edited);
    EXPECT_EQ(edited.playerid, id);
    EXPECT_EQ(edited.gender, 1);
    EXPECT_EQ(edited.default_picture, player.default_picture);
    EXPECT_EQ(edited.age_year, 1990);
    EXPECT_EQ(edited.address_city, "Stockholm"); // read back as the name
    EXPECT_EQ(edited.timecreated, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));

    // Saving what was read (ids put back in) keeps gender and picture.
    edited.address_city = "1";
    edited.address_country = "1";
    m_store.UpdatePlayer(id, edited);
    TPlayerInfo again;
    m_store.GetPlayer(id, again);
    EXPECT_EQ(again.gender, 1);
    EXPECT_EQ(again.default_picture, player.default_picture);
}

TEST_P(PlayerQueriesTest, IdTextsThatAreNoNumbersFailBeforeAnyStatement) {
    TPlayerInfo player = NewPlayer("Bad", "City");
    player.address_city = "Stockholm";
    ExpectError([&] { m_store.AddPlayer(player); }, "EConvertError", "'Stockholm'");
    EXPECT_EQ(m_store.CountPlayers(), 0);
    const int id = m_store.AddPlayer(NewPlayer("Good", "City"));
    TPlayerInfo read;
    m_store.GetPlayer(id, read); // holds the display names now
    ExpectError([&] { m_store.UpdatePlayer(id, read); }, "EConvertError", "Stockholm");
    TClubInfo club;
    club.address_country = "Sverige";
    ExpectError([&] { m_store.AddClub(club); }, "EConvertError");
    EXPECT_EQ(m_store.CountClubs(), 0);
}

TEST_P(PlayerQueriesTest, BirthMonthListsAppendInDayOrder) {
    for (const auto& [name, month, day] :
         {std::tuple{"Late", 2, 28}, std::tuple{"Early", 2, 1}, std::tuple{"March", 3, 1},
          std::tuple{"None", 0, 0}, std::tuple{"Middle", 2, 14}}) {
        TPlayerInfo player = NewPlayer(name, "X");
        player.SetDateGroup(1990, month, day);
        m_store.AddPlayer(player);
    }
    TPlayerList february;
    m_store.GetPlayersByBirthMonth(2, february);
    m_store.GetPlayersByBirthMonth(3, february);
    QStringList names;
    for (const auto& player : february)
        names << player->name_first;
    EXPECT_EQ(names, QStringList({"Early", "Middle", "Late", "March"}));

    TPlayerList all;
    all.push_back(std::make_unique<TPlayerInfo>());
    m_store.GetPlayers(all); // cleared first
    EXPECT_EQ(all.size(), 5u);
}

TEST_P(PlayerQueriesTest, DeletePlayerRemovesLinksAndKeepsContactRowsAmongTheDeleted) {
    const int id = m_store.AddPlayer(NewPlayer("Del", "Me"));
    m_store.AddPlayerToTeam(1, id);
    TContact contact;
    contact.contacttype = "1";
    contact.location = "1";
    contact.content = "555";
    const int contactId = m_store.AddContact(contact);
    m_store.LinkContact(id, contactId, TDataBaseDataModule::PlayerOwner);

    m_store.DeletePlayer(id);
    EXPECT_FALSE(m_store.PlayerExists(id));
    TTeamList teams;
    m_store.GetTeamsOfPlayer(id, teams);
    EXPECT_TRUE(teams.empty());
    TContactList contacts;
    m_store.GetPlayerContacts(id, contacts);
    EXPECT_TRUE(contacts.empty());
    // The contact row goes with him into the recently deleted, and comes back with him.
    EXPECT_TRUE(m_store.ContactTypeIsUnused(1));
    const TDeletedList deleted = m_store.GetRecentlyDeleted();
    ASSERT_EQ(deleted.size(), 1u);
    m_store.RestoreDeleted(deleted[0].trashid);
    m_store.GetPlayerContacts(id, contacts);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0]->content, "555");
}

TEST_P(PlayerQueriesTest, AddPlayerJournalShowsTheStatementWithQuotedValues) {
    CreateJournal({"-KIVLOGG"});
    ASSERT_NE(Journal(), nullptr);
    const QString file = Journal()->FileName();
    TPlayerInfo player = NewPlayer("Sean", "O'Brien");
    player.timecreated = QDateTime(QDate(2024, 1, 1), QTime(12, 0));
    const int id = m_store.AddPlayer(player);
    FreeJournal();

    const QString journal = QString::fromUtf8(ReadFile(file));
    EXPECT_TRUE(journal.contains("[Begin  ] Adding player to database (new player)"));
    EXPECT_TRUE(journal.contains("[Info   ] TimeStamp: 45292.5"));
    EXPECT_TRUE(journal.contains("[Info   ] DB_QRY_ADD_PLAYER: " +
                                 TDataBaseDataModule::AddPlayerStatement));
    EXPECT_TRUE(journal.contains(
        QString("[Info   ] SQL:               INSERT INTO tblPlayer(playerid, name_first, "
                "name_middle, name_last, name_nick, ") +
        "age_year, age_month, age_day, address_street, address_zipcode, address_state, "
        "address_city, address_country, player_position, player_number, gender, "
        "currentlyactive, default_teamid, default_phonenumber, default_emailaddress, "
        "default_cellularphone, timecreated) VALUES (" +
        QString::number(id) +
        ", 'Sean', '', 'O''Brien', '', 0, 0, 0, '', '', '', 1, 1, 0, 0, 0, 1, 0, '', '', '', "
        "'45292.5')"))
        << journal.toStdString();
    EXPECT_TRUE(journal.contains("[End    ] Player added to database (O'Brien, Sean)"));
}

TEST_P(PlayerQueriesTest, TeamsAreAddedByTheirInsertedIdAndUpdated) {
    TTeamInfo team;
    team.teamname = "Mälarvik";
    team.teamsubname = "J'18";
    team.currentlyactive = 1;
    team.teamtimestamp = "2024.05.01 10.00.00";
    team.color_shirtfront = "$00FF8000";
    const int first = m_store.AddTeam(team);
    const int second = m_store.AddTeam(team); // same stamp: still its own id
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(m_store.FindTeamByTimestamp(team.teamtimestamp), second); // last row wins
    EXPECT_EQ(m_store.FindTeamByTimestamp("nothing"), 0);

    team.teamsubname = "A-team";
    team.founded_year = 1946;
    m_store.UpdateTeam(first, team);
    m_store.SetTeamActive(second, false);
    TTeamInfo read;
    m_store.GetTeam(first, read);
    EXPECT_EQ(read.teamid, first);
    EXPECT_EQ(read.teamsubname, "A-team");
    EXPECT_EQ(read.founded_year, 1946);
    EXPECT_EQ(read.color_shirtfront, "$00FF8000");
    TTeamList teams;
    m_store.GetTeams(teams);
    m_store.GetTeams(teams); // appends
    ASSERT_EQ(teams.size(), 4u);
    EXPECT_EQ(teams[1]->currentlyactive, 0);
    EXPECT_EQ(teams[1]->teamsubname, "J'18");
    EXPECT_EQ(m_store.CountTeams(), 2);
}

TEST_P(PlayerQueriesTest, TeamMembershipAndDefaultTeamCounts) {
    TTeamInfo team;
    const int a = m_store.AddTeam(team);
    const int b = m_store.AddTeam(team);
    TPlayerInfo player = NewPlayer("P", "One");
    player.default_teamid = a;
    const int p1 = m_store.AddPlayer(player);
    m_store.AddPlayerToTeam(a, p1);
    m_store.AddPlayerToTeam(b, p1);
    EXPECT_EQ(m_store.CountPlayersOfTeam(a), 1);
    EXPECT_TRUE(m_store.TeamHasNoPlayers(b)); // a member, but not of default team b

    TTeamList teams;
    m_store.GetTeamsOfPlayer(p1, teams);
    ASSERT_EQ(teams.size(), 2u);
    m_store.RemovePlayerFromTeam(b, p1);
    teams.clear();
    m_store.GetTeamsOfPlayer(p1, teams);
    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0]->teamid, a);

    m_store.DeleteTeam(a);
    EXPECT_TRUE(m_store.PlayerExists(p1));
    TPlayerInfo read;
    m_store.GetPlayer(p1, read);
    EXPECT_EQ(read.default_teamid, a);
    teams.clear();
    m_store.GetTeamsOfPlayer(p1, teams);
    EXPECT_TRUE(teams.empty());
}

TEST_P(PlayerQueriesTest, ClubsAddUpdateAndTheLastOneIsRead) {
    TClubInfo club;
    club.name_official = "Mälarvik Hockeyklubb";
    club.address_city = "5";
    club.address_country = "1";
    club.clubtimestamp = "45292.5";
    const int first = m_store.AddClub(club);
    EXPECT_EQ(m_store.FindClubByTimestamp("45292.5"), first);
    TClubInfo read;
    m_store.GetClub(read);
    EXPECT_EQ(read.clubid, first);
    EXPECT_EQ(read.address_city, "Västerås"); // the city's local name
    EXPECT_EQ(read.address_country, "Sverige");
    EXPECT_EQ(read.address_state, "0");
    EXPECT_EQ(read.clubtimestamp, ""); // read on its own
    EXPECT_EQ(m_store.GetClubTimestamp(first), "45292.5");

    TClubInfo second;
    second.name_official = "Second";
    const int secondId = m_store.AddClub(second); // reserved city and country
    EXPECT_EQ(m_store.CountClubs(), 2);
    m_store.GetClub(read);
    EXPECT_EQ(read.clubid, secondId);
    EXPECT_EQ(read.address_city, "RESERVED_CITY");
    EXPECT_EQ(m_store.GetClubTimestamp(secondId), "");
    EXPECT_EQ(m_store.GetClubTimestamp(secondId + 100), "");

    club.name_fan = "Vikarna";
    m_store.UpdateClub(first, club);
    m_store.DeleteClub(secondId);
    m_store.GetClub(read);
    EXPECT_EQ(read.clubid, first);
    EXPECT_EQ(read.name_fan, "Vikarna");

    TClubInfo none;
    none.name_official = "kept";
    m_store.DeleteClub(first);
    m_store.GetClub(none);
    EXPECT_EQ(none.name_official, "kept");
    EXPECT_EQ(m_store.GetClubTimestamp(first), "");
}

// A club whose city or country row is gone is read whole: its names and dates stay, the
// missing names are empty and its own ids are still there to keep.
TEST_P(PlayerQueriesTest, AClubWhoseCityOrCountryRowIsMissingIsStillRead) {
    const struct {
        const char* city;
        const char* country;
        const char* cityName;
        const char* countryName;
    } cases[] = {
        {"999", "1", "", "Sverige"},
        {"5", "998", "Västerås", ""},
        {"999", "998", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city + std::string("/") + c.country);
        Raw("DELETE FROM tblClub");
        TClubInfo club;
        club.name_official = "Mälarvik Hockeyklubb";
        club.name_fan = "Vikarna";
        club.founded_year = 1921;
        club.address_city = c.city;
        club.address_country = c.country;
        const int id = m_store.AddClub(club);
        TClubInfo read;
        m_store.GetClub(read);
        EXPECT_EQ(read.clubid, id);
        EXPECT_EQ(read.name_official, "Mälarvik Hockeyklubb");
        EXPECT_EQ(read.name_fan, "Vikarna");
        EXPECT_EQ(read.founded_year, 1921);
        EXPECT_EQ(read.address_city, c.cityName);
        EXPECT_EQ(read.address_country, c.countryName);
        int countryId = 0;
        int cityId = 0;
        m_store.GetClubAddressIds(id, cityId, countryId);
        EXPECT_EQ(cityId, QString(c.city).toInt());
        EXPECT_EQ(countryId, QString(c.country).toInt());
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(PlayerQueriesTest);

} // namespace

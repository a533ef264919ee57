/*
 * Checks the store's reads of players by default team and by id, and its list of teams that have
 * players. The fixture adds teams and players with distinct creation stamps. Each read is compared
 * with GetPlayers field by field through one joined text, so any difference in how a row is mapped
 * shows as a failing string. Expectations are id lists, so both order and repeats are checked.
 */
#include "StoreFixture.h"

namespace {

// Players read per default team, for the views that show one team at a time.
class DefaultTeamQueriesTest : public OpenStoreTest {
protected:
    // Every team is named Lions and only the subname varies; the id the store assigns is returned
    // for use as a default team.
    int AddTeam(const QString& subName) {
        TTeamInfo team;
        team.teamname = "Lions";
        team.teamsubname = subName;
        return m_store.AddTeam(team);
    }
    // Each call moves the creation stamp one second further (first player +1 s, second +2 s), so
    // no two players added here share a stamp.
    int AddPlayer(const QString& first, int teamId, int city = 1) {
        TPlayerInfo player = NewPlayer(first, "Öhman", city);
        player.default_teamid = teamId;
        player.timecreated = player.timecreated.addSecs(++m_created);
        return m_store.AddPlayer(player);
    }
    static QList<int> Ids(const TPlayerList& players) {
        QList<int> ids;
        for (const auto& player : players)
            ids << player->playerid;
        return ids;
    }
    // Every field the mapping fills, as one text.
    static QString Fields(const TPlayerInfo& p) {
        // Joined with '|' so one comparison covers every field and a failure prints both texts;
        // the stamp keeps its milliseconds so a read that drops them shows.
        return QStringList{QString::number(p.playerid),
                           p.FullName(),
                           p.name_middle,
                           p.name_nick,
                           p.DateText(),
                           p.address_street,
                           p.address_zipcode,
                           p.address_state,
                           p.address_city,
                           p.address_country,
                           QString::number(p.player_position),
                           QString::number(p.player_number),
                           QString::number(p.gender),
                           QString::number(p.currentlyactive),
                           QString::number(p.default_teamid),
                           p.default_phonenumber,
                           p.default_emailaddress,
                           p.default_cellularphone,
                           p.default_picture,
                           p.timecreated.toString(Qt::ISODateWithMs)}
            .join('|');
    }

    int m_created = 0;
};

TEST_P(DefaultTeamQueriesTest, ReadsThePlayersOfTheGivenTeamsLikeGetPlayersInIdOrder) {
    const int a = AddTeam("A"), b = AddTeam("B"), c = AddTeam("C");
    QList<int> ofAC;
    for (int i = 0; i < 9; ++i) {
        // Teams cycle a, b, c by i % 3 and cities alternate 1, 2, so players 0, 2, 3, 5, 6 and 8
        // fall on a or c and are collected in the order added, which is id order.
        const int team = QList<int>{a, b, c}[i % 3];
        const int id = AddPlayer(QString("P%1").arg(i), team, i % 2 + 1);
        if (team != b)
            ofAC << id;
    }
    // Every mapped field is set, with non-ASCII names and a time carrying milliseconds, so the
    // comparison with GetPlayers covers more than empty fields.
    TPlayerInfo full = NewPlayer("Åsa", "Ek", 2);
    full.name_middle = "Łucja";
    full.SetDateGroup(1990, 12, 31);
    full.address_street = "Storgatan 1";
    full.player_number = 7;
    full.gender = 1;
    full.default_teamid = c;
    full.default_emailaddress = "a@b.se";
    full.timecreated = QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0, 5));
    ofAC << m_store.AddPlayer(full);

    TPlayerList all;
    m_store.GetPlayers(all);
    TPlayerList some;
    // The teams are asked as c then a, yet the expected list is in id order, not grouped by team.
    m_store.GetPlayersOfDefaultTeams({c, a}, some);
    EXPECT_EQ(Ids(some), ofAC);
    for (const auto& player : some) {
        const auto same = std::find_if(all.cbegin(), all.cend(), [&](const auto& other) {
            return other->playerid == player->playerid;
        });
        ASSERT_NE(same, all.cend());
        EXPECT_EQ(Fields(*player), Fields(**same));
    }

    // Appends; no ids or an unknown team add nothing.
    m_store.GetPlayersOfDefaultTeams({b}, some);
    // The six a and c players plus the full one make seven; the three of team b bring it to ten,
    // so the list was appended to, not replaced.
    EXPECT_EQ(some.size(), 10u);
    m_store.GetPlayersOfDefaultTeams({}, some);
    m_store.GetPlayersOfDefaultTeams({999}, some);
    EXPECT_EQ(some.size(), 10u);
}

TEST_P(DefaultTeamQueriesTest, ManyTeamIdsAreAllAskedForAndTheResultStaysInIdOrder) {
    // More ids than one statement takes: the later slice's players come first by id.
    const int late = AddPlayer("Late", 1100);
    const int early = AddPlayer("Early", 3);
    AddPlayer("Outside", 1300);
    QList<int> ids;
    for (int id = 1200; id >= 1; --id)
        ids << id;
    TPlayerList players;
    m_store.GetPlayersOfDefaultTeams(ids, players);
    EXPECT_EQ(Ids(players), QList<int>({late, early}));
}

TEST_P(DefaultTeamQueriesTest, TeamsWithPlayersAreTheExistingDefaultTeamsAscending) {
    const int a = AddTeam("A"), b = AddTeam("B"), c = AddTeam("C");
    AddPlayer("One", c);
    AddPlayer("Two", a);
    AddPlayer("Three", c);
    AddPlayer("Lost", 99); // no such team
    // c has two players and appears once; team 99 does not exist and b has no players, so both are
    // left out.
    EXPECT_EQ(m_store.GetTeamsWithPlayers(), QList<int>({a, c}));
    Q_UNUSED(b);
}

INSTANTIATE_ON_BOTH_BACKENDS(DefaultTeamQueriesTest);

} // namespace

// Players read by id for the report import: the order asked for, repeats, ids without a
// player, and more ids than one statement takes.
TEST_P(DefaultTeamQueriesTest, PlayersByIdComeInTheOrderAskedWithRepeatsAndGapsLeftOut) {
    const int team = AddTeam("A");
    QList<int> ids;
    // One transaction for all: each add on its own waits for its own commit.
    m_store.RunInTransaction([&] {
        for (int i = 0; i < 1203; ++i)
            ids << AddPlayer(QString("P%1").arg(i), team);
    });
    TPlayerList all;
    m_store.GetPlayers(all);

    struct Case {
        const char* what;
        QList<int> asked;
        QList<int> expected;
    };
    QList<int> reversed(ids.crbegin(), ids.crend());
    const QList<Case> cases = {
        {"repeats and an unknown id", {ids[3], ids[8], ids[3], 999999, ids[0]},
         {ids[3], ids[8], ids[3], ids[0]}},
        {"nothing asked", {}, {}},
        {"more than one slice, backwards", reversed, reversed},
        {"the same id across slices", QList<int>{ids[1200]} + ids.mid(0, 600) + QList<int>{ids[1200]},
         QList<int>{ids[1200]} + ids.mid(0, 600) + QList<int>{ids[1200]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlayerList found;
        // The list is seeded with a copy of the first player to show that GetPlayersById appends,
        // which is why every expected list starts with ids[0].
        found.push_back(std::make_unique<TPlayerInfo>(*all.front())); // appends
        m_store.GetPlayersById(c.asked, found);
        EXPECT_EQ(Ids(found), QList<int>{ids[0]} + c.expected);
        // Starting at 1 skips the seeded copy; indexing all by the id's position in ids relies on
        // GetPlayers returning players in the order they were added.
        for (size_t i = 1; i < found.size(); ++i)
            EXPECT_EQ(Fields(*found[i]), Fields(*all[size_t(ids.indexOf(found[i]->playerid))]));
    }
}

#include "StoreFixture.h"

#include <QThread>

#include <functional>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

namespace {

class TransactionTest : public OpenStoreTest {
protected:
    // A server keeps unquoted names in lower case, and names them so in its messages.
    const char* LinkTableName() const {
        return OnServer() ? "tblplayer_x_contact" : "tblPlayer_x_Contact";
    }

    int Count(const QString& sql) {
        const auto engine = StoreBackend::Connect(m_path);
        TDatabaseQuery query(*engine, sql);
        return query.Next() ? query.Int(0) : -1;
    }
};

// In a file the next id is the highest plus one; on a server it comes from the key's
// sequence, past the ids of the reference rows, and never twice.
TEST_P(TransactionTest, NextUniqueIdIsTheHighestPlusOne) {
    if (OnServer()) {
        const int first = m_store.NextUniqueId("tblPlayer", "playerid");
        EXPECT_EQ(first, 1);
        EXPECT_EQ(m_store.NextUniqueId("tblPlayer", "playerid"), first + 1);
        m_store.RunInTransaction([&] { m_store.NextUniqueId("tblCountry", "countryid"); });
        TCountryList countries;
        m_store.GetCountries(countries);
        int highest = 0;
        for (const auto& country : countries)
            highest = std::max(highest, country->countryid);
        EXPECT_EQ(m_store.NextUniqueId("tblCountry", "countryid"), highest + 2);
    } else {
        EXPECT_EQ(m_store.NextUniqueId("tblPlayer", "playerid"), 1);
        Raw("INSERT INTO tblPlayer (playerid) VALUES (1), (2), (7)");
        EXPECT_EQ(m_store.NextUniqueId("tblPlayer", "playerid"), 8);
        Raw("DELETE FROM tblPlayer WHERE playerid=7");
        EXPECT_EQ(m_store.NextUniqueId("tblPlayer", "playerid"), 3);
    }
    ExpectError([&] { m_store.NextUniqueId("tblPlayer; DROP TABLE tblTeam", "playerid"); },
                "EDatabaseError");
    ExpectError([&] { m_store.NextUniqueId("tblNothing", "id"); }, "EDatabaseError",
                OnServer() ? "does not exist" : "no such table");
}

TEST_P(TransactionTest, FailingCityLinkLeavesNoCity) {
    TCityList before;
    m_store.GetCities(before);
    const int next = m_store.NextUniqueId("tblCity", "cityid");
    Raw("DROP TABLE tblCountry_x_City");
    TCityInformation city;
    city.name = "Half";
    ExpectError([&] { m_store.AddCity(city, 1); }, "EDatabaseError",
                OnServer() ? "tblcountry_x_city" : "tblCountry_x_City");
    // The city row went back.
    EXPECT_EQ(Count("SELECT count(*) FROM tblCity WHERE name = 'Half'"), 0);
    if (!OnServer()) {
        EXPECT_EQ(m_store.NextUniqueId("tblCity", "cityid"), next);
    }
}

TEST_P(TransactionTest, FailingDeleteKeepsThePlayerWhole) {
    const int id = m_store.AddPlayer(NewPlayer("Whole", "Player"));
    m_store.AddPlayerToTeam(1, id);
    Raw("DROP TABLE tblPlayer_x_Contact");
    ExpectError([&] { m_store.DeletePlayer(id); }, "EDatabaseError", LinkTableName());
    EXPECT_TRUE(m_store.PlayerExists(id));
    TTeamList teams;
    Raw("INSERT INTO tblTeam (teamid, teamname) VALUES (1, 'T')");
    m_store.GetTeamsOfPlayer(id, teams);
    EXPECT_EQ(teams.size(), 1u);
    // The store goes on working after the rollback.
    EXPECT_EQ(m_store.AddPlayer(NewPlayer("Next", "One")), id + 1);
}

TEST_P(TransactionTest, FailingContactDeleteKeepsTheLink) {
    TContact contact;
    contact.contacttype = "1";
    contact.location = "1";
    const int id = m_store.AddContact(contact);
    m_store.LinkContact(1, id, TDataBaseDataModule::ClubOwner);
    Raw("ALTER TABLE tblContact RENAME TO tblContactGone");
    ExpectError([&] { m_store.DeleteClubContact(1, id); }, "EDatabaseError");
    Raw("ALTER TABLE tblContactGone RENAME TO tblContact");
    TContactList contacts;
    m_store.GetClubContacts(1, contacts);
    EXPECT_EQ(contacts.size(), 1u);
}

// How a form runs several calls as one unit.
const std::vector<
    std::pair<const char*, std::function<void(TDataBaseDataModule&, const std::function<void()>&)>>>
    Units = {
        {"RunInTransaction",
         [](TDataBaseDataModule& store, const std::function<void()>& work) {
             store.RunInTransaction(work);
         }},
        {"RunInWholeTransaction",
         [](TDataBaseDataModule& store, const std::function<void()>& work) {
             store.RunInWholeTransaction(work);
         }},
};

TEST_P(TransactionTest, SeveralCallsAreCommittedTogether) {
    for (const auto& [name, unit] : Units) {
        SCOPED_TRACE(name);
        const int players = m_store.CountPlayers();
        const int teams = m_store.CountTeams();
        int playerId = 0;
        unit(m_store, [&] {
            TTeamInfo team;
            team.teamname = "Together";
            const int teamId = m_store.AddTeam(team);
            TPlayerInfo player = NewPlayer("Both", "Rows");
            player.default_teamid = teamId;
            playerId = m_store.AddPlayer(player);
            m_store.AddPlayerToTeam(teamId, playerId);
        });
        // Another connection sees all of it: it was committed.
        TDataBaseDataModule other;
        other.OpenDatabaseFile(m_path);
        EXPECT_EQ(other.CountPlayers(), players + 1);
        EXPECT_EQ(other.CountTeams(), teams + 1);
        TTeamList joined;
        other.GetTeamsOfPlayer(playerId, joined);
        ASSERT_EQ(joined.size(), 1u);
        EXPECT_EQ(joined.front()->teamname, "Together");
    }
}

TEST_P(TransactionTest, ErrorInTheMiddleRollsBackEveryCall) {
    for (const auto& [name, unit] : Units) {
        SCOPED_TRACE(name);
        const int players = m_store.CountPlayers();
        const int teams = m_store.CountTeams();
        const int nextPlayer = m_store.NextUniqueId("tblPlayer", "playerid");
        ExpectError(
            [&] {
                unit(m_store, [&] {
                    TTeamInfo team;
                    team.teamname = "Gone";
                    m_store.AddTeam(team);
                    m_store.AddPlayer(NewPlayer("Gone", "Too"));
                    TPlayerInfo broken = NewPlayer("Not", "Added");
                    broken.address_city = "not a number";
                    m_store.AddPlayer(broken);
                });
            },
            "EConvertError");
        EXPECT_EQ(m_store.CountPlayers(), players);
        EXPECT_EQ(m_store.CountTeams(), teams);
        if (!OnServer()) { // a server's sequence does not go back
            EXPECT_EQ(m_store.NextUniqueId("tblPlayer", "playerid"), nextPlayer);
        }
        // The store goes on working, outside a transaction.
        const int id = m_store.AddPlayer(NewPlayer("After", "Wards"));
        EXPECT_EQ(m_store.CountPlayers(), players + 1);
        if (!OnServer()) {
            EXPECT_EQ(id, nextPlayer);
        }
        m_store.DeletePlayer(id);
    }
}

// An operation that fails inside a unit undoes its own statements, even when the form
// catches the error and commits the rest.
TEST_P(TransactionTest, CaughtFailureInsideAUnitLeavesNoHalfOperation) {
    const int kept = m_store.AddPlayer(NewPlayer("Kept", "Whole"));
    m_store.AddPlayerToTeam(1, kept);
    Raw("DROP TABLE tblPlayer_x_Contact");
    int added = 0;
    m_store.RunInTransaction([&] {
        ExpectError([&] { m_store.DeletePlayer(kept); }, "EDatabaseError", LinkTableName());
        added = m_store.AddPlayer(NewPlayer("Added", "Anyway"));
        m_store.RunInTransaction([&] { m_store.AddPlayerToTeam(1, added); });
    });
    EXPECT_TRUE(m_store.PlayerExists(kept));
    EXPECT_TRUE(m_store.PlayerExists(added));
    TTeamList teams;
    Raw("INSERT INTO tblTeam (teamid, teamname) VALUES (1, 'T')");
    m_store.GetTeamsOfPlayer(kept, teams);
    EXPECT_EQ(teams.size(), 1u); // the membership was not deleted
    teams.clear();
    m_store.GetTeamsOfPlayer(added, teams);
    EXPECT_EQ(teams.size(), 1u);
}

// Bulk work has no savepoints: an operation that fails inside it ends all of it, so a
// caught failure cannot leave half an operation behind; the commit then fails.
TEST_P(TransactionTest, CaughtFailureInsideAWholeUnitUndoesAllOfIt) {
    const int kept = m_store.AddPlayer(NewPlayer("Kept", "Whole"));
    m_store.AddPlayerToTeam(1, kept);
    const int players = m_store.CountPlayers();
    Raw("DROP TABLE tblPlayer_x_Contact");
    ExpectError(
        [&] {
            m_store.RunInWholeTransaction([&] {
                m_store.AddPlayer(NewPlayer("Before", "Failure"));
                ExpectError([&] { m_store.DeletePlayer(kept); }, "EDatabaseError",
                            LinkTableName());
                m_store.AddPlayer(NewPlayer("Added", "Anyway"));
            });
        },
        "EDatabaseError");
    EXPECT_EQ(Count("SELECT count(*) FROM tblPlayer"), players);
    EXPECT_EQ(Count("SELECT count(*) FROM tblPlayer_x_Team"), 1);
    // The store goes on working.
    m_store.AddPlayer(NewPlayer("After", "Wards"));
    EXPECT_EQ(Count("SELECT count(*) FROM tblPlayer"), players + 1);
}

// Inside bulk work a file's ids are counted on rather than read each time; they are the
// ids reading would give, and a later transaction reads again.
TEST_P(TransactionTest, WholeUnitGivesTheIdsReadingWould) {
    QList<int> ids;
    m_store.RunInWholeTransaction([&] {
        for (const char* name : {"One", "Two", "Three"})
            ids << m_store.AddPlayer(NewPlayer(name, "Bulk"));
        TContact contact;
        contact.contacttype = "1";
        contact.location = "1";
        ids << m_store.AddOwnedContact(contact, ids.front(), TDataBaseDataModule::PlayerOwner);
    });
    const int first = ids.front();
    EXPECT_EQ(ids.mid(0, 3), (QList<int>{first, first + 1, first + 2}));
    EXPECT_EQ(Count("SELECT max(playerid) FROM tblPlayer"), first + 2);
    EXPECT_EQ(Count("SELECT max(contactid) FROM tblContact"), ids.back());
    if (!OnServer())
        Raw("INSERT INTO tblPlayer (playerid) VALUES (" + QString::number(first + 10) + ")");
    m_store.RunInWholeTransaction([&] { ids << m_store.AddPlayer(NewPlayer("Four", "Bulk")); });
    EXPECT_EQ(ids.back(), OnServer() ? first + 3 : first + 11);
}

TEST_P(TransactionTest, UnitOnAClosedStoreFailsBeforeItsWork) {
    m_store.CloseDatabase();
    bool ran = false;
    ExpectError([&] { m_store.RunInTransaction([&] { ran = true; }); }, "EDatabaseError",
                "No database is open");
    EXPECT_FALSE(ran);
}

// Two program instances on one file (a SQLite matter: the write lock).
using SqliteTransactionTest = TransactionTest;

// Two program instances on one file: the other instance holds the write lock while this
// one adds a player. The lock is taken before the highest id is read, so the add waits
// and then takes the next id instead of the one the other instance inserted.
TEST_P(SqliteTransactionTest, SecondInstanceNeverGetsTheSameNewId) {
    std::promise<void> opened;
    std::promise<void> go;
    std::shared_future<void> goSignal = go.get_future().share();
    int addedId = 0;
    QString failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            TDataBaseDataModule store;
            store.OpenDatabaseFile(m_path);
            opened.set_value();
            goSignal.wait();
            addedId = store.AddPlayer(NewPlayer("This", "Instance"));
        } catch (const EPalvaneError& error) {
            failure = error.Message();
            try {
                opened.set_value(); // never leave the test waiting
            } catch (const std::future_error&) {
            }
        }
    }));
    thread->start();
    opened.get_future().wait();

    TSqliteEngine other;
    other.Open(m_path);
    other.BeginTransaction();
    go.set_value();
    QThread::msleep(300); // the add is now waiting for the lock
    other.Execute("INSERT INTO tblPlayer (playerid, address_city, address_country) "
                  "VALUES (1, 1, 1)");
    other.Commit();
    thread->wait();

    EXPECT_EQ(failure, QString());
    EXPECT_EQ(addedId, 2);
    EXPECT_EQ(m_store.CountPlayers(), 2);
}

// Two stores on one database add players at the same moment: each gets ids of its own,
// and every row is kept.
TEST_P(TransactionTest, TwoStoresAddingAtOnceNeverShareAnId) {
    constexpr int Each = 20;
    QList<int> ids[2];
    QString failures[2];
    std::mutex opening; // opening records the active database in the settings store
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back(QThread::create([&, i] {
            try {
                TDataBaseDataModule store;
                {
                    const std::lock_guard<std::mutex> lock(opening);
                    store.OpenDatabaseFile(m_path);
                }
                for (int n = 0; n < Each; ++n)
                    ids[i] << store.AddPlayer(NewPlayer("Store", QString::number(i)));
            } catch (const EPalvaneError& error) {
                failures[i] = error.Message();
            }
        }));
    for (auto& thread : threads)
        thread->start();
    for (auto& thread : threads)
        thread->wait();
    EXPECT_EQ(failures[0], QString());
    EXPECT_EQ(failures[1], QString());
    QList<int> all = ids[0] + ids[1];
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
    EXPECT_EQ(m_store.CountPlayers(), 2 * Each);
}

INSTANTIATE_ON_BOTH_BACKENDS(TransactionTest);
INSTANTIATE_TEST_SUITE_P(Sqlite, SqliteTransactionTest, ::testing::Values(TBackend::Sqlite),
                         BackendName);

} // namespace

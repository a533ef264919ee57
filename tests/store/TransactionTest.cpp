#include "StoreFixture.h"

#include <QThread>

#include <future>

namespace {

using TransactionTest = OpenStoreTest;

TEST_F(TransactionTest, NextUniqueIdIsTheHighestPlusOne) {
    EXPECT_EQ(m_store.NextUniqueId("tblPlayer", "playerid"), 1);
    Raw("INSERT INTO tblPlayer (playerid) VALUES (1), (2), (7)");
    EXPECT_EQ(m_store.NextUniqueId("tblPlayer", "playerid"), 8);
    Raw("DELETE FROM tblPlayer WHERE playerid=7");
    EXPECT_EQ(m_store.NextUniqueId("tblPlayer", "playerid"), 3);
    ExpectError([&] { m_store.NextUniqueId("tblPlayer; DROP TABLE tblTeam", "playerid"); },
                "EDatabaseError");
    ExpectError([&] { m_store.NextUniqueId("tblNothing", "id"); }, "EDatabaseError",
                "no such table");
}

TEST_F(TransactionTest, FailingCityLinkLeavesNoCity) {
    TCityList before;
    m_store.GetCities(before);
    const int next = m_store.NextUniqueId("tblCity", "cityid");
    Raw("DROP TABLE tblCountry_x_City");
    TCityInformation city;
    city.name = "Half";
    ExpectError([&] { m_store.AddCity(city, 1); }, "EDatabaseError", "tblCountry_x_City");
    EXPECT_EQ(m_store.NextUniqueId("tblCity", "cityid"), next); // the city row went back
}

TEST_F(TransactionTest, FailingDeleteKeepsThePlayerWhole) {
    const int id = m_store.AddPlayer(NewPlayer("Whole", "Player"));
    m_store.AddPlayerToTeam(1, id);
    Raw("DROP TABLE tblPlayer_x_Contact");
    ExpectError([&] { m_store.DeletePlayer(id); }, "EDatabaseError", "tblPlayer_x_Contact");
    EXPECT_TRUE(m_store.PlayerExists(id));
    TTeamList teams;
    Raw("INSERT INTO tblTeam (teamid, teamname) VALUES (1, 'T')");
    m_store.GetTeamsOfPlayer(id, teams);
    EXPECT_EQ(teams.size(), 1u);
    // The store goes on working after the rollback.
    EXPECT_EQ(m_store.AddPlayer(NewPlayer("Next", "One")), id + 1);
}

TEST_F(TransactionTest, FailingContactDeleteKeepsTheLink) {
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

// Two program instances on one file: the other instance holds the write lock while this
// one adds a player. The lock is taken before the highest id is read, so the add waits
// and then takes the next id instead of the one the other instance inserted.
TEST_F(TransactionTest, SecondInstanceNeverGetsTheSameNewId) {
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

    TDatabaseEngine other;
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

} // namespace

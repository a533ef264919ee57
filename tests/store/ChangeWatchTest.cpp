#include "StoreFixture.h"

#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "app/StatisticsViewEventHandler.h"
#include "platform/PostgresEngine.h"
#include "store/ChangeAnnouncements.h"
#include "store/ChangeWatch.h"
#include "support/RecordingListener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Lets the event loop run until done() holds or ten seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The server is started again when a test that stopped it ends, however it ends.
struct TRestartServer {
    ~TRestartServer() {
        if (!PostgresCluster::Shared().IsRunning())
            PostgresCluster::Shared().Start();
    }
};

// Two officials on one club database on the private server: A changes rows through a
// store of its own, B's store is watched and its dispatchers recorded.
class ChangeWatchTest : public StoreTest {
protected:
    void SetUp() override {
        m_database = Cluster().NewDatabase();
        m_a.OpenDatabaseFile(Address());
        m_b.OpenDatabaseFile(Address());
        TClubInfo club;
        club.name_official = "Mälarvik HK";
        m_a.AddClub(club);
        TTeamInfo team;
        team.teamname = "Hawks";
        team.teamsubname = "A-team";
        team.currentlyactive = 1;
        m_teamId = m_a.AddTeam(team);
        TPlayerInfo player = NewPlayer("Ada", "Berg");
        player.default_teamid = m_teamId;
        m_playerId = m_a.AddPlayer(player);
        m_main.AddListener(&m_mainRecorder);
        m_management.AddListener(&m_managementRecorder);
        m_statistics.AddListener(&m_statisticsRecorder);
        m_watch = std::make_unique<TChangeWatch>(m_b, m_main, m_management, m_statistics);
        QObject::connect(m_watch.get(), &TChangeWatch::StateChanged, [this] { ++m_stateChanges; });
    }
    void TearDown() override {
        m_watch.reset();
        m_a.CloseDatabase();
        m_b.CloseDatabase();
        Cluster().DropDatabase(m_database);
    }

    static PostgresCluster& Cluster() { return PostgresCluster::Shared(); }
    QString Address(const QString& user = {}) const {
        return Cluster().Address(m_database, user).Text();
    }
    // The player as the person form hands him over: his address as ids.
    TPlayerInfo Stored(TDataBaseDataModule& store, int playerId) {
        TPlayerInfo player;
        store.GetPlayer(playerId, player);
        int city = 0;
        int country = 0;
        store.GetPlayerAddressIds(playerId, city, country);
        player.address_city = QString::number(city);
        player.address_country = QString::number(country);
        return player;
    }
    void Rename(TDataBaseDataModule& store, const QString& last) {
        TPlayerInfo player = Stored(store, m_playerId);
        player.name_last = last;
        store.UpdatePlayer(m_playerId, player);
    }
    std::vector<TRecordingListener::TEvent> StatusTexts() const {
        return m_mainRecorder.Of(evStatusText);
    }
    QString LastStatus() const {
        const auto texts = StatusTexts();
        return texts.empty() ? QString() : texts.back().text;
    }

    QString m_database;
    TDataBaseDataModule m_a;
    TDataBaseDataModule m_b;
    int m_teamId = 0;
    int m_playerId = 0;
    TMainEventHandler m_main;
    TManagmentViewEventHandler m_management;
    TStatisticsViewEventHandler m_statistics;
    TRecordingListener m_mainRecorder{"recorder M"};
    TRecordingListener m_managementRecorder{"recorder MV"};
    TRecordingListener m_statisticsRecorder{"recorder SV"};
    std::unique_ptr<TChangeWatch> m_watch;
    int m_stateChanges = 0;
};

TEST_F(ChangeWatchTest, AnotherOfficialsChangesArriveAsTheEventsOfTheViews) {
    ASSERT_TRUE(m_watch->IsListening());
    const QString user = Cluster().Superuser();

    // A changed player comes with his record as stored now, and who changed him.
    Rename(m_a, "Lund");
    ASSERT_TRUE(WaitFor([&] { return !m_managementRecorder.Of(evPlayerModified).empty(); }));
    const auto modified = m_managementRecorder.Of(evPlayerModified);
    ASSERT_EQ(modified.size(), 1u);
    EXPECT_EQ(modified[0].id, m_playerId);
    ASSERT_TRUE(WaitFor([&] { return !StatusTexts().empty(); }));
    EXPECT_EQ(LastStatus(), "Updated by " + user);
    EXPECT_EQ(m_statisticsRecorder.Of(evReload).size(), 1u);

    // A new player and a removed one.
    TPlayerInfo player = NewPlayer("Bo", "Ek");
    player.default_teamid = m_teamId;
    const int added = m_a.AddPlayer(player);
    ASSERT_TRUE(WaitFor([&] { return !m_mainRecorder.Of(evPlayerAdded).empty(); }));
    m_a.DeletePlayer(added);
    ASSERT_TRUE(WaitFor([&] { return !m_managementRecorder.Of(evPlayerDeleted).empty(); }));

    // A team shows in many places: everything is read again.
    TTeamInfo team;
    m_a.GetTeam(m_teamId, team);
    team.teamsubname = "B-team";
    m_a.UpdateTeam(m_teamId, team);
    ASSERT_TRUE(WaitFor([&] { return !m_mainRecorder.Of(evUpdateAll).empty(); }));

    // B's own saves reach its views on their own: nothing comes back for them.
    m_managementRecorder.events.clear();
    m_mainRecorder.events.clear();
    Rename(m_b, "Ström");
    Rename(m_a, "Falk"); // after B's, so once it arrived, B's would have too
    ASSERT_TRUE(WaitFor([&] { return !m_managementRecorder.Of(evPlayerModified).empty(); }));
    EXPECT_EQ(m_managementRecorder.Of(evPlayerModified).size(), 1u);
    TPlayerInfo stored;
    m_b.GetPlayer(m_playerId, stored);
    EXPECT_EQ(stored.name_last, "Falk");
}

// Changes that arrive within a moment go to the views together.
TEST_F(ChangeWatchTest, ChangesArrivingTogetherAreHandedOnOnce) {
    TPlayerInfo player = NewPlayer("Bo", "Ek");
    player.default_teamid = m_teamId;
    const int second = m_a.AddPlayer(player);
    ASSERT_TRUE(WaitFor([&] { return !m_mainRecorder.Of(evPlayerAdded).empty(); }));
    m_mainRecorder.events.clear();
    m_managementRecorder.events.clear();
    m_statisticsRecorder.events.clear();

    m_a.RunInTransaction([&] {
        Rename(m_a, "Lund");
        TPlayerInfo other = Stored(m_a, second);
        other.name_first = "Bertil";
        m_a.UpdatePlayer(second, other);
    });
    ASSERT_TRUE(WaitFor([&] { return m_managementRecorder.Of(evPlayerModified).size() >= 2; }));
    ASSERT_TRUE(WaitFor([&] { return !StatusTexts().empty(); }));
    EXPECT_EQ(m_managementRecorder.Of(evPlayerModified).size(), 2u);
    EXPECT_EQ(m_statisticsRecorder.Of(evReload).size(), 1u);
    EXPECT_EQ(StatusTexts().size(), 1u);
}

// The announcements themselves: one per statement, with the table, the operation, the
// ids and who; a statement over many rows names none of them.
TEST_F(ChangeWatchTest, EveryStatementIsAnnouncedWithTableOperationIdsAndUser) {
    m_watch.reset();
    TPostgresEngine listener;
    listener.Open(Address());
    listener.Listen(TChangeAnnouncements::Channel);
    auto next = [&] {
        QList<TPostgresEngine::TNotification> arrived;
        EXPECT_TRUE(WaitFor([&] {
            arrived += listener.TakeNotifications();
            return !arrived.isEmpty();
        }));
        return arrived.isEmpty() ? QJsonObject()
                                 : QJsonDocument::fromJson(arrived.first().payload.toUtf8()).object();
    };

    Rename(m_a, "Lund");
    QJsonObject payload = next();
    EXPECT_EQ(payload.value("table").toString(), "tblplayer");
    EXPECT_EQ(payload.value("operation").toString(), "UPDATE");
    EXPECT_EQ(payload.value("ids").toArray(), QJsonArray({m_playerId}));
    EXPECT_EQ(payload.value("user").toString(), Cluster().Superuser());

    m_a.AddPlayerToTeam(m_teamId, m_playerId);
    payload = next();
    EXPECT_EQ(payload.value("table").toString(), "tblplayer_x_team");
    EXPECT_EQ(payload.value("operation").toString(), "INSERT");
    EXPECT_EQ(payload.value("ids").toArray(), QJsonArray({m_playerId}));

    Cluster().Run(m_database, "INSERT INTO tblCountry (country_local) "
                              "SELECT 'Land ' || n FROM generate_series(1, 150) n");
    payload = next();
    EXPECT_EQ(payload.value("table").toString(), "tblcountry");
    EXPECT_TRUE(payload.value("ids").isNull());
}

// A database set up before the announcements gets them from an official who may make
// them; a reader's login opens it read-only and leaves it as it was.
TEST_F(ChangeWatchTest, ADatabaseWithoutAnnouncementsGetsThemFromAnEditor) {
    m_watch.reset();
    m_a.CloseDatabase();
    m_b.CloseDatabase();
    Cluster().Run(m_database, "DROP FUNCTION palvane_announce() CASCADE");
    const QString reader = Cluster().NewRole("coach password");
    Cluster().Run(m_database, "GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + reader);

    TDataBaseDataModule coach;
    coach.SetServerPassword("coach password");
    coach.OpenDatabaseFile(Address(reader));
    EXPECT_TRUE(coach.IsReadOnly());
    {
        TPostgresEngine look;
        look.Open(Address());
        EXPECT_FALSE(TChangeAnnouncements::AreInstalled(look));
    }
    m_a.OpenDatabaseFile(Address());
    EXPECT_FALSE(m_a.IsReadOnly());
    TPostgresEngine look;
    look.Open(Address());
    EXPECT_TRUE(TChangeAnnouncements::AreInstalled(look));
}

// A reader's login: read-only, nothing recorded, and a write that is tried anyway fails
// with words the user understands. Changes of others still arrive.
TEST_F(ChangeWatchTest, AReadersLoginOpensReadOnlyAndItsWritesAreRefusedInWords) {
    const QString reader = Cluster().NewRole("coach password");
    Cluster().Run(m_database, "GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + reader);
    const int versions = Cluster().Value(m_database, "SELECT count(*) FROM tblKIVVersion").toInt();

    TDataBaseDataModule coach;
    coach.SetServerPassword("coach password");
    coach.OpenDatabaseFile(Address(reader));
    ASSERT_TRUE(coach.IsOpen());
    EXPECT_TRUE(coach.IsReadOnly());
    EXPECT_FALSE(coach.CanWrite());
    EXPECT_TRUE(m_a.CanWrite());
    EXPECT_EQ(Cluster().Value(m_database, "SELECT count(*) FROM tblKIVVersion").toInt(), versions);
    TPlayerInfo player = Stored(coach, m_playerId);
    EXPECT_EQ(player.name_first, "Ada");
    player.name_first = "Changed";
    ExpectError([&] { coach.UpdatePlayer(m_playerId, player); }, "EDatabaseError",
                "The server refused the change: this login may only read the club's "
                "database. Nothing was saved.");
    TPlayerInfo stored;
    m_a.GetPlayer(m_playerId, stored);
    EXPECT_EQ(stored.name_first, "Ada");

    TMainEventHandler main;
    TManagmentViewEventHandler management;
    TStatisticsViewEventHandler statistics;
    TRecordingListener recorder("recorder MV");
    management.AddListener(&recorder);
    TChangeWatch watch(coach, main, management, statistics);
    EXPECT_TRUE(watch.IsListening());
    Rename(m_a, "Lund");
    ASSERT_TRUE(WaitFor([&] { return !recorder.Of(evPlayerModified).empty(); }));

    // A file opened after the server is no longer read-only.
    const QString file = CopyOfShipped("KIVDB.dat");
    coach.OpenDatabaseFile(file);
    EXPECT_FALSE(coach.IsReadOnly());
    EXPECT_TRUE(coach.CanWrite());
    EXPECT_FALSE(watch.IsListening());
}

// The server goes away: the status line says so, nothing may be written, a save fails
// with words, and the connection is tried again, with longer waits while the server stays
// away. When it is back the views read again and the changes of others arrive again.
TEST_F(ChangeWatchTest, ALostConnectionIsToldRetriedAndComesBack) {
    TRestartServer restart;
    ASSERT_TRUE(m_b.CanWrite());
    Cluster().Stop();
    ASSERT_TRUE(WaitFor([&] { return m_watch->IsRetrying(); }));
    EXPECT_EQ(LastStatus(), TChangeWatch::LostText);
    EXPECT_EQ(m_stateChanges, 1);
    EXPECT_TRUE(m_b.IsConnectionLost());
    EXPECT_FALSE(m_b.CanWrite());
    TPlayerInfo player = NewPlayer("Ada", "Typed");
    ExpectError([&] { m_b.UpdatePlayer(m_playerId, player); }, "EDatabaseError",
                "The connection to the server is lost, so this was not saved.");

    ASSERT_TRUE(WaitFor([&] { return m_watch->RetrySeconds() >= 2; }));
    EXPECT_TRUE(m_watch->IsRetrying());
    m_mainRecorder.events.clear();
    Cluster().Start();
    ASSERT_TRUE(WaitFor([&] { return !m_watch->IsRetrying(); }));
    EXPECT_EQ(m_stateChanges, 2);
    EXPECT_TRUE(m_watch->IsListening());
    EXPECT_TRUE(m_b.CanWrite());
    EXPECT_EQ(LastStatus(), TChangeWatch::BackText);
    EXPECT_FALSE(m_mainRecorder.Of(evUpdateAll).empty());

    // The save works now, and A's changes arrive again (A connects anew).
    m_b.UpdatePlayer(m_playerId, player);
    m_a.OpenDatabaseFile(Address());
    Rename(m_a, "Lund");
    ASSERT_TRUE(WaitFor([&] { return !m_managementRecorder.Of(evPlayerModified).empty(); }));
    EXPECT_EQ(m_managementRecorder.Of(evPlayerModified).back().id, m_playerId);
}

} // namespace

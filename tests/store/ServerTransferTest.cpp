/*
 * Tests moving a club database between a local file and a server database: upload of a file into
 * an empty server database, backup of a server database into a file, and restore of a file over a
 * server database's rows. ClubFile builds a local file with rows of each kind. Contents and
 * ContentsOf turn every row of the program's tables into text lines, so two databases can be
 * compared line by line on the columns both of them have. Each transfer is checked for the rows it
 * carries, and a failed, cancelled or refused transfer is checked to leave its target as it was.
 */
#include "StoreFixture.h"

#include "platform/PostgresEngine.h"
#include "store/DatabaseCopy.h"
#include "store/DatabaseFiles.h"
#include "store/ServerTransfer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// Every row of every table of a club database, as the database keeps it, table by table in
// key order: two databases with equal contents give equal texts.
QStringList Contents(TDatabaseEngine& engine, const QStringList& columnsFrom = {}) {
    QStringList contents;
    for (const QString& table : TDatabaseCopy::Tables()) {
        QStringList columns;
        {
            // Column names come through the engine's dialect, so the same call serves the file and
            // the server. The braces end this query before the row query opens.
            TDatabaseQuery names(engine, engine.Dialect().ColumnsOfTable(), {table});
            while (names.Next())
                columns << names.Text(0);
        }
        // columnsFrom holds table.column names of the other database. When it is given, a column
        // that only this side has is left out, so a schema difference alone does not make two
        // contents unequal.
        if (!columnsFrom.isEmpty()) {
            // Only the columns the other side has too.
            QStringList shared;
            for (const QString& column : columns)
                if (columnsFrom.contains(table + "." + column))
                    shared << column;
            columns = shared;
        }
        // columns also ends up empty when the filter removes every column of the table.
        if (columns.isEmpty())
            continue; // no such table there
        // Ordering by every selected column, in the order they are listed, gives both databases
        // the same row order, so two lists compare equal only when their rows do.
        TDatabaseQuery rows(engine,
                            QString("SELECT %1 FROM %2 ORDER BY %1").arg(columns.join(", "), table));
        while (rows.Next()) {
            QStringList cells;
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant cell = rows.Variant(i);
                // NULL stays apart from empty text. Bytes become hex with a 0x prefix, so zeros
                // and high bits compare exactly. Every other cell carries its type name, for
                // example an int holding 5 gives int:5, so a number and a text with the same
                // digits differ.
                cells << (cell.isNull() ? QString("NULL")
                          : cell.typeId() == QMetaType::QByteArray
                              ? "0x" + QString::fromLatin1(cell.toByteArray().toHex())
                              : QString("%1:%2").arg(cell.typeName(), cell.toString()));
            }
            // One line per row, led by its table name, so a differing line shows which table it
            // came from.
            contents << table + ": " + cells.join(" | ");
        }
    }
    return contents;
}

// "table.column" for every column of the program's tables.
QStringList ColumnNames(TDatabaseEngine& engine) {
    QStringList names;
    for (const QString& table : TDatabaseCopy::Tables()) {
        TDatabaseQuery query(engine, engine.Dialect().ColumnsOfTable(), {table});
        while (query.Next())
            names << table + "." + query.Text(0);
    }
    return names;
}

// Opens its own connection to database. When columnsOf is given, a second connection supplies that
// database's column names, so the tests compare ContentsOf(a, b) with ContentsOf(b, a), each side
// limited to the columns they share.
QStringList ContentsOf(const QString& database, const QString& columnsOf = {}) {
    const std::unique_ptr<TDatabaseEngine> engine = StoreBackend::Connect(database);
    if (columnsOf.isEmpty())
        return Contents(*engine);
    const std::unique_ptr<TDatabaseEngine> other = StoreBackend::Connect(columnsOf);
    return Contents(*engine, ColumnNames(*other));
}

class ServerTransferTest : public StoreTest {
protected:
    PostgresCluster& Cluster() { return PostgresCluster::Shared(); }
    // Each call makes a fresh server database and returns its address, so no test sees another
    // test's rows.
    TServerAddress NewServerDatabase() { return Cluster().Address(Cluster().NewDatabase()); }
    // Counts the tables in the current schema. The tests read 0 as nothing having been created.
    int TableCount(const TServerAddress& address) {
        return Cluster()
            .Value(address.database, "SELECT count(*) FROM information_schema.tables "
                                     "WHERE table_schema = current_schema()")
            .toInt();
    }

    // A club file with every kind of row: club, teams, players with team links, contacts of
    // each owner, pictures (bytes with zeros and high bits), and reference rows of its own.
    QString ClubFile() {
        const QString file = CopyOfShipped("KIVDB.dat", "Club.kiv");
        TDataBaseDataModule store;
        store.OpenDatabaseFile(file);
        TClubInfo club;
        club.name_official = "Lakeside Hockey Club";
        club.name_abbreviation = "LHC";
        const int clubId = store.AddClub(club);
        TCountryInformation country;
        country.country_international = "Iceland";
        country.country_local = "Ísland";
        country.visible = true;
        store.AddCountry(country);
        // AddCountry's result is not used here. The new country's id is taken as one below the
        // next unique id of tblCountry, and the city is tied to that country.
        const int countryId = store.NextUniqueId("tblCountry", "countryid") - 1;
        TCityInformation city;
        city.name = "Reykjavík";
        city.visible = 1;
        store.AddCity(city, countryId);
        TContactType type;
        type.internaltypetext = "pager";
        type.usertypetext = "Pager";
        store.AddContactType(type);

        std::vector<int> teams;
        for (const char* name : {"Juniors", "Seniors"}) {
            TTeamInfo team;
            team.teamname = name;
            // The quotes here and the O' in the last names check that text with quotes goes over
            // unchanged.
            team.teamsubname = "it's \"ours\"";
            teams.push_back(store.AddTeam(team));
        }
        for (int i = 0; i < 30; ++i) {
            TPlayerInfo player = NewPlayer(QString("First%1").arg(i), QString("O'Last%1").arg(i));
            // Players alternate between the two teams: even i go to the first team (Juniors), odd
            // i to the second (Seniors).
            player.default_teamid = teams[i % 2];
            // Each player is created one second after the one before, so timecreated differs from
            // row to row and its round trip can be checked.
            player.timecreated = QDateTime::currentDateTime().addSecs(i);
            const int id = store.AddPlayer(player);
            store.AddPlayerToTeam(teams[i % 2], id);
            TContact contact;
            contact.contacttype = "1";
            contact.location = "1";
            contact.content = QString("+354 555 %1").arg(i);
            // The last argument picks the owner kind, as used in this test: 0 for a player here, 1
            // for a team and 2 for the club below.
            store.AddOwnedContact(contact, id, 0);
        }
        TContact teamContact;
        teamContact.contacttype = "3";
        teamContact.location = "2";
        teamContact.content = "juniors@example.org";
        store.AddOwnedContact(teamContact, teams[0], 1);
        TContact clubContact = teamContact;
        clubContact.content = "club@example.org";
        store.AddOwnedContact(clubContact, clubId, 2);
        // Picture bytes include 300 zeros and bytes with the high bit set, so a copy that handled
        // them as text, or stopped at a zero, would change them.
        QByteArray bytes("\xff\xd8\xff\xe0", 4);
        bytes += QByteArray(300, '\0') + QByteArray("JFIF\x80\x81");
        QBuffer picture(&bytes);
        picture.open(QIODevice::ReadOnly);
        const int pictureId = store.AddPicture(picture, "/home/u/O'Neil.jpg", "s.jpg", "b.jpg",
                                               "a comment", "a description");
        // Links the picture to player id 1, which the upload test reads back through the store.
        store.AddPictureToPlayer(1, pictureId);
        return file;
    }
};

TEST_F(ServerTransferTest, AnUploadedClubReadsBackAsTheFileHoldsIt) {
    const QString file = ClubFile();
    const TServerAddress server = NewServerDatabase();
    std::vector<qint64> steps;
    qint64 total = 0;
    // The callback records each done count and the last total. Returning true lets the copy go on.
    TServerTransfer::Upload(file, server, {},
                            [&](const QString&, qint64 done, qint64 all) {
                                steps.push_back(done);
                                total = all;
                                return true;
                            });

    // Every row of every table, ids, NULLs and bytes included.
    EXPECT_EQ(ContentsOf(server.Text(), file), ContentsOf(file, server.Text()));
    ASSERT_FALSE(steps.empty());
    // Progress never goes back, and it ends exactly at the reported total.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.back(), total);

    // Through the store: the same club, teams, players, contacts and pictures.
    TDataBaseDataModule local;
    local.OpenDatabaseFile(file);
    TDataBaseDataModule remote;
    remote.OpenDatabaseFile(server.Text());
    ASSERT_TRUE(remote.IsServerDatabase());
    TClubInfo localClub, remoteClub;
    local.GetClub(localClub);
    remote.GetClub(remoteClub);
    EXPECT_EQ(remoteClub.name_official, "Lakeside Hockey Club");
    // Ids arrive as the file holds them; the server does not number the rows anew.
    EXPECT_EQ(remoteClub.clubid, localClub.clubid);
    TPlayerList localPlayers, remotePlayers;
    local.GetPlayers(localPlayers);
    remote.GetPlayers(remotePlayers);
    ASSERT_EQ(remotePlayers.size(), 30u);
    for (std::size_t i = 0; i < localPlayers.size(); ++i) {
        EXPECT_EQ(remotePlayers[i]->playerid, localPlayers[i]->playerid);
        EXPECT_EQ(remotePlayers[i]->name_last, localPlayers[i]->name_last);
        EXPECT_EQ(remotePlayers[i]->default_teamid, localPlayers[i]->default_teamid);
        EXPECT_EQ(remotePlayers[i]->timecreated, localPlayers[i]->timecreated);
    }
    TContactList contacts;
    remote.GetPlayerContacts(remotePlayers[3]->playerid, contacts);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0]->content, "+354 555 3");
    TPictureList pictures;
    remote.GetPlayerPictures(1, pictures);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->originallocation, "/home/u/O'Neil.jpg");
    TCityList cities;
    remote.GetCities(cities);
    EXPECT_TRUE(std::any_of(cities.begin(), cities.end(),
                            [](const auto& city) { return city->name == "Reykjavík"; }));
    // The version rows went up with the other tables, so both sides report the same database
    // version.
    EXPECT_EQ(remote.ReadDatabaseVersion(), local.ReadDatabaseVersion());

    // New rows take ids past the uploaded ones.
    const int before = remotePlayers.back()->playerid;
    // A new player's id must lie past the highest uploaded one, so the server's key source was
    // moved past the copied rows.
    const int added = remote.AddPlayer(NewPlayer("New", "Player"));
    EXPECT_GT(added, before);
    TTeamInfo team;
    team.teamname = "Veterans";
    // Two teams were uploaded, so a new team must get an id above 2.
    EXPECT_GT(remote.AddTeam(team), 2);
}

TEST_F(ServerTransferTest, AnUploadThatFailsHalfWayLeavesTheServerDatabaseEmpty) {
    const QString file = ClubFile();
    // A text in a number column: SQLite keeps it, the server refuses it; the table comes
    // late in the copy, after the players, teams, contacts and pictures went in.
    StoreBackend::Run(file, "UPDATE tblCountry_x_City SET cityid = 'not a number' "
                            "WHERE cityid = (SELECT max(cityid) FROM tblCountry_x_City)");
    const TServerAddress server = NewServerDatabase();
    // The bad value makes the whole upload fail, even though earlier tables had already gone in:
    // the error says nothing was uploaded, and no table is left behind.
    ExpectError([&] { TServerTransfer::Upload(file, server, {}); }, "EDatabaseError",
                "Nothing was uploaded.");
    EXPECT_EQ(TableCount(server), 0);
    // And it can be uploaded into once the file is put right.
    StoreBackend::Run(file, "UPDATE tblCountry_x_City SET cityid = 1 "
                            "WHERE cityid = 'not a number'");
    // The same server database takes the corrected file, so the failed attempt left nothing in the
    // way.
    TServerTransfer::Upload(file, server, {});
    EXPECT_GT(TableCount(server), 20);
}

TEST_F(ServerTransferTest, ACancelledUploadWritesNothing) {
    const QString file = ClubFile();
    const TServerAddress server = NewServerDatabase();
    int steps = 0;
    ExpectError(
        [&] {
            TServerTransfer::Upload(file, server, {}, [&](const QString&, qint64, qint64) {
                // The first step passes and the second answers false, so steps ends at 2 and the
                // upload stops with the cancel error class.
                return ++steps < 2;
            });
        },
        TDatabaseCopy::CancelledClass);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(TableCount(server), 0);
}

TEST_F(ServerTransferTest, AnUploadGoesOnlyIntoAnEmptyDatabase) {
    const QString file = ClubFile();
    const TServerAddress palvane = NewServerDatabase();
    // Opening an empty database through the store sets it up, giving a target that is already a
    // Palvane database.
    TDataBaseDataModule().OpenDatabaseFile(palvane.Text());
    const TServerAddress foreign = NewServerDatabase();
    Cluster().Run(foreign.database, "CREATE TABLE members (name text)");
    const struct {
        TServerAddress target;
        QString says;
    } cases[] = {
        {palvane, "is a Palvane database. Palvane uploads a club only into an empty database. "
                  "Nothing was uploaded."},
        {foreign, "is not a Palvane database and is not empty"},
    };
    for (const auto& c : cases) {
        // Rows and table count are taken first, to show that the refused upload touched neither.
        const QStringList before = ContentsOf(c.target.Text());
        const int tables = TableCount(c.target);
        ExpectError([&] { TServerTransfer::Upload(file, c.target, {}); }, "EDatabaseError",
                    c.says);
        EXPECT_EQ(TableCount(c.target), tables);
        EXPECT_EQ(ContentsOf(c.target.Text()), before);
    }
    // A database that is not there is named in the probe's words.
    TServerAddress missing = palvane;
    // Same server and login as palvane, but with a database name the server does not have; the
    // error quotes that name.
    missing.database = "no_such_club";
    ExpectError([&] { TServerTransfer::Upload(file, missing, {}); }, "EDatabaseError",
                "has no database \"no_such_club\"");
}

TEST_F(ServerTransferTest, ABackupOfAServerDatabaseOpensAsALocalDatabaseWithItsRows) {
    const QString address = StoreBackend::DemoDatabase(TBackend::Postgres, {});
    TDataBaseDataModule().OpenDatabaseFile(address); // the version rows, as a store leaves them
    const TServerAddress server = *TServerAddress::FromText(address);
    const QString target = TestEnvironment::NewFolder("backups") + "/Club backup.kiv";
    TServerTransfer::Backup(server, {}, target, false);

    // The backup file is readable by its owner only: no group or other read bit is set.
    EXPECT_EQ((QFileInfo(target).permissions() & (QFile::ReadGroup | QFile::ReadOther)).toInt(),
              0);
    EXPECT_TRUE(TDatabaseFiles::IsPalvaneDatabase(target));
    // The file holds the server's rows, compared both ways on the shared columns.
    EXPECT_EQ(ContentsOf(target, address), ContentsOf(address, target));
    TDataBaseDataModule local;
    local.OpenDatabaseFile(target);
    EXPECT_FALSE(local.IsServerDatabase());
    TPlayerList players;
    local.GetPlayers(players);
    EXPECT_GT(players.size(), 0u);
    // The file's player count matches the server's own count.
    EXPECT_EQ(local.CountPlayers(), Cluster().Value(server.database,
                                                    "SELECT count(*) FROM tblPlayer").toInt());

    // An existing file is replaced only when asked to; no temporary file stays behind.
    ExpectError([&] { TServerTransfer::Backup(server, {}, target, false); }, "EInOutError",
                "already exists");
    // The store's connection to the file is closed before the backup replaces that file.
    local.CloseDatabase();
    TServerTransfer::Backup(server, {}, target, true);
    EXPECT_TRUE(TDatabaseFiles::IsPalvaneDatabase(target));
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Club backup.kiv"});
}

// Another official saves a change to two tables while the backup runs, after the first
// table was read: the backup holds neither half.
TEST_F(ServerTransferTest, ABackupIsOneSnapshotWhileOthersWrite) {
    const QString address = StoreBackend::DemoDatabase(TBackend::Postgres, {});
    const TServerAddress server = *TServerAddress::FromText(address);
    const QString playerBefore =
        Cluster().Value(server.database, "SELECT name_last FROM tblPlayer ORDER BY playerid LIMIT 1");
    const QString teamBefore =
        Cluster().Value(server.database, "SELECT teamname FROM tblTeam ORDER BY teamid LIMIT 1");
    const QString target = TestEnvironment::NewFolder("backups") + "/Snapshot.kiv";
    TPostgresEngine other;
    other.Open(address);
    bool changed = false;
    // The callback runs at the first progress step, after the backup has started reading. The
    // other connection commits changes to two tables and a new link row in one transaction.
    TServerTransfer::Backup(server, {}, target, false, [&](const QString&, qint64, qint64) {
        if (!changed) {
            changed = true;
            other.BeginTransaction();
            other.Execute("UPDATE tblPlayer SET name_last = 'Changed' WHERE playerid = "
                          "(SELECT min(playerid) FROM tblPlayer)");
            other.Execute("UPDATE tblTeam SET teamname = 'Changed' WHERE teamid = "
                          "(SELECT min(teamid) FROM tblTeam)");
            other.Execute("INSERT INTO tblPlayer_x_Team (teamid, playerid) VALUES (1, 1)");
            other.Commit();
        }
        return true;
    });
    ASSERT_TRUE(changed);
    // The server itself now holds the change, so a backup without it shows that the backup read
    // from one snapshot.
    EXPECT_EQ(Cluster().Value(server.database,
                              "SELECT teamname FROM tblTeam ORDER BY teamid LIMIT 1"),
              "Changed");
    const std::unique_ptr<TDatabaseEngine> copy = StoreBackend::Connect(target);
    const auto value = [&](const QString& sql) {
        TDatabaseQuery query(*copy, sql);
        return query.Next() ? query.Text(0) : QString();
    };
    EXPECT_EQ(value("SELECT name_last FROM tblPlayer ORDER BY playerid LIMIT 1"), playerBefore);
    EXPECT_EQ(value("SELECT teamname FROM tblTeam ORDER BY teamid LIMIT 1"), teamBefore);
    // The file's link count is one below the server's, because the inserted link row came after
    // the snapshot.
    EXPECT_EQ(value("SELECT count(*) FROM tblPlayer_x_Team"),
              Cluster().Value(server.database, "SELECT count(*) - 1 FROM tblPlayer_x_Team"));
}

TEST_F(ServerTransferTest, ARestoreReplacesTheServersRowsWithTheBackups) {
    const QString address = StoreBackend::DemoDatabase(TBackend::Postgres, {});
    // Opening once through the store leaves the version rows, as for a database in use.
    TDataBaseDataModule().OpenDatabaseFile(address);
    const TServerAddress server = *TServerAddress::FromText(address);
    const QString backup = ClubFile();
    TServerTransfer::Restore(backup, server, {});
    // After the restore, the server's rows are the backup's rows and not the demo rows.
    EXPECT_EQ(ContentsOf(address, backup), ContentsOf(backup, address));

    TDataBaseDataModule store;
    store.OpenDatabaseFile(address);
    TClubInfo club;
    store.GetClub(club);
    EXPECT_EQ(club.name_official, "Lakeside Hockey Club");
    EXPECT_EQ(store.CountPlayers(), 30);
    // Ids go on past the restored ones.
    EXPECT_EQ(store.AddPlayer(NewPlayer("After", "Restore")), 31);
}

TEST_F(ServerTransferTest, ARestoreIsRefusedWhileOtherOfficialsAreConnected) {
    const QString address = StoreBackend::DemoDatabase(TBackend::Postgres, {});
    TDataBaseDataModule().OpenDatabaseFile(address);
    const TServerAddress server = *TServerAddress::FromText(address);
    const QStringList before = ContentsOf(address);
    const QString backup = ClubFile();

    const QString treasurer = Cluster().NewRole("treasurer's secret");
    const QString coach = Cluster().NewRole("coach's secret");
    // Three connections from two roles are open while the restore is attempted.
    TPostgresEngine first, second, third;
    first.SetPassword("treasurer's secret");
    first.Open(Cluster().Address(server.database, treasurer).Text());
    second.SetPassword("coach's secret");
    second.Open(Cluster().Address(server.database, coach).Text());
    third.SetPassword("coach's secret");
    third.Open(Cluster().Address(server.database, coach).Text());
    try {
        TServerTransfer::Restore(backup, server, {});
        ADD_FAILURE() << "restored";
    } catch (const EPalvaneError& error) {
        EXPECT_EQ(error.ClassName(), TServerTransfer::OthersConnectedClass);
        const QStringList names = QStringList{treasurer, coach};
        QStringList sorted = names;
        sorted.sort();
        // The message names both roles, sorted and joined by a comma, and must not hold their
        // passwords.
        EXPECT_TRUE(error.Message().contains(sorted.join(", "))) << error.Message().toStdString();
        EXPECT_TRUE(error.Message().endsWith("Nothing was restored."));
        EXPECT_FALSE(error.Message().contains("secret"));
    }
    // The refused restore left every row as it was.
    EXPECT_EQ(ContentsOf(address), before);

    // Once they left, it goes through.
    first.Close();
    second.Close();
    third.Close();
    // With the other connections closed, the same restore goes through.
    TServerTransfer::Restore(backup, server, {});
    EXPECT_EQ(ContentsOf(address, backup), ContentsOf(backup, address));
}

TEST_F(ServerTransferTest, ARestoreOfAFileThatIsNoPalvaneDatabaseChangesNothing) {
    const QString address = StoreBackend::DemoDatabase(TBackend::Postgres, {});
    TDataBaseDataModule().OpenDatabaseFile(address);
    const TServerAddress server = *TServerAddress::FromText(address);
    const QStringList before = ContentsOf(address);
    // Both a damaged file and a path with no file behind it are refused, and neither changes the
    // server's rows.
    ExpectError([&] { TServerTransfer::Restore(TestFiles::DamagedDatabase(), server, {}); },
                "EDatabaseError", "Nothing was restored.");
    ExpectError([&] {
        TServerTransfer::Restore(TestEnvironment::NewFolder("none") + "/Missing.kiv", server, {});
    }, "EDatabaseError", "Palvane cannot restore \"Missing.kiv\"");
    EXPECT_EQ(ContentsOf(address), before);
}

} // namespace

/*
 * Tests optimistic locking on each kind of versioned row. Every write records a row version, the
 * editor's name and a UTC time. A save or delete that carries an older version than the stored one
 * throws EConflictError and writes nothing, while a record with version 0 skips the check.
 * TRowKind bundles the add, read, edit and save path of one kind, and RowVersionTest opens a
 * second store on the same database, so each store's write leaves the other's copy stale. The last
 * tests build files from before row versions existed: opening such a file adds the columns, and a
 * file that cannot be written reads its rows as version 0.
 */
#include "StoreFixture.h"

#include "store/ConflictError.h"
#include "store/DatabaseCheck.h"
#include "store/HistorySchema.h"
#include "support/ImmutableFile.h"

#include <QFile>
#include <QLocale>

#include <functional>
#include <memory>

namespace {

// One kind of row as a form reads, edits and saves it: the text field it edits stands for
// all of its fields.
struct TRowKind {
    const char* name;
    // add returns the new row's id. read must return a record that save accepts as it is, so the
    // player, club and contact kinds use the helpers below. text returns a reference, so a test
    // can both set and compare the edited field.
    std::function<int(TDataBaseDataModule&)> add;
    std::function<std::unique_ptr<TVersionedRecord>(TDataBaseDataModule&, int)> read;
    std::function<QString&(TVersionedRecord&)> text;
    std::function<void(TDataBaseDataModule&, int, const TVersionedRecord&)> save;
};

// Casts to the concrete row type. Because this is a reference dynamic_cast, a record of the wrong
// kind throws std::bad_cast.
template <class T> T& As(TVersionedRecord& record) {
    return dynamic_cast<T&>(record);
}

template <class T> const T& As(const TVersionedRecord& record) {
    return dynamic_cast<const T&>(record);
}

// Type and location are both id 1, given as numeric text.
TContact NewContact(const QString& content) {
    TContact contact;
    contact.contacttype = "1";
    contact.location = "1";
    contact.content = content;
    return contact;
}

// The stored ids a read gives as names go back as ids for a save.
std::unique_ptr<TVersionedRecord> ReadPlayer(TDataBaseDataModule& store, int id) {
    auto player = std::make_unique<TPlayerInfo>();
    store.GetPlayer(id, *player);
    int city = -1;
    int country = -1;
    // The ids start at -1 and keep that value if the lookup writes nothing.
    store.GetPlayerAddressIds(id, city, country);
    player->address_city = QString::number(city);
    player->address_country = QString::number(country);
    return player;
}

std::unique_ptr<TVersionedRecord> ReadClub(TDataBaseDataModule& store, int id) {
    auto club = std::make_unique<TClubInfo>();
    // GetClub takes no id, so this reads the club the store returns; the id is used only to look
    // up the address ids.
    store.GetClub(*club);
    int city = -1;
    int country = -1;
    store.GetClubAddressIds(id, city, country);
    club->address_city = QString::number(city);
    club->address_country = QString::number(country);
    return club;
}

std::unique_ptr<TVersionedRecord> ReadContact(TDataBaseDataModule& store, int id) {
    auto contact = std::make_unique<TContact>();
    store.GetContact(id, *contact);
    int type = -1;
    int location = -1;
    // As for players, the type and location go back as ids for UpdateContact.
    store.GetContactIds(id, type, location);
    contact->contacttype = QString::number(type);
    contact->location = QString::number(location);
    return contact;
}

const std::vector<TRowKind>& Kinds() {
    static const std::vector<TRowKind> kinds = {
        {"player", [](TDataBaseDataModule& s) { return s.AddPlayer(NewPlayer("Sean", "Kelly")); },
         ReadPlayer, [](TVersionedRecord& r) -> QString& { return As<TPlayerInfo>(r).name_last; },
         [](TDataBaseDataModule& s, int id, const TVersionedRecord& r) {
             s.UpdatePlayer(id, As<TPlayerInfo>(r));
         }},
        {"team",
         [](TDataBaseDataModule& s) {
             TTeamInfo team;
             team.teamname = "Seniors";
             return s.AddTeam(team);
         },
         [](TDataBaseDataModule& s, int id) -> std::unique_ptr<TVersionedRecord> {
             auto team = std::make_unique<TTeamInfo>();
             s.GetTeam(id, *team);
             return team;
         },
         [](TVersionedRecord& r) -> QString& { return As<TTeamInfo>(r).teamname; },
         [](TDataBaseDataModule& s, int id, const TVersionedRecord& r) {
             s.UpdateTeam(id, As<TTeamInfo>(r));
         }},
        {"club",
         [](TDataBaseDataModule& s) {
             TClubInfo club;
             club.name_official = "Harbour FC";
             return s.AddClub(club);
         },
         ReadClub, [](TVersionedRecord& r) -> QString& { return As<TClubInfo>(r).name_official; },
         [](TDataBaseDataModule& s, int id, const TVersionedRecord& r) {
             s.UpdateClub(id, As<TClubInfo>(r));
         }},
        {"contact", [](TDataBaseDataModule& s) { return s.AddContact(NewContact("555-1")); },
         ReadContact, [](TVersionedRecord& r) -> QString& { return As<TContact>(r).content; },
         [](TDataBaseDataModule& s, int id, const TVersionedRecord& r) {
             s.UpdateContact(id, As<TContact>(r));
         }},
        {"country",
         [](TDataBaseDataModule& s) {
             TCountryInformation country;
             country.country_international = country.country_local = "Erewhon";
             s.AddCountry(country);
             // AddCountry returns no id, so the new row is taken as one below the next id the
             // table would hand out. For example, a next id of 47 means the new country is 46. The
             // same rule is used for the other reference kinds below.
             return s.NextUniqueId("tblCountry", "countryid") - 1;
         },
         [](TDataBaseDataModule& s, int id) -> std::unique_ptr<TVersionedRecord> {
             auto country = std::make_unique<TCountryInformation>();
             s.GetCountry(*country, id);
             return country;
         },
         [](TVersionedRecord& r) -> QString& {
             return As<TCountryInformation>(r).country_local;
         },
         [](TDataBaseDataModule& s, int id, const TVersionedRecord& r) {
             s.UpdateCountry(id, As<TCountryInformation>(r));
         }},
        {"city",
         [](TDataBaseDataModule& s) {
             TCityInformation city;
             city.name = "Portown";
             s.AddCity(city, 1);
             return s.NextUniqueId("tblCity", "cityid") - 1;
         },
         [](TDataBaseDataModule& s, int id) -> std::unique_ptr<TVersionedRecord> {
             auto city = std::make_unique<TCityInformation>();
             s.GetCity(*city, id);
             // GetCity leaves countryid unset, and UpdateCity moves the city to the record's
             // countryid. Filling it here keeps the save from moving the city.
             city->countryid = s.GetCountryOfCity(id);
             return city;
         },
         [](TVersionedRecord& r) -> QString& { return As<TCityInformation>(r).name; },
         [](TDataBaseDataModule& s, int id, const TVersionedRecord& r) {
             s.UpdateCity(id, As<TCityInformation>(r));
         }},
        {"contact type",
         [](TDataBaseDataModule& s) {
             TContactType type;
             type.internaltypetext = "fax";
             type.usertypetext = "Fax";
             s.AddContactType(type);
             return s.NextUniqueId("tblContactType", "contacttypeid") - 1;
         },
         [](TDataBaseDataModule& s, int id) -> std::unique_ptr<TVersionedRecord> {
             auto type = std::make_unique<TContactType>();
             s.GetContactType(id, *type);
             return type;
         },
         [](TVersionedRecord& r) -> QString& { return As<TContactType>(r).usertypetext; },
         [](TDataBaseDataModule& s, int id, const TVersionedRecord& r) {
             s.UpdateContactType(id, As<TContactType>(r));
         }},
        {"contact location",
         [](TDataBaseDataModule& s) {
             TContactLocation location;
             location.location = "Cabin";
             s.AddContactLocation(location);
             return s.NextUniqueId("tblContactLocation", "contactlocationid") - 1;
         },
         [](TDataBaseDataModule& s, int id) -> std::unique_ptr<TVersionedRecord> {
             auto location = std::make_unique<TContactLocation>();
             s.GetContactLocation(id, *location);
             return location;
         },
         [](TVersionedRecord& r) -> QString& { return As<TContactLocation>(r).location; },
         [](TDataBaseDataModule& s, int id, const TVersionedRecord& r) {
             s.UpdateContactLocation(id, As<TContactLocation>(r));
         }},
        {"game type",
         [](TDataBaseDataModule& s) {
             TGameTypeInformation type;
             type.gametype = "Futsal";
             s.AddGameType(type);
             return s.NextUniqueId("tblGameType", "gametypeid") - 1;
         },
         [](TDataBaseDataModule& s, int id) -> std::unique_ptr<TVersionedRecord> {
             auto type = std::make_unique<TGameTypeInformation>();
             s.GetGameType(*type, id);
             return type;
         },
         [](TVersionedRecord& r) -> QString& { return As<TGameTypeInformation>(r).gametype; },
         [](TDataBaseDataModule& s, int id, const TVersionedRecord& r) {
             s.UpdateGameType(id, As<TGameTypeInformation>(r));
         }},
        {"court",
         [](TDataBaseDataModule& s) {
             TArenaCourtInformation court;
             court.name = "Hall 2";
             s.AddArenaCourt(court);
             return s.NextUniqueId("tblArenaCourt", "courtid") - 1;
         },
         [](TDataBaseDataModule& s, int id) -> std::unique_ptr<TVersionedRecord> {
             auto court = std::make_unique<TArenaCourtInformation>();
             s.GetArenaCourt(*court, id);
             return court;
         },
         [](TVersionedRecord& r) -> QString& { return As<TArenaCourtInformation>(r).name; },
         [](TDataBaseDataModule& s, int id, const TVersionedRecord& r) {
             s.UpdateArenaCourt(id, As<TArenaCourtInformation>(r));
         }},
    };
    // A function-local static, built once on the first call and shared by every test.
    return kinds;
}

// Two stores on one database, as two programs: A is alice's, B is bob's. On a file they
// name themselves; on the server each logs in as a login of its own, and the server's
// name for it is the one recorded.
class RowVersionTest : public OpenStoreTest {
protected:
    // On a file, both stores open the same path and the editor names set here are what gets
    // recorded. On the server, B logs in as a new role that is granted row access and sequence use
    // in the public schema, so the server records a different login for each store. A's recorded
    // name is then the user in the fixture's address.
    void SetUp() override {
        OpenStoreTest::SetUp();
        QString other = m_path;
        if (OnServer()) {
            PostgresCluster& cluster = PostgresCluster::Shared();
            const TServerAddress address = *TServerAddress::FromText(m_path);
            m_alice = address.user;
            m_bob = cluster.NewRole("bobs secret");
            cluster.Run(address.database,
                        QString("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA "
                                "public TO %1; GRANT USAGE ON ALL SEQUENCES IN SCHEMA public "
                                "TO %1")
                            .arg(m_bob));
            other = cluster.Address(address.database, m_bob).Text();
            // The password is set before m_other opens the address, because that address names the
            // new role.
            m_other.SetServerPassword("bobs secret");
        }
        m_store.SetEditorName("alice");
        m_other.OpenDatabaseFile(other);
        m_other.SetEditorName("bob");
    }

    // Parses changed_at as ISO text. An empty or malformed string gives an invalid QDateTime.
    static QDateTime Stamp(const TVersionedRecord& record) {
        return QDateTime::fromString(record.changed_at, Qt::ISODate);
    }

    // The second store, opened by SetUp on the same database as m_store.
    TDataBaseDataModule m_other;
    QString m_alice = "alice";
    QString m_bob = "bob";
};

// For each kind, A adds a row and B reads it at version 1, changed by A, with a UTC time ending in
// 'Z' that is not before the add. B then edits and saves the row, and A reads it at version 2,
// changed by B, with a time not earlier than the first.
TEST_P(RowVersionTest, EveryKindOfRowRecordsWhoAndWhenAndRaisesItsVersion) {
    for (const TRowKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // One second of slack below the moment of the add.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const int id = kind.add(m_store);
        const auto added = kind.read(m_other, id);
        EXPECT_EQ(added->row_version, 1);
        EXPECT_EQ(added->changed_by, m_alice);
        EXPECT_TRUE(added->changed_at.endsWith('Z')) << added->changed_at.toStdString();
        EXPECT_GE(Stamp(*added), before);

        kind.text(*added) = "Changed by Bob";
        kind.save(m_other, id, *added);
        const auto changed = kind.read(m_store, id);
        EXPECT_EQ(kind.text(*changed), "Changed by Bob");
        EXPECT_EQ(changed->row_version, 2);
        EXPECT_EQ(changed->changed_by, m_bob);
        EXPECT_GE(Stamp(*changed), Stamp(*added));
        EXPECT_LE(Stamp(*changed), QDateTime::currentDateTimeUtc().addSecs(1));
    }
}

// Trace for each kind. Both stores read version 1, and B saves first, which makes version 2. A's
// save still carries version 1, so it throws and leaves B's text and version 2 in place. Setting
// A's version to 0 writes A's text over B's as version 3. B's save of that fresh read then passes
// the check and makes version 4.
TEST_P(RowVersionTest, SecondSaveOfARowChangedMeanwhileWritesNothingUntilTheUserKeepsHis) {
    for (const TRowKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const int id = kind.add(m_store);
        const auto mine = kind.read(m_store, id);  // A opens the form
        const auto theirs = kind.read(m_other, id); // B opens it too
        kind.text(*theirs) = "Bob's";
        kind.save(m_other, id, *theirs); // B saves first

        kind.text(*mine) = "Alice's";
        try {
            kind.save(m_store, id, *mine);
            ADD_FAILURE() << "no conflict";
        } catch (const EConflictError& conflict) {
            EXPECT_EQ(conflict.ClassName(), "EConflictError");
            // The conflict's name is taken from the stored row, so it ends with B's text.
            EXPECT_TRUE(conflict.Name().endsWith("Bob's")) << conflict.Name().toStdString();
            EXPECT_EQ(conflict.ChangedBy(), m_bob);
            // The stored version is 2, while A's stale record still carries 1.
            EXPECT_EQ(conflict.CurrentVersion(), 2);
            EXPECT_FALSE(conflict.IsDeleted());
            EXPECT_TRUE(
                conflict.Message().startsWith(conflict.Name() + " was changed by " + m_bob + " at "));
            EXPECT_TRUE(conflict.Message().endsWith(" after you opened it"));
        }
        const auto stored = kind.read(m_other, id);
        EXPECT_EQ(kind.text(*stored), "Bob's");
        EXPECT_EQ(stored->row_version, 2);

        // "Keep mine": written over theirs, without the check.
        mine->row_version = 0;
        kind.save(m_store, id, *mine);
        const auto kept = kind.read(m_other, id);
        EXPECT_EQ(kind.text(*kept), "Alice's");
        EXPECT_EQ(kept->row_version, 3);
        EXPECT_EQ(kept->changed_by, m_alice);

        // Read again, the row saves with its version as usual.
        kind.text(*kept) = "Bob's again";
        kind.save(m_other, id, *kept);
        EXPECT_EQ(kind.read(m_store, id)->row_version, 4);
    }
}

// UpdatePlayer on a row that the other store deleted throws with IsDeleted set, and the row must
// not be inserted again.
TEST_P(RowVersionTest, SaveOfARowDeletedMeanwhileSaysSoAndAddsNothing) {
    const int id = m_store.AddPlayer(NewPlayer("Sean", "Kelly"));
    const auto mine = ReadPlayer(m_store, id);
    m_other.DeletePlayer(id);
    try {
        m_store.UpdatePlayer(id, As<TPlayerInfo>(*mine));
        ADD_FAILURE() << "no conflict";
    } catch (const EConflictError& conflict) {
        EXPECT_TRUE(conflict.IsDeleted());
        // The message names the player by first and last name.
        EXPECT_EQ(conflict.Message(), "Sean Kelly was deleted by someone else after you opened it");
    }
    EXPECT_FALSE(m_store.PlayerExists(id));
}

// DeletePlayer and DeletePlayerContact take the version that was read. When the stored version
// differs, the whole delete is refused, and the player, its team link and its contact all stay.
// After a fresh read the player delete succeeds. A later delete by the other store finds no row
// and reports it as deleted.
TEST_P(RowVersionTest, DeleteOfARowChangedOrDeletedMeanwhileKeepsEverything) {
    TTeamInfo team;
    team.teamname = "Seniors";
    const int id = m_store.AddPlayer(NewPlayer("Sean", "Kelly"));
    m_store.AddPlayerToTeam(m_store.AddTeam(team), id);
    const int contact = m_store.AddOwnedContact(NewContact("555-2"), id,
                                                TDataBaseDataModule::PlayerOwner);
    TPlayerInfo read;
    m_store.GetPlayer(id, read);
    TContactList contacts;
    m_store.GetPlayerContacts(id, contacts);
    ASSERT_EQ(contacts.size(), 1u);

    // B changes the player and the contact; A's deletes of what he read are refused whole.
    auto theirs = ReadPlayer(m_other, id);
    // Saving the unchanged copy is enough to raise the stored version to 2.
    m_other.UpdatePlayer(id, As<TPlayerInfo>(*theirs));
    auto theirContact = ReadContact(m_other, contact);
    m_other.UpdateContact(contact, As<TContact>(*theirContact));

    EXPECT_THROW(m_store.DeletePlayer(id, read.row_version), EConflictError);
    EXPECT_THROW(m_store.DeletePlayerContact(id, contact, contacts[0]->row_version),
                 EConflictError);
    EXPECT_TRUE(m_store.PlayerExists(id));
    TTeamList teams;
    m_store.GetTeamsOfPlayer(id, teams);
    EXPECT_EQ(teams.size(), 1u);
    m_store.GetPlayerContacts(id, contacts);
    EXPECT_EQ(contacts.size(), 1u);

    // With the version read now, the delete goes through.
    m_store.GetPlayer(id, read);
    EXPECT_EQ(read.row_version, 2);
    m_store.DeletePlayer(id, read.row_version);
    EXPECT_FALSE(m_store.PlayerExists(id));

    // A delete of a row the other deleted first says so.
    try {
        // Version 2 matches what the row last had, but the row is gone, so the conflict reports a
        // deletion.
        m_other.DeletePlayer(id, 2);
        ADD_FAILURE() << "no conflict";
    } catch (const EConflictError& conflict) {
        EXPECT_TRUE(conflict.IsDeleted());
        // The message begins with a generic subject, not the player's name.
        EXPECT_TRUE(conflict.Message().startsWith("The player was deleted by someone else"));
    }
}

// Deletes of reference rows follow the same check. DeleteCountry with a stale version throws and
// keeps the country, and with the current version it removes it.
TEST_P(RowVersionTest, ReferenceDeletesCheckTheVersionToo) {
    TCountryInformation country;
    country.country_international = country.country_local = "Erewhon";
    m_store.AddCountry(country);
    const int id = m_store.NextUniqueId("tblCountry", "countryid") - 1;
    TCountryInformation read;
    m_store.GetCountry(read, id);
    TCountryInformation theirs;
    m_other.GetCountry(theirs, id);
    theirs.visible = true;
    m_other.UpdateCountry(id, theirs);
    EXPECT_THROW(m_store.DeleteCountry(id, read.row_version), EConflictError);
    TCountryInformation still;
    m_store.GetCountry(still, id);
    EXPECT_EQ(still.countryid, id);
    m_store.DeleteCountry(id, still.row_version);
    TCountryInformation gone;
    m_store.GetCountry(gone, id);
    EXPECT_EQ(gone.countryid, 0);
}

// ChangedMessage converts the UTC stamp to local time and formats it with the system locale's
// short date and long time. An empty name and an empty time become "someone else" and "an unknown
// time".
TEST_P(RowVersionTest, ConflictTellsTheTimeInTheProgramsLocalFormat) {
    const QDateTime moment(QDate(2027, 3, 10), QTime(13, 2), Qt::UTC);
    const QDateTime local = moment.toLocalTime();
    const QLocale locale = QLocale::system();
    EXPECT_EQ(EConflictError::ChangedMessage("Sean Kelly", "bob", "2027-03-10T13:02:00Z"),
              "Sean Kelly was changed by bob at " +
                  locale.toString(local.date(), QLocale::ShortFormat) + ' ' +
                  locale.toString(local.time(), QLocale::LongFormat) + " after you opened it");
    // A row changed by a program that wrote no name or time still tells of the change.
    EXPECT_EQ(EConflictError::ChangedMessage("Sean Kelly", "", ""),
              "Sean Kelly was changed by someone else at an unknown time after you opened it");
}

// Instantiates every RowVersionTest case for each backend that the macro supplies.
INSTANTIATE_ON_BOTH_BACKENDS(RowVersionTest);

// ---------------------------------------------------------------- files made before versions

// A copy of the shipped template as a program before row versions left it: opened once
// (so it has its version rows), without the three columns, with one player.
QString OldDatabase() {
    // The store below is scoped so that it is destroyed before the file is changed directly.
    const QString path = CopyOfShipped("KIVDB.dat", "Old.kiv");
    {
        TDataBaseDataModule store;
        store.OpenDatabaseFile(path);
    }
    // Nor had it the history's triggers.
    THistorySchema::DropTriggers(*StoreBackend::Connect(path));
    QString sql;
    // Drops the three version columns from every versioned table in one script, then inserts one
    // player whose address ids are both 1.
    for (const TVersionedTable& table : VersionedTables::All)
        for (const char* column : {"row_version", "changed_by", "changed_at"})
            sql += QString("ALTER TABLE %1 DROP COLUMN %2;").arg(table.table, column);
    sql += "INSERT INTO tblPlayer (playerid, name_first, name_last, address_city, "
           "address_country) VALUES (1, 'Old', 'Timer', 1, 1);";
    // A failed script is reported as a test failure, but the path is still returned.
    EXPECT_TRUE(TestFiles::RunSql(path, sql.toUtf8().constData()));
    return path;
}

// Reads the columns through a separate read-only engine, so the check itself never upgrades the
// file.
QSet<QString> PlayerColumns(const QString& path) {
    TSqliteEngine engine;
    engine.Open(path, TDatabaseEngine::TMode::ReadOnly);
    return TDatabaseCheck::ColumnsOf(engine, "tblPlayer");
}

using OldFileTest = StoreTest;

// The first open adds the three columns, and existing rows then read as version 1 with an empty
// editor. Saves of a record with version 0 never conflict and each one raises the version, from 1
// to 2 to 3. Opening the file again must not fail and still reports row versions.
TEST_F(OldFileTest, OpeningAnOldFileAddsTheColumnsAndItsRowsDoNotConflict) {
    const QString path = OldDatabase();
    ASSERT_FALSE(PlayerColumns(path).contains("row_version"));

    TDataBaseDataModule first;
    first.OpenDatabaseFile(path);
    EXPECT_TRUE(first.HasRowVersions());
    const QSet<QString> columns = PlayerColumns(path);
    for (const char* column : {"row_version", "changed_by", "changed_at"})
        EXPECT_TRUE(columns.contains(column)) << column;

    // The rows it had read as version 1, by nobody known.
    TPlayerInfo player;
    first.GetPlayer(1, player);
    EXPECT_EQ(player.name_last, "Timer");
    EXPECT_EQ(player.row_version, 1);
    EXPECT_EQ(player.changed_by, "");

    // A record without a version (an import, an older reader) never conflicts.
    TDataBaseDataModule second;
    second.OpenDatabaseFile(path);
    TPlayerInfo fresh = NewPlayer("Old", "Timer");
    EXPECT_EQ(fresh.row_version, 0);
    second.UpdatePlayer(1, fresh);
    fresh.name_first = "Older";
    second.UpdatePlayer(1, fresh);
    first.GetPlayer(1, player);
    EXPECT_EQ(player.name_first, "Older");
    EXPECT_EQ(player.row_version, 3);

    // Opened again, nothing is added twice.
    first.CloseDatabase();
    first.OpenDatabaseFile(path);
    EXPECT_TRUE(first.HasRowVersions());
}

// TImmutableFile makes the file unwritable, and Works confirms that this took effect. The store
// still opens, but it cannot add the columns, so HasRowVersions is false and rows read as version
// 0. Reads of reference lists and of the club still work, any write throws EPalvaneError, and the
// file's bytes stay unchanged.
TEST_F(OldFileTest, OldFileThatCannotBeWrittenOpensAndReadsAsVersionZero) {
    const QString path = OldDatabase();
    const QByteArray bytes = ReadFile(path);
    TImmutableFile immutable(path);
    ASSERT_TRUE(immutable.Works());

    TDataBaseDataModule store;
    store.OpenDatabaseFile(path);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.HasRowVersions());
    TPlayerList players;
    store.GetPlayers(players);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->name_last, "Timer");
    EXPECT_EQ(players[0]->row_version, 0);
    TContactTypeList types;
    store.GetContactTypes(types);
    EXPECT_FALSE(types.empty());
    TCityList cities;
    store.GetCities(cities);
    EXPECT_FALSE(cities.empty());
    TClubInfo club;
    store.GetClub(club);
    // A write fails as on any file that cannot be written, and the file stays as it was.
    EXPECT_THROW(store.UpdatePlayer(1, *players[0]), EPalvaneError);
    store.CloseDatabase();
    EXPECT_EQ(ReadFile(path), bytes);
}

// Each shipped database already has row_version, and every player in it reads as version 1 right
// after opening.
TEST_F(OldFileTest, ShippedDatabasesCarryTheColumns) {
    for (const char* name : {"KIVDB.dat", "KIVDB.mdb", "Demo DB.kiv"}) {
        SCOPED_TRACE(name);
        const QString path = CopyOfShipped(name, "Shipped.kiv");
        EXPECT_TRUE(PlayerColumns(path).contains("row_version"));
        TDataBaseDataModule store;
        store.OpenDatabaseFile(path);
        TPlayerList players;
        store.GetPlayers(players);
        for (const auto& player : players)
            EXPECT_EQ(player->row_version, 1);
    }
}

} // namespace

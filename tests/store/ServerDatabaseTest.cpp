#include "StoreFixture.h"

#include "platform/SqlDialect.h"
#include "store/DatabaseCheck.h"
#include "store/HistorySchema.h"

#include <QMap>
#include <QSet>

namespace {

// A club database on the private server, as the store sets it up and takes it.
class ServerDatabaseTest : public StoreTest {
protected:
    PostgresCluster& Cluster() { return PostgresCluster::Shared(); }
    QString Address(const QString& database) { return Cluster().Address(database).Text(); }
    int Value(const QString& database, const QString& sql) {
        return Cluster().Value(database, sql).toInt();
    }
    int TableCount(const QString& database) {
        return Value(database, "SELECT count(*) FROM information_schema.tables "
                               "WHERE table_schema = current_schema()");
    }
};

TEST_F(ServerDatabaseTest, AnEmptyDatabaseIsSetUpWithReferenceAndVersionRows) {
    const QString database = Cluster().NewDatabase();
    TDataBaseDataModule store;
    store.OpenDatabaseFile(Address(database));
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.IsServerDatabase());
    EXPECT_EQ(Registry().ReadActiveDatabase(), Address(database));
    EXPECT_GT(store.CountVersionRows(1, 0, 4), 0);
    EXPECT_EQ(store.ReadDatabaseVersion(), 111);
    EXPECT_EQ(store.GetReservedCountryId(), 0);
    EXPECT_EQ(store.GetReservedCityId(), 0);
    TCountryList countries;
    store.GetCountries(countries);
    EXPECT_GT(countries.size(), 26u);

    // New rows get ids past the reference rows', whether the store asks the sequence or
    // the server fills the key in.
    const int highestCountry = Value(database, "SELECT max(countryid) FROM tblCountry");
    EXPECT_EQ(store.NextUniqueId("tblCountry", "countryid"), highestCountry + 1);
    TContactTypeList before;
    store.GetContactTypes(before);
    TContactType type;
    type.internaltypetext = "pager";
    type.usertypetext = "Pager";
    store.AddContactType(type);
    TContactTypeList after;
    store.GetContactTypes(after);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_GT(after.back()->contacttypeid, before.back()->contacttypeid);
    EXPECT_EQ(after.back()->usertypetext, "Pager");

    // Opened again, nothing is set up twice.
    const int versions = Value(database, "SELECT count(*) FROM tblKIVVersion");
    TDataBaseDataModule again;
    again.OpenDatabaseFile(Address(database));
    EXPECT_EQ(Value(database, "SELECT count(*) FROM tblKIVVersion"), versions);
    EXPECT_EQ(Value(database, "SELECT count(*) FROM tblCountry"), highestCountry + 1);
}

// The set-up happens whole or not at all: a step that fails leaves the database empty,
// to be set up at the next try.
TEST_F(ServerDatabaseTest, ASetUpThatFailsLeavesTheDatabaseEmpty) {
    const QString database = Cluster().NewDatabase();
    // Not a table, but it takes the name of the player table's row type.
    Cluster().Run(database, "CREATE TYPE tblplayer AS (a integer)");
    TDataBaseDataModule store;
    ExpectError([&] { store.OpenDatabaseFile(Address(database)); }, "EDatabaseError",
                TDataBaseDataModule::OpenErrorStart);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(TableCount(database), 0);
    EXPECT_TRUE(Registry().ReadActiveDatabase().isEmpty());

    Cluster().Run(database, "DROP TYPE tblplayer");
    store.OpenDatabaseFile(Address(database));
    EXPECT_TRUE(store.IsOpen());
    EXPECT_GT(TableCount(database), 20);
}

// A database that holds other tables is not the program's to fill: it is refused with a
// message that says so, and left as it was.
TEST_F(ServerDatabaseTest, ADatabaseWithOtherTablesIsRefusedAndLeftAlone) {
    const QString database = Cluster().NewDatabase();
    Cluster().Run(database, "CREATE TABLE members (name text); INSERT INTO members VALUES ('A')");
    TDataBaseDataModule store;
    const QString name = Cluster().Address(database).DisplayName();
    ExpectError([&] { store.OpenDatabaseFile(Address(database)); }, "EDatabaseError",
                QString("%1 \"%2\": it is not a Palvane database and it is not empty")
                    .arg(TDataBaseDataModule::OpenErrorStart, name));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(TableCount(database), 1);
    EXPECT_EQ(Value(database, "SELECT count(*) FROM members"), 1);
}

// A login the server refuses (here: a role with a wrong password) is reported with the
// server's words, and the message never holds the password.
TEST_F(ServerDatabaseTest, ARefusedLoginIsReportedWithoutThePassword) {
    const QString role = Cluster().NewRole("right horse battery");
    const QString database = Cluster().NewDatabase(role);
    TDataBaseDataModule store;
    store.SetServerPassword("wrong horse battery");
    try {
        store.OpenDatabaseFile(Cluster().Address(database, role).Text());
        ADD_FAILURE() << "opened";
    } catch (const EPalvaneError& error) {
        EXPECT_TRUE(error.Message().contains("password authentication failed"))
            << error.Message().toStdString();
        EXPECT_FALSE(error.Message().contains("horse")) << error.Message().toStdString();
    }
    EXPECT_FALSE(store.IsOpen());

    store.SetServerPassword("right horse battery");
    store.OpenDatabaseFile(Cluster().Address(database, role).Text());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(Registry().ReadActiveDatabase().contains("horse"));
}

// Without a password handed over, the one kept for the login is used: here the password
// file, as when no desktop keyring answers.
TEST_F(ServerDatabaseTest, TheKeptPasswordOfTheLoginIsUsed) {
    const QString role = Cluster().NewRole("kept:pass");
    const QString database = Cluster().NewDatabase(role);
    const QString file = TestEnvironment::NewFolder("pgpass") + "/pgpass";
    const ScopedVariable passfile("PGPASSFILE", file);
    const TServerAddress address = Cluster().Address(database, role);
    WriteFile(file, QString("*:%1:%2:%3:kept\\:pass\n").arg(address.port).arg(database, role).toUtf8());
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    TDataBaseDataModule store;
    store.OpenDatabaseFile(address.Text());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.CountClubs(), 0);
}

// A database moves between the backends table by table: both have the same tables with
// the same columns, read through each dialect.
TEST_F(ServerDatabaseTest, BothBackendsHaveTheSameTablesAndColumns) {
    const QString file = StoreBackend::NewDatabase(TBackend::Sqlite);
    const QString serverDatabase = PostgresCluster::Shared().NewDatabase();
    const QString server = PostgresCluster::Shared().Address(serverDatabase).Text();
    QMap<QString, QStringList> columns[2];
    // One line per table, so that a difference reads plainly.
    const auto lines = [](const QMap<QString, QStringList>& tables) {
        std::string text;
        for (auto table = tables.begin(); table != tables.end(); ++table)
            text += (table.key() + ": " + table.value().join(", ") + "\n").toStdString();
        return text;
    };
    int side = 0;
    for (const QString& database : {file, server}) {
        TDataBaseDataModule store; // makes the version table in the file
        store.OpenDatabaseFile(database);
        store.CloseDatabase();
        const auto engine = StoreBackend::Connect(database);
        QStringList tables = TDatabaseCheck::ProgramTableNames();
        tables << "tblKIVVersion" << THistorySchema::TableNames();
        for (const QString& table : tables) {
            TDatabaseQuery query(*engine, engine->Dialect().ColumnsOfTable(), {table});
            while (query.Next())
                columns[side][table.toLower()] << query.Text(0);
            columns[side][table.toLower()].sort();
        }
        ++side;
    }
    EXPECT_EQ(columns[0].size(),
              TDatabaseCheck::ProgramTableNames().size() + 1 + THistorySchema::TableNames().size());
    EXPECT_EQ(lines(columns[0]), lines(columns[1]));
    // The server has no table beyond them.
    EXPECT_EQ(PostgresCluster::Shared().Value(serverDatabase, "SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()").toInt(), columns[1].size());
}

} // namespace

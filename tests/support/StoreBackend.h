#pragma once

#include "platform/DatabaseEngine.h"
#include "platform/PostgresEngine.h"
#include "platform/SqliteEngine.h"
#include "store/ServerSchema.h"
#include "support/PostgresCluster.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The two kinds of database the store works on: a SQLite file and a database on a
// PostgreSQL server (the test process's private cluster). Store and end-to-end fixtures
// take one as their parameter, so each of their tests runs on both.
enum class TBackend { Sqlite, Postgres };

inline const auto Backends = ::testing::Values(TBackend::Sqlite, TBackend::Postgres);

inline std::string BackendName(const ::testing::TestParamInfo<TBackend>& info) {
    return info.param == TBackend::Sqlite ? "Sqlite" : "Postgres";
}

namespace StoreBackend {

// A fresh database to open in a store: a copy of the shipped empty template, or the
// address text of a new, empty database on the private server, which the store sets up
// itself when it opens it.
inline QString NewDatabase(TBackend backend) {
    if (backend == TBackend::Sqlite)
        return TestFiles::CopyOfShipped("KIVDB.dat");
    PostgresCluster& cluster = PostgresCluster::Shared();
    return cluster.Address(cluster.NewDatabase()).Text();
}

// A connection of its own to the database, past the store.
inline std::unique_ptr<TDatabaseEngine> Connect(const QString& database) {
    std::unique_ptr<TDatabaseEngine> engine;
    if (TServerAddress::IsServerText(database))
        engine = std::make_unique<TPostgresEngine>();
    else
        engine = std::make_unique<TSqliteEngine>();
    engine->Open(database);
    return engine;
}

// Runs SQL on the database past the store.
inline void Run(const QString& database, const QString& sql) {
    Connect(database)->Execute(sql);
}

// A database with the demonstration club: the file given (a demonstration file the
// program seeded), or the demonstration rows loaded into a new server database set up as
// the program sets one up.
inline QString DemoDatabase(TBackend backend, const QString& file) {
    if (backend == TBackend::Sqlite)
        return file;
    PostgresCluster& cluster = PostgresCluster::Shared();
    const QString address = cluster.Address(cluster.NewDatabase()).Text();
    const std::unique_ptr<TDatabaseEngine> engine = Connect(address);
    engine->BeginTransaction();
    TServerSchema::Create(*engine);
    QFile demo(TestEnvironment::SourceDir() + "resources/sql/demo.sql");
    EXPECT_TRUE(demo.open(QIODevice::ReadOnly));
    QString sql = QString::fromUtf8(demo.readAll());
    sql.replace("BEGIN;", "").replace("COMMIT;", "");
    engine->Execute(sql);
    TServerSchema::SetSequencesPastHighestIds(*engine);
    engine->Commit();
    return address;
}

} // namespace StoreBackend

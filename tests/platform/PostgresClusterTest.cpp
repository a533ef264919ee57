#include "support/PostgresCluster.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <QFileInfo>

// The tests' private server starts, answers on its socket, and keeps its databases apart.
TEST(PostgresCluster, StartsAndAnswersOnItsSocket) {
    PostgresCluster& cluster = PostgresCluster::Shared();
    EXPECT_TRUE(cluster.IsRunning());
    EXPECT_TRUE(QFileInfo::exists(
        QStringLiteral("%1/.s.PGSQL.%2").arg(cluster.SocketFolder()).arg(cluster.Port())));
    const QString first = cluster.NewDatabase();
    const QString second = cluster.NewDatabase();
    EXPECT_NE(first, second);
    EXPECT_EQ(cluster.Value(first, "SELECT current_database()"), first);
    EXPECT_EQ(cluster.Value(first, "SHOW server_version_num").left(2), "15");
    EXPECT_EQ(cluster.Value(first, "SHOW listen_addresses"), "");
    cluster.Run(first, "CREATE TABLE t (a integer)");
    EXPECT_EQ(cluster.Value(second, "SELECT count(*) FROM pg_tables WHERE tablename = 't'"), "0");
    EXPECT_THROW(cluster.Run(first, "SELECT * FROM no_such_table"), std::runtime_error);
}

// When the tests run as root, the server does not.
TEST(PostgresCluster, RunsAsAnUnprivilegedUser) {
    PostgresCluster& cluster = PostgresCluster::Shared();
    const QString owner = QFileInfo(cluster.SocketFolder() + "/data").owner();
    if (geteuid() == 0)
        EXPECT_EQ(owner, "postgres");
    else
        EXPECT_EQ(owner, cluster.Superuser());
    EXPECT_EQ(cluster.Value("postgres", "SELECT rolsuper FROM pg_roles WHERE rolname = current_user"), "t");
}

// A stopped server refuses connections; started again, it has kept its data.
TEST(PostgresCluster, StopsAndStartsAgainOnTheSameData) {
    PostgresCluster cluster;
    const QString database = cluster.NewDatabase();
    cluster.Run(database, "CREATE TABLE kept (a integer); INSERT INTO kept VALUES (7)");
    cluster.Stop();
    EXPECT_FALSE(cluster.IsRunning());
    EXPECT_THROW(cluster.Value(database, "SELECT 1"), std::runtime_error);
    cluster.Start();
    EXPECT_EQ(cluster.Value(database, "SELECT a FROM kept"), "7");
}

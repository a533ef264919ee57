// Helper of bench/compare: a private PostgreSQL server for the server benchmarks, started
// as the tests start theirs (tests/support/PostgresCluster: a fresh cluster in a temporary
// folder, on its Unix socket only, an unprivileged user when run as root). It holds the
// 100,000-player database, uploaded as the program uploads a club, prints one JSON line
// that says where it is, and runs until its standard input closes; the server ends with it.

#include "BenchSupport.h"

#include "app/Glo.h"
#include "store/DataBaseDataModule.h"
#include "store/ServerTransfer.h"
#include "support/PostgresCluster.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BenchSupport::Install();
    try {
        PostgresCluster cluster;
        const QString database = cluster.NewDatabase();
        const TServerAddress address = cluster.Address(database);
        TServerTransfer::Upload(BenchSupport::Database(100000), address, {});
        // Opened once by the program, as an official's first start leaves it.
        TDataBaseDataModule().OpenDatabaseFile(address.Text());
        const QJsonObject where{{QStringLiteral("address"), address.Text()},
                                {QStringLiteral("socket"), cluster.SocketFolder()},
                                {QStringLiteral("port"), cluster.Port()},
                                {QStringLiteral("user"), cluster.Superuser()},
                                {QStringLiteral("database"), database}};
        std::printf("%s\n", QJsonDocument(where).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    TGlo::Free();
    return 0;
}

#include "platform/DatabaseQuery.h"
#include "platform/PostgresEngine.h"
#include "platform/PostgresKeywords.h"
#include "platform/ServerProbe.h"
#include "support/PostgresCluster.h"
#include "DatabaseFailure.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<std::string, std::string> Pairs(const TPostgresKeywords& keywords) {
    std::map<std::string, std::string> pairs;
    for (int i = 0; keywords.Names()[i]; ++i)
        pairs[keywords.Names()[i]] = keywords.Values()[i];
    return pairs;
}

TEST(PostgresKeywords, NetworkLoginsWithoutACheckedCertificateNeedChannelBinding) {
    TServerAddress network;
    network.host = "club.example.org";
    network.port = 5433;
    network.database = "club";
    network.user = "secretary";
    TServerAddress verified = network;
    verified.tls = TServerAddress::TTls::VerifyFull;
    verified.caFile = "/etc/ssl/club-ca.crt";
    TServerAddress socket = network;
    socket.host = "/run/postgresql";

    const struct {
        const char* name;
        TServerAddress address;
        QString password;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"require over the network",
         network,
         "pass word",
         {{"host", "club.example.org"},
          {"port", "5433"},
          {"dbname", "club"},
          {"user", "secretary"},
          {"sslmode", "require"},
          {"client_encoding", "UTF8"},
          {"application_name", "Palvane"},
          {"channel_binding", "require"},
          {"password", "pass word"}}},
        {"verify-full checks the certificate instead",
         verified,
         "",
         {{"host", "club.example.org"},
          {"port", "5433"},
          {"dbname", "club"},
          {"user", "secretary"},
          {"sslmode", "verify-full"},
          {"client_encoding", "UTF8"},
          {"application_name", "Palvane"},
          {"sslrootcert", "/etc/ssl/club-ca.crt"}}},
        {"a socket stays on this machine",
         socket,
         "",
         {{"host", "/run/postgresql"},
          {"port", "5433"},
          {"dbname", "club"},
          {"user", "secretary"},
          {"sslmode", "require"},
          {"client_encoding", "UTF8"},
          {"application_name", "Palvane"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pairs(TPostgresKeywords(c.address, c.password)), c.expected) << c.name;

    // A part that reads like a connection string stays one value.
    TServerAddress sly = network;
    sly.database = "club host=evil.example.org sslmode=disable";
    TPostgresKeywords keywords(sly, {});
    EXPECT_EQ(keywords.Value("dbname"), "club host=evil.example.org sslmode=disable");
    EXPECT_EQ(keywords.Value("host"), "club.example.org");
    EXPECT_EQ(keywords.Value("sslmode"), "require");
    keywords.Set("options", "-c default_transaction_read_only=on");
    keywords.Set("sslmode", "verify-full");
    EXPECT_EQ(Pairs(keywords).size(), 9u);
    EXPECT_EQ(keywords.Value("sslmode"), "verify-full");
}

// A server that lets a login in over TLS with a plain password, never proving that it
// knows it: in "require" mode the engine and the connection test both refuse it, as the
// certificate is not checked there; with channel binding (scram-sha-256) the same login
// works.
TEST(PostgresKeywords, RequireRefusesAServerThatSkipsChannelBinding) {
    PostgresCluster cluster(PostgresCluster::TListen::SocketAndTls);
    const QString database = cluster.NewDatabase();
    const QString role = cluster.NewRole("plain password");
    TServerAddress address = cluster.TlsAddress(database, role, "127.0.0.1");
    address.tls = TServerAddress::TTls::Require;
    address.caFile.clear();

    TPostgresEngine engine;
    engine.SetPassword("plain password");
    engine.Open(address.Text());
    TDatabaseQuery ssl(engine, "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()");
    ASSERT_TRUE(ssl.Next());
    EXPECT_EQ(ssl.Int(0), 1);
    ssl.Finish();
    engine.Close();

    QFile hba(cluster.SocketFolder() + "/data/pg_hba.conf");
    ASSERT_TRUE(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
    hba.write(QString("local all %1 peer\n"
                      "hostssl all all 127.0.0.1/32 password\n")
                  .arg(cluster.Superuser())
                  .toUtf8());
    hba.close();
    cluster.Stop();
    cluster.Start();

    const QString refused = FailureOf([&] { engine.Open(address.Text()); });
    EXPECT_TRUE(refused.contains("channel binding")) << refused.toStdString();
    EXPECT_FALSE(refused.contains("plain password"));
    EXPECT_FALSE(engine.IsOpen());
    const TServerProbe::TResult probed =
        TServerProbe(QStringList{}).Run(address, "plain password");
    EXPECT_EQ(int(probed.verdict), int(TServerProbe::TVerdict::NoChannelBinding))
        << probed.message.toStdString();
}

} // namespace

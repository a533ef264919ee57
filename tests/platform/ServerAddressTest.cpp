#include "platform/ServerAddress.h"

#include <gtest/gtest.h>

// Whatever the parts hold, the text form gives back the same address, and no part can
// reach into another (a user name that looks like a host, a CA file that adds an option).
TEST(ServerAddress, TextFormGivesBackEveryPart) {
    TServerAddress plain{"db.club.example", 5432, "club", "anna", TServerAddress::TTls::Require, ""};
    EXPECT_EQ(plain.Text(), "postgresql://anna@db.club.example:5432/club?sslmode=require");
    EXPECT_EQ(plain.DisplayName(), "club on db.club.example:5432");

    const TServerAddress odd[] = {
        {"127.0.0.1", 6543, "club ö?x#y", "anna@evil:1/x", TServerAddress::TTls::Require, ""},
        {"localhost", 1, "c", "u", TServerAddress::TTls::VerifyFull,
         "/home/a b/ca&sslmode=disable#%41.pem"},
        {"server", 65535, "db%2Fx", "Åsa", TServerAddress::TTls::VerifyFull, "ca+1=2.crt"},
        {"/tmp/pg sock&sslmode=disable", 6432, "club", "anna", TServerAddress::TTls::Require, ""},
    };
    for (const TServerAddress& address : odd) {
        const std::optional<TServerAddress> back = TServerAddress::FromText(address.Text());
        ASSERT_TRUE(back.has_value()) << address.Text().toStdString();
        EXPECT_EQ(*back, address) << address.Text().toStdString();
        EXPECT_TRUE(TServerAddress::IsServerText(address.Text()));
    }
}

TEST(ServerAddress, RefusesWhatIsNoServerAddress) {
    const char* refused[] = {
        "/home/anna/Palvane/Data/KIVDB.kiv",
        "postgresql://anna:secret@host:5432/club?sslmode=require", // a password
        "postgresql://host:5432/club?sslmode=require",             // no user
        "postgresql://anna@host:5432/?sslmode=require",            // no database
        "postgresql://anna@host:5432/club?sslmode=disable",        // no TLS
        "postgresql://anna@host:5432/club",                        // no TLS mode
        "postgresql://anna@host:5432/club?sslmode=verify-full",    // no CA file
        "postgresql://anna@host:99999/club?sslmode=require",
        "postgresql://anna@host:5432/a/b?sslmode=require",
        "postgresql://anna@:5432/club?sslmode=require",                      // no host
        "postgresql://anna@:5432/club?host=evil.example&sslmode=require",    // a name in the query
        "postgresql://anna@host:5432/club?host=%2Ftmp&sslmode=require",      // two hosts
    };
    for (const char* text : refused)
        EXPECT_FALSE(TServerAddress::FromText(text).has_value()) << text;
    EXPECT_FALSE(TServerAddress::IsServerText("Data/postgresql.kiv"));
}

// A server on this machine is reached through the folder of its Unix socket, carried in the
// query as libpq reads it.
TEST(ServerAddress, ASocketFolderTravelsInTheQuery) {
    const TServerAddress local{"/run/postgresql", 5433, "club", "anna",
                               TServerAddress::TTls::Require, ""};
    EXPECT_TRUE(local.IsSocket());
    EXPECT_EQ(local.Text(),
              "postgresql://anna@:5433/club?host=%2Frun%2Fpostgresql&sslmode=require");
    EXPECT_EQ(TServerAddress::FromText(local.Text()), local);
    EXPECT_FALSE((TServerAddress{"db.club.example", 5432, "c", "u", {}, ""}).IsSocket());
}

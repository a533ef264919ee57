/*
 * Checks the saved list of server addresses: adding without duplicates, order by display name,
 * renaming, removing, and that the list drops any stored text that is not a password-free server
 * address.
 */
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "store/ServerEntries.h"

#include <gtest/gtest.h>

#include <QFile>

// The list keeps address texts only, sorted by what the user reads; a text that is no
// server address (or carries a password) never comes back out of the settings.
TEST(ServerEntries, KeepsAddressesSortedAndRefusesWhatIsNoServerAddress) {
    const TKIVRegistry registry;
    const TServerEntries entries(registry);
    const TServerAddress zeta{"z.example", 5432, "zeta", "anna", TServerAddress::TTls::Require, ""};
    const TServerAddress alpha{"a.example", 6543, "Alpha", "bo", TServerAddress::TTls::Require, ""};
    EXPECT_EQ(entries.Add(zeta), zeta.Text());
    entries.Add(alpha);
    entries.Add(zeta); // once only
    std::vector<TServerEntries::TEntry> list = entries.List();
    ASSERT_EQ(list.size(), 2u);
    // With no name set, the display name reads database on host:port, and the list follows these
    // display texts, so Alpha comes before zeta.
    EXPECT_EQ(list[0].DisplayName(), "Alpha on a.example:6543");
    EXPECT_EQ(list[1].DisplayName(), "zeta on z.example:5432");

    // The new name is trimmed of its outer spaces; renaming an address that is not on the list
    // returns false.
    EXPECT_TRUE(entries.Rename(zeta.Text(), "  Club server "));
    EXPECT_FALSE(entries.Rename("postgresql://x@y:1/z?sslmode=require", "n"));
    list = entries.List();
    EXPECT_EQ(list[1].DisplayName(), "Club server");
    EXPECT_EQ(list[1].address, zeta.Text());

    // Writes the raw settings value directly, around Add: one address carries a password and one
    // is a file path, so List keeps only alpha.
    registry.WriteText(TServerEntries::Key, TServerEntries::ValueName,
                       R"([{"name":"","address":"postgresql://anna:secret@h:5432/c?sslmode=require"},)"
                       R"({"name":"file","address":"/home/anna/x.kiv"},)"
                       R"({"name":"","address":")" + alpha.Text() + R"("}])");
    list = entries.List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].address, alpha.Text());

    // Remove reports whether an entry was found, so removing the same address a second time
    // returns false.
    EXPECT_TRUE(entries.Remove(alpha.Text()));
    EXPECT_FALSE(entries.Remove(alpha.Text()));
    EXPECT_TRUE(entries.List().empty());
}

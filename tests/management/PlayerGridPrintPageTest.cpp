/*
 * Tests the static builder for the players' print page. Html turns a list of player pointers into
 * an HTML table with one caption row and one row per player. FileName gives the page's path under
 * the test data root, and Write stores the page there as UTF-8. The last test runs in a child
 * process on a tiny file system, so that a full disk raises EPalvaneError and the earlier page is
 * left untouched.
 */
#include "management/PlayerGridPrintPage.h"
#include "platform/PalvaneError.h"
#include "model/PlayerInfo.h"

#include <QFile>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

// The players are passed second-first to show that Html keeps the given order instead of sorting.
// The second player's markup characters check escaping.
TEST(PlayerGridPrintPageTest, OneRowPerPlayerInTheGivenOrder) {
    TPlayerInfo first;
    first.player_number = 7;
    first.name_first = "Åsa";
    first.name_last = "Berg";
    first.default_phonenumber = "046-1";
    first.default_cellularphone = "070-1";
    first.default_emailaddress = "asa@example.se";
    TPlayerInfo second;
    second.name_first = "<b>Bo";
    second.name_last = "& Co";

    const QString page = TPlayerGridPrintPage::Html({&second, &first});
    // Each cell is a regular td. Its text follows a CRLF and is followed by eight spaces before
    // the closing tag, and first and last name are joined by one space.
    const QString row = "      <tr>\r\n"
                        "        <td class=\"regular\">\r\n7        </td>\r\n"
                        "        <td class=\"regular\">\r\nÅsa Berg        </td>\r\n"
                        "        <td class=\"regular\">\r\n046-1        </td>\r\n"
                        "        <td class=\"regular\">\r\n070-1        </td>\r\n"
                        "        <td class=\"regular\">\r\nasa@example.se        </td>\r\n"
                        "      </tr>\r\n";
    EXPECT_TRUE(page.contains(row)) << page.toStdString();
    EXPECT_TRUE(page.startsWith("<html>\r\n<head>\r\n"));
    EXPECT_TRUE(page.endsWith("    </table>\r\n  </body>\r\n</html>\r\n"));
    for (const char* caption : {"Nr.", "Name", "Phonenumber", "Cellularphone", "Email"})
        EXPECT_TRUE(page.contains(QString("<b>%1</b>").arg(caption)));
    // Texts from the database stay text.
    EXPECT_TRUE(page.contains("&lt;b&gt;Bo &amp; Co"));
    // The raw tag must not appear anywhere, so the only bold elements left are the five captions.
    EXPECT_FALSE(page.contains("<b>Bo"));
    EXPECT_LT(page.indexOf("Bo &amp;"), page.indexOf("Åsa Berg"));
    // Three rows: the caption row plus one per player, including the player with no number set.
    EXPECT_EQ(page.count("<tr>"), 3);
}

TEST(PlayerGridPrintPageTest, WritesUtf8IntoTheDataRoot) {
    TPlayerInfo player;
    player.name_first = "Åsa";
    const QString fileName = TPlayerGridPrintPage::FileName();
    // The path is the test environment root with ~print.html appended.
    EXPECT_EQ(fileName, TestEnvironment::Root() + "~print.html");
    TPlayerGridPrintPage::Write(fileName, {&player});
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The non-ASCII first name reads back only if Write encoded UTF-8. The trailing space comes
    // from the empty last name.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("Åsa "));
}

TEST(PlayerGridPrintPageTest, AFullDiskIsReportedAndKeepsTheOldPage) {
    EXPECT_CHILD_PASSED(
        ChildProcess::RunOnSmallDisk(64 * 1024, [](const QString& folder) -> QString {
            const QString fileName = TestFiles::WriteFile(folder + "/~print.html", "old page");
            ChildProcess::FillFileSystem(folder);
            // 200 players with long names make the page far larger than any space left, so the
            // write fails partway.
            std::vector<TPlayerInfo> players(200);
            std::vector<const TPlayerInfo*> listed;
            for (TPlayerInfo& player : players) {
                player.name_first = "A rather long first name";
                listed.push_back(&player);
            }
            try {
                TPlayerGridPrintPage::Write(fileName, listed);
                // A non-empty returned string is the child's failure text; the empty string
                // returned at the end is a pass.
                return "no error";
            } catch (const EPalvaneError& error) {
                CHILD_CHECK(error.Message().contains("No space left on device"), error.Message());
            }
            // The old text must survive, so Write may not truncate the target before the new page
            // is fully written.
            CHILD_CHECK(TestFiles::ReadFile(fileName) == "old page", "the page changed");
            return {};
        }));
}

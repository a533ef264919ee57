/*
 * Checks the export of one member's stored data: TMemberDataExport, given the store and a player
 * id, writes an HTML page and a JSON file side by side and returns their paths. The fixture fills
 * the store with one member who has a contact, a picture, a team and a phone change, with markup
 * in every text. It also adds a second member, who must not appear in either file. The tests read
 * both files back, compare the JSON fields, look for escaped text in the page, and check how the
 * base name is taken from the chosen file name.
 */
#include "ExchangeFixture.h"

#include "exchange/MemberDataExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ExchangeTest;

namespace {

class MemberDataExportTest : public StoreTest {
protected:
    // A member with a contact, a picture, a team and two changes of his phone; every
    // text holds markup, so an unescaped value shows in the page.
    int AddMember() {
        // The editor name set here is what the history records as changed_by, which the test later
        // expects on the phone change.
        m_store.SetEditorName("anna");
        TTeamInfo team;
        team.teamname = "Lions <U12>";
        const int teamId = m_store.AddTeam(team);
        TPlayerInfo player = NewPlayer("Eva", "<b>Berg</b> & Co");
        player.default_teamid = teamId;
        player.default_phonenumber = "555 1234";
        const int id = m_store.AddPlayer(player);
        m_store.AddPlayerToTeam(teamId, id);
        // Reading the player back before the update gives UpdatePlayer a complete record, so only
        // the fields set below differ from what is stored.
        m_store.GetPlayer(id, player);
        // The address fields are set as id text, the same form the import test passes to
        // UpdatePlayer; the changed phone is what puts an old and new pair into the member's
        // history.
        player.address_city = "1";
        player.address_country = "1";
        player.default_phonenumber = "555 9876";
        m_store.UpdatePlayer(id, player);

        TContact contact;
        contact.contacttype = "1";
        contact.location = "1";
        contact.content = "eva@example.org";
        contact.comment = "<script>alert(1)</script>";
        contact.created = "2027.03.10 14.02.00";
        m_store.LinkContact(id, m_store.AddContact(contact), TContactStore::PlayerOwner);

        // The picture comes from an in-memory buffer whose bytes hold a marker the test searches
        // for later, to show neither export file embeds the image data.
        QBuffer bytes;
        bytes.setData(QByteArray("JPEG-BYTES-THAT-STAY-OUT"));
        bytes.open(QIODevice::ReadOnly);
        m_store.AddPictureToPlayer(
            id, m_store.AddPicture(bytes, "/home/anna/eva.jpg", "small_eva.jpg", "big_eva.jpg",
                                   "at the cup", "Eva \"scoring\""));
        // Another member's data never comes along.
        TPlayerInfo other = NewPlayer("Otto", "Other");
        other.default_phonenumber = "555 0000";
        m_store.AddPlayer(other);
        return id;
    }
};

TEST_F(MemberDataExportTest, WritesThePageAndTheJsonWithEverythingStoredAboutTheMember) {
    const int id = AddMember();
    // The chosen name ends in .html, and Write derives both files from its base; chopping the five
    // characters of ".html" gives the path both expected files share.
    const QString chosen = TestEnvironment::NewFolder("export") + "/Eva.html";
    const QStringList files = TMemberDataExport(m_store, id).Write(chosen);
    const QString base = chosen.chopped(5);
    ASSERT_EQ(files, QStringList({base + ".html", base + ".json"}));

    const QJsonObject json = QJsonDocument::fromJson(ReadFile(files[1])).object();
    const QJsonObject record = json["record"].toObject();
    EXPECT_EQ(record["playerid"].toString(), QString::number(id));
    EXPECT_EQ(record["first_name"].toString(), "Eva");
    EXPECT_EQ(record["last_name"].toString(), "<b>Berg</b> & Co");
    EXPECT_EQ(record["phone"].toString(), "555 9876");
    const QJsonArray contacts = json["contacts"].toArray();
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0].toObject()["content"].toString(), "eva@example.org");
    EXPECT_EQ(contacts[0].toObject()["comment"].toString(), "<script>alert(1)</script>");
    const QJsonArray pictures = json["pictures"].toArray();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].toObject()["description"].toString(), "Eva \"scoring\"");
    EXPECT_EQ(pictures[0].toObject()["large_file"].toString(), "big_eva.jpg");
    const QJsonArray teams = json["teams"].toArray();
    ASSERT_EQ(teams.size(), 1);
    EXPECT_EQ(teams[0].toObject()["name"].toString(), "Lions <U12>");
    // The phone's change is there, newest first, with its old and new value.
    bool phoneChange = false;
    // The loop scans every entry and every field change instead of fixing an index, so other
    // changes recorded on the way do not disturb the check.
    for (const QJsonValue& entry : json["history"].toArray())
        for (const QJsonValue& change : entry.toObject()["changes"].toArray())
            if (change.toObject()["field"].toString() == "default_phonenumber" &&
                change.toObject()["old"].toString() == "555 1234") {
                EXPECT_EQ(change.toObject()["new"].toString(), "555 9876");
                EXPECT_EQ(entry.toObject()["changed_by"].toString(), "anna");
                phoneChange = true;
            }
    EXPECT_TRUE(phoneChange);

    const QString html = QString::fromUtf8(ReadFile(files[0]));
    // Each stored text that holds <, >, & or a quote must appear entity-escaped, and the phone
    // change must appear as a single old → new line.
    for (const char* escaped :
         {"&lt;b&gt;Berg&lt;/b&gt; &amp; Co", "&lt;script&gt;alert(1)&lt;/script&gt;",
          "Lions &lt;U12&gt;", "Eva &quot;scoring&quot;", "eva@example.org", "big_eva.jpg",
          "Phone: 555 1234 → 555 9876"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(escaped))) << escaped;
    // The raw forms must be absent as well, since finding the escaped text alone would not rule
    // out an unescaped copy elsewhere in the page.
    for (const char* raw : {"<b>Berg", "<script>", "<U12>"})
        EXPECT_FALSE(html.contains(raw)) << raw;
    // Neither file holds the picture's bytes or another member.
    for (const QString& file : files)
        for (const char* absent : {"JPEG-BYTES", "Otto", "555 0000"})
            EXPECT_FALSE(ReadFile(file).contains(absent)) << file.toStdString() << absent;
}

// BaseName drops a final .html, .htm or .json suffix and keeps everything before it.
// "/tmp/eva.data.htm" becomes "/tmp/eva.data", the .JSON case shows the match ignores case, and a
// name without a suffix stays as it is.
TEST(MemberDataExport, TheChosenNameStandsForTheBaseOfBothFiles) {
    const struct {
        const char* chosen;
        const char* base;
    } cases[] = {{"/tmp/eva.html", "/tmp/eva"},
                 {"/tmp/eva.JSON", "/tmp/eva"},
                 {"/tmp/eva", "/tmp/eva"},
                 {"/tmp/eva.data.htm", "/tmp/eva.data"}};
    for (const auto& c : cases)
        EXPECT_EQ(TMemberDataExport::BaseName(c.chosen), c.base) << c.chosen;
}

} // namespace

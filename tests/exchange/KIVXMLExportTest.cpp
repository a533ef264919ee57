#include "exchange/KIVXMLExport.h"
#include "exchange/ColorText.h"
#include "platform/XmlDocument.h"
#include "platform/XmlTransform.h"

#include "ExchangeFixture.h"

using namespace ExchangeTest;

namespace {

const QString Now = "2024-05-01 10:11:12";

QString Document(const TPlayerList* players) {
    return TKIVXMLExport::BuildDocument(players, THeaderOptions(), TBorderOptions(), Now);
}

// The lines of the document between the start tag and the end tag of an element.
QString Between(const QString& text, const QString& tag) {
    const QString start = "<" + tag + ">\r";
    const qsizetype from = text.indexOf(start);
    const qsizetype to = text.indexOf("\r</" + tag + ">", from);
    return from < 0 || to < 0 ? QStringLiteral("<missing>")
                              : text.mid(from + start.size(), to - from - start.size());
}

} // namespace

TEST(EscapeXmlText, EscapesTwiceAndDropsReservedNames) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"", ""},
        {"Anna", "Anna"},
        {QString::fromUtf8("Björn"), "Bj&amp;#0246;rn"},
        {QString::fromUtf8("åäöÅÄÖ"),
         "&amp;#0229;&amp;#0228;&amp;#0246;&amp;#0197;&amp;#0196;&amp;#0214;"},
        {"Storgatan 1 & 2", "Storgatan 1 &amp;amp; 2"},
        {"<b>\"x\" 'y'", "&amp;lt;b&amp;gt;&amp;quot;x&amp;quot; &amp;apos;y&amp;apos;"},
        {"&amp;", "&amp;amp;amp;"},
        // Latin-1 letters other than the Swedish ones stay; the file holds them as bytes.
        {QString::fromUtf8("Léa Müller"), QString::fromUtf8("Léa Müller")},
        // What ISO-8859-1 cannot hold is escaped like the Swedish letters.
        {QString::fromUtf8("Łukasz Şahin Žofie"),
         "&amp;#0321;ukasz &amp;#0350;ahin &amp;#0381;ofie"},
        {QString::fromUtf8("😀"), "&amp;#128512;"},
        {"RESERVED_CITY", ""},
        {"reserved_country", ""},
        {"xRESERVED_CITYy", "xy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeXmlText(c.in), c.out) << c.in.toStdString();
}

TEST(StatusText, NamesTheActivity) {
    EXPECT_EQ(StatusText(0), "inactive");
    EXPECT_EQ(StatusText(1), "active");
    EXPECT_EQ(StatusText(2), "unknown");
    EXPECT_EQ(StatusText(-1), "unknown");
}

TEST(ColorText, NamesStandardColoursElseHex) {
    EXPECT_EQ(ColorText::FromColor(0), "clBlack");
    EXPECT_EQ(ColorText::FromColor(0x0000FF), "clRed");
    EXPECT_EQ(ColorText::FromColor(0xFFFFFF), "clWhite");
    EXPECT_EQ(ColorText::FromColor(0x00A0B0C1), "$00A0B0C1");
}

TEST(KIVXMLExport, DocumentInformationAndOptionsBlock) {
    const TPlayerList players = List({Player(4, "Anna", "Berg")});
    const QString text = Document(&players);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r<document>\r"
                                "<documentinformation>\r<title>\rXMLExport from Palvane\r"
                                "</title>\r<type>\rplayers\r</type>\r<visual>\r<css>\r"
                                "<cssfile>\rbody{\rbackground-color:\t#000000;\r}\r"
                                ".namefields {\rfont-family: Arial;\r"));
    EXPECT_TRUE(text.contains(".kiv_default{\rfont-weight: bold;\rcolor: white;\r}\r</cssfile>\r"
                              "<colorscheme>\rDark_Blue\r</colorscheme>\r</css>\r"));
    EXPECT_TRUE(text.contains(
        "<headeroptions>\r<border visible=\"0\">\r<color>\rclBlack\r</color>\r<width>\r0\r"
        "</width>\r<style>\rsolid\r</style>\r</border>\r<text visible=\"0\">\r<color>\r"
        "clBlack\r</color>\r<alignment>\rleft\r</alignment>\r<style>\rnormal\r</style>\r"
        "</text>\r</headeroptions>\r</visual>\r<created>\r<date-and-time>\r" +
        Now +
        "\r</date-and-time>\r<generator>\rPalvane - beta version\r</generator>\r"
        "</created>\r<database>\r\r</database>\r</documentinformation>\r<players>\r<player>\r"));
    EXPECT_TRUE(text.endsWith("</player>\r</players>\r</document>"));
    EXPECT_FALSE(text.contains('\n'));
}

TEST(KIVXMLExport, OtherOptionValues) {
    THeaderOptions header;
    header.Visible = true;
    header.Alignment = 2;
    header.Style = 1;
    header.Color = 0x0000FF;
    TBorderOptions border;
    border.Visible = true;
    border.Width = 3;
    border.Style = 9;
    border.Color = 0x123456;
    const QString text = TKIVXMLExport::BuildDocument(nullptr, header, border, Now);
    EXPECT_TRUE(text.contains("<border visible=\"-1\">\r<color>\r$00123456\r</color>\r<width>\r3\r"
                              "</width>\r<style>\rsolid\r</style>"));
    EXPECT_TRUE(text.contains("<text visible=\"-1\">\r<color>\rclRed\r</color>\r<alignment>\r"
                              "center\r</alignment>\r<style>\rbold\r</style>"));
}

TEST(KIVXMLExport, PlayerBlock) {
    TPlayerInfo player = Player(4, QString::fromUtf8("Björn"), "Berg");
    player.name_middle = "M";
    player.name_nick = "Nick";
    player.address_street = "Storgatan 1 & 2";
    player.address_zipcode = "722 11";
    player.address_state = "S";
    player.address_city = "RESERVED_CITY";
    player.address_country = "RESERVED_COUNTRY";
    player.default_phonenumber = "021-1";
    player.default_emailaddress = "b@b.se";
    player.default_cellularphone = "070-1";
    player.SetDateGroup(1985, 3, 7);
    player.currentlyactive = 0;
    player.player_number = 19;
    player.default_picture = "/p/small.jpg";
    player.default_teamid = 2;
    const TPlayerList players = List({player, Player(9, "Bo", "An")});
    const QString text = Document(&players);
    EXPECT_TRUE(text.contains(
        "<player>\r<name>\r<firstname>\rBj&amp;#0246;rn\r</firstname>\r<middlename>\rM\r"
        "</middlename>\r<lastname>\rBerg\r</lastname>\r<nickname>\rNick\r</nickname>\r</name>\r"
        "<address>\r<street>\rStorgatan 1 &amp;amp; 2\r</street>\r<zipcode>\r722 11\r"
        "</zipcode>\r<state>\rS\r</state>\r<city>\r\r</city>\r<country>\r\r</country>\r"
        "</address>\r<contact>\r<phonenumber>\r021-1\r</phonenumber>\r<email>\rb@b.se\r"
        "</email>\r<cellularphone>\r070-1\r</cellularphone>\r</contact>\r<information>\r"
        "<dateofbirth>\r1985.03.07\r</dateofbirth>\r<status>\rinactive\r</status>\r"
        "<number>\r19\r</number>\r<picture>\r/p/small.jpg\r</picture>\r<id>\r4\r</id>\r"
        "<defaultteamid>\r2\r</defaultteamid>\r<teamname>\r\r</teamname>\r<teamsubname>\r\r"
        "</teamsubname>\r</information>\r</player><player>\r<name>\r<firstname>\rBo\r"));
}

// The database the players come from, and each player's team names after the id, where
// the import's count of positions does not reach them.
TEST(KIVXMLExport, DatabaseAndTeamNames) {
    TPlayerInfo first = Player(4, "Anna", "Berg");
    first.default_teamid = 2;
    TPlayerInfo second = Player(9, "Bo", "An");
    second.default_teamid = 7; // a team the export does not know
    const TPlayerList players = List({first, second});
    TKIVXMLExport exporter;
    exporter.DatabaseFile = QString::fromUtf8("/data/Club & Co/Mälar <1>.kiv");
    exporter.Teams.insert(2, {QString::fromUtf8("Åby & Co"), "P-12"});
    const QString file = TestEnvironment::NewFolder("export") + "/data.xml";
    exporter.Export(&players, THeaderOptions(), TBorderOptions(), file);

    const QByteArray bytes = ReadFile(file);
    EXPECT_TRUE(bytes.contains("<database>\r/data/Club &amp; Co/M\xe4lar &lt;1&gt;.kiv\r"
                               "</database>\r</documentinformation>"));
    EXPECT_TRUE(bytes.contains("<defaultteamid>\r2\r</defaultteamid>\r<teamname>\r"
                               "&amp;#0197;by &amp;amp; Co\r</teamname>\r<teamsubname>\rP-12\r"
                               "</teamsubname>\r</information>"));
    EXPECT_TRUE(bytes.contains("<defaultteamid>\r7\r</defaultteamid>\r<teamname>\r\r"
                               "</teamname>\r<teamsubname>\r\r</teamsubname>"));
    const TXmlDocument doc = TXmlDocument::LoadFile(file);
    ASSERT_FALSE(doc.IsEmpty()) << doc.ErrorText().toStdString();
    EXPECT_EQ(doc.SelectSingleNode("/document/documentinformation/database").Text(),
              exporter.DatabaseFile);
}

TEST(KIVXMLExport, EmptyOrAbsentListWritesThePlaceholder) {
    const TPlayerList empty;
    for (const TPlayerList* players : {&empty, static_cast<const TPlayerList*>(nullptr)}) {
        const QString text = Document(players);
        EXPECT_EQ(text.count("<player>"), 1);
        EXPECT_EQ(Between(text, "firstname"), "");
        EXPECT_EQ(Between(text, "dateofbirth"), "");
        EXPECT_EQ(Between(text, "status"), "");
        EXPECT_EQ(Between(text, "number"), "0");
        EXPECT_EQ(Between(text, "id"), "-1");
        EXPECT_EQ(Between(text, "defaultteamid"), "-1");
    }
}

TEST(KIVXMLExport, FileIsLatin1EndsWithCrLfAndReadsBack) {
    TPlayerInfo player = Player(4, QString::fromUtf8("Björn"), QString::fromUtf8("Léon Łoś"));
    player.address_street = "A & B";
    const TPlayerList players = List({player});
    const QString file = TestEnvironment::NewFolder("export") + "/exportfromReportview.xml";
    WriteFile(file, "old content that is longer than nothing");
    TKIVXMLExport().Export(&players, THeaderOptions(), TBorderOptions(), file);

    const QByteArray bytes = ReadFile(file);
    EXPECT_TRUE(bytes.endsWith("</document>\r\n"));
    EXPECT_TRUE(bytes.contains("L\xe9on &amp;#0321;o&amp;#0347;")); // é as one byte
    EXPECT_FALSE(bytes.contains("old content"));

    const TXmlDocument doc = TXmlDocument::LoadFile(file);
    ASSERT_FALSE(doc.IsEmpty()) << doc.ErrorText().toStdString();
    const TXmlNode name = doc.SelectSingleNode("/document/players/player/name");
    EXPECT_EQ(name.FirstChild().Text(), "Bj&#0246;rn");
    EXPECT_EQ(doc.SelectSingleNode("/document/players/player/name/lastname").Text(),
              QString::fromUtf8("Léon &#0321;o&#0347;"));
    EXPECT_EQ(doc.SelectSingleNode("/document/players/player/address/street").Text(), "A &amp; B");
}

// One stray control character in one name must not make the whole file unreadable.
TEST(KIVXMLExport, CharactersXmlForbidsAreLeftOut) {
    TPlayerInfo player = Player(4, QString("A") + QChar(0) + QChar(1) + "B\x1f\x7f",
                                QString("Tab\there") + QChar(0xFFFF) + QChar(0xDC00) + "!");
    player.address_street = QString("Line\r\nend") + QChar(0x0B) + QChar(0x0C);
    const TPlayerList players = List({player});
    const QString file = TestEnvironment::NewFolder("export") + "/data.xml";
    TKIVXMLExport().Export(&players, THeaderOptions(), TBorderOptions(), file);

    const TXmlDocument doc = TXmlDocument::LoadFile(file);
    ASSERT_FALSE(doc.IsEmpty()) << doc.ErrorText().toStdString();
    EXPECT_EQ(doc.SelectSingleNode("/document/players/player/name/firstname").Text(), "AB\x7f");
    EXPECT_EQ(doc.SelectSingleNode("/document/players/player/name/lastname").Text(), "Tab\there!");
    EXPECT_EQ(doc.SelectSingleNode("/document/players/player/address/street").Text(),
              "Line\nend"); // the reader makes every line end one LF
    EXPECT_EQ(doc.SelectSingleNode("/document/players/player/information/id").Text(), "4");
}

TEST(KIVXMLExport, ReachesTheHtmlAsCharacterReferences) {
    const TPlayerList players =
        List({Player(4, QString::fromUtf8("Åsa"), QString::fromUtf8("Şahin & Co"))});
    const QString folder = TestEnvironment::NewFolder("html");
    TKIVXMLExport().Export(&players, THeaderOptions(), TBorderOptions(), folder + "/data.xml");
    WriteFile(folder + "/list.xsl",
              "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
              "<xsl:output method=\"html\"/><xsl:template match=\"/\"><p>"
              "<xsl:value-of select=\"normalize-space(//firstname)\"/><xsl:text> "
              "</xsl:text><xsl:value-of "
              "select=\"normalize-space(//lastname)\"/></p></xsl:template></xsl:stylesheet>");
    QString html = TXmlTransform::Transform(TXmlDocument::LoadFile(folder + "/data.xml"),
                                            TXmlDocument::LoadFile(folder + "/list.xsl"));
    // The report generator's final step.
    html.replace("&amp;", "&", Qt::CaseInsensitive);
    EXPECT_EQ(html.trimmed(), "<p>&#0197;sa &#0350;ahin &amp; Co</p>");
}

TEST(KIVXMLExport, UnwritableFileIsAnError) {
    const QString file = TestEnvironment::NewFolder("nowhere") + "/missing folder/x.xml";
    try {
        TKIVXMLExport().Export(nullptr, THeaderOptions(), TBorderOptions(), file);
        ADD_FAILURE() << "no error";
    } catch (const EPalvaneError& e) {
        EXPECT_EQ(e.ClassName(), "EFCreateError");
    }
}

TEST(KIVExport, TheBaseHasNoExport) {
    TKIVExport base;
    EXPECT_THROW(base.Export(nullptr, THeaderOptions(), TBorderOptions(), "x"), EPalvaneError);
}

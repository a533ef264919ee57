#include "platform/XmlDocument.h"

#include "XmlTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using XmlTestSupport::WriteFile;

namespace {

// A report-data-like document: CR line ends, Latin-1 bytes, the two-level escaping.
const QByteArray Players = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r<document>\r"
                           "<players>\r<player>\r<name>\r<firstname>\r"
                           "Bj\xf6rn &amp;#0197; &#0197; &lt;x&gt;\r</firstname>\r</name>\r"
                           "<information id=\"7\" kind=\"a &amp; b\">\r  42 \r</information>\r"
                           "</player><player>\rtext\r<!-- note -->\r</player>\r"
                           "</players>\r</document>\r\n";

} // namespace

TEST(XmlDocument, LoadsLatin1FileAndResolvesReferences) {
    const TXmlDocument doc = TXmlDocument::LoadFile(WriteFile("players.xml", Players));
    ASSERT_FALSE(doc.IsEmpty()) << doc.ErrorText().toStdString();
    EXPECT_FALSE(doc.XmlText().isEmpty());

    const TXmlNode players = doc.SelectSingleNode("/document/players");
    ASSERT_FALSE(players.IsNull());
    EXPECT_EQ(players.Name(), "players");

    const TXmlNode first = players.FirstChild();
    const TXmlNode firstName = first.FirstChild().FirstChild();
    EXPECT_EQ(firstName.Name(), "firstname");
    EXPECT_EQ(firstName.Text(), QString::fromUtf8("Björn &#0197; Å <x>"));

    const TXmlNode information = first.FirstChild().NextSibling();
    EXPECT_EQ(information.Name(), "information");
    EXPECT_EQ(information.Text(), "42");
    EXPECT_EQ(information.Attribute("id"), "7");
    EXPECT_EQ(information.Attribute("kind"), "a & b");
    EXPECT_TRUE(information.HasAttribute("id"));
    EXPECT_FALSE(information.HasAttribute("missing"));
    EXPECT_EQ(information.Attribute("missing"), "");
    EXPECT_TRUE(information.NextSibling().IsNull());
}

TEST(XmlDocument, WalkStepsOverBlankTextOnly) {
    const TXmlDocument doc = TXmlDocument::LoadBytes(Players);
    const auto players = doc.SelectSingleNode("/document/players").ChildNodes();
    ASSERT_EQ(players.size(), 2u);
    // Text with content and comments stay nodes; the CRs around them do not.
    const auto second = players[1].ChildNodes();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FALSE(second[0].IsElement());
    EXPECT_EQ(second[0].Text(), "text");
    EXPECT_EQ(second[1].Text(), "note");
}

TEST(XmlDocument, FailedLoadGivesEmptyDocumentQuietly) {
    const QString folder = TestEnvironment::NewFolder("bad");
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"missing", folder + "/missing.xml"},
        {"empty", WriteFile(folder, "empty.xml", "")},
        {"not well-formed", WriteFile(folder, "broken.xml", "<columns><column></columns>")},
        {"not xml", WriteFile(folder, "text.xml", "just text")},
        {"wrong encoding name",
         WriteFile(folder, "enc.xml", "<?xml version=\"1.0\" encoding=\"no-such\"?><a/>")},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const TXmlDocument doc = TXmlDocument::LoadFile(c.path);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(doc.IsEmpty()) << c.name;
        EXPECT_EQ(doc.XmlText(), "") << c.name;
        EXPECT_FALSE(doc.ErrorText().isEmpty()) << c.name;
        EXPECT_EQ(printed, "") << c.name;
        EXPECT_TRUE(doc.SelectSingleNode("/columns").IsNull()) << c.name;
        EXPECT_TRUE(doc.DocumentElement().IsNull()) << c.name;
    }
}

TEST(XmlDocument, SelectGivesNoneForMissingOrBadPaths) {
    const TXmlDocument doc = TXmlDocument::LoadBytes(Players);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(doc.SelectSingleNode("/columns").IsNull());
    EXPECT_TRUE(doc.SelectSingleNode("/document/[").IsNull());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(doc.SelectSingleNode("/document").Name(), "document");
    EXPECT_TRUE(TXmlNode().FirstChild().IsNull());
    EXPECT_EQ(TXmlNode().Text(), "");
}

TEST(XmlDocument, LoadsFromFolderWithBlanksInItsName) {
    const QString folder = TestEnvironment::NewFolder("with blank #1");
    const TXmlDocument doc = TXmlDocument::LoadFile(WriteFile(folder, "a b.xml", "<columns/>"));
    EXPECT_FALSE(doc.IsEmpty()) << doc.ErrorText().toStdString();
}

TEST(XmlDocument, ExternalEntitiesAreNeverRead) {
    const QString folder = TestEnvironment::NewFolder("xxe");
    const QString secret = WriteFile(folder, "secret.txt", "TOPSECRET");
    WriteFile(folder, "secret.dtd", "<!ENTITY leak \"TOPSECRET\">");
    const QByteArray passwd = "<?xml version=\"1.0\"?>\n"
                              "<!DOCTYPE a [<!ENTITY pw SYSTEM \"/etc/passwd\">"
                              "<!ENTITY s SYSTEM \"" +
                              secret.toUtf8() + "\">]>\n<a><b>&pw;&s;</b><c x=\"1\">ok</c></a>";
    const QByteArray dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"secret.dtd\">\n"
                           "<a><b>&leak;</b></a>";
    for (const QByteArray& bytes : {passwd, dtd}) {
        testing::internal::CaptureStderr();
        const TXmlDocument doc = TXmlDocument::LoadFile(WriteFile(folder, "hostile.xml", bytes));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(doc.XmlText().contains("TOPSECRET"));
        EXPECT_FALSE(doc.XmlText().contains("root:"));
        EXPECT_FALSE(doc.SelectSingleNode("/a/b").Text().contains("TOPSECRET"));
        EXPECT_FALSE(doc.SelectSingleNode("/a/b").Text().contains("root:"));
    }
}

TEST(XmlDocument, ExternalDtdOverTheNetworkIsNotFetched) {
    XmlTestSupport::TNetworkTrap trap;
    const QByteArray bytes =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"" + trap.Url() + "\">\n<a>x</a>";
    const TXmlDocument doc = TXmlDocument::LoadBytes(bytes);
    EXPECT_FALSE(trap.WasContacted());
}

TEST(XmlDocument, EntityExpansionBombsAreRefused) {
    QByteArray entities = "<!ENTITY l0 \"lollollollollollollollollollol\">";
    for (int i = 1; i <= 9; ++i)
        entities += QByteArray("<!ENTITY l") + QByteArray::number(i) + " \"" +
                    QByteArray("&l").append(QByteArray::number(i - 1)).append(';').repeated(10) +
                    "\">";
    const QByteArray head = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [" + entities + "]>\n";
    for (const QByteArray& body : {QByteArray("<a>&l9;</a>"), QByteArray("<a x=\"&l9;\"/>")}) {
        testing::internal::CaptureStderr();
        const TXmlDocument doc = TXmlDocument::LoadBytes(head + body);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(doc.IsEmpty());
        EXPECT_LT(doc.DocumentElement().Text().size(), 100000);
    }
}

TEST(XmlDocument, InternalEntitiesAreReplacedByTheirText) {
    const TXmlDocument doc = TXmlDocument::LoadBytes(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY club \"IK &amp; &inner;\">"
        "<!ENTITY inner \"Bj&#246;rn\"><!ENTITY mark \"<b>bold</b>\">]>\n"
        "<a><t>&club; and &club;</t><m>&mark;</m></a>");
    ASSERT_FALSE(doc.IsEmpty()) << doc.ErrorText().toStdString();
    const TXmlNode text = doc.SelectSingleNode("/a/t");
    EXPECT_EQ(text.Text(), QString::fromUtf8("IK & Björn and IK & Björn"));
    ASSERT_EQ(text.ChildNodes().size(), 1u); // one text node, no reference nodes
    EXPECT_EQ(doc.SelectSingleNode("/a/m/b").Text(), "bold");
}

TEST(XmlDocument, ModerateEntityExpansionIsBounded) {
    // 10^5 copies of a 1 KB text: too much to expand, yet below libxml2's own ratio check
    // only if that check were off; either way the load must end quickly and stay small.
    QByteArray entities = "<!ENTITY k0 \"" + QByteArray(1000, 'x') + "\">";
    for (int i = 1; i <= 5; ++i)
        entities += "<!ENTITY k" + QByteArray::number(i) + " \"" +
                    ("&k" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    const TXmlDocument doc = TXmlDocument::LoadBytes("<?xml version=\"1.0\"?>\n<!DOCTYPE a [" +
                                                     entities + "]>\n<a>&k5;&k5;</a>");
    EXPECT_LE(doc.XmlText().size(), 20 * 1024 * 1024);
}

// Attribute values take their entities out of the same budget as element content: a
// layout file whose attribute names a big entity thousands of times is refused at load.
TEST(XmlDocument, EntitiesInAttributesShareTheBudget) {
    const QByteArray head = "<?xml version=\"1.0\"?>\n<!DOCTYPE columns [<!ENTITY big \"" +
                            QByteArray(50000, 'w') + "\">]>\n";
    testing::internal::CaptureStderr();
    const TXmlDocument bomb =
        TXmlDocument::LoadBytes(head + "<columns><column id=\"1\" text=\"" +
                                QByteArray("&big;").repeated(20000) + "\"/></columns>");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(bomb.IsEmpty());
    EXPECT_TRUE(bomb.ErrorText().contains("expand too far")) << bomb.ErrorText().toStdString();

    const TXmlDocument fine = TXmlDocument::LoadBytes(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY in \"IN\"><!ENTITY out \"a&in;b\">"
        "<!ENTITY ext SYSTEM \"/etc/hostname\">]>\n"
        "<a x=\"&out;-&out;&#9;\" y=\"plain &amp; &lt;\">&out;&ext;</a>");
    ASSERT_FALSE(fine.IsEmpty()) << fine.ErrorText().toStdString();
    EXPECT_EQ(fine.DocumentElement().Attribute("x"), "aINb-aINb\t");
    EXPECT_EQ(fine.DocumentElement().Attribute("y"), "plain & <");
    EXPECT_EQ(fine.DocumentElement().Text(), "aINb");
}

// Runs of many references, in content and in attributes, come out as one text each.
TEST(XmlDocument, LongRunsOfReferencesBecomeOneText) {
    const int count = 200000;
    const QByteArray run =
        QByteArray("&c;").repeated(count / 2) + "mid" + QByteArray("&c;").repeated(count / 2);
    const TXmlDocument doc = TXmlDocument::LoadBytes(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY c \"x\">]>\n<a v=\"" + run + "\"><b>" +
        run + "</b><i/>" + run + "</a>");
    ASSERT_FALSE(doc.IsEmpty()) << doc.ErrorText().toStdString();
    const QString expected = QString(count / 2, 'x') + "mid" + QString(count / 2, 'x');
    const TXmlNode a = doc.DocumentElement();
    EXPECT_EQ(a.Attribute("v"), expected);
    const auto children = a.ChildNodes();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].Text(), expected);
    ASSERT_EQ(children[0].ChildNodes().size(), 1u);
    EXPECT_EQ(children[1].Name(), "i");
    EXPECT_EQ(children[2].Text(), expected);
}

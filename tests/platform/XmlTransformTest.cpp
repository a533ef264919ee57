#include "platform/XmlTransform.h"

#include "platform/PalvaneError.h"
#include "platform/XmlDocument.h"

#include "XmlTestSupport.h"
#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QUrl>

#include <gtest/gtest.h>

using XmlTestSupport::WriteFile;

namespace {

const QByteArray Data =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r<document>\r"
    "<players>\r<player>\r<name>\r<firstname>\r&amp;#0197;sa\r</firstname>\r"
    "<lastname>\rL\xe9on &amp;amp; Co\r</lastname>\r</name>\r"
    "</player><player>\r<name>\r<firstname>\rBo\r</firstname>\r"
    "<lastname>\rAn\r</lastname>\r</name>\r</player>\r</players>\r</document>\r\n";

QByteArray Stylesheet(const QByteArray& output, const QByteArray& body,
                      const QByteArray& extraNamespaces = {}) {
    return "<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" " +
           extraNamespaces + ">\n" + output + "\n<xsl:template match=\"/\">" + body +
           "</xsl:template>\n</xsl:stylesheet>\n";
}

const QByteArray PlayerList =
    Stylesheet("<xsl:output method=\"html\" encoding=\"iso-8859-1\"/>",
               "<html><head><title>Players</title></head><body><table><xsl:for-each "
               "select=\"document/players/player\">"
               "<tr><td><xsl:value-of select=\"normalize-space(name/firstname)\"/></td>"
               "<td><xsl:value-of select=\"normalize-space(name/lastname)\"/></td></tr>"
               "</xsl:for-each></table></body></html>");

QString Transform(const QByteArray& stylesheet, const QByteArray& data = Data) {
    return TXmlTransform::Transform(TXmlDocument::LoadBytes(data),
                                    TXmlDocument::LoadBytes(stylesheet));
}

} // namespace

TEST(XmlTransform, ProducesTheReportHtml) {
    const QString folder = TestEnvironment::NewFolder("report");
    const TXmlDocument data = TXmlDocument::LoadFile(WriteFile(folder, "data.xml", Data));
    const TXmlDocument style = TXmlDocument::LoadFile(WriteFile(folder, "list.xsl", PlayerList));
    TXmlTransform transform(style);
    const QString html = transform.Apply(data);
    // Every "&" of the text comes out as "&amp;": the report generator undoes one level.
    EXPECT_TRUE(html.contains(QString::fromUtf8("<tr>\n<td>&amp;#0197;sa</td>\n"
                                                "<td>Léon &amp;amp; Co</td>\n</tr>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<td>Bo</td>"));
    EXPECT_TRUE(html.contains("charset=iso-8859-1", Qt::CaseInsensitive));
    EXPECT_EQ(transform.OutputEncoding().toLower(), "iso-8859-1");
    // The same compiled stylesheet serves again.
    EXPECT_EQ(transform.Apply(data), html);
}

TEST(XmlTransform, XmlOutputTextIsDecodedWhateverTheDeclaredEncoding) {
    for (const QByteArray& encoding : {QByteArray("UTF-8"), QByteArray("ISO-8859-1")}) {
        const QString out =
            Transform(Stylesheet("<xsl:output method=\"xml\" encoding=\"" + encoding + "\"/>",
                                 "<r><xsl:value-of select=\"//lastname\"/>&#x141;</r>"));
        EXPECT_TRUE(out.contains(QString::fromUtf8("Léon &amp;amp; Co\r\nŁ</r>")) ||
                    out.contains(QString::fromUtf8("Léon &amp;amp; Co\nŁ</r>")))
            << out.toStdString();
    }
}

// The file holds the text of Apply in the declared encoding; what that encoding cannot
// hold becomes a character reference instead of being lost.
TEST(XmlTransform, ApplyToFileWritesTheDeclaredEncoding) {
    const QString folder = TestEnvironment::NewFolder("tofile");
    const TXmlDocument data = TXmlDocument::LoadBytes(Data);
    struct Case {
        QByteArray output;
        QByteArray body;
        QByteArray expected;
    };
    const Case cases[] = {
        {"<xsl:output method=\"html\" encoding=\"iso-8859-1\"/>", "", ""},
        {"<xsl:output method=\"html\" encoding=\"UTF-8\"/>", "", ""},
        {"<xsl:output method=\"xml\" encoding=\"iso-8859-1\"/>",
         "<r><xsl:value-of select=\"//lastname\"/>&#x141;</r>", "L\xe9on &amp;amp; Co"},
        {"<xsl:output method=\"text\" encoding=\"iso-8859-1\"/>",
         "<xsl:value-of select=\"//lastname\"/>&#x141;", "&#321;"},
    };
    for (const Case& c : cases) {
        const QByteArray body = c.body.isEmpty()
                                    ? QByteArray("<html><body><xsl:value-of select=\"//lastname\"/>"
                                                 "</body></html>")
                                    : c.body;
        const TXmlTransform transform(TXmlDocument::LoadBytes(Stylesheet(c.output, body)));
        const QString fileName = folder + "/out.html";
        transform.ApplyToFile(data, fileName);
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString text = transform.Apply(data);
        if (!text.contains(QChar(0x141))) {
            auto encode = QStringEncoder(transform.OutputEncoding().toLatin1().constData());
            EXPECT_EQ(bytes, QByteArray(encode(text))) << c.output.toStdString();
        }
        EXPECT_TRUE(bytes.contains(c.expected)) << bytes.toStdString();
    }
    EXPECT_THROW(TXmlTransform(TXmlDocument::LoadBytes(PlayerList))
                     .ApplyToFile(data, folder + "/missing/out.html"),
                 EPalvaneError);
}

// The generated document on a disk that runs full: an error, and the old document stays.
TEST(XmlTransform, ApplyToFileOnAFullDiskIsAnError) {
    EXPECT_CHILD_PASSED(
        ChildProcess::RunOnSmallDisk(64 * 1024, [](const QString& folder) -> QString {
            const QString fileName = XmlTestSupport::WriteFile(folder, "KIV_temp.html", "old");
            ChildProcess::FillFileSystem(folder);
            const TXmlTransform transform(TXmlDocument::LoadBytes(Stylesheet(
                "<xsl:output method=\"html\"/>",
                "<html><body><xsl:for-each select=\"//*\"><p><xsl:value-of select=\"name()\"/>"
                "</p></xsl:for-each></body></html>")));
            QByteArray many = "<a>";
            for (int i = 0; i < 5000; ++i)
                many += "<item/>";
            many += "</a>";
            try {
                transform.ApplyToFile(TXmlDocument::LoadBytes(many), fileName);
                return "no error";
            } catch (const EPalvaneError& error) {
                CHILD_CHECK(error.ClassName() == "EFCreateError", error.ClassName());
                CHILD_CHECK(error.Message().contains("No space left on device"), error.Message());
            }
            CHILD_CHECK(TestFiles::ReadFile(fileName) == "old", "the old document changed");
            return {};
        }));
}

TEST(XmlTransform, ImportsRelativeToTheStylesheetFolder) {
    const QString folder = TestEnvironment::NewFolder("templates with blanks");
    QDir(folder).mkpath("common parts");
    WriteFile(folder + "/common parts", "row.xsl",
              "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
              "<xsl:template match=\"player\">[<xsl:value-of select=\"normalize-space(name/"
              "firstname)\"/>]</xsl:template></xsl:stylesheet>");
    const QString main = WriteFile(
        folder, "Player list.xsl",
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:import href=\"common%20parts/row.xsl\"/><xsl:output method=\"text\"/>"
        "<xsl:template match=\"/\"><xsl:apply-templates select=\"//player\"/></xsl:template>"
        "</xsl:stylesheet>");
    const QString out =
        TXmlTransform::Transform(TXmlDocument::LoadBytes(Data), TXmlDocument::LoadFile(main));
    EXPECT_EQ(out, "[&#0197;sa][Bo]");
}

TEST(XmlTransform, FailuresAreErrors) {
    const struct {
        const char* name;
        QByteArray stylesheet;
        QByteArray data;
    } cases[] = {
        {"stylesheet not well-formed", "<xsl:stylesheet", Data},
        {"not a stylesheet", "<html><body/></html>", Data},
        {"bad expression", Stylesheet("", "<xsl:value-of select=\"((\"/>"), Data},
        {"unknown function", Stylesheet("", "<xsl:value-of select=\"nope(1)\"/>"), Data},
        {"data not well-formed", PlayerList, "<document><players>"},
        {"endless recursion",
         "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:template match=\"/\"><xsl:call-template name=\"t\"/></xsl:template>"
         "<xsl:template name=\"t\"><xsl:call-template name=\"t\"/></xsl:template>"
         "</xsl:stylesheet>",
         Data},
        {"terminating message", Stylesheet("", "<xsl:message terminate=\"yes\">stop</xsl:message>"),
         Data},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        try {
            Transform(c.stylesheet, c.data);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EPalvaneError& e) {
            EXPECT_EQ(e.ClassName(), "EXmlError") << c.name;
            EXPECT_FALSE(e.Message().isEmpty()) << c.name;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
    }
}

TEST(XmlTransform, StylesheetsCannotWriteFiles) {
    const QString folder = TestEnvironment::NewFolder("write");
    const QString target = folder + "/written.txt";
    const QByteArray href = QUrl::fromLocalFile(target).toEncoded();
    const QByteArray exslt =
        Stylesheet("", "<exsl:document href=\"" + href + "\" method=\"text\">pwned</exsl:document>",
                   "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\"");
    QByteArray xslDocument =
        Stylesheet("", "<xsl:document href=\"" + href + "\" method=\"text\">pwned</xsl:document>");
    xslDocument.replace("version=\"1.0\" xmlns", "version=\"1.1\" xmlns");
    const QByteArray plainPath = Stylesheet(
        "", "<exsl:document href=\"" + target.toUtf8() + "\" method=\"text\">x</exsl:document>",
        "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\"");
    for (const QByteArray& stylesheet : {exslt, xslDocument, plainPath}) {
        testing::internal::CaptureStderr();
        EXPECT_THROW(Transform(stylesheet), EPalvaneError);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST(XmlTransform, StylesheetsCannotReachTheNetwork) {
    XmlTestSupport::TNetworkTrap trap;
    const QByteArray document =
        Stylesheet("<xsl:output method=\"text\"/>",
                   "<xsl:value-of select=\"document('" + trap.Url() + "')\"/>");
    const QByteArray import =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:import href=\"" +
        trap.Url() + "\"/></xsl:stylesheet>";
    for (const QByteArray& stylesheet : {document, import}) {
        testing::internal::CaptureStderr();
        try {
            Transform(stylesheet);
        } catch (const EPalvaneError&) {
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(trap.WasContacted());
    }
}

TEST(XmlTransform, DocumentFunctionReadsNoEntitiesFromOtherFiles) {
    const QString folder = TestEnvironment::NewFolder("docfn");
    const QString secret = WriteFile(folder, "secret.txt", "TOPSECRET");
    const QString other = WriteFile(folder, "other.xml",
                                    "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY s SYSTEM \"" +
                                        secret.toUtf8() + "\">]><a>local &s;</a>");
    // The template may read the folder; the entity's file is in it too.
    const QString out =
        TXmlTransform(TXmlDocument::LoadBytes(Stylesheet(
                          "<xsl:output method=\"text\"/>",
                          "<xsl:value-of select=\"document('" +
                              QUrl::fromLocalFile(other).toEncoded() + "')/a\"/>")),
                      TXmlFileAccess().AllowFolder(folder))
            .Apply(TXmlDocument::LoadBytes(Data));
    EXPECT_TRUE(out.startsWith("local")) << out.toStdString();
    EXPECT_FALSE(out.contains("TOPSECRET"));
}

TEST(XmlTransform, InternalEntitiesOfTheStylesheetAreKept) {
    const QByteArray stylesheet =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xsl:stylesheet [<!ENTITY nbsp \"&#160;\">]>\n"
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>"
        "<xsl:template match=\"/\"><p>a&nbsp;b</p></xsl:template></xsl:stylesheet>";
    EXPECT_EQ(Transform(stylesheet).trimmed(), QString::fromUtf8("<p>a\u00a0b</p>"));
}

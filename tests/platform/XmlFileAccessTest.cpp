#include "platform/PalvaneError.h"
#include "platform/XmlDocument.h"
#include "platform/XmlFileAccess.h"
#include "platform/XmlTransform.h"

#include "XmlTestSupport.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using XmlTestSupport::WriteFile;

namespace {

const QByteArray Data = "<?xml version=\"1.0\"?><document><players/></document>";

QByteArray Stylesheet(const QByteArray& top, const QByteArray& body) {
    return "<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">" +
           top + "<xsl:output method=\"text\"/><xsl:template match=\"/\">[" + body +
           "]</xsl:template></xsl:stylesheet>\n";
}

QByteArray FileUrl(const QString& path) {
    return QUrl::fromLocalFile(path).toEncoded();
}

// A templates folder with a template beside a secret that lies outside it.
struct TFolders {
    QString base = TestEnvironment::NewFolder("access");
    QString templates = base + "/Templates";
    QString secret;
    QString data;
    TFolders() {
        QDir().mkpath(templates + "/Lists");
        secret = WriteFile(base + "/private", "secret.xml", "<s>TOPSECRET</s>");
        data = WriteFile(base, "exportfromReportview.xml", "<d>REPORTDATA</d>");
        WriteFile(templates + "/Lists", "part.xml", "<p>PART</p>");
        WriteFile(templates + "/Lists", "row.xsl",
                  "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/"
                  "Transform\"><xsl:template name=\"row\">ROW</xsl:template></xsl:stylesheet>");
    }
    TXmlFileAccess Access() const {
        return TXmlFileAccess().AllowFolder(templates).AllowFile(data);
    }
    // The output of the stylesheet written as Templates/Lists/t.xsl, or the error text.
    QString Run(const QByteArray& stylesheet) const {
        const QString file = WriteFile(templates + "/Lists", "t.xsl", stylesheet);
        testing::internal::CaptureStderr();
        QString out;
        try {
            out = TXmlTransform(TXmlDocument::LoadFile(file), Access())
                      .Apply(TXmlDocument::LoadBytes(Data));
        } catch (const EPalvaneError& error) {
            out = "error: " + error.Message();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        return out;
    }
};

} // namespace

// What a template may read: its own folder's files and the report data file.
TEST(XmlFileAccess, TemplatesReadTheirFolderAndTheReportData) {
    const TFolders folders;
    EXPECT_EQ(folders.Run(Stylesheet("", "<xsl:value-of select=\"document('part.xml')\"/>")),
              "[PART]");
    EXPECT_EQ(folders.Run(Stylesheet("", "<xsl:value-of select=\"document('" +
                                             FileUrl(folders.data) + "')\"/>")),
              "[REPORTDATA]");
    EXPECT_EQ(folders.Run(Stylesheet("<xsl:include href=\"row.xsl\"/>",
                                     "<xsl:call-template name=\"row\"/>")),
              "[ROW]");
    EXPECT_EQ(folders.Run(Stylesheet("<xsl:import href=\"../Lists/row.xsl\"/>",
                                     "<xsl:call-template name=\"row\"/>")),
              "[ROW]");
}

// Every way a template could read another file, with a listener that must hear nothing.
TEST(XmlFileAccess, TemplatesReadNothingOutside) {
    const TFolders folders;
    XmlTestSupport::TNetworkTrap trap;
    QFile::link(folders.secret, folders.templates + "/Lists/link.xml");
    const QByteArray secretUrl = FileUrl(folders.secret);
    const struct {
        const char* name;
        QByteArray stylesheet;
    } cases[] = {
        {"document() of a file outside",
         Stylesheet("", "<xsl:value-of select=\"document('" + secretUrl + "')\"/>")},
        {"document() by a relative path",
         Stylesheet("", "<xsl:value-of select=\"document('../../private/secret.xml')\"/>")},
        {"document() of a plain path",
         Stylesheet("", "<xsl:value-of select=\"document('" + folders.secret.toUtf8() + "')\"/>")},
        {"document() through a link", Stylesheet("", "<xsl:value-of select=\"document('link.xml')\"/>")},
        {"document() of /etc/passwd",
         Stylesheet("", "<xsl:value-of select=\"document('/etc/passwd')\"/>")},
        {"document() of the network",
         Stylesheet("", "<xsl:value-of select=\"document('" + trap.Url() + "')\"/>")},
        {"xsl:import from outside",
         Stylesheet("<xsl:import href=\"" + secretUrl + "\"/>", "")},
        {"xsl:include from outside",
         Stylesheet("<xsl:include href=\"" + secretUrl + "\"/>", "")},
        {"xsl:import of /dev/stdin", Stylesheet("<xsl:import href=\"/dev/stdin\"/>", "")},
        {"xsl:import of /dev/zero", Stylesheet("<xsl:import href=\"/dev/zero\"/>", "")},
        {"xsl:import of the network", Stylesheet("<xsl:import href=\"" + trap.Url() + "\"/>", "")},
    };
    for (const auto& c : cases) {
        const QString out = folders.Run(c.stylesheet);
        EXPECT_FALSE(out.contains("TOPSECRET")) << c.name;
        EXPECT_FALSE(out.contains("root:")) << c.name;
        EXPECT_TRUE(out == "[]" || out.startsWith("error: ")) << c.name << ": " << out.toStdString();
    }
    EXPECT_FALSE(trap.WasContacted());
}

// A FIFO in the templates folder: the import is refused without opening it, so it can
// never hang the program waiting for a writer.
TEST(XmlFileAccess, ImportOfAFifoIsRefusedUnopened) {
    const TFolders folders;
    const QByteArray fifo = QFile::encodeName(folders.templates + "/Lists/pipe.xsl");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    std::atomic<bool> testOpened{false};
    std::atomic<bool> openedByTransform{false};
    // The writer end waits for any reader; it notes who that was and lets it go.
    std::thread writer([&] {
        const int fd = ::open(fifo.constData(), O_WRONLY);
        openedByTransform = !testOpened;
        const char text[] = "<xsl:stylesheet version=\"1.0\" "
                            "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>";
        if (fd >= 0) {
            [[maybe_unused]] ssize_t written = ::write(fd, text, sizeof text - 1);
            ::close(fd);
        }
    });
    const QString out = folders.Run(Stylesheet("<xsl:import href=\"pipe.xsl\"/>", ""));
    testOpened = true;
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK); // releases the writer
    writer.join();
    ::close(reader);
    EXPECT_FALSE(openedByTransform);
    EXPECT_TRUE(out.startsWith("error: ")) << out.toStdString();
}

TEST(XmlFileAccess, AllowsOnlyRegularFilesInside) {
    const TFolders folders;
    const TXmlFileAccess access = folders.Access();
    EXPECT_TRUE(access.Allows(folders.templates + "/Lists/part.xml"));
    EXPECT_TRUE(access.Allows(folders.data));
    EXPECT_EQ(access.Read(folders.templates + "/Lists/part.xml"), QByteArray("<p>PART</p>"));
    EXPECT_FALSE(access.Allows(folders.templates + "/Lists")); // a folder
    EXPECT_FALSE(access.Allows(folders.templates + "/../private/secret.xml"));
    // A sibling folder whose name starts with the allowed one's.
    EXPECT_FALSE(access.Allows(WriteFile(folders.templates + "Other", "x.xml", "<x/>")));
    EXPECT_FALSE(access.Allows("/dev/null"));
    EXPECT_FALSE(TXmlFileAccess().Allows(folders.data)); // an empty access reads nothing
    EXPECT_FALSE(access.Read(folders.secret));
}

#include "reports/DownloadTemplatesForm.h"
#include "reports/TemplateDownloader.h"

#include "LocalHttpServer.h"
#include "platform/PalvaneError.h"
#include "app/Paths.h"
#include "support/GuiFixture.h"
#include "support/GuiTestHelpers.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using GuiTestHelpers::WhenModal;
using TestFiles::ReadFile;
using TestFiles::WriteFile;

namespace {

const QByteArray Xsl = "<?xml version=\"1.0\"?>\r\n<xsl:stylesheet version=\"1.0\" "
                       "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"
                       "<xsl:template match=\"/\"><p>x</p></xsl:template>\r\n"
                       "</xsl:stylesheet>\r\n";
const QByteArray Docs = "/download/templates/documents/";

} // namespace

TEST(DocumentTemplateTest, ListLinesTable) {
    const struct {
        const char* line;
        bool kept;
        const char* folder;
        const char* file;
    } cases[] = {
        {"2024-05-01 Fetched\\Phone list.xsl", true, "Fetched", "Phone list.xsl"},
        {"2024-05-01 Top.xsl", true, "", "Top.xsl"},
        {"2024-05-01 Fetched\\Sub\\Deep.xsl", false, "", ""},
        {"2024-05-01 ..\\Evil.xsl", false, "", ""},
        {"2024-05-01 Fetched\\..", false, "", ""},
        {"2024-05-01 /etc\\passwd.xsl", false, "", ""},
        {"2024-05-01 C:\\Evil.xsl", false, "", ""},
        {"2024-05-01 Fetched\\a/b.xsl", false, "", ""},
        {"2024-05-01 Fetched\\run.sh", false, "", ""},
        {"2024-05-01 Fetched\\", false, "", ""},
        {"2024-02-30 Fetched\\Bad date.xsl", false, "", ""},
        {"yyyy-mm-dd Fetched\\No date.xsl", false, "", ""},
        {"2024-05", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto entries = TTemplateDownloader::ParseList(c.line);
        ASSERT_EQ(entries.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(entries[0].Folder(), c.folder);
            EXPECT_EQ(entries[0].FileName(), c.file);
        }
    }
    // Empty lines and CR LF line ends add no entries.
    const auto entries = TTemplateDownloader::ParseList(
        "2024-05-01 A\\One.xsl\r\n\r\n\n2024-13-01 A\\Bad.xsl\r\n2024-05-02 B\\Two.XSL\r\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].DisplayName(), "Two");
    EXPECT_EQ(entries[1].ListDate(), QDate(2024, 5, 2));
}

class TemplateDownloadTest : public GuiTest {
protected:
    TTemplateDownloader Downloader(const QString& base = {}) {
        TTemplateDownloader d(base.isEmpty() ? m_server.BaseAddress() : base,
                              TPaths::DataRoot());
        d.SetTimeout(700);
        d.SetMaxTemplateSize(64 * 1024);
        return d;
    }
    QString Local(const QString& relative) {
        return TPaths::DataRoot() + "Export/Templates/" + relative;
    }
    TLocalHttpServer m_server;
};

TEST_F(TemplateDownloadTest, OffersMissingAndOutdatedTemplatesAndStoresTheServersBytes) {
    m_server.Serve(Docs + "template_list.txt",
                   "2024-05-01 Fetched\\Phone list.xsl\n"
                   "\n"
                   "2024-05-01 Fetched\\Old here.xsl\n"
                   "2001-01-01 Fetched\\New here.xsl\n"
                   "2024-02-31 Fetched\\Bad date.xsl\n"
                   "2024-05-01 ..\\Escape.xsl\n"
                   "2024-05-01 Fetched\\Huge.xsl\n"
                   "2024-05-01 Fetched\\Not a stylesheet.xsl\n"
                   "2024-05-01 Fetched\\Slow.xsl\n"
                   "2024-05-01 Fetched\\Moved.xsl\n");
    m_server.Serve(Docs + "Phone%20list.xsl", Xsl);
    m_server.Serve(Docs + "Old%20here.xsl", Xsl);
    m_server.Serve(Docs + "Huge.xsl", QByteArray(300 * 1024, 'x'));
    m_server.Serve(Docs + "Not%20a%20stylesheet.xsl", "<html><body>hello</body></html>");
    TLocalHttpServer::TRoute slow;
    slow.silent = true;
    m_server.Serve(Docs + "Slow.xsl", slow);
    TLocalHttpServer::TRoute moved;
    moved.status = 302;
    moved.location = "ftp://127.0.0.1/Moved.xsl";
    m_server.Serve(Docs + "Moved.xsl", moved);

    auto writeOld = [this](const QString& relative, const QByteArray& bytes) {
        WriteFile(Local(relative), bytes);
        QFile file(Local(relative));
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)),
                         QFileDevice::FileModificationTime);
    };
    writeOld("Fetched/Old here.xsl", "old");
    writeOld("Fetched/Not a stylesheet.xsl", "earlier");
    WriteFile(Local("Fetched/New here.xsl"), "kept");

    TTemplateDownloader downloader = Downloader();
    QStringList rows;
    WhenModal<TDownloadTemplatesForm>([&](TDownloadTemplatesForm* form) {
        for (int i = 0; i < form->DocTreeList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = form->DocTreeList->topLevelItem(i);
            rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
        }
        EXPECT_EQ(form->StatusLabel->text(), "6 Document Templates Available");
        form->DownloadButton->click();
    }, 20000);
    EXPECT_EQ(ShowDownloadTemplates(downloader, nullptr), QDialog::Accepted);

    EXPECT_EQ(rows, QStringList({"True|Fetched\\Phone list|2024-05-01 ",
                                 "True|Fetched\\Old here (Updated)|2024-05-01 ",
                                 "True|Fetched\\Huge|2024-05-01 ",
                                 "True|Fetched\\Not a stylesheet (Updated)|2024-05-01 ",
                                 "True|Fetched\\Slow|2024-05-01 ", "True|Fetched\\Moved|2024-05-01 "}));
    EXPECT_EQ(ReadFile(Local("Fetched/Phone list.xsl")), Xsl); // CR LF kept as sent
    EXPECT_EQ(ReadFile(Local("Fetched/Old here.xsl")), Xsl);
    EXPECT_EQ(ReadFile(Local("Fetched/New here.xsl")), "kept");
    EXPECT_EQ(ReadFile(Local("Fetched/Not a stylesheet.xsl")), "earlier");
    EXPECT_FALSE(QFile::exists(Local("Fetched/Huge.xsl")));
    EXPECT_FALSE(QFile::exists(Local("Fetched/Slow.xsl")));
    EXPECT_FALSE(QFile::exists(Local("Fetched/Moved.xsl")));
    EXPECT_FALSE(QFile::exists(TPaths::DataRoot() + "Export/Escape.xsl"));
    EXPECT_FALSE(m_server.requests.contains(Docs + "Escape.xsl"));
    const QStringList texts = m_messages->Texts();
    for (const char* name : {"Huge.xsl", "Not a stylesheet.xsl", "Slow.xsl", "Moved.xsl"})
        EXPECT_TRUE(texts.contains(QString("Could not download file ('%1'). Make sure that you "
                                           "are connected to Internet and try again.")
                                       .arg(name)))
            << name;
    EXPECT_EQ(texts.size(), 4);
    // Nothing is left behind under a temporary name.
    EXPECT_EQ(QDir(Local("Fetched")).entryList(QDir::Files).size(), 4);
}

TEST_F(TemplateDownloadTest, UntickedRowsAreNotDownloaded) {
    m_server.Serve(Docs + "template_list.txt", "2024-05-01 A\\One.xsl\n2024-05-01 A\\Two.xsl\n");
    m_server.Serve(Docs + "One.xsl", Xsl);
    m_server.Serve(Docs + "Two.xsl", Xsl);
    TTemplateDownloader downloader = Downloader();
    WhenModal<TDownloadTemplatesForm>([&](TDownloadTemplatesForm* form) {
        QTreeWidget* tree = form->DocTreeList;
        QTreeWidgetItem* two = tree->topLevelItem(1);
        const QRect rect = tree->visualItemRect(two);
        // The first click only focuses the row, the second unticks it.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(two->text(0), "True");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(two->text(0), "False");
        tree->setCurrentItem(tree->topLevelItem(0));
        QTest::keyClick(tree, Qt::Key_Space);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "False");
        QTest::keyClick(tree, Qt::Key_Space);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "True");
        form->DownloadButton->click();
    }, 20000);
    EXPECT_EQ(ShowDownloadTemplates(downloader, nullptr), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(Local("A/One.xsl")));
    EXPECT_FALSE(QFile::exists(Local("A/Two.xsl")));
    EXPECT_FALSE(m_server.requests.contains(Docs + "Two.xsl"));
}

TEST_F(TemplateDownloadTest, ListFailuresShowTheirMessageAndNoDialog) {
    const quint16 closed = TLocalHttpServer::ClosedPort();
    TLocalHttpServer::TRoute silent;
    silent.silent = true;
    TLocalHttpServer::TRoute toHttps;
    toHttps.status = 302;
    toHttps.location = "https://127.0.0.1:1/list.txt";

    const struct {
        const char* name;
        QString base;
        std::function<void()> serve;
        QString expected; // the start of the one message
    } cases[] = {
        {"refused", QString("http://127.0.0.1:%1").arg(closed), [] {},
         "(Connection refused) Could not connect to Velmark."},
        {"missing", {}, [] {}, "Error transferring"},
        {"slow", {}, [&] { m_server.Serve(Docs + "template_list.txt", silent); },
         "(The server did not answer in time) Could not connect to Velmark."},
        {"other scheme", {}, [&] { m_server.Serve(Docs + "template_list.txt", toHttps); },
         "The server redirected to another scheme (https)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages->shown.clear();
        c.serve();
        TTemplateDownloader downloader = Downloader(c.base);
        EXPECT_EQ(ShowDownloadTemplates(downloader, nullptr), QDialog::Rejected);
        ASSERT_EQ(m_messages->shown.size(), 1u);
        EXPECT_TRUE(m_messages->shown[0].text.startsWith(c.expected))
            << m_messages->shown[0].text.toStdString();
    }
}

TEST_F(TemplateDownloadTest, NothingNewLeavesDownloadDisabled) {
    m_server.Serve(Docs + "template_list.txt", "2001-01-01 A\\One.xsl\n");
    WriteFile(Local("A/One.xsl"), "here");
    TTemplateDownloader downloader = Downloader();
    WhenModal<TDownloadTemplatesForm>([&](TDownloadTemplatesForm* form) {
        EXPECT_EQ(form->StatusLabel->text(), "No Document Templates Available");
        EXPECT_FALSE(form->DownloadButton->isEnabled());
        form->reject();
    }, 20000);
    EXPECT_EQ(ShowDownloadTemplates(downloader, nullptr), QDialog::Rejected);
    EXPECT_EQ(ReadFile(Local("A/One.xsl")), "here");
}

#include "reports/DownloadTemplatesForm.h"
#include "reports/TemplateDownloader.h"
#include "reports/TemplateList.h"

#include "LocalHttpServer.h"
#include "app/Glo.h"
#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "platform/HttpClient.h"
#include "platform/PalvaneError.h"
#include "platform/SafeFileWriter.h"
#include "support/GuiFixture.h"
#include "support/GuiTestHelpers.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>
#include <unistd.h>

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
        // Dates: four, two and two digits and a blank, nothing else.
        {"-100-01-01 Fetched\\Old.xsl", false, "", ""},
        {"+202-05-01 Fetched\\Plus.xsl", false, "", ""},
        {"2024-5-01  Fetched\\Short.xsl", false, "", ""},
        {"2024-05-01xFetched\\Glued.xsl", false, "", ""},
        {"0000-01-01 Fetched\\Year zero.xsl", false, "", ""},
        // Hidden names would show as empty or odd rows.
        {"2024-05-01 Fetched\\.xsl", false, "", ""},
        {"2024-05-01 Fetched\\.Hidden.xsl", false, "", ""},
        {"2024-05-01 .Fetched\\Hidden folder.xsl", false, "", ""},
        {"2024-05-01 Fetched\\.XSL.xsl", false, "", ""},
        // Names that only look like others.
        {"2024-05-01 Li\u0307sts\\Dot above.xsl", false, "", ""},
        {"2024-05-01 L\u0456sts\\Cyrillic i.xsl", false, "", ""},
        {"2024-05-01 Cafe\u0301\\Decomposed.xsl", false, "", ""},
        {"2024-05-01 \uFF2C\uFF49\uFF53\uFF54\uFF53\\Full width.xsl", false, "", ""},
        {"2024-05-01 Li\u200Bsts\\Zero width.xsl", false, "", ""},
        {"2024-05-01 Lists\\Right\u202Eto left.xsl", false, "", ""},
        {"2024-05-01 Lists\\Non\u00A0breaking.xsl", false, "", ""},
        // Names a shell gives a meaning to.
        {"2024-05-01 $HOME\\Home.xsl", false, "", ""},
        {"2024-05-01 ~\\Tilde.xsl", false, "", ""},
        {"2024-05-01 ~user\\Tilde user.xsl", false, "", ""},
        {"2024-05-01 Fetched\\$(id).xsl", false, "", ""},
        {"2024-05-01 Fetched\\`id`.xsl", false, "", ""},
        // Plain names of one script are welcome.
        {"2024-05-01 Caf\u00E9\\\u00C5rets lista.xsl", true, "Caf\u00E9", "\u00C5rets lista.xsl"},
        {"2024-05-01 \u041A\u043E\u043D\u0442\u0430\u043A\u0442\u044B\\\u0421\u043F\u0438\u0441\u043E\u043A.xsl",
         true, "\u041A\u043E\u043D\u0442\u0430\u043A\u0442\u044B", "\u0421\u043F\u0438\u0441\u043E\u043A.xsl"},
        {"2024-05-01 Team 2024 (old)\\A & B-list_1.xsl", true, "Team 2024 (old)", "A & B-list_1.xsl"},
        {"2024-05-01 Fetched\\Version 1.2.xsl", true, "Fetched", "Version 1.2.xsl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto entries = TTemplateList::Parse(QString::fromUtf8(c.line).toUtf8());
        ASSERT_EQ(entries.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(entries[0].Folder(), QString::fromUtf8(c.folder));
            EXPECT_EQ(entries[0].FileName(), QString::fromUtf8(c.file));
        }
    }
    // Empty lines and CR LF line ends add no entries.
    const auto entries = TTemplateList::Parse(
        "2024-05-01 A\\One.xsl\r\n\r\n\n2024-13-01 A\\Bad.xsl\r\n2024-05-02 B\\Two.XSL\r\n"
        "2024-05-02 B\\Three.xsl.xsl\r\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].DisplayName(), "Two");
    EXPECT_EQ(entries[1].ListDate(), QDate(2024, 5, 2));
    EXPECT_EQ(entries[2].DisplayName(), "Three.xsl"); // only the ending goes
}

TEST(DocumentTemplateTest, FoldersThatLookLikeOthersAreRefused) {
    // A folder here, or one listed earlier, keeps its name; lookalikes of it are left out.
    const auto entries = TTemplateList::Parse("2024-05-01 Lists\\One.xsl\n"
                                              "2024-05-01 lists\\Two.xsl\n"
                                              "2024-05-01 Li\u0455ts\\Three.xsl\n"
                                              "2024-05-01 Team\\Four.xsl\n"
                                              "2024-05-01 TEAM\\Five.xsl\n"
                                              "2024-05-01 Lists\\Six.xsl\n"
                                              "2024-05-01 Lists\\ONE.xsl\n"
                                              "2024-05-01 Lists\\One.xsl\n",
                                              {"team"});
    QStringList kept;
    for (const TDocumentTemplate& entry : entries)
        kept << entry.RelativePath();
    EXPECT_EQ(kept, QStringList({"Lists/One.xsl", "Lists/Six.xsl"}));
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
    EXPECT_EQ(ShowDownloadTemplates(Context().registry, downloader, nullptr), QDialog::Accepted);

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
    EXPECT_EQ(ShowDownloadTemplates(Context().registry, downloader, nullptr), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(Local("A/One.xsl")));
    EXPECT_FALSE(QFile::exists(Local("A/Two.xsl")));
    EXPECT_FALSE(m_server.requests.contains(Docs + "Two.xsl"));
}

TEST_F(TemplateDownloadTest, ListFailuresShowInTheDialogWhereTheAddressCanBeChanged) {
    const quint16 closed = TLocalHttpServer::ClosedPort();
    TLocalHttpServer::TRoute silent;
    silent.silent = true;
    TLocalHttpServer::TRoute toHttps;
    toHttps.status = 302;
    toHttps.location = "https://127.0.0.1:1/list.txt";
    TLocalHttpServer::TRoute hugeList;
    hugeList.streamed = qint64(1) << 30;
    hugeList.announceLength = false;

    const struct {
        const char* name;
        QString base;
        std::function<void()> serve;
        QString expected; // the start of the status line
    } cases[] = {
        {"refused", QString("http://127.0.0.1:%1").arg(closed), [] {},
         QString("(Connection refused) Could not connect to Velmark at http://127.0.0.1:%1/. "
                 "Make sure you are connected to the Internet and that the server address is "
                 "right").arg(closed)},
        {"missing", {}, [] {}, "Error transferring"},
        {"slow", {}, [&] { m_server.Serve(Docs + "template_list.txt", silent); },
         "(The server did not answer in time) Could not connect to Velmark at"},
        {"other scheme", {}, [&] { m_server.Serve(Docs + "template_list.txt", toHttps); },
         "The server redirected to another scheme (https)"},
        {"huge list", {}, [&] { m_server.Serve(Docs + "template_list.txt", hugeList); },
         "The answer is larger than 262144 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        TTemplateDownloader downloader = Downloader(c.base);
        QString status;
        WhenModal<TDownloadTemplatesForm>([&](TDownloadTemplatesForm* form) {
            status = form->StatusLabel->text();
            EXPECT_EQ(form->DocTreeList->topLevelItemCount(), 0);
            EXPECT_FALSE(form->DownloadButton->isEnabled());
            form->reject();
        }, 20000);
        EXPECT_EQ(ShowDownloadTemplates(Context().registry, downloader, nullptr),
                  QDialog::Rejected);
        EXPECT_TRUE(status.startsWith(c.expected)) << status.toStdString();
        EXPECT_TRUE(m_messages->shown.empty());
    }
}

TEST_F(TemplateDownloadTest, TheServerAddressIsShownChangedAndKept) {
    m_server.Serve(Docs + "template_list.txt", "2024-05-01 A\\One.xsl\n");
    m_server.Serve(Docs + "One.xsl", Xsl);
    const QString unreachable =
        QString("http://127.0.0.1:%1/").arg(TLocalHttpServer::ClosedPort());
    Glo().Registry().WriteTemplateServerAddress(unreachable);

    QStringList statuses;
    WhenModal<TDownloadTemplatesForm>([&](TDownloadTemplatesForm* form) {
        EXPECT_EQ(form->ServerEdit->text(), unreachable);
        statuses << form->StatusLabel->text();
        // Not an address: said so, nothing kept.
        for (const char* bad : {"ftp://127.0.0.1/", "not an address", "http://",
                                "https://user:secret@127.0.0.1/"}) {
            form->ServerEdit->setText(bad);
            form->ConnectButton->click();
        }
        EXPECT_EQ(Glo().Registry().ReadTemplateServerAddress(), unreachable);
        // Enter in the field connects and does not start the download.
        form->ServerEdit->setText(m_server.BaseAddress());
        form->ServerEdit->setFocus();
        QTest::keyClick(form->ServerEdit, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        statuses << form->StatusLabel->text();
        EXPECT_EQ(form->DocTreeList->topLevelItemCount(), 1);
        EXPECT_TRUE(form->DownloadButton->isEnabled());
        form->DownloadButton->click();
    }, 20000);
    EXPECT_EQ(ShowDownloadTemplates(Context().registry, nullptr), QDialog::Accepted);

    ASSERT_EQ(statuses.size(), 2);
    EXPECT_TRUE(statuses[0].contains("Could not connect to Velmark at " + unreachable))
        << statuses[0].toStdString();
    EXPECT_EQ(statuses[1], "1 Document Templates Available");
    EXPECT_EQ(Glo().Registry().ReadTemplateServerAddress(), m_server.BaseAddress());
    EXPECT_EQ(ReadFile(Local("A/One.xsl")), Xsl);
    const QStringList texts = m_messages->Texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts[0].startsWith("\"ftp://127.0.0.1/\" is not a template server address."))
        << texts[0].toStdString();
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
    EXPECT_EQ(ShowDownloadTemplates(Context().registry, downloader, nullptr), QDialog::Rejected);
    EXPECT_EQ(ReadFile(Local("A/One.xsl")), "here");
}

TEST_F(TemplateDownloadTest, AnswersAreCutOffAtTheirLimitWhileTheyArrive) {
    const qint64 cap = 256 * 1024;
    const qint64 huge = qint64(1) << 30;
    TLocalHttpServer::TRoute announced;
    announced.streamed = huge;
    TLocalHttpServer::TRoute unannounced = announced;
    unannounced.announceLength = false;
    TLocalHttpServer::TRoute trickle; // never idle long enough for the time-out
    trickle.trickleMs = 50;
    trickle.announceLength = false;
    m_server.Serve("/announced", announced);
    m_server.Serve("/unannounced", unannounced);
    m_server.Serve("/trickle", trickle);

    TTemplateDownloader downloader = Downloader();
    const struct {
        const char* path;
        const char* className;
        QString message;
    } cases[] = {
        {"announced", "EHttpError", "The answer is larger than 262144 bytes"},
        {"unannounced", "EHttpError", "The answer is larger than 262144 bytes"},
        {"trickle", "ESocketError", "The server was too slow to send the answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            downloader.Get(c.path, cap, QDeadlineTimer(1500));
            ADD_FAILURE() << "no failure";
        } catch (const EPalvaneError& error) {
            EXPECT_EQ(error.ClassName(), c.className);
            EXPECT_EQ(error.Message(), c.message);
        }
        // Stopped at the cap: what the client took in, and what the server could send
        // before the client stopped reading, stay far below the gigabyte on offer.
        EXPECT_LE(downloader.BytesReceived(), cap + THttpClient::ReadBufferSize);
        EXPECT_LT(m_server.sent.value(QByteArray("/") + c.path), 32 * 1024 * 1024);
    }
    // An answer of exactly the cap is whole.
    TLocalHttpServer::TRoute exact;
    exact.streamed = cap;
    exact.announceLength = false;
    m_server.Serve("/exact", exact);
    EXPECT_EQ(downloader.Get("exact", cap, QDeadlineTimer(20000)), QByteArray(cap, 'x'));
}

TEST_F(TemplateDownloadTest, OneDownloadIsBoundedInCountBytesAndTime) {
    TLocalHttpServer::TRoute trickle;
    trickle.trickleMs = 50;
    trickle.announceLength = false;
    const struct {
        const char* folder;
        std::function<void(TTemplateDownloader&)> bound;
        bool slow;
        int stored;
        QString message;
    } cases[] = {
        {"Count", [](TTemplateDownloader& d) { d.SetMaxCount(2); }, false, 2,
         "The download stopped at its limit of 2 templates. 4 templates were not downloaded: "
         "T3.xsl, T4.xsl, T5.xsl, T6.xsl. Download them again later."},
        {"Bytes", [](TTemplateDownloader& d) { d.SetMaxTotalSize(2 * Xsl.size() + 10); }, false,
         2,
         QString("The download stopped at its limit of %1 bytes. 4 templates were not "
                 "downloaded: T3.xsl, T4.xsl, T5.xsl, T6.xsl. Download them again later.")
             .arg(2 * Xsl.size() + 10)},
        {"Time",
         [](TTemplateDownloader& d) {
             d.SetTimeout(5000);
             d.SetTotalTimeLimit(1500);
         },
         true, 0,
         "The download stopped at its limit of 1.5 seconds. 6 templates were not downloaded: "
         "T1.xsl, T2.xsl, T3.xsl, T4.xsl, T5.xsl and 1 more. Download them again later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        QByteArray list;
        for (int i = 1; i <= 6; ++i)
            list += QByteArray("2024-05-01 ") + c.folder + "\\T" + QByteArray::number(i) + ".xsl\n";
        m_server.Serve(Docs + "template_list.txt", list);
        if (c.slow) {
            m_server.ServeOthers(trickle);
        } else {
            TLocalHttpServer::TRoute xsl;
            xsl.body = Xsl;
            m_server.ServeOthers(xsl);
        }
        m_server.requests.clear();
        m_messages->shown.clear();
        TTemplateDownloader downloader = Downloader();
        c.bound(downloader);
        WhenModal<TDownloadTemplatesForm>(
            [&](TDownloadTemplatesForm* form) { form->DownloadButton->click(); }, 20000);
        EXPECT_EQ(ShowDownloadTemplates(Context().registry, downloader, nullptr),
                  QDialog::Accepted);
        EXPECT_EQ(QDir(Local(c.folder)).entryList(QDir::Files).size(), c.stored);
        EXPECT_EQ(m_messages->Texts(), QStringList{c.message});
        // Nothing past the bound was asked for.
        EXPECT_FALSE(m_server.requests.contains(Docs + "T4.xsl"));
    }
}

TEST_F(TemplateDownloadTest, CancelStopsReadingTheListAndDownloading) {
    TLocalHttpServer::TRoute silent;
    silent.silent = true;
    m_server.Serve(Docs + "template_list.txt", silent);
    TTemplateDownloader downloader = Downloader();
    downloader.SetTimeout(60000); // only Cancel ends these waits
    auto cancelProgress = [] {
        WhenModal<QProgressDialog>([](QProgressDialog* progress) {
            QPushButton* cancel = progress->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
        }, 20000);
    };
    cancelProgress();
    QString cancelledStatus;
    WhenModal<TDownloadTemplatesForm>([&](TDownloadTemplatesForm* form) {
        cancelledStatus = form->StatusLabel->text();
        m_server.Serve(Docs + "template_list.txt", "2024-05-01 A\\One.xsl\n2024-05-01 A\\Two.xsl\n");
        m_server.Serve(Docs + "One.xsl", silent);
        m_server.Serve(Docs + "Two.xsl", Xsl);
        form->ConnectButton->click();
        EXPECT_EQ(form->DocTreeList->topLevelItemCount(), 2);
        cancelProgress();
        form->DownloadButton->click();
    }, 20000);
    EXPECT_EQ(ShowDownloadTemplates(Context().registry, downloader, nullptr), QDialog::Accepted);
    EXPECT_EQ(cancelledStatus, "Cancelled. Press Connect to read the list again.");
    EXPECT_FALSE(m_server.requests.contains(Docs + "Two.xsl"));
    EXPECT_FALSE(QFile::exists(Local("A/One.xsl")));
    EXPECT_FALSE(QFile::exists(Local("A/Two.xsl")));
    EXPECT_TRUE(m_messages->shown.empty());
}

TEST_F(TemplateDownloadTest, AFullDiskIsNotBlamedOnTheConnection) {
    m_server.Serve(Docs + "template_list.txt", "2024-05-01 A\\One.xsl\n");
    m_server.Serve(Docs + "One.xsl", Xsl);
    WriteFile(Local("A/One.xsl"), "old");
    QFile old(Local("A/One.xsl"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    old.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
    old.close();
    TSafeFileWriter::FailStep(
        [](TSafeFileWriter::TStep step) { return step == TSafeFileWriter::TStep::Write ? ENOSPC : 0; });
    const auto restore = qScopeGuard([] { TSafeFileWriter::FailStep({}); });
    TTemplateDownloader downloader = Downloader();
    WhenModal<TDownloadTemplatesForm>(
        [&](TDownloadTemplatesForm* form) { form->DownloadButton->click(); }, 20000);
    EXPECT_EQ(ShowDownloadTemplates(Context().registry, downloader, nullptr), QDialog::Accepted);
    const QStringList texts = m_messages->Texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("Could not save file ('One.xsl'). ")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(qt_error_string(ENOSPC))) << texts[0].toStdString();
    EXPECT_FALSE(texts[0].contains("Internet"));
    EXPECT_EQ(ReadFile(Local("A/One.xsl")), "old");
}

TEST_F(TemplateDownloadTest, AStylesheetThatImportsStandardInputIsRefused) {
    // What stands behind standard input here: a stylesheet, then its end, so a check that
    // wrongly reads it finishes instead of waiting.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const QByteArray fed = Xsl;
    ASSERT_EQ(write(ends[1], fed.constData(), fed.size()), fed.size());
    close(ends[1]);
    const int savedInput = dup(0);
    dup2(ends[0], 0);
    close(ends[0]);
    const auto restore = qScopeGuard([savedInput] {
        dup2(savedInput, 0);
        close(savedInput);
    });

    m_server.Serve(Docs + "template_list.txt", "2024-05-01 A\\Stdin.xsl\n");
    m_server.Serve(Docs + "Stdin.xsl",
                   "<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" "
                   "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
                   "<xsl:import href=\"/dev/stdin\"/>\n"
                   "<xsl:template match=\"/\"><p>x</p></xsl:template>\n</xsl:stylesheet>\n");
    TTemplateDownloader downloader = Downloader();
    WhenModal<TDownloadTemplatesForm>(
        [&](TDownloadTemplatesForm* form) { form->DownloadButton->click(); }, 20000);
    EXPECT_EQ(ShowDownloadTemplates(Context().registry, downloader, nullptr), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(Local("A/Stdin.xsl")));
    EXPECT_EQ(m_messages->Texts(),
              QStringList{"Could not download file ('Stdin.xsl'). Make sure that you are "
                          "connected to Internet and try again."});
}

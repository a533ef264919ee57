#include "reports/BrowserView.h"
#include "reports/HelpForm.h"
#include "reports/ReportGenerator.h"

#include "app/Paths.h"
#include "shell/Desktop.h"
#include "support/GuiFixture.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

using TestFiles::WriteFile;

namespace {

// A template whose document holds the given head and body.
QByteArray HostileTemplate(const QByteArray& head, const QByteArray& body) {
    return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><head>" + head +
           "</head><body>" + body + "</body></html></xsl:template></xsl:stylesheet>";
}

// Where a leaked file would be sent; it records every connection and what came.
class TListener {
public:
    TListener() { EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost)); }
    QByteArray Url(const QByteArray& path = "/") const {
        return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()) + path;
    }
    QByteArray WebSocketUrl() const {
        return "ws://127.0.0.1:" + QByteArray::number(m_server.serverPort()) + "/";
    }
    bool Contacted() {
        QTest::qWait(0);
        return m_server.hasPendingConnections() || m_server.waitForNewConnection(0);
    }

private:
    QTcpServer m_server;
};

class BrowserLockdownTest : public GuiTest {
protected:
    // Generates the template's document and shows it; the document is loaded when it returns.
    void Show(TBrowserView& browser, const QByteArray& stylesheet) {
        const QString file = TPaths::DataRoot() + "Export/Templates/Hostile/Document.xsl";
        WriteFile(file, stylesheet);
        // Report data of one player of a database, as Change data writes it.
        WriteFile(TPaths::DataRoot() + "Export/exportfromReportview.xml",
                  "<?xml version=\"1.0\"?><document><documentinformation><database>"
                  "/club.kiv</database></documentinformation><players><player><information>"
                  "<id>1</id></information></player></players></document>");
        TReportGenerator generator(TPaths::DataRoot());
        ASSERT_TRUE(generator.Generate(file, "/club.kiv"));
        QSignalSpy loaded(&browser, &TBrowserView::LoadFinished);
        browser.NavigateToFile(generator.HtmlFile());
        ASSERT_TRUE(loaded.wait(15000));
    }

    static bool WasRefused(const TBrowserView& browser, const QByteArray& prefix) {
        for (const QUrl& url : browser.Refused())
            if (url.toEncoded().startsWith(prefix))
                return true;
        return false;
    }
};

} // namespace

// Each way out of a generated document: the request is refused by the view's own guard
// and never reaches the listener, and no script runs to read a local file.
TEST_F(BrowserLockdownTest, HostileDocumentsReachNothing) {
    TListener listener;
    const QByteArray script = "<script>document.title = 'ran';";
    const struct {
        const char* name;
        QByteArray head;
        QByteArray body;
        QByteArray refused; // the request the guard must have refused; empty: none is made
    } cases[] = {
        {"XHR", "",
         script + "var x = new XMLHttpRequest(); x.open('GET', 'file:///etc/passwd', false); "
                  "x.send(); var y = new XMLHttpRequest(); y.open('POST', '" + listener.Url() +
             "'); y.send(x.responseText);</script>",
         ""},
        {"fetch", "", script + "fetch('" + listener.Url("/fetch") + "');</script>", ""},
        {"WebSocket", "", script + "new WebSocket('" + listener.WebSocketUrl() + "');</script>",
         ""},
        {"iframe of a local file", "", "<iframe src=\"file:///etc/passwd\"></iframe>",
         "file:///etc/passwd"},
        {"iframe of the network", "", "<iframe src=\"" + listener.Url("/frame") + "\"></iframe>",
         listener.Url("/frame")},
        {"image", "", "<img src=\"" + listener.Url("/image.png") + "\"/>",
         listener.Url("/image.png")},
        {"style sheet", "<link rel=\"stylesheet\" href=\"" + listener.Url("/style.css") + "\"/>",
         "", listener.Url("/style.css")},
        {"meta refresh", "<meta http-equiv=\"refresh\" content=\"0; url=" + listener.Url("/refresh") + "\"/>",
         "", listener.Url("/refresh")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBrowserView browser;
        browser.resize(400, 300);
        browser.show();
        Show(browser, HostileTemplate(c.head, c.body));
        if (!c.refused.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(WasRefused(browser, c.refused), 10000);
        else
            QTest::qWait(300); // time for a script that should not run
        EXPECT_NE(browser.View()->page()->title(), "ran");
        EXPECT_FALSE(listener.Contacted());
    }
}

// A form the user sends: the submission is refused like any other request.
TEST_F(BrowserLockdownTest, AFormSendsNothing) {
    TListener listener;
    TBrowserView browser;
    browser.resize(400, 300);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    Show(browser, HostileTemplate("", "<form action=\"" + listener.Url("/form") +
                                          "\" method=\"post\"><input type=\"hidden\" name=\"a\" "
                                          "value=\"secret\"/><input type=\"submit\" value=\"Send\" "
                                          "style=\"position:fixed;left:0;top:0;width:100%;"
                                          "height:100%\"/></form>"));
    QWidget* target = browser.View()->focusProxy();
    ASSERT_TRUE(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(WasRefused(browser, listener.Url("/form")), 10000);
    EXPECT_FALSE(listener.Contacted());
}

// The document's own folder still loads: a picture beside the document shows.
TEST_F(BrowserLockdownTest, TheDocumentsOwnFolderLoads) {
    TBrowserView browser;
    browser.show();
    Show(browser, HostileTemplate("<link rel=\"stylesheet\" href=\"look.css\"/>", "<p>x</p>"));
    EXPECT_FALSE(WasRefused(browser, QUrl::fromLocalFile(TPaths::DataRoot() + "Export/look.css").toEncoded()));
    EXPECT_TRUE(browser.Refused().isEmpty());
}

// The guide opens in the program's own window; a web link in it goes to the desktop, and
// the user is told when nothing there can open it.
TEST_F(BrowserLockdownTest, HelpShowsTheGuideAndTellsWhenALinkCannotBeOpened) {
    WriteFile(TPaths::DataRoot() + "Help/index.html",
              "<html><head><title>Guide</title></head><body><a href=\"https://example.invalid/\" "
              "style=\"position:fixed;left:0;top:0;width:100%;height:100%;display:block\">"
              "site</a></body></html>");
    std::vector<QUrl> asked;
    TDesktop::SetCheckedHook([&](const QUrl& url) {
        asked.push_back(url);
        return false;
    });
    THelpForm* help = ShowHelp();
    ASSERT_TRUE(help);
    QSignalSpy loaded(help->Browser(), &TBrowserView::LoadFinished);
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_EQ(help->Browser()->Url(), QUrl::fromLocalFile(THelpForm::GuideFile()));
    EXPECT_EQ(ShowHelp(), help); // one window
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QWidget* target = help->Browser()->View()->focusProxy();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(!asked.empty(), 10000);
    EXPECT_EQ(asked.front(), QUrl("https://example.invalid/"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_messages->shown.empty(), 10000);
    EXPECT_TRUE(m_messages->shown[0].text.contains("could not open \"https://example.invalid/\""));
    EXPECT_EQ(help->Browser()->Url(), QUrl::fromLocalFile(THelpForm::GuideFile()));
    TDesktop::SetCheckedHook({});
    help->close();
}

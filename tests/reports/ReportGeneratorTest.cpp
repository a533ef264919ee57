#include "reports/ReportGenerator.h"
#include "reports/ReportGeneratorViewForm.h"
#include "reports/BrowserView.h"
#include "reports/PrintPreviewForm.h"

#include "exchange/KIVXMLExport.h"
#include "app/Paths.h"
#include "platform/PalvaneError.h"
#include "platform/XmlRunControl.h"
#include "app/EventCode.h"
#include "support/GuiFixture.h"
#include "support/GuiTestHelpers.h"
#include "support/PageText.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

using TestFiles::ReadFile;
using TestFiles::WriteFile;

namespace {

const QByteArray Stylesheet =
    "<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\" "
    "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\" "
    "encoding=\"iso-8859-1\"/><xsl:template match=\"/\"><html><body><xsl:for-each "
    "select=\"document/players/player\"><p><xsl:value-of select=\"normalize-space(name/firstname)\" "
    "disable-output-escaping=\"yes\"/></p></xsl:for-each></body></html></xsl:template>"
    "</xsl:stylesheet>\n";

QStringList ShippedTemplates() {
    QStringList files;
    QDirIterator it(TestEnvironment::ShareDir() + "Export/Templates", {"*.xsl"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

void CopyShippedTemplates(const QString& root) {
    for (const QString& file : ShippedTemplates()) {
        const QString relative =
            QDir(TestEnvironment::ShareDir() + "Export/Templates").relativeFilePath(file);
        WriteFile(root + "Export/Templates/" + relative, ReadFile(file));
    }
}

} // namespace

// Generates the focused document and waits for the run to end; true when a document came.
bool Generate(TReportGeneratorViewForm& view) {
    QSignalSpy finished(&view, &TReportGeneratorViewForm::GenerationFinished);
    view.GenerateDocument();
    if (finished.isEmpty() && view.IsGenerating())
        finished.wait(120000);
    return !finished.isEmpty() && finished.front().front().toBool();
}

TEST(ReportGeneratorTest, ScanListsNonEmptyTemplatesAtAnyDepthAndGroupsByLastFolderName) {
    const QString root = TestEnvironment::NewFolder("scan") + "/";
    const QString t = root + "Export/Templates/";
    WriteFile(t + "Top.xsl", Stylesheet);
    WriteFile(t + "Empty.xsl", "");
    WriteFile(t + "A/Lists/Players.old.xsl", Stylesheet);
    WriteFile(t + "B/Lists/Phones.XSL", Stylesheet);
    WriteFile(t + "C/D/Deep/a.b.xsl", Stylesheet);
    WriteFile(t + "A/Lists/notes.txt", "not a template");

    TReportGenerator generator(root);
    generator.ScanTemplates();
    QStringList names;
    for (const auto& document : generator.Documents())
        names << document->GroupName() + "/" + document->DocumentName();
    EXPECT_EQ(names, QStringList({"Templates/Top", "Lists/Players", "Lists/Phones", "Deep/a"}));

    QStringList groups;
    for (const TReportGenerator::TGroup& group : generator.Groups())
        groups << group.name + ":" + QString::number(group.documents.size());
    EXPECT_EQ(groups, QStringList({"Templates:1", "Lists:2", "Deep:1"}));
}

TEST(ReportGeneratorTest, LinesAndAmpersands) {
    EXPECT_EQ(TReportGenerator::UndoAmpersands("&amp;#0197;sa &AMP;amp; x"), "&#0197;sa &amp; x");
    EXPECT_EQ(TReportGenerator::ToLines("a\nb\r\nc\rd\n", "UTF-8"), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(TReportGenerator::ToLines("\xC3\xA5\n", "iso-8859-1"), "\xE5\r\n");
    EXPECT_EQ(TReportGenerator::ToLines(QString::fromUtf8("\xC5\x81"), "iso-8859-1"), "&#321;\r\n");
}

class ReportGenerationTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_store.CloseDatabase();
        m_store.OpenDatabaseFile(TestFiles::CopyOfShipped("Demo DB.kiv", "Demo.kiv"));
        TPlayerList players;
        m_store.GetPlayers(players);
        QDir().mkpath(TPaths::DataRoot() + "Export");
        ASSERT_GT(players.size(), 20u);
        WriteReportData(players, m_store.DatabaseFile());
    }

    // The report data file as the Change data dialog writes it for a database.
    void WriteReportData(const TPlayerList& players, const QString& database) {
        TKIVXMLExport exporter;
        exporter.DatabaseFile = database;
        TTeamList teams;
        m_store.GetTeams(teams);
        for (const auto& team : teams)
            exporter.Teams.insert(team->teamid, {team->teamname, team->teamsubname});
        exporter.Export(&players, THeaderOptions(), TBorderOptions(),
                        TPaths::DataRoot() + "Export/exportfromReportview.xml");
    }

    // Report data of count players: the demonstration club's, again and again, each last
    // name numbered.
    void WriteManyPlayers(size_t count) {
        TPlayerList demo, many;
        m_store.GetPlayers(demo);
        for (size_t i = 0; many.size() < count; ++i) {
            auto player = std::make_unique<TPlayerInfo>(*demo[i % demo.size()]);
            player->name_last += QString::number(i);
            many.push_back(std::move(player));
        }
        WriteReportData(many, m_store.DatabaseFile());
    }

    // A view whose tree's focus is on the named document.
    void Focus(TReportGeneratorViewForm& view, const QString& name) {
        view.BuildDocumentTree();
        QTreeWidgetItem* item =
            view.DocumentTreeList->findItems(name, Qt::MatchRecursive | Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << name.toStdString();
        view.DocumentTreeList->setCurrentItem(item);
    }

    // Whether the browser comes to show the address (a load takes its time).
    static bool Shows(const TBrowserView& browser, const QUrl& url) {
        return QTest::qWaitFor([&] { return browser.Url() == url; }, 10000);
    }
};

// Every shipped document renders the demonstration club: letters beyond ASCII arrive as
// character references, apostrophes survive, and nothing is escaped twice.
TEST_F(ReportGenerationTest, EveryShippedTemplateRendersTheDemonstrationData) {
    const QStringList templates = ShippedTemplates();
    ASSERT_GE(templates.size(), 8);
    TReportGenerator generator(TPaths::DataRoot());
    for (const QString& file : templates) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(generator.Generate(file, m_store.DatabaseFile()));
        const QByteArray html = ReadFile(generator.HtmlFile());
        EXPECT_FALSE(html.contains("&amp;#")) << "escaped twice";
        EXPECT_FALSE(html.contains("&amp;apos;"));
        EXPECT_TRUE(html.contains("&#0197;") || html.contains("&#0214;")); // Å, Ö
        EXPECT_TRUE(html.contains("</html>\r\n"));
        EXPECT_FALSE(html.contains("\n") && html.count("\n") != html.count("\r\n"));
        if (!file.contains("Birthday") && !file.contains("colors") && !file.contains("space")) {
            EXPECT_TRUE(html.contains("Lindqvist"));
        }
    }
}

// The phone list comes in parts of 250 rows below one heading, so that the browser lays
// out only the parts in view: every player is in exactly one part, in the list's order.
TEST_F(ReportGenerationTest, ThePhoneListComesInPartsOfEveryPlayerOnce) {
    const struct {
        size_t players;
        QList<int> rows; // per part
    } cases[] = {{1, {1}}, {250, {250}}, {251, {250, 1}}, {600, {250, 250, 100}}};
    TReportGenerator generator(TPaths::DataRoot());
    const QString phoneList = TestEnvironment::ShareDir() + "Export/Templates/Lists/Phone list.xsl";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        WriteManyPlayers(c.players);
        ASSERT_TRUE(generator.Generate(phoneList, m_store.DatabaseFile()));
        const QString html = QString::fromLatin1(ReadFile(generator.HtmlFile()));
        const QString heading = "<th>Name</th>";
        ASSERT_EQ(html.count(heading), 1);
        QStringList parts = html.split("<div class=\"part\"><table>");
        ASSERT_EQ(parts.size(), c.rows.size() + 1);
        EXPECT_TRUE(parts.takeFirst().contains(heading)); // the heading stands above them
        QList<int> rows;
        QStringList names;
        static const QRegularExpression name("<span class=\"name\">([^,]*),");
        for (const QString& part : parts) {
            const QString body = part.left(part.indexOf("</table></div>"));
            rows << int(body.count("<tr>"));
            for (auto match = name.globalMatch(body); match.hasNext();)
                names << match.next().captured(1);
        }
        EXPECT_EQ(rows, c.rows);
        QStringList expected;
        for (size_t i = 0; i < c.players; ++i)
            expected << QString::number(i);
        QStringList numbers;
        for (const QString& n : names)
            numbers << n.mid(n.indexOf(QRegularExpression("[0-9]+$")));
        QStringList sortedNumbers = numbers;
        std::sort(sortedNumbers.begin(), sortedNumbers.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(sortedNumbers, expected); // each once
        // In the list's order: by last name, its character references sorting last.
        QStringList keys;
        for (const QString& n : names)
            keys << QString(n).replace("&#", "~~");
        QStringList ordered = keys;
        std::sort(ordered.begin(), ordered.end());
        EXPECT_EQ(keys, ordered);
    }
}

// Parts out of view are laid out for printing: the PDF holds every player of a long list.
TEST_F(ReportGenerationTest, EveryPartOfALongListIsPrinted) {
    CopyShippedTemplates(TPaths::DataRoot());
    WriteManyPlayers(1200);
    TReportGeneratorViewForm view(Context());
    view.resize(800, 600);
    view.show();
    ASSERT_NO_FATAL_FAILURE(Focus(view, "Phone list"));
    QSignalSpy loaded(view.Browser, &TBrowserView::LoadFinished);
    ASSERT_TRUE(Generate(view));
    ASSERT_TRUE(loaded.wait(15000));
    const QString pdf = TPaths::DataRoot() + "Export/list.pdf";
    QSignalSpy saved(view.Browser, &TBrowserView::PdfSaved);
    view.Browser->SaveAsPdf(pdf);
    ASSERT_TRUE(saved.wait(60000));
    ASSERT_TRUE(saved.first().at(1).toBool());

    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QStringList missing;
    for (int i = 0; i < 1200; ++i) {
        if (!printed.contains(QRegularExpression(QString("\\D%1,\\s").arg(i))))
            missing << QString::number(i);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
}

TEST_F(ReportGenerationTest, ViewGeneratesTheFocusedDocumentAndShowsItAgainWhenShownAgain) {
    CopyShippedTemplates(TPaths::DataRoot());
    TReportGeneratorViewForm view(Context());
    view.BuildDocumentTree();
    QTreeWidget* tree = view.DocumentTreeList;
    QStringList groups;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        groups << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(groups, QStringList({"Lists", "Management", "Team"}));

    // A group node generates nothing.
    tree->setCurrentItem(tree->topLevelItem(0));
    Generate(view);
    EXPECT_FALSE(QFile::exists(view.Generator().HtmlFile()));

    QTreeWidgetItem* phone = tree->findItems("Phone list", Qt::MatchRecursive).value(0);
    ASSERT_TRUE(phone);
    tree->setCurrentItem(phone);
    EXPECT_EQ(view.DocumentLabel->text(), "Phone list");
    QSignalSpy loaded(view.Browser, &TBrowserView::LoadFinished);
    Generate(view);
    ASSERT_TRUE(QFile::exists(view.Generator().HtmlFile()));
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_EQ(view.Browser->Url(), QUrl::fromLocalFile(view.Generator().HtmlFile()));

    // The browser shows the letters, not the references. The list's rows are laid out
    // (and so have text) once the view is on screen.
    view.show();
    const QString text = PageTextOnceItHas(
        view.Browser->View()->page(), [](const QString& t) { return t.contains("O'Connor"); });
    EXPECT_TRUE(text.contains(QString::fromUtf8("Åkerlund"))) << text.toStdString();
    EXPECT_TRUE(text.contains("O'Connor"));
    EXPECT_EQ(view.Browser->Url().toLocalFile(), view.Generator().HtmlFile());

    TReportGeneratorViewForm again(Context());
    QSignalSpy shown(again.Browser, &TBrowserView::LoadFinished);
    again.show();
    ASSERT_TRUE(shown.wait(15000));
    EXPECT_EQ(again.Browser->Url(), QUrl::fromLocalFile(again.Generator().HtmlFile()));
}

TEST_F(ReportGenerationTest, BrokenTemplateOrDataGivesAMessageAndKeepsTheLastDocument) {
    const QString t = TPaths::DataRoot() + "Export/Templates/Broken/";
    WriteFile(t + "Good.xsl", Stylesheet);
    WriteFile(t + "Not xml.xsl", "<xsl:stylesheet <<");
    WriteFile(t + "Not xslt.xsl", "<?xml version=\"1.0\"?><html/>");
    TReportGeneratorViewForm view(Context());
    view.BuildDocumentTree();
    QTreeWidget* tree = view.DocumentTreeList;
    tree->setCurrentItem(tree->findItems("Good", Qt::MatchRecursive).value(0));
    Generate(view);
    const QByteArray good = ReadFile(view.Generator().HtmlFile());
    ASSERT_TRUE(good.contains("<p>Erik</p>"));

    for (const QString name : {"Not xml", "Not xslt"}) {
        m_messages->shown.clear();
        tree->setCurrentItem(tree->findItems(name, Qt::MatchRecursive).value(0));
        Generate(view);
        ASSERT_EQ(m_messages->shown.size(), 1u) << name.toStdString();
        EXPECT_TRUE(m_messages->shown[0].text.contains(name + ".xsl"));
        EXPECT_EQ(ReadFile(view.Generator().HtmlFile()), good);
    }

    m_messages->shown.clear();
    WriteFile(view.Generator().DataFile(), "<document><players>");
    tree->setCurrentItem(tree->findItems("Good", Qt::MatchRecursive).value(0));
    Generate(view);
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_TRUE(m_messages->shown[0].text.contains("report data file"));
    EXPECT_EQ(ReadFile(view.Generator().HtmlFile()), good);
    EXPECT_TRUE(view.RV_CreateHTMLAction->isEnabled());
}

TEST_F(ReportGenerationTest, WithoutReportDataNothingIsWritten) {
    QFile::remove(TPaths::DataRoot() + "Export/exportfromReportview.xml");
    WriteFile(TPaths::DataRoot() + "Export/Templates/Good.xsl", Stylesheet);
    TReportGeneratorViewForm view(Context());
    view.BuildDocumentTree();
    view.DocumentTreeList->setCurrentItem(
        view.DocumentTreeList->findItems("Good", Qt::MatchRecursive).value(0));
    Generate(view);
    EXPECT_FALSE(QFile::exists(view.Generator().HtmlFile()));
    // Not a blank page alone: the user learns where players are chosen.
    EXPECT_EQ(m_messages->Texts(), QStringList({"No players are chosen for reports yet. Use "
                                                "\"Change The Active Data...\" to choose them."}));
}

// No player to show, whatever the reason: a blank page and the way to choose players.
TEST_F(ReportGenerationTest, ReportDataWithoutPlayersOfThisDatabaseSaysHowToChooseThem) {
    WriteFile(TPaths::DataRoot() + "Export/Templates/Good.xsl", Stylesheet);
    TPlayerList players;
    m_store.GetPlayers(players);
    const TPlayerList nobody;
    const struct {
        const char* name;
        const TPlayerList* players;
        QString database;
    } cases[] = {
        {"nobody chosen", &nobody, m_store.DatabaseFile()},
        {"another database's players", &players, TPaths::DataRoot() + "Data/Other.kiv"},
        {"written before files named their database", &players, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(TPaths::DataRoot() + "Export/KIV_temp.html");
        m_messages->shown.clear();
        WriteReportData(*c.players, c.database);
        TReportGeneratorViewForm view(Context());
        ASSERT_NO_FATAL_FAILURE(Focus(view, "Good"));
        view.GenerateDocument();
        EXPECT_FALSE(QFile::exists(view.Generator().HtmlFile()));
        EXPECT_TRUE(Shows(*view.Browser, QUrl("about:blank")));
        ASSERT_EQ(m_messages->shown.size(), 1u);
        EXPECT_TRUE(m_messages->shown[0].text.contains("Change The Active Data..."));
    }
}

// The last document shows players of the database it was made from: with another
// database open it is neither shown nor kept; with the same one it stays.
TEST_F(ReportGenerationTest, TheLastDocumentNeverShowsWhileAnotherDatabaseIsOpen) {
    WriteFile(TPaths::DataRoot() + "Export/Templates/Good.xsl", Stylesheet);
    TReportGeneratorViewForm view(Context());
    ASSERT_NO_FATAL_FAILURE(Focus(view, "Good"));
    QSignalSpy loaded(view.Browser, &TBrowserView::LoadFinished);
    view.GenerateDocument();
    ASSERT_TRUE(loaded.wait(15000));
    const QString html = view.Generator().HtmlFile();
    ASSERT_TRUE(ReadFile(html).contains("<p>Erik</p>"));

    view.Notify(evDatabaseOpened, nullptr, {}); // the same database again
    EXPECT_TRUE(QFile::exists(html));
    EXPECT_TRUE(Shows(*view.Browser, QUrl::fromLocalFile(html)));

    const QString demo = m_store.DatabaseFile();
    m_store.CloseDatabase();
    m_store.OpenDatabaseFile(TestFiles::CopyOfShipped("Demo DB.kiv", "Other club.kiv"));
    view.Notify(evDatabaseOpened, nullptr, {});
    EXPECT_FALSE(QFile::exists(html));
    EXPECT_TRUE(Shows(*view.Browser, QUrl("about:blank")));

    // Made again, then found by a view shown while another database is open (as after a
    // start that could not open the last one).
    m_store.CloseDatabase();
    m_store.OpenDatabaseFile(demo);
    ASSERT_TRUE(Generate(view));
    ASSERT_TRUE(QFile::exists(html));
    m_store.CloseDatabase();
    m_store.OpenDatabaseFile(TestFiles::CopyOfShipped("Demo DB.kiv", "Third club.kiv"));
    TReportGeneratorViewForm later(Context());
    later.show();
    EXPECT_FALSE(QFile::exists(html));
    EXPECT_NE(later.Browser->Url(), QUrl::fromLocalFile(html));
    later.RV_SaveAsPdfAction->trigger();
    EXPECT_EQ(m_messages->Texts().value(0), "Generate a document first.");
    EXPECT_TRUE(m_files->requests.empty());
}

// Keyboard: Enter on a document generates it, Shift+F10 opens the tree's menu.
TEST_F(ReportGenerationTest, EnterGeneratesAndShiftF10OpensTheTreeMenu) {
    WriteFile(TPaths::DataRoot() + "Export/Templates/Lists/Good.xsl", Stylesheet);
    TReportGeneratorViewForm view(Context());
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTreeWidget* tree = view.DocumentTreeList;
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0)); // a group: Enter makes nothing
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_FALSE(QFile::exists(view.Generator().HtmlFile()));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QSignalSpy finished(&view, &TReportGeneratorViewForm::GenerationFinished);
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_TRUE(ReadFile(view.Generator().HtmlFile()).contains("<p>Erik</p>"));
    EXPECT_EQ(view.DocumentLabel->text(), "Good");

    QStringList items;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 5000);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text();
        menu->close();
    });
    QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, 5000);
    EXPECT_EQ(items, QStringList({"Change The Active Data...", "Generate Document",
                                  "Download Document Templates...", "Print", "Save as PDF...",
                                  "Export To Textfile...", "Information"}));
}

// Each shipped document is printed under the name the tree shows; the team roster heads
// each team with its names.
TEST_F(ReportGenerationTest, ShippedDocumentsCarryTheirTreeNamesAndTheRosterNamesTheTeams) {
    TReportGenerator generator(TPaths::DataRoot());
    for (const QString& file : ShippedTemplates()) {
        const QString name = TKIVReportDocument(file).DocumentName();
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(generator.Generate(file, m_store.DatabaseFile()));
        const QByteArray html = ReadFile(generator.HtmlFile());
        EXPECT_TRUE(html.contains("<title>" + name.toLatin1() + "</title>"));
        EXPECT_TRUE(html.contains("<h1>" + name.toLatin1() + "</h1>"));
        if (name != "Team roster")
            continue;
        EXPECT_FALSE(html.contains("Squad"));
        for (const char* team : {"M&#0228;larvik HK A-team", "M&#0228;larvik HK J20",
                                 "M&#0228;larvik HK Dam Girls U16"})
            EXPECT_TRUE(html.contains(QByteArray("<h2>") + team + "<span")) << team;
    }
}

TEST_F(ReportGenerationTest, InformationPaneToggleIsRemembered) {
    TReportGeneratorViewForm view(Context());
    view.show();
    ASSERT_TRUE(view.ReportGeneratorViewContainerPanel->isVisible());
    view.ContainerPanelButton->click();
    EXPECT_FALSE(view.ReportGeneratorViewContainerPanel->isVisible());
    EXPECT_FALSE(view.RV_InformationVisibleAction->isChecked());
    TReportGeneratorViewForm later(Context());
    EXPECT_FALSE(later.RV_InformationVisibleAction->isChecked());
    later.RV_InformationVisibleAction->trigger();
    EXPECT_TRUE(later.RV_InformationVisibleAction->isChecked());
}

// The commands follow the dialogs and the store of the context the view is handed.
TEST_F(ReportGenerationTest, ActionsFollowTheDialogsAndTheStoreOfTheContext) {
    m_dialogs.ShowChangeData = [](int&, QWidget*) { return int(QDialog::Rejected); };
    m_dialogs.ShowPrintPreview = [](const QString&, QWidget*) { return int(QDialog::Rejected); };
    m_dialogs.ShowDownloadTemplates = [](QWidget*) { return int(QDialog::Rejected); };
    m_dialogs.ShowTextFileExport = [](const TPlayerList*, QWidget*) {
        return int(QDialog::Rejected);
    };
    WriteFile(TPaths::DataRoot() + "Export/Templates/Good.xsl", Stylesheet);
    TReportGeneratorViewForm view(Context());
    view.BuildDocumentTree();
    view.UpdateReportActions();
    EXPECT_TRUE(view.RV_ChangeDataAction->isEnabled());
    EXPECT_TRUE(view.RV_TextfileExportAction->isEnabled());
    EXPECT_TRUE(view.RV_PrintReportAction->isEnabled());
    EXPECT_TRUE(view.RV_DownloadTemplatesAction->isEnabled());

    // A store without a database, while the process-wide one has one open.
    TDataBaseDataModule closed;
    TFileCatalogue catalogue(closed);
    const TContext global = Context();
    const TContext own{
        global.registry,         closed,          catalogue,         global.builder,
        global.progress,         global.settings, global.mainEvents, global.managementEvents,
        global.statisticsEvents, global.dialogs};
    TReportGeneratorViewForm unopened(own);
    unopened.BuildDocumentTree();
    unopened.UpdateReportActions();
    EXPECT_FALSE(unopened.RV_ChangeDataAction->isEnabled());
    EXPECT_FALSE(unopened.RV_TextfileExportAction->isEnabled());
    EXPECT_TRUE(unopened.RV_PrintReportAction->isEnabled());
}

TEST_F(ReportGenerationTest, SaveAsPdfWritesAPdfFile) {
    WriteFile(TPaths::DataRoot() + "Export/Templates/Good.xsl",
              QByteArray(Stylesheet).replace("<html>", "<html><head><title>Good page</title></head>"));
    TReportGeneratorViewForm view(Context());
    view.BuildDocumentTree();
    view.DocumentTreeList->setCurrentItem(
        view.DocumentTreeList->findItems("Good", Qt::MatchRecursive).value(0));
    QSignalSpy loaded(view.Browser, &TBrowserView::LoadFinished);
    Generate(view);
    ASSERT_TRUE(loaded.wait(15000));
    const QString pdf = TPaths::DataRoot() + "Export/report.pdf";
    m_files->Answer(pdf);
    QSignalSpy saved(view.Browser, &TBrowserView::PdfSaved);
    view.RV_SaveAsPdfAction->trigger();
    ASSERT_TRUE(saved.wait(20000));
    EXPECT_TRUE(saved.first().at(1).toBool());
    EXPECT_TRUE(ReadFile(pdf).startsWith("%PDF"));
    ASSERT_FALSE(m_files->requests.empty());
    EXPECT_TRUE(m_files->requests.back().folder.startsWith(TPaths::DataRoot() + "Export"));
    // Named after the document, not the program's own file.
    EXPECT_EQ(QFileInfo(m_files->requests.back().folder).fileName(),
              "Good page " + QDate::currentDate().toString(Qt::ISODate) + ".pdf");

    // A file of that name is replaced only when the user says so.
    m_files->Answer(pdf);
    m_messages->Answer(QMessageBox::No);
    view.RV_SaveAsPdfAction->trigger();
    ASSERT_EQ(m_messages->shown.size(), 1u);
    EXPECT_EQ(m_messages->shown[0].text, "report.pdf already exists.\nDo you want to replace it?");
    EXPECT_FALSE(saved.wait(1000));
}

namespace {

// 2^60 calls of a template that writes a little each time: hours of work, or a document
// far beyond any limit.
QByteArray EndlessTemplate(const QByteArray& text) {
    return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><body>"
           "<xsl:call-template name=\"t\"><xsl:with-param name=\"n\" select=\"60\"/>"
           "</xsl:call-template></body></html></xsl:template><xsl:template name=\"t\">"
           "<xsl:param name=\"n\"/><xsl:if test=\"$n &gt; 0\">" + text +
           "<xsl:call-template name=\"t\"><xsl:with-param name=\"n\" select=\"$n - 1\"/>"
           "</xsl:call-template><xsl:call-template name=\"t\"><xsl:with-param name=\"n\" "
           "select=\"$n - 1\"/></xsl:call-template></xsl:if></xsl:template></xsl:stylesheet>";
}

} // namespace

// The generation runs on its own thread: the window goes on handling events, shows a
// progress window, and Cancel stops the run and keeps the last document without a message.
TEST_F(ReportGenerationTest, GenerationKeepsTheWindowAliveAndCanBeCancelled) {
    const QString t = TPaths::DataRoot() + "Export/Templates/Lists/";
    WriteFile(t + "Good.xsl", Stylesheet);
    WriteFile(t + "Endless.xsl", EndlessTemplate(""));
    TReportGeneratorViewForm view(Context());
    view.show();
    view.BuildDocumentTree();
    QTreeWidget* tree = view.DocumentTreeList;
    tree->setCurrentItem(tree->findItems("Good", Qt::MatchRecursive).value(0));
    ASSERT_TRUE(Generate(view));
    const QByteArray good = ReadFile(view.Generator().HtmlFile());

    tree->setCurrentItem(tree->findItems("Endless", Qt::MatchRecursive).value(0));
    QSignalSpy finished(&view, &TReportGeneratorViewForm::GenerationFinished);
    view.GenerateDocument();
    ASSERT_TRUE(view.IsGenerating());
    EXPECT_FALSE(view.RV_CreateHTMLAction->isEnabled());
    bool ticked = false; // the interface thread is free while the run goes on
    QTimer::singleShot(50, &view, [&] { ticked = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ticked, 10000);
    ASSERT_TRUE(view.IsGenerating());
    QProgressDialog* progress = view.GenerationProgress();
    ASSERT_TRUE(progress);
    QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible(), 10000);
    QPushButton* cancel = progress->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), "Cancel");
    cancel->click();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(finished.front().front().toBool());
    EXPECT_FALSE(view.IsGenerating());
    EXPECT_TRUE(m_messages->shown.empty());
    EXPECT_EQ(ReadFile(view.Generator().HtmlFile()), good);
    EXPECT_TRUE(view.RV_CreateHTMLAction->isEnabled());
}

// A run past its time or size limit is stopped, reported as such, and the last document
// stays in the file and in the browser.
TEST_F(ReportGenerationTest, GenerationPastItsLimitsIsReportedAndKeepsTheLastDocument) {
    const QString t = TPaths::DataRoot() + "Export/Templates/Lists/";
    WriteFile(t + "Good.xsl", Stylesheet);
    WriteFile(t + "Slow.xsl", EndlessTemplate(""));
    WriteFile(t + "Huge.xsl", EndlessTemplate("<p>0123456789012345678901234567890123456789</p>"));
    TReportGeneratorViewForm view(Context());
    view.SetGenerationLimits(300, 2 * 1024 * 1024);
    view.BuildDocumentTree();
    QTreeWidget* tree = view.DocumentTreeList;
    tree->setCurrentItem(tree->findItems("Good", Qt::MatchRecursive).value(0));
    QSignalSpy loaded(view.Browser, &TBrowserView::LoadFinished);
    ASSERT_TRUE(Generate(view));
    ASSERT_TRUE(loaded.wait(15000));
    const QByteArray good = ReadFile(view.Generator().HtmlFile());
    const QUrl shown = view.Browser->Url();
    ASSERT_EQ(shown, QUrl::fromLocalFile(view.Generator().HtmlFile()));

    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"Slow", "The document took longer than 1 seconds and was stopped."},
        {"Huge", "The document grew beyond 2 MB and was stopped."},
    };
    for (const auto& c : cases) {
        m_messages->shown.clear();
        tree->setCurrentItem(tree->findItems(c.name, Qt::MatchRecursive).value(0));
        EXPECT_FALSE(Generate(view)) << c.name;
        ASSERT_EQ(m_messages->shown.size(), 1u) << c.name;
        EXPECT_TRUE(m_messages->shown[0].text.contains(c.message))
            << m_messages->shown[0].text.toStdString();
        EXPECT_EQ(ReadFile(view.Generator().HtmlFile()), good) << c.name;
        EXPECT_EQ(view.Browser->Url(), shown) << c.name;
    }
}

// A template may read the templates folder and the report data, nothing else; an import
// of /dev/stdin fails at once instead of waiting for input.
TEST_F(ReportGenerationTest, TemplatesReadOnlyTheTemplatesAndTheReportData) {
    const QString t = TPaths::DataRoot() + "Export/Templates/Lists/";
    const QString secret = TPaths::DataRoot() + "Data/secret.xml";
    WriteFile(secret, "<s>TOPSECRET</s>");
    WriteFile(t + "part.xml", "<p>PART</p>");
    auto reader = [](const QByteArray& top, const QByteArray& select) {
        return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/"
               "Transform\">" + top + "<xsl:output method=\"html\"/><xsl:template match=\"/\">"
               "<html><body>[<xsl:value-of select=\"" + select + "\"/>]</body></html>"
               "</xsl:template></xsl:stylesheet>";
    };
    WriteFile(t + "Part.xsl", reader("", "document('part.xml')"));
    WriteFile(t + "Data.xsl", reader("", "count(document('../../exportfromReportview.xml')//player)"));
    WriteFile(t + "Secret.xsl", reader("", "document('" + QUrl::fromLocalFile(secret).toEncoded() + "')"));
    WriteFile(t + "Passwd.xsl", reader("", "document('/etc/passwd')"));
    WriteFile(t + "Stdin.xsl", reader("<xsl:import href=\"/dev/stdin\"/>", "1"));
    TReportGenerator generator(TPaths::DataRoot());
    ASSERT_TRUE(generator.Generate(t + "Part.xsl", m_store.DatabaseFile()));
    EXPECT_TRUE(ReadFile(generator.HtmlFile()).contains("[PART]"));
    ASSERT_TRUE(generator.Generate(t + "Data.xsl", m_store.DatabaseFile()));
    EXPECT_FALSE(ReadFile(generator.HtmlFile()).contains("[0]"));
    for (const char* name : {"Secret.xsl", "Passwd.xsl", "Stdin.xsl"}) {
        try {
            generator.Generate(t + name, m_store.DatabaseFile());
        } catch (const EPalvaneError&) {
        }
        const QByteArray html = ReadFile(generator.HtmlFile());
        EXPECT_FALSE(html.contains("TOPSECRET")) << name;
        EXPECT_FALSE(html.contains("root:")) << name;
    }
}

// A Cancel that arrives between the steps of a run (reading the data, transforming,
// writing) stops it before the file is replaced, however short the transformation.
TEST_F(ReportGenerationTest, ACancelBetweenTheStepsKeepsTheLastDocument) {
    WriteFile(TPaths::DataRoot() + "Export/Templates/Good.xsl", Stylesheet);
    const TReportGenerator generator(TPaths::DataRoot());
    const QString stylesheet = TPaths::DataRoot() + "Export/Templates/Good.xsl";
    ASSERT_TRUE(generator.Generate(stylesheet, m_store.DatabaseFile()));
    const QByteArray good = ReadFile(generator.HtmlFile());

    TPlayerList players;
    m_store.GetPlayers(players);
    players.resize(1);
    WriteReportData(players, m_store.DatabaseFile());
    TXmlRunControl control;
    control.Cancel();
    EXPECT_THROW(generator.Generate(stylesheet, m_store.DatabaseFile(), &control), EPalvaneError);
    EXPECT_EQ(control.Stopped(), TXmlRunControl::TStop::Cancelled);
    EXPECT_EQ(ReadFile(generator.HtmlFile()), good);
}

// The phone list of 20,000 players, cancelled from the progress window as soon as the run
// starts: the view stays as it was, the last document in the file and the browser.
TEST_F(ReportGenerationTest, CancellingALargeDocumentKeepsTheLastOne) {
    CopyShippedTemplates(TPaths::DataRoot());
    TReportGeneratorViewForm view(Context());
    view.show();
    ASSERT_NO_FATAL_FAILURE(Focus(view, "Phone list"));
    ASSERT_TRUE(Generate(view));
    const QByteArray good = ReadFile(view.Generator().HtmlFile());

    WriteManyPlayers(20000);
    QSignalSpy finished(&view, &TReportGeneratorViewForm::GenerationFinished);
    view.GenerateDocument();
    ASSERT_TRUE(view.IsGenerating());
    QPushButton* cancel = view.GenerationProgress()->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    cancel->click();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(finished.front().front().toBool());
    EXPECT_TRUE(m_messages->shown.empty());
    EXPECT_EQ(ReadFile(view.Generator().HtmlFile()), good);
    EXPECT_EQ(view.Browser->Url(), QUrl::fromLocalFile(view.Generator().HtmlFile()));
}

// Print previews the document the view has loaded in the view's own page (no second load
// and layout of a long document); without it loaded there, the preview loads the file.
TEST_F(ReportGenerationTest, PrintPreviewsTheViewsOwnPageOnceItIsLoaded) {
    QStringList previewedFiles;
    m_dialogs.ShowPrintPreview = [&](const QString& file, QWidget*) {
        previewedFiles << file;
        return int(QDialog::Rejected);
    };
    CopyShippedTemplates(TPaths::DataRoot());
    TReportGeneratorViewForm view(Context());
    view.show();
    Focus(view, "Phone list");
    QSignalSpy loaded(view.Browser, &TBrowserView::LoadFinished);
    ASSERT_TRUE(Generate(view));
    ASSERT_TRUE(loaded.wait(15000));
    QWebEnginePage* page = view.Browser->View()->page();

    QString previewedFile;
    QWebEnginePage* previewedPage = nullptr;
    GuiTestHelpers::WhenModal<TPrintPreviewForm>([&](TPrintPreviewForm* preview) {
        previewedFile = preview->FileName();
        previewedPage = preview->Browser()->View()->page();
        preview->reject();
    });
    QTest::keyClick(&view, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(previewedPage, page);
    EXPECT_EQ(previewedFile, view.Generator().HtmlFile());
    EXPECT_TRUE(previewedFiles.isEmpty());
    EXPECT_EQ(view.Browser->View()->page(), page);
    EXPECT_EQ(view.Browser->Url(), QUrl::fromLocalFile(view.Generator().HtmlFile()));

    loaded.clear();
    view.Browser->Navigate(QUrl("about:blank"));
    ASSERT_TRUE(loaded.wait(15000));
    view.RV_PrintReportAction->trigger();
    EXPECT_EQ(previewedFiles, QStringList({view.Generator().HtmlFile()}));
}

// A long document takes the browser a while after the run: a progress window stays until
// the document is shown, and its Cancel stops the load.
TEST_F(ReportGenerationTest, ShowingALongDocumentHasAProgressWindowWhoseCancelStopsIt) {
    CopyShippedTemplates(TPaths::DataRoot());
    WriteManyPlayers(20000);
    TReportGeneratorViewForm view(Context());
    view.show();
    ASSERT_NO_FATAL_FAILURE(Focus(view, "Phone list"));

    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "shown");
        QSignalSpy loaded(view.Browser, &TBrowserView::LoadFinished);
        ASSERT_TRUE(Generate(view));
        auto* progress = view.findChild<QProgressDialog*>("ShowProgress");
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(loaded.isEmpty());
        if (cancel) {
            QPushButton* button = progress->findChild<QPushButton*>();
            ASSERT_NE(button, nullptr);
            button->click();
            // What had come shows; the engine may never report the stopped load's end.
            EXPECT_TRUE(view.Browser->View()->page()->isVisible());
        } else {
            ASSERT_TRUE(loaded.wait(60000));
            EXPECT_TRUE(loaded.front().front().toBool());
        }
        QTRY_COMPARE_WITH_TIMEOUT(view.findChild<QProgressDialog*>("ShowProgress"),
                                  static_cast<QProgressDialog*>(nullptr), 5000);
        EXPECT_EQ(view.Browser->HasLoaded(QUrl::fromLocalFile(view.Generator().HtmlFile())),
                  !cancel);
    }
}

#include "reports/PrintPreviewForm.h"
#include "platform/PalvaneError.h"
#include "reports/BrowserView.h"
#include "reports/DocumentExport.h"

#include "support/FileDialogAnswers.h"
#include "support/GuiTestHelpers.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

using GuiTestHelpers::WhenModal;
using TestFiles::ReadFile;
using TestFiles::WriteFile;

namespace {

// A preview showing a fresh page with the text; false when the page did not load.
bool ShowPage(TPrintPreviewForm& form, const QByteArray& text) {
    const QString page = WriteFile(TestEnvironment::NewFolder("page") + "/page.html",
                                   "<html><body><p>" + text + "</p></body></html>");
    QSignalSpy loaded(form.Browser(), &TBrowserView::LoadFinished);
    form.ShowFile(page);
    return loaded.wait(10000) && loaded.first().first().toBool();
}

// Notes whether a print preview window was shown while it lives.
class TPreviewShowWatch : public QObject {
public:
    TPreviewShowWatch() { qApp->installEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TPrintPreviewForm*>(watched))
            shown = true;
        return false;
    }
};

} // namespace

TEST(PrintPreviewFormTest, ShowsTheFileInTheBrowser) {
    const QString page = WriteFile(TestEnvironment::NewFolder("page") + "/page.html",
                                   "<html><body>Hello</body></html>");
    TPrintPreviewForm form;
    QSignalSpy loaded(form.Browser(), &TBrowserView::LoadFinished);
    form.ShowFile(page);
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_EQ(form.Browser()->Url(), QUrl::fromLocalFile(page));
    EXPECT_EQ(form.windowTitle(), "Print Preview");
    EXPECT_EQ(form.minimumSize(), QSize(300, 400));
    EXPECT_EQ(form.PrintAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

TEST(PrintPreviewFormTest, ExportCopiesTheBytesOnDiskAndReplacesAnOldCopy) {
    const QString page =
        WriteFile(TestEnvironment::NewFolder("page") + "/page.html", "<html>first</html>");
    TPrintPreviewForm form;
    form.ShowFile(page);
    EXPECT_EQ(TPrintPreviewForm::ExportFolder(), TestEnvironment::Root() + "Export/html");

    const QString target = TestEnvironment::NewFolder("copies") + "/copy.html";
    ASSERT_TRUE(form.ExportTo(target));
    EXPECT_EQ(ReadFile(target), "<html>first</html>");
    // The disk is what counts, not what the browser shows.
    WriteFile(page, "<html>second</html>");
    ASSERT_TRUE(form.ExportTo(target));
    EXPECT_EQ(ReadFile(target), "<html>second</html>");

    // A missing source leaves an existing copy alone.
    TPrintPreviewForm missing;
    missing.ShowFile(page + ".gone");
    EXPECT_FALSE(missing.ExportTo(target));
    EXPECT_EQ(ReadFile(target), "<html>second</html>");

    // A copy that cannot be written is an error for the user to see, never a quiet false.
    try {
        form.ExportTo(TestEnvironment::NewFolder("copies") + "/no such folder/copy.html");
        ADD_FAILURE() << "no error";
    } catch (const EPalvaneError& error) {
        EXPECT_EQ(error.ClassName(), "EFCreateError");
        EXPECT_TRUE(error.Message().contains("No such file or directory"))
            << error.Message().toStdString();
    }
}

TEST(PrintPreviewFormTest, ExportActionSavesIntoTheExportFolderThroughTheSaveDialog) {
    const QString page =
        WriteFile(TestEnvironment::NewFolder("page") + "/page.html", "<html>list</html>");
    TPrintPreviewForm form;
    form.ShowFile(page);
    QString dialogTitle;
    QString startFolder;
    WhenModal<QFileDialog>([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialogTitle = dialog->windowTitle();
        startFolder = dialog->directory().absolutePath();
        // Typed into the name field: selectFile() leaves the field alone once it has the focus.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("players"); // the default extension is added
        QMetaObject::invokeMethod(dialog, "accept");
    });
    form.ExportAction()->trigger();
    EXPECT_EQ(dialogTitle, "Export");
    EXPECT_EQ(startFolder, QDir(TPrintPreviewForm::ExportFolder()).absolutePath());
    EXPECT_EQ(ReadFile(TPrintPreviewForm::ExportFolder() + "/players.html"), "<html>list</html>");
}

TEST(PrintPreviewFormTest, AMissingFileStillShowsTheDialog) {
    QString title;
    WhenModal<TPrintPreviewForm>([&](QWidget* modal) {
        title = modal->windowTitle();
        qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(ShowPrintPreview(TestEnvironment::Root() + "no such file.html"), QDialog::Rejected);
    EXPECT_EQ(title, "Print Preview");
}

// A long document: the preview opens once its page is loaded, with the progress window
// meanwhile; its Cancel stops the load and no preview opens.
TEST(PrintPreviewFormTest, ThePreviewOpensLoadedAndCancelInItsProgressWindowOpensNone) {
    QByteArray rows;
    for (int i = 0; i < 20000; ++i)
        rows += "<tr><td>Player " + QByteArray::number(i) + "</td><td>070-" +
                QByteArray::number(1000000 + i) + "</td></tr>";
    const QString page = WriteFile(TestEnvironment::NewFolder("page") + "/list.html",
                                   "<html><body><table>" + rows + "</table></body></html>");
    QWidget parent;
    parent.show();

    // Not cancelled: the preview comes up with the page already loaded.
    QUrl shownUrl;
    WhenModal<TPrintPreviewForm>([&](TPrintPreviewForm* form) {
        shownUrl = form->Browser()->View()->url();
        form->reject();
    });
    EXPECT_EQ(ShowPrintPreview(page, &parent), QDialog::Rejected);
    EXPECT_EQ(shownUrl, QUrl::fromLocalFile(page));

    // Cancelled: the progress window's Cancel ends the wait and the preview never shows.
    TPreviewShowWatch watch;
    QTimer::singleShot(0, &parent, [&parent] {
        auto* progress = parent.findChild<QProgressDialog*>("PreviewProgress");
        ASSERT_NE(progress, nullptr);
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    EXPECT_EQ(ShowPrintPreview(page, &parent), QDialog::Rejected);
    EXPECT_FALSE(watch.shown);
    EXPECT_EQ(parent.findChild<QProgressDialog*>("PreviewProgress"), nullptr);
}

TEST(PrintPreviewFormTest, EscapeClosesAlsoWhenThePageHasTheFocus) {
    const QString page = WriteFile(TestEnvironment::NewFolder("page") + "/page.html",
                                   "<html><body><p>Hello</p></body></html>");
    TPrintPreviewForm form;
    QSignalSpy loaded(form.Browser(), &TBrowserView::LoadFinished);
    form.ShowFile(page);
    ASSERT_TRUE(loaded.wait(10000));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidget* inside = form.Browser()->View()->focusProxy() ? form.Browser()->View()->focusProxy()
                                                           : form.Browser()->View();
    inside->setFocus();
    QTest::keyClick(inside, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// The preview's Export goes through the program's save dialog, starting with "*.html" in
// the Export/html folder, and replaces a file only when the user says so.
TEST(PrintPreviewFormTest, ExportAsksBeforeReplacingAFile) {
    TFileDialogAnswers files;
    TMessageRecorder messages;
    const QString page =
        WriteFile(TestEnvironment::NewFolder("page") + "/page.html", "<html>new</html>");
    TPrintPreviewForm form;
    form.ShowFile(page);
    QDir().mkpath(TPrintPreviewForm::ExportFolder());
    const QString target =
        WriteFile(TPrintPreviewForm::ExportFolder() + "/copy.html", "<html>old</html>");

    files.Answer(target);
    messages.Answer(QMessageBox::No);
    form.ExportAction()->trigger();
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].caption, "Export");
    EXPECT_EQ(files.requests[0].folder, TPrintPreviewForm::ExportFolder() + "/*.html");
    EXPECT_EQ(files.requests[0].filter, "html-files (*.html)");
    EXPECT_EQ(files.requests[0].defaultSuffix, "html");
    EXPECT_EQ(messages.Texts(),
              QStringList({"copy.html already exists.\nDo you want to replace it?"}));
    EXPECT_EQ(messages.shown[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(ReadFile(target), "<html>old</html>");

    files.Answer(target);
    messages.Answer(QMessageBox::Yes);
    form.ExportAction()->trigger();
    EXPECT_EQ(ReadFile(target), "<html>new</html>");

    // A new name is not asked about.
    messages.shown.clear();
    files.Answer(TPrintPreviewForm::ExportFolder() + "/fresh.html");
    form.ExportAction()->trigger();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ReadFile(TPrintPreviewForm::ExportFolder() + "/fresh.html"), "<html>new</html>");
}

// Print offers the program's print dialog, which tests answer like a save dialog: a
// cancel prints nothing, a file name prints the document into it.
TEST(PrintPreviewFormTest, PrintGoesThroughTheProgramsPrintDialog) {
    TFileDialogAnswers files; // the first dialog is cancelled
    TPrintPreviewForm form;
    ASSERT_TRUE(ShowPage(form, "Team roster"));
    QSignalSpy printed(form.Browser(), &TBrowserView::PrintFinished);

    form.PrintAction()->trigger();
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_TRUE(files.requests[0].print);
    EXPECT_EQ(files.requests[0].caption, "Print");
    QTest::qWait(200);
    EXPECT_EQ(printed.count(), 0);

    const QString pdf = TestEnvironment::NewFolder("printed") + "/roster.pdf";
    files.Answer(pdf);
    form.PrintAction()->trigger();
    ASSERT_EQ(files.requests.size(), 2u);
    ASSERT_TRUE(printed.wait(30000));
    EXPECT_TRUE(printed.first().first().toBool());
    EXPECT_TRUE(ReadFile(pdf).startsWith("%PDF"));
}

// Save as PDF proposes the document's title and the day, never the program's own file name.
TEST(PrintPreviewFormTest, SaveAsPdfProposesTheTitleAndTheDate) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const struct {
        const char* file;
        QByteArray html;
        QString proposed;
    } cases[] = {
        {"KIV_temp.html", "<html><head><title>Team roster</title></head><body>x</body></html>",
         "Team roster " + today + ".pdf"},
        {"~print.html", "<html><body><table><tr><td>x</td></tr></table></body></html>",
         "Document " + today + ".pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TFileDialogAnswers files; // cancels
        const QString page = WriteFile(TestEnvironment::NewFolder("page") + "/" + c.file, c.html);
        TPrintPreviewForm form;
        QSignalSpy loaded(form.Browser(), &TBrowserView::LoadFinished);
        form.ShowFile(page);
        ASSERT_TRUE(loaded.wait(10000));
        form.SaveAsPdfAction()->trigger();
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_EQ(QFileInfo(files.requests[0].folder).fileName(), c.proposed);
        EXPECT_EQ(QFileInfo(files.requests[0].folder).path(), TestEnvironment::Root() + "Export");
    }
}

TEST(DocumentExport, ProposedNames) {
    const QDate day(2024, 5, 1);
    const struct {
        QString title;
        QString name;
    } cases[] = {
        {"Phone list", "Phone list 2024-05-01"},
        {"", "Document 2024-05-01"},
        {"  \t ", "Document 2024-05-01"},
        {"../../etc/passwd", "etc passwd 2024-05-01"},
        {".hidden", "hidden 2024-05-01"},
        {"A: list? <of> \"all\" | x\\y", "A list of all x y 2024-05-01"},
        {QString::fromUtf8("Åby  roster\n"), QString::fromUtf8("Åby roster 2024-05-01")},
        {QString(300, 'x'), QString(100, 'x') + " 2024-05-01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDocumentExport::ProposedName(c.title, day), c.name) << c.title.toStdString();
}

// A page is loaded hidden, so the engine lays a long document out once at its end; the
// page shows as soon as it is loaded, and a browser shown later shows it then.
TEST(PrintPreviewFormTest, ABrowserLoadsItsPageHiddenAndShowsItOnceLoaded) {
    const QString page = WriteFile(TestEnvironment::NewFolder("page") + "/page.html",
                                   "<html><body><p>Hello</p></body></html>");
    QWidget window;
    window.resize(400, 300);
    TBrowserView shown(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy loaded(&shown, &TBrowserView::LoadFinished);
    shown.NavigateToFile(page);
    EXPECT_FALSE(shown.View()->page()->isVisible());
    EXPECT_FALSE(shown.HasLoaded(QUrl::fromLocalFile(page)));
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_TRUE(shown.View()->page()->isVisible());
    EXPECT_TRUE(shown.HasLoaded(QUrl::fromLocalFile(page)));
    EXPECT_FALSE(shown.HasLoaded(QUrl::fromLocalFile(page + ".other")));

    QWidget laterWindow;
    laterWindow.resize(400, 300);
    TBrowserView later(&laterWindow);
    QSignalSpy laterLoaded(&later, &TBrowserView::LoadFinished);
    later.NavigateToFile(page);
    ASSERT_TRUE(laterLoaded.wait(10000));
    EXPECT_FALSE(later.View()->page()->isVisible());
    laterWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&laterWindow));
    EXPECT_TRUE(later.View()->page()->isVisible());
}

// The preview of a page a browser has loaded shows that very page (nothing is loaded or
// laid out again) at the browser's width, prints it, and gives it back when it closes.
TEST(PrintPreviewFormTest, ThePreviewOfALoadedPageShowsThatPageAndGivesItBack) {
    TFileDialogAnswers files;
    const QString file = WriteFile(TestEnvironment::NewFolder("page") + "/KIV_temp.html",
                                   "<html><body><p>Team roster</p></body></html>");
    const QUrl url = QUrl::fromLocalFile(file);
    QWidget parent;
    parent.show();
    TBrowserView shown(&parent);
    shown.resize(830, 400);
    QSignalSpy loaded(&shown, &TBrowserView::LoadFinished);
    shown.NavigateToFile(file);
    ASSERT_TRUE(loaded.wait(10000));
    QWebEnginePage* page = shown.View()->page();

    const QString pdf = TestEnvironment::NewFolder("printed") + "/roster.pdf";
    bool previewed = false;
    WhenModal<TPrintPreviewForm>([&](TPrintPreviewForm* form) {
        previewed = true;
        EXPECT_EQ(form->FileName(), file);
        EXPECT_EQ(form->Browser()->View()->page(), page);
        EXPECT_EQ(form->Browser()->Url(), url);
        EXPECT_EQ(form->Browser()->width(), shown.width());
        // Meanwhile the browser shows an empty page of the same locked-down profile.
        EXPECT_NE(shown.View()->page(), page);
        EXPECT_EQ(shown.View()->page()->profile(), page->profile());
        EXPECT_FALSE(shown.View()->page()->settings()->testAttribute(
            QWebEngineSettings::JavascriptEnabled));
        QSignalSpy printed(form->Browser(), &TBrowserView::PrintFinished);
        files.Answer(pdf);
        form->PrintAction()->trigger();
        EXPECT_TRUE(printed.wait(30000));
        form->reject();
    });
    EXPECT_EQ(ShowPrintPreviewOf(shown, file, &parent), QDialog::Rejected);
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(ReadFile(pdf).startsWith("%PDF"));
    EXPECT_EQ(shown.View()->page(), page);
    EXPECT_TRUE(shown.HasLoaded(url));
}

// Whichever of the two goes first, the page is back with its owner or gone with it, and a
// new load of the owner's takes it back.
TEST(PrintPreviewFormTest, ALentPageGoesBackWhicheverViewGoesFirst) {
    const QString file = WriteFile(TestEnvironment::NewFolder("page") + "/page.html",
                                   "<html><body><p>Hello</p></body></html>");
    auto owner = std::make_unique<TBrowserView>();
    QSignalSpy loaded(owner.get(), &TBrowserView::LoadFinished);
    owner->NavigateToFile(file);
    ASSERT_TRUE(loaded.wait(10000));
    QWebEnginePage* page = owner->View()->page();
    {
        TBrowserView borrower;
        borrower.BorrowPage(*owner);
        EXPECT_EQ(borrower.View()->page(), page);
        EXPECT_EQ(borrower.Url(), QUrl::fromLocalFile(file));
    }
    EXPECT_EQ(owner->View()->page(), page);

    TBrowserView borrower;
    borrower.BorrowPage(*owner);
    ASSERT_EQ(borrower.View()->page(), page);
    loaded.clear();
    owner->NavigateToFile(file);
    EXPECT_EQ(owner->View()->page(), page);
    EXPECT_NE(borrower.View()->page(), page);
    ASSERT_TRUE(loaded.wait(10000));

    borrower.BorrowPage(*owner);
    ASSERT_EQ(borrower.View()->page(), page);
    owner.reset();
    EXPECT_NE(borrower.View()->page(), nullptr);
    EXPECT_TRUE(borrower.Url().isEmpty() || borrower.Url() == QUrl("about:blank"));
}

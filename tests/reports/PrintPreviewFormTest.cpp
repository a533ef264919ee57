#include "reports/PrintPreviewForm.h"
#include "platform/PalvaneError.h"
#include "reports/BrowserView.h"

#include "support/GuiTestHelpers.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

using GuiTestHelpers::WhenModal;
using TestFiles::ReadFile;
using TestFiles::WriteFile;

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
    WhenModal([&](QWidget* modal) {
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
    WhenModal([&](QWidget* modal) {
        title = modal->windowTitle();
        qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(ShowPrintPreview(TestEnvironment::Root() + "no such file.html"), QDialog::Rejected);
    EXPECT_EQ(title, "Print Preview");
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

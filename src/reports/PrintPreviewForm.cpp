#include "reports/PrintPreviewForm.h"

#include "app/Paths.h"
#include "platform/SafeFileWriter.h"
#include "reports/BrowserView.h"
#include "reports/DocumentExport.h"
#include "shell/DataModule1.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>

TPrintPreviewForm::TPrintPreviewForm(QWidget* parent)
    : QDialog(parent), m_browser(new TBrowserView(this)),
      m_printAction(new QAction(TDataModule1::Icon("print16"), tr("Print"), this)),
      m_exportAction(new QAction(TDataModule1::Icon("export16"), tr("Export"), this)),
      m_pdfAction(new QAction(TDataModule1::Icon("pdf16"), tr("Save as PDF..."), this)) {
    setObjectName("PrintPreviewForm");
    setWindowTitle(tr("Print Preview"));
    setMinimumSize(300, 400);
    resize(700, 600);

    m_printAction->setObjectName("PrintAction");
    m_printAction->setToolTip(tr("Print"));
    m_printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(m_printAction, &QAction::triggered, this, &TPrintPreviewForm::PrintActionExecute);
    m_exportAction->setObjectName("ExportAction");
    m_exportAction->setToolTip(tr("Export Document"));
    connect(m_exportAction, &QAction::triggered, this, &TPrintPreviewForm::ExportActionExecute);

    m_pdfAction->setObjectName("SaveAsPdfAction");
    m_pdfAction->setToolTip(tr("Save the document as a PDF file"));
    connect(m_pdfAction, &QAction::triggered, this,
            [this] { TDocumentExport::SaveAsPdf(*m_browser, TPaths::DataRoot() + "Export", this); });

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->addAction(m_printAction);
    toolBar->addAction(m_exportAction);
    toolBar->addAction(m_pdfAction);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName("CloseButton");
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The page takes the keys while it has the focus; Escape still closes the window.
    auto* closeAction = new QAction(this);
    closeAction->setObjectName("CloseAction");
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);
    addAction(closeAction);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(m_browser, 1);
    layout->addWidget(buttons);
}

void TPrintPreviewForm::ShowFile(const QString& fileName) {
    m_fileName = fileName;
    m_browser->NavigateToFile(fileName);
}

void TPrintPreviewForm::ShowPageOf(TBrowserView& shown, const QString& fileName) {
    m_fileName = fileName;
    layout()->activate();
    resize(width() + shown.width() - m_browser->width(), height());
    m_browser->BorrowPage(shown);
}

void TPrintPreviewForm::done(int result) {
    m_browser->ReturnPage(); // the page shows where it came from again at once
    QDialog::done(result);
}

QString TPrintPreviewForm::ExportFolder() {
    return TPaths::DataRoot() + "Export/html";
}

bool TPrintPreviewForm::ExportTo(const QString& target) const {
    // Check the source first, so a failed copy never costs the user an existing file.
    if (!QFile::exists(m_fileName))
        return false;
    return TSafeFileWriter::CopyFile(m_fileName, target, true);
}

void TPrintPreviewForm::PrintActionExecute() {
    m_browser->PrintWithDialog();
}

void TPrintPreviewForm::ExportActionExecute() {
    const QString folder = ExportFolder();
    QDir().mkpath(folder);
    TFileDialogs::TRequest request;
    request.caption = tr("Export");
    request.folder = folder + QStringLiteral("/*.html"); // the name field shows "*.html"
    request.filter = tr("html-files (*.html)");
    request.defaultSuffix = QStringLiteral("html");
    const QString target = TDocumentExport::AskFileName(request, this);
    if (target.isEmpty())
        return;
    // A copy that cannot be written throws: the user is told and the old file stays.
    ExportTo(target);
}

bool TPrintPreviewForm::LoadWithProgress(const QString& fileName) {
    QProgressDialog progress(tr("Preparing the print preview..."), tr("Cancel"), 0, 100,
                             parentWidget());
    progress.setObjectName("PreviewProgress");
    progress.setWindowTitle(tr("Print Preview"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QEventLoop waiting;
    bool loaded = false;
    connect(m_browser, &TBrowserView::LoadFinished, &waiting, [&] {
        loaded = true;
        waiting.quit();
    });
    connect(m_browser->View(), &QWebEngineView::loadProgress, &progress,
            [&progress](int percent) { progress.setValue(std::min(percent, 99)); });
    connect(&progress, &QProgressDialog::canceled, &waiting, &QEventLoop::quit);
    ShowFile(fileName);
    // From here the window shows after its minimum duration. A modal progress window
    // handles events in setValue, so Cancel may come before the wait starts.
    progress.setValue(0);
    if (!loaded && !progress.wasCanceled())
        waiting.exec();
    if (loaded && !progress.wasCanceled())
        return true;
    m_browser->Stop();
    return false;
}

int ShowPrintPreview(const QString& fileName, QWidget* parent) {
    TPrintPreviewForm form(parent);
    // A long document takes a while to lay out: the preview opens once it is ready, the
    // progress window with its Cancel shown meanwhile.
    if (!form.LoadWithProgress(fileName))
        return QDialog::Rejected;
    return form.exec();
}

int ShowPrintPreviewOf(TBrowserView& shown, const QString& fileName, QWidget* parent) {
    TPrintPreviewForm form(parent);
    form.ShowPageOf(shown, fileName);
    return form.exec();
}

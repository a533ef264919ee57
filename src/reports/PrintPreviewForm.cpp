#include "reports/PrintPreviewForm.h"

#include "app/Paths.h"
#include "platform/SafeFileWriter.h"
#include "reports/BrowserView.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

TPrintPreviewForm::TPrintPreviewForm(QWidget* parent)
    : QDialog(parent), m_browser(new TBrowserView(this)),
      m_printAction(new QAction(tr("Print"), this)),
      m_exportAction(new QAction(tr("Export"), this)) {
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

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(m_printAction);
    toolBar->addAction(m_exportAction);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName("CloseButton");
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(m_browser, 1);
    layout->addWidget(buttons);
}

void TPrintPreviewForm::ShowFile(const QString& fileName) {
    m_fileName = fileName;
    m_browser->NavigateToFile(fileName);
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
    QFileDialog dialog(this, tr("Export"), folder, tr("html-files (*.html)"));
    dialog.setObjectName("ExportDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix("html");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A copy that cannot be written throws: the user is told and the old file stays.
    ExportTo(dialog.selectedFiles().constFirst());
}

int ShowPrintPreview(const QString& fileName, QWidget* parent) {
    TPrintPreviewForm form(parent);
    form.ShowFile(fileName);
    return form.exec();
}

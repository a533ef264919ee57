#include "reports/BrowserView.h"

#include "exchange/ExportFile.h"
#include "shell/FileDialogs.h"
#include "shell/MessageDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

TBrowserView::TBrowserView(QWidget* parent) : QWidget(parent), m_view(new QWebEngineView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadFinished, this, &TBrowserView::LoadFinished);
    connect(m_view, &QWebEngineView::printFinished, this, [this](bool ok) {
        m_printer.reset();
        emit PrintFinished(ok);
    });
}

TBrowserView::~TBrowserView() = default;

void TBrowserView::NavigateToFile(const QString& fileName) {
    Navigate(QUrl::fromLocalFile(fileName));
}

void TBrowserView::Navigate(const QUrl& url) {
    m_view->load(url);
}

QUrl TBrowserView::Url() const {
    return m_view->url();
}

void TBrowserView::PrintWithDialog() {
    if (m_printer)
        return; // a job is still running
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_printer = std::move(printer);
    m_view->print(m_printer.get());
}

void TBrowserView::SaveAsPdfWithDialog(const QString& folder) {
    QDir().mkpath(folder);
    QString suggested = QFileInfo(Url().toLocalFile()).completeBaseName();
    if (suggested.isEmpty())
        suggested = QStringLiteral("document");
    TFileDialogs::TRequest request;
    request.save = true;
    request.caption = tr("Save as PDF");
    request.folder = QDir(folder).filePath(suggested + QStringLiteral(".pdf"));
    request.filter = tr("PDF files (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString fileName = TFileDialogs::GetSaveFileName(request, this);
    if (!fileName.isEmpty())
        SaveAsPdf(fileName);
}

void TBrowserView::SaveAsPdf(const QString& fileName) {
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    QPointer<TBrowserView> self(this);
    // The engine hands the bytes over; the file is written by the program's own safe write.
    m_view->page()->printToPdf(
        [self, fileName](const QByteArray& pdf) {
            if (!self)
                return;
            bool ok = !pdf.isEmpty();
            QString reason = tr("The document could not be turned into a PDF.");
            if (ok) {
                try {
                    ExportFile::Write(fileName, pdf);
                } catch (const std::exception& error) {
                    ok = false;
                    reason = TMessageDialogs::MessageOf(error);
                }
            }
            if (!ok)
                TMessageDialogs::ShowMessage(
                    tr("Could not save \"%1\".").arg(QDir::toNativeSeparators(fileName)) +
                        QLatin1Char('\n') + reason,
                    self);
            emit self->PdfSaved(fileName, ok);
        },
        layout);
}

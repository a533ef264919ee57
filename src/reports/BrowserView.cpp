#include "reports/BrowserView.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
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

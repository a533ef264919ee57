#include "reports/BrowserView.h"

#include "app/Journal.h"
#include "exchange/ExportFile.h"
#include "reports/RequestGuard.h"
#include "shell/Desktop.h"
#include "shell/FileDialogs.h"
#include "shell/MessageDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <functional>

namespace {

// Hands a clicked link to a web address over instead of following it.
class TLinkPage : public QWebEnginePage {
public:
    TLinkPage(QWebEngineProfile* profile, QObject* parent, std::function<void(const QUrl&)> open)
        : QWebEnginePage(profile, parent), m_open(std::move(open)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        const QString scheme = url.scheme().toLower();
        if (type == NavigationTypeLinkClicked && isMainFrame &&
            (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
             scheme == QLatin1String("mailto"))) {
            m_open(url);
            return false;
        }
        return true; // the guard decides what may load
    }

private:
    std::function<void(const QUrl&)> m_open;
};

void LockDown(QWebEngineSettings* settings) {
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
}

} // namespace

TBrowserView::TBrowserView(QWidget* parent)
    : QWidget(parent), m_profile(new QWebEngineProfile(this)), m_guard(new TRequestGuard(this)),
      m_view(new QWebEngineView(this)) {
    // An off-the-record profile of its own: nothing is kept on disk, no other page shares it.
    m_profile->setUrlRequestInterceptor(m_guard);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    LockDown(m_profile->settings());
    m_page = NewPage();
    m_view->setPage(m_page);
    connect(m_guard, &TRequestGuard::Refused, this, &TBrowserView::RequestRefusedByGuard);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadStarted, this, [this] { m_loaded = false; });
    connect(m_view, &QWebEngineView::loadFinished, this, &TBrowserView::LoadDone);
    connect(m_view, &QWebEngineView::printFinished, this, [this](bool ok) {
        m_printer.reset();
        emit PrintFinished(ok);
    });
}

TBrowserView::~TBrowserView() {
    ReturnPage();
    if (m_borrower)
        m_borrower->ReturnPage();
    // The pages must go before their profile.
    delete m_view;
    delete m_page;
    delete m_standIn;
}

// Owned by this widget, not by the view, so that it may be shown in another view.
QWebEnginePage* TBrowserView::NewPage() {
    auto* page = new TLinkPage(m_profile, this, [this](const QUrl& url) { OpenExternalLink(url); });
    LockDown(page->settings());
    return page;
}

void TBrowserView::LoadDone(bool ok) {
    m_loaded = ok;
    if (m_view->page() == m_page)
        m_page->setVisible(m_view->isVisible());
    emit LoadFinished(ok);
}

void TBrowserView::NavigateToFile(const QString& fileName) {
    m_guard->SetFolder(QFileInfo(fileName).absolutePath());
    Navigate(QUrl::fromLocalFile(fileName));
}

void TBrowserView::AllowFilesOfTheFolder() {
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls,
                                             true);
}

void TBrowserView::RequestRefusedByGuard(const QUrl& url) {
    m_refused.append(url);
    WriteJournal(QStringLiteral("Browser: refused to load %1").arg(url.toDisplayString()), 5);
    emit RequestRefused(url);
}

void TBrowserView::OpenExternalLink(const QUrl& url) {
    TDesktop::OpenUrlOrTell(url, this);
}

void TBrowserView::Navigate(const QUrl& url) {
    ReturnPage();
    if (m_borrower)
        m_borrower->ReturnPage();
    // Shown, the engine lays the page out again for every part of the file it has read, and
    // a long table costs that much each time; hidden, it does so once, at the end.
    m_loaded = false;
    m_page->setVisible(false);
    m_page->load(url);
}

QUrl TBrowserView::Url() const {
    return m_view->url();
}

void TBrowserView::Stop() {
    // A stopped load may never report its end: the page shows again here.
    m_view->stop();
    m_loaded = false;
    if (m_view->page() == m_page)
        m_page->setVisible(m_view->isVisible());
}

bool TBrowserView::HasLoaded(const QUrl& url) const {
    return m_loaded && m_view->url() == url;
}

void TBrowserView::BorrowPage(TBrowserView& owner) {
    ReturnPage();
    if (&owner == this || owner.m_borrower || owner.m_lender)
        return;
    // The page goes straight from view to view (one left without a view for a while does
    // not survive a second move), and the owner's view gets an empty page of its own
    // profile at once: a view without a page makes one of the engine's default profile,
    // which nothing guards.
    if (!owner.m_standIn)
        owner.m_standIn = owner.NewPage();
    m_view->setPage(owner.m_page);
    owner.m_view->setPage(owner.m_standIn);
    owner.m_borrower = this;
    m_lender = &owner;
}

void TBrowserView::ReturnPage() {
    if (m_view->page() == m_page)
        return;
    if (m_lender) {
        m_lender->m_view->setPage(m_lender->m_page);
        m_lender->m_borrower = nullptr;
    }
    m_view->setPage(m_page);
    m_lender = nullptr;
}

void TBrowserView::PrintWithDialog() {
    if (m_printer)
        return; // a job is still running
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    TFileDialogs::TRequest request;
    request.caption = tr("Print");
    request.filter = tr("PDF files (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    if (!TFileDialogs::SetUpPrinter(*printer, request, this))
        return;
    m_printer = std::move(printer);
    m_view->print(m_printer.get());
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

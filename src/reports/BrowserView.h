#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <QPointer>

#include <memory>

class QPrinter;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class TRequestGuard;

// The program's one embedded browser: shows a local HTML file and prints it. Everything
// that needs a web view goes through this widget, so the engine is set up in one place.
// The documents come from templates that may have been downloaded, so the page runs no
// script and loads nothing but its own folder's files, the program's resources and data:
// URLs; every other request is refused and written to the journal. A link the user
// clicks to a web address opens in the desktop's browser.
class TBrowserView : public QWidget {
    Q_OBJECT
public:
    explicit TBrowserView(QWidget* parent = nullptr);
    ~TBrowserView() override;

    // Shows the local file, which may load the files of its folder; a missing file shows
    // the engine's own error page.
    void NavigateToFile(const QString& fileName);
    // For shipped pages (the guide) only: the page may load the other files of its folder
    // (its style sheet, pictures). The guard still refuses everything outside it.
    void AllowFilesOfTheFolder();

    // Anything but a file in the allowed folder, the resources, data: or about:blank is
    // refused. While a page loads the engine keeps it hidden, so a long document is laid
    // out once when it is complete, not again for every part that arrives.
    void Navigate(const QUrl& url);
    QUrl Url() const;
    // Stops a load; what has come of the page shows.
    void Stop();
    // Whether the last load finished and showed url.
    bool HasLoaded(const QUrl& url) const;

    // Shows the page of owner, as owner laid it out (no new load), until ReturnPage() or
    // until either view goes; owner shows an empty page of its own meanwhile. The page
    // keeps owner's profile, guard and settings.
    void BorrowPage(TBrowserView& owner);
    void ReturnPage();

    // Offers the print dialog and prints the shown document when the user confirms.
    void PrintWithDialog();

    // Saves the shown document as an A4 PDF, replacing the file whole or not at all;
    // PdfSaved tells the outcome.
    void SaveAsPdf(const QString& fileName);

    QWebEngineView* View() const { return m_view; }

    // The requests refused since the view was made, oldest first.
    const QList<QUrl>& Refused() const { return m_refused; }

signals:
    void RequestRefused(const QUrl& url);
    void PdfSaved(const QString& fileName, bool ok);
    void LoadFinished(bool ok);
    void PrintFinished(bool ok);

private:
    void RequestRefusedByGuard(const QUrl& url);
    void OpenExternalLink(const QUrl& url);
    QWebEnginePage* NewPage();
    void LoadDone(bool ok);

    QWebEngineProfile* m_profile; // the view's own, so its guard sees only its requests
    TRequestGuard* m_guard;
    QList<QUrl> m_refused;
    QWebEngineView* m_view;
    QWebEnginePage* m_page; // this view's own
    QWebEnginePage* m_standIn = nullptr; // shown while m_page is lent
    bool m_loaded = false;
    QPointer<TBrowserView> m_lender;   // whose page this view shows
    QPointer<TBrowserView> m_borrower; // who shows this view's page
    // The engine prints asynchronously; the printer must outlive the job.
    std::unique_ptr<QPrinter> m_printer;
};

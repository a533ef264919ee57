#pragma once

#include <QUrl>
#include <QWidget>

#include <memory>

class QPrinter;
class QWebEngineView;

// The program's one embedded browser: shows a local HTML file and prints it. Everything
// that needs a web view goes through this widget, so the engine is set up in one place.
class TBrowserView : public QWidget {
    Q_OBJECT
public:
    explicit TBrowserView(QWidget* parent = nullptr);
    ~TBrowserView() override;

    // Shows the local file; a missing file shows the engine's own error page.
    void NavigateToFile(const QString& fileName);
    void Navigate(const QUrl& url);
    QUrl Url() const;

    // Offers the print dialog and prints the shown document when the user confirms.
    void PrintWithDialog();

    // Asks for a PDF file name (starting in folder) and saves the shown document there.
    void SaveAsPdfWithDialog(const QString& folder);
    // Saves the shown document as an A4 PDF, replacing the file whole or not at all;
    // PdfSaved tells the outcome.
    void SaveAsPdf(const QString& fileName);

    QWebEngineView* View() const { return m_view; }

signals:
    void PdfSaved(const QString& fileName, bool ok);
    void LoadFinished(bool ok);
    void PrintFinished(bool ok);

private:
    QWebEngineView* m_view;
    // The engine prints asynchronously; the printer must outlive the job.
    std::unique_ptr<QPrinter> m_printer;
};

#pragma once

#include <QDialog>

class QAction;
class TBrowserView;

// "Print Preview": shows one HTML file, prints it through the print dialog and saves
// copies of it below the data root's Export/html folder.
class TPrintPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintPreviewForm(QWidget* parent = nullptr);

    // Remembers the file and lets the browser show it; the file need not exist.
    void ShowFile(const QString& fileName);
    // ShowFile, then waits until the browser has loaded it, with a progress window
    // ("PreviewProgress") after half a second; false when its Cancel stopped the load.
    bool LoadWithProgress(const QString& fileName);
    const QString& FileName() const { return m_fileName; }
    // Shows the page shown holds (fileName, already loaded and laid out there) without
    // loading it again; the preview's browser gets shown's width, so the engine need not
    // lay the page out anew. The page goes back when the preview closes.
    void ShowPageOf(TBrowserView& shown, const QString& fileName);

    // Export/html below the data root, where the save dialog starts.
    static QString ExportFolder();
    // Copies the shown file's bytes to target, replacing it; false when the shown file is
    // gone. Throws EPalvaneError when the copy cannot be written (the old target stays).
    bool ExportTo(const QString& target) const;

    TBrowserView* Browser() const { return m_browser; }
    QAction* PrintAction() const { return m_printAction; }
    QAction* ExportAction() const { return m_exportAction; }
    QAction* SaveAsPdfAction() const { return m_pdfAction; }

protected:
    void done(int result) override;

private:
    void PrintActionExecute();
    void ExportActionExecute();

    QString m_fileName;
    TBrowserView* m_browser;
    QAction* m_printAction;
    QAction* m_exportAction;
    QAction* m_pdfAction;
};

// Shows the file modally in a fresh preview once it is loaded and gives the dialog's
// result; Rejected when the load was cancelled.
int ShowPrintPreview(const QString& fileName, QWidget* parent = nullptr);
// Shows the page of shown (its file fileName) modally in a fresh preview, as shown has
// laid it out, and gives the dialog's result.
int ShowPrintPreviewOf(TBrowserView& shown, const QString& fileName, QWidget* parent = nullptr);

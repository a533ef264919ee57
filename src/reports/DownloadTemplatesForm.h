#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TTemplateDownloader;

// "Download Document Templates": the templates of the server's list that are missing
// here or newer there, each with a check mark; "Download" stores the checked ones.
class TDownloadTemplatesForm : public QDialog {
    Q_OBJECT
public:
    explicit TDownloadTemplatesForm(TTemplateDownloader& downloader, QWidget* parent = nullptr);

    // Fills the list from the downloader's entries and the status line.
    void ListEntries();
    // Inverts the check mark of the row.
    void ToggleRow(QTreeWidgetItem* item);

    QTreeWidget* DocTreeList = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* DownloadButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RowClicked(QTreeWidgetItem* item);

    TTemplateDownloader& m_downloader;
    QTreeWidgetItem* m_lastFocused = nullptr;
};

// Reads the template server's list, shows the dialog and downloads the checked
// templates on "Download". Gives QDialog::Rejected without a dialog when the list cannot
// be read.
int ShowDownloadTemplates(QWidget* parent = nullptr);
// The same against the given server and data root (the tests' local server).
int ShowDownloadTemplates(TTemplateDownloader& downloader, QWidget* parent);

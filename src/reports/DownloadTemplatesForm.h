#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKIVRegistry;
class TTemplateDownloader;

// "Download Document Templates": the template server's address, which can be changed
// here, and the templates of its list that are missing here or newer there, each with a
// check mark; "Download" stores the checked ones.
class TDownloadTemplatesForm : public QDialog {
    Q_OBJECT
public:
    // A changed server address is kept in the registry.
    TDownloadTemplatesForm(TKIVRegistry& registry, TTemplateDownloader& downloader,
                           QWidget* parent = nullptr);

    // Reads the server's list (with a progress window whose Cancel stops it) and lists
    // it; when it cannot be read the status line says why. False then.
    bool ReadList();
    // Fills the list from the downloader's entries and the status line.
    void ListEntries();
    // Inverts the check mark of the row.
    void ToggleRow(QTreeWidgetItem* item);
    // Takes the address of ServerEdit: stores it in the settings and reads its list. An
    // address that cannot be one is refused with a message and nothing changes.
    void ConnectClicked();

    QLineEdit* ServerEdit = nullptr;
    QPushButton* ConnectButton = nullptr;
    QTreeWidget* DocTreeList = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* DownloadButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RowClicked(QTreeWidgetItem* item);
    void ShowFailure(const QString& text);

    TKIVRegistry& m_registry;
    TTemplateDownloader& m_downloader;
    QTreeWidgetItem* m_lastFocused = nullptr;
};

// Shows the dialog with the list of the server named in the registry and downloads the
// checked templates on "Download".
int ShowDownloadTemplates(TKIVRegistry& registry, QWidget* parent);
// The same against the given server and data root (the tests' local server).
int ShowDownloadTemplates(TKIVRegistry& registry, TTemplateDownloader& downloader, QWidget* parent);
// The same with the global context's registry, for old callers.
int ShowDownloadTemplates(QWidget* parent = nullptr);

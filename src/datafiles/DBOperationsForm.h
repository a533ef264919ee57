#pragma once

#include "platform/PasswordStore.h"
#include "store/KIVDatabase.h"
#include "store/ServerEntries.h"

#include <QDialog>

#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class TDatabaseCatalogue;
class TKIVRegistry;
class TProgress;
struct TContext;

// "Database Operations": the databases of the catalogue, then the club servers of the
// settings, with New, Connect to a Club Server, Upload to Server, Rename and Delete; Open
// closes the dialog with OK and the caller opens the selected database. Rename and Delete
// of a server only change the list: the database on the server stays as it is.
class TDBOperationsForm : public QDialog {
    Q_OBJECT
public:
    // The catalogue closes and opens the active database again when it is renamed.
    // The server entries are those of the settings store.
    TDBOperationsForm(TDatabaseCatalogue& catalogue, const TKIVRegistry& registry,
                      QWidget* parent = nullptr);
    ~TDBOperationsForm() override;

    // Reads the folder and the servers again and rebuilds the rows; selects the file of
    // that path or the server of that address text, if any.
    void FillList(const QString& selectPath = QString());
    const TKIVDatabaseList& Entries() const { return m_entries; }
    const std::vector<TServerEntries::TEntry>& Servers() const { return m_servers; }
    // The file entry of the selected row, or nullptr (also for a server's row).
    const TKIVDatabase* SelectedEntry() const;
    // The server entry of the selected row, or nullptr.
    const TServerEntries::TEntry* SelectedServer() const;
    // Selects the row of the file with that name; false when there is none.
    bool SelectFile(const QString& fileName);
    // True once the active database was renamed (closed and opened again).
    bool ActiveDatabaseChanged() const { return m_activeChanged; }
    // Offers Upload to Server for the open local database (empty: none is open, or the
    // open one is on a server), showing the copy in the progress window.
    void SetUploadSource(const QString& localDatabase, TProgress* progress);

    QTreeWidget* DBTreeList = nullptr;
    QLabel* DescriptionTextLabel = nullptr;
    QPushButton* NewButton = nullptr;
    QPushButton* ConnectServerButton = nullptr;
    QPushButton* UploadButton = nullptr;
    QPushButton* RenameButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* OpenButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* NewAction = nullptr;
    QAction* ConnectServerAction = nullptr;
    QAction* UploadAction = nullptr;
    QAction* RenameAction = nullptr;
    QAction* DeleteAction = nullptr;

    void DBTreeListDblClick();
    void DBTreeListChangeNode();
    void NewActionExecute();
    void ConnectServerActionExecute();
    // Copies the open local database into the selected server database (or one chosen in
    // a small dialog), which must be empty; then offers to open it.
    void UploadActionExecute();
    void RenameActionExecute();
    void DeleteActionExecute();

    static constexpr const char* Description =
        "Select the database you want to manage and click Open. Click New to add a new "
        "database or click Rename to rename the selected database. ";

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RenameServer(const TServerEntries::TEntry& entry);
    void DeleteServer(const TServerEntries::TEntry& entry);
    // The server to upload to: the selected one, else one chosen among the servers;
    // nothing when the user cancels.
    std::optional<TServerEntries::TEntry> UploadTarget();
    void UpdateUploadAction();

    TDatabaseCatalogue& m_catalogue;
    TServerEntries m_serverList;
    TPasswordStore m_passwords;
    TKIVDatabaseList m_entries;
    std::vector<TServerEntries::TEntry> m_servers;
    QString m_uploadSource;
    TProgress* m_progress = nullptr;
    bool m_activeChanged = false;
    bool m_centred = false;
};

// The dialog on the context's catalogue, then opening the chosen database with the
// context's progress window and evDatabaseOpened on its main dispatcher. True when
// something changed (a database opened, the active one renamed). A file that cannot be
// opened is reported; the open database stays.
bool ShowDatabaseOperations(const TContext& context, QWidget* parent);
// Copies the open database of the context's store to a file chosen in the save dialog;
// true when a copy was written.
bool BackupDatabase(const TContext& context, QWidget* parent);
// Copies a chosen Palvane database into the catalogue, opens it, tells the views
// (evUpdateAll) and then the user; true when it did.
bool RestoreDatabase(const TContext& context, QWidget* parent);

// The same on the program's global context; false without a data store.
bool ShowDatabaseOperations(QWidget* parent = nullptr);
bool BackupDatabase(QWidget* parent = nullptr);
bool RestoreDatabase(QWidget* parent = nullptr);

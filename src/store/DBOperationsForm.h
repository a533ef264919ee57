#pragma once

#include "store/KIVDatabase.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class TDataBaseDataModule;

// "Database Operations": the database files of the data folder, with New, Rename and
// Delete; Open closes the dialog with OK and the caller opens the selected file.
class TDBOperationsForm : public QDialog {
    Q_OBJECT
public:
    // store: closed and opened again when the active database is renamed (may be null).
    explicit TDBOperationsForm(TDataBaseDataModule* store, QWidget* parent = nullptr);
    ~TDBOperationsForm() override;

    // Reads the folder again and rebuilds the rows; selects the file of that path, if any.
    void FillList(const QString& selectPath = QString());
    const TKIVDatabaseList& Entries() const { return m_entries; }
    // The entry of the selected row, or nullptr.
    const TKIVDatabase* SelectedEntry() const;
    // Selects the row of the file with that name; false when there is none.
    bool SelectFile(const QString& fileName);
    // True once the active database was renamed (closed and opened again).
    bool ActiveDatabaseChanged() const { return m_activeChanged; }

    QTreeWidget* DBTreeList = nullptr;
    QLabel* DescriptionTextLabel = nullptr;
    QPushButton* NewButton = nullptr;
    QPushButton* RenameButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* OpenButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* NewAction = nullptr;
    QAction* RenameAction = nullptr;
    QAction* DeleteAction = nullptr;

    void DBTreeListDblClick();
    void DBTreeListChangeNode();
    void NewActionExecute();
    void RenameActionExecute();
    void DeleteActionExecute();

    static constexpr const char* Description =
        "Select the database you want to manage and click Open. Click New to add a new "
        "database or click Rename to rename the selected database. ";

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDataBaseDataModule* m_store;
    TKIVDatabaseList m_entries;
    bool m_activeChanged = false;
    bool m_centred = false;
};

// The dialog, then opening the chosen database with the progress window and
// evDatabaseOpened. True when something changed (a database opened, the active one
// renamed). A file that cannot be opened is reported; the open database stays.
bool ShowDatabaseOperations(TDataBaseDataModule* store, QWidget* parent);
// On the global context's data store.
bool ShowDatabaseOperations(QWidget* parent = nullptr);

// Copies the open database to a file chosen in the save dialog; true when a copy was
// written.
bool BackupDatabase(QWidget* parent = nullptr);
// Copies a chosen Palvane database into the data folder, opens it, tells the views
// (evUpdateAll) and then the user; true when it did.
bool RestoreDatabase(QWidget* parent = nullptr);

#pragma once

#include "refdata/ReferenceManagementForm.h"

#include <vector>

class QTreeWidgetItem;

// One entry of a flat reference list as the management dialog holds it.
struct TReferenceRow {
    int id = 0;
    QString name;
    QString abbreviation;
    bool visible = false;
    bool removable = true;
    bool inUse = false;
    int version = 0;            // the row's version as read
    bool storedVisible = false; // the flag as read (FillList sets it)
};

// A management dialog over a flat list with a visible check box per entry. The check
// boxes change the flags in memory only: a click on the focused row or on its check box,
// or the space bar, toggles the flag of an entry that nothing uses. OK writes every
// entry whose flag changed back, only over the version read (another official's change
// meanwhile is asked about); Cancel, and every re-read of the list, drops the changes.
// Removal is refused for the entries the table protects and for those still in use.
class TReferenceListForm : public TReferenceManagementForm {
    Q_OBJECT
public:
    // Which column shows what; -1 for none.
    struct TColumns {
        QStringList headers;
        int visible = 0;
        int name = 1;
        int abbreviation = -1;
    };

    TReferenceListForm(TReferenceStore& store, const TTexts& texts, const TColumns& columns,
                       QWidget* parent = nullptr);

    void NewActionExecute() override;
    void ModifyActionExecute() override;
    void RemoveActionExecute() override;
    // Opens the entry under the item, or a new one without.
    void TreeListDblClick(QTreeWidgetItem* item);
    // Toggles the focused entry's flag unless it is in use.
    void ToggleFocused();

    // Reads the list again from the store, keeping the focused entry.
    void FillList();
    const std::vector<TReferenceRow>& Rows() const { return m_rows; }
    // The focused entry, or nullptr.
    const TReferenceRow* FocusedRow() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The table's rows in list order.
    virtual std::vector<TReferenceRow> ReadRows() = 0;
    virtual void WriteRow(const TReferenceRow& row) = 0;
    // rowVersion 0 deletes without the version check.
    virtual void DeleteRow(int id, int rowVersion) = 0;
    virtual TReferenceUses CountUses(int id) = 0;
    // The entry dialog on an entry, or a new one for -1.
    virtual int OpenEditor(int id) = 0;
    // True for entries the table never lets go.
    virtual bool IsProtected(const TReferenceRow& row) const = 0;
    // The message for a protected entry; nothing is shown when it is empty.
    virtual QString ProtectedText(const TReferenceRow& row) const = 0;
    virtual QString RemovalQuestion(const QString& quotedName) const = 0;
    // "No country selected." and the like.
    virtual QString NoSelectionText() const = 0;
    // The table's entry in the refusal text: "country", "contact type" ...
    virtual QString EntryKind() const = 0;
    // After every fill and focus change.
    virtual void FocusChanged() {}
    void Reread() override { ReloadKeepingFlags(-1); }

private:
    void ShowRow(QTreeWidgetItem* item, const TReferenceRow& row) const;
    TReferenceRow* Focused();
    // Reads the list again after a save met another's change: the other rows keep the
    // flags the user set and had not saved yet.
    void ReloadKeepingFlags(int conflictId);

    TColumns m_columns;
    std::vector<TReferenceRow> m_rows;
};

#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TEditsPanel;
class TReferenceStore;

// What the reference entry dialogs share: a fixed dialog without title-bar buttons, the
// table's fields, the "Make ... &visible" check box (checked for a new entry, enabled
// for an existing one only while nothing uses it), an optional duplicate-name warning,
// and "OK" and "Cancel". They write only on OK.
class TReferenceEntryForm : public QDialog {
    Q_OBJECT
public:
    TReferenceEntryForm(TReferenceStore& store, const QString& caption, QWidget* parent = nullptr);

    QCheckBox* VisibleCheckBox = nullptr;
    QLabel* WarningLabel = nullptr;
    // The user's entries a reload replaced, after a save found the entry changed by
    // someone else.
    TEditsPanel* EditsPanel;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    void accept() override;

protected:
    TReferenceStore& Store() const { return m_store; }
    // A labelled line edit of at most maxLength characters.
    QLineEdit* AddEdit(const QString& label, int maxLength);
    // A labelled row of any widget.
    void AddRow(const QString& label, QWidget* buddy, QWidget* field);
    void AddVisibleCheckBox(const QString& text);
    // The warning shown while the name edit holds one of the known names.
    void AddDuplicateWarning(QLineEdit* nameEdit, const QString& text);
    // Names compared without regard to letter case; the edit is checked again.
    void SetKnownNames(const QStringList& names);
    // Fills the check box for an entry: its flag, enabled unless in use.
    void ShowVisible(bool visible, bool inUse);
    // Puts the widget next in the tab order, before OK and Cancel; the first gets the focus.
    void Chain(QWidget* widget);
    // OK is enabled when there is no duplicate and this says so too.
    virtual bool CanSave() const { return true; }
    void UpdateOKButton();
    bool IsDuplicate() const;
    // Writes the entry; false keeps the dialog open.
    virtual bool Save() = 0;
    // Shows the stored entry again; after a save found it changed by someone else.
    virtual void LoadStored() {}
    // The version of the entry as the dialog read it.
    void SetReadVersion(int version) { m_readVersion = version; }
    // Runs the update with the version read, or 0 when the user keeps his entries over
    // another's change; true when it was written (see TConflictResolver).
    bool UpdateChecked(const std::function<void(int rowVersion)>& update);

private:
    TReferenceStore& m_store;
    QFormLayout* m_fields;
    QWidget* m_lastInChain = nullptr;
    QWidget* m_warning = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QStringList m_knownNames;
    int m_readVersion = 0;
};

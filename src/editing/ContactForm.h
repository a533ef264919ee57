#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataStore;
class TEditsPanel;
struct TContext;
struct TDialogs;

// "Contact": creates one contact entry for an owner (player 0, team 1, club 2) or changes
// an existing one. A new contact is added and linked to its owner at once on OK.
class TContactForm : public QDialog {
    Q_OBJECT
public:
    // contactId -1 makes a new contact for the owner; ownerId matters only then.
    // The type and location buttons open the dialogs' reference managements.
    TContactForm(TDataStore& store, const TDialogs& dialogs, int contactId, int ownerId,
                 int ownerKind, QWidget* parent = nullptr);

    void accept() override;

    QComboBox* TypeDynamicComboBox;
    QPushButton* BitBtn1;
    QComboBox* LocationDynamicComboBox;
    QPushButton* BitBtn2;
    QLineEdit* ContentDynamicEdit;
    QPlainTextEdit* CommentDynamicMemo;
    TEditsPanel* EditsPanel; // the user's edits a reload replaced
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    // The visible entries, plus the contact's own entry when it is hidden, so an
    // existing contact loses nothing; then the ids given are selected when listed.
    void FillLists(int typeId, int locationId);
    // Shows the stored contact (an existing one): at the start, and after a save found it
    // changed by someone else.
    void LoadStored();
    void BitBtn1Click();
    void BitBtn2Click();
    void UpdateOKButton();
    int SelectedId(const QComboBox* combo) const;

    TDataStore& m_store;
    const TDialogs& m_dialogs;
    int m_contactId;
    int m_ownerId;
    int m_ownerKind;
    int m_storedTypeId = -1;
    int m_storedLocationId = -1;
    int m_storedVersion = 0;
};

// Runs the dialog; the modal result.
int ShowContactEditor(TDataStore& store, const TDialogs& dialogs, int contactId, int ownerId,
                      int ownerKind, QWidget* parent = nullptr);
// The same on the context's store and dialogs; Rejected without an open database.
int ShowContactEditor(const TContext& context, int contactId, int ownerId, int ownerKind,
                      QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowContactEditor(int contactId, int ownerId, int ownerKind, QWidget* parent = nullptr);

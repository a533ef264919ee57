#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TContactStore;

// The four default contacts of a team or the club, as the texts of their lists.
struct TDefaultContacts {
    QString phone;
    QString cellular;
    QString email;
    QString homepage;
};

// The contacts of a player, a team or the club: the contact list ("Type", "Location",
// "Content") with its new, modify and remove buttons, and the default lists filled with
// the contents of the contacts of their kind. New and modify open the contact editor
// given (disabled without one); remove unlinks the contact at once. Every action reloads
// the list. A team's or the club's page (a wizard page) reads "Ne&w..." and has a
// homepage list; a player's reads "&New..." inside a "Contacts " frame, without one.
class TContactsPage : public QWidget {
    Q_OBJECT
public:
    // Opens the editor on a contact (-1: a new one for the owner); the modal result.
    using TEditor = std::function<int(int contactId, int ownerId, int ownerKind, QWidget* parent)>;

    // ownerKind: a TContactStore::TOwnerKind.
    TContactsPage(TContactStore& store, TEditor editor, int ownerKind, QWidget* parent = nullptr);

    void SetOwner(int ownerId) { m_ownerId = ownerId; }
    int OwnerId() const { return m_ownerId; }

    // The texts the default lists reselect at the first load.
    void SetDefaults(const TDefaultContacts& defaults) { m_defaults = defaults; }
    // The texts of the four lists; before the first load the texts given by SetDefaults.
    TDefaultContacts Defaults() const;
    // Each list that holds the given text shows it; the others are left as they are.
    void SelectDefaults(const TDefaultContacts& defaults);

    // Reads the owner's contacts again; the default lists keep their texts where they
    // still can, else show their first item.
    void LoadContacts();
    bool Loaded() const { return m_loaded; }

    // The contact id of the selected row, or -1.
    int SelectedContactId() const;

    void NewContactButtonClick();
    void ModifyContactButtonClick();
    void RemoveContactButtonClick();
    void ContactTreeListDblClick(QTreeWidgetItem* item);

    QTreeWidget* ContactTreeList;
    QPushButton* NewContactButton;
    QPushButton* ModifyContactButton;
    QPushButton* RemoveContactButton;
    QGroupBox* DefaultContactsGroupBox;
    QComboBox* PhoneDefaultComboBox;
    QComboBox* CellularDefaultComboBox;
    QComboBox* EmailDefaultComboBox;
    QComboBox* HomepageDefaultComboBox;

private:
    // The default list for a contact's internal type, or nullptr.
    QComboBox* DefaultListOf(const QString& internalType) const;
    void UpdateButtons();

    // The kinds whose contacts show a badge.
    bool HasImage(const QString& internalType) const;

    TContactStore& m_store;
    TEditor m_editor;
    int m_ownerKind;
    int m_ownerId = 0;
    TDefaultContacts m_defaults;
    bool m_loaded = false;
};

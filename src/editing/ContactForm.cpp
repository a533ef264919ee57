/*
 * Edits one contact in a modal dialog: a new one when contactId is -1, otherwise one loaded from
 * the store. The constructor builds the type and location lists and the content and comment
 * fields. LoadStored then reads the stored ids and the contact, and FillLists fills the lists.
 * UpdateOKButton keeps OK disabled until both lists have a selection. The reference buttons open
 * outside management dialogs and then refill the lists, keeping the current choices. accept either
 * adds a new owned contact or writes an update checked against the stored row version through
 * TConflictResolver, which may reload the stored contact on a conflict.
 */
#include "editing/ContactForm.h"

#include "editing/FormParts.h"
#include "shell/ConflictResolver.h"
#include "shell/Dialogs.h"
#include "shell/EditsPanel.h"
#include "shell/GlobalContext.h"
#include "store/DataStore.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TContactForm::TContactForm(TDataStore& store, const TDialogs& dialogs, int contactId, int ownerId,
                           int ownerKind, QWidget* parent)
    : QDialog(parent), m_store(store), m_dialogs(dialogs), m_contactId(contactId),
      m_ownerId(ownerId), m_ownerKind(ownerKind) {
    setObjectName("ContactForm");
    setWindowTitle(tr("Contact"));

    TypeDynamicComboBox = new QComboBox(this);
    TypeDynamicComboBox->setObjectName("TypeDynamicComboBox");
    TypeDynamicComboBox->setMinimumWidth(180);
    BitBtn1 = new QPushButton(tr("Contacttypes..."), this);
    BitBtn1->setObjectName("BitBtn1");
    LocationDynamicComboBox = new QComboBox(this);
    LocationDynamicComboBox->setObjectName("LocationDynamicComboBox");
    BitBtn2 = new QPushButton(tr("Contactlocations..."), this);
    BitBtn2->setObjectName("BitBtn2");
    ContentDynamicEdit = new QLineEdit(this);
    ContentDynamicEdit->setObjectName("ContentDynamicEdit");
    CommentDynamicMemo = new QPlainTextEdit(this);
    CommentDynamicMemo->setObjectName("CommentDynamicMemo");
    CommentDynamicMemo->setTabChangesFocus(true);
    CommentDynamicMemo->setMinimumHeight(70);
    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName("CancelButton");

    QBoxLayout* typeRow = nullptr;
    QBoxLayout* locationRow = nullptr;
    TFormParts::ListRows(TypeDynamicComboBox, BitBtn1, LocationDynamicComboBox, BitBtn2, typeRow,
                         locationRow);
    auto* form = new QFormLayout;
    form->addRow(TFormParts::BuddyLabel(tr("&Type:"), TypeDynamicComboBox, this), typeRow);
    form->addRow(TFormParts::BuddyLabel(tr("&Location:"), LocationDynamicComboBox, this),
                 locationRow);
    form->addRow(TFormParts::BuddyLabel(tr("Co&ntent:"), ContentDynamicEdit, this),
                 ContentDynamicEdit);
    form->addRow(TFormParts::BuddyLabel(tr("&Comment:"), CommentDynamicMemo, this),
                 CommentDynamicMemo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    EditsPanel = new TEditsPanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(EditsPanel);
    layout->addLayout(buttons);

    // The two reference dialogs come from another part of the program.
    BitBtn1->setEnabled(bool(m_dialogs.ShowContactTypeManagement));
    BitBtn2->setEnabled(bool(m_dialogs.ShowContactLocationManagement));

    // LoadStored runs before the signal connections, so filling the lists does not call
    // UpdateOKButton. The explicit call at the end sets the button once.
    LoadStored();

    connect(TypeDynamicComboBox, &QComboBox::currentIndexChanged, this,
            &TContactForm::UpdateOKButton);
    connect(LocationDynamicComboBox, &QComboBox::currentIndexChanged, this,
            &TContactForm::UpdateOKButton);
    connect(BitBtn1, &QPushButton::clicked, this, &TContactForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TContactForm::BitBtn2Click);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    UpdateOKButton();
}

void TContactForm::LoadStored() {
    // For a new contact the stored ids stay -1, so FillLists selects the first entry of each list,
    // if there is one.
    if (m_contactId != -1)
        m_store.GetContactIds(m_contactId, m_storedTypeId, m_storedLocationId);
    FillLists(m_storedTypeId, m_storedLocationId);
    if (m_contactId != -1) {
        TContact contact;
        m_store.GetContact(m_contactId, contact);
        // The row version is kept so a later update can be checked against changes made meanwhile
        // by another writer.
        m_storedVersion = contact.row_version;
        ContentDynamicEdit->setText(contact.content);
        CommentDynamicMemo->setPlainText(contact.comment);
        // An existing contact shows its own entries, or none when they are gone.
        if (TypeDynamicComboBox->findData(m_storedTypeId) < 0)
            TypeDynamicComboBox->setCurrentIndex(-1);
        if (LocationDynamicComboBox->findData(m_storedLocationId) < 0)
            LocationDynamicComboBox->setCurrentIndex(-1);
    }
}

void TContactForm::FillLists(int typeId, int locationId) {
    TypeDynamicComboBox->clear();
    TContactTypeList types;
    m_store.GetContactTypes(types);
    for (const auto& type : types)
        if (type->visible || type->contacttypeid == m_storedTypeId)
            TypeDynamicComboBox->addItem(type->usertypetext, type->contacttypeid);
    LocationDynamicComboBox->clear();
    TContactLocationList locations;
    m_store.GetContactLocations(locations);
    for (const auto& location : locations)
        if (location->visible || location->contactlocationid == m_storedLocationId)
            LocationDynamicComboBox->addItem(location->location, location->contactlocationid);

    // Selection rule: the given id when listed, else the first entry, else none. For example,
    // typeId 7 missing from a three-entry list selects index 0; an empty list gives -1.
    const int type = TypeDynamicComboBox->findData(typeId);
    TypeDynamicComboBox->setCurrentIndex(type >= 0                          ? type
                                         : TypeDynamicComboBox->count() > 0 ? 0
                                                                            : -1);
    const int location = LocationDynamicComboBox->findData(locationId);
    LocationDynamicComboBox->setCurrentIndex(location >= 0                          ? location
                                             : LocationDynamicComboBox->count() > 0 ? 0
                                                                                    : -1);
}

int TContactForm::SelectedId(const QComboBox* combo) const {
    // Relies on the item data being the id that FillLists stored. No selection gives -1.
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

void TContactForm::BitBtn1Click() {
    if (!m_dialogs.ShowContactTypeManagement)
        return;
    m_dialogs.ShowContactTypeManagement(this);
    // Both selections are read before FillLists clears the lists, so the user's choices survive
    // the refill when their entries still exist.
    FillLists(SelectedId(TypeDynamicComboBox), SelectedId(LocationDynamicComboBox));
}

void TContactForm::BitBtn2Click() {
    if (!m_dialogs.ShowContactLocationManagement)
        return;
    m_dialogs.ShowContactLocationManagement(this);
    FillLists(SelectedId(TypeDynamicComboBox), SelectedId(LocationDynamicComboBox));
}

void TContactForm::UpdateOKButton() {
    // Without a type and a location there are no ids to store.
    OKButton->setEnabled(TypeDynamicComboBox->currentIndex() >= 0 &&
                         LocationDynamicComboBox->currentIndex() >= 0);
}

void TContactForm::accept() {
    // accept can also be reached by the default button's Enter key, so the guard repeats OK's
    // enabling condition.
    if (!OKButton->isEnabled())
        return;
    TContact contact;
    // The type and location are stored as their ids converted to text.
    contact.contacttype = QString::number(SelectedId(TypeDynamicComboBox));
    contact.location = QString::number(SelectedId(LocationDynamicComboBox));
    contact.content = ContentDynamicEdit->text();
    contact.comment = CommentDynamicMemo->toPlainText();
    if (m_contactId == -1) {
        // A new contact without an owner (ownerId -1) is not written, yet the dialog still closes
        // as accepted.
        if (m_ownerId != -1) {
            contact.created =
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh.mm.ss"));
            m_store.AddOwnedContact(contact, m_ownerId, m_ownerKind);
        }
    } else if (!TConflictResolver::Write(
                   *this,
                   [&](bool overwrite) {
                       // When the resolver asks to overwrite, version 0 is sent instead of the
                       // version read by LoadStored.
                       contact.row_version = overwrite ? 0 : m_storedVersion;
                       m_store.UpdateContact(m_contactId, contact);
                   },
                   [this] { LoadStored(); }, EditsPanel)) {
        return;
    }
    QDialog::accept();
}

int ShowContactEditor(TDataStore& store, const TDialogs& dialogs, int contactId, int ownerId,
                      int ownerKind, QWidget* parent) {
    TContactForm form(store, dialogs, contactId, ownerId, ownerKind, parent);
    return form.exec();
}

int ShowContactEditor(const TContext& context, int contactId, int ownerId, int ownerKind,
                      QWidget* parent) {
    if (!context.store.IsOpen())
        return QDialog::Rejected;
    return ShowContactEditor(context.store, context.dialogs, contactId, ownerId, ownerKind, parent);
}

int ShowContactEditor(int contactId, int ownerId, int ownerKind, QWidget* parent) {
    return ShowContactEditor(GlobalContext(), contactId, ownerId, ownerKind, parent);
}

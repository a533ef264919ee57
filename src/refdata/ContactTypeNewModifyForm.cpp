/*
 * Entry dialog for one contact type: its text and visible box. The constructor loads the stored
 * type for ids 0 and above, and Save adds a new type or updates through UpdateChecked. The
 * removable flag read on load passes through unchanged.
 */
#include "refdata/ContactTypeNewModifyForm.h"

#include "shell/GlobalContext.h"
#include "store/DataStore.h"

#include <QCheckBox>
#include <QLineEdit>

TContactTypeNewModifyForm::TContactTypeNewModifyForm(TReferenceStore& store, int typeId,
                                                     QWidget* parent)
    : TReferenceEntryForm(store, typeId < 0 ? tr("New contacttype") : tr("Modify contacttype"),
                          parent),
      m_typeId(typeId) {
    setObjectName("ContactTypeNewModifyForm");
    // The type text is capped at 62 characters.
    ContactTypeEdit = AddEdit(tr("Contac&ttype:"), 62);
    AddVisibleCheckBox(tr("Make contacttype &visible"));
    if (typeId >= 0)
        LoadStored();
}

void TContactTypeNewModifyForm::LoadStored() {
    TContactType type;
    Store().GetContactType(m_typeId, type);
    ContactTypeEdit->setText(type.usertypetext);
    // Kept so Save writes it back; a new type uses the default true.
    m_removable = type.removable;
    // The second argument is true when the store reports the type in use.
    ShowVisible(type.visible, !Store().ContactTypeIsUnused(m_typeId));
    SetReadVersion(type.row_version);
}

bool TContactTypeNewModifyForm::Save() {
    TContactType type;
    type.usertypetext = ContactTypeEdit->text();
    type.visible = VisibleCheckBox->isChecked();
    type.removable = m_removable;
    if (m_typeId < 0)
        Store().AddContactType(type); // no internal key: the record forms never pick it
    else
        return UpdateChecked([&](int rowVersion) {
            type.row_version = rowVersion;
            Store().UpdateContactType(m_typeId, type);
        });
    return true;
}

int TContactTypeNewModifyForm::Execute(TReferenceStore& store, int typeId, QWidget* parent) {
    TContactTypeNewModifyForm form(store, typeId, parent);
    return form.exec();
}

int ShowContactTypeEditor(const TContext& context, int typeId, QWidget* parent) {
    return context.store.IsOpen()
               ? TContactTypeNewModifyForm::Execute(context.store, typeId, parent)
               : int(QDialog::Rejected);
}

int ShowContactTypeEditor(int typeId, QWidget* parent) {
    return ShowContactTypeEditor(GlobalContext(), typeId, parent);
}

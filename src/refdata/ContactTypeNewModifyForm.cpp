#include "refdata/ContactTypeNewModifyForm.h"

#include "app/Glo.h"
#include "store/DataBaseDataModule.h"

#include <QCheckBox>
#include <QLineEdit>

TContactTypeNewModifyForm::TContactTypeNewModifyForm(TDataBaseDataModule& store, int typeId,
                                                     QWidget* parent)
    : TReferenceEntryForm(store, typeId < 0 ? tr("New contacttype") : tr("Modify contacttype"),
                          parent),
      m_typeId(typeId) {
    setObjectName("ContactTypeNewModifyForm");
    ContactTypeEdit = AddEdit(tr("Contac&ttype:"), 62);
    AddVisibleCheckBox(tr("Make contacttype &visible"));
    if (typeId < 0)
        return;
    TContactType type;
    Store().GetContactType(typeId, type);
    ContactTypeEdit->setText(type.usertypetext);
    m_removable = type.removable;
    ShowVisible(type.visible, !Store().ContactTypeIsUnused(typeId));
}

bool TContactTypeNewModifyForm::Save() {
    TContactType type;
    type.usertypetext = ContactTypeEdit->text();
    type.visible = VisibleCheckBox->isChecked();
    type.removable = m_removable;
    if (m_typeId < 0)
        Store().AddContactType(type); // no internal key: the record forms never pick it
    else
        Store().UpdateContactType(m_typeId, type);
    return true;
}

int TContactTypeNewModifyForm::Execute(TDataBaseDataModule& store, int typeId, QWidget* parent) {
    TContactTypeNewModifyForm form(store, typeId, parent);
    return form.exec();
}

int ShowContactTypeEditor(int typeId, QWidget* parent) {
    TDataBaseDataModule* store = Glo().OpenStore();
    return store ? TContactTypeNewModifyForm::Execute(*store, typeId, parent)
                 : int(QDialog::Rejected);
}

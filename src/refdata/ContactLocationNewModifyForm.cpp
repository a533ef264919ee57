/*
 * Entry dialog for one contact location: its text and visible box. The constructor loads the
 * stored record when the id is 0 or above, and Save adds a new location or updates through
 * UpdateChecked with the version read on load. The removable flag read on load is written back
 * unchanged, so the dialog never alters it.
 */
#include "refdata/ContactLocationNewModifyForm.h"

#include "shell/GlobalContext.h"
#include "store/DataStore.h"

#include <QCheckBox>
#include <QLineEdit>

TContactLocationNewModifyForm::TContactLocationNewModifyForm(TReferenceStore& store, int locationId,
                                                             QWidget* parent)
    : TReferenceEntryForm(
          store, locationId < 0 ? tr("New contactlocation") : tr("Modify contactlocation"), parent),
      m_locationId(locationId) {
    setObjectName("ContactLocationNewModifyForm");
    // The text is capped at 62 characters.
    ContactLocationEdit = AddEdit(tr("Contact&location:"), 62);
    AddVisibleCheckBox(tr("Make contactlocation &visible"));
    // A new location (-1) starts with an empty text field.
    if (locationId >= 0)
        LoadStored();
}

void TContactLocationNewModifyForm::LoadStored() {
    TContactLocation location;
    Store().GetContactLocation(m_locationId, location);
    ContactLocationEdit->setText(location.location);
    // Kept for Save; a new location keeps the default true.
    m_removable = location.removable;
    // The second argument is true when the store reports the location in use.
    ShowVisible(location.visible, !Store().ContactLocationIsUnused(m_locationId));
    SetReadVersion(location.row_version);
}

bool TContactLocationNewModifyForm::Save() {
    TContactLocation location;
    location.location = ContactLocationEdit->text();
    location.visible = VisibleCheckBox->isChecked();
    location.removable = m_removable;
    if (m_locationId < 0)
        Store().AddContactLocation(location);
    else
        return UpdateChecked([&](int rowVersion) {
            location.row_version = rowVersion;
            Store().UpdateContactLocation(m_locationId, location);
        });
    return true;
}

int TContactLocationNewModifyForm::Execute(TReferenceStore& store, int locationId,
                                           QWidget* parent) {
    TContactLocationNewModifyForm form(store, locationId, parent);
    return form.exec();
}

int ShowContactLocationEditor(const TContext& context, int locationId, QWidget* parent) {
    return context.store.IsOpen()
               ? TContactLocationNewModifyForm::Execute(context.store, locationId, parent)
               : int(QDialog::Rejected);
}

int ShowContactLocationEditor(int locationId, QWidget* parent) {
    return ShowContactLocationEditor(GlobalContext(), locationId, parent);
}

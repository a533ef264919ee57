/*
 * Fits contact locations into TReferenceListForm. ReadRows supplies rows sorted by their text,
 * with visible, removable, in-use and version. WriteRow, DeleteRow, CountUses and OpenEditor map
 * the list's actions to store calls and to the entry dialog. The text methods supply the messages
 * the base form shows.
 */
#include "refdata/ContactLocationForm.h"

#include "model/TextOrder.h"
#include "refdata/ContactLocationNewModifyForm.h"
#include "shell/GlobalContext.h"
#include "store/DataStore.h"

#include <algorithm>

TContactLocationForm::TContactLocationForm(TReferenceStore& store, QWidget* parent)
    : TReferenceListForm(store,
                         {tr("Contactlocation"), tr("Administrate the contactlocations"), QString(),
                          tr("&New..."), QStringLiteral("contactlocation16")},
                         {{tr("Location"), QString()}, 1, 0, -1}, parent) {
    setObjectName("ContactLocationForm");
    // Fixes the dialog at the size it has after the base constructor laid it out.
    setFixedSize(size());
    FillList();
}

std::vector<TReferenceRow> TContactLocationForm::ReadRows() {
    TContactLocationList locations;
    Store().GetContactLocations(locations);
    TTextOrder::Sort(locations, [](const auto& location) { return location->location; });
    std::vector<TReferenceRow> rows;
    for (const auto& location : locations) {
        const int id = location->contactlocationid;
        // Fields in order: id, text, empty second column, visible, removable, in-use and row
        // version; in-use costs one store query per location.
        rows.push_back({id, location->location, QString(), location->visible,
                        location->removable, !Store().ContactLocationIsUnused(id),
                        location->row_version});
    }
    return rows;
}

// The record is built only from the row's fields, and the row's version goes along with the
// update.
void TContactLocationForm::WriteRow(const TReferenceRow& row) {
    TContactLocation location;
    location.location = row.name;
    location.visible = row.visible;
    location.removable = row.removable;
    location.row_version = row.version;
    Store().UpdateContactLocation(row.id, location);
}

void TContactLocationForm::DeleteRow(int id, int rowVersion) {
    Store().DeleteContactLocation(id, rowVersion);
}

TReferenceUses TContactLocationForm::CountUses(int id) {
    return Store().CountContactLocationUses(id);
}

int TContactLocationForm::OpenEditor(int id) {
    return TContactLocationNewModifyForm::Execute(Store(), id, this);
}

bool TContactLocationForm::IsProtected(const TReferenceRow& row) const {
    // Shipped locations (removable false) are protected from deletion.
    return !row.removable;
}

QString TContactLocationForm::ProtectedText(const TReferenceRow& row) const {
    return tr("You cannot delete ") + Quoted(row.name);
}

QString TContactLocationForm::RemovalQuestion(const QString& quotedName) const {
    return tr("Do you want to delete contactlocation %1 from database?").arg(quotedName);
}

QString TContactLocationForm::NoSelectionText() const {
    return tr("No contactlocation selected.");
}

QString TContactLocationForm::EntryKind() const {
    return tr("contact location");
}

int ShowContactLocationManagement(const TContext& context, QWidget* parent) {
    // Without an open store no form is built and Rejected is returned.
    if (!context.store.IsOpen())
        return QDialog::Rejected;
    TContactLocationForm form(context.store, parent);
    form.FollowChanges(&context.mainEvents);
    return form.exec();
}

int ShowContactLocationManagement(QWidget* parent) {
    return ShowContactLocationManagement(GlobalContext(), parent);
}

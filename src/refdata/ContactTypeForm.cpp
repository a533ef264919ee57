/*
 * Fits contact types into TReferenceListForm. ReadRows gives rows sorted by the user text, with
 * visible, removable, in-use and version. The overrides route write, delete, use counting and
 * editing to the store and the entry dialog, and supply the messages the base form shows.
 */
#include "refdata/ContactTypeForm.h"

#include "model/TextOrder.h"
#include "refdata/ContactTypeNewModifyForm.h"
#include "shell/GlobalContext.h"
#include "store/DataStore.h"

#include <algorithm>

TContactTypeForm::TContactTypeForm(TReferenceStore& store, QWidget* parent)
    : TReferenceListForm(store,
                         {tr("Contacttypes"), tr("Administrate the contacttypes"), QString(),
                          tr("&New..."), QStringLiteral("contacttype16")},
                         {{tr("Types"), QString()}, 1, 0, -1}, parent) {
    setObjectName("ContactTypeForm");
    // Fixes the dialog at its size after the base constructor's layout.
    setFixedSize(size());
    FillList();
}

std::vector<TReferenceRow> TContactTypeForm::ReadRows() {
    TContactTypeList types;
    Store().GetContactTypes(types);
    TTextOrder::Sort(types, [](const auto& type) { return type->usertypetext; });
    std::vector<TReferenceRow> rows;
    // In-use is the negated unused check, one store query per type.
    for (const auto& type : types)
        rows.push_back({type->contacttypeid, type->usertypetext, QString(), type->visible,
                        type->removable, !Store().ContactTypeIsUnused(type->contacttypeid),
                        type->row_version});
    return rows;
}

// Only the text, flags and version come from the row; the type keeps its id through the update
// call.
void TContactTypeForm::WriteRow(const TReferenceRow& row) {
    TContactType type;
    type.usertypetext = row.name;
    type.visible = row.visible;
    type.removable = row.removable;
    type.row_version = row.version;
    Store().UpdateContactType(row.id, type);
}

void TContactTypeForm::DeleteRow(int id, int rowVersion) {
    Store().DeleteContactType(id, rowVersion);
}

TReferenceUses TContactTypeForm::CountUses(int id) {
    return Store().CountContactTypeUses(id);
}

int TContactTypeForm::OpenEditor(int id) {
    return TContactTypeNewModifyForm::Execute(Store(), id, this);
}

bool TContactTypeForm::IsProtected(const TReferenceRow& row) const {
    // Types with removable false cannot be deleted.
    return !row.removable;
}

QString TContactTypeForm::ProtectedText(const TReferenceRow& row) const {
    return tr("You cannot delete %1.").arg(Quoted(row.name));
}

QString TContactTypeForm::RemovalQuestion(const QString& quotedName) const {
    return tr("Do you want to delete contacttype %1 from database?").arg(quotedName);
}

QString TContactTypeForm::NoSelectionText() const {
    return tr("No contacttype selected.");
}

QString TContactTypeForm::EntryKind() const {
    return tr("contact type");
}

int ShowContactTypeManagement(const TContext& context, QWidget* parent) {
    // Without an open store no form is built and Rejected is returned.
    if (!context.store.IsOpen())
        return QDialog::Rejected;
    TContactTypeForm form(context.store, parent);
    form.FollowChanges(&context.mainEvents);
    return form.exec();
}

int ShowContactTypeManagement(QWidget* parent) {
    return ShowContactTypeManagement(GlobalContext(), parent);
}

/*
 * Fills the generic reference list dialog with the store's countries and supplies its
 * country-specific parts: reading and writing rows, deleting, counting uses, opening the entry
 * dialog, and the texts. The base class calls ReadRows on every fill and the other overrides from
 * its commands. Built-in countries, with ids up to LastBuiltInCountry, come back with removable
 * false. Both IsProtected and FocusChanged read that flag to keep those countries from being
 * removed. ShowCountryManagement opens the dialog modally on a context's store and makes it follow
 * that context's change events.
 */
#include "refdata/CountryForm.h"

#include "model/TextOrder.h"
#include "refdata/CountryNewModifyForm.h"
#include "shell/GlobalContext.h"
#include "store/DataStore.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace {
// Column indexes handed to the base as TColumns; the visible check box comes first.
enum { ColVisible = 0, ColCountry, ColAbbreviation };
// Fewer countries leave room for a wider abbreviation column.
constexpr int FewCountries = 15;
} // namespace

TCountryForm::TCountryForm(TReferenceStore& store, QWidget* parent)
    : TReferenceListForm(
          store,
          {tr("Country managment"), tr("Add, modify and delete countries in the database."),
           QString(), tr("&New..."), QStringLiteral("country16")},
          {{QString(), tr("Country"), tr("Abbreviation")}, ColVisible, ColCountry, ColAbbreviation},
          parent) {
    setObjectName("CountryForm");
    // The base constructor cannot reach the ReadRows override, so the first fill happens here,
    // once the object is complete.
    FillList();
}

std::vector<TReferenceRow> TCountryForm::ReadRows() {
    TCountryList countries;
    Store().GetCountries(countries);
    std::vector<TReferenceRow> rows;
    for (const auto& country : countries) {
        TReferenceRow row;
        row.id = country->countryid;
        row.name = country->country_local;
        row.abbreviation = country->abbreviation_local;
        row.visible = country->visible;
        // Example: id 26 stays protected, while id 27 can be removed.
        row.removable = row.id > LastBuiltInCountry;
        // A row in use keeps its visible flag fixed in the list and is refused removal.
        row.inUse = !Store().CountryIsUnused(row.id);
        row.version = country->row_version;
        rows.push_back(row);
    }
    // Rows come back sorted by name, which is the order the tree shows and FocusedRow indexes
    // into.
    TTextOrder::Sort(rows, [](const TReferenceRow& row) { return row.name; });
    // Never narrower than its caption needs in the font at hand.
    const int width = std::max(rows.size() < FewCountries ? 91 : 73,
                               TreeList->header()->sectionSizeHint(ColAbbreviation));
    // Example: 10 rows give 91 and 20 rows give 73, each raised to the header's size hint when
    // that is larger.
    TreeList->header()->resizeSection(ColAbbreviation, width);
    return rows;
}

void TCountryForm::WriteRow(const TReferenceRow& row) {
    TCountryInformation country;
    country.country_local = row.name;
    country.abbreviation_local = row.abbreviation;
    country.visible = row.visible;
    // The version read goes along; the base has set it to 0 when the user chose to overwrite
    // another's change.
    country.row_version = row.version;
    Store().UpdateCountry(row.id, country);
}

void TCountryForm::DeleteRow(int id, int rowVersion) {
    Store().DeleteCountry(id, rowVersion);
}

TReferenceUses TCountryForm::CountUses(int id) {
    return Store().CountCountryUses(id);
}

int TCountryForm::OpenEditor(int id) {
    return TCountryNewModifyForm::Execute(Store(), id, this);
}

bool TCountryForm::IsProtected(const TReferenceRow& row) const {
    return !row.removable;
}

QString TCountryForm::ProtectedText(const TReferenceRow&) const {
    return QString(); // Remove is disabled on them
}

QString TCountryForm::RemovalQuestion(const QString& quotedName) const {
    return tr("Do you want to delete the country ") + quotedName + tr(" from database?");
}

QString TCountryForm::NoSelectionText() const {
    return tr("No country selected.");
}

QString TCountryForm::EntryKind() const {
    return tr("country");
}

void TCountryForm::FocusChanged() {
    const TReferenceRow* row = FocusedRow();
    // No focus, or a built-in row, disables Remove, and with it its button, its menu entry and the
    // Delete key.
    RemoveAction->setEnabled(row && row->removable);
}

int TCountryForm::Execute(TReferenceStore& store, QWidget* parent, TMainEventHandler* events) {
    TCountryForm form(store, parent);
    form.FollowChanges(events);
    return form.exec();
}

int ShowCountryManagement(const TContext& context, QWidget* parent) {
    // A closed store gives Rejected without showing anything.
    return context.store.IsOpen() ? TCountryForm::Execute(context.store, parent, &context.mainEvents)
                                  : int(QDialog::Rejected);
}

int ShowCountryManagement(QWidget* parent) {
    return ShowCountryManagement(GlobalContext(), parent);
}

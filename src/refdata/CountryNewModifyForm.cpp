/*
 * Dialog that adds a country (id below 0) or edits an existing one: its name, abbreviation and
 * visible flag. The constructor builds the fields and, when editing, loads the stored country. It
 * then hands the names of all other countries to the duplicate check. Save either adds the country
 * or updates it over the version read.
 */
#include "refdata/CountryNewModifyForm.h"

#include "shell/GlobalContext.h"
#include "store/DataStore.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
constexpr int MaxLength = 64;
} // namespace

TCountryNewModifyForm::TCountryNewModifyForm(TReferenceStore& store, int countryId, QWidget* parent)
    : TReferenceEntryForm(store, countryId < 0 ? tr("New Country") : tr("Modify Country"), parent),
      m_countryId(countryId) {
    setObjectName("CountryNewModifyForm");
    CountryDynamicEdit = AddEdit(tr("&Country:"), MaxLength);
    AbbreviationDynamicEdit = AddEdit(tr("&Abbreviation:"), MaxLength);
    AddVisibleCheckBox(tr("Make country &visible"));
    AddDuplicateWarning(CountryDynamicEdit, tr("A country with that name allready exist."));

    // The edited country is left out, so its own unchanged name does not count as a duplicate.
    TCountryList countries;
    Store().GetCountries(countries);
    QStringList others;
    for (const auto& country : countries)
        if (country->countryid != countryId)
            others << country->country_local;
    if (countryId >= 0)
        LoadStored();
    // Done last, so the check runs on the loaded name; while LoadStored filled the edits, the list
    // was still empty.
    SetKnownNames(others);
}

void TCountryNewModifyForm::LoadStored() {
    TCountryInformation country;
    Store().GetCountry(country, m_countryId);
    CountryDynamicEdit->setText(country.country_local);
    AbbreviationDynamicEdit->setText(country.abbreviation_local);
    // A country in use keeps its flag, because the check box is disabled.
    ShowVisible(country.visible, !Store().CountryIsUnused(m_countryId));
    SetReadVersion(country.row_version);
}

bool TCountryNewModifyForm::Save() {
    TCountryInformation country;
    country.country_local = CountryDynamicEdit->text();
    country.abbreviation_local = AbbreviationDynamicEdit->text();
    country.visible = VisibleCheckBox->isChecked();
    // Only an update goes through the conflict handling, and its false result keeps the dialog
    // open.
    if (m_countryId < 0)
        Store().AddCountry(country);
    else
        return UpdateChecked([&](int rowVersion) {
            // Set inside the callback because the version differs per attempt: the one read, or 0
            // to overwrite.
            country.row_version = rowVersion;
            Store().UpdateCountry(m_countryId, country);
        });
    return true;
}

int TCountryNewModifyForm::Execute(TReferenceStore& store, int countryId, QWidget* parent) {
    TCountryNewModifyForm form(store, countryId, parent);
    return form.exec();
}

int ShowCountryEditor(const TContext& context, int countryId, QWidget* parent) {
    return context.store.IsOpen() ? TCountryNewModifyForm::Execute(context.store, countryId, parent)
                                  : int(QDialog::Rejected);
}

int ShowCountryEditor(int countryId, QWidget* parent) {
    return ShowCountryEditor(GlobalContext(), countryId, parent);
}

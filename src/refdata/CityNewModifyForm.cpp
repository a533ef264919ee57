/*
 * Entry dialog for one city: name, abbreviation, a country combo with a "..." button, and the
 * visible box, laid out with TReferenceEntryForm helpers. Prepare fills it from the store at
 * construction, from LoadStored and after country management. Save adds a new city (id -1) after a
 * name-plus-abbreviation check, or updates an existing one through UpdateChecked with the version
 * given to SetReadVersion. ShowCityEditor returns Rejected when the store is not open.
 */
#include "refdata/CityNewModifyForm.h"

#include "model/TextOrder.h"
#include "refdata/CountryForm.h"
#include "shell/GlobalContext.h"
#include "shell/MessageDialogs.h"
#include "store/DataStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {
// Both text fields are capped at this many characters.
constexpr int MaxLength = 64;
} // namespace

TCityNewModifyForm::TCityNewModifyForm(TReferenceStore& store, int cityId, QWidget* parent)
    : TReferenceEntryForm(store, cityId < 0 ? tr("New City") : tr("Modify City"), parent),
      m_cityId(cityId) {
    setObjectName("CityNewModifyForm");
    CityNameDynamicEdit = AddEdit(tr("&Cityname:"), MaxLength);
    CityAbbreviationDynamicEdit = AddEdit(tr("City&abbreviation:"), MaxLength);
    CountryComboBox = new QComboBox(this);
    CountryComboBox->setObjectName("CountryComboBox");
    CountrySpeedButton = new QToolButton(this);
    CountrySpeedButton->setObjectName("CountrySpeedButton");
    CountrySpeedButton->setText(QStringLiteral("..."));
    CountrySpeedButton->setToolTip(tr("Countrymanagment"));
    auto* countryRow = new QHBoxLayout;
    countryRow->addWidget(CountryComboBox, 1);
    countryRow->addWidget(CountrySpeedButton);
    auto* countryField = new QWidget(this);
    countryField->setLayout(countryRow);
    countryRow->setContentsMargins(0, 0, 0, 0);
    AddRow(tr("Cou&ntry:"), CountryComboBox, countryField);
    Chain(CountrySpeedButton);
    AddVisibleCheckBox(tr("Make city &visible"));
    AddDuplicateWarning(CityNameDynamicEdit, tr("A city with that name allready exist."));
    connect(CountrySpeedButton, &QToolButton::clicked, this,
            &TCityNewModifyForm::CountrySpeedButtonClick);
    // CanSave depends on the combo index, so the OK state is rechecked on every country change.
    connect(CountryComboBox, &QComboBox::currentIndexChanged, this,
            &TCityNewModifyForm::UpdateOKButton);
    Prepare();
}

void TCityNewModifyForm::Prepare() {
    TCityList cities;
    Store().GetCities(cities);
    // The edited city's own name is left out, so keeping its name is not flagged as a duplicate; a
    // new city (-1) compares against all names.
    QStringList others;
    for (const auto& city : cities)
        if (city->cityid != m_cityId)
            others << city->name;

    TCountryList countries;
    Store().GetCountries(countries);
    TTextOrder::Sort(countries, [](const auto& country) { return country->country_local; });
    // The blocker lasts until Prepare returns, so neither the refill nor the later setCurrentIndex
    // calls emit currentIndexChanged.
    const QSignalBlocker quiet(CountryComboBox);
    CountryComboBox->clear();
    for (const auto& country : countries)
        if (country->visible)
            CountryComboBox->addItem(country->country_local, country->countryid);
    // A new city starts on the first country by name; with no visible country the index is -1 and
    // CanSave stays false.
    CountryComboBox->setCurrentIndex(CountryComboBox->count() > 0 ? 0 : -1);

    if (m_cityId < 0) {
        VisibleCheckBox->setChecked(true);
    } else {
        TCityInformation city;
        // Run again after country management, this reload replaces any unsaved text in the name
        // fields.
        Store().GetCity(city, m_cityId);
        CityNameDynamicEdit->setText(city.name);
        CityAbbreviationDynamicEdit->setText(city.abbreviation);
        // The second argument is true when the store reports the city in use.
        ShowVisible(city.visible == 1, !Store().CityIsUnused(m_cityId));
        SetReadVersion(city.row_version);
        const int countryId = Store().GetCountryOfCity(m_cityId);
        QString countryName;
        Store().GetCountryName(countryId, countryName);
        // Matched by text, so with two countries of the same local name the first in sorted order
        // is chosen.
        int index = CountryComboBox->findText(countryName);
        // A hidden country is not offered, but saving must not move the city off it.
        if (index < 0 && countryId >= 0) {
            CountryComboBox->addItem(countryName, countryId);
            index = CountryComboBox->count() - 1;
        }
        CountryComboBox->setCurrentIndex(index);
    }
    SetKnownNames(others);
}

void TCityNewModifyForm::LoadStored() {
    Prepare();
}

void TCityNewModifyForm::CountrySpeedButtonClick() {
    TCountryForm::Execute(Store(), this);
    Prepare();
}

bool TCityNewModifyForm::CanSave() const {
    // Only a chosen country is required here; name checks run through the base form's known names.
    return CountryComboBox->currentIndex() >= 0;
}

bool TCityNewModifyForm::Save() {
    TCityInformation city;
    city.name = CityNameDynamicEdit->text();
    city.abbreviation = CityAbbreviationDynamicEdit->text();
    city.visible = VisibleCheckBox->isChecked() ? 1 : 0;
    // The item data set in Prepare is the country id.
    city.countryid = CountryComboBox->currentData().toInt();
    if (m_cityId < 0) {
        TCityList cities;
        Store().GetCities(cities);
        // The list query hands the abbreviation over in localname.
        const bool exists = std::any_of(cities.cbegin(), cities.cend(), [&city](const auto& c) {
            return c->name == city.name && c->localname == city.abbreviation;
        });
        if (exists) {
            TMessageDialogs::ShowMessage(QString::fromLatin1(SameCityMessage), this);
            return false;
        }
        // Local time, for example 2000.01.31 14.05.09.
        city.created = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh.mm.ss"));
        Store().AddCity(city, city.countryid);
    } else {
        TCityInformation stored;
        Store().GetCity(stored, m_cityId);
        city.cityid = m_cityId;
        // Carried over from the stored record because the dialog has no field for it.
        city.localname = stored.localname;
        // UpdateChecked supplies the row version, and its result becomes Save's result.
        return UpdateChecked([&](int rowVersion) {
            city.row_version = rowVersion;
            Store().UpdateCity(m_cityId, city);
        });
    }
    return true;
}

int TCityNewModifyForm::Execute(TReferenceStore& store, int cityId, QWidget* parent) {
    TCityNewModifyForm form(store, cityId, parent);
    return form.exec();
}

int ShowCityEditor(const TContext& context, int cityId, QWidget* parent) {
    return context.store.IsOpen() ? TCityNewModifyForm::Execute(context.store, cityId, parent)
                                  : int(QDialog::Rejected);
}

int ShowCityEditor(int cityId, QWidget* parent) {
    return ShowCityEditor(GlobalContext(), cityId, parent);
}

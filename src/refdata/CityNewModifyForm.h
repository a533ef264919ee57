#pragma once

#include "refdata/ReferenceEntryForm.h"

class QComboBox;
class QToolButton;

struct TContext;

// "New City" / "Modify City": the city's name, abbreviation, country and visible flag. A
// name that any city has (in any letter case) cannot be saved. "..." opens the country
// management and then prepares the dialog again.
class TCityNewModifyForm : public TReferenceEntryForm {
    Q_OBJECT
public:
    // cityId -1 makes a new city.
    TCityNewModifyForm(TReferenceStore& store, int cityId, QWidget* parent = nullptr);

    static int Execute(TReferenceStore& store, int cityId, QWidget* parent);

    void CountrySpeedButtonClick();

    QLineEdit* CityNameDynamicEdit;
    QLineEdit* CityAbbreviationDynamicEdit;
    QComboBox* CountryComboBox;
    QToolButton* CountrySpeedButton;

    static constexpr const char* SameCityMessage =
        "A city with the same name and abbreviation allready exists in the database. The "
        "city was not added to the database.";

protected:
    bool CanSave() const override;
    bool Save() override;
    void LoadStored() override;

private:
    // Reads the city names and the countries, then the city (or the new city's defaults).
    void Prepare();

    int m_cityId;
};

// The city entry dialog on the context's database (-1 for a new city); Rejected without one.
int ShowCityEditor(const TContext& context, int cityId, QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowCityEditor(int cityId, QWidget* parent = nullptr);

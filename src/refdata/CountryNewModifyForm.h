#pragma once

#include "refdata/ReferenceEntryForm.h"

struct TContext;

// "New Country" / "Modify Country": the country's local name and abbreviation and its
// visible flag. A name that another listed country has (in any letter case) cannot be
// saved.
class TCountryNewModifyForm : public TReferenceEntryForm {
    Q_OBJECT
public:
    // countryId -1 makes a new country.
    TCountryNewModifyForm(TReferenceStore& store, int countryId, QWidget* parent = nullptr);

    static int Execute(TReferenceStore& store, int countryId, QWidget* parent);

    QLineEdit* CountryDynamicEdit;
    QLineEdit* AbbreviationDynamicEdit;

protected:
    bool Save() override;
    void LoadStored() override;

private:
    int m_countryId;
};

// The country entry dialog on the context's database (-1 for a new country); Rejected
// without one.
int ShowCountryEditor(const TContext& context, int countryId, QWidget* parent = nullptr);
// The same on the global context, for callers not handed one.
int ShowCountryEditor(int countryId, QWidget* parent = nullptr);

#pragma once

#include "editing/WizardForm.h"
#include "model/ClubInfo.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class TContactsPage;
class TDayComboBox;
class TFoundingDateFields;

// Creates the club as a wizard (welcome, base information, address, contacts) and,
// reshaped into the "Club Information" dialog, edits it. A new club's row is inserted
// before the wizard shows, so contacts can be attached at once; Cancel deletes it again.
// The club's own fields are written once, on Finish or OK. Contact changes are written
// by the contact actions at once.
class TNewClubWizardForm : public TWizardForm {
    Q_OBJECT
public:
    // The country the wizard starts on, and whose cities it lists while no country is
    // chosen.
    static constexpr int DefaultCountryId = 3;
    static constexpr int DefaultYear = 2003;

    // The contact page opens the dialogs' contact editor, the address page their country
    // and city managements.
    TNewClubWizardForm(TDataStore& store, const TBuildClass& builder, const TDialogs& dialogs,
                       QWidget* parent = nullptr);
    ~TNewClubWizardForm() override;

    // Wizard mode: inserts the provisional club and shows the welcome page.
    void StartNewClub();
    // Dialog mode on the stored club.
    void OpenClub(int clubId);

    int ClubId() const { return m_clubId; }
    bool IsNewClub() const { return m_newClub; }
    const TClubInfo& Club() const { return m_club; }

    // Writes the club (UpdateClub) and closes with OK.
    void accept() override;
    // Closes with Cancel; a new club's provisional row is deleted with its contact links.
    void reject() override;

    void PageControlChange(int index);
    void AddressCountryComboBoxChange(int index);
    void AddressCityComboBoxEnter();
    void CountrymanagementButtonClick();
    void CitymanagementButtonClick();

    // Pages, in wizard order.
    QWidget* WelcomePage;
    QWidget* GeneralPage;
    QWidget* AddressPage;
    TContactsPage* ContactPage;

    QLineEdit* ClubNameEdit;
    QLineEdit* AbbreviationNameDynamicEdit;
    QLineEdit* FannameDynamicEdit;
    QSpinBox* YearSpinEdit;
    QComboBox* MonthComboBox;
    TDayComboBox* DayComboBox;
    QLineEdit* AddressStreetEdit;
    QLineEdit* AddressZipCodeEdit;
    QComboBox* AddressCountryComboBox;
    QPushButton* CountrymanagementButton;
    QComboBox* AddressCityComboBox;
    QPushButton* CitymanagementButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeGeneralPage();
    QWidget* MakeAddressPage();
    void FillCountries();
    // Refills the city list with the visible cities of the chosen country (the default
    // country while none is chosen); the first is chosen.
    void FillCities();
    // The chosen country's id; without a choice -1.
    int SelectedCountryId() const;
    int SelectedCityId() const;
    // Chooses the entry with that id; one the list does not hold (hidden) is added to
    // it, the reserved row (or an id no row has) leaves the list without a choice.
    void SelectCountry(int countryId);
    void SelectCity(int cityId);
    void FillRecord();
    // Shows the stored club: when it is opened, and after a save found it changed by
    // someone else.
    void LoadStoredClub();
    void UpdateManagementButtons();

    TDataStore& m_store;
    const TDialogs& m_dialogs;
    TFoundingDateFields* m_date;
    TClubInfo m_club;
    int m_clubId = 0;
    bool m_newClub = false;
    bool m_filling = false;
};

// Runs the wizard for a new club on the context's database; QDialog::Accepted when
// finished, Rejected without an open database.
int ShowNewClubWizard(const TContext& context, QWidget* parent = nullptr);
// Opens the "Club Information" dialog on the club; QDialog::Accepted for OK.
int ShowClubEditor(const TContext& context, int clubId, QWidget* parent = nullptr);
// The same two on the global context, for callers not handed one.
int ShowNewClubWizard(QWidget* parent = nullptr);
int ShowClubEditor(int clubId, QWidget* parent = nullptr);

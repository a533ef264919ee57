/*
 * A wizard that adds a club, or the same pages reshaped into a dialog that edits a stored club.
 * StartNewClub writes an empty club row at once, so the contacts page has an owner id; OpenClub
 * loads the stored row instead. The address lists are filled country first, then city, and each is
 * reselected by record id, fetching a record that is not listed. accept gathers the controls into
 * m_club through FillRecord and writes it through TConflictResolver. reject deletes the row that a
 * new-club run added.
 */
#include "editing/NewClubWizardForm.h"

#include "editing/ContactsPage.h"
#include "editing/DayComboBox.h"
#include "editing/FormParts.h"
#include "editing/FoundingDateFields.h"
#include "model/CityInformation.h"
#include "model/CountryInformation.h"
#include "platform/DatabaseStamp.h"
#include "shell/BuildClass.h"
#include "shell/ConflictResolver.h"
#include "shell/Dialogs.h"
#include "shell/GlobalContext.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Creates a named line edit with a typing limit; ShowStoredText can still raise that limit for
// longer stored texts.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

TNewClubWizardForm::TNewClubWizardForm(TDataStore& store, const TBuildClass& builder,
                                       const TDialogs& dialogs, QWidget* parent)
    : TWizardForm(builder, parent), m_store(store), m_dialogs(dialogs) {
    setObjectName("NewClubWizardForm");
    WelcomePage = MakeWelcomePage(tr("Welcome to the Club Wizard "),
                                  tr("This wizard will help you to add a club."));
    GeneralPage = MakeGeneralPage();
    AddressPage = MakeAddressPage();
    // With the club owner kind this becomes a team-or-club page with a homepage list. It stays
    // unloaded until its tab is first shown or until FillRecord runs.
    ContactPage = new TContactsPage(store, dialogs.ShowContactEditor, TContactStore::ClubOwner);
    ContactPage->setObjectName("ContactPage");
    AddPage(WelcomePage, tr("Welcomepage"), tr("Welcome to the Club Wizard"),
            tr("This wizard will help you to add a club to the database."));
    AddPage(GeneralPage, tr("General information"), tr("Club Wizard"),
            tr("Select a name for the club."));
    AddPage(AddressPage, tr("Address"), tr("Club Wizard"),
            tr("Enter addressinforamtion for the club."));
    AddPage(ContactPage, tr("Contact"), tr("Club Wizard"),
            tr("Add, modify and remove clubcontacts."));
    SetWizardOrder({WelcomePage, GeneralPage, AddressPage, ContactPage});
    // Created after MakeGeneralPage so that the year, month and day controls already exist; it
    // fills the month list and follows its changes.
    m_date = new TFoundingDateFields(YearSpinEdit, MonthComboBox, DayComboBox, this);

    // Contacts are read lazily, on the first switch to their tab.
    connect(PageControl, &QTabWidget::currentChanged, this,
            &TNewClubWizardForm::PageControlChange);
    connect(AddressCountryComboBox, &QComboBox::currentIndexChanged, this,
            &TNewClubWizardForm::AddressCountryComboBoxChange);
    connect(CountrymanagementButton, &QPushButton::clicked, this,
            &TNewClubWizardForm::CountrymanagementButtonClick);
    connect(CitymanagementButton, &QPushButton::clicked, this,
            &TNewClubWizardForm::CitymanagementButtonClick);
    // The city list is refilled each time it gains focus; see eventFilter.
    AddressCityComboBox->installEventFilter(this);
    FinishTabOrder();
    // A management button is disabled when the dialogs lack its handler.
    UpdateManagementButtons();
    resize(560, 470);
}

TNewClubWizardForm::~TNewClubWizardForm() = default;

QWidget* TNewClubWizardForm::MakeGeneralPage() {
    auto* page = new QWidget;
    auto* names = new QGroupBox(tr("Base information  "), page);
    ClubNameEdit = MakeEdit(names, "ClubNameEdit", 63);
    AbbreviationNameDynamicEdit = MakeEdit(names, "AbbreviationNameDynamicEdit", 63);
    FannameDynamicEdit = MakeEdit(names, "FannameDynamicEdit", 63);
    auto* nameForm = new QFormLayout(names);
    nameForm->addRow(BuddyLabel(tr("&Clubname:"), ClubNameEdit, names), ClubNameEdit);
    nameForm->addRow(BuddyLabel(tr("&Abbreviation:"), AbbreviationNameDynamicEdit, names),
                     AbbreviationNameDynamicEdit);
    nameForm->addRow(BuddyLabel(tr("&Fanname:"), FannameDynamicEdit, names), FannameDynamicEdit);

    auto* founded = new QGroupBox(tr("Founded"), page);
    YearSpinEdit = new QSpinBox(founded);
    YearSpinEdit->setObjectName("YearSpinEdit");
    YearSpinEdit->setRange(1700, 2400);
    YearSpinEdit->setValue(DefaultYear);
    MonthComboBox = new QComboBox(founded);
    MonthComboBox->setObjectName("MonthComboBox");
    DayComboBox = new TDayComboBox(founded);
    DayComboBox->setObjectName("DayComboBox");
    // Leaves room for two digits whatever item is current.
    DayComboBox->setMinimumContentsLength(2);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(YearSpinEdit);
    dateRow->addWidget(MonthComboBox, 1);
    dateRow->addWidget(DayComboBox);
    auto* dateForm = new QFormLayout(founded);
    // Alt+D moves the focus to the year, the first of the three date controls.
    dateForm->addRow(BuddyLabel(tr("&Date:"), YearSpinEdit, founded), dateRow);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(names);
    layout->addWidget(founded);
    layout->addStretch();
    return page;
}

QWidget* TNewClubWizardForm::MakeAddressPage() {
    auto* page = new QWidget;
    auto* address = new QGroupBox(tr("Address "), page);
    AddressStreetEdit = MakeEdit(address, "AddressStreetEdit", 63);
    AddressZipCodeEdit = MakeEdit(address, "AddressZipCodeEdit", 49);
    AddressCountryComboBox = new QComboBox(address);
    AddressCountryComboBox->setObjectName("AddressCountryComboBox");
    CountrymanagementButton = new QPushButton(tr("Countrymanagement..."), address);
    CountrymanagementButton->setObjectName("CountrymanagementButton");
    // Auto-default is turned off so this button never becomes the one that Enter presses.
    CountrymanagementButton->setAutoDefault(false);
    AddressCityComboBox = new QComboBox(address);
    AddressCityComboBox->setObjectName("AddressCityComboBox");
    CitymanagementButton = new QPushButton(tr("Citymanagment..."), address);
    CitymanagementButton->setObjectName("CitymanagementButton");
    CitymanagementButton->setAutoDefault(false);
    for (QComboBox* list : {AddressCountryComboBox, AddressCityComboBox}) {
        // The lists are sized for 18 characters rather than for their longest name, so long
        // entries do not widen the page.
        list->setMinimumContentsLength(18);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    auto* countryRow = new QHBoxLayout;
    countryRow->addWidget(AddressCountryComboBox, 1);
    countryRow->addWidget(CountrymanagementButton);
    auto* cityRow = new QHBoxLayout;
    cityRow->addWidget(AddressCityComboBox, 1);
    cityRow->addWidget(CitymanagementButton);
    auto* form = new QFormLayout(address);
    form->addRow(BuddyLabel(tr("St&reet:"), AddressStreetEdit, address), AddressStreetEdit);
    form->addRow(BuddyLabel(tr("&Zip code:"), AddressZipCodeEdit, address), AddressZipCodeEdit);
    form->addRow(BuddyLabel(tr("Co&untry."), AddressCountryComboBox, address), countryRow);
    form->addRow(BuddyLabel(tr("Cit&y:"), AddressCityComboBox, address), cityRow);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(address);
    layout->addStretch();
    return page;
}

void TNewClubWizardForm::StartNewClub() {
    // m_newClub makes reject delete the row added below.
    m_newClub = true;
    m_club = TClubInfo();
    ShowPage(WelcomePage);
    // The countries are filled with signals blocked, so the cities are filled only once, below,
    // after the country is chosen.
    FillCountries();
    {
        // Both lists start on the default country, so an untouched address is one
        // country and one of its cities.
        const QSignalBlocker blocker(AddressCountryComboBox);
        // If no item has DefaultCountryId, the list keeps whatever FillCountryCombo chose, and
        // FillCities uses that country, or DefaultCountryId when nothing is chosen.
        for (int i = 0; i < AddressCountryComboBox->count(); ++i)
            if (TBuildClass::CountryOf(AddressCountryComboBox, i).countryid == DefaultCountryId)
                AddressCountryComboBox->setCurrentIndex(i);
    }
    FillCities();
    // The stamp is set before AddClub, so the new row is written with its creation time.
    m_club.clubtimestamp = TDatabaseStamp::FromDateTime(QDateTime::currentDateTime());
    // Adding the empty row now gives the contacts page a club id to link contacts to; reject
    // removes the row again.
    m_clubId = m_store.AddClub(m_club);
    // accept later passes this version to UpdateClub, or 0 when overwriting.
    m_club.row_version = 1; // as every new row starts
    ContactPage->SetOwner(m_clubId);
    // The date is reset to January, day 1, in DefaultYear.
    m_date->Reset(DefaultYear);
    UpdateButtonsAndHeader();
    setWindowTitle(tr("Add Club Wizard"));
}

void TNewClubWizardForm::OpenClub(int clubId) {
    m_newClub = false;
    // LoadStoredClub and the history callback both read m_clubId, so it is set first.
    m_clubId = clubId;
    ContactPage->SetOwner(clubId);
    ReshapeIntoDialog(tr("Club Information"), WelcomePage, GeneralPage);
    LoadStoredClub();
    // History is offered only when the dialogs provide ShowHistory; the callback reads the club
    // name as it is currently typed.
    if (m_dialogs.ShowHistory)
        OfferHistory([this] {
            m_dialogs.ShowHistory(int(THistoryStore::TSubject::Club), m_clubId,
                                  ClubNameEdit->text(), this);
        });
}

void TNewClubWizardForm::LoadStoredClub() {
    const int clubId = m_clubId;
    m_club = TClubInfo();
    m_store.GetClub(m_club);
    // GetClub gives neither the stamp nor the address ids; the ids pick the club's own
    // country and city even where names repeat or differ from the local names.
    m_club.clubtimestamp = m_store.GetClubTimestamp(clubId);
    // If the store leaves either id at -1, SelectById clears that list's choice.
    int countryId = -1;
    int cityId = -1;
    m_store.GetClubAddressIds(clubId, cityId, countryId);

    // ShowStoredText raises an edit's limit when needed, so texts longer than the 63 or 49 typed
    // characters show whole and EnteredText can return them unchanged.
    TFormParts::ShowStoredText(ClubNameEdit, m_club.name_official);
    TFormParts::ShowStoredText(AbbreviationNameDynamicEdit, m_club.name_abbreviation);
    TFormParts::ShowStoredText(FannameDynamicEdit, m_club.name_fan);
    TFormParts::ShowStoredText(AddressStreetEdit, m_club.address_street);
    TFormParts::ShowStoredText(AddressZipCodeEdit, m_club.address_zipcode);
    // The order matters: the country is chosen with signals blocked, then that country's cities
    // are filled, then the club's city is picked from them.
    FillCountries();
    SelectCountry(countryId);
    FillCities();
    SelectCity(cityId);
    // A stored day that is missing from the month's list leaves the day list with no choice; Day()
    // then reads 1.
    m_date->SetDate(m_club.founded_year, m_club.founded_month, m_club.founded_day);
    // The contacts page reselects these texts at its first load.
    ContactPage->SetDefaults({m_club.defaultphonenumber, m_club.defaultcellularnumber,
                              m_club.defaultemailaddress, m_club.defaulthomepage});
}

void TNewClubWizardForm::FillCountries() {
    // Signals are blocked so that clearing and refilling the list does not call FillCities through
    // AddressCountryComboBoxChange.
    const QSignalBlocker blocker(AddressCountryComboBox);
    AddressCountryComboBox->clear();
    Builder().FillCountryCombo(AddressCountryComboBox, true);
}

void TNewClubWizardForm::FillCities() {
    const int countryId = SelectedCountryId();
    AddressCityComboBox->clear();
    // When no country is chosen, the default country's cities are listed.
    Builder().FillCityCombo(countryId < 0 ? DefaultCountryId : countryId, AddressCityComboBox,
                            true);
}

int TNewClubWizardForm::SelectedCountryId() const {
    const int index = AddressCountryComboBox->currentIndex();
    // Reads the country record stored as the item's data; returns -1 when nothing is chosen.
    return index < 0 ? -1 : TBuildClass::CountryOf(AddressCountryComboBox, index).countryid;
}

int TNewClubWizardForm::SelectedCityId() const {
    const int index = AddressCityComboBox->currentIndex();
    return index < 0 ? -1 : TBuildClass::CityOf(AddressCityComboBox, index).cityid;
}

namespace {

// Chooses the item whose record has that id. One the list lacks is read with fetch and
// added when it exists (a hidden entry); the reserved id, or an id no row has, leaves
// the list without a choice.
template <class TRecord, class TIdOf, class TTextOf, class TFetch>
void SelectById(QComboBox* list, int id, int reservedId, TIdOf idOf, TTextOf textOf,
                TFetch fetch) {
    auto find = [&] {
        for (int i = 0; i < list->count(); ++i)
            if (idOf(list->itemData(i).template value<TRecord>()) == id)
                return i;
        return -1;
    };
    int index = find();
    // Negative ids and the reserved id skip the fetch, so they keep whatever find gave: the listed
    // item, or no choice.
    if (index < 0 && id >= 0 && id != reservedId) {
        TRecord record;
        fetch(record);
        // The fetch lambdas set the id to -1 before reading, so unless the store fills the record,
        // this test fails and the list is left with no choice.
        if (idOf(record) == id) {
            list->addItem(textOf(record), QVariant::fromValue(record));
            // Sorting moves the items, so the index is looked up again afterwards.
            TBuildClass::SortCombo(list);
            index = find();
        }
    }
    list->setCurrentIndex(index);
}

} // namespace

void TNewClubWizardForm::SelectCountry(int countryId) {
    // Blocked, so choosing the country here does not refill the city list through
    // AddressCountryComboBoxChange.
    const QSignalBlocker blocker(AddressCountryComboBox);
    SelectById<TCountryInformation>(
        AddressCountryComboBox, countryId, m_store.GetReservedCountryId(),
        [](const TCountryInformation& c) { return c.countryid; },
        [](const TCountryInformation& c) { return c.country_local; },
        [&](TCountryInformation& c) {
            c.countryid = -1;
            m_store.GetCountry(c, countryId);
        });
}

void TNewClubWizardForm::SelectCity(int cityId) {
    SelectById<TCityInformation>(
        AddressCityComboBox, cityId, m_store.GetReservedCityId(),
        [](const TCityInformation& c) { return c.cityid; },
        [](const TCityInformation& c) { return c.name; },
        [&](TCityInformation& c) {
            c.cityid = -1;
            m_store.GetCity(c, cityId);
        });
}

void TNewClubWizardForm::PageControlChange(int index) {
    // Only the first visit loads; after that, the page's own actions reload the list after each
    // change.
    if (PageControl->widget(index) == ContactPage && !ContactPage->Loaded())
        ContactPage->LoadContacts();
}

void TNewClubWizardForm::AddressCountryComboBoxChange(int) {
    // Lists the cities of the newly chosen country; the earlier city choice is not carried over.
    FillCities();
}

void TNewClubWizardForm::AddressCityComboBoxEnter() {
    // Cities may have been added or hidden elsewhere meanwhile; the shown one stays.
    const int cityId = SelectedCityId();
    FillCities();
    // No choice maps to the reserved id: it is chosen if the refilled list holds it, and it is
    // never fetched.
    SelectCity(cityId < 0 ? m_store.GetReservedCityId() : cityId);
}

void TNewClubWizardForm::CountrymanagementButtonClick() {
    const auto& management = m_dialogs.ShowCountryManagement;
    if (!management)
        return;
    const int countryId = SelectedCountryId();
    // After the dialog returns, the list is read again and the earlier country is chosen by id,
    // fetched if it is no longer listed; no choice maps to the reserved id.
    management(this);
    FillCountries();
    SelectCountry(countryId < 0 ? m_store.GetReservedCountryId() : countryId);
}

void TNewClubWizardForm::CitymanagementButtonClick() {
    const auto& management = m_dialogs.ShowCityManagement;
    if (!management)
        return;
    const int cityId = SelectedCityId();
    // After the dialog returns, the cities are read again and the earlier city is chosen by id, in
    // the same way as for countries.
    management(this);
    FillCities();
    SelectCity(cityId < 0 ? m_store.GetReservedCityId() : cityId);
}

void TNewClubWizardForm::UpdateManagementButtons() {
    // An empty std::function converts to false, which disables the button.
    CountrymanagementButton->setEnabled(bool(m_dialogs.ShowCountryManagement));
    CitymanagementButton->setEnabled(bool(m_dialogs.ShowCityManagement));
}

bool TNewClubWizardForm::eventFilter(QObject* watched, QEvent* event) {
    // PopupFocusReason is excluded, so focus coming back after the drop-down or another popup
    // closes does not refill the list in the middle of a choice.
    if (watched == AddressCityComboBox && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        AddressCityComboBoxEnter();
    // The event is always passed on to the base filter, never consumed here.
    return TWizardForm::eventFilter(watched, event);
}

void TNewClubWizardForm::FillRecord() {
    // Loading first means Defaults() below reads the lists themselves rather than the texts
    // SetDefaults gave.
    if (!ContactPage->Loaded())
        ContactPage->LoadContacts();
    m_club.name_official = TFormParts::EnteredText(ClubNameEdit, m_club.name_official);
    m_club.name_abbreviation = TFormParts::EnteredText(AbbreviationNameDynamicEdit, m_club.name_abbreviation);
    m_club.name_fan = TFormParts::EnteredText(FannameDynamicEdit, m_club.name_fan);
    m_club.founded_year = m_date->Year();
    m_club.founded_month = m_date->Month();
    m_club.founded_day = m_date->Day();
    m_club.address_street = TFormParts::EnteredText(AddressStreetEdit, m_club.address_street);
    m_club.address_zipcode = TFormParts::EnteredText(AddressZipCodeEdit, m_club.address_zipcode);
    const int countryId = SelectedCountryId();
    const int cityId = SelectedCityId();
    // The address stores ids as decimal text, and no choice saves the reserved id; for example,
    // country id 7 is saved as "7".
    m_club.address_country =
        QString::number(countryId < 0 ? m_store.GetReservedCountryId() : countryId);
    m_club.address_city = QString::number(cityId < 0 ? m_store.GetReservedCityId() : cityId);
    const TDefaultContacts defaults = ContactPage->Defaults();
    m_club.defaultphonenumber = defaults.phone;
    m_club.defaultcellularnumber = defaults.cellular;
    m_club.defaultemailaddress = defaults.email;
    m_club.defaulthomepage = defaults.homepage;
}

void TNewClubWizardForm::accept() {
    FillRecord();
    // The write sends this version as it was read, or 0 when it is called with overwrite; the
    // third argument reloads the stored club.
    const int version = m_club.row_version;
    const bool written = TConflictResolver::Write(
        *this,
        [&](bool overwrite) {
            m_club.row_version = overwrite ? 0 : version;
            m_store.UpdateClub(m_clubId, m_club);
        },
        [this] { LoadStoredClub(); }, EditsPanel);
    // When nothing was written, the dialog stays open.
    if (!written)
        return;
    // An edited club is read back after the write, keeping the stamp it already held, since
    // GetClub does not supply one.
    if (!m_newClub) {
        const QString stamp = m_club.clubtimestamp;
        m_store.GetClub(m_club);
        m_club.clubtimestamp = stamp;
    }
    TWizardForm::accept();
}

void TNewClubWizardForm::reject() {
    // An m_clubId of 0 means no added row remains; it is reset after the delete, so the row is
    // removed only once.
    if (m_newClub && m_clubId != 0) {
        m_store.DeleteClub(m_clubId);
        m_clubId = 0;
    }
    TWizardForm::reject();
}

int ShowNewClubWizard(const TContext& context, QWidget* parent) {
    // The two entry points differ only in the start call the form receives: StartNewClub or
    // OpenClub.
    return TWizardForm::Run<TNewClubWizardForm>(
        context, parent, [](TNewClubWizardForm& form) { form.StartNewClub(); });
}

int ShowClubEditor(const TContext& context, int clubId, QWidget* parent) {
    return TWizardForm::Run<TNewClubWizardForm>(
        context, parent, [clubId](TNewClubWizardForm& form) { form.OpenClub(clubId); });
}

int ShowNewClubWizard(QWidget* parent) {
    // The overloads without a context use GlobalContext().
    return ShowNewClubWizard(GlobalContext(), parent);
}

int ShowClubEditor(int clubId, QWidget* parent) {
    return ShowClubEditor(GlobalContext(), clubId, parent);
}

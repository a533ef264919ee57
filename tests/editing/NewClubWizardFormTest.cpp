/*
 * Tests the club form in both of its uses: a four-page wizard that adds a club, and a tabbed
 * dialog that edits a stored club. The wizard writes a provisional club row when it starts, so
 * contacts can be linked to it at once. Cancel removes that row and its links, while Finish or OK
 * writes what the pages hold. The fixture reads a club back with its stamp and address ids, writes
 * a full club, flips country and city visibility through the store, and reads the chosen country
 * or city id from a list. The address cases run as a parameterised suite over visible, hidden and
 * reserved ids.
 */
#include "editing/ContactsPage.h"
#include "editing/DayComboBox.h"
#include "editing/NewClubWizardForm.h"
#include "model/CityInformation.h"
#include "model/CountryInformation.h"
#include "shell/BuildClass.h"
#include "support/GuiTestHelpers.h"
#include "WizardTestSupport.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Country and city ids in the store the fixture opens. The tests check the names the lists show
// for them, such as "Norge" for Norway.
constexpr int Sweden = 1;
constexpr int UnitedStates = 3;
constexpr int Norway = 5;
constexpr int Gothenburg = 2; // local name "Göteborg"
constexpr int Oslo = 28;
constexpr int Bergen = 29;

// A club as read back: the club row, its timestamp, and the ids behind its address texts, which
// stay -1 until read.
struct TStoredClub {
    TClubInfo club;
    QString stamp;
    int countryId = -1;
    int cityId = -1;
};

} // namespace

class NewClubWizardTest : public WizardTest {
protected:
    // The stamp and the address ids are read by clubId, and the club row comes from GetClub.
    TStoredClub Stored(int clubId) {
        TStoredClub stored;
        m_store.GetClub(stored.club);
        stored.stamp = m_store.GetClubTimestamp(clubId);
        m_store.GetClubAddressIds(clubId, stored.cityId, stored.countryId);
        return stored;
    }

    // A club written as the program writes one, with the given address ids.
    int AddFullClub(int countryId, int cityId) {
        // The address country and city are given as id strings. Once stored, the club reads back
        // with names, as the dialog test shows with the city's local name.
        TClubInfo club;
        club.name_official = "Mälarvik Hockeyklubb";
        club.name_abbreviation = "MHK";
        club.name_fan = "Vikarna";
        club.founded_year = 2000;
        club.founded_month = 2;
        // A 29 February in a leap year checks that a leap day survives being loaded into the day
        // list.
        club.founded_day = 29;
        club.address_street = "Storgatan 1";
        club.address_zipcode = "721 30";
        club.address_country = QString::number(countryId);
        club.address_city = QString::number(cityId);
        club.defaultphonenumber = "021-222";
        club.defaultemailaddress = "gone@example.org";
        // A fixed stamp lets a test see whether a save rewrote it.
        club.clubtimestamp = "38000.25";
        return m_store.AddClub(club);
    }

    // Reads the country, changes only its visible flag and writes it back, so its other fields
    // stay as stored.
    void SetCountryVisible(int countryId, bool visible) {
        TCountryInformation country;
        m_store.GetCountry(country, countryId);
        country.visible = visible;
        m_store.UpdateCountry(countryId, country);
    }

    void SetCityVisible(int cityId, int countryId, bool visible) {
        TCityInformation city;
        m_store.GetCity(city, cityId);
        // countryid is set from the argument, not kept from what GetCity read.
        city.countryid = countryId;
        city.visible = visible ? 1 : 0;
        m_store.UpdateCity(cityId, city);
    }

    // Gives -1 when the list has no choice, and otherwise the country id held by the chosen item,
    // read through TBuildClass::CountryOf.
    static int CountryIdOf(const QComboBox* list) {
        return list->currentIndex() < 0
                   ? -1
                   : TBuildClass::CountryOf(list, list->currentIndex()).countryid;
    }
    static int CityIdOf(const QComboBox* list) {
        return list->currentIndex() < 0 ? -1
                                        : TBuildClass::CityOf(list, list->currentIndex()).cityid;
    }
    // Sends a focus-in event as tabbing into the widget would, without the window being shown.
    static void FocusIn(QWidget* widget) {
        QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &event);
    }
};

// Finishing an untouched wizard still stores a club, filled with the form's default values.
TEST_F(NewClubWizardTest, WalksItsFourPagesAndFinishingUntouchedStoresTheDefaults) {
    int result = -1;
    int clubId = 0;
    QStringList titles, subtitles, nextTexts;
    QList<bool> backEnabled;
    // The handler records each page's title, subtitle, Next text and Back state before pressing
    // Next, so entry 3 belongs to the contact page, where Next reads Finish.
    GuiTestHelpers::WhenModal<TNewClubWizardForm>([&](TNewClubWizardForm* form) {
        // The id already exists while the wizard is open, because the provisional row was written
        // at start.
        clubId = form->ClubId();
        EXPECT_EQ(form->windowTitle(), "Add Club Wizard");
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(form->CurrentPage(), form->WelcomePage);
        for (int page = 0; page < 4; ++page) {
            titles << form->TitleLabel->text();
            subtitles << form->SubTitleLabel->text();
            nextTexts << form->NextButton->text();
            backEnabled << form->BackButton->isEnabled();
            // Next is not pressed on the last page, so the loop ends there. Back and then Next
            // return to it, and the final Next finishes.
            if (page < 3)
                form->NextButton->click();
        }
        // Back walks back one page, Next forward again.
        form->BackButton->click();
        EXPECT_EQ(form->CurrentPage(), form->AddressPage);
        form->NextButton->click();
        EXPECT_EQ(form->CurrentPage(), form->ContactPage);
        form->NextButton->click();
    });
    // Returns the dialog's result once the handler's last Next has closed it.
    result = ShowNewClubWizard(Context(), nullptr);

    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(titles, QStringList({"Welcome to the Club Wizard", "Club Wizard", "Club Wizard",
                                   "Club Wizard"}));
    EXPECT_EQ(subtitles,
              QStringList({"This wizard will help you to add a club to the database.",
                           "Select a name for the club.", "Enter addressinforamtion for the club.",
                           "Add, modify and remove clubcontacts."}));
    EXPECT_EQ(nextTexts, QStringList({"&Next >", "&Next >", "&Next >", "&Finish"}));
    EXPECT_EQ(backEnabled, QList<bool>({false, true, true, true}));

    ASSERT_EQ(m_store.CountClubs(), 1);
    const TStoredClub stored = Stored(clubId);
    EXPECT_EQ(stored.club.clubid, clubId);
    EXPECT_EQ(stored.club.name_official, "");
    EXPECT_EQ(stored.club.name_abbreviation, "");
    EXPECT_EQ(stored.club.name_fan, "");
    // An untouched date is saved as 1 January 2003.
    EXPECT_EQ(stored.club.founded_year, 2003);
    EXPECT_EQ(stored.club.founded_month, 1);
    EXPECT_EQ(stored.club.founded_day, 1);
    EXPECT_EQ(stored.club.defaultphonenumber, "");
    EXPECT_EQ(stored.club.defaultcellularnumber, "");
    EXPECT_EQ(stored.club.defaultemailaddress, "");
    EXPECT_EQ(stored.club.defaulthomepage, "");
    // Country and city lists start on the same country, the default one.
    EXPECT_EQ(stored.countryId, UnitedStates);
    // The stored address reads back as names, although the form chooses by id.
    EXPECT_EQ(stored.club.address_country, "United States");
    EXPECT_EQ(stored.club.address_city, "Boston"); // first of its sorted cities
    EXPECT_FALSE(stored.stamp.isEmpty());
    // The stamp written on save finds this club again.
    EXPECT_EQ(m_store.FindClubByTimestamp(stored.stamp), clubId);
}

// Drives a form that is not modal directly. StartNewClub writes the provisional club, each
// NextButtonClick steps one page, and the last one finishes.
TEST_F(NewClubWizardTest, FinishingStoresWhatWasEnteredTrimmed) {
    WireDialogs();
    // Three queued contacts answer the three New clicks below, in order.
    queued = {{Phone, "021-111"}, {Email, "info@example.org"}, {Email, "kansli@example.org"}};
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.StartNewClub();
    form.NextButtonClick();
    // Blanks around the entered texts are trimmed on save.
    form.ClubNameEdit->setText("  Mälarvik Hockeyklubb ");
    form.AbbreviationNameDynamicEdit->setText("MHK ");
    form.FannameDynamicEdit->setText(" Vikarna");
    form.YearSpinEdit->setValue(1921);
    form.MonthComboBox->setCurrentText("Novermber");
    form.DayComboBox->setCurrentText("30");
    form.NextButtonClick();
    form.AddressStreetEdit->setText(" Storgatan 1 ");
    form.AddressZipCodeEdit->setText("721 30");
    // The country is chosen by its shown name and the city by its list name, and the saved ids are
    // checked below.
    form.AddressCountryComboBox->setCurrentText("Sverige");
    form.AddressCityComboBox->setCurrentText("Gothenburg");
    form.NextButtonClick();
    for (int i = 0; i < 3; ++i)
        form.ContactPage->NewContactButton->click();
    // Of the two e-mails, the second is chosen as the default.
    form.ContactPage->EmailDefaultComboBox->setCurrentText("kansli@example.org");
    form.NextButtonClick();

    ASSERT_EQ(form.result(), QDialog::Accepted);
    const TStoredClub stored = Stored(form.ClubId());
    EXPECT_EQ(stored.club.name_official, "Mälarvik Hockeyklubb");
    EXPECT_EQ(stored.club.name_abbreviation, "MHK");
    EXPECT_EQ(stored.club.name_fan, "Vikarna");
    EXPECT_EQ(stored.club.founded_year, 1921);
    EXPECT_EQ(stored.club.founded_month, 11);
    EXPECT_EQ(stored.club.founded_day, 30);
    EXPECT_EQ(stored.club.address_street, "Storgatan 1");
    EXPECT_EQ(stored.club.address_zipcode, "721 30");
    EXPECT_EQ(stored.countryId, Sweden);
    EXPECT_EQ(stored.cityId, Gothenburg);
    EXPECT_EQ(stored.club.defaultphonenumber, "021-111");
    EXPECT_EQ(stored.club.defaultemailaddress, "kansli@example.org");
    // No cellular contact was added, so its default stays empty.
    EXPECT_EQ(stored.club.defaultcellularnumber, "");
    TContactList contacts;
    m_store.GetClubContacts(form.ClubId(), contacts);
    // All three contacts made on the contact page are linked to the new club.
    EXPECT_EQ(contacts.size(), 3u);
}

TEST_F(NewClubWizardTest, CancelLeavesNoClubAndNoContactLinks) {
    WireDialogs();
    queued = {{Phone, "021-111"}, {Email, "info@example.org"}};
    int clubId = 0;
    GuiTestHelpers::WhenModal<TNewClubWizardForm>([&](TNewClubWizardForm* form) {
        clubId = form->ClubId();
        EXPECT_EQ(m_store.CountClubs(), 1); // the provisional row, for the contacts
        for (int i = 0; i < 3; ++i)
            form->NextButtonClick();
        form->ContactPage->NewContactButton->click();
        form->ContactPage->NewContactButton->click();
        EXPECT_EQ(form->ContactPage->ContactTreeList->topLevelItemCount(), 2);
        // Escape rejects the wizard, which must take away the provisional club and the links of
        // both new contacts.
        QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowNewClubWizard(Context(), nullptr), QDialog::Rejected);
    EXPECT_EQ(m_store.CountClubs(), 0);
    TContactList contacts;
    m_store.GetClubContacts(clubId, contacts);
    // Contacts read by the old id come back empty.
    EXPECT_TRUE(contacts.empty());
}

// With the store closed, neither the wizard nor the editor opens, and both report Rejected.
TEST_F(NewClubWizardTest, WithoutAnOpenDatabaseNothingOpens) {
    CloseStore();
    EXPECT_EQ(ShowNewClubWizard(Context(), nullptr), QDialog::Rejected);
    EXPECT_EQ(ShowClubEditor(Context(), 1, nullptr), QDialog::Rejected);
}

// For a stored club the same form becomes a dialog: the header and Back are hidden, Next reads OK
// and sits left of Cancel, and the pages become tabs.
TEST_F(NewClubWizardTest, TheDialogShowsThreeTabsAndOkKeepsAnUntouchedClub) {
    const int clubId = AddFullClub(Sweden, Gothenburg);
    AddContactOf(clubId, TContactStore::ClubOwner, Phone, "021-111");
    AddContactOf(clubId, TContactStore::ClubOwner, Phone, "021-222");
    AddContactOf(clubId, TContactStore::ClubOwner, Email, "info@example.org");
    const TStoredClub before = Stored(clubId);

    GuiTestHelpers::WhenModal<TNewClubWizardForm>([&](TNewClubWizardForm* form) {
        EXPECT_EQ(form->windowTitle(), "Club Information");
        EXPECT_TRUE(form->IsDialog());
        EXPECT_FALSE(form->HeaderPanel->isVisible());
        EXPECT_FALSE(form->BackButton->isVisible());
        EXPECT_EQ(form->NextButton->text(), "OK");
        EXPECT_LT(form->NextButton->x(), form->CancelButton->x());
        QStringList tabs;
        for (int i = 0; i < form->PageControl->count(); ++i)
            tabs << form->PageControl->tabText(i);
        EXPECT_EQ(tabs, QStringList({"General information", "Address", "Contact"}));
        EXPECT_TRUE(form->PageControl->tabBar()->isVisible());
        EXPECT_EQ(form->CurrentPage(), form->GeneralPage);
        // What the controls show.
        EXPECT_EQ(form->ClubNameEdit->text(), "Mälarvik Hockeyklubb");
        EXPECT_EQ(form->YearSpinEdit->value(), 2000);
        EXPECT_EQ(form->MonthComboBox->currentText(), "February");
        // February 2000 has 29 days, so the stored day 29 is listed and chosen.
        EXPECT_EQ(form->DayComboBox->count(), 29);
        EXPECT_EQ(form->DayComboBox->currentText(), "29");
        EXPECT_EQ(form->AddressCountryComboBox->currentText(), "Sverige");
        // The club carries its city's local name; the list shows the city's name.
        EXPECT_EQ(before.club.address_city, "Göteborg");
        EXPECT_EQ(form->AddressCityComboBox->currentText(), "Gothenburg");
        // Contacts are not read until their tab is shown.
        EXPECT_FALSE(form->ContactPage->Loaded());
        form->NextButton->click();
    });
    EXPECT_EQ(ShowClubEditor(Context(), clubId, nullptr), QDialog::Accepted);

    const TStoredClub after = Stored(clubId);
    // An untouched OK keeps the stamp the club was written with.
    EXPECT_EQ(after.stamp, "38000.25");
    EXPECT_EQ(after.club.name_official, before.club.name_official);
    EXPECT_EQ(after.club.name_abbreviation, "MHK");
    EXPECT_EQ(after.club.name_fan, "Vikarna");
    EXPECT_EQ(after.club.founded_year, 2000);
    EXPECT_EQ(after.club.founded_month, 2);
    EXPECT_EQ(after.club.founded_day, 29);
    EXPECT_EQ(after.club.address_street, "Storgatan 1");
    EXPECT_EQ(after.club.address_zipcode, "721 30");
    EXPECT_EQ(after.countryId, Sweden);
    EXPECT_EQ(after.cityId, Gothenburg);
    // A default still among the contacts stays; one that is not gives way to the first
    // contact of its kind; a kind without contacts stays empty.
    EXPECT_EQ(after.club.defaultphonenumber, "021-222");
    EXPECT_EQ(after.club.defaultemailaddress, "info@example.org");
    EXPECT_EQ(after.club.defaultcellularnumber, "");
}

// Texts longer than the edits take for typing, or with blanks around them, are written
// back unchanged by an untouched OK.
// The dialog of the stored club offers its history; the wizard of a new one does not.
TEST_F(NewClubWizardTest, TheDialogOffersTheClubsHistory) {
    QStringList asked;
    // Records each history request as subject, id and title instead of opening a dialog.
    m_dialogs.ShowHistory = [&](int subject, int id, const QString& title, QWidget*) {
        asked << QString("%1 %2 %3").arg(subject).arg(id).arg(title);
        return 0;
    };
    TNewClubWizardForm wizard(m_store, Builder(), m_dialogs);
    // A form not opened on a stored club hides the history button.
    EXPECT_TRUE(wizard.HistoryButton->isHidden());
    TClubInfo club;
    club.name_official = "Mälarvik Hockeyklubb";
    club.address_country = QString::number(Sweden);
    club.address_city = QString::number(Gothenburg);
    const int clubId = m_store.AddClub(club);
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenClub(clubId);
    ASSERT_FALSE(form.HistoryButton->isHidden());
    form.HistoryButton->click();
    // The request carries the club subject from THistoryStore, the opened club's id, and its
    // official name as the title.
    EXPECT_EQ(asked, QStringList({QString("%1 %2 Mälarvik Hockeyklubb")
                                      .arg(int(THistoryStore::TSubject::Club))
                                      .arg(clubId)}));
}

// Texts longer than the edits accept for typing, and the blanks around the abbreviation, must come
// back unchanged after an OK without edits.
TEST_F(NewClubWizardTest, OkNeverCutsOrTrimsStoredTexts) {
    TClubInfo club;
    club.name_official = QString(75, QChar('M'));
    club.name_abbreviation = " MHK ";
    club.name_fan = QString(64, QChar('V'));
    club.address_street = QString(80, QChar('s'));
    club.address_zipcode = QString(50, QChar('7'));
    club.address_country = QString::number(Sweden);
    club.address_city = QString::number(Gothenburg);
    const int clubId = m_store.AddClub(club);
    const TStoredClub before = Stored(clubId);
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenClub(clubId);
    // accept() on an opened club writes the dialog's values back to that club.
    form.accept();
    const TStoredClub after = Stored(clubId);
    EXPECT_EQ(after.club.name_official, before.club.name_official);
    EXPECT_EQ(after.club.name_abbreviation, " MHK ");
    EXPECT_EQ(after.club.name_fan, before.club.name_fan);
    EXPECT_EQ(after.club.address_street, before.club.address_street);
    EXPECT_EQ(after.club.address_zipcode, before.club.address_zipcode);
}

TEST_F(NewClubWizardTest, CancelInTheDialogWritesNothing) {
    const int clubId = AddFullClub(Sweden, Gothenburg);
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenClub(clubId);
    form.ClubNameEdit->setText("Changed");
    form.MonthComboBox->setCurrentText("March");
    // reject() after edits leaves the stored club as it was and keeps the row, where Cancel of a
    // new club deletes it.
    form.reject();
    const TStoredClub after = Stored(clubId);
    EXPECT_EQ(after.club.name_official, "Mälarvik Hockeyklubb");
    EXPECT_EQ(after.club.founded_month, 2);
    EXPECT_EQ(m_store.CountClubs(), 1);
}

// An address the visible lists do not hold is shown as an extra entry and kept by an
// untouched save; the reserved rows show as no choice and are saved as reserved.
struct TAddressCase {
    const char* name;
    int countryId;
    int cityId;
    // Hiding happens before the club is written, so the visible lists lack the stored entry and
    // the form has to show it as an extra one.
    bool hideCountry;
    bool hideCity;
    const char* countryText; // "" for no choice
    const char* cityText;
};

// Runs over the TAddressCase values given in INSTANTIATE_TEST_SUITE_P below.
class ClubAddressTest : public NewClubWizardTest,
                        public ::testing::WithParamInterface<TAddressCase> {};

TEST_P(ClubAddressTest, AnUntouchedSaveKeepsTheStoredAddress) {
    const TAddressCase& c = GetParam();
    if (c.hideCountry)
        SetCountryVisible(c.countryId, false);
    if (c.hideCity)
        SetCityVisible(c.cityId, c.countryId, false);
    const int clubId = AddFullClub(c.countryId, c.cityId);

    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenClub(clubId);
    EXPECT_EQ(form.AddressCountryComboBox->currentText(), c.countryText);
    // An empty expected text means no entry is chosen at all, with currentIndex -1, as for the
    // reserved id 0.
    EXPECT_EQ(form.AddressCountryComboBox->currentIndex() < 0, QString(c.countryText).isEmpty());
    EXPECT_EQ(form.AddressCityComboBox->currentText(), c.cityText);
    EXPECT_EQ(form.AddressCityComboBox->currentIndex() < 0, QString(c.cityText).isEmpty());
    // Tabbing through the city list keeps the city.
    FocusIn(form.AddressCityComboBox);
    EXPECT_EQ(form.AddressCityComboBox->currentText(), c.cityText);
    form.accept();

    const TStoredClub after = Stored(clubId);
    // The stored ids must come back unchanged, including a hidden or reserved one.
    EXPECT_EQ(after.countryId, c.countryId);
    EXPECT_EQ(after.cityId, c.cityId);
}

// Each case is named after its name field in the test's name. The "Reserved" case uses id 0 for
// both the country and the city, and "ReservedCity" uses it for the city only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClubAddressTest,
    ::testing::Values(
        TAddressCase{"Visible", Norway, Oslo, false, false, "Norge", "Oslo"},
        TAddressCase{"LocalNameDiffers", Sweden, Gothenburg, false, false, "Sverige",
                     "Gothenburg"},
        TAddressCase{"HiddenCountry", Norway, Oslo, true, false, "Norge", "Oslo"},
        TAddressCase{"HiddenCity", Norway, Bergen, false, true, "Norge", "Bergen"},
        TAddressCase{"HiddenBoth", Norway, Bergen, true, true, "Norge", "Bergen"},
        TAddressCase{"Reserved", 0, 0, false, false, "", ""},
        TAddressCase{"ReservedCity", Norway, 0, false, false, "Norge", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Country id 0 leaves no country chosen, yet the city list is filled from the default country's
// cities, which hold both Seattle and the stored city. Both ids save unchanged.
TEST_F(NewClubWizardTest, AReservedCountryListsTheDefaultCountrysCities) {
    const int clubId = AddFullClub(0, 18); // no country, the city Boston
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenClub(clubId);
    EXPECT_EQ(form.AddressCountryComboBox->currentIndex(), -1);
    EXPECT_TRUE(Items(form.AddressCityComboBox).contains("Seattle"));
    EXPECT_EQ(form.AddressCityComboBox->currentText(), "Boston");
    form.accept();
    const TStoredClub after = Stored(clubId);
    EXPECT_EQ(after.countryId, 0);
    EXPECT_EQ(after.cityId, 18);
}

// Bergen is hidden first, so choosing Norway lists only its three visible cities in sorted order
// and picks the first. A city chosen afterwards survives a focus-in.
TEST_F(NewClubWizardTest, ChangingTheCountryListsItsVisibleCitiesWithTheFirstChosen) {
    SetCityVisible(Bergen, Norway, false);
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.StartNewClub();
    EXPECT_EQ(CountryIdOf(form.AddressCountryComboBox), UnitedStates);
    form.AddressCountryComboBox->setCurrentText("Norge");
    EXPECT_EQ(Items(form.AddressCityComboBox), QStringList({"Oslo", "Tromsø", "Trondheim"}));
    EXPECT_EQ(form.AddressCityComboBox->currentText(), "Oslo");
    form.AddressCityComboBox->setCurrentText("Trondheim");
    FocusIn(form.AddressCityComboBox);
    EXPECT_EQ(form.AddressCityComboBox->currentText(), "Trondheim");
    form.accept();
    const TStoredClub after = Stored(form.ClubId());
    EXPECT_EQ(after.countryId, Norway);
    // The saved city id is the one behind the chosen entry, 30 in this store.
    EXPECT_EQ(after.cityId, 30);
}

// With the default country hidden, the country list falls back to its first entry. Every listed
// city belongs to that country, which is checked through GetCountryOfCity.
TEST_F(NewClubWizardTest, WithTheDefaultCountryHiddenBothListsStartOnTheFirstCountry) {
    SetCountryVisible(UnitedStates, false);
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.StartNewClub();
    ASSERT_EQ(form.AddressCountryComboBox->currentIndex(), 0);
    const int first = CountryIdOf(form.AddressCountryComboBox);
    EXPECT_NE(first, UnitedStates);
    for (int i = 0; i < form.AddressCityComboBox->count(); ++i)
        EXPECT_EQ(m_store.GetCountryOfCity(TBuildClass::CityOf(form.AddressCityComboBox, i).cityid),
                  first);
}

// Without wired dialogs the country, city and contact buttons are off. After WireDialogs, the
// country callback hides Norway and the city callback adds a city and hides Bergen, so each list
// reload must keep the chosen entries as extras.
TEST_F(NewClubWizardTest, ManagementButtonsNeedTheirDialogsAndKeepTheChoice) {
    {
        TNewClubWizardForm form(m_store, Builder(), m_dialogs);
        form.StartNewClub();
        EXPECT_FALSE(form.CountrymanagementButton->isEnabled());
        EXPECT_FALSE(form.CitymanagementButton->isEnabled());
        EXPECT_FALSE(form.ContactPage->NewContactButton->isEnabled());
        form.reject();
    }
    // The management hides the chosen country and city and adds a city to Norway.
    WireDialogs(
        [this] { SetCountryVisible(Norway, false); },
        [this] {
            TCityInformation city;
            city.name = "Stavanger";
            city.localname = "SVG";
            city.abbreviation = "Stavanger";
            city.visible = 1;
            m_store.AddCity(city, Norway);
            SetCityVisible(Bergen, Norway, false);
        });
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.StartNewClub();
    ASSERT_TRUE(form.CountrymanagementButton->isEnabled());
    ASSERT_TRUE(form.CitymanagementButton->isEnabled());
    form.AddressCountryComboBox->setCurrentText("Norge");
    form.AddressCityComboBox->setCurrentText("Bergen");
    form.CountrymanagementButton->click();
    // Hiding the chosen country does not move the choice of either list.
    EXPECT_EQ(form.AddressCountryComboBox->currentText(), "Norge");
    EXPECT_EQ(form.AddressCityComboBox->currentText(), "Bergen");
    form.CitymanagementButton->click();
    EXPECT_TRUE(Items(form.AddressCityComboBox).contains("Stavanger"));
    // The reloaded city list gains the new city and keeps Bergen chosen although it is now hidden.
    EXPECT_EQ(form.AddressCityComboBox->currentText(), "Bergen");
    form.accept();
    const TStoredClub after = Stored(form.ClubId());
    EXPECT_EQ(after.countryId, Norway);
    EXPECT_EQ(after.cityId, Bergen);
}

// The founding day list follows the month and the year; a stored 29 February survives.
TEST_F(NewClubWizardTest, TheDayListFollowsMonthAndYear) {
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.StartNewClub();
    EXPECT_EQ(form.MonthComboBox->currentText(), "January");
    EXPECT_EQ(form.DayComboBox->currentText(), "1");
    EXPECT_EQ(form.YearSpinEdit->value(), 2003);
    EXPECT_EQ(form.YearSpinEdit->minimum(), 1700);
    EXPECT_EQ(form.YearSpinEdit->maximum(), 2400);

    // Day 31 followed by April, which has only 30 days, falls back to day 1.
    form.DayComboBox->setCurrentText("31");
    form.MonthComboBox->setCurrentText("April");
    EXPECT_EQ(form.DayComboBox->count(), 30);
    EXPECT_EQ(form.DayComboBox->currentText(), "1");

    form.YearSpinEdit->setValue(2004);
    form.MonthComboBox->setCurrentText("February");
    EXPECT_EQ(form.DayComboBox->count(), 29);
    form.DayComboBox->setCurrentText("29");
    // 29 February 2004 followed by 2005 leaves only 28 days, so the day becomes 1. 2008 is a leap
    // year again, and 29 is chosen and saved.
    form.YearSpinEdit->setValue(2005);
    EXPECT_EQ(form.DayComboBox->count(), 28);
    EXPECT_EQ(form.DayComboBox->currentText(), "1");
    form.YearSpinEdit->setValue(2008);
    form.DayComboBox->setCurrentText("29");
    form.accept();
    const TStoredClub after = Stored(form.ClubId());
    EXPECT_EQ(after.club.founded_year, 2008);
    EXPECT_EQ(after.club.founded_month, 2);
    EXPECT_EQ(after.club.founded_day, 29);
}

// A stored club's contacts load only when their tab first becomes current. They then fill one
// default list for each kind that has one.
TEST_F(NewClubWizardTest, ContactsLoadOnTheFirstVisitAndFeedTheDefaultLists) {
    const int clubId = AddFullClub(Sweden, Gothenburg);
    AddContactOf(clubId, TContactStore::ClubOwner, Phone, "021-111");
    AddContactOf(clubId, TContactStore::ClubOwner, Fax, "021-999");
    AddContactOf(clubId, TContactStore::ClubOwner, Homepage, "www.example.org");
    AddContactOf(clubId, TContactStore::ClubOwner, Cellular, "070-1");
    AddContactOf(clubId, TContactStore::ClubOwner, Cellular, "070-2");
    WireDialogs();
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenClub(clubId);
    TContactsPage& page = *form.ContactPage;
    EXPECT_FALSE(page.Loaded());
    form.PageControl->setCurrentWidget(&page);
    ASSERT_TRUE(page.Loaded());

    // Rows sorted by type, the user's type texts shown.
    QStringList types;
    for (int i = 0; i < page.ContactTreeList->topLevelItemCount(); ++i)
        types << page.ContactTreeList->topLevelItem(i)->text(0);
    EXPECT_EQ(types, QStringList({"Cellular phone", "Cellular phone", "Fax", "Homepage", "Phone"}));
    EXPECT_EQ(page.ContactTreeList->topLevelItem(2)->text(1), "Home");
    EXPECT_EQ(page.ContactTreeList->topLevelItem(2)->text(2), "021-999");
    // Row 2 is the fax, which has no badge, and row 3 is the homepage, which has one.
    EXPECT_TRUE(page.ContactTreeList->topLevelItem(2)->icon(0).isNull());
    EXPECT_FALSE(page.ContactTreeList->topLevelItem(3)->icon(0).isNull());
    EXPECT_EQ(Items(page.PhoneDefaultComboBox), QStringList({"021-111"}));
    EXPECT_EQ(Items(page.CellularDefaultComboBox), QStringList({"070-1", "070-2"}));
    EXPECT_EQ(Items(page.HomepageDefaultComboBox), QStringList({"www.example.org"}));
    EXPECT_EQ(page.EmailDefaultComboBox->count(), 0);
    // Before any choice, the first cellular contact is the default.
    EXPECT_EQ(page.CellularDefaultComboBox->currentText(), "070-1");

    // Double-click makes a contact the default of its kind; a fax has no default.
    page.ContactTreeListDblClick(page.ContactTreeList->topLevelItem(1));
    EXPECT_EQ(page.CellularDefaultComboBox->currentText(), "070-2");
    page.ContactTreeListDblClick(page.ContactTreeList->topLevelItem(2));

    // Modify needs a row; remove unlinks at once and keeps the chosen defaults.
    EXPECT_FALSE(page.ModifyContactButton->isEnabled());
    EXPECT_FALSE(page.RemoveContactButton->isEnabled());
    page.ContactTreeList->setCurrentItem(page.ContactTreeList->topLevelItem(2));
    ASSERT_TRUE(page.RemoveContactButton->isEnabled());
    // Removing the fax unlinks it at once, leaving four rows, and the cellular choice made earlier
    // stays.
    page.RemoveContactButton->click();
    EXPECT_EQ(page.ContactTreeList->topLevelItemCount(), 4);
    EXPECT_EQ(page.CellularDefaultComboBox->currentText(), "070-2");

    // Modify changes the selected contact through the editor.
    page.ContactTreeList->setCurrentItem(page.ContactTreeList->topLevelItem(3));
    ASSERT_EQ(page.ContactTreeList->currentItem()->text(2), "021-111");
    // The queued answer replaces the phone's content, and the phone default list follows the new
    // text.
    queued = {{Phone, "021-333"}};
    page.ModifyContactButton->click();
    EXPECT_EQ(Items(page.PhoneDefaultComboBox), QStringList({"021-333"}));

    form.accept();
    const TStoredClub after = Stored(clubId);
    // The saved defaults are the ones chosen on the page, with the phone default taking the edited
    // content.
    EXPECT_EQ(after.club.defaultcellularnumber, "070-2");
    EXPECT_EQ(after.club.defaultphonenumber, "021-333");
    EXPECT_EQ(after.club.defaulthomepage, "www.example.org");
    TContactList contacts;
    m_store.GetClubContacts(clubId, contacts);
    // Four links remain, since the fax's link is gone.
    EXPECT_EQ(contacts.size(), 4u);
}

// The form is shown so that focus and Alt shortcuts work. The test checks that each Alt key moves
// focus to its field on the general and address pages, then walks the pages with the button
// shortcuts.
TEST_F(NewClubWizardTest, MnemonicsReachTheirFields) {
    TNewClubWizardForm form(m_store, Builder(), m_dialogs);
    form.StartNewClub();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Return presses the default Next button, leaving the welcome page.
    QTest::keyClick(&form, Qt::Key_Return); // Next
    ASSERT_EQ(form.CurrentPage(), form.GeneralPage);
    EXPECT_EQ(QApplication::focusWidget(), form.ClubNameEdit);
    const std::pair<Qt::Key, QWidget*> general[] = {
        {Qt::Key_A, form.AbbreviationNameDynamicEdit},
        {Qt::Key_F, form.FannameDynamicEdit},
        {Qt::Key_D, form.YearSpinEdit},
        {Qt::Key_C, form.ClubNameEdit}};
    for (const auto& [key, target] : general) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), target) << char(key);
    }
    // The typed name is what the club is saved with. Return then moves on to the address page.
    QTest::keyClicks(form.ClubNameEdit, "Hawks");
    QTest::keyClick(form.ClubNameEdit, Qt::Key_Return);
    ASSERT_EQ(form.CurrentPage(), form.AddressPage);
    const std::pair<Qt::Key, QWidget*> address[] = {{Qt::Key_Z, form.AddressZipCodeEdit},
                                                    {Qt::Key_U, form.AddressCountryComboBox},
                                                    {Qt::Key_Y, form.AddressCityComboBox},
                                                    {Qt::Key_R, form.AddressStreetEdit}};
    for (const auto& [key, target] : address) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), target) << char(key);
    }
    // A button's mnemonic clicks it after a short press animation.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.CurrentPage() == form.GeneralPage; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.CurrentPage() == form.AddressPage; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.CurrentPage() == form.ContactPage; }));
    // Alt+F is Finish on the contact page and closes the wizard as Accepted.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TClubInfo club;
    m_store.GetClub(club);
    // GetClub reads back the club that was just saved, with the typed name.
    EXPECT_EQ(club.name_official, "Hawks");
}

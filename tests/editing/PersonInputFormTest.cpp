/*
 * Checks the person input form in new and modify mode against a real store. SetUp adds a club with
 * three teams under two team names. AddSample stores a builder-made player in team A, and Open
 * builds a form for a player id (-1 for a new player) and an optional team. Tests set widgets
 * directly or answer modal sub-dialogs through GuiTestHelpers::WhenModal, then accept and read the
 * row back through Stored, AddressIds or SQL counts. They cover defaults, cleanup on cancel,
 * lossless untouched saves, the birth date's day list, address lists, and the team, contacts and
 * pictures tabs.
 */
#include "editing/PersonInputForm.h"
#include "EditingFixture.h"
#include "editing/ChooseTeamForm.h"
#include "editing/ContactForm.h"
#include "editing/ContactsPage.h"
#include "editing/PictureForm.h"
#include "editing/PictureHandler.h"

#include "shell/ClubTreeModel.h"
#include "shell/Dialogs.h"
#include "support/GuiTestHelpers.h"
#include "support/SamplePlayerBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QTest>
#include <QTreeWidget>

namespace {

// Collects every item text in list order, so a whole list can be compared in one assertion.
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Returns the first item anywhere in the tree whose display text matches exactly. value(0) on an
// empty match list gives an invalid index, which the tests use for "not listed".
QModelIndex Find(const QAbstractItemModel& model, const QString& text) {
    return model
        .match(model.index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive)
        .value(0);
}

} // namespace

class PersonInputFormTest : public EditingTest {
protected:
    // The club's city and country become a new player's address defaults, as the first new-mode
    // test shows.
    void SetUp() override {
        EditingTest::SetUp();
        TClubInfo club;
        club.name_official = "Mälarvik HK";
        club.address_city = "2";    // Gothenburg
        club.address_country = "1"; // Sverige
        m_store.AddClub(club);
        m_a = AddTeam("Hawks", "A-team");
        m_b = AddTeam("Hawks", "B-team");
        m_c = AddTeam("Juniors", "J18");
    }
    // Each call builds a fresh form, and the unique_ptr destroys it when the caller's scope or
    // loop turn ends.
    std::unique_ptr<TPersonInputForm> Open(int playerId, int teamId = -1) {
        return std::make_unique<TPersonInputForm>(m_store, Builder(), m_dialogs, playerId, teamId);
    }
    // A sample player (29 February 2000, Stockholm, gender 1, state "VG") in team A.
    int AddSample() {
        // LivingIn(1, 1) sets the city and country ids. The team link is added below as its own
        // row, which the team tab counts.
        TPlayerInfo player = TSamplePlayerBuilder().InTeam(m_a).LivingIn(1, 1).Build();
        const int id = m_store.AddPlayer(player);
        m_store.AddPlayerToTeam(m_a, id);
        return id;
    }
    // The address comes back as names here, so a record passed back to UpdatePlayer must get its
    // ids set first, as several tests do.
    TPlayerInfo Stored(int playerId) {
        TPlayerInfo player;
        m_store.GetPlayer(playerId, player);
        return player;
    }
    QVariantList AddressIds(int playerId) {
        // Both values start at -2, which differs from every id the tests expect, so a lookup that
        // writes nothing fails the comparison.
        int city = -2, country = -2;
        m_store.GetPlayerAddressIds(playerId, city, country);
        return {city, country};
    }
    int m_a = 0, m_b = 0, m_c = 0;
};

// ---------------------------------------------------------------- new mode

TEST_F(PersonInputFormTest, NewPlayerUntouchedOkStoresTheDefaults) {
    // Opening in new mode already stores a provisional row, so the id is positive before anything
    // is saved.
    auto form = Open(-1, m_b);
    const int id = form->PlayerId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(form->windowTitle(), "Add player");
    EXPECT_EQ(form->PageControl->currentIndex(), 0);
    EXPECT_EQ(form->minimumSize(), QSize(418, 434));
    EXPECT_EQ(form->AgeMonthComboBox->currentText(), "January");
    EXPECT_EQ(form->AgeMonthComboBox->itemText(10), "Novermber");
    // January is selected, so the day list has 31 entries.
    EXPECT_EQ(form->AgeDayComboBox->count(), 31);
    EXPECT_EQ(form->AddressCountryComboBox->currentText(), "Sverige");
    EXPECT_EQ(form->AddressCityComboBox->currentText(), "Gothenburg");
    form->accept();

    const TPlayerInfo p = Stored(id);
    EXPECT_EQ(p.name_first + p.name_middle + p.name_last + p.name_nick, "");
    // Untouched, the date stays 1 January 1980, and position 3, number 1 and the active flag are
    // stored as set on opening.
    EXPECT_EQ(QList<int>({p.age_year, p.age_month, p.age_day}), QList<int>({1980, 1, 1}));
    EXPECT_EQ(p.player_position, 3);
    EXPECT_EQ(p.player_number, 1);
    EXPECT_EQ(p.currentlyactive, 1);
    EXPECT_EQ(p.default_teamid, m_b);
    // City 2 and country 1 are taken from the club.
    EXPECT_EQ(AddressIds(id), QVariantList({2, 1}));
    EXPECT_EQ(p.default_phonenumber + p.default_cellularphone + p.default_emailaddress +
                  p.default_picture,
              "");
    // The team the form was opened for becomes both the main team and a membership row.
    EXPECT_EQ(
        Count("SELECT count(*) FROM tblPlayer_x_Team WHERE playerid=? AND teamid=?", {id, m_b}), 1);
}

// Cancel removes the provisional row and everything attached to it meanwhile.
TEST_F(PersonInputFormTest, NewPlayerCancelLeavesNoRowAndNoLinks) {
    auto form = Open(-1, m_a);
    const int id = form->PlayerId();
    TContact contact;
    contact.contacttype = "1";
    contact.location = "1";
    // A contact, a second team link and a picture are attached to the provisional id behind the
    // form's back, and cancel must remove them too.
    m_store.AddOwnedContact(contact, id, 0);
    m_store.AddPlayerToTeam(m_c, id);
    TPictureHandler handler(m_store);
    // The link step ties the imported picture to the provisional player, and the import writes two
    // preview files.
    handler.SetLinkStep([&](int picture) { m_store.AddPictureToPlayer(id, picture); });
    QDir().mkpath(TPictureHandler::PictureFolder());
    const QString big = TPictureHandler::PictureFolder() + "b.jpg";
    const QString small = TPictureHandler::PictureFolder() + "s.jpg";
    handler.ImportPicture(PictureFile("x.jpg", {20, 20}), big, small, "d", "c");
    form->CancelButton->click();

    for (const char* sql : {"SELECT count(*) FROM tblPlayer WHERE playerid=?",
                            "SELECT count(*) FROM tblPlayer_x_Team WHERE playerid=?",
                            "SELECT count(*) FROM tblPlayer_x_Contact WHERE playerid=?",
                            "SELECT count(*) FROM tblPlayer_x_Picture WHERE playerid=?"})
        EXPECT_EQ(Count(sql, {id}), 0) << sql;
    // The contact row itself is gone, not just its link, and so is the picture row.
    EXPECT_EQ(Count("SELECT count(*) FROM tblContact"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM tblPictures"), 0);
    // The preview files are deleted from disk as well.
    EXPECT_FALSE(QFileInfo::exists(big));
    EXPECT_FALSE(QFileInfo::exists(small));
}

// ---------------------------------------------------------------- modify mode

TEST_F(PersonInputFormTest, UntouchedSaveKeepsEveryStoredField) {
    const int id = AddSample();
    TPlayerInfo withPicture = Stored(id);
    withPicture.address_city = "1";
    withPicture.address_country = "1";
    // This picture path matches none of the player's pictures, and after the untouched save it is
    // stored empty.
    withPicture.default_picture = "/nowhere/KIVThumbnail_P000000001_small.jpg";
    // UpdatePlayer takes the address as id text, hence the two ids set above.
    m_store.UpdatePlayer(id, withPicture);
    const TPlayerInfo before = Stored(id);

    auto form = Open(id);
    // In modify mode the title is the player's first and last name instead of "Add player".
    EXPECT_EQ(form->windowTitle(), "Åsa Öberg-O'Neill");
    EXPECT_EQ(form->AgeDayComboBox->count(), 29) << "a leap year's February";
    EXPECT_EQ(form->AgeDayComboBox->currentText(), "29");
    form->accept();

    const TPlayerInfo after = Stored(id);
    // Every field the form shows goes back unchanged, including 29 February 2000.
    EXPECT_EQ(after.DateText(), before.DateText());
    EXPECT_EQ(QList<int>({after.age_year, after.age_month, after.age_day}),
              QList<int>({2000, 2, 29}));
    EXPECT_EQ(after.name_first + "|" + after.name_middle + "|" + after.name_last + "|" +
                  after.name_nick,
              "Åsa|Maria|Öberg-O'Neill|Åsi");
    EXPECT_EQ(after.gender, 1);
    EXPECT_EQ(after.address_state, "VG");
    EXPECT_EQ(after.address_street, "Storgatan 12");
    EXPECT_EQ(AddressIds(id), QVariantList({1, 1}));
    EXPECT_EQ(after.default_phonenumber, "031-12 34 56");
    EXPECT_EQ(after.default_cellularphone, "+46 70 123 45 67");
    EXPECT_EQ(after.default_emailaddress, "asa@example.org");
    EXPECT_EQ(after.default_picture, "") << "no such picture of his";
    EXPECT_EQ(after.player_number, 17);
    EXPECT_EQ(after.player_position, 3);
    EXPECT_EQ(after.default_teamid, m_a);
}

// Texts longer than the edits take for typing, with blanks around them, and a lone
// surrogate: an untouched save writes back what was read (the surrogate as U+FFFD).
TEST_F(PersonInputFormTest, UntouchedSaveNeverCutsOrTrimsStoredTexts) {
    const int id = AddSample();
    TPlayerInfo player = Stored(id);
    player.name_first = QString(75, QChar(u'Å'));
    player.name_last = " Berg\t";
    player.name_nick = QString("Bo") + QChar(0xD800);
    player.address_street = QString(70, QChar('s')) + " 1";
    player.address_zipcode = QString(66, QChar('9'));
    player.address_city = "1";
    player.address_country = "1";
    m_store.UpdatePlayer(id, player);
    const TPlayerInfo before = Stored(id);
    // The store has already turned the lone surrogate into U+FFFD, so that is the text the save
    // must write back.
    EXPECT_EQ(before.name_nick, QString("Bo") + QChar(QChar::ReplacementCharacter));

    auto form = Open(id);
    // The edit shows all 75 characters.
    EXPECT_EQ(form->FirstNameEdit->text(), before.name_first);
    form->accept();
    const TPlayerInfo after = Stored(id);
    for (const auto& [name, was, is] :
         {std::tuple{"first", before.name_first, after.name_first},
          std::tuple{"last", before.name_last, after.name_last},
          std::tuple{"nick", before.name_nick, after.name_nick},
          std::tuple{"street", before.address_street, after.address_street},
          std::tuple{"zip code", before.address_zipcode, after.address_zipcode}})
        EXPECT_EQ(is, was) << name;
    EXPECT_EQ(after.name_first.size(), 75);

    // Typed texts are still trimmed.
    auto edit = Open(id);
    // Only a typed change is trimmed: the blanks around " Berg " are dropped on save.
    edit->LastNameEdit->setText(" Berg ");
    edit->accept();
    EXPECT_EQ(Stored(id).name_last, "Berg");
}

TEST_F(PersonInputFormTest, EditedFieldsAreTrimmedAndSaved) {
    const int id = AddSample();
    auto form = Open(id);
    // Blanks and tabs around typed text are dropped on save.
    form->FirstNameEdit->setText("  Bo\t");
    form->AddressStreetEdit->setText(" Ny gata 1 ");
    // "Left Wing" is stored as position 5, as checked below.
    form->PositionComboBox->setCurrentText("Left Wing");
    form->NumberSpinEdit->setValue(99);
    form->CurrentlyActiveCheckBox->setChecked(false);
    // A new country refills the city list and selects its first city, which is read here so the
    // saved city can be compared.
    form->AddressCountryComboBox->setCurrentText("Suomi");
    EXPECT_EQ(form->AddressCityComboBox->currentIndex(), 0) << "first city of the country";
    const QString city = form->AddressCityComboBox->currentText();
    form->accept();
    const TPlayerInfo p = Stored(id);
    EXPECT_EQ(p.name_first, "Bo");
    EXPECT_EQ(p.address_street, "Ny gata 1");
    EXPECT_EQ(p.player_position, 5);
    EXPECT_EQ(p.player_number, 99);
    EXPECT_EQ(p.currentlyactive, 0);
    // Read back, the address holds the country and city names.
    EXPECT_EQ(p.address_country, "Suomi");
    EXPECT_EQ(p.address_city, city);
}

// The day list follows month and year; February has 29 days in a leap year.
TEST_F(PersonInputFormTest, DayListFollowsMonthAndYear) {
    // Each case sets year, month and day, then changes the year before the month. A day the new
    // month lacks falls back to 1: 31 March changed to April gives a 30-day list with 1 selected.
    // A year change instead clamps 29 February to 28. 1900 gets 28 February days because a century
    // year is a leap year only when divisible by 400.
    const struct {
        const char* name;
        int year, month, day;  // set first
        int newYear, newMonth; // then changed
        int days, selected;
    } cases[] = {
        {"31 March to April", 2001, 3, 31, 2001, 4, 30, 1},
        {"30 March to February", 2001, 3, 30, 2001, 2, 28, 1},
        {"leap February", 2000, 1, 29, 2000, 2, 29, 29},
        {"29 February to a common year", 2000, 2, 29, 2001, 2, 28, 28},
        {"common to leap year", 2001, 2, 28, 2004, 2, 29, 28},
        {"century without leap day", 2000, 2, 10, 1900, 2, 28, 10},
        {"31 kept in December", 2001, 1, 31, 2001, 12, 31, 31},
    };
    const int id = AddSample();
    for (const auto& c : cases) {
        auto form = Open(id);
        // The year goes first, so the month's length is known when the day is picked.
        form->YearSpinEdit->setValue(c.year);
        form->AgeMonthComboBox->setCurrentIndex(c.month - 1);
        form->AgeDayComboBox->setCurrentIndex(c.day - 1);
        ASSERT_EQ(form->AgeDayComboBox->currentText(), QString::number(c.day)) << c.name;
        form->YearSpinEdit->setValue(c.newYear);
        form->AgeMonthComboBox->setCurrentIndex(c.newMonth - 1);
        EXPECT_EQ(form->AgeDayComboBox->count(), c.days) << c.name;
        EXPECT_EQ(form->AgeDayComboBox->currentText(), QString::number(c.selected)) << c.name;
        form->accept();
        // The saved day is the one shown.
        EXPECT_EQ(Stored(id).age_day, c.selected) << c.name;
    }
}

// A year change clamps 29 February to the 28th; going back to a leap year before saving
// brings the 29th back, as does a month that has it.
TEST_F(PersonInputFormTest, LeapDayIsClampedAndComesBack) {
    const int id = AddSample(); // 29 February 2000
    const struct {
        const char* name;
        QList<int> years;
        int month; // 0: unchanged
        int saved;
    } cases[] = {
        {"common year", {2001}, 0, 28},
        {"common, then leap year", {2001, 2004}, 0, 29},
        {"two common years, then back", {2001, 2002, 2000}, 0, 29},
        {"common year, then March", {2001}, 3, 29},
    };
    for (const auto& c : cases) {
        auto form = Open(id);
        ASSERT_EQ(form->AgeDayComboBox->currentText(), "29") << c.name;
        // Each year change is a separate step. The form remembers the 29th across these steps, so
        // a later leap year, or a switch to March, brings it back.
        for (int year : c.years)
            form->YearSpinEdit->setValue(year);
        if (c.month)
            form->AgeMonthComboBox->setCurrentIndex(c.month - 1);
        EXPECT_EQ(form->AgeDayComboBox->currentText(), QString::number(c.saved)) << c.name;
        form->accept();
        EXPECT_EQ(Stored(id).age_day, c.saved) << c.name;
        // After each case the row is reset to 29 February 2000, with address ids, because
        // UpdatePlayer takes ids.
        TPlayerInfo back = Stored(id);
        back.age_year = 2000;
        back.age_month = 2;
        back.age_day = 29;
        back.address_city = "1";
        back.address_country = "1";
        m_store.UpdatePlayer(id, back);
    }
    // A day the user picks in the common year is what is kept.
    auto form = Open(id);
    form->YearSpinEdit->setValue(2001);
    // Index 26 is the 27th, chosen by the user in a 28-day list. Moving to 2004 keeps it instead
    // of restoring the 29th.
    form->AgeDayComboBox->setCurrentIndex(26);
    form->YearSpinEdit->setValue(2004);
    EXPECT_EQ(form->AgeDayComboBox->currentText(), "27");
}

// A country or city the visible lists lack is listed and kept; the reserved rows show as
// no selection and are saved as they are.
TEST_F(PersonInputFormTest, HiddenAndReservedAddressesSurviveAnUntouchedSave) {
    const struct {
        const char* name;
        int city, country;
        const char* hide; // statement run after the player is stored
        QString countryText, cityText;
    } cases[] = {
        {"hidden country", 1, 1, "UPDATE tblCountry SET visible=0 WHERE countryid=1", "Sverige",
         "Stockholm"},
        {"hidden city", 3, 1, "UPDATE tblCity SET visible=0 WHERE cityid=3", "Sverige", "Malmö"},
        {"reserved rows", 0, 0, "SELECT 1", "", ""},
        {"city of another country", 1, 2, "SELECT 1", "Suomi", "Stockholm"},
    };
    for (const auto& c : cases) {
        // Each case starts with all countries and cities visible again, leaving city row 0 as it
        // is. "SELECT 1" changes nothing and serves the cases that hide no row.
        Execute("UPDATE tblCountry SET visible=1");
        Execute("UPDATE tblCity SET visible=1 WHERE cityid > 0");
        const int id = AddSample();
        TPlayerInfo player = Stored(id);
        // The ids are written as they are, even a city that belongs to another country.
        player.address_city = QString::number(c.city);
        player.address_country = QString::number(c.country);
        m_store.UpdatePlayer(id, player);
        Execute(c.hide);

        auto form = Open(id);
        // Reserved rows with id 0 show as empty texts, and a hidden row still shows its name.
        EXPECT_EQ(form->AddressCountryComboBox->currentText(), c.countryText) << c.name;
        EXPECT_EQ(form->AddressCityComboBox->currentText(), c.cityText) << c.name;
        // Entering the city list refills it and keeps what it showed.
        form->AddressCityComboBoxEnter();
        EXPECT_EQ(form->AddressCityComboBox->currentText(), c.cityText) << c.name;
        form->accept();
        // The same ids come back, reserved and mismatched ones included.
        EXPECT_EQ(AddressIds(id), QVariantList({c.city, c.country})) << c.name;
    }
}

// ---------------------------------------------------------------- teams

TEST_F(PersonInputFormTest, TeamTabJoinsLeavesAndSetsTheMainTeam) {
    const int id = AddSample();
    auto form = Open(id);
    // Tab index 2 holds the team widgets.
    form->PageControl->setCurrentIndex(2);
    // The count label reads "No Teams", "1 Team" or "3 teams", and the main team list joins team
    // name and team text with a comma.
    EXPECT_EQ(form->TeamCountLabel->text(), "1 Team");
    EXPECT_EQ(Items(form->MainTeamComboBox), QStringList({"Hawks, A-team"}));
    const QAbstractItemModel& model = *form->VST->model();
    form->VST->setCurrentIndex(Find(model, "A-team"));
    EXPECT_TRUE(form->SetAsMainButton->isEnabled());
    EXPECT_FALSE(form->LeaveTeamButton->isEnabled()) << "never the last team";

    // Joining offers only the teams he is not in.
    for (const char* team : {"J18", "B-team"}) {
        // The chooser is answered inside the modal handler, armed before Join is clicked. It must
        // not list the team he is already in.
        GuiTestHelpers::WhenModal<TChooseTeamForm>([team](TChooseTeamForm* chooser) {
            const QAbstractItemModel& offered = *chooser->VST->model();
            EXPECT_FALSE(Find(offered, "A-team").isValid());
            chooser->VST->setCurrentIndex(Find(offered, team));
            chooser->SelectButton->click();
        });
        form->JoinTeamButton->click();
    }
    EXPECT_EQ(form->TeamCountLabel->text(), "3 teams");
    // Joining teams leaves the main team as it was.
    EXPECT_EQ(form->MainTeamComboBox->currentText(), "Hawks, A-team");

    // Leaving the main team: the first remaining team becomes the main team.
    form->VST->setCurrentIndex(Find(model, "A-team"));
    EXPECT_TRUE(form->LeaveTeamButton->isEnabled());
    // With three teams, leaving the main team is now allowed.
    form->LeaveTeamButton->click();
    EXPECT_EQ(form->TeamCountLabel->text(), "2 teams");
    EXPECT_EQ(form->MainTeamId(), form->Teams().front()->teamid);

    // Set As Main on a node, and the club node disables the team buttons.
    form->VST->setCurrentIndex(Find(model, "J18"));
    form->SetAsMainButton->click();
    EXPECT_EQ(form->MainTeamComboBox->currentText(), "Juniors, J18");
    // Row 0 at the top level of the tree is the club node.
    form->VST->setCurrentIndex(model.index(0, 0));
    EXPECT_FALSE(form->SetAsMainButton->isEnabled());
    EXPECT_FALSE(form->LeaveTeamButton->isEnabled());
    form->accept();
    // The main team chosen through the tree is what gets saved.
    EXPECT_EQ(Stored(id).default_teamid, m_c);
}

TEST_F(PersonInputFormTest, APlayerWithoutTeamsKeepsHisMainTeamUntilHeJoinsOne) {
    const int id = AddSample();
    // He is removed from his only team, but A stays his stored main team.
    m_store.RemovePlayerFromTeam(m_a, id);
    {
        auto form = Open(id);
        form->PageControl->setCurrentIndex(2);
        EXPECT_EQ(form->TeamCountLabel->text(), "No Teams");
        EXPECT_EQ(form->MainTeamComboBox->count(), 0);
        EXPECT_TRUE(form->JoinTeamButton->isEnabled());
        form->accept();
        // With no team to choose, the stored main team is kept rather than cleared.
        EXPECT_EQ(Stored(id).default_teamid, m_a);
    }
    auto form = Open(id);
    GuiTestHelpers::WhenModal<TChooseTeamForm>([](TChooseTeamForm* chooser) {
        chooser->VST->setCurrentIndex(Find(*chooser->VST->model(), "J18"));
        chooser->SelectButton->click();
    });
    form->PageControl->setCurrentIndex(2);
    // The first team he joins becomes the main team.
    form->JoinTeamButton->click();
    EXPECT_EQ(form->TeamCountLabel->text(), "1 Team");
    EXPECT_EQ(form->MainTeamComboBox->currentText(), "Juniors, J18");
    form->accept();
    EXPECT_EQ(Stored(id).default_teamid, m_c);
}

// ---------------------------------------------------------------- contacts

TEST_F(PersonInputFormTest, ContactsAreAddedModifiedRemovedAndFeedTheDefaultLists) {
    const int id = AddSample();
    const auto addContact = [&](const char* type, const char* content) {
        TContact contact;
        contact.contacttype = type;
        contact.location = "1";
        contact.content = content;
        return m_store.AddOwnedContact(contact, id, 0);
    };
    addContact("1", "08-111");
    addContact("1", "08-222");
    // There are two phone contacts of type 1 and one of type 6, which the list shows as
    // "Homepage".
    addContact("6", "https://example.org");

    // Without opening the tab the stored default stays, though no contact holds it.
    {
        auto form = Open(id);
        form->accept();
        EXPECT_EQ(Stored(id).default_phonenumber, "031-12 34 56");
    }
    auto form = Open(id);
    // Tab index 1 holds the contacts.
    form->PageControl->setCurrentIndex(1);
    EXPECT_EQ(form->ContactTreeList->topLevelItemCount(), 3);
    EXPECT_EQ(form->ContactTreeList->topLevelItem(0)->text(0), "Homepage") << "sorted by type";
    EXPECT_EQ(Items(form->PhoneNumberDefaultComboBox), QStringList({"08-111", "08-222"}));
    // The stored default is not among the phone contacts, so the first one is selected.
    EXPECT_EQ(form->PhoneNumberDefaultComboBox->currentText(), "08-111");
    EXPECT_EQ(form->EmailDefaultComboBox->count(), 0);

    // A double click makes a contact the default of its kind.
    form->ContactTreeList->setCurrentItem(form->ContactTreeList->topLevelItem(2));
    // After sorting, the homepage is row 0, so row 2 is the second phone contact.
    ASSERT_EQ(form->ContactTreeList->currentItem()->text(2), "08-222");
    // The double-click slot is called directly with the current item.
    form->ContactsTabSheet->ContactTreeListDblClick(form->ContactTreeList->currentItem());
    EXPECT_EQ(form->PhoneNumberDefaultComboBox->currentText(), "08-222");

    // The new contact editor runs modally from the New button, so the handler is armed before the
    // click.
    GuiTestHelpers::WhenModal<TContactForm>([](TContactForm* editor) {
        editor->TypeDynamicComboBox->setCurrentText("E-mail");
        editor->ContentDynamicEdit->setText("new@example.org");
        editor->OKButton->click();
    });
    form->NewContactButton->click();
    EXPECT_EQ(form->ContactTreeList->topLevelItemCount(), 4);
    // The first e-mail contact fills the empty e-mail list and is selected.
    EXPECT_EQ(form->EmailDefaultComboBox->currentText(), "new@example.org");
    EXPECT_EQ(form->PhoneNumberDefaultComboBox->currentText(), "08-222") << "kept on reload";

    // The item is looked up afresh each time, since the list is refilled after every change.
    const auto homepage = [&] {
        return form->ContactTreeList->findItems("Homepage", Qt::MatchExactly, 0).value(0);
    };
    form->ContactTreeList->setCurrentItem(homepage());
    GuiTestHelpers::WhenModal<TContactForm>([](TContactForm* editor) {
        editor->ContentDynamicEdit->setText("https://example.com");
        editor->OKButton->click();
    });
    form->ModifyContactButton->click();
    EXPECT_EQ(homepage()->text(2), "https://example.com");

    form->ContactTreeList->setCurrentItem(homepage());
    form->RemoveContactButton->click();
    EXPECT_EQ(form->ContactTreeList->topLevelItemCount(), 3);
    form->accept();
    const TPlayerInfo p = Stored(id);
    EXPECT_EQ(p.default_phonenumber, "08-222");
    EXPECT_EQ(p.default_emailaddress, "new@example.org");
    EXPECT_EQ(p.default_cellularphone, "") << "he has no cellular phone contact";
    // Three links remain: three added, one new and one removed.
    EXPECT_EQ(Count("SELECT count(*) FROM tblPlayer_x_Contact WHERE playerid=?", {id}), 3);
}

// The player read gives the two type texts the other way round from the team read: the
// list still shows the user's type text under "Type", then the location and the content,
// with the badge of the internal type, and the default lists fill by the internal type.
TEST_F(PersonInputFormTest, ContactTextsAppearInTheirColumns) {
    const int id = AddSample();
    // Type 2 gets a user type text, which the row must show in column 0.
    Execute("UPDATE tblContactType SET usertypetext='Mobil' WHERE contacttypeid=2");
    TContact contact;
    contact.contacttype = "2"; // cellularphone
    contact.location = "2";    // Work
    contact.content = "070-1";
    m_store.AddOwnedContact(contact, id, 0);

    auto form = Open(id);
    const QTreeWidgetItem* header = form->ContactTreeList->headerItem();
    EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2)}),
              QStringList({"Type", "Location", "Content"}));
    form->PageControl->setCurrentIndex(1);
    ASSERT_EQ(form->ContactTreeList->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = form->ContactTreeList->topLevelItem(0);
    EXPECT_EQ(QStringList({row->text(0), row->text(1), row->text(2)}),
              QStringList({"Mobil", "Work", "070-1"}));
    EXPECT_FALSE(row->icon(0).isNull());
    EXPECT_EQ(Items(form->CellularphoneDefaultComboBox), QStringList({"070-1"}));
    EXPECT_EQ(form->PhoneNumberDefaultComboBox->count() + form->EmailDefaultComboBox->count(), 0);
    form->accept();
    // A lone cellular contact becomes the stored default on save.
    EXPECT_EQ(Stored(id).default_cellularphone, "070-1");
}

// Modify and Remove need a contact to act on; each kind has its own image.
TEST_F(PersonInputFormTest, ContactButtonsFollowTheSelectionAndKindsHaveTheirImages) {
    const int id = AddSample();
    auto form = Open(id);
    form->PageControl->setCurrentIndex(1);
    EXPECT_EQ(form->ContactTreeList->topLevelItemCount(), 0);
    EXPECT_TRUE(form->NewContactButton->isEnabled());
    EXPECT_FALSE(form->ModifyContactButton->isEnabled());
    EXPECT_FALSE(form->RemoveContactButton->isEnabled());

    // These contacts are stored behind the form's back after the tab showed none. Opening and
    // rejecting the new contact editor makes the form refill its list, which then has three rows.
    for (const char* type : {"1", "2", "3"}) {
        TContact contact;
        contact.contacttype = type;
        contact.location = "1";
        contact.content = QString("c%1").arg(type);
        m_store.AddOwnedContact(contact, id, 0);
    }
    GuiTestHelpers::WhenModal<TContactForm>([](TContactForm* editor) { editor->reject(); });
    form->NewContactButton->click();
    ASSERT_EQ(form->ContactTreeList->topLevelItemCount(), 3);
    // A refilled list has no current item, so Remove stays disabled.
    EXPECT_FALSE(form->RemoveContactButton->isEnabled()) << "nothing selected yet";
    form->ContactTreeList->setCurrentItem(form->ContactTreeList->topLevelItem(0));
    EXPECT_TRUE(form->ModifyContactButton->isEnabled());
    EXPECT_TRUE(form->RemoveContactButton->isEnabled());
    // Each icon is rendered at 16 by 16 and its raw pixel bytes are collected. Three distinct byte
    // arrays mean three different images.
    QSet<QByteArray> distinct;
    for (int i = 0; i < 3; ++i) {
        const QImage image =
            form->ContactTreeList->topLevelItem(i)->icon(0).pixmap(16, 16).toImage();
        ASSERT_FALSE(image.isNull()) << i;
        distinct << QByteArray(reinterpret_cast<const char*>(image.constBits()),
                               image.sizeInBytes());
    }
    EXPECT_EQ(distinct.size(), 3) << "one image for each kind";
    // The selected first row is removed until none are left. With no item, both buttons disable.
    while (form->ContactTreeList->topLevelItemCount() > 0) {
        form->ContactTreeList->setCurrentItem(form->ContactTreeList->topLevelItem(0));
        form->RemoveContactButton->click();
    }
    EXPECT_FALSE(form->ModifyContactButton->isEnabled());
    EXPECT_FALSE(form->RemoveContactButton->isEnabled());
}

// Ctrl+Tab and Ctrl+Shift+Tab walk the tabs whichever field has the keyboard.
TEST_F(PersonInputFormTest, CtrlTabWalksTheTabsFromAnyField) {
    const int id = AddSample();
    auto form = Open(id);
    // The form is shown and active so that focus and key clicks reach its fields.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The fields cover all four tabs and include combo boxes, spin boxes and tree lists, since
    // those widgets handle keys themselves.
    const struct {
        int tab;
        QWidget* field;
    } fields[] = {{0, form->FirstNameEdit},      {0, form->AddressCountryComboBox},
                  {0, form->YearSpinEdit},       {0, form->AgeDayComboBox},
                  {1, form->ContactTreeList},    {1, form->EmailDefaultComboBox},
                  {2, form->VST},                {2, form->NumberSpinEdit},
                  {2, form->CurrentlyActiveCheckBox}, {3, form->PictureTreeList},
                  {3, form->DefaultPictureComboBox}};
    for (const auto& f : fields) {
        form->PageControl->setCurrentIndex(f.tab);
        f.field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f.field) << f.field->objectName().toStdString();
        // Ctrl+Tab goes one tab forward and wraps: from tab 3, (3 + 1) % 4 gives tab 0.
        QTest::keyClick(f.field, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(form->PageControl->currentIndex(), (f.tab + 1) % 4)
            << f.field->objectName().toStdString();
        form->PageControl->setCurrentIndex(f.tab);
        f.field->setFocus();
        // Ctrl+Shift+Tab arrives as Backtab, and adding 3 modulo 4 steps one tab back, so tab 0
        // goes to tab 3.
        QTest::keyClick(f.field, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(form->PageControl->currentIndex(), (f.tab + 3) % 4)
            << f.field->objectName().toStdString();
    }
}

// ---------------------------------------------------------------- pictures

// A picture without a description is listed by its file name.
TEST_F(PersonInputFormTest, APictureWithoutDescriptionShowsItsFileName) {
    const int id = AddSample();
    TPictureHandler handler(m_store);
    handler.SetLinkStep([&](int picture) { m_store.AddPictureToPlayer(id, picture); });
    QDir().mkpath(TPictureHandler::PictureFolder());
    // The last two arguments are empty, so the picture has no description.
    handler.ImportPicture(PictureFile("match day.jpg", {20, 20}),
                          TPictureHandler::PictureFolder() + "b.jpg",
                          TPictureHandler::PictureFolder() + "s.jpg", "", "");
    auto form = Open(id);
    form->PageControl->setCurrentIndex(3);
    ASSERT_EQ(form->PictureTreeList->topLevelItemCount(), 1);
    // Both the list and the default list fall back to the source file's name.
    EXPECT_EQ(form->PictureTreeList->topLevelItem(0)->text(0), "match day.jpg");
    EXPECT_EQ(Items(form->DefaultPictureComboBox), QStringList({"match day.jpg"}));
}

TEST_F(PersonInputFormTest, PicturesAreAddedRemovedAndTheDefaultIsKept) {
    const int id = AddSample();
    const QString source = PictureFile("portrait.jpg", {400, 300});
    auto form = Open(id);
    form->PageControl->setCurrentIndex(3);
    EXPECT_EQ(form->PictureImage->text(), "no picture");
    EXPECT_EQ(form->FilenameLabel->text(), "None Available");
    for (const char* description : {"First", "Second"}) {
        // The file answer is queued before each import, so Browse picks the same source file both
        // times.
        m_files->Answer(source);
        GuiTestHelpers::WhenModal<TPictureForm>([description](TPictureForm* import) {
            import->BrowseButton->click();
            import->DescriptionDynamicEdit->setText(description);
            import->OKButton->click();
        });
        form->AddPictureButton->click();
    }
    ASSERT_EQ(form->PictureTreeList->topLevelItemCount(), 2);
    EXPECT_EQ(Items(form->DefaultPictureComboBox), QStringList({"First", "Second"}));
    form->PictureTreeList->setCurrentItem(form->PictureTreeList->topLevelItem(1));
    // Selecting a row shows its description and loads its preview image.
    EXPECT_EQ(form->DescriptionLabel->text(), "Second");
    EXPECT_FALSE(form->PictureImage->pixmap().isNull());
    // The double-click slot makes the selected picture the default.
    form->PictureTreeListDblClick();
    EXPECT_EQ(form->DefaultPictureComboBox->currentText(), "Second");
    form->accept();
    const QString chosen = Stored(id).default_picture;
    // The default is stored as the small preview path of the second import, whose name ends in
    // "_small_(1).jpg".
    EXPECT_TRUE(chosen.endsWith("_small_(1).jpg")) << chosen.toStdString();

    // Reopened and saved untouched: the chosen default stays.
    Open(id)->accept();
    EXPECT_EQ(Stored(id).default_picture, chosen);

    // Removing a picture deletes its previews, never the source file.
    auto again = Open(id);
    again->PageControl->setCurrentIndex(3);
    again->PictureTreeList->setCurrentItem(again->PictureTreeList->topLevelItem(0));
    // The record is copied before removal, since the row and its record go away.
    const TPictureInformation removed = *again->SelectedPicture();
    again->RemovePictureButton->click();
    EXPECT_EQ(again->PictureTreeList->topLevelItemCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(removed.bigpreviewfilename));
    EXPECT_FALSE(QFileInfo::exists(removed.smallpreviewfilename));
    EXPECT_TRUE(QFileInfo::exists(source));
    // Removing another picture leaves the default as it was.
    EXPECT_EQ(again->DefaultPictureComboBox->currentText(), "Second");
}

// The reference buttons open the other part's dialogs through the program's dialogs, are
// disabled while those are missing, and refill their lists keeping the selection.
TEST_F(PersonInputFormTest, ReferenceButtonsRefillTheListsKeepingTheSelection) {
    const int id = AddSample();
    {
        auto form = Open(id);
        // With the fixture's dialog callbacks unset, both buttons start disabled.
        EXPECT_FALSE(form->CountrymanagmentBitBtn->isEnabled());
        EXPECT_FALSE(form->CityManagmentBitBtn->isEnabled());
    }
    int opened = 0;
    // The callbacks are set on the fixture's dialogs object, which Open passes to each new form,
    // hence the fresh form below.
    TDialogs& dialogs = m_dialogs;
    dialogs.ShowCountryManagement = [&](QWidget*) {
        ++opened;
        Execute("UPDATE tblCountry SET visible=0 WHERE countryid=1"); // hidden meanwhile
        return int(QDialog::Accepted);
    };
    dialogs.ShowCityManagement = [&](QWidget*) {
        ++opened;
        // A new visible city is linked to country 1, so it joins that country's city list.
        Execute("INSERT INTO tblCity (cityid, name, localname, abbreviation, visible, created) "
                "VALUES (900, 'Aby', 'Aby', 'ABY', 1, '2024.01.01 00.00.00')");
        Execute("INSERT INTO tblCountry_x_City (cityid, countryid) VALUES (900, 1)");
        return int(QDialog::Accepted);
    };
    auto form = Open(id);
    ASSERT_TRUE(form->CityManagmentBitBtn->isEnabled());
    form->CityManagmentBitBtn->click();
    EXPECT_TRUE(Items(form->AddressCityComboBox).contains("Aby"));
    // The refill keeps the selected city.
    EXPECT_EQ(form->AddressCityComboBox->currentText(), "Stockholm");
    form->CountrymanagmentBitBtn->click();
    // Country 1 is now hidden, yet it stays selected, as a hidden stored country does.
    EXPECT_EQ(form->AddressCountryComboBox->currentText(), "Sverige");
    EXPECT_EQ(form->AddressCityComboBox->currentText(), "Stockholm");
    EXPECT_EQ(opened, 2);
    form->accept();
    // The ids are saved unchanged.
    EXPECT_EQ(AddressIds(id), QVariantList({1, 1}));
}

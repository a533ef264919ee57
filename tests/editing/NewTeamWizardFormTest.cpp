/*
 * Tests the team form in its two modes: as a four-page wizard that adds a team, and as a tabbed
 * editor for a stored team. The fixture builds on WizardTest. SetUp adds a club, helpers add a
 * fully filled team and read one back, and Node finds tree rows by their text. Some tests run the
 * form modally through WhenModal, whose callback acts on the shown form before ShowNewTeamWizard
 * or ShowTeamEditor returns. Others construct the form directly, call StartNewTeam or OpenTeam,
 * then accept or reject it. Each test then checks the store to see what was written.
 */
#include "editing/ContactsPage.h"
#include "editing/DayComboBox.h"
#include "editing/NewTeamWizardForm.h"
#include "shell/ClubTreeModel.h"
#include "support/GuiTestHelpers.h"
#include "WizardTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

class NewTeamWizardTest : public WizardTest {
protected:
    // The club named here is the top node that the tree tests look up by this same text, and the
    // team name group under it shares the text.
    void SetUp() override {
        WizardTest::SetUp();
        m_clubId = AddClub("Mälarvik HK");
    }

    // GetTeam's return value is ignored, so callers must pass an id that exists in the store.
    TTeamInfo Stored(int teamId) {
        TTeamInfo team;
        m_store.GetTeam(teamId, team);
        return team;
    }

    // Every field gets a value that differs from the wizard defaults (founded 2003-01-01, gender
    // 1, active, all colours clWhite), so a save that rewrote a field would show. 29 February 1996
    // is a leap day, so the day list must offer 29 for the stored date to survive.
    int AddStoredTeam(const QString& name, const QString& subName, int active,
                      const QString& color = "clRed") {
        TTeamInfo team;
        team.teamname = name;
        team.teamsubname = subName;
        team.founded_year = 1996;
        team.founded_month = 2;
        team.founded_day = 29;
        team.gender = 1;
        team.currentlyactive = active;
        team.color_shirtfront = color;
        team.color_shirtback = "clNavy";
        // A hex colour text that the colour cases below show is kept as written.
        team.color_shortsfront = "$00102030";
        // An empty colour: the untouched-save test expects it to come back as clWhite.
        team.color_shortsback = "";
        team.teamtimestamp = "2001.02.03 04.05.06";
        return m_store.AddTeam(team);
    }

    // The tree node with that text below the parent (the root when invalid).
    static QModelIndex Node(const QTreeView* tree, const QString& text,
                            const QModelIndex& parent = {}) {
        // Only the display text of column 0 of the direct children is compared. The first match
        // wins, and an invalid index means none matched, which callers check with ASSERT_TRUE.
        const QAbstractItemModel* model = tree->model();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (index.data().toString() == text)
                return index;
        }
        return {};
    }

    // Id of the club added in SetUp.
    int m_clubId = 0;
};

TEST_F(NewTeamWizardTest, WalksWelcomeNameContactsFoundingAndStoresTheDefaults) {
    QStringList titles, subtitles, nextTexts;
    QList<QWidget*> pages;
    int teamId = 0;
    GuiTestHelpers::WhenModal<TNewTeamWizardForm>([&](TNewTeamWizardForm* form) {
        // The id is read before any page is filled; it is the id the later store checks look up.
        teamId = form->TeamId();
        EXPECT_EQ(form->windowTitle(), "Add Team wizard");
        EXPECT_TRUE(form->NextButton->isDefault());
        EXPECT_FALSE(form->BackButton->isEnabled());
        // Four pages are recorded but Next is clicked only three times, so the last Next, which
        // reads Finish, is not pressed here.
        for (int page = 0; page < 4; ++page) {
            pages << form->CurrentPage();
            titles << form->TitleLabel->text();
            subtitles << form->SubTitleLabel->text();
            nextTexts << form->NextButton->text();
            if (page < 3)
                form->NextButton->click();
        }
        EXPECT_EQ(pages, QList<QWidget*>({form->WelcomePage, form->TeamNamePage,
                                          form->ContactPage, form->GeneralPage}));
        // Back from the last page goes one page back; the Next after it returns to the General
        // page for the Finish attempt.
        form->BackButton->click();
        EXPECT_EQ(form->CurrentPage(), form->ContactPage);
        form->NextButton->click();
        // Finish without a team name is refused and leads back to the name.
        form->NextButton->click();
        EXPECT_EQ(m_messages->Texts(), QStringList({"Please enter a name for the team."}));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->CurrentPage(), form->TeamNamePage);
        EXPECT_EQ(Stored(teamId).teamname, "");
        form->TeamNameEdit->setText("Hawks");
        // From the name page, the three clicks go to Contacts, then General, then Finish, which
        // now succeeds.
        for (int page = 0; page < 3; ++page)
            form->NextButton->click();
    });
    // The callback above runs while this call is blocked in the modal dialog.
    EXPECT_EQ(ShowNewTeamWizard(Context(), nullptr), QDialog::Accepted);
    EXPECT_EQ(titles, QStringList({"Welcome to the Add Team Wizard", "Teamname", "Teamcontacts",
                                   "Date of creation"}));
    EXPECT_EQ(subtitles, QStringList({"This wizard will help you to add a team to the club.",
                                      "Select a name for the team.",
                                      "Add, modify and remove teamcontact. Also set "
                                      "defaultcontacts.",
                                      "Enter general information about the team."}));
    // Only the last page's button text changes to Finish.
    EXPECT_EQ(nextTexts, QStringList({"&Next >", "&Next >", "&Next >", "&Finish"}));

    ASSERT_EQ(m_store.CountTeams(), 1);
    const TTeamInfo team = Stored(teamId);
    EXPECT_EQ(team.teamid, teamId);
    EXPECT_EQ(team.teamname, "Hawks");
    EXPECT_EQ(team.teamsubname, "");
    // No field on the General page was touched, so these are the form's defaults for a new team.
    EXPECT_EQ(team.founded_year, 2003);
    EXPECT_EQ(team.founded_month, 1);
    EXPECT_EQ(team.founded_day, 1);
    EXPECT_EQ(team.gender, 1);
    EXPECT_EQ(team.currentlyactive, 1);
    EXPECT_EQ(team.color_shirtfront, "clWhite");
    EXPECT_EQ(team.color_shirtback, "clWhite");
    EXPECT_EQ(team.color_shortsfront, "clWhite");
    EXPECT_EQ(team.color_shortsback, "clWhite");
    // The timestamp is set when the team is written; only its format, the same one AddStoredTeam
    // uses, is checked, not its value.
    EXPECT_TRUE(QDateTime::fromString(team.teamtimestamp, "yyyy.MM.dd hh.mm.ss").isValid())
        << team.teamtimestamp.toStdString();
}

TEST_F(NewTeamWizardTest, CancelAfterTwoContactsLeavesNoTeamAndNoLinks) {
    // Wires the contact editor stub. Each New click below uses one queued kind/value pair, so two
    // clicks give two contacts.
    WireDialogs();
    queued = {{Phone, "021-111"}, {Email, "a-team@example.org"}};
    int teamId = 0;
    GuiTestHelpers::WhenModal<TNewTeamWizardForm>([&](TNewTeamWizardForm* form) {
        teamId = form->TeamId();
        // Calls the slot directly instead of clicking the button; two calls go from Welcome
        // through Name to Contacts.
        form->NextButtonClick();
        form->NextButtonClick();
        ASSERT_EQ(form->CurrentPage(), form->ContactPage);
        form->ContactPage->NewContactButton->click();
        form->ContactPage->NewContactButton->click();
        EXPECT_EQ(form->ContactPage->ContactTreeList->topLevelItemCount(), 2);
        form->CancelButton->click();
    });
    EXPECT_EQ(ShowNewTeamWizard(Context(), nullptr), QDialog::Rejected);
    // Cancelling after contacts were added leaves no team row in the store.
    EXPECT_EQ(m_store.CountTeams(), 0);
    TContactList contacts;
    // No contacts remain linked to the id that the cancelled team had.
    m_store.GetTeamContacts(teamId, contacts);
    EXPECT_TRUE(contacts.empty());
}

TEST_F(NewTeamWizardTest, TheTreeFillsTheNameEdits) {
    // Two teams share the name "Mälarvik HK" and so form one name group with two sub-names;
    // "Juniors" forms a second group, giving the club two children.
    AddStoredTeam("Mälarvik HK", "A-team", 1);
    AddStoredTeam("Mälarvik HK", "B-team", 0);
    AddStoredTeam("Juniors", "J18", 1);
    // Constructed directly; StartNewTeam prepares a new team without showing the form.
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.StartNewTeam();
    const QModelIndex club = Node(form.VST, "Mälarvik HK");
    ASSERT_TRUE(club.isValid());
    const QModelIndex group = Node(form.VST, "Mälarvik HK", club);
    ASSERT_TRUE(group.isValid());
    EXPECT_EQ(form.VST->model()->rowCount(club), 2);
    // The provisional team is not in the tree; inactive teams are marked and grey.
    EXPECT_EQ(form.VST->model()->rowCount(group), 2);
    const QModelIndex inactive = Node(form.VST, "B-team (inactive)", group);
    ASSERT_TRUE(inactive.isValid());
    // A valid ForegroundRole is what marks the inactive row grey; its exact colour is not checked.
    EXPECT_TRUE(inactive.data(Qt::ForegroundRole).isValid());

    // Choosing a group fills only the name and locks it. The disabled edit is painted with the
    // tooltip base colour, as the palette check shows.
    form.VST->setCurrentIndex(group);
    EXPECT_EQ(form.TeamNameEdit->text(), "Mälarvik HK");
    EXPECT_FALSE(form.TeamNameEdit->isEnabled());
    EXPECT_EQ(form.TeamNameEdit->palette().color(QPalette::Disabled, QPalette::Base),
              form.TeamNameEdit->palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(form.SubnameEdit->text(), "");

    // Choosing a team fills both edits and unlocks the name.
    form.VST->setCurrentIndex(inactive);
    EXPECT_EQ(form.TeamNameEdit->text(), "Mälarvik HK");
    EXPECT_EQ(form.SubnameEdit->text(), "B-team");
    EXPECT_TRUE(form.TeamNameEdit->isEnabled());

    // Choosing the club node clears both edits, leaving an empty name that a later save refuses.
    form.VST->setCurrentIndex(club);
    EXPECT_EQ(form.TeamNameEdit->text(), "");
    EXPECT_EQ(form.SubnameEdit->text(), "");
    EXPECT_TRUE(form.TeamNameEdit->isEnabled());

    // A team name group and only a sub-name typed: the group's name is stored.
    form.VST->setCurrentIndex(group);
    // Spaces around the sub-name are trimmed when stored.
    form.SubnameEdit->setText(" C-team ");
    // accept works on a form that was never shown.
    form.accept();
    const TTeamInfo team = Stored(form.TeamId());
    EXPECT_EQ(team.teamname, "Mälarvik HK");
    EXPECT_EQ(team.teamsubname, "C-team");
}

// The tree getting the focus makes its first row current; that alone must not empty the
// names, so Tab, Tab, Enter keeps the team as it was.
TEST_F(NewTeamWizardTest, FocusInTheTreeKeepsTheNames) {
    const int teamId = AddStoredTeam("Mälarvik HK", "B-team", 1);
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenTeam(teamId);
    form.show();
    // The key clicks below need an active window so that focus moves between real widgets.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Focus order is name edit, sub-name edit, then the tree.
    ASSERT_EQ(QApplication::focusWidget(), form.TeamNameEdit);
    QTest::keyClick(form.TeamNameEdit, Qt::Key_Tab);
    QTest::keyClick(form.SubnameEdit, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.VST);
    // Focus alone made a row current, and the names must still be the stored ones.
    EXPECT_TRUE(form.VST->currentIndex().isValid());
    EXPECT_EQ(form.TeamNameEdit->text(), "Mälarvik HK");
    EXPECT_EQ(form.SubnameEdit->text(), "B-team");
    // Return in the tree accepts the dialog; with the names kept, no message is shown and the
    // store is unchanged.
    QTest::keyClick(form.VST, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(m_messages->Texts().isEmpty());
    EXPECT_EQ(Stored(teamId).teamname, "Mälarvik HK");
    EXPECT_EQ(Stored(teamId).teamsubname, "B-team");
}

// A team name the user empties, or the club node chosen in the tree, is refused on OK or
// Finish with a message; nothing is written and the form stays open on the name page.
TEST_F(NewTeamWizardTest, AnEmptyTeamNameIsRefused) {
    const int teamId = AddStoredTeam("Mälarvik HK", "B-team", 1);
    {
        TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
        form.OpenTeam(teamId);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Jumps straight to the General tab; OK from there must still check the name.
        form.PageControl->setCurrentWidget(form.GeneralPage);
        // A name of only spaces counts as empty.
        form.TeamNameEdit->setText("  ");
        form.SubnameEdit->setText("C-team");
        form.NextButton->click();
        EXPECT_EQ(m_messages->Texts(), QStringList({"Please enter a name for the team."}));
        EXPECT_TRUE(form.isVisible());
        // The refusal switches to the name page and gives the name edit focus.
        EXPECT_EQ(form.CurrentPage(), form.TeamNamePage);
        EXPECT_EQ(QApplication::focusWidget(), form.TeamNameEdit);
        EXPECT_EQ(Stored(teamId).teamname, "Mälarvik HK");
        EXPECT_EQ(Stored(teamId).teamsubname, "B-team");
        form.reject();
    }
    // Clears the first part's message so the second part checks only its own.
    m_messages->shown.clear();
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.StartNewTeam();
    form.show();
    const QModelIndex club = Node(form.VST, "Mälarvik HK");
    const QModelIndex group = Node(form.VST, "Mälarvik HK", club);
    form.VST->setCurrentIndex(group);
    EXPECT_EQ(form.TeamNameEdit->text(), "Mälarvik HK");
    // The club node clears the name that choosing the group had filled.
    form.VST->setCurrentIndex(club);
    EXPECT_EQ(form.TeamNameEdit->text(), "");
    form.accept();
    EXPECT_EQ(m_messages->Texts(), QStringList({"Please enter a name for the team."}));
    // A refused accept leaves the dialog result at its starting Rejected.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The new team row keeps an empty name, as in the wizard walk.
    EXPECT_EQ(Stored(form.TeamId()).teamname, "");
}

TEST_F(NewTeamWizardTest, TheDialogKeepsAnUntouchedTeam) {
    // The team is inactive (0) and the walk must keep it so.
    const int teamId = AddStoredTeam("Mälarvik HK", "B-team", 0, "clRed");
    AddContactOf(teamId, TContactStore::TeamOwner, Phone, "021-1");
    AddContactOf(teamId, TContactStore::TeamOwner, Phone, "021-2");
    AddContactOf(teamId, TContactStore::TeamOwner, Homepage, "www.example.org");
    {
        TTeamInfo team = Stored(teamId);
        // Default phone and homepage are set to contacts that exist; cellular and email stay
        // unset.
        team.contact_default_phone = "021-2";
        team.contact_default_homepage = "www.example.org";
        m_store.UpdateTeam(teamId, team);
    }
    const TTeamInfo before = Stored(teamId);
    GuiTestHelpers::WhenModal<TNewTeamWizardForm>([&](TNewTeamWizardForm* form) {
        // In editor mode the title is the first tab's name. The header, bevel and Back button are
        // hidden and Next reads OK.
        EXPECT_EQ(form->windowTitle(), "Teamname");
        EXPECT_FALSE(form->HeaderPanel->isVisible());
        EXPECT_FALSE(form->Bevel->isVisible());
        EXPECT_FALSE(form->BackButton->isVisible());
        EXPECT_EQ(form->NextButton->text(), "OK");
        QStringList tabs;
        for (int i = 0; i < form->PageControl->count(); ++i)
            tabs << form->PageControl->tabText(i);
        EXPECT_EQ(tabs, QStringList({"Teamname", "General", "Contacts"}));
        EXPECT_EQ(form->CurrentPage(), form->TeamNamePage);
        EXPECT_EQ(form->TeamNameEdit->text(), "Mälarvik HK");
        EXPECT_EQ(form->SubnameEdit->text(), "B-team");
        // February 1996 has 29 days, so the list shows exactly 29 entries with the stored 29
        // chosen.
        EXPECT_EQ(form->DayComboBox->count(), 29);
        EXPECT_EQ(form->DayComboBox->currentText(), "29");
        EXPECT_TRUE(form->MaleRadioButton->isChecked());
        EXPECT_EQ(form->ContactPage->PhoneDefaultComboBox->currentText(), "021-2");
        // OK without any edit.
        form->NextButton->click();
    });
    EXPECT_EQ(ShowTeamEditor(Context(), teamId, nullptr), QDialog::Accepted);
    const TTeamInfo after = Stored(teamId);
    EXPECT_EQ(after.teamname, before.teamname);
    EXPECT_EQ(after.teamsubname, before.teamsubname);
    EXPECT_EQ(after.founded_year, 1996);
    EXPECT_EQ(after.founded_month, 2);
    EXPECT_EQ(after.founded_day, 29);
    EXPECT_EQ(after.gender, 1);
    // The untouched save keeps inactive as 0 and keeps the old timestamp rather than setting a new
    // one.
    EXPECT_EQ(after.currentlyactive, 0);
    EXPECT_EQ(after.teamtimestamp, "2001.02.03 04.05.06");
    EXPECT_EQ(after.color_shirtfront, "clRed");
    EXPECT_EQ(after.color_shirtback, "clNavy");
    EXPECT_EQ(after.color_shortsfront, "$00102030");
    // The empty shorts-back colour is the only field that changes: it is written as clWhite.
    EXPECT_EQ(after.color_shortsback, "clWhite");
    EXPECT_EQ(after.contact_default_phone, "021-2");
    // Defaults that were never set stay empty rather than taking a contact of that kind.
    EXPECT_EQ(after.contact_default_cellular, "");
    EXPECT_EQ(after.contact_default_email, "");
    EXPECT_EQ(after.contact_default_homepage, "www.example.org");
}

// The dialog of a stored team offers its history, named as the tree names it; a new
// team has none.
TEST_F(NewTeamWizardTest, TheDialogOffersTheTeamsHistory) {
    QStringList asked;
    // The stub records subject, id and title of each history request and returns 0.
    m_dialogs.ShowHistory = [&](int subject, int id, const QString& title, QWidget*) {
        asked << QString("%1 %2 %3").arg(subject).arg(id).arg(title);
        return 0;
    };
    TNewTeamWizardForm wizard(m_store, Builder(), m_dialogs);
    // A form with no team opened keeps the history button hidden.
    EXPECT_TRUE(wizard.HistoryButton->isHidden());
    const int teamId = AddStoredTeam("Mälarvik HK", "B-team", 1);
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenTeam(teamId);
    ASSERT_FALSE(form.HistoryButton->isHidden());
    form.HistoryButton->click();
    // The title joins name and sub-name with a comma and a space.
    EXPECT_EQ(asked, QStringList({QString("%1 %2 Mälarvik HK, B-team")
                                      .arg(int(THistoryStore::TSubject::Team))
                                      .arg(teamId)}));
}

TEST_F(NewTeamWizardTest, EditsAreWrittenOnOkOnly) {
    const int teamId = AddStoredTeam("Mälarvik HK", "B-team", 1);
    {
        TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
        form.OpenTeam(teamId);
        form.SubnameEdit->setText("Changed");
        // Rejecting discards the edit, and the store still holds only the one team.
        form.reject();
    }
    EXPECT_EQ(Stored(teamId).teamsubname, "B-team");
    EXPECT_EQ(m_store.CountTeams(), 1);
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenTeam(teamId);
    // The trailing space is trimmed on save.
    form.SubnameEdit->setText("U20 ");
    form.YearSpinEdit->setValue(1950);
    form.MonthComboBox->setCurrentText("Novermber");
    form.DayComboBox->setCurrentText("30");
    // Female is stored as gender 0 here; currentlyactive is not on the General page and stays 1.
    form.FemaleRadioButton->setChecked(true);
    form.accept();
    const TTeamInfo team = Stored(teamId);
    EXPECT_EQ(team.teamsubname, "U20");
    EXPECT_EQ(team.founded_year, 1950);
    EXPECT_EQ(team.founded_month, 11);
    EXPECT_EQ(team.founded_day, 30);
    EXPECT_EQ(team.gender, 0);
    EXPECT_EQ(team.currentlyactive, 1);
}

TEST_F(NewTeamWizardTest, AStoredGenderOtherThanMaleChecksNeitherButtonAndIsKept) {
    TTeamInfo team;
    team.teamname = "Hawks";
    team.gender = 0;
    team.currentlyactive = 1;
    const int teamId = m_store.AddTeam(team);
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenTeam(teamId);
    // A stored 0 checks neither radio button.
    EXPECT_FALSE(form.MaleRadioButton->isChecked());
    EXPECT_FALSE(form.FemaleRadioButton->isChecked());
    // Saving with neither button checked writes the stored gender back unchanged.
    form.accept();
    EXPECT_EQ(Stored(teamId).gender, 0);
}

// The day list follows month and year at once (a month changed after the day no longer
// stores day 31 of February), and is rebuilt when it opens.
TEST_F(NewTeamWizardTest, TheDayListFollowsMonthAndYearAndIsRebuiltOnOpening) {
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.StartNewTeam();
    // The defaults for a new team are January 1; the year range is 1600 to 2300.
    EXPECT_EQ(form.MonthComboBox->currentText(), "January");
    EXPECT_EQ(form.DayComboBox->currentText(), "1");
    EXPECT_EQ(form.YearSpinEdit->minimum(), 1600);
    EXPECT_EQ(form.YearSpinEdit->maximum(), 2300);
    form.DayComboBox->setCurrentText("31");
    // Switching to February after day 31 was chosen rebuilds the list at once. The default year is
    // not a leap year, so it has 28 days, and the choice falls back to day 1 rather than to the
    // last day.
    form.MonthComboBox->setCurrentText("February");
    EXPECT_EQ(form.DayComboBox->count(), 28);
    EXPECT_EQ(form.DayComboBox->currentText(), "1");

    form.MonthComboBox->setCurrentText("April");
    form.DayComboBox->setCurrentText("15");
    // Shown, and walked to the General page with three Next calls, so that opening the popup acts
    // on a visible combo.
    form.show();
    form.NextButtonClick();
    form.NextButtonClick();
    form.NextButtonClick();
    ASSERT_EQ(form.CurrentPage(), form.GeneralPage);
    // Opening the popup rebuilds the list for April (30 days), and hiding it keeps day 15 chosen.
    form.DayComboBox->showPopup();
    EXPECT_EQ(form.DayComboBox->count(), 30);
    form.DayComboBox->hidePopup();
    EXPECT_EQ(form.DayComboBox->currentText(), "15");

    form.YearSpinEdit->setValue(2000);
    // 2000 is a leap year, since it is divisible by 400, so day 29 of February is offered and
    // stored.
    form.MonthComboBox->setCurrentText("February");
    form.DayComboBox->setCurrentText("29");
    // The name is set last, only so that accept is not refused.
    form.TeamNameEdit->setText("Hawks");
    form.accept();
    const TTeamInfo team = Stored(form.TeamId());
    EXPECT_EQ(team.founded_year, 2000);
    EXPECT_EQ(team.founded_month, 2);
    EXPECT_EQ(team.founded_day, 29);
}

// Colour texts: readable ones are written in their standard form, an empty one as white,
// and one that is no colour is kept as it was.
struct TColorCase {
    // Colour text written into the shirt front before opening the form.
    const char* stored;
    // Colour text expected in the store after an untouched OK.
    const char* saved;
};

// Reuses the fixture and its helpers, with one TColorCase per test run.
class TeamColorTest : public NewTeamWizardTest, public ::testing::WithParamInterface<TColorCase> {
};

TEST_P(TeamColorTest, AnUntouchedSaveWritesTheColourBack) {
    // Only the shirt front gets the case's colour; the other colours are AddStoredTeam's.
    const int teamId = AddStoredTeam("Mälarvik HK", "A-team", 1, GetParam().stored);
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenTeam(teamId);
    form.accept();
    EXPECT_EQ(Stored(teamId).color_shirtfront, GetParam().saved);
}

// The cases cover a named colour kept, a hex text written as a named colour, a hex text kept as
// hex, empty written as clWhite, and texts kept unchanged, including one that is no colour.
INSTANTIATE_TEST_SUITE_P(Cases, TeamColorTest,
                         ::testing::Values(TColorCase{"clRed", "clRed"},
                                           TColorCase{"clMoneyGreen", "clMoneyGreen"},
                                           TColorCase{"$000000FF", "clRed"},
                                           TColorCase{"$00A0B0C1", "$00A0B0C1"},
                                           TColorCase{"", "clWhite"},
                                           TColorCase{"clBtnFace", "clBtnFace"},
                                           TColorCase{"not a colour", "not a colour"},
                                           TColorCase{"$FF000000", "$FF000000"}));

TEST_F(NewTeamWizardTest, ContactsLoadAtOnceAndTheButtonsNeedTheEditor) {
    const int teamId = AddStoredTeam("Mälarvik HK", "A-team", 1);
    AddContactOf(teamId, TContactStore::TeamOwner, Email, "a@example.org");
    {
        TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
        form.OpenTeam(teamId);
        // OpenTeam loads the contacts right away, without the Contacts tab being shown.
        EXPECT_TRUE(form.ContactPage->Loaded());
        EXPECT_EQ(form.ContactPage->ContactTreeList->topLevelItemCount(), 1);
        // Without WireDialogs there is no contact editor, so New stays disabled.
        EXPECT_FALSE(form.ContactPage->NewContactButton->isEnabled());
        form.ContactPage->ContactTreeList->setCurrentItem(
            form.ContactPage->ContactTreeList->topLevelItem(0));
        // With a contact selected, Modify still needs the editor while Remove does not.
        EXPECT_FALSE(form.ContactPage->ModifyContactButton->isEnabled());
        EXPECT_TRUE(form.ContactPage->RemoveContactButton->isEnabled());
    }
    WireDialogs();
    queued = {{Email, "b@example.org"}};
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenTeam(teamId);
    ASSERT_TRUE(form.ContactPage->NewContactButton->isEnabled());
    form.ContactPage->NewContactButton->click();
    EXPECT_EQ(editorCalls, 1);
    // The new e-mail joins the existing one in the default list, in that order.
    EXPECT_EQ(Items(form.ContactPage->EmailDefaultComboBox),
              QStringList({"a@example.org", "b@example.org"}));
    form.ContactPage->EmailDefaultComboBox->setCurrentText("b@example.org");
    form.accept();
    // The chosen default is written only on accept.
    EXPECT_EQ(Stored(teamId).contact_default_email, "b@example.org");
}

// Each kind with an image has its own, as in the person form; a fax has none here.
TEST_F(NewTeamWizardTest, ContactKindsHaveTheirOwnImages) {
    const int teamId = AddStoredTeam("Mälarvik HK", "A-team", 1);
    for (const int type : {Phone, Cellular, Email, Homepage, Fax})
        AddContactOf(teamId, TContactStore::TeamOwner, type, QString::number(type));
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.OpenTeam(teamId);
    QTreeWidget* list = form.ContactPage->ContactTreeList;
    ASSERT_EQ(list->topLevelItemCount(), 5);
    QSet<QByteArray> images;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // Icons are rendered at 16 by 16 and compared by their raw pixel bytes.
        const QImage image = item->icon(0).pixmap(16, 16).toImage();
        if (item->text(2) == QString::number(Fax)) {
            EXPECT_TRUE(item->icon(0).isNull());
            continue;
        }
        ASSERT_FALSE(image.isNull()) << item->text(0).toStdString();
        images << QByteArray(reinterpret_cast<const char*>(image.constBits()),
                             image.sizeInBytes());
    }
    // Four kinds with images and four distinct byte strings, so no two kinds share an image.
    EXPECT_EQ(images.size(), 4);
}

TEST_F(NewTeamWizardTest, KeyboardWalksTheWizard) {
    // A team named "Hawks" gives the tree a "Hawks" name group to reach by keys.
    AddStoredTeam("Hawks", "A-team", 1);
    TNewTeamWizardForm form(m_store, Builder(), m_dialogs);
    form.StartNewTeam();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Return presses the default Next on the Welcome page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(form.CurrentPage(), form.TeamNamePage);
    EXPECT_EQ(QApplication::focusWidget(), form.TeamNameEdit);
    // Into the tree, down to the team name group.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), form.VST);
    QTest::keyClick(form.VST, Qt::Key_Down);
    // The second Down is pressed only if the first did not land on the club row. In both cases the
    // club row is current before the last Down, which moves to the name group below it.
    if (form.VST->currentIndex().data().toString() != "Mälarvik HK")
        QTest::keyClick(form.VST, Qt::Key_Down);
    QTest::keyClick(form.VST, Qt::Key_Down);
    // The group's name fills the name edit.
    EXPECT_EQ(form.TeamNameEdit->text(), "Hawks");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), form.SubnameEdit);
    QTest::keyClicks(form.SubnameEdit, "B-team");
    // Return in the sub-name edit presses the default Next.
    QTest::keyClick(form.SubnameEdit, Qt::Key_Return);
    ASSERT_EQ(form.CurrentPage(), form.ContactPage);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(form.CurrentPage(), form.GeneralPage);
    // Alt with M, D and Y must reach month, day and year in turn on the General page.
    const std::pair<Qt::Key, QWidget*> general[] = {{Qt::Key_M, form.MonthComboBox},
                                                    {Qt::Key_D, form.DayComboBox},
                                                    {Qt::Key_Y, form.YearSpinEdit}};
    for (const auto& [key, target] : general) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), target) << char(key);
    }
    // Return from the year field finishes the wizard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const TTeamInfo team = Stored(form.TeamId());
    EXPECT_EQ(team.teamname, "Hawks");
    EXPECT_EQ(team.teamsubname, "B-team");
}

/*
 * Exercises the country management dialog and its entry dialog against the fixture's store.
 * CountryFormTest's Open rebuilds the form from the store. Rows are found by the name in column 1,
 * with the visible check box in column 0 and the abbreviation in column 2. Flag toggles live only
 * in the tree until OK, while Cancel or any re-read of the list drops them. Removal is gated by id
 * and by use, and the entry dialog refuses another country's name in any letter case.
 */
#include "RefdataFixture.h"

#include "model/TextOrder.h"
#include "support/ScopedLocale.h"

#include "refdata/CountryForm.h"
#include "refdata/CountryNewModifyForm.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>

namespace {

class CountryFormTest : public RefdataTest {
protected:
    void Open() {
        m_form = std::make_unique<TCountryForm>(m_store);
        Show(m_form.get());
    }
    QTreeWidget* List() const { return m_form->TreeList; }
    // Matches on column 1, the country name; returns nullptr when absent.
    QTreeWidgetItem* Row(const QString& name) const { return ItemNamed(List(), 1, name); }
    void Focus(const QString& name) { List()->setCurrentItem(Row(name)); }
    bool Checked(const QString& name) const { return Row(name)->checkState(0) == Qt::Checked; }
    // Compares the local name exactly and gives -1 when no country has it.
    int CountryIdNamed(const QString& name) {
        TCountryList countries;
        m_store.GetCountries(countries);
        for (const auto& country : countries)
            if (country->country_local == name)
                return country->countryid;
        return -1;
    }

    std::unique_ptr<TCountryForm> m_form;
};

TEST_F(CountryFormTest, ListsTheCountriesByNameWithoutTheReservedOne) {
    const ScopedLocale c(QLocale::c()); // a system with the C locale only
    Open();
    EXPECT_EQ(m_form->windowTitle(), "Country managment");
    EXPECT_EQ(m_form->HeaderLabel->text(), "Add, modify and delete countries in the database.");
    EXPECT_EQ(m_form->NewButton->text(), "&New...");
    EXPECT_EQ(m_form->ModifyButton->text(), "Modify...");
    EXPECT_EQ(m_form->RemoveButton->text(), "Remove");
    EXPECT_EQ(m_form->NewAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(m_form->ModifyAction->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(m_form->RemoveAction->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(List()->headerItem()->text(1), "Country");
    EXPECT_EQ(List()->headerItem()->text(2), "Abbreviation");
    EXPECT_GE(m_form->minimumWidth(), 450);
    EXPECT_GE(m_form->minimumHeight(), 400);

    // The reserved country is not listed, which leaves 47 rows.
    ASSERT_EQ(List()->topLevelItemCount(), 47);
    QStringList names;
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
        names << List()->topLevelItem(i)->text(1);
    const QCollator order = TTextOrder::Collator();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    EXPECT_EQ(names, sorted);
    // Accented names among the others, not after "United States" as by code point (the
    // test processes have only the C locale).
    EXPECT_LT(names.indexOf("Éire"), names.indexOf("Ísland"));
    EXPECT_LT(names.indexOf("Ísland"), names.indexOf("Österreich"));
    EXPECT_LT(names.indexOf("Österreich"), names.indexOf("United States"));
    EXPECT_FALSE(names.contains("RESERVED_COUNTRY"));
    EXPECT_EQ(Row("Norge")->text(2), "N");
    // Many countries: the narrow abbreviation column, but never narrower than its caption.
    const int caption = List()->header()->sectionSizeHint(2);
    EXPECT_EQ(List()->header()->sectionSize(2), std::max(73, caption));

    // Deleting ids 15 to 47 removes 33 countries and leaves 14.
    for (int id = 15; id <= 47; ++id)
        m_store.DeleteCountry(id);
    Open();
    EXPECT_EQ(List()->topLevelItemCount(), 14);
    EXPECT_EQ(List()->header()->sectionSize(2), std::max(91, caption));
}

TEST_F(CountryFormTest, RemoveIsOnlyForCountriesAboveTheBuiltInOnes) {
    Open();
    struct Case {
        QString name;
        int id;
        bool removable;
    };
    // Ids 26 and 1 are fixed while 27 and 47 are removable, so the bound lies between 26 and 27;
    // the enabled states of the action and the button must agree.
    for (const Case& c : {Case{"Magyarország", 26, false}, Case{"España", 27, true},
                          Case{"Sverige", 1, false}, Case{"Srbija", 47, true}}) {
        SCOPED_TRACE(c.name.toStdString());
        Focus(c.name);
        EXPECT_EQ(m_form->RemoveAction->isEnabled(), c.removable);
        EXPECT_EQ(m_form->RemoveButton->isEnabled(), c.removable);
    }
    // Del on country 26 does nothing at all.
    Focus("Magyarország");
    // With the action disabled, Del shows no box and deletes nothing.
    QTest::keyClick(List(), Qt::Key_Delete);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_TRUE(CountryExists(26));

    // On 27 Del asks; Cancel keeps it, OK removes it at once and re-reads the list.
    Focus("España");
    m_messages->Answer(QMessageBox::Cancel);
    QTest::keyClick(List(), Qt::Key_Delete);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0], "Do you want to delete the country 'España' from database?");
    // The question offers exactly Ok and Cancel.
    EXPECT_EQ(m_messages->shown[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_TRUE(CountryExists(27));
    m_messages->Answer(QMessageBox::Ok);
    m_form->RemoveButton->click();
    EXPECT_FALSE(CountryExists(27));
    EXPECT_EQ(Row("España"), nullptr);
    // The list is re-read at once: 47 rows become 46.
    EXPECT_EQ(List()->topLevelItemCount(), 46);
}

TEST_F(CountryFormTest, ACountryInUseIsNotRemovedAndTheMessageCountsItsUsers) {
    struct Case {
        int players;
        bool club;
        QString users;
    };
    const std::vector<Case> cases = {{3, false, "3 players"},
                                     {1, false, "1 player"},
                                     {0, true, "the club"},
                                     {2, true, "2 players and the club"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.users.toStdString());
        // Each pass adds a fresh country with a unique name, so earlier passes' users never count
        // toward it.
        const QString name = QStringLiteral("Testland %1").arg(++n);
        TCountryInformation country;
        country.country_local = name;
        country.visible = true;
        m_store.AddCountry(country);
        const int id = CountryIdNamed(name);
        for (int i = 0; i < c.players; ++i)
            AddPlayerIn(0, id);
        if (c.club)
            AddClubIn(0, id);
        // Opened again so the newly added country is listed.
        Open();
        Focus(name);
        m_messages->shown.clear();
        QTest::keyClick(List(), Qt::Key_Delete);
        ASSERT_EQ(Messages().size(), 1);
        EXPECT_EQ(Messages()[0], "Palvane cannot remove the country '" + name +
                                     "'. It is used by " + c.users + ".");
        EXPECT_TRUE(CountryExists(id));
    }
}

TEST_F(CountryFormTest, SpaceAndASecondClickToggleTheFlagOnlyUntilOkWritesIt) {
    Open();
    Focus("Norge");
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_FALSE(Checked("Norge"));
    Click(List(), Row("Norge")); // the focused row: toggles back
    EXPECT_TRUE(Checked("Norge"));
    Click(List(), Row("Suomi"), 1); // moves the focus only
    EXPECT_TRUE(Checked("Suomi"));
    EXPECT_EQ(List()->currentItem(), Row("Suomi"));
    Click(List(), Row("Danmark"), 0); // on the check box
    EXPECT_FALSE(Checked("Danmark"));
    EXPECT_TRUE(Country(6).visible); // not written yet

    // Norge was toggled twice and Suomi not at all, so only Danmark (6) is written as hidden.
    m_form->OKButton->click();
    EXPECT_FALSE(Country(6).visible);
    EXPECT_TRUE(Country(5).visible);
    EXPECT_TRUE(Country(2).visible);
    EXPECT_EQ(Country(6).country_local, "Danmark");
}

TEST_F(CountryFormTest, CancelAndEveryRereadDropTheFlagChanges) {
    Open();
    Focus("Norge");
    QTest::keyClick(List(), Qt::Key_Space);
    // Cancel drops the pending toggle.
    m_form->CancelButton->click();
    EXPECT_TRUE(Country(5).visible);

    Open();
    Focus("Norge");
    QTest::keyClick(List(), Qt::Key_Space);
    GuiTestHelpers::WhenModal<TCountryNewModifyForm>([](TCountryNewModifyForm* f) { f->reject(); });
    // New re-reads the list even when its dialog is rejected; the toggle is lost, but Norge stays
    // the current row.
    m_form->NewButton->click();
    EXPECT_TRUE(Checked("Norge"));
    EXPECT_EQ(List()->currentItem(), Row("Norge"));
    m_form->OKButton->click();
    EXPECT_TRUE(Country(5).visible);
}

TEST_F(CountryFormTest, TheFlagOfACountryInUseCannotChange) {
    // With a player in country 5, Space and both clicks leave its flag checked.
    AddPlayerIn(0, 5);
    Open();
    Focus("Norge");
    QTest::keyClick(List(), Qt::Key_Space);
    Click(List(), Row("Norge"));
    Click(List(), Row("Norge"), 0);
    EXPECT_TRUE(Checked("Norge"));
    m_form->OKButton->click();
    EXPECT_TRUE(Country(5).visible);

    // The editor locks the check box for the country in use but not for unused country 6.
    TCountryNewModifyForm editor(m_store, 5);
    EXPECT_FALSE(editor.VisibleCheckBox->isEnabled());
    EXPECT_TRUE(editor.VisibleCheckBox->isChecked());
    TCountryNewModifyForm unused(m_store, 6);
    EXPECT_TRUE(unused.VisibleCheckBox->isEnabled());
}

TEST_F(CountryFormTest, ShortcutsAndDoubleClicksOpenTheEntryDialog) {
    Open();
    Focus("Suomi");
    QString caption;
    QString name;
    auto look = [&](TCountryNewModifyForm* f) {
        caption = f->windowTitle();
        // The look lambda records the caption and the name edit's text, then rejects the dialog.
        name = f->CountryDynamicEdit->text();
        f->reject();
    };
    GuiTestHelpers::WhenModal<TCountryNewModifyForm>(look);
    QTest::keyClick(List(), Qt::Key_F2);
    EXPECT_EQ(caption, "Modify Country");
    EXPECT_EQ(name, "Suomi");

    GuiTestHelpers::WhenModal<TCountryNewModifyForm>(look);
    // Ctrl+N opens an empty editor in new mode.
    QTest::keyClick(List(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(caption, "New Country");
    EXPECT_EQ(name, "");

    GuiTestHelpers::WhenModal<TCountryNewModifyForm>(look);
    DoubleClick(List(), List()->visualItemRect(Row("Norge")).center());
    EXPECT_EQ(name, "Norge");

    // Modify with no current row reports "No country selected.".
    List()->setCurrentItem(nullptr);
    m_form->ModifyButton->click();
    EXPECT_EQ(Messages(), QStringList{"No country selected."});
}

TEST_F(CountryFormTest, EntryDialogSavesAChangedAbbreviationAndRefusesAnotherCountrysName) {
    TCountryNewModifyForm form(m_store, 5);
    Show(&form);
    EXPECT_EQ(form.windowTitle(), "Modify Country");
    EXPECT_EQ(form.CountryDynamicEdit->maxLength(), 64);
    EXPECT_EQ(form.AbbreviationDynamicEdit->maxLength(), 64);
    EXPECT_EQ(form.VisibleCheckBox->text(), "Make country &visible");
    EXPECT_FALSE(form.WarningLabel->isVisible());
    EXPECT_TRUE(form.OKButton->isEnabled());

    // Each spelling of another country's name disables OK and shows the warning.
    for (const QString other : {"Suomi", "SUOMI", "suomi"}) {
        form.CountryDynamicEdit->setText(other);
        EXPECT_FALSE(form.OKButton->isEnabled()) << other.toStdString();
        EXPECT_TRUE(form.WarningLabel->isVisible());
        EXPECT_EQ(form.WarningLabel->text(), "A country with that name allready exist.");
    }
    form.CountryDynamicEdit->setText("NORGE"); // its own name
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_FALSE(form.WarningLabel->isVisible());
    form.CountryDynamicEdit->setText("Norge");
    form.AbbreviationDynamicEdit->setText("NOR");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Country(5).abbreviation_local, "NOR");
    EXPECT_EQ(Country(5).country_local, "Norge");
    // The international name is kept although only the local fields were edited.
    EXPECT_EQ(Country(5).country_international, "Norway");
}

TEST_F(CountryFormTest, NewCountryIsStoredAsTypedWithItsFlag) {
    TCountryNewModifyForm form(m_store, -1);
    Show(&form);
    EXPECT_EQ(form.windowTitle(), "New Country");
    EXPECT_TRUE(form.VisibleCheckBox->isChecked());
    EXPECT_TRUE(form.VisibleCheckBox->isEnabled());
    form.CountryDynamicEdit->setText("norge");
    EXPECT_FALSE(form.OKButton->isEnabled());
    QTest::keyClick(&form, Qt::Key_Return); // the disabled OK writes nothing
    EXPECT_EQ(CountryIdNamed("norge"), -1);
    form.CountryDynamicEdit->setText(" Sápmi ");
    form.AbbreviationDynamicEdit->setText("SA");
    form.VisibleCheckBox->setChecked(false);
    // Enter on the dialog clicks the default OK once it is enabled.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The name is stored with its spaces and gets id 48, the next after 47; the fields left blank
    // are stored empty.
    const int id = CountryIdNamed(" Sápmi ");
    ASSERT_EQ(id, 48);
    EXPECT_EQ(Country(id).abbreviation_local, "SA");
    EXPECT_FALSE(Country(id).visible);
    EXPECT_EQ(Country(id).country_international, "");
    EXPECT_EQ(Country(id).countrycode, "");
}

TEST_F(CountryFormTest, WithoutAnOpenDatabaseTheDialogsDoNotOpen) {
    // Once the store is closed, both entry points return Rejected.
    CloseStore();
    EXPECT_EQ(ShowCountryManagement(Context()), QDialog::Rejected);
    EXPECT_EQ(ShowCountryEditor(Context(), -1), QDialog::Rejected);
}

} // namespace

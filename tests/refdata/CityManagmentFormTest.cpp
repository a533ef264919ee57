/*
 * Drives the city management dialog and the city entry dialog through real Qt widgets against the
 * fixture's store, and checks the tree they build, the actions they allow and what they write
 * back. CityManagmentFormTest builds the management form in Open and finds tree nodes by their
 * column-0 text, so a test must call Open before Node, Focus or Tree. City and CityIdNamed read
 * rows straight from m_store, so effects are checked in the store, not in the widgets. A modal
 * child dialog is answered by a lambda that is registered with GuiTestHelpers::WhenModal before
 * the key or click that opens it. Message boxes are recorded and answered through m_messages.
 */
#include "RefdataFixture.h"

#include "model/TextOrder.h"
#include "support/ScopedLocale.h"

#include "refdata/CityManagmentForm.h"
#include "refdata/CityNewModifyForm.h"
#include "refdata/CountryForm.h"
#include "refdata/CountryNewModifyForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

class CityManagmentFormTest : public RefdataTest {
protected:
    // Open replaces any earlier form, so a second call shows a tree rebuilt from the store as it
    // is now.
    void Open() {
        m_form = std::make_unique<TCityManagmentForm>(m_store);
        Show(m_form.get());
    }
    QTreeWidget* Tree() const { return m_form->TreeList; }
    // Returns nullptr when no item matches. Cities nested under countries and states are found
    // this way, and tests use a nullptr result to prove that a node is absent.
    QTreeWidgetItem* Node(const QString& text) const { return ItemNamed(Tree(), 0, text); }
    void Focus(const QString& text) { Tree()->setCurrentItem(Node(text)); }
    // Returns a copy, so a change to it reaches the store only when passed to UpdateCity, as the
    // first test does.
    TCityInformation City(int id) {
        TCityInformation city;
        m_store.GetCity(city, id);
        return city;
    }
    // Scans every city with an exact, case-sensitive name comparison and returns -1 when none
    // matches; the removal tests read -1 as "deleted".
    int CityIdNamed(const QString& name) {
        TCityList cities;
        m_store.GetCities(cities);
        for (const auto& city : cities)
            if (city->name == name)
                return city->cityid;
        return -1;
    }

    std::unique_ptr<TCityManagmentForm> m_form;
};

TEST_F(CityManagmentFormTest, TreeShowsVisibleCountriesTheirCitiesAndTheStatesUnderTheUs) {
    // Country 5 is replaced by a record that sets only the local name and abbreviation, and the
    // tree is then expected to leave it out together with its cities.
    m_store.UpdateCountry(5, [] {
        TCountryInformation hidden;
        hidden.country_local = "Norge";
        hidden.abbreviation_local = "N";
        return hidden;
    }());
    // Stockholm is hidden and moved to country 1; the tree must still list it, but unchecked.
    TCityInformation stockholm = City(1);
    stockholm.visible = 0;
    stockholm.countryid = 1;
    m_store.UpdateCity(1, stockholm);
    Open();
    EXPECT_EQ(m_form->windowTitle(), "City managment");
    EXPECT_EQ(m_form->HeaderLabel->text(), "The citymanagmentsection");
    EXPECT_EQ(m_form->SubHeaderLabel->text(), "Add, modify and delete cities to the database.");
    EXPECT_EQ(m_form->NewButton->text(), "New...");
    EXPECT_TRUE(m_form->PopupMenu->actions().contains(m_form->GotocountrymanagmentMenuItem));
    EXPECT_EQ(m_form->GotocountrymanagmentMenuItem->text(), "Countrymanagment...");

    QTreeWidgetItem* usa = Node("United States, USA");
    ASSERT_NE(usa, nullptr);
    EXPECT_EQ(usa->child(0)->text(0), "Alabama, AL");
    // The 51 state nodes come first, so index 51 is the first city node, New York.
    EXPECT_EQ(usa->childCount(), 51 + 8); // the states first, then its eight cities
    EXPECT_EQ(usa->child(51)->text(0), "New York");
    // MatchRecursive searches every level, so a count of 1 shows the state appears only once in
    // the whole tree.
    EXPECT_EQ(Tree()->findItems("Alabama, AL", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    EXPECT_EQ(Node("Norge, N"), nullptr); // hidden country, and its cities with it
    EXPECT_EQ(Node("Bergen"), nullptr);
    EXPECT_EQ(Node("RESERVED_CITY"), nullptr);
    EXPECT_EQ(Node("Stockholm")->checkState(0), Qt::Unchecked); // hidden cities are listed
    EXPECT_EQ(Node("Uppsala")->checkState(0), Qt::Checked);
}

// Space on the current row, then clicks along the start of the row, try the check box wherever the
// style draws it. The state must stay Checked, and after OK the stored flag of id 4, Uppsala's
// row, must still be 1.
TEST_F(CityManagmentFormTest, ACitysCheckBoxCannotBeToggled) {
    Open();
    QTreeWidgetItem* uppsala = Node("Uppsala");
    Tree()->expandAll();
    Tree()->setCurrentItem(uppsala);
    QTest::keyClick(Tree(), Qt::Key_Space);
    const QRect rect = Tree()->visualItemRect(uppsala);
    // x takes the values left+2, 8, 14, 20, 26, 32 and 38, which gives seven clicks on the row's
    // vertical centre.
    for (int x = rect.left() + 2; x < rect.left() + 40; x += 6)
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));
    EXPECT_EQ(Node("Uppsala")->checkState(0), Qt::Checked);
    m_form->OKButton->click();
    EXPECT_EQ(City(4).visible, 1);
}

TEST_F(CityManagmentFormTest, RemoveActsOnCitiesOnlyAndRefusesCitiesInUse) {
    // Cities 29 and 30 in country 5 are put in use; the expected messages show them as Bergen with
    // 3 players and Trondheim with 1 player and the club.
    AddPlayerIn(29, 5);
    AddPlayerIn(29, 5);
    AddPlayerIn(29, 5);
    AddPlayerIn(30, 5);
    AddClubIn(30, 5);
    Open();
    // A country node and a state node both give the no-city message.
    for (const QString node : {"Norge, N", "Alabama, AL"}) {
        // Cleared on each pass so that Messages holds only this pass's box.
        m_messages->shown.clear();
        Focus(node);
        QTest::keyClick(Tree(), Qt::Key_Delete);
        EXPECT_EQ(Messages(), QStringList{"No city selected."});
    }

    struct Case {
        QString city;
        QString message;
    };
    // The refusal uses "player" in the singular for 1 and joins the club with "and the"; the city
    // must remain stored.
    for (const Case& c :
         {Case{"Bergen", "Palvane cannot remove the city 'Bergen'. It is used by 3 players."},
          Case{"Trondheim",
               "Palvane cannot remove the city 'Trondheim'. It is used by 1 player and the "
               "club."}}) {
        m_messages->shown.clear();
        Focus(c.city);
        m_form->RemoveButton->click();
        EXPECT_EQ(Messages(), QStringList{c.message});
        EXPECT_NE(CityIdNamed(c.city), -1);
    }

    m_messages->shown.clear();
    Focus("Oslo");
    // Answer sets the reply to the next box. With Cancel, Oslo (id 28) must remain stored.
    m_messages->Answer(QMessageBox::Cancel);
    QTest::keyClick(Tree(), Qt::Key_Delete);
    EXPECT_EQ(Messages(), QStringList{"Do you want to delete the city 'Oslo' from database?"});
    EXPECT_EQ(CityIdNamed("Oslo"), 28);
    m_messages->Answer(QMessageBox::Ok);
    QTest::keyClick(Tree(), Qt::Key_Delete);
    EXPECT_EQ(CityIdNamed("Oslo"), -1);
    // GetCountryOfCity gives -1 once the city's country link is gone.
    EXPECT_EQ(m_store.GetCountryOfCity(28), -1); // its link went with it
    EXPECT_EQ(Node("Oslo"), nullptr);
}

TEST_F(CityManagmentFormTest, ModifyOpensOnlyOnCitiesAndNewRebuildsOnOk) {
    Open();
    // F2 on a country node must open no editor and show no message.
    Focus("Suomi, FIN");
    QTest::keyClick(Tree(), Qt::Key_F2); // nothing opens: a stray dialog would stay open
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Messages().isEmpty());

    Focus("Tampere");
    QString caption;
    // The handler is registered first because the dialog is modal and keyClick returns only after
    // it closes.
    GuiTestHelpers::WhenModal<TCityNewModifyForm>([&](TCityNewModifyForm* f) {
        caption = f->windowTitle();
        f->CityAbbreviationDynamicEdit->setText("TRE");
        f->OKButton->click();
    });
    QTest::keyClick(Tree(), Qt::Key_F2);
    EXPECT_EQ(caption, "Modify City");
    // Id 14 is Tampere's row; only the abbreviation changed.
    EXPECT_EQ(City(14).abbreviation, "TRE");

    GuiTestHelpers::WhenModal<TCityNewModifyForm>([&](TCityNewModifyForm* f) {
        caption = f->windowTitle();
        f->CityNameDynamicEdit->setText("Espoo");
        f->CountryComboBox->setCurrentIndex(f->CountryComboBox->findText("Suomi"));
        f->OKButton->click();
    });
    // Ctrl+N opens the editor in new mode. After OK the tree is rebuilt with Espoo under Suomi,
    // and the current item stays Tampere.
    QTest::keyClick(Tree(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(caption, "New City");
    ASSERT_NE(Node("Espoo"), nullptr);
    EXPECT_EQ(Node("Espoo")->parent()->text(0), "Suomi, FIN");
    EXPECT_EQ(Tree()->currentItem()->text(0), "Tampere"); // the focus stays
}

TEST_F(CityManagmentFormTest, CountryManagementFromTheMenuRebuildsTheTree) {
    Open();
    // Space on Suomi's row in the country dialog clears its visible flag and OK writes it. The
    // city tree must then drop "Suomi, FIN" and keep the other countries.
    GuiTestHelpers::WhenModal<TCountryForm>([](TCountryForm* f) {
        // The country tree keeps names in column 1.
        f->TreeList->setCurrentItem(ItemNamed(f->TreeList, 1, "Suomi"));
        QTest::keyClick(f->TreeList, Qt::Key_Space);
        f->OKButton->click();
    });
    m_form->GotocountrymanagmentMenuItem->trigger();
    EXPECT_EQ(Node("Suomi, FIN"), nullptr);
    EXPECT_NE(Node("Sverige, S"), nullptr);
}

// Reuses the same fixture under its own name to group the entry-dialog tests.
class CityNewModifyFormTest : public CityManagmentFormTest {};

TEST_F(CityNewModifyFormTest, NewCityGetsItsCountryAndStampAndNoNameTwice) {
    const ScopedLocale c(QLocale::c()); // a system with the C locale only
    // Id -1 opens the dialog in new mode.
    TCityNewModifyForm form(m_store, -1);
    Show(&form);
    EXPECT_EQ(form.windowTitle(), "New City");
    EXPECT_TRUE(form.VisibleCheckBox->isChecked());
    EXPECT_EQ(form.VisibleCheckBox->text(), "Make city &visible");
    EXPECT_EQ(form.CountryComboBox->currentIndex(), 0);
    EXPECT_EQ(form.CityNameDynamicEdit->maxLength(), 64);
    EXPECT_EQ(form.CityAbbreviationDynamicEdit->maxLength(), 64);
    QStringList countries;
    for (int i = 0; i < form.CountryComboBox->count(); ++i)
        countries << form.CountryComboBox->itemText(i);
    // The combo order is compared with TTextOrder's collator. Under the C locale, accented names
    // such as Éire must therefore still sort among the unaccented ones.
    const QCollator order = TTextOrder::Collator();
    QStringList sorted = countries;
    std::sort(sorted.begin(), sorted.end(),
              [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    EXPECT_EQ(countries, sorted);
    EXPECT_LT(countries.indexOf("Éire"), countries.indexOf("United States"));
    EXPECT_LT(countries.indexOf("Österreich"), countries.indexOf("United States"));
    EXPECT_EQ(countries.size(), 47);

    // A city of another country, in any letter case.
    for (const QString name : {"bergen", "BOSTON", "Oslo"}) {
        // Each name belongs to an existing city. The match ignores case and also takes cities of
        // other countries, so OK is disabled and the warning shown.
        form.CityNameDynamicEdit->setText(name);
        EXPECT_FALSE(form.OKButton->isEnabled()) << name.toStdString();
        EXPECT_TRUE(form.WarningLabel->isVisible());
        EXPECT_EQ(form.WarningLabel->text(), "A city with that name allready exist.");
    }
    // An unused name hides the warning again and enables OK.
    form.CityNameDynamicEdit->setText("Lahti");
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_FALSE(form.WarningLabel->isVisible());
    form.CityAbbreviationDynamicEdit->setText("LAH");
    form.CountryComboBox->setCurrentIndex(form.CountryComboBox->findText("Suomi"));
    form.VisibleCheckBox->setChecked(false);
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    const int id = CityIdNamed("Lahti");
    // The new city gets id 53, and its country link must be 2, the id chosen through "Suomi".
    ASSERT_EQ(id, 53);
    const TCityInformation city = City(id);
    EXPECT_EQ(city.abbreviation, "LAH");
    // A new city is stored with an empty local name.
    EXPECT_EQ(city.localname, "");
    EXPECT_EQ(city.visible, 0);
    EXPECT_EQ(m_store.GetCountryOfCity(id), 2);
}

TEST_F(CityNewModifyFormTest, ModifyKeepsTheLocalNameMovesTheCountryAndLocksTheFlagInUse) {
    // The player makes city 2 in use, so its editor disables the visible check box. The block
    // destroys that editor before the second one opens.
    AddPlayerIn(2, 1);
    {
        TCityNewModifyForm used(m_store, 2);
        EXPECT_EQ(used.windowTitle(), "Modify City");
        EXPECT_EQ(used.CityNameDynamicEdit->text(), "Gothenburg");
        EXPECT_EQ(used.CityAbbreviationDynamicEdit->text(), "GBG");
        EXPECT_EQ(used.CountryComboBox->currentText(), "Sverige");
        EXPECT_FALSE(used.VisibleCheckBox->isEnabled());
        EXPECT_TRUE(used.OKButton->isEnabled()); // its own name is no duplicate
    }
    // City 26 is unused. Renaming it and moving it to France (id 18) must keep its stored local
    // name "Montréal".
    TCityNewModifyForm form(m_store, 26);
    Show(&form);
    EXPECT_TRUE(form.VisibleCheckBox->isEnabled());
    form.CityNameDynamicEdit->setText("Montreal QC");
    form.CountryComboBox->setCurrentIndex(form.CountryComboBox->findText("France"));
    form.VisibleCheckBox->setChecked(false);
    form.OKButton->click();
    const TCityInformation city = City(26);
    EXPECT_EQ(city.name, "Montreal QC");
    EXPECT_EQ(city.localname, "Montréal");
    EXPECT_EQ(city.visible, 0);
    EXPECT_EQ(m_store.GetCountryOfCity(26), 18);
}

TEST_F(CityNewModifyFormTest, TheCountryButtonPreparesTheDialogAgain) {
    // The country button opens country management modally. The inner WhenModal answers the
    // new-country dialog opened from inside it, so it is registered before NewButton is clicked.
    TCityNewModifyForm form(m_store, -1);
    Show(&form);
    form.CityNameDynamicEdit->setText("Lahti");
    form.CountryComboBox->setCurrentIndex(3);
    form.VisibleCheckBox->setChecked(false);
    GuiTestHelpers::WhenModal<TCountryForm>([](TCountryForm* f) {
        GuiTestHelpers::WhenModal<TCountryNewModifyForm>([](TCountryNewModifyForm* e) {
            e->CountryDynamicEdit->setText("Aaland");
            e->OKButton->click();
        });
        f->NewButton->click();
        f->OKButton->click();
    });
    form.CountrySpeedButton->click();
    // After the country dialog returns, the typed name stays, the visible flag is checked again,
    // and index 0 now holds the new "Aaland", which sorts first.
    EXPECT_EQ(form.CityNameDynamicEdit->text(), "Lahti");
    EXPECT_EQ(form.CountryComboBox->currentIndex(), 0);
    EXPECT_EQ(form.CountryComboBox->currentText(), "Aaland");
    EXPECT_TRUE(form.VisibleCheckBox->isChecked());
}

TEST_F(CityNewModifyFormTest, ACityOfAHiddenCountryStaysThereWhenSaved) {
    // With country 5 hidden, Bergen (29) must still show Norge in the combo and keep its link to 5
    // when saved.
    TCountryInformation hidden = Country(5);
    hidden.visible = false;
    m_store.UpdateCountry(5, hidden);
    TCityNewModifyForm form(m_store, 29);
    EXPECT_EQ(form.CountryComboBox->currentText(), "Norge");
    form.CityAbbreviationDynamicEdit->setText("BRG");
    form.OKButton->click();
    EXPECT_EQ(m_store.GetCountryOfCity(29), 5);
    EXPECT_EQ(City(29).abbreviation, "BRG");
}

} // namespace

namespace {

TEST_F(CityNewModifyFormTest, TabOrderRunsThroughTheFieldsToOkAndCancel) {
    // The loop walks nextInFocusChain from the name edit and skips widgets without Qt::TabFocus,
    // as the Tab key does. Each stop must match the next widget in order.
    TCityNewModifyForm form(m_store, -1);
    Show(&form);
    // Lets the shown dialog take focus before focusWidget is read.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.CityNameDynamicEdit);
    const std::vector<QWidget*> order = {form.CityAbbreviationDynamicEdit, form.CountryComboBox,
                                         form.CountrySpeedButton, form.VisibleCheckBox,
                                         form.OKButton, form.CancelButton};
    QWidget* at = form.CityNameDynamicEdit;
    for (QWidget* next : order) {
        at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus))
            at = at->nextInFocusChain();
        EXPECT_EQ(at, next) << next->metaObject()->className();
    }
}

} // namespace

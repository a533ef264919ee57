/*
 * Tests the contact editor dialog against a real store. It covers adding a contact for a player,
 * team or club and linking it, updating one in place, keeping a hidden type listed for the contact
 * that already uses it, and turning OK off without a type or location. The fixture makes one club,
 * one team and one player to own contacts. Link and contact rows are read straight from the
 * database file through Count and Value. The form takes the contact id (-1 for a new one), the
 * owner id and the owner kind, which is 0 for a player, 1 for a team and 2 for a club, as in the
 * cases.
 */
#include "editing/ContactForm.h"
#include "EditingFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class ContactFormTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        m_club = AddClub("Club");
        m_team = AddTeam("Hawks", "A");
        m_player = AddPlayer("Ada", "Berg", m_team);
    }
    // Marks a contact type row invisible by writing to the database file directly, not through the
    // store.
    void HideType(int id) {
        Execute("UPDATE tblContactType SET visible=0 WHERE contacttypeid=?", {id});
    }
    int m_club = 0, m_team = 0, m_player = 0;
};

// A new contact is stored and linked to its owner, whichever kind of owner it has.
TEST_F(ContactFormTest, ANewContactIsAddedAndLinkedToItsOwner) {
    // Each owner kind has its own link table. Count reads the linked contact id from the first
    // column of the first row, or -1 when no link was written.
    const struct {
        int kind;
        int owner;
        const char* link;
    } cases[] = {{0, m_player, "SELECT contactid FROM tblPlayer_x_Contact WHERE playerid=?"},
                 {1, m_team, "SELECT contactid FROM tblTeam_x_Contact WHERE teamid=?"},
                 {2, m_club, "SELECT contactid FROM tblClub_x_Contact WHERE clubid=?"}};
    for (const auto& c : cases) {
        TContactForm form(m_store, m_dialogs, -1, c.owner, c.kind);
        EXPECT_EQ(form.windowTitle(), "Contact");
        EXPECT_EQ(form.TypeDynamicComboBox->currentText(), "Phone");
        EXPECT_EQ(form.LocationDynamicComboBox->currentText(), "Home");
        form.TypeDynamicComboBox->setCurrentText("E-mail");
        form.LocationDynamicComboBox->setCurrentText("Work");
        form.ContentDynamicEdit->setText("ada@example.org");
        form.CommentDynamicMemo->setPlainText("first\nsecond");
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        const int id = Count(c.link, {c.owner});
        ASSERT_GT(id, 0) << c.kind;
        TContact stored;
        m_store.GetContact(id, stored);
        // GetContact gives the type back as the lower-case text of the chosen entry, so "E-mail"
        // reads as "e-mail".
        EXPECT_EQ(stored.contacttype, "e-mail") << c.kind;
        EXPECT_EQ(stored.location, "Work") << c.kind;
        EXPECT_EQ(stored.content, "ada@example.org") << c.kind;
        EXPECT_EQ(stored.comment, "first\nsecond") << c.kind;
        // A new contact gets a creation stamp when it is saved.
        EXPECT_FALSE(
            Value("SELECT created FROM tblContact WHERE contactid=?", {id}).toString().isEmpty());
    }
}

TEST_F(ContactFormTest, AnExistingContactIsUpdatedInPlaceAndCancelWritesNothing) {
    TContact contact;
    // Type and location are given as id strings, the way the store takes them.
    contact.contacttype = "1";
    contact.location = "1";
    contact.content = "031-1";
    contact.created = "2024.01.01 10.00.00";
    // Owner kind 0 links the contact to the player.
    const int id = m_store.AddOwnedContact(contact, m_player, 0);

    {
        TContactForm form(m_store, m_dialogs, id, -1, 0);
        EXPECT_EQ(form.ContentDynamicEdit->text(), "031-1");
        form.ContentDynamicEdit->setText("changed");
        form.CancelButton->click();
    }
    TContact stored;
    m_store.GetContact(id, stored);
    EXPECT_EQ(stored.content, "031-1");

    TContactForm form(m_store, m_dialogs, id, -1, 0);
    form.TypeDynamicComboBox->setCurrentText("Fax");
    form.ContentDynamicEdit->setText("031-2");
    form.OKButton->click();
    m_store.GetContact(id, stored);
    EXPECT_EQ(stored.contacttype, "fax");
    EXPECT_EQ(stored.content, "031-2");
    // An update keeps the creation stamp the contact was written with.
    EXPECT_EQ(Value("SELECT created FROM tblContact WHERE contactid=?", {id}).toString(),
              "2024.01.01 10.00.00");
    // A single row shows the edit changed the existing contact and added none.
    EXPECT_EQ(Count("SELECT count(*) FROM tblContact"), 1);
}

// An existing contact whose type was hidden lists that type, so saving loses nothing;
// a new contact is never offered a hidden one.
TEST_F(ContactFormTest, AHiddenTypeStaysListedForItsContactOnly) {
    TContact contact;
    contact.contacttype = "5"; // Pager
    contact.location = "2";
    contact.content = "123";
    const int id = m_store.AddOwnedContact(contact, m_player, 0);
    // The type is hidden only after the contact was written, so the stored contact still refers to
    // it.
    HideType(5);

    TContactForm existing(m_store, m_dialogs, id, -1, 0);
    EXPECT_EQ(existing.TypeDynamicComboBox->currentText(), "Pager");
    // Location id 2 is shown as "Work".
    EXPECT_EQ(existing.LocationDynamicComboBox->currentText(), "Work");
    existing.OKButton->click();
    TContact stored;
    m_store.GetContact(id, stored);
    EXPECT_EQ(stored.contacttype, "pager");

    // A new contact built after the hiding is not offered the hidden type.
    TContactForm fresh(m_store, m_dialogs, -1, m_player, 0);
    EXPECT_EQ(fresh.TypeDynamicComboBox->findText("Pager"), -1);
}

TEST_F(ContactFormTest, OkIsDisabledWithoutATypeOrALocation) {
    // With every location hidden, a new form has no location to choose.
    Execute("UPDATE tblContactLocation SET visible=0");
    TContactForm form(m_store, m_dialogs, -1, m_player, 0);
    EXPECT_EQ(form.LocationDynamicComboBox->currentIndex(), -1);
    EXPECT_FALSE(form.OKButton->isEnabled());
    // accept() is called directly, which goes round the disabled button, and it still writes no
    // contact.
    form.accept();
    EXPECT_EQ(Count("SELECT count(*) FROM tblContact"), 0);

    Execute("UPDATE tblContactLocation SET visible=1");
    TContactForm again(m_store, m_dialogs, -1, m_player, 0);
    EXPECT_TRUE(again.OKButton->isEnabled());
    // Clearing the type choice turns OK off again, so the check follows later changes to the lists
    // and not only construction.
    again.TypeDynamicComboBox->setCurrentIndex(-1);
    EXPECT_FALSE(again.OKButton->isEnabled());
}

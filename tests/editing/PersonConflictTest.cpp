/*
 * Checks what the person and contact forms do when a second store, opened on the same database
 * file under another editor name, changes or deletes the record while the form is open. Each test
 * lets the second store write. OkAnswering then presses OK, answers the modal conflict dialog with
 * one button and keeps the dialog's message. The test then checks the form's fields and what the
 * file holds. The last test drives the dialog on its own from the keyboard.
 */
#include "EditingFixture.h"
#include "editing/ContactForm.h"
#include "editing/PersonInputForm.h"

#include "shell/ConflictDialog.h"
#include "shell/EditsPanel.h"
#include "store/DataBaseDataModule.h"
#include "support/GuiTestHelpers.h"
#include "support/SamplePlayers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// The person form of one official while another (bob, a second store on the same file, as
// a second program would be) changes the same player.
class PersonConflictTest : public EditingTest {
protected:
    // The form loads the player before the two fields are typed, so the typed values count as the
    // user's edits against the loaded version.
    void SetUp() override {
        EditingTest::SetUp();
        m_store.SetEditorName("alice");
        m_id = m_store.AddPlayer(NewPlayer("Anna", "Berg"));
        m_other.OpenDatabaseFile(m_store.DatabaseFile());
        m_other.SetEditorName("bob");
        m_form = std::make_unique<TPersonInputForm>(m_store, Builder(), m_dialogs, m_id, -1);
        m_form->show();
        m_form->FirstNameEdit->setText("Alicia");
        m_form->NicknameEdit->setText("Ali");
    }

    // Bob saves the player with another first name while the form is open.
    void OtherRenames(const QString& first) {
        // Reading through the second store gives it the current version, so its update is a normal
        // save that makes the row version 2.
        TPlayerInfo player = Stored(m_other);
        player.name_first = first;
        m_other.UpdatePlayer(m_id, player);
    }
    // The player record carries the address as names, while the update calls here take city and
    // country ids as text. The ids are looked up and written in so that a read-modify-write keeps
    // the address.
    TPlayerInfo Stored(TDataBaseDataModule& store) {
        TPlayerInfo player;
        store.GetPlayer(m_id, player);
        int city = -1;
        int country = -1;
        store.GetPlayerAddressIds(m_id, city, country);
        player.address_city = QString::number(city);
        player.address_country = QString::number(country);
        return player;
    }
    // Presses OK and answers the conflict dialog with the button; gives its message.
    QString OkAnswering(QPushButton* TConflictDialog::*button) {
        QString message;
        bool reloadShown = false;
        // The handler is armed before the click because OK shows the dialog modally. The message
        // and Reload's visibility are read before the chosen button closes the dialog.
        GuiTestHelpers::WhenModal<TConflictDialog>([&](TConflictDialog* dialog) {
            message = dialog->MessageLabel->text();
            reloadShown = !dialog->ReloadButton->isHidden();
            (dialog->*button)->click();
        });
        m_form->OKButton->click();
        // A handler still pending here means OK went through without showing the conflict dialog.
        EXPECT_EQ(GuiTestHelpers::PendingModalWaits(), 0);
        m_reloadOffered = reloadShown;
        return message;
    }

    TDataBaseDataModule m_other;
    int m_id = 0;
    std::unique_ptr<TPersonInputForm> m_form;
    bool m_reloadOffered = false;
};

TEST_F(PersonConflictTest, CancelGoesBackToTheFormWithItsTextAndWritesNothing) {
    OtherRenames("Roberta");
    const QString message = OkAnswering(&TConflictDialog::CancelButton);
    // The message names the player by the other store's saved first name and editor. The time
    // between them varies, so only the two ends are checked.
    EXPECT_TRUE(message.startsWith("Roberta Berg was changed by bob at ")) << message.toStdString();
    EXPECT_TRUE(message.endsWith(" after you opened it"));
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_NE(m_form->result(), QDialog::Accepted);
    EXPECT_EQ(m_form->FirstNameEdit->text(), "Alicia");
    EXPECT_EQ(m_form->NicknameEdit->text(), "Ali");
    // The file still holds only the other store's save: version 2, its first name and no nickname.
    const TPlayerInfo stored = Stored(m_store);
    EXPECT_EQ(stored.name_first, "Roberta");
    EXPECT_EQ(stored.name_nick, "");
    EXPECT_EQ(stored.row_version, 2);
    EXPECT_EQ(stored.changed_by, "bob");
}

TEST_F(PersonConflictTest, KeepMineWritesTheFormOverTheirs) {
    OtherRenames("Roberta");
    // Keep writes the form over the other save, making version 3 under this form's editor. Reading
    // through the second store shows the write reached the file.
    OkAnswering(&TConflictDialog::KeepButton);
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    const TPlayerInfo stored = Stored(m_other);
    EXPECT_EQ(stored.name_first, "Alicia");
    EXPECT_EQ(stored.name_nick, "Ali");
    EXPECT_EQ(stored.row_version, 3);
    EXPECT_EQ(stored.changed_by, "alice");
}

TEST_F(PersonConflictTest, ReloadShowsTheirVersionWithTheUsersEditsBesideIt) {
    OtherRenames("Roberta");
    ASSERT_TRUE(m_form->EditsPanel->isHidden());
    // Reload puts the stored values into the fields. The edits list gives, for each changed field,
    // its label, the user's value and the stored value.
    OkAnswering(&TConflictDialog::ReloadButton);
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(m_form->FirstNameEdit->text(), "Roberta");
    EXPECT_EQ(m_form->NicknameEdit->text(), "");
    ASSERT_TRUE(m_form->EditsPanel->isVisible());
    const QTreeWidget* edits = m_form->EditsPanel->EditList;
    ASSERT_EQ(edits->topLevelItemCount(), 2);
    const QStringList first = {edits->topLevelItem(0)->text(0), edits->topLevelItem(0)->text(1),
                               edits->topLevelItem(0)->text(2)};
    const QStringList second = {edits->topLevelItem(1)->text(0), edits->topLevelItem(1)->text(1),
                                edits->topLevelItem(1)->text(2)};
    EXPECT_EQ(first, (QStringList{"Firstname", "Alicia", "Roberta"}));
    EXPECT_EQ(second, (QStringList{"Nickname", "Ali", ""}));
    EXPECT_EQ(Stored(m_store).name_first, "Roberta"); // nothing written yet

    // Re-entered over their version, the save goes through.
    m_form->NicknameEdit->setText("Ali");
    // Only the nickname is typed again. As the form now holds version 2, OK saves without a
    // dialog.
    m_form->OKButton->click();
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    const TPlayerInfo stored = Stored(m_other);
    EXPECT_EQ(stored.name_first, "Roberta");
    EXPECT_EQ(stored.name_nick, "Ali");
    EXPECT_EQ(stored.row_version, 3);
}

TEST_F(PersonConflictTest, PlayerDeletedMeanwhileIsToldAndTheFormKeepsItsText) {
    m_other.DeletePlayer(m_id);
    const QString message = OkAnswering(&TConflictDialog::CancelButton);
    // Named as the form names him now.
    EXPECT_EQ(message, "Alicia Berg was deleted by someone else after you opened it");
    // A deleted row has nothing to reload, so Reload is hidden.
    EXPECT_FALSE(m_reloadOffered);
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(m_form->FirstNameEdit->text(), "Alicia");
    EXPECT_FALSE(m_store.PlayerExists(m_id));
}

TEST_F(PersonConflictTest, ContactChangedMeanwhileAsksBeforeItsSaveToo) {
    TContact contact;
    contact.contacttype = "1";
    contact.location = "1";
    contact.content = "555-1";
    const int contactId = m_store.AddOwnedContact(contact, m_id, TContactStore::PlayerOwner);
    TContactForm editor(m_store, m_dialogs, contactId, m_id, TContactStore::PlayerOwner);
    editor.show();
    editor.ContentDynamicEdit->setText("555-2");
    contact.content = "555-9";
    m_other.UpdateContact(contactId, contact); // version 0: bob writes without the check
    // On the contact form, Reload also keeps the form open, shows the stored content and lists the
    // typed content in column 1.
    GuiTestHelpers::WhenModal<TConflictDialog>(
        [](TConflictDialog* dialog) { dialog->ReloadButton->click(); });
    editor.OKButton->click();
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.ContentDynamicEdit->text(), "555-9");
    ASSERT_TRUE(editor.EditsPanel->isVisible());
    EXPECT_EQ(editor.EditsPanel->EditList->topLevelItem(0)->text(1), "555-2");
    TContact stored;
    m_store.GetContact(contactId, stored);
    EXPECT_EQ(stored.content, "555-9");
}

// The dialog is used from the keyboard: each choice has its own Alt letter, Enter reloads
// (it writes nothing) and Escape cancels.
TEST(ConflictDialogTest, KeyboardReachesEveryChoice) {
    // The second argument, true for a deleted record, hides Reload and Keep and makes Cancel the
    // default.
    TConflictDialog dialog("Anna Berg was changed by bob at now after you opened it", false);
    QSet<QChar> letters;
    for (const QPushButton* button : {dialog.ReloadButton, dialog.KeepButton, dialog.CancelButton}) {
        // In a Qt button text, the letter after '&' is the button's Alt shortcut.
        const qsizetype mark = button->text().indexOf('&');
        ASSERT_GE(mark, 0) << button->text().toStdString();
        letters.insert(button->text().at(mark + 1).toLower());
    }
    // Three distinct lowercase letters mean no two buttons share a shortcut.
    EXPECT_EQ(letters.size(), 3);
    EXPECT_TRUE(dialog.ReloadButton->isDefault());
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.Choice(), TConflictDialog::Cancel);
    EXPECT_FALSE(dialog.isVisible());

    TConflictDialog gone("Anna Berg was deleted by someone else after you opened it", true);
    EXPECT_TRUE(gone.ReloadButton->isHidden());
    EXPECT_TRUE(gone.KeepButton->isHidden());
    EXPECT_TRUE(gone.CancelButton->isDefault());
}

} // namespace

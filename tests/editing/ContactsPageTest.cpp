#include "editing/ContactsPage.h"
#include "EditingFixture.h"

#include "store/ContactStore.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class ContactsPageTest : public EditingTest {};

// The player read gives the two type texts the other way round from the team and club
// reads; every owner's list shows the user's type text, the location and the content in
// their own columns, and the badge and the default list follow the internal type.
TEST_F(ContactsPageTest, EachOwnersContactsShowTheirTextsInTheirColumns) {
    Execute("UPDATE tblContactType SET usertypetext='Mobil' WHERE contacttypeid=2");
    Execute("UPDATE tblContactLocation SET location='Kontor' WHERE contactlocationid=2");
    TClubInfo club;
    club.name_official = "Club";
    const struct {
        const char* name;
        int kind;
        int owner;
        const char* badged; // the content of the one of fax and homepage with a badge
    } owners[] = {
        {"player", TContactStore::PlayerOwner, AddPlayer("Anna", "Berg", 0), "fax"},
        {"team", TContactStore::TeamOwner, AddTeam("Hawks", "A"), "homepage"},
        {"club", TContactStore::ClubOwner, m_store.AddClub(club), "homepage"},
    };
    for (const auto& o : owners) {
        SCOPED_TRACE(o.name);
        const auto add = [&](int type, int location, const char* content) {
            TContact contact;
            contact.contacttype = QString::number(type);
            contact.location = QString::number(location);
            contact.content = content;
            m_store.AddOwnedContact(contact, o.owner, o.kind);
        };
        add(2, 2, "070-1");
        add(4, 1, "fax");
        add(6, 1, "homepage");
        TContactsPage page(m_store, {}, o.kind);
        page.SetOwner(o.owner);
        page.LoadContacts();

        ASSERT_EQ(page.ContactTreeList->topLevelItemCount(), 3);
        const QTreeWidgetItem* cellular =
            page.ContactTreeList->findItems("070-1", Qt::MatchExactly, 2).value(0);
        ASSERT_NE(cellular, nullptr);
        EXPECT_EQ(cellular->text(0), "Mobil");
        EXPECT_EQ(cellular->text(1), "Kontor");
        EXPECT_FALSE(cellular->icon(0).isNull());
        EXPECT_EQ(page.CellularDefaultComboBox->currentText(), "070-1");
        EXPECT_EQ(page.Defaults().cellular, "070-1");
        for (const char* content : {"fax", "homepage"}) {
            const QTreeWidgetItem* item =
                page.ContactTreeList->findItems(content, Qt::MatchExactly, 2).value(0);
            ASSERT_NE(item, nullptr) << content;
            EXPECT_EQ(!item->icon(0).isNull(), qstrcmp(content, o.badged) == 0) << content;
        }
        EXPECT_EQ(page.Defaults().phone + page.Defaults().email, "");
    }
}

// A player's page reads as the person form always did; a wizard's page keeps N for the
// wizard's next button. Without an editor New and Modify are disabled; Remove unlinks.
TEST_F(ContactsPageTest, ThePlayersPageAndTheWizardsPageDifferOnlyInTheirLook) {
    TContactsPage player(m_store, {}, TContactStore::PlayerOwner);
    TContactsPage team(m_store, {}, TContactStore::TeamOwner);
    EXPECT_EQ(player.NewContactButton->text(), "&New...");
    EXPECT_EQ(team.NewContactButton->text(), "Ne&w...");
    EXPECT_FALSE(player.HomepageDefaultComboBox->isVisibleTo(&player));
    EXPECT_TRUE(team.HomepageDefaultComboBox->isVisibleTo(&team));
    const auto frame = player.findChildren<QGroupBox*>();
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_EQ(frame.first()->title(), "Contacts ");
    EXPECT_FALSE(player.NewContactButton->isEnabled());

    const int playerId = AddPlayer("Anna", "Berg", 0);
    TContact contact;
    contact.contacttype = "1";
    contact.location = "1";
    contact.content = "08-1";
    m_store.AddOwnedContact(contact, playerId, TContactStore::PlayerOwner);
    int edited = 0;
    TContactsPage page(
        m_store, [&](int, int, int, QWidget*) { return ++edited; }, TContactStore::PlayerOwner);
    page.SetOwner(playerId);
    page.LoadContacts();
    EXPECT_TRUE(page.NewContactButton->isEnabled());
    page.ContactTreeList->setCurrentItem(page.ContactTreeList->topLevelItem(0));
    page.ModifyContactButton->click();
    EXPECT_EQ(edited, 1);
    page.ContactTreeList->setCurrentItem(page.ContactTreeList->topLevelItem(0)); // reloaded
    page.RemoveContactButton->click();
    EXPECT_EQ(page.ContactTreeList->topLevelItemCount(), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM tblPlayer_x_Contact WHERE playerid=?", {playerId}), 0);
}

} // namespace

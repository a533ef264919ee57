/*
 * Store tests, run on both backends, cover finding contacts, the contact lists of players, teams
 * and clubs with their type and location texts, updating and deleting contacts, and pictures
 * stored as raw bytes and listed per player. Each test starts from the open m_store of
 * OpenStoreTest. NewContact builds a contact on the shipped reference ids with fixed comment and
 * created texts, so lookups made from it match field by field.
 */
#include "StoreFixture.h"

#include <QBuffer>

namespace {

class ContactQueriesTest : public OpenStoreTest {
protected:
    // Types and locations of the shipped reference rows: 1 "phone"/"Phone", 1 "Home".
    static TContact NewContact(const QString& content, const QString& type = "1",
                               const QString& location = "1") {
        // The comment and created texts are fixed because FindContact compares them too; the
        // update test shows that created takes part in the match.
        TContact contact;
        contact.contacttype = type;
        contact.location = location;
        contact.content = content;
        contact.comment = "";
        contact.created = "2024.05.01 10.00.00";
        return contact;
    }
};

TEST_P(ContactQueriesTest, FindContactGivesTheLastMatchOrMinusOne) {
    EXPECT_EQ(m_store.FindContact(NewContact("555")), -1);
    const int first = m_store.AddContact(NewContact("555"));
    // Two identical rows are allowed; FindContact then gives the later id.
    const int second = m_store.AddContact(NewContact("555"));
    EXPECT_NE(first, second);
    EXPECT_EQ(m_store.FindContact(NewContact("555")), second);
    TContact other = NewContact("555");
    other.comment = "work";
    // One differing field, here the comment, is enough to give no match.
    EXPECT_EQ(m_store.FindContact(other), -1);
    TContact unset; // texts never set are stored and found as empty texts
    unset.contacttype = "2";
    unset.location = "2";
    const int empty = m_store.AddContact(unset);
    EXPECT_EQ(m_store.FindContact(unset), empty);
}

TEST_P(ContactQueriesTest, PlayerListsCarryTheTypeTextsReversed) {
    const int contact = m_store.AddContact(NewContact("070-1", "2"));
    // One contact is linked to player 7, team 3 and club 1, to compare the three lists.
    m_store.LinkContact(7, contact, TDataBaseDataModule::PlayerOwner);
    m_store.LinkContact(3, contact, TDataBaseDataModule::TeamOwner);
    m_store.LinkContact(1, contact, TDataBaseDataModule::ClubOwner);

    TContactList list;
    m_store.GetPlayerContacts(7, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->contactid, contact);
    // In a player's list contacttype carries the display text and contacttypetext the key; team,
    // club and single reads carry them the other way round.
    EXPECT_EQ(list[0]->contacttype, "Cellular phone");
    EXPECT_EQ(list[0]->contacttypetext, "cellularphone");
    EXPECT_EQ(list[0]->location, "Home");
    EXPECT_EQ(list[0]->content, "070-1");

    for (auto get :
         {&TDataBaseDataModule::GetTeamContacts, &TDataBaseDataModule::GetClubContacts}) {
        TContactList owned;
        // The leftover entry would make the size 2, so size 1 shows that the list was emptied
        // before filling.
        owned.push_back(std::make_unique<TContact>()); // cleared first
        (m_store.*get)(get == &TDataBaseDataModule::GetTeamContacts ? 3 : 1, owned);
        ASSERT_EQ(owned.size(), 1u);
        EXPECT_EQ(owned[0]->contacttype, "cellularphone");
        EXPECT_EQ(owned[0]->contacttypetext, "Cellular phone");
    }

    TContact single;
    m_store.GetContact(contact, single);
    EXPECT_EQ(single.contacttype, "cellularphone");
    EXPECT_EQ(single.contacttypetext, "Cellular phone");
    EXPECT_EQ(single.location, "Home");
}

TEST_P(ContactQueriesTest, ContactOfAMissingTypeIsLeftOut) {
    // Type 99 has no reference row, so the contact is missing from the player's list and
    // GetContact leaves the target untouched.
    const int contact = m_store.AddContact(NewContact("x", "99"));
    m_store.LinkContact(1, contact, TDataBaseDataModule::PlayerOwner);
    TContactList list;
    m_store.GetPlayerContacts(1, list);
    EXPECT_TRUE(list.empty());
    TContact single;
    single.content = "unchanged";
    m_store.GetContact(contact, single);
    EXPECT_EQ(single.content, "unchanged");
}

TEST_P(ContactQueriesTest, UpdateAndDeleteContacts) {
    const int contact = m_store.AddContact(NewContact("old"));
    m_store.LinkContact(2, contact, TDataBaseDataModule::TeamOwner);
    TContact changed = NewContact("new 'quoted'", "3", "2");
    changed.comment = "c";
    changed.created = "later";
    // Type 3 reads back as "e-mail" and location 2 as "Work", and the quote in the content
    // survives.
    m_store.UpdateContact(contact, changed);
    TContact read;
    m_store.GetContact(contact, read);
    EXPECT_EQ(read.content, "new 'quoted'");
    EXPECT_EQ(read.contacttype, "e-mail");
    EXPECT_EQ(read.location, "Work");
    EXPECT_EQ(m_store.FindContact(NewContact("x")), -1);
    changed.created = "2024.05.01 10.00.00"; // created was not changed
    EXPECT_EQ(m_store.FindContact(changed), contact);

    // A non-numeric type is refused with EConvertError; owner kind 3 is refused with
    // EDatabaseError.
    ExpectError([&] { m_store.UpdateContact(contact, NewContact("x", "phone")); }, "EConvertError");
    ExpectError([&] { m_store.LinkContact(1, contact, 3); }, "EDatabaseError");

    m_store.DeleteTeamContact(2, contact);
    TContactList list;
    m_store.GetTeamContacts(2, list);
    EXPECT_TRUE(list.empty());
    // With the only link gone, type 3 and location 2 report themselves unused.
    EXPECT_TRUE(m_store.ContactTypeIsUnused(3));
    EXPECT_TRUE(m_store.ContactLocationIsUnused(2));
}

TEST_P(ContactQueriesTest, PicturesStoreTheirBytesAndListByPlayer) {
    TPictureList pictures;
    // Filled beforehand to show that a player without pictures gets an emptied list.
    pictures.push_back(std::make_unique<TPictureInformation>());
    m_store.GetPlayerPictures(5, pictures);
    EXPECT_TRUE(pictures.empty());

    // The NUL inside must be stored too; the size comes from the literal itself.
    static const char jpeg[] = "\xff\xd8\xff\xe0 jpeg \x00 bytes";
    QByteArray bytes(jpeg, sizeof jpeg - 1);
    ASSERT_EQ(bytes.size(), 17);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The apostrophe in the path must come back unchanged.
    const int id = m_store.AddPicture(buffer, "/home/u/O'Neil.jpg", "p_small.jpg", "p_big.jpg",
                                      "comment", "description");
    EXPECT_EQ(id, 1);
    m_store.AddPictureToPlayer(5, id);
    m_store.GetPlayerPictures(5, pictures);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->pictureid, id);
    EXPECT_EQ(pictures[0]->originallocation, "/home/u/O'Neil.jpg");
    EXPECT_EQ(pictures[0]->description, "description");
    EXPECT_EQ(pictures[0]->comment, "comment");
    EXPECT_EQ(pictures[0]->bigpreviewfilename, "p_big.jpg");
    EXPECT_EQ(pictures[0]->smallpreviewfilename, "p_small.jpg");
    {
        const auto engine = StoreBackend::Connect(m_path);
        // Each backend turns the bytes into lowercase hex its own way, so both can be compared
        // with QByteArray::toHex.
        TDatabaseQuery raw(*engine, OnServer()
                                        ? "SELECT encode(picture, 'hex'), timestamp FROM tblPictures"
                                        : "SELECT lower(hex(picture)), timestamp FROM tblPictures");
        ASSERT_TRUE(raw.Next());
        EXPECT_EQ(raw.Text(0), QString::fromLatin1(bytes.toHex()));
        // The timestamp is written in the "yyyy.MM.dd hh.mm.ss" form.
        EXPECT_TRUE(QDateTime::fromString(raw.Text(1), "yyyy.MM.dd hh.mm.ss").isValid());
    }

    m_store.DeletePlayerPicture(5, id);
    m_store.GetPlayerPictures(5, pictures);
    EXPECT_TRUE(pictures.empty());
    QBuffer again(&bytes);
    again.open(QIODevice::ReadOnly);
    // A file's highest id is free again; a server's sequence never hands an id out twice.
    EXPECT_EQ(m_store.AddPicture(again, "", "", "", "", ""), OnServer() ? id + 1 : 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(ContactQueriesTest);

} // namespace

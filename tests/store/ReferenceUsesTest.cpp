/*
 * Checks the detailed TReferenceUses counts. Countries and cities count players and clubs by the
 * address ids they hold, and contact types and locations count contacts, split by the kind of
 * owner each contact is linked to. The helpers build minimal rows whose ids are written as numeric
 * text, and a contact can be left without an owner.
 */
#include "StoreFixture.h"

#include <QDateTime>

namespace {

class ReferenceUsesTest : public OpenStoreTest {
protected:
    int AddPlayerIn(int cityId, int countryId) {
        TPlayerInfo player;
        player.name_first = QStringLiteral("P");
        player.address_city = QString::number(cityId);
        player.address_country = QString::number(countryId);
        // Each player's creation time is one second later than the previous one's through
        // m_players, so no two players added in one test share a timestamp.
        player.timecreated = QDateTime::currentDateTime().addSecs(++m_players);
        return m_store.AddPlayer(player);
    }
    int AddClubIn(int cityId, int countryId) {
        TClubInfo club;
        club.name_official = QStringLiteral("Club");
        club.address_city = QString::number(cityId);
        club.address_country = QString::number(countryId);
        return m_store.AddClub(club);
    }
    // A contact of the type and location, linked to the owner unless ownerKind is -1.
    void AddContact(int typeId, int locationId, int ownerId, int ownerKind) {
        TContact contact;
        contact.contacttype = QString::number(typeId);
        contact.location = QString::number(locationId);
        contact.content = QStringLiteral("x");
        const int id = m_store.AddContact(contact);
        // A contact with no owner is still counted in contacts but in none of the per-owner
        // counts.
        if (ownerKind >= 0)
            m_store.LinkContact(ownerId, id, ownerKind);
    }
    int m_players = 0;
};

TEST_P(ReferenceUsesTest, CountriesAndCitiesCountPlayersAndTheClubByAddress) {
    const TReferenceUses none = m_store.CountCountryUses(5);
    EXPECT_FALSE(none.InUse());
    EXPECT_FALSE(m_store.CountCityUses(29).InUse());

    AddPlayerIn(29, 5); // Bergen, Norway
    AddPlayerIn(29, 5);
    AddPlayerIn(28, 5); // Oslo
    AddClubIn(29, 5);
    // This player is in city 1 and country 1, so it must not show up in the counts for country 5
    // or for cities 28 and 29.
    AddPlayerIn(1, 1); // elsewhere

    const TReferenceUses norway = m_store.CountCountryUses(5);
    EXPECT_EQ(norway.players, 3);
    EXPECT_EQ(norway.clubs, 1);
    EXPECT_EQ(norway.contacts, 0);
    EXPECT_TRUE(norway.InUse());
    const TReferenceUses bergen = m_store.CountCityUses(29);
    EXPECT_EQ(bergen.players, 2);
    EXPECT_EQ(bergen.clubs, 1);
    const TReferenceUses oslo = m_store.CountCityUses(28);
    EXPECT_EQ(oslo.players, 1);
    EXPECT_EQ(oslo.clubs, 0);
    EXPECT_FALSE(m_store.CountCityUses(30).InUse());
}

TEST_P(ReferenceUsesTest, ContactTypesAndLocationsCountContactsByOwner) {
    EXPECT_FALSE(m_store.CountContactTypeUses(4).InUse());
    EXPECT_FALSE(m_store.CountContactLocationUses(3).InUse());

    AddContact(4, 3, 1, TDataBaseDataModule::PlayerOwner);
    AddContact(4, 3, 2, TDataBaseDataModule::PlayerOwner);
    AddContact(4, 1, 1, TDataBaseDataModule::TeamOwner);
    AddContact(4, 3, 1, TDataBaseDataModule::ClubOwner);
    AddContact(4, 3, 0, -1); // linked to nobody
    AddContact(1, 3, 1, TDataBaseDataModule::TeamOwner);

    // Type 4 has five contacts: two owned by players, one by a team, one by a club, and one with
    // no owner. The contact of type 1 is left out. players stays 0 because contacts are never
    // counted as players.
    const TReferenceUses fax = m_store.CountContactTypeUses(4);
    EXPECT_EQ(fax.contacts, 5);
    EXPECT_EQ(fax.playerContacts, 2);
    EXPECT_EQ(fax.teamContacts, 1);
    EXPECT_EQ(fax.clubContacts, 1);
    EXPECT_EQ(fax.players, 0);
    EXPECT_TRUE(fax.InUse());

    // Location 3 holds every contact except the one at location 1, so five of them with the same
    // owner split. Location 1 has only the team contact.
    const TReferenceUses summerHouse = m_store.CountContactLocationUses(3);
    EXPECT_EQ(summerHouse.contacts, 5);
    EXPECT_EQ(summerHouse.playerContacts, 2);
    EXPECT_EQ(summerHouse.teamContacts, 1);
    EXPECT_EQ(summerHouse.clubContacts, 1);
    const TReferenceUses home = m_store.CountContactLocationUses(1);
    EXPECT_EQ(home.contacts, 1);
    EXPECT_EQ(home.teamContacts, 1);
    EXPECT_FALSE(m_store.CountContactTypeUses(2).InUse());
}

INSTANTIATE_ON_BOTH_BACKENDS(ReferenceUsesTest);

} // namespace

/*
 * Adds a contact tied to an owner, reads the two ids linked to a contact or to a player, and
 * removes a player that was never confirmed. AddOwnedContact and DeleteProvisionalPlayer each run
 * their steps in one transaction, so a failure part way leaves neither half behind.
 */
#include "store/DataBaseDataModule.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"

int TDataBaseDataModule::AddOwnedContact(const TContact& contact, int ownerId, int ownerKind) {
    TDatabaseTransaction transaction(*m_engine);
    const int id = AddContact(contact);
    LinkContact(ownerId, id, ownerKind);
    transaction.Commit();
    return id;
}

// Both ids stay -1 when no contact has this id; otherwise they hold the values of the last row
// read.
void TDataBaseDataModule::GetContactIds(int contactId, int& typeId, int& locationId) {
    typeId = -1;
    locationId = -1;
    TDatabaseQuery query(*m_engine,
                         QStringLiteral("SELECT contacttypeid, contactlocationid FROM tblContact "
                                        "WHERE contactid=? ORDER BY contactid"),
                         {contactId});
    while (query.Next()) {
        typeId = query.Int(0);
        locationId = query.Int(1);
    }
}

void TDataBaseDataModule::GetPlayerAddressIds(int playerId, int& cityId, int& countryId) {
    cityId = -1;
    countryId = -1;
    TDatabaseQuery query(*m_engine,
                         QStringLiteral("SELECT address_city, address_country FROM tblPlayer "
                                        "WHERE playerid=? ORDER BY playerid"),
                         {playerId});
    while (query.Next()) {
        cityId = query.Int(0);
        countryId = query.Int(1);
    }
}

// Contacts and pictures are deleted through the link tables before the links go, since those rows
// are the only way to find them. The picture links are removed here, so DeletePlayerRows finds no
// pictures left.
void TDataBaseDataModule::DeleteProvisionalPlayer(int playerId) {
    TDatabaseTransaction transaction(*m_engine);
    Execute(QStringLiteral("DELETE FROM tblContact WHERE contactid IN (SELECT contactid FROM "
                           "tblPlayer_x_Contact WHERE playerid=?)"),
            {playerId});
    Execute(QStringLiteral("DELETE FROM tblPictures WHERE pictureid IN (SELECT pictureid FROM "
                           "tblPlayer_x_Picture WHERE playerid=?)"),
            {playerId});
    Execute(QStringLiteral("DELETE FROM tblPlayer_x_Picture WHERE playerid=?"), {playerId});
    // Never confirmed: not kept among the recently deleted.
    DeletePlayerRows(playerId, 0, false);
    transaction.Commit();
}

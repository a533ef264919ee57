#pragma once

#include "model/Contact.h"
#include "model/PictureInformation.h"
#include "store/StoreTransactions.h"

#include <QString>

class QIODevice;

// The contacts of players, teams and the club, and the players' pictures.
// Rows carry versions: an update (the record's row_version) or delete (rowVersion) of a
// row that someone else changed since the caller read it writes nothing and throws an
// EConflictError (store/ConflictError.h) naming who and when. Version 0 is written without
// the check: a record from an older reader, or the user chose to write over the change.
// Every add and update records who and when; every update raises the version.
class TContactStore : public virtual TStoreTransactions {
public:
    // Owner kinds of contacts (LinkContact).
    enum TOwnerKind { PlayerOwner = 0, TeamOwner = 1, ClubOwner = 2 };

    // Gives the id it inserted (FindContact stays for callers that look it up).
    virtual int AddContact(const TContact& contact) = 0;
    virtual void LinkContact(int ownerId, int contactId, int ownerKind) = 0;
    virtual void UpdateContact(int contactId, const TContact& contact) = 0;
    virtual void DeletePlayerContact(int playerId, int contactId, int rowVersion = 0) = 0;
    virtual void DeleteTeamContact(int teamId, int contactId, int rowVersion = 0) = 0;
    virtual void DeleteClubContact(int clubId, int contactId, int rowVersion = 0) = 0;
    // Stores all bytes of the stream with the file names; gives the picture id.
    virtual int AddPicture(QIODevice& picture, const QString& originalLocation,
                           const QString& smallPreviewFileName, const QString& bigPreviewFileName,
                           const QString& comment, const QString& description) = 0;
    virtual void AddPictureToPlayer(int playerId, int pictureId) = 0;
    virtual void DeletePlayerPicture(int playerId, int pictureId, int rowVersion = 0) = 0;

    // contacttype gets internaltypetext, contacttypetext gets usertypetext.
    virtual void GetContact(int contactId, TContact& contact) = 0;
    // The last matching contact's id; -1 when none.
    virtual int FindContact(const TContact& contact) = 0;
    // Reversed: contacttype gets usertypetext, contacttypetext gets internaltypetext.
    virtual void GetPlayerContacts(int playerId, TContactList& contacts) = 0;
    virtual void GetTeamContacts(int teamId, TContactList& contacts) = 0;
    virtual void GetClubContacts(int clubId, TContactList& contacts) = 0;
    virtual void GetPlayerPictures(int playerId, TPictureList& pictures) = 0;

    // Adds the contact and links it to its owner in one transaction; gives its id.
    virtual int AddOwnedContact(const TContact& contact, int ownerId, int ownerKind) = 0;
    // The stored type and location ids of a contact; both -1 when there is no such contact.
    virtual void GetContactIds(int contactId, int& typeId, int& locationId) = 0;
};

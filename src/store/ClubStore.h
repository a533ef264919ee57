#pragma once

#include "model/ClubInfo.h"
#include "model/PlayerBirthday.h"
#include "model/PlayerInfo.h"
#include "model/TeamInfo.h"
#include "store/StoreTransactions.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The club, its teams and their players, as forms and views read and change them.
// Lists are cleared first unless marked "appends".
// Rows carry versions: an update (the record's row_version) or delete (rowVersion) of a
// row that someone else changed since the caller read it writes nothing and throws an
// EConflictError (store/ConflictError.h) naming who and when. Version 0 is written without
// the check: a record from an older reader, or the user chose to write over the change.
// Every add and update records who and when; every update raises the version.
class TClubStore : public virtual TStoreTransactions {
public:
    // Inserts the player (reserved city and country for empty texts); gives its id.
    virtual int AddPlayer(const TPlayerInfo& player) = 0;
    virtual int AddTeam(const TTeamInfo& team) = 0;
    virtual void AddPlayerToTeam(int teamId, int playerId) = 0;

    // Adding players by the thousand (an import), inside RunInWholeTransaction. Between
    // BeginBulkAdd and EndBulkAdd the rows added are not recorded one by one: EndBulkAdd
    // records one history line ("insert", without fields) per player, team, city and
    // country added since BeginBulkAdd. Other changes between the two go unrecorded, so a
    // caller ends the bulk add before changing anything else. On a server database every
    // change is recorded as it happens, and both do nothing.
    virtual void BeginBulkAdd() = 0;
    virtual void EndBulkAdd() = 0;
    // A contact of a new player (AddNewPlayer): type, location and text; created as the
    // contact's own creation stamp.
    struct TNewContact {
        int typeId = -1;
        int locationId = -1;
        QString content;
        QString created;
    };
    // A new player (reserved city and country for empty texts) with his membership of the
    // team and his contacts: AddPlayer, AddPlayerToTeam and AddOwnedContact in one, with
    // the statements kept ready for the next player. Gives his id.
    virtual int AddNewPlayer(const TPlayerInfo& player, int teamId,
                             const QList<TNewContact>& contacts) = 0;
    virtual int AddClub(const TClubInfo& club) = 0;
    virtual void UpdatePlayer(int playerId, const TPlayerInfo& player) = 0;
    virtual void UpdateTeam(int teamId, const TTeamInfo& team) = 0;
    virtual void UpdateClub(int clubId, const TClubInfo& club) = 0;
    virtual void SetTeamActive(int teamId, bool active) = 0;
    virtual void DeletePlayer(int playerId, int rowVersion = 0) = 0;
    virtual void DeleteTeam(int teamId, int rowVersion = 0) = 0;
    virtual void RemovePlayerFromTeam(int teamId, int playerId) = 0;
    virtual void DeleteClub(int clubId, int rowVersion = 0) = 0;

    // The last club row read (the database holds one club); unchanged without one. A city
    // or country row that is missing gives an empty name (GetClubAddressIds has the ids).
    virtual void GetClub(TClubInfo& club) = 0;
    virtual int FindClubByTimestamp(const QString& stamp) = 0;
    // The stored clubtimestamp of the club (GetClub does not read it); empty without one.
    virtual QString GetClubTimestamp(int clubId) = 0;
    virtual int CountClubs() = 0;
    virtual int CountTeams() = 0;
    virtual void GetTeams(TTeamList& teams) = 0; // appends
    virtual void GetTeam(int teamId, TTeamInfo& team) = 0;
    virtual void GetTeamsOfPlayer(int playerId, TTeamList& teams) = 0; // appends
    virtual int CountPlayers() = 0;
    // Players whose default team is the team (not memberships).
    virtual int CountPlayersOfTeam(int teamId) = 0;
    virtual bool TeamHasNoPlayers(int teamId) = 0;
    virtual bool PlayerExists(int playerId) = 0;
    virtual void GetPlayers(TPlayerList& players) = 0; // cleared first
    // Appends the players whose default team is one of the ids, in GetPlayers' order
    // (by player id); the same columns and mapping as GetPlayers.
    virtual void GetPlayersOfDefaultTeams(const QList<int>& teamIds, TPlayerList& players) = 0;
    // Appends one record per id, in the order given (an id given twice gives two records);
    // ids without a player are skipped. Read in a few statements, not one per id.
    virtual void GetPlayersById(const QList<int>& playerIds, TPlayerList& players) = 0;
    // The ids of the teams that are some player's default team, ascending.
    virtual QList<int> GetTeamsWithPlayers() = 0;
    virtual void GetPlayer(int playerId, TPlayerInfo& player) = 0;
    virtual int FindPlayerByTimestamp(const QDateTime& moment) = 0;
    virtual void GetPlayersByBirthMonth(int month, TPlayerList& players) = 0; // appends, by day
    // The players GetPlayers gives, in its order, with only the id, the first and last
    // name and the three birth date parts: what a list by birthday shows, at a fraction
    // of the time and memory. Cleared first (its capacity kept for the next read).
    virtual void GetPlayerBirthdays(TPlayerBirthdayList& players) = 0;
    virtual int FindTeamByTimestamp(const QString& stamp) = 0;

    // The stored city and country ids of a player's or a club's address; -1 each when
    // the row is missing.
    virtual void GetPlayerAddressIds(int playerId, int& cityId, int& countryId) = 0;
    virtual void GetClubAddressIds(int clubId, int& cityId, int& countryId) = 0;
    // Removes a player that was never confirmed, with his team links, his contacts and
    // his pictures (rows and links), in one transaction. The pictures' preview files are
    // the caller's to remove.
    virtual void DeleteProvisionalPlayer(int playerId) = 0;
};

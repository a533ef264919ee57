#pragma once

#include "model/AmericanState.h"
#include "model/ArenaCourtInformation.h"
#include "model/CalenderEvent.h"
#include "model/CityInformation.h"
#include "model/ClubInfo.h"
#include "model/Contact.h"
#include "model/ContactLocation.h"
#include "model/ContactType.h"
#include "model/CountryInformation.h"
#include "model/GameEventTypeInformation.h"
#include "model/GameTypeInformation.h"
#include "model/PictureInformation.h"
#include "model/PlayerInfo.h"
#include "model/ReferenceUses.h"
#include "model/TeamInfo.h"
#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class TKIVRegistry;

// The program's only door to the database. Construction opens nothing: the start-up
// sequence is DataModuleCreate, whose failure (no database can be opened) reaches the
// caller, leaving a module without an open database that later opens another file.
// Every failure is an EPalvaneError: "EDatabaseError" from the engine, "EConvertError"
// for an id text that is not a number. Operations of several statements happen whole or
// not at all; adds return the id they inserted. The settings store (root folder, active
// database) is the one given at construction, else the global context's.
class TDataBaseDataModule {
public:
    // Owner kinds of contacts (LinkContact).
    enum TOwnerKind { PlayerOwner = 0, TeamOwner = 1, ClubOwner = 2 };

    TDataBaseDataModule();
    explicit TDataBaseDataModule(const TKIVRegistry& registry);
    explicit TDataBaseDataModule(const TKIVRegistry&& registry) = delete;
    ~TDataBaseDataModule();
    TDataBaseDataModule(const TDataBaseDataModule&) = delete;
    TDataBaseDataModule& operator=(const TDataBaseDataModule&) = delete;

    // ---- Connection and files
    // Seeds the data root on the first start, records it, runs the housekeeping and
    // opens the active database, else Data/KIVDB.kiv, else Data/Demo DB.kiv.
    void DataModuleCreate();
    // Closes, opens the file, records it as active, checks the version table. Only a
    // Palvane database: a file that is missing, unreadable, locked, not SQLite, damaged
    // or without a table or column the program uses (TDatabaseCheck) is refused with a
    // message that names it and says why, is not written to, and leaves no database open.
    // A journal a crash left beside the file is rolled back first.
    void OpenDatabaseFile(const QString& path);
    // The start of every refusal's message.
    static const QString OpenErrorStart;
    void CloseDatabase();
    // Opens another database file after checking it (an intact SQLite file holding the
    // program's tables) and records it as active. When that fails, the database open
    // before stays open and active, and the failure reaches the caller.
    void SwitchDatabaseFile(const QString& path);
    bool IsOpen() const;
    // The open file; empty when none is open.
    QString DatabaseFile() const;
    // Exact comparison with the active database path of the settings store.
    bool IsActiveDatabase(const QString& path) const;
    static QString BuildConnectionString(const QString& path);
    static QString MakeDatabaseFileName(const QString& path);
    // The highest value of a key column plus one (1 for an empty table). Table and column
    // are the program's own names; anything but a plain name is refused.
    int NextUniqueId(const QString& table, const QString& column);
    void RunHouseKeeping();
    // Runs work as one transaction: committed when it returns, rolled back whole when it
    // throws (the exception goes on to the caller). Operations called inside join it; one
    // that fails undoes only its own statements. TStoreTransaction is the same as a guard.
    void RunInTransaction(const std::function<void()>& work);

    // ---- Version table
    void EnsureVersionTable();
    // The highest recorded version as one number (1, 1, 1 gives 111); 0 without rows.
    int ReadDatabaseVersion();
    void RecordProgramVersion();
    void InsertCurrentVersionRow();
    int CountVersionRows(int major, int minor, int release);

    // ---- Clubs, teams and players
    // Inserts the player (reserved city and country for empty texts); gives its id.
    int AddPlayer(const TPlayerInfo& player);
    int AddTeam(const TTeamInfo& team);
    void AddPlayerToTeam(int teamId, int playerId);
    int AddClub(const TClubInfo& club);
    void UpdatePlayer(int playerId, const TPlayerInfo& player);
    void UpdateTeam(int teamId, const TTeamInfo& team);
    void UpdateClub(int clubId, const TClubInfo& club);
    void SetTeamActive(int teamId, bool active);
    void DeletePlayer(int playerId);
    void DeleteTeam(int teamId);
    void RemovePlayerFromTeam(int teamId, int playerId);
    void DeleteClub(int clubId);

    // The last club row read (the database holds one club); unchanged without one. A city
    // or country row that is missing gives an empty name (GetClubAddressIds has the ids).
    void GetClub(TClubInfo& club);
    int FindClubByTimestamp(const QString& stamp);
    // The stored clubtimestamp of the club (GetClub does not read it); empty without one.
    QString GetClubTimestamp(int clubId);
    // The club row's country and city ids (-1 each when there is no such club).
    void GetClubAddressIds(int clubId, int& countryId, int& cityId);
    int CountClubs();
    int CountTeams();
    void GetTeams(TTeamList& teams); // appends
    void GetTeam(int teamId, TTeamInfo& team);
    void GetTeamsOfPlayer(int playerId, TTeamList& teams); // appends
    int CountPlayers();
    // Players whose default team is the team (not memberships).
    int CountPlayersOfTeam(int teamId);
    bool TeamHasNoPlayers(int teamId);
    bool PlayerExists(int playerId);
    void GetPlayers(TPlayerList& players); // cleared first
    // Appends the players whose default team is one of the ids, in GetPlayers' order
    // (by player id); the same columns and mapping as GetPlayers.
    void GetPlayersOfDefaultTeams(const QList<int>& teamIds, TPlayerList& players);
    // Appends one record per id, in the order given (an id given twice gives two records);
    // ids without a player are skipped. Read in a few statements, not one per id.
    void GetPlayersById(const QList<int>& playerIds, TPlayerList& players);
    // The ids of the teams that are some player's default team, ascending.
    QList<int> GetTeamsWithPlayers();
    void GetPlayer(int playerId, TPlayerInfo& player);
    int FindPlayerByTimestamp(const QDateTime& moment);
    void GetPlayersByBirthMonth(int month, TPlayerList& players); // appends, by day
    int FindTeamByTimestamp(const QString& stamp);

    // ---- Contacts and pictures
    // Gives the id it inserted (FindContact stays for callers that look it up).
    int AddContact(const TContact& contact);
    void LinkContact(int ownerId, int contactId, int ownerKind);
    void UpdateContact(int contactId, const TContact& contact);
    void DeletePlayerContact(int playerId, int contactId);
    void DeleteTeamContact(int teamId, int contactId);
    void DeleteClubContact(int clubId, int contactId);
    // Stores all bytes of the stream with the file names; gives the picture id.
    int AddPicture(QIODevice& picture, const QString& originalLocation,
                   const QString& smallPreviewFileName, const QString& bigPreviewFileName,
                   const QString& comment, const QString& description);
    void AddPictureToPlayer(int playerId, int pictureId);
    void DeletePlayerPicture(int playerId, int pictureId);

    // contacttype gets internaltypetext, contacttypetext gets usertypetext.
    void GetContact(int contactId, TContact& contact);
    // The last matching contact's id; -1 when none.
    int FindContact(const TContact& contact);
    // Reversed: contacttype gets usertypetext, contacttypetext gets internaltypetext.
    void GetPlayerContacts(int playerId, TContactList& contacts);
    void GetTeamContacts(int teamId, TContactList& contacts);
    void GetClubContacts(int clubId, TContactList& contacts);
    void GetPlayerPictures(int playerId, TPictureList& pictures);

    // ---- Record editing (DataBaseDataModuleEditing.cpp)
    // Runs the work in one transaction: whole or not at all (joins a running one).
    void InTransaction(const std::function<void()>& work);
    // Adds the contact and links it to its owner in one transaction; gives its id.
    int AddOwnedContact(const TContact& contact, int ownerId, int ownerKind);
    // The stored type and location ids of a contact; both -1 when there is no such contact.
    void GetContactIds(int contactId, int& typeId, int& locationId);
    // The stored city and country ids of a player's or the club's address; -1 when the
    // row is missing.
    void GetPlayerAddressIds(int playerId, int& cityId, int& countryId);
    void GetClubAddressIds(int& cityId, int& countryId);
    // Removes a player that was never confirmed, with his team links, his contacts and
    // his pictures (rows and links), in one transaction. The pictures' preview files are
    // the caller's to remove.
    void DeleteProvisionalPlayer(int playerId);

    // ---- Reference data (lists are cleared first unless marked "appends")
    void AddContactType(const TContactType& type);
    void UpdateContactType(int typeId, const TContactType& type);
    void DeleteContactType(int typeId);
    void GetContactTypes(TContactTypeList& types);
    void GetContactType(int typeId, TContactType& type);
    bool ContactTypeIsUnused(int typeId);

    void AddContactLocation(const TContactLocation& location);
    void UpdateContactLocation(int locationId, const TContactLocation& location);
    void DeleteContactLocation(int locationId);
    void GetContactLocations(TContactLocationList& locations);
    void GetContactLocation(int locationId, TContactLocation& location);
    bool ContactLocationIsUnused(int locationId);

    void AddCountry(const TCountryInformation& country);
    void UpdateCountry(int countryId, const TCountryInformation& country);
    void DeleteCountry(int countryId);
    // Appends; leaves the reserved country out and the two codes empty.
    void GetCountries(TCountryList& countries);
    void GetCountry(TCountryInformation& country, int countryId);
    void GetCountryName(int countryId, QString& name);
    int GetReservedCountryId(); // -1 when there is none
    bool CountryIsUnused(int countryId);
    // Players and clubs whose address names the country (its cities are not counted).
    int CountCitiesOfCountry(int countryId);

    void AddCity(const TCityInformation& city, int countryId);
    // Uses the record's own cityid and moves it to the record's countryid.
    void UpdateCity(int cityId, const TCityInformation& city);
    void DeleteCity(int cityId);
    // Appends; localname holds the abbreviation and abbreviation the local name.
    void GetCities(TCityList& cities);
    void GetCity(TCityInformation& city, int cityId);
    int GetCountryOfCity(int cityId); // -1 when there is none
    int GetReservedCityId();          // -1 when there is none
    bool CityIsUnused(int cityId);
    bool CityExists(const TCityInformation& city);

    // What still uses an entry: addresses (countries, cities) or contacts (types,
    // locations). A removal is refused while anything does.
    TReferenceUses CountCountryUses(int countryId);
    TReferenceUses CountCityUses(int cityId);
    TReferenceUses CountContactTypeUses(int typeId);
    TReferenceUses CountContactLocationUses(int locationId);

    void AddGameType(const TGameTypeInformation& gameType);
    void UpdateGameType(int gameTypeId, const TGameTypeInformation& gameType);
    void DeleteGameType(int gameTypeId);
    void GetGameTypes(TGameTypeList* gameTypes); // does nothing without a list
    void GetGameType(TGameTypeInformation& gameType, int gameTypeId);

    void AddArenaCourt(const TArenaCourtInformation& court);
    // Changes the row of the record's own courtid; the id argument is not used.
    void UpdateArenaCourt(int courtId, const TArenaCourtInformation& court);
    void DeleteArenaCourt(int courtId);
    void GetArenaCourts(TArenaCourtList& courts);
    void GetArenaCourt(TArenaCourtInformation& court, int courtId);

    void GetGameEventTypes(TGameEventTypeList& types);
    void GetAmericanStates(TAmericanStateList& states); // appends, without the reserved row
    void AddCalendarEvent(const TCalenderEvent& event);

    // The format text of the player insert, as the journal shows it.
    static const QString AddPlayerStatement;

private:
    friend class TStoreTransaction;

    const TKIVRegistry& Registry() const;
    static int Flag(bool value) { return value ? 1 : 0; }

    // The one loop every reading query goes through: each is called with the query on
    // one row after the other.
    template <class TEach>
    void ForEachRow(const QString& sql, const QVariantList& values, TEach&& each) {
        TDatabaseQuery query(m_engine, sql, values);
        while (query.Next())
            each(static_cast<const TDatabaseQuery&>(query));
    }
    // Appends one record per row, filled by readRow(query, record).
    template <class T, class TRead>
    void ReadRows(const QString& sql, const QVariantList& values, TRecordList<T>& list,
                  TRead&& readRow) {
        ForEachRow(sql, values, [&](const TDatabaseQuery& query) {
            list.push_back(std::make_unique<T>());
            readRow(query, *list.back());
        });
    }
    // Reads every row into the one record, so the last row wins; unchanged without rows.
    template <class T, class TRead>
    void ReadRow(const QString& sql, const QVariantList& values, T& record, TRead&& readRow) {
        ForEachRow(sql, values, [&](const TDatabaseQuery& query) { readRow(query, record); });
    }

    void Execute(const QString& sql, const QVariantList& values = {});
    // The integer of the last row of a one-value query, or the fallback without rows.
    int ReadLastInt(const QString& sql, const QVariantList& values, int fallback);
    int ReadCount(const QString& sql, const QVariantList& values);
    [[noreturn]] static void ThrowOpenError(const QString& path, const QString& reason);
    // Contacts whose column (contacttypeid or contactlocationid) holds the id.
    TReferenceUses CountContactUses(const QString& column, int id);
    static QVariantList PlayerValues(const TPlayerInfo& player, int city, int country);
    static QVariantList TeamValues(const TTeamInfo& team);
    int IdOrReserved(const QString& text, bool city);
    void ReadPlayers(const QString& sql, const QVariantList& values, TPlayerList& players);
    // The players whose column holds one of the values, read in slices ordered by id.
    void ReadPlayersWhereIn(const QString& column, const QList<int>& values,
                            TPlayerList& players);
    static void ReadPlayerRow(const TDatabaseQuery& query, TPlayerInfo& player);
    static void ReadTeamRow(const TDatabaseQuery& query, TTeamInfo& team);
    void ReadContacts(const QString& sql, int ownerId, TContactList& contacts, bool reversed);
    static void ReadContactRow(const TDatabaseQuery& query, TContact& contact, bool reversed);
    void DeleteContactOf(const QString& linkSql, int ownerId, int contactId);
    void InsertVersionRow(const QString& major, const QString& minor, const QString& release,
                          const QString& build, const QString& moment);

    const TKIVRegistry* m_registry = nullptr; // null: the global context's
    TDatabaseEngine m_engine;
};

#pragma once

#include "store/DataStore.h"
#include "store/VersionedTable.h"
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

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QIODevice;
class TDatabaseEngine;
class TDatabaseQuery;
class EPalvaneError;
class TKIVRegistry;
class TPostgresEngine;
class THistoryRetention;

// The program's only door to the database. Construction opens nothing: the start-up
// sequence is DataModuleCreate, whose failure (no database can be opened) reaches the
// caller, leaving a module without an open database that later opens another file.
// Every failure is an EPalvaneError: "EDatabaseError" from the engine, "EConvertError"
// for an id text that is not a number. Operations of several statements happen whole or
// not at all; adds return the id they inserted. The settings store (root folder, active
// database) is the one given at construction, else the global context's.
class TDataBaseDataModule final : public TDataStore {
public:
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
    // Closes, opens the file, records it as active, checks the version table. A server
    // address text (TServerAddress) opens that database on its server instead; an empty
    // one is set up first (TServerSchema, with the version rows, in one transaction). Only a
    // Palvane database: a file that is missing, unreadable, locked, not SQLite, damaged
    // or without a table or column the program uses (TDatabaseCheck) is refused with a
    // message that names it and says why, is not written to, and leaves no database open.
    // A journal a crash left beside the file is rolled back first. A file made before rows
    // carried versions gains their columns (see HasRowVersions for one that cannot). Every
    // page is read for damage unless the file is as the program closed it (TCheckedFiles);
    // closing records that state.
    void OpenDatabaseFile(const QString& path);
    // The start of every refusal's message.
    static const QString OpenErrorStart;
    // The password the next opening of a server database logs in with; empty: the one
    // kept for the login (TPasswordStore: the desktop keyring or ~/.pgpass). Kept in
    // memory only.
    void SetServerPassword(const QString& password) { m_serverPassword = password; }
    // True while the open database is one on a server.
    bool IsServerDatabase() const;
    // The server connection of the open database; nullptr for a file or none.
    TPostgresEngine* ServerEngine() const;
    // A server database opens read-only when the login may not change the club's rows.
    bool IsReadOnly() const override { return IsOpen() && m_readOnly; }
    // Whether the last opening read every page of the file; it does not for a file left
    // as the program closed it (TCheckedFiles).
    bool PagesReadOnOpen() const { return m_pagesRead; }
    bool IsConnectionLost() const override;
    // Called after every opening and closing of a database (one observer: the change
    // watch, TChangeWatch); an empty function removes it.
    void SetOpenObserver(std::function<void()> observer) { m_openObserver = std::move(observer); }
    void CloseDatabase() override;
    // Opens another database file after checking it (an intact SQLite file holding the
    // program's tables) and records it as active. When that fails, the database open
    // before stays open and active, and the failure reaches the caller.
    void SwitchDatabaseFile(const QString& path);
    bool IsOpen() const override;
    // The open file; empty when none is open.
    QString DatabaseFile() const override;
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
    // that fails undoes only its own statements.
    void RunInTransaction(const std::function<void()>& work) override;
    void RunInWholeTransaction(const std::function<void()>& work) override;

    // ---- Version table
    void EnsureVersionTable();
    // The highest recorded version as one number (1, 1, 1 gives 111); 0 without rows.
    int ReadDatabaseVersion();
    void RecordProgramVersion();
    void InsertCurrentVersionRow();
    int CountVersionRows(int major, int minor, int release);

    // ---- Clubs, teams and players
    // Inserts the player (reserved city and country for empty texts); gives its id.
    int AddPlayer(const TPlayerInfo& player) override;
    int AddTeam(const TTeamInfo& team) override;
    void AddPlayerToTeam(int teamId, int playerId) override;
    void BeginBulkAdd() override;
    void EndBulkAdd() override;
    int AddNewPlayer(const TPlayerInfo& player, int teamId,
                     const QList<TNewContact>& contacts) override;
    int AddClub(const TClubInfo& club) override;
    void UpdatePlayer(int playerId, const TPlayerInfo& player) override;
    void UpdateTeam(int teamId, const TTeamInfo& team) override;
    void UpdateClub(int clubId, const TClubInfo& club) override;
    void SetTeamActive(int teamId, bool active) override;
    void DeletePlayer(int playerId, int rowVersion = 0) override;
    void DeleteTeam(int teamId, int rowVersion = 0) override;
    void RemovePlayerFromTeam(int teamId, int playerId) override;
    void DeleteClub(int clubId, int rowVersion = 0) override;

    // The last club row read (the database holds one club); unchanged without one. A city
    // or country row that is missing gives an empty name (GetClubAddressIds has the ids).
    void GetClub(TClubInfo& club) override;
    int FindClubByTimestamp(const QString& stamp) override;
    // The stored clubtimestamp of the club (GetClub does not read it); empty without one.
    QString GetClubTimestamp(int clubId) override;
    int CountClubs() override;
    int CountTeams() override;
    void GetTeams(TTeamList& teams) override; // appends
    void GetTeam(int teamId, TTeamInfo& team) override;
    void GetTeamsOfPlayer(int playerId, TTeamList& teams) override; // appends
    int CountPlayers() override;
    // Players whose default team is the team (not memberships).
    int CountPlayersOfTeam(int teamId) override;
    bool TeamHasNoPlayers(int teamId) override;
    bool PlayerExists(int playerId) override;
    void GetPlayers(TPlayerList& players) override; // cleared first
    // Appends the players whose default team is one of the ids, in GetPlayers' order
    // (by player id); the same columns and mapping as GetPlayers.
    void GetPlayersOfDefaultTeams(const QList<int>& teamIds, TPlayerList& players) override;
    // Appends one record per id, in the order given (an id given twice gives two records);
    // ids without a player are skipped. Read in a few statements, not one per id.
    void GetPlayersById(const QList<int>& playerIds, TPlayerList& players) override;
    // The ids of the teams that are some player's default team, ascending.
    QList<int> GetTeamsWithPlayers() override;
    void GetPlayer(int playerId, TPlayerInfo& player) override;
    int FindPlayerByTimestamp(const QDateTime& moment) override;
    void GetPlayersByBirthMonth(int month, TPlayerList& players) override; // appends, by day
    void GetPlayerBirthdays(TPlayerBirthdayList& players) override;
    int FindTeamByTimestamp(const QString& stamp) override;

    // ---- Contacts and pictures
    // Gives the id it inserted (FindContact stays for callers that look it up).
    int AddContact(const TContact& contact) override;
    void LinkContact(int ownerId, int contactId, int ownerKind) override;
    void UpdateContact(int contactId, const TContact& contact) override;
    void DeletePlayerContact(int playerId, int contactId, int rowVersion = 0) override;
    void DeleteTeamContact(int teamId, int contactId, int rowVersion = 0) override;
    void DeleteClubContact(int clubId, int contactId, int rowVersion = 0) override;
    // Stores all bytes of the stream with the file names; gives the picture id.
    int AddPicture(QIODevice& picture, const QString& originalLocation,
                   const QString& smallPreviewFileName, const QString& bigPreviewFileName,
                   const QString& comment, const QString& description) override;
    void AddPictureToPlayer(int playerId, int pictureId) override;
    void DeletePlayerPicture(int playerId, int pictureId, int rowVersion = 0) override;

    // contacttype gets internaltypetext, contacttypetext gets usertypetext.
    void GetContact(int contactId, TContact& contact) override;
    // The last matching contact's id; -1 when none.
    int FindContact(const TContact& contact) override;
    // Reversed: contacttype gets usertypetext, contacttypetext gets internaltypetext.
    void GetPlayerContacts(int playerId, TContactList& contacts) override;
    void GetTeamContacts(int teamId, TContactList& contacts) override;
    void GetClubContacts(int clubId, TContactList& contacts) override;
    void GetPlayerPictures(int playerId, TPictureList& pictures) override;

    // ---- Record editing (DataBaseDataModuleEditing.cpp)
    // Adds the contact and links it to its owner in one transaction; gives its id.
    int AddOwnedContact(const TContact& contact, int ownerId, int ownerKind) override;
    // The stored type and location ids of a contact; both -1 when there is no such contact.
    void GetContactIds(int contactId, int& typeId, int& locationId) override;
    // The stored city and country ids of a player's or the club's address; -1 when the
    // row is missing.
    void GetPlayerAddressIds(int playerId, int& cityId, int& countryId) override;
    void GetClubAddressIds(int clubId, int& cityId, int& countryId) override;
    // Removes a player that was never confirmed, with his team links, his contacts and
    // his pictures (rows and links), in one transaction. The pictures' preview files are
    // the caller's to remove.
    void DeleteProvisionalPlayer(int playerId) override;

    // ---- Reference data (lists are cleared first unless marked "appends")
    void AddContactType(const TContactType& type) override;
    void UpdateContactType(int typeId, const TContactType& type) override;
    void DeleteContactType(int typeId, int rowVersion = 0) override;
    void GetContactTypes(TContactTypeList& types) override;
    void GetContactType(int typeId, TContactType& type) override;
    bool ContactTypeIsUnused(int typeId) override;

    void AddContactLocation(const TContactLocation& location) override;
    void UpdateContactLocation(int locationId, const TContactLocation& location) override;
    void DeleteContactLocation(int locationId, int rowVersion = 0) override;
    void GetContactLocations(TContactLocationList& locations) override;
    void GetContactLocation(int locationId, TContactLocation& location) override;
    bool ContactLocationIsUnused(int locationId) override;

    int AddCountry(const TCountryInformation& country) override;
    void UpdateCountry(int countryId, const TCountryInformation& country) override;
    void DeleteCountry(int countryId, int rowVersion = 0) override;
    // Appends; leaves the reserved country out and the two codes empty.
    void GetCountries(TCountryList& countries) override;
    void GetCountry(TCountryInformation& country, int countryId) override;
    void GetCountryName(int countryId, QString& name) override;
    int GetReservedCountryId() override; // -1 when there is none
    bool CountryIsUnused(int countryId) override;
    // Players and clubs whose address names the country (its cities are not counted).
    int CountCitiesOfCountry(int countryId) override;

    int AddCity(const TCityInformation& city, int countryId) override;
    // Uses the record's own cityid and moves it to the record's countryid.
    void UpdateCity(int cityId, const TCityInformation& city) override;
    void DeleteCity(int cityId, int rowVersion = 0) override;
    // Appends; localname holds the abbreviation and abbreviation the local name.
    void GetCities(TCityList& cities) override;
    void GetCity(TCityInformation& city, int cityId) override;
    int GetCountryOfCity(int cityId) override; // -1 when there is none
    int GetReservedCityId() override;          // -1 when there is none
    bool CityIsUnused(int cityId) override;
    bool CityExists(const TCityInformation& city) override;

    // What still uses an entry: addresses (countries, cities) or contacts (types,
    // locations). A removal is refused while anything does.
    TReferenceUses CountCountryUses(int countryId) override;
    TReferenceUses CountCityUses(int cityId) override;
    TReferenceUses CountContactTypeUses(int typeId) override;
    TReferenceUses CountContactLocationUses(int locationId) override;

    void AddGameType(const TGameTypeInformation& gameType) override;
    void UpdateGameType(int gameTypeId, const TGameTypeInformation& gameType) override;
    void DeleteGameType(int gameTypeId, int rowVersion = 0) override;
    void GetGameTypes(TGameTypeList* gameTypes) override; // does nothing without a list
    void GetGameType(TGameTypeInformation& gameType, int gameTypeId) override;

    void AddArenaCourt(const TArenaCourtInformation& court) override;
    // Changes the row of the record's own courtid; the id argument is not used.
    void UpdateArenaCourt(int courtId, const TArenaCourtInformation& court) override;
    void DeleteArenaCourt(int courtId, int rowVersion = 0) override;
    void GetArenaCourts(TArenaCourtList& courts) override;
    void GetArenaCourt(TArenaCourtInformation& court, int courtId) override;

    void GetGameEventTypes(TGameEventTypeList& types) override;
    void GetAmericanStates(TAmericanStateList& states) override; // appends, without the reserved row
    void AddCalendarEvent(const TCalenderEvent& event) override;

    // ---- History, recently deleted, erasure (DataBaseDataModuleHistory.cpp)
    THistoryList GetHistory(TSubject subject, int id, const QString& field = QString()) override;
    THistoryList OwnChangesSince(const QString& since) override;
    void UndoChanges(const THistoryList& entries) override;
    int RemoveHistoryBefore(const QDateTime& moment) override;
    TDeletedList GetRecentlyDeleted() override;
    int RestoreDeleted(int trashId) override;
    void ErasePlayer(int playerId) override;
    // Removes the history older than the days in a thread of its own with a connection
    // of its own, so the start-up goes on meanwhile; a later call or the store's end waits
    // for the one running. Nothing happens without a database the program may write.
    void StartHistoryRetention(int days);
    // Waits for the retention started last; gives the entries it removed (-1 on failure).
    int WaitForHistoryRetention();
    // False for an open database without the history (one the login may not change).
    bool HasHistory() const { return m_history; }
    // The folder deleted players' picture files wait in, below the data root.
    static QString TrashFolder();

    // ---- Row versions (DataBaseDataModuleVersions.cpp)
    // The name every add and update records as changed_by: the local user's, unless set;
    // on a server always the server's name for the login (session_user).
    QString EditorName() const override;
    void SetEditorName(const QString& name);
    // The user the program runs as (the system's name for it, else $USER).
    static QString LocalUserName();
    // False for an open file made before rows carried versions that the program may not
    // write: its rows read as version 0.
    bool HasRowVersions() const;

    // The format text of the player insert, as the journal shows it.
    static const QString AddPlayerStatement;

    // The settings store this store records its root and active database in.
    const TKIVRegistry& Registry() const;

private:
    static int Flag(bool value) { return value ? 1 : 0; }

    // The one loop every reading query goes through: each is called with the query on
    // one row after the other.
    void ForEachRow(const QString& sql, const QVariantList& values,
                    const std::function<void(const TDatabaseQuery&)>& each);
    // Appends one record per row, filled by readRow(query, record).
    template <class T, class TRead>
    void ReadRows(const QString& sql, const QVariantList& values, TRecordList<T>& list,
                  TRead&& readRow) {
        ForEachRow(sql, values, [&](const TDatabaseQuery& query) {
            list.push_back(std::make_unique<T>());
            readRow(query, *list.back());
        });
    }
    // Reads every row into the one record, so the last row in the statement's ORDER BY
    // wins; unchanged without rows.
    template <class T, class TRead>
    void ReadRow(const QString& sql, const QVariantList& values, T& record, TRead&& readRow) {
        ForEachRow(sql, values, [&](const TDatabaseQuery& query) { readRow(query, record); });
    }

    void Execute(const QString& sql, const QVariantList& values = {});
    // A failure as the user should read it: a server's refusal of a reader's write and a
    // lost connection say so in words; anything else goes on as it is.
    [[noreturn]] void RethrowClearly(const EPalvaneError& error) const;
    // True when the login may add, change and delete the club's rows.
    bool LoginCanWrite();
    // The integer of the last row of a one-value query (in its ORDER BY), or the fallback
    // without rows.
    int ReadLastInt(const QString& sql, const QVariantList& values, int fallback);
    int ReadCount(const QString& sql, const QVariantList& values);
    // The history entries the join and condition pick (on h and f), newest first.
    void ReadHistory(const QString& join, const QString& where, const QVariantList& values,
                     THistoryList& entries);
    [[noreturn]] static void ThrowOpenError(const QString& path, const QString& reason);
    // Closes the open database and, for a file, records the state it is left in.
    void CloseEngine();
    // Contacts whose column (contacttypeid or contactlocationid) holds the id.
    TReferenceUses CountContactUses(const QString& column, int id);
    static QVariantList PlayerValues(const TPlayerInfo& player, int city, int country);
    static QVariantList TeamValues(const TTeamInfo& team);
    int IdOrReserved(const QString& text, bool city);
    // The SELECT ... FROM of every player read (ReadPlayerRow's columns).
    QString PlayerColumns() const;
    void ReadPlayers(const QString& sql, const QVariantList& values, TPlayerList& players);
    // The players whose column holds one of the values, read in slices ordered by id.
    void ReadPlayersWhereIn(const QString& column, const QList<int>& values,
                            TPlayerList& players);
    static void ReadPlayerRow(const TDatabaseQuery& query, TPlayerInfo& player);
    static void ReadTeamRow(const TDatabaseQuery& query, TTeamInfo& team);
    void ReadContacts(const QString& sql, int ownerId, TContactList& contacts, bool reversed);
    static void ReadContactRow(const TDatabaseQuery& query, TContact& contact, bool reversed);
    void DeleteContactOf(const QString& linkSql, int ownerId, int contactId, int rowVersion);
    void InsertVersionRow(const QString& major, const QString& minor, const QString& release,
                          const QString& build, const QString& moment);

    // An engine of the kind the database needs: a server's for a server address text,
    // else SQLite's.
    static std::unique_ptr<TDatabaseEngine> EngineFor(const QString& path,
                                                      const QString& password);
    bool VersionTableExists();

    // Adds the version columns to a file made before them (one transaction), at open.
    void EnsureRowVersions();
    // The three version columns (of the table, when named) for a select list; constants
    // when the open file lacks them.
    QString History(const QString& table = QString()) const;
    // row_version, changed_by and changed_at from the query's columns first, first + 1 and
    // first + 2.
    static void ReadHistory(const TDatabaseQuery& query, int first, TVersionedRecord& record);
    // ", changed_by, changed_at" and their places and values for an insert.
    QString HistoryInsertColumns() const;
    QString HistoryInsertPlaces() const;
    QVariantList HistoryValues() const;
    // The changed_at of HistoryValues: now, to the second.
    const QString& ChangedAt() const;
    // The player insert with the version columns the open database has.
    const QString& AddPlayerSql();
    // "UPDATE table SET sets" of the row with the id, raising its version; with a version
    // above 0 only while the row still has it, else nothing is written and the conflict
    // is thrown. name names the record when the row is gone.
    void UpdateVersioned(const TVersionedTable& table, int id, const QString& sets,
                         const QVariantList& values, int rowVersion, const QString& name);
    void DeleteVersioned(const TVersionedTable& table, int id, int rowVersion);
    [[noreturn]] void ThrowConflict(const TVersionedTable& table, int id, const QString& name);

    // Makes the history's tables and triggers of a database opened for writing.
    void EnsureHistory();
    // Who the file's triggers name for deletes and memberships.
    void NoteEditor();
    // Keeps the rows that answer the condition in the trash entry, as JSON objects.
    void KeepRows(int trashId, const QString& table, const QString& where,
                  const QVariantList& values);
    int NewTrashEntry(const QString& kind, int recordId, const QString& name);
    // Records a change the program makes itself (restore, erase) with who and when.
    void AddHistoryEntry(const QString& action, const QString& table, const QVariant& recordId,
                         const QString& ownerKind, const QVariant& ownerId, const QString& label);
    QList<int> ReadIds(const QString& sql, const QVariantList& values);
    // Deletes a player's rows; with keep, what goes is kept in a trash entry and his
    // picture files are moved to the trash folder.
    void DeletePlayerRows(int playerId, int rowVersion, bool keep);
    // The preview files of the pictures, as full paths.
    QStringList PictureFiles(const QList<int>& pictureIds);

    const TKIVRegistry* m_registry = nullptr; // null: the global context's
    bool m_history = false;
    std::unique_ptr<THistoryRetention> m_retention;
    std::unique_ptr<TDatabaseEngine> m_engine;
    QString m_serverPassword;
    bool m_readOnly = false;
    bool m_pagesRead = false;
    std::function<void()> m_openObserver;
    QString m_editorName = LocalUserName();
    bool m_rowVersions = true;
    QString m_serverUser; // session_user while a server database is open
    // Inside a whole transaction of a file: the next id per "table.column", counted on
    // from the highest.
    QHash<QString, int> m_nextIds;
    QString m_addPlayerSql[2]; // made once each: without and with the version columns
    // From BeginBulkAdd to EndBulkAdd on a file with history: the first id each table's
    // adds got ("table.column"), whose rows EndBulkAdd records.
    QHash<QString, int> m_bulkFirstIds;
    bool m_bulkAdd = false;
    // The reserved city and country ids (-2: not read yet), read once per whole
    // transaction for the players AddNewPlayer adds.
    int m_reservedCity = -2;
    int m_reservedCountry = -2;
    // The changed_at text of the second it was made in (HistoryValues).
    mutable qint64 m_changedSecond = -1;
    mutable QString m_changedAt;
};

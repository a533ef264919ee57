#pragma once

#include "model/AmericanState.h"
#include "model/ArenaCourtInformation.h"
#include "model/CalenderEvent.h"
#include "model/CityInformation.h"
#include "model/ContactLocation.h"
#include "model/ContactType.h"
#include "model/CountryInformation.h"
#include "model/GameEventTypeInformation.h"
#include "model/GameTypeInformation.h"
#include "model/ReferenceUses.h"
#include "store/StoreTransactions.h"

// The reference tables: contact types and locations, countries, cities and the game
// tables. Lists are cleared first unless marked "appends".
// Rows carry versions: an update (the record's row_version) or delete (rowVersion) of a
// row that someone else changed since the caller read it writes nothing and throws an
// EConflictError (store/ConflictError.h) naming who and when. Version 0 is written without
// the check: a record from an older reader, or the user chose to write over the change.
// Every add and update records who and when; every update raises the version.
class TReferenceStore : public virtual TStoreTransactions {
public:
    virtual void AddContactType(const TContactType& type) = 0;
    virtual void UpdateContactType(int typeId, const TContactType& type) = 0;
    virtual void DeleteContactType(int typeId, int rowVersion = 0) = 0;
    virtual void GetContactTypes(TContactTypeList& types) = 0;
    virtual void GetContactType(int typeId, TContactType& type) = 0;
    virtual bool ContactTypeIsUnused(int typeId) = 0;

    virtual void AddContactLocation(const TContactLocation& location) = 0;
    virtual void UpdateContactLocation(int locationId, const TContactLocation& location) = 0;
    virtual void DeleteContactLocation(int locationId, int rowVersion = 0) = 0;
    virtual void GetContactLocations(TContactLocationList& locations) = 0;
    virtual void GetContactLocation(int locationId, TContactLocation& location) = 0;
    virtual bool ContactLocationIsUnused(int locationId) = 0;

    virtual int AddCountry(const TCountryInformation& country) = 0; // gives its id
    virtual void UpdateCountry(int countryId, const TCountryInformation& country) = 0;
    virtual void DeleteCountry(int countryId, int rowVersion = 0) = 0;
    // Appends; leaves the reserved country out and the two codes empty.
    virtual void GetCountries(TCountryList& countries) = 0;
    virtual void GetCountry(TCountryInformation& country, int countryId) = 0;
    virtual void GetCountryName(int countryId, QString& name) = 0;
    virtual int GetReservedCountryId() = 0; // -1 when there is none
    virtual bool CountryIsUnused(int countryId) = 0;
    // Players and clubs whose address names the country (its cities are not counted).
    virtual int CountCitiesOfCountry(int countryId) = 0;

    virtual int AddCity(const TCityInformation& city, int countryId) = 0; // gives its id
    // Uses the record's own cityid and moves it to the record's countryid.
    virtual void UpdateCity(int cityId, const TCityInformation& city) = 0;
    virtual void DeleteCity(int cityId, int rowVersion = 0) = 0;
    // Appends; localname holds the abbreviation and abbreviation the local name.
    virtual void GetCities(TCityList& cities) = 0;
    virtual void GetCity(TCityInformation& city, int cityId) = 0;
    virtual int GetCountryOfCity(int cityId) = 0; // -1 when there is none
    virtual int GetReservedCityId() = 0;          // -1 when there is none
    virtual bool CityIsUnused(int cityId) = 0;
    virtual bool CityExists(const TCityInformation& city) = 0;

    // What still uses an entry: addresses (countries, cities) or contacts (types,
    // locations). A removal is refused while anything does.
    virtual TReferenceUses CountCountryUses(int countryId) = 0;
    virtual TReferenceUses CountCityUses(int cityId) = 0;
    virtual TReferenceUses CountContactTypeUses(int typeId) = 0;
    virtual TReferenceUses CountContactLocationUses(int locationId) = 0;

    virtual void AddGameType(const TGameTypeInformation& gameType) = 0;
    virtual void UpdateGameType(int gameTypeId, const TGameTypeInformation& gameType) = 0;
    virtual void DeleteGameType(int gameTypeId, int rowVersion = 0) = 0;
    virtual void GetGameTypes(TGameTypeList* gameTypes) = 0; // does nothing without a list
    virtual void GetGameType(TGameTypeInformation& gameType, int gameTypeId) = 0;

    virtual void AddArenaCourt(const TArenaCourtInformation& court) = 0;
    // Changes the row of the record's own courtid; the id argument is not used.
    virtual void UpdateArenaCourt(int courtId, const TArenaCourtInformation& court) = 0;
    virtual void DeleteArenaCourt(int courtId, int rowVersion = 0) = 0;
    virtual void GetArenaCourts(TArenaCourtList& courts) = 0;
    virtual void GetArenaCourt(TArenaCourtInformation& court, int courtId) = 0;

    virtual void GetGameEventTypes(TGameEventTypeList& types) = 0;
    virtual void GetAmericanStates(TAmericanStateList& states) = 0; // appends, without the reserved row
    virtual void AddCalendarEvent(const TCalenderEvent& event) = 0;

};

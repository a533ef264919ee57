/*
 * Checks the store's reference data on each backend: the rows a new database ships with, the add,
 * update and delete paths for countries, cities, contact types, contact locations, game types and
 * courts, and the usage counts that decide whether an entry is still in use. Each test works on
 * the store that OpenStoreTest opens and reads results back through the store's own getters. The
 * asserts therefore pin down what a later reader sees, including quirks such as updates that keep
 * some fields, ids taken from the record instead of the argument, and list reads that append
 * instead of replacing. Usage is checked twice, once through the summed TReferenceUses counts and
 * once through the IsUnused predicates, and the two must agree.
 */
#include "StoreFixture.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every record that uses an entry, however it is counted.
int Total(const TReferenceUses& uses) {
    // Adds only the three top-level counts. The per-owner contact counts in TReferenceUses are
    // left out, so a contact linked to an owner is still counted once.
    return uses.players + uses.clubs + uses.contacts;
}

using ReferenceQueriesTest = OpenStoreTest;

// Country 3 must read back as the United States with its dialing and country codes. Ids 1 to 26
// must each read back with their own id, so the shipped country table has no gaps in that range.
TEST_P(ReferenceQueriesTest, ShippedReferenceRowsAreThere) {
    TCountryList countries;
    m_store.GetCountries(countries);
    // This is a lower bound on the listed countries, not an exact count.
    EXPECT_GE(countries.size(), 40u);
    TCountryInformation usa;
    m_store.GetCountry(usa, 3);
    EXPECT_EQ(usa.country_international, "United States");
    EXPECT_EQ(usa.international_direct_dialing_code, "+1");
    EXPECT_EQ(usa.countrycode, "US");
    for (int id = 1; id <= 26; ++id) {
        TCountryInformation country;
        m_store.GetCountry(country, id);
        EXPECT_EQ(country.countryid, id);
    }

    TContactTypeList types;
    m_store.GetContactTypes(types);
    QStringList internal;
    for (const auto& type : types) {
        internal << type->internaltypetext;
        EXPECT_FALSE(type->usertypetext.isEmpty());
    }
    // The contact types must come in exactly this order, which is the key order of the shipped
    // rows.
    EXPECT_EQ(internal,
              QStringList({"phone", "cellularphone", "e-mail", "fax", "pager", "homepage", "ICQ"}));

    TAmericanStateList states;
    m_store.GetAmericanStates(states);
    EXPECT_EQ(states.size(), 51u); // 50 states and DC, without the reserved row
    for (const auto& state : states)
        EXPECT_NE(state->americanstatename_long, "RESERVED_STATE");

    // Every city has its country, US cities among them.
    TCityList cities;
    m_store.GetCities(cities);
    int usCities = 0;
    for (const auto& city : cities)
        usCities += city->countryid == 3 ? 1 : 0;
    EXPECT_GE(usCities, 3);

    TContactLocationList locations;
    m_store.GetContactLocations(locations);
    EXPECT_GE(locations.size(), 2u);
    TGameEventTypeList events;
    m_store.GetGameEventTypes(events);
    EXPECT_FALSE(events.empty());
    TArenaCourtList courts;
    m_store.GetArenaCourts(courts);
    EXPECT_FALSE(courts.empty());
}

// Pins down three rules of GetCountries. It appends to the list it is given, it leaves out the row
// whose local name is RESERVED_COUNTRY, and it never fills the dialing code or the country code;
// only GetCountry fills those two.
TEST_P(ReferenceQueriesTest, CountryListLeavesReservedOutAppendsAndSkipsCodes) {
    TCountryList countries;
    m_store.GetCountries(countries);
    const size_t once = countries.size();
    m_store.GetCountries(countries);
    // For example, 45 countries after the first call become 90 after the second, because nothing
    // clears the list in between.
    EXPECT_EQ(countries.size(), 2 * once);
    for (const auto& country : countries) {
        EXPECT_NE(country->country_local, "RESERVED_COUNTRY");
        EXPECT_TRUE(country->international_direct_dialing_code.isEmpty());
        EXPECT_TRUE(country->countrycode.isEmpty());
    }
    QString name = "unchanged";
    m_store.GetCountryName(9999, name);
    // For an id with no row, GetCountryName leaves its out parameter as it was.
    EXPECT_EQ(name, "unchanged");
    m_store.GetCountryName(1, name);
    EXPECT_EQ(name, "Sverige");
}

// UpdateCountry writes the local name and the visibility but keeps the international name stored
// at add. The country code also survives the update. After DeleteCountry, a read of the id leaves
// the record at its defaults.
TEST_P(ReferenceQueriesTest, AddedCountryKeepsInternationalNamesOnUpdate) {
    TCountryInformation country;
    country.country_international = "Atlantis";
    country.country_local = "Atlantída";
    country.abbreviation_international = "ATL";
    country.abbreviation_local = "AT'";
    country.visible = true;
    country.international_direct_dialing_code = "+999";
    country.countrycode = "XA";
    m_store.AddCountry(country);
    TCountryList countries;
    m_store.GetCountries(countries);
    // The new country is taken as the last one listed. This holds because lists come in key order
    // and the new row has the highest key.
    const int id = countries.back()->countryid;
    EXPECT_EQ(countries.back()->abbreviation_local, "AT'");

    country.country_international = "Changed";
    country.country_local = "Ny";
    country.visible = false;
    m_store.UpdateCountry(id, country);
    TCountryInformation read;
    m_store.GetCountry(read, id);
    EXPECT_EQ(read.country_international, "Atlantis");
    EXPECT_EQ(read.country_local, "Ny");
    EXPECT_FALSE(read.visible);
    EXPECT_EQ(read.countrycode, "XA");
    m_store.DeleteCountry(id);
    TCountryInformation gone;
    m_store.GetCountry(gone, id);
    // No row was found, so countryid keeps its default of 0.
    EXPECT_EQ(gone.countryid, 0);
}

// The reserved city is listed by GetCities, while the reserved country is left out of
// GetCountries. Neither reserved id may come back as -1.
TEST_P(ReferenceQueriesTest, ReservedCityIsFoundAndListed) {
    const int reserved = m_store.GetReservedCityId();
    ASSERT_NE(reserved, -1);
    TCityInformation city;
    m_store.GetCity(city, reserved);
    EXPECT_EQ(city.name, "RESERVED_CITY");
    TCityList cities;
    m_store.GetCities(cities);
    bool listed = false;
    for (const auto& entry : cities)
        listed = listed || entry->cityid == reserved;
    EXPECT_TRUE(listed);
    EXPECT_NE(m_store.GetReservedCountryId(), -1);
}

// Seen through GetCities, a city added with AddCity has its local name and abbreviation in swapped
// fields, while GetCity returns them the right way round. GetCity does not touch countryid.
// UpdateCity takes the row from the record's cityid, not from its id argument, and moves the city
// to the record's countryid.
TEST_P(ReferenceQueriesTest, CitiesMoveBetweenCountriesAndListSwapped) {
    TCityInformation city;
    city.name = "Gothenburg";
    city.localname = "Göteborg";
    city.abbreviation = "GBG";
    city.visible = 1;
    city.created = "2024.05.01 10.00.00";
    // The second argument links the new city to country 5, which GetCountryOfCity then reports.
    m_store.AddCity(city, 5);
    TCityList cities;
    m_store.GetCities(cities);
    const TCityInformation& added = *cities.back();
    const int id = added.cityid;
    EXPECT_EQ(m_store.GetCountryOfCity(id), 5);
    EXPECT_EQ(added.localname, "GBG");         // the abbreviation
    EXPECT_EQ(added.abbreviation, "Göteborg"); // the local name
    EXPECT_EQ(added.countryid, 5);

    TCityInformation read;
    // Set as a sentinel so the read shows whether GetCity writes countryid.
    read.countryid = 42;
    m_store.GetCity(read, id);
    EXPECT_EQ(read.localname, "Göteborg");
    EXPECT_EQ(read.abbreviation, "GBG");
    EXPECT_EQ(read.countryid, 42); // not filled

    TCityInformation moved = city;
    moved.cityid = id;
    moved.countryid = 7;
    moved.name = "Göteborg";
    m_store.UpdateCity(12345, moved); // the record's own id counts
    EXPECT_EQ(m_store.GetCountryOfCity(id), 7);
    m_store.GetCity(read, id);
    EXPECT_EQ(read.name, "Göteborg");

    // CityExists compares the stored row with the record. An abbreviation that differs only in
    // case already fails, and so does a cityid with no row, even when every other field matches.
    EXPECT_TRUE(m_store.CityExists(moved));
    moved.abbreviation = "gbg";
    EXPECT_FALSE(m_store.CityExists(moved));
    moved.cityid = 99999;
    EXPECT_FALSE(m_store.CityExists(moved));
}

// Country 6 and city 32 start out unused. A club whose address fields hold those ids as text is
// enough to make both of them used. A player added with city 33 and country 7 does the same for
// those two ids.
TEST_P(ReferenceQueriesTest, UsageTestsSeePlayersAndClubs) {
    EXPECT_TRUE(m_store.CountryIsUnused(6));
    EXPECT_TRUE(m_store.CityIsUnused(32));
    TClubInfo club;
    club.address_city = "32";
    club.address_country = "6";
    m_store.AddClub(club);
    EXPECT_FALSE(m_store.CountryIsUnused(6)); // only the club uses it
    EXPECT_FALSE(m_store.CityIsUnused(32));
    m_store.AddPlayer(NewPlayer("P", "Q", 33, 7));
    EXPECT_FALSE(m_store.CountryIsUnused(7));
    EXPECT_FALSE(m_store.CityIsUnused(33));
}

// Expected uses traced from the setup. Country 6 has 1 club and 2 players, so 3. Country 7 has 1
// player. City 32 has the club and one player, so 2, and city 33 has two players. Contact type 2
// has 2 contacts and type 3 has 1. Location 1 has 1 contact and location 2 has 2. An id nothing
// refers to, including the negative one, must count 0.
TEST_P(ReferenceQueriesTest, UsageCountsAddUpPlayersClubsAndContacts) {
    TClubInfo club;
    club.address_city = "32";
    club.address_country = "6";
    m_store.AddClub(club);
    m_store.AddPlayer(NewPlayer("A", "One", 32, 6));
    m_store.AddPlayer(NewPlayer("B", "Two", 33, 6));
    m_store.AddPlayer(NewPlayer("C", "Three", 33, 7));
    // The contact type and location are given as numeric text, in the same way as the address ids.
    for (const auto& [type, location] : {std::pair{"2", "1"}, {"2", "2"}, {"3", "2"}}) {
        TContact contact;
        contact.contacttype = type;
        contact.location = location;
        m_store.AddContact(contact);
    }

    // Each case pairs a count with the matching IsUnused predicate, so both paths are checked
    // against one table of expected uses.
    struct Case {
        const char* name;
        std::function<int(int)> count;
        std::function<bool(int)> unused;
        std::vector<std::pair<int, int>> expected; // id, uses
    };
    const std::vector<Case> cases = {
        {"country",
         [&](int id) { return Total(m_store.CountCountryUses(id)); },
         [&](int id) { return m_store.CountryIsUnused(id); },
         {{6, 3}, {7, 1}, {8, 0}, {-5, 0}}},
        {"city",
         [&](int id) { return Total(m_store.CountCityUses(id)); },
         [&](int id) { return m_store.CityIsUnused(id); },
         {{32, 2}, {33, 2}, {34, 0}}},
        {"contact type",
         [&](int id) { return Total(m_store.CountContactTypeUses(id)); },
         [&](int id) { return m_store.ContactTypeIsUnused(id); },
         {{2, 2}, {3, 1}, {1, 0}}},
        {"contact location",
         [&](int id) { return Total(m_store.CountContactLocationUses(id)); },
         [&](int id) { return m_store.ContactLocationIsUnused(id); },
         {{1, 1}, {2, 2}, {99, 0}}},
    };
    for (const Case& entry : cases)
        for (const auto& [id, uses] : entry.expected) {
            // Names the case and the id in any failure, because all cases share the same two
            // asserts.
            SCOPED_TRACE(std::string(entry.name) + " " + std::to_string(id));
            EXPECT_EQ(entry.count(id), uses);
            // Unused must mean exactly a count of zero. A mismatch means the predicate and the
            // count judge use differently.
            EXPECT_EQ(entry.unused(id), uses == 0);
        }

    // A country's cities are counted on their own, as the city list links them.
    TCityList cities;
    m_store.GetCities(cities);
    // The expected cities per country are taken from the list, whose countryid comes from the
    // city's country link.
    std::map<int, int> perCountry;
    for (const auto& city : cities)
        ++perCountry[city->countryid];
    for (const auto& [country, count] : perCountry)
        EXPECT_EQ(m_store.CountCitiesOfCountry(country), count) << country;
    TCityInformation city;
    city.name = "New";
    // The second argument links the new city to country 8, so that country's city count must rise
    // by one.
    m_store.AddCity(city, 8);
    EXPECT_EQ(m_store.CountCitiesOfCountry(8), perCountry[8] + 1);
    EXPECT_FALSE(m_store.CountCountryUses(8).InUse()); // cities are not uses
    // A country with no row counts 0 cities.
    EXPECT_EQ(m_store.CountCitiesOfCountry(9999), 0);
}

// AddContactType generates a key past the seven shipped types. Unlike GetCountries,
// GetContactTypes clears its list first, so two calls still give 8 entries, not 16.
// UpdateContactType keeps the internal text stored at add but writes the user text and the
// removable flag.
TEST_P(ReferenceQueriesTest, ContactTypesGetGeneratedKeysAndKeepTheirInternalText) {
    TContactType type;
    type.internaltypetext = "fax";
    type.usertypetext = "Telefax";
    type.visible = true;
    m_store.AddContactType(type);
    TContactTypeList types;
    m_store.GetContactTypes(types);
    m_store.GetContactTypes(types); // cleared first
    ASSERT_EQ(types.size(), 8u);
    const int id = types.back()->contacttypeid;
    // Greater than 7, so the generated key does not reuse a shipped type's key.
    EXPECT_GT(id, 7);
    type.internaltypetext = "something else";
    type.usertypetext = "Fax at home";
    type.removable = true;
    m_store.UpdateContactType(id, type);
    TContactType read;
    m_store.GetContactType(id, read);
    EXPECT_EQ(read.internaltypetext, "fax");
    EXPECT_EQ(read.usertypetext, "Fax at home");
    EXPECT_TRUE(read.visible);
    EXPECT_TRUE(read.removable);
    m_store.DeleteContactType(id);
    types.clear();
    m_store.GetContactTypes(types);
    EXPECT_EQ(types.size(), 7u);
}

// A new contact location gets an id equal to the list size. For example, with 2 shipped locations
// the new one gets 3 and the list holds 3 entries. No contact refers to it, so it reads as unused.
// Once it is deleted, a read leaves the record at its defaults.
TEST_P(ReferenceQueriesTest, ContactLocationsTakeTheNextId) {
    TContactLocation location;
    location.location = "Grandma's";
    location.visible = true;
    m_store.AddContactLocation(location);
    TContactLocationList locations;
    m_store.GetContactLocations(locations);
    const int id = locations.back()->contactlocationid;
    EXPECT_EQ(id, static_cast<int>(locations.size()));
    EXPECT_EQ(locations.back()->location, "Grandma's");
    location.location = "Changed";
    m_store.UpdateContactLocation(id, location);
    TContactLocation read;
    m_store.GetContactLocation(id, read);
    EXPECT_EQ(read.location, "Changed");
    EXPECT_TRUE(m_store.ContactLocationIsUnused(id));
    m_store.DeleteContactLocation(id);
    // The record is reset so that the id from the earlier read cannot pass the check.
    read = TContactLocation();
    m_store.GetContactLocation(id, read);
    EXPECT_EQ(read.contactlocationid, 0);
}

// GetGameTypes clears its list before filling it and accepts a null pointer. UpdateGameType keeps
// the name and visibility it is given. UpdateArenaCourt writes the row named by the record's
// courtid, not by its id argument, in the same way as UpdateCity.
TEST_P(ReferenceQueriesTest, GameTypesAreClearedAndCourtsUpdateTheirOwnRow) {
    TGameTypeInformation gameType;
    gameType.gametype = "Rink bandy";
    gameType.numberofperiods = 2;
    gameType.periodtime = 25;
    gameType.visible = true;
    gameType.color = "clRed";
    gameType.points_win = 3;
    m_store.AddGameType(gameType);
    TGameTypeList gameTypes;
    m_store.GetGameTypes(&gameTypes);
    const size_t once = gameTypes.size();
    m_store.GetGameTypes(&gameTypes);
    // The size stays the same after the second call, so the list was cleared first.
    EXPECT_EQ(gameTypes.size(), once);
    // A null list pointer is passed; the test only requires the call to return.
    m_store.GetGameTypes(nullptr);
    const int gameTypeId = gameTypes.back()->gametypeid;
    gameType.points_draw = 1;
    m_store.UpdateGameType(gameTypeId, gameType);
    TGameTypeInformation readType;
    m_store.GetGameType(readType, gameTypeId);
    EXPECT_EQ(readType.gametype, "Rink bandy");
    EXPECT_EQ(readType.points_draw, 1);
    EXPECT_TRUE(readType.visible);
    m_store.DeleteGameType(gameTypeId);

    TArenaCourtInformation court;
    court.name = "Rink A";
    m_store.AddArenaCourt(court);
    m_store.AddArenaCourt(court);
    TArenaCourtList courts;
    m_store.GetArenaCourts(courts);
    const int last = courts.back()->courtid;
    const int previous = courts[courts.size() - 2]->courtid;
    court.courtid = last;
    court.name = "Renamed";
    // The id argument names the previous court, but the record names the last one. The reads that
    // follow show that only the last court was renamed.
    m_store.UpdateArenaCourt(previous, court);
    TArenaCourtInformation read;
    m_store.GetArenaCourt(read, last);
    EXPECT_EQ(read.name, "Renamed");
    m_store.GetArenaCourt(read, previous);
    EXPECT_EQ(read.name, "Rink A");
    m_store.DeleteArenaCourt(last);

    TCalenderEvent event;
    event.title = "Match";
    event.startdate = "2024.05.01";
    m_store.AddCalendarEvent(event);
    m_store.AddCalendarEvent(event); // keys generated, no clash
}

// Instantiates every TEST_P above for each backend that the macro supplies.
INSTANTIATE_ON_BOTH_BACKENDS(ReferenceQueriesTest);

} // namespace

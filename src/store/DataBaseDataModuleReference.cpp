#include "store/DataBaseDataModule.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"

namespace {

const QString ContactTypeSelect =
    QStringLiteral("SELECT contacttypeid, internaltypetext, visible, removable, usertypetext FROM "
                   "tblContactType");

const QString ContactLocationSelect =
    QStringLiteral("SELECT contactlocationid, location, visible, removable FROM "
                   "tblContactLocation");

const QString CountrySelect = QStringLiteral(
    "SELECT countryid, country_international, country_local, abbreviation_international, "
    "abbreviation_local, visible, international_direct_dialing_code, countrycode FROM "
    "tblCountry");

const QString GameTypeSelect = QStringLiteral(
    "SELECT gametypeid, gametype, numberofperiods, periodtime, removable, visible, color, "
    "points_win, points_draw, points_loss FROM tblGameType");

const QString ArenaCourtSelect =
    QStringLiteral("SELECT courtid, name, width, length, comment, rating FROM tblArenaCourt");

bool IsFlag(int flag) {
    return flag == 1;
}

void ReadContactTypeRow(const TDatabaseQuery& query, TContactType& type) {
    type.contacttypeid = query.Int(0);
    type.internaltypetext = query.Text(1);
    type.visible = IsFlag(query.Int(2));
    type.removable = IsFlag(query.Int(3));
    type.usertypetext = query.Text(4);
}

void ReadContactLocationRow(const TDatabaseQuery& query, TContactLocation& location) {
    location.contactlocationid = query.Int(0);
    location.location = query.Text(1);
    location.visible = IsFlag(query.Int(2));
    location.removable = IsFlag(query.Int(3));
}

// The first six columns of the country list; the codes only when asked for.
void ReadCountryRow(const TDatabaseQuery& query, TCountryInformation& country, bool codes) {
    country.countryid = query.Int(0);
    country.country_international = query.Text(1);
    country.country_local = query.Text(2);
    country.abbreviation_international = query.Text(3);
    country.abbreviation_local = query.Text(4);
    country.visible = IsFlag(query.Int(5));
    if (codes) {
        country.international_direct_dialing_code = query.Text(6);
        country.countrycode = query.Text(7);
    }
}

void ReadGameTypeRow(const TDatabaseQuery& query, TGameTypeInformation& gameType) {
    gameType.gametypeid = query.Int(0);
    gameType.gametype = query.Text(1);
    gameType.numberofperiods = query.Int(2);
    gameType.periodtime = query.Int(3);
    gameType.removable = IsFlag(query.Int(4));
    gameType.visible = IsFlag(query.Int(5));
    gameType.color = query.Text(6);
    gameType.points_win = query.Int(7);
    gameType.points_draw = query.Int(8);
    gameType.points_loss = query.Int(9);
}

void ReadArenaCourtRow(const TDatabaseQuery& query, TArenaCourtInformation& court) {
    court.courtid = query.Int(0);
    court.name = query.Text(1);
    court.width = query.Int(2);
    court.length = query.Int(3);
    court.comment = query.Text(4);
    court.rating = query.Int(5);
}

} // namespace

// ---------------------------------------------------------------- contact types, locations

void TDataBaseDataModule::AddContactType(const TContactType& type) {
    Execute(QStringLiteral("INSERT INTO tblContactType(internaltypetext, visible, removable, "
                           "usertypetext) VALUES (?, ?, ?, ?)"),
            {type.internaltypetext, Flag(type.visible), Flag(type.removable), type.usertypetext});
}

void TDataBaseDataModule::UpdateContactType(int typeId, const TContactType& type) {
    Execute(QStringLiteral("UPDATE tblContactType SET usertypetext=?, visible=?, removable=? "
                           "WHERE contacttypeid=?"),
            {type.usertypetext, Flag(type.visible), Flag(type.removable), typeId});
}

void TDataBaseDataModule::DeleteContactType(int typeId) {
    Execute(QStringLiteral("DELETE FROM tblContactType WHERE contacttypeid=?"), {typeId});
}

void TDataBaseDataModule::GetContactTypes(TContactTypeList& types) {
    types.clear();
    ReadRows(ContactTypeSelect + QStringLiteral(" ORDER BY contacttypeid"), {}, types,
             ReadContactTypeRow);
}

void TDataBaseDataModule::GetContactType(int typeId, TContactType& type) {
    ReadRow(ContactTypeSelect + QStringLiteral(" WHERE contacttypeid=? ORDER BY contacttypeid"),
            {typeId}, type, ReadContactTypeRow);
}

bool TDataBaseDataModule::ContactTypeIsUnused(int typeId) {
    return !CountContactTypeUses(typeId).InUse();
}

void TDataBaseDataModule::AddContactLocation(const TContactLocation& location) {
    TDatabaseTransaction transaction(*m_engine);
    const int id =
        NextUniqueId(QStringLiteral("tblContactLocation"), QStringLiteral("contactlocationid"));
    Execute(QStringLiteral("INSERT INTO tblContactLocation(contactlocationid, location, visible, "
                           "removable) VALUES (?, ?, ?, ?)"),
            {id, location.location, Flag(location.visible), Flag(location.removable)});
    transaction.Commit();
}

void TDataBaseDataModule::UpdateContactLocation(int locationId, const TContactLocation& location) {
    Execute(QStringLiteral("UPDATE tblContactLocation SET location=?, visible=?, removable=? "
                           "WHERE contactlocationid=?"),
            {location.location, Flag(location.visible), Flag(location.removable), locationId});
}

void TDataBaseDataModule::DeleteContactLocation(int locationId) {
    Execute(QStringLiteral("DELETE FROM tblContactLocation WHERE contactlocationid=?"),
            {locationId});
}

void TDataBaseDataModule::GetContactLocations(TContactLocationList& locations) {
    locations.clear();
    ReadRows(ContactLocationSelect + QStringLiteral(" ORDER BY contactlocationid"), {}, locations,
             ReadContactLocationRow);
}

void TDataBaseDataModule::GetContactLocation(int locationId, TContactLocation& location) {
    ReadRow(ContactLocationSelect +
                QStringLiteral(" WHERE contactlocationid=? ORDER BY contactlocationid"),
            {locationId}, location, ReadContactLocationRow);
}

bool TDataBaseDataModule::ContactLocationIsUnused(int locationId) {
    return !CountContactLocationUses(locationId).InUse();
}

// ---------------------------------------------------------------- countries and cities

void TDataBaseDataModule::AddCountry(const TCountryInformation& country) {
    TDatabaseTransaction transaction(*m_engine);
    const int id = NextUniqueId(QStringLiteral("tblCountry"), QStringLiteral("countryid"));
    Execute(QStringLiteral("INSERT INTO tblCountry(countryid, country_international, "
                           "country_local, abbreviation_international, abbreviation_local, "
                           "visible, international_direct_dialing_code, countrycode ) VALUES (?, "
                           "?, ?, ?, ?, ?, ?, ?)"),
            {id, country.country_international, country.country_local,
             country.abbreviation_international, country.abbreviation_local, Flag(country.visible),
             country.international_direct_dialing_code, country.countrycode});
    transaction.Commit();
}

void TDataBaseDataModule::UpdateCountry(int countryId, const TCountryInformation& country) {
    Execute(QStringLiteral("UPDATE tblCountry SET country_local=?, abbreviation_local=?, "
                           "visible=? WHERE countryid=?"),
            {country.country_local, country.abbreviation_local, Flag(country.visible), countryId});
}

void TDataBaseDataModule::DeleteCountry(int countryId) {
    Execute(QStringLiteral("DELETE FROM tblCountry WHERE countryid=?"), {countryId});
}

void TDataBaseDataModule::GetCountries(TCountryList& countries) {
    ReadRows(CountrySelect + QStringLiteral(" WHERE country_international<>'RESERVED_COUNTRY' AND "
                                            "country_local<>'RESERVED_COUNTRY' AND "
                                            "abbreviation_international<>'RESERVED_COUNTRY' AND "
                                            "abbreviation_local<>'RESERVED_COUNTRY' "
                                            "ORDER BY countryid"),
             {}, countries, [](const TDatabaseQuery& query, TCountryInformation& country) {
                 ReadCountryRow(query, country, false);
             });
}

void TDataBaseDataModule::GetCountry(TCountryInformation& country, int countryId) {
    ReadRow(CountrySelect + QStringLiteral(" WHERE countryid=? ORDER BY countryid"), {countryId},
            country,
            [](const TDatabaseQuery& query, TCountryInformation& row) {
                ReadCountryRow(query, row, true);
            });
}

void TDataBaseDataModule::GetCountryName(int countryId, QString& name) {
    ReadRow(QStringLiteral("SELECT country_local FROM tblCountry WHERE countryid=? "
                           "ORDER BY countryid"),
            {countryId}, name, [](const TDatabaseQuery& query, QString& text) { text = query.Text(0); });
}

int TDataBaseDataModule::GetReservedCountryId() {
    return ReadLastInt(QStringLiteral("SELECT countryid FROM tblCountry WHERE "
                                      "country_international='RESERVED_COUNTRY' AND "
                                      "country_local='RESERVED_COUNTRY' AND "
                                      "abbreviation_international='RESERVED_COUNTRY' AND "
                                      "abbreviation_local='RESERVED_COUNTRY' "
                                      "ORDER BY countryid"),
                       {}, -1);
}

bool TDataBaseDataModule::CountryIsUnused(int countryId) {
    return !CountCountryUses(countryId).InUse();
}

int TDataBaseDataModule::CountCitiesOfCountry(int countryId) {
    return ReadCount(QStringLiteral("SELECT count(cityid) FROM tblCountry_x_City WHERE "
                                    "countryid=?"),
                     {countryId});
}

void TDataBaseDataModule::AddCity(const TCityInformation& city, int countryId) {
    TDatabaseTransaction transaction(*m_engine);
    const int id = NextUniqueId(QStringLiteral("tblCity"), QStringLiteral("cityid"));
    Execute(QStringLiteral("INSERT INTO tblCity (cityid, name, localname, abbreviation, visible, "
                           "created ) VALUES (?, ?, ?, ?, ?, ?)"),
            {id, city.name, city.localname, city.abbreviation, city.visible, city.created});
    Execute(QStringLiteral("INSERT INTO tblCountry_x_City (cityid, countryid ) VALUES (?, ?)"),
            {id, countryId});
    transaction.Commit();
}

void TDataBaseDataModule::UpdateCity(int /*cityId*/, const TCityInformation& city) {
    TDatabaseTransaction transaction(*m_engine);
    Execute(QStringLiteral("UPDATE tblCity SET name=?, localname=?, abbreviation=?, visible=? "
                           "WHERE cityid=?"),
            {city.name, city.localname, city.abbreviation, city.visible, city.cityid});
    const int current = GetCountryOfCity(city.cityid);
    Execute(QStringLiteral("UPDATE tblCountry_x_City SET countryid=? WHERE cityid=? AND "
                           "countryid=?"),
            {city.countryid, city.cityid, current});
    transaction.Commit();
}

void TDataBaseDataModule::DeleteCity(int cityId) {
    TDatabaseTransaction transaction(*m_engine);
    Execute(QStringLiteral("DELETE FROM tblCity WHERE cityid=?"), {cityId});
    Execute(QStringLiteral("DELETE FROM tblCountry_x_City WHERE cityid=?"), {cityId});
    transaction.Commit();
}

void TDataBaseDataModule::GetCities(TCityList& cities) {
    ReadRows(
        QStringLiteral("SELECT tblCity.cityid, tblCity.name, tblCity.abbreviation, "
                       "tblCity.localname, tblCity.visible, tblCountry.countryid FROM (tblCity "
                       "INNER JOIN tblCountry_x_City ON tblCity.cityid = "
                       "tblCountry_x_City.cityid) INNER JOIN tblCountry ON "
                       "tblCountry_x_City.countryid = tblCountry.countryid WHERE "
                       "tblCity.cityid = tblCountry_x_City.cityid "
                       "ORDER BY tblCity.cityid, tblCountry.countryid"),
        {}, cities, [](const TDatabaseQuery& query, TCityInformation& city) {
            // The columns come in the order cityid, name, abbreviation, localname and are
            // stored in the record's order: the city windows rely on the swap.
            city.cityid = query.Int(0);
            city.name = query.Text(1);
            city.localname = query.Text(2);
            city.abbreviation = query.Text(3);
            city.visible = query.Int(4);
            city.countryid = query.Int(5);
        });
}

void TDataBaseDataModule::GetCity(TCityInformation& city, int cityId) {
    ReadRow(
        QStringLiteral("SELECT tblCity.cityid, tblCity.name, tblCity.localname, "
                       "tblCity.abbreviation, tblCity.visible, tblCountry_x_City.countryid FROM "
                       "tblCity, tblCountry_x_City WHERE tblCity.cityid=? AND "
                       "tblCountry_x_City.cityid=tblCity.cityid ORDER BY "
                       "tblCountry_x_City.countryid"),
        {cityId}, city, [](const TDatabaseQuery& query, TCityInformation& row) {
            row.cityid = query.Int(0);
            row.name = query.Text(1);
            row.localname = query.Text(2);
            row.abbreviation = query.Text(3);
            row.visible = query.Int(4);
        });
}

int TDataBaseDataModule::GetCountryOfCity(int cityId) {
    return ReadLastInt(QStringLiteral("SELECT countryid FROM tblCountry_x_City WHERE cityid=? "
                                      "ORDER BY countryid"),
                       {cityId}, -1);
}

int TDataBaseDataModule::GetReservedCityId() {
    return ReadLastInt(QStringLiteral("SELECT cityid FROM tblCity WHERE name='RESERVED_CITY' AND "
                                      "localname='RESERVED_CITY' AND "
                                      "abbreviation='RESERVED_CITY' ORDER BY cityid"),
                       {}, -1);
}

bool TDataBaseDataModule::CityIsUnused(int cityId) {
    return !CountCityUses(cityId).InUse();
}

bool TDataBaseDataModule::CityExists(const TCityInformation& city) {
    const int count =
        ReadCount(QStringLiteral("SELECT count(cityid) AS CityCount FROM tblCity WHERE cityid=? "),
                  {city.cityid});
    if (count <= 0)
        return false;
    TCityInformation stored;
    GetCity(stored, city.cityid);
    return count == 1 && stored.cityid == city.cityid && stored.name == city.name &&
           stored.abbreviation == city.abbreviation;
}

// ---------------------------------------------------------------- games, courts, states

void TDataBaseDataModule::AddGameType(const TGameTypeInformation& gameType) {
    Execute(QStringLiteral("INSERT INTO tblGameType(gametype, numberofperiods, periodtime, "
                           "removable, visible, color, points_win, points_draw, points_loss) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {gameType.gametype, gameType.numberofperiods, gameType.periodtime,
             Flag(gameType.removable), Flag(gameType.visible), gameType.color, gameType.points_win,
             gameType.points_draw, gameType.points_loss});
}

void TDataBaseDataModule::UpdateGameType(int gameTypeId, const TGameTypeInformation& gameType) {
    Execute(QStringLiteral("UPDATE tblGameType SET gametype=?, numberofperiods=?, periodtime=?, "
                           "removable=?, visible=?, color=?, points_win=?, points_draw=?, "
                           "points_loss=?  WHERE gametypeid=?"),
            {gameType.gametype, gameType.numberofperiods, gameType.periodtime,
             Flag(gameType.removable), Flag(gameType.visible), gameType.color, gameType.points_win,
             gameType.points_draw, gameType.points_loss, gameTypeId});
}

void TDataBaseDataModule::DeleteGameType(int gameTypeId) {
    Execute(QStringLiteral("DELETE FROM tblGameType WHERE gametypeid=?"), {gameTypeId});
}

void TDataBaseDataModule::GetGameTypes(TGameTypeList* gameTypes) {
    if (!gameTypes)
        return;
    gameTypes->clear();
    ReadRows(GameTypeSelect + QStringLiteral(" ORDER BY gametypeid"), {}, *gameTypes,
             ReadGameTypeRow);
}

void TDataBaseDataModule::GetGameType(TGameTypeInformation& gameType, int gameTypeId) {
    ReadRow(GameTypeSelect + QStringLiteral(" WHERE gametypeid=? ORDER BY gametypeid"),
            {gameTypeId}, gameType, ReadGameTypeRow);
}

void TDataBaseDataModule::AddArenaCourt(const TArenaCourtInformation& court) {
    Execute(QStringLiteral("INSERT INTO tblArenaCourt(name, width, length, comment, rating) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {court.name, court.width, court.length, court.comment, court.rating});
}

void TDataBaseDataModule::UpdateArenaCourt(int /*courtId*/, const TArenaCourtInformation& court) {
    Execute(QStringLiteral("UPDATE tblArenaCourt SET name=?, width=?, length=?, comment=?, "
                           "rating=? WHERE courtid=?"),
            {court.name, court.width, court.length, court.comment, court.rating, court.courtid});
}

void TDataBaseDataModule::DeleteArenaCourt(int courtId) {
    Execute(QStringLiteral("DELETE FROM tblArenaCourt WHERE courtid=?"), {courtId});
}

void TDataBaseDataModule::GetArenaCourts(TArenaCourtList& courts) {
    courts.clear();
    ReadRows(ArenaCourtSelect + QStringLiteral(" ORDER BY courtid"), {}, courts,
             ReadArenaCourtRow);
}

void TDataBaseDataModule::GetArenaCourt(TArenaCourtInformation& court, int courtId) {
    ReadRow(ArenaCourtSelect + QStringLiteral(" WHERE courtid=? ORDER BY courtid"), {courtId},
            court, ReadArenaCourtRow);
}

void TDataBaseDataModule::GetGameEventTypes(TGameEventTypeList& types) {
    types.clear();
    ReadRows(QStringLiteral("SELECT GameEventTypeid, name, gameeventtypecode, value, removable, "
                            "visible, color FROM tblGameEventType ORDER BY GameEventTypeid"),
             {}, types, [](const TDatabaseQuery& query, TGameEventTypeInformation& type) {
                 type.GameEventTypeid = query.Int(0);
                 type.name = query.Text(1);
                 type.gameeventtypecode = query.Text(2);
                 type.value = query.Int(3);
                 type.removable = IsFlag(query.Int(4));
                 type.visible = IsFlag(query.Int(5));
                 type.color = query.Text(6);
             });
}

void TDataBaseDataModule::GetAmericanStates(TAmericanStateList& states) {
    ReadRows(
        QStringLiteral("SELECT americanstatesid, americanstatename_long, americanstatename_short, "
                       "statenumber, visible, capitalcity FROM tblAmericanState WHERE "
                       "americanstatename_long<>'RESERVED_STATE' ORDER BY americanstatesid"),
        {}, states, [](const TDatabaseQuery& query, TAmericanState& state) {
            state.americanstatesid = query.Int(0);
            state.americanstatename_long = query.Text(1);
            state.americanstatename_short = query.Text(2);
            state.statenumber = query.Int(3);
            state.visible = IsFlag(query.Int(4));
            state.capitalcity = query.Int(5);
        });
}

void TDataBaseDataModule::AddCalendarEvent(const TCalenderEvent& event) {
    Execute(
        QStringLiteral("INSERT INTO tblCalenderEvent (title, comment, startdate) VALUES (?, ?, ?)"),
        {event.title, event.comment, event.startdate});
}

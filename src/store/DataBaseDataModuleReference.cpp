/*
 * Reads and writes the reference tables for contact types and locations, countries, cities with
 * their country links, game types, arena courts, game event types, American states and calendar
 * events. Each select ends with the history columns, and ReadVersion copies them into the record
 * after the row's own fields. Each insert appends HistoryInsertColumns, HistoryInsertPlaces and
 * HistoryValues in that same order, so the column list, the placeholders and the bound values stay
 * aligned. Updates and deletes go through UpdateVersioned and DeleteVersioned with the caller's
 * row_version. Locations, countries and cities get their id from NextUniqueId inside a transaction
 * that also holds the insert.
 */
#include "store/DataBaseDataModule.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"

namespace {

// Each select ends with the version columns of its table (the history argument), which the
// row readers take after their own columns.
QString ContactTypeSelect(const QString& history) {
    return QStringLiteral("SELECT contacttypeid, internaltypetext, visible, removable, "
                          "usertypetext, %1 FROM tblContactType")
        .arg(history);
}

QString ContactLocationSelect(const QString& history) {
    return QStringLiteral("SELECT contactlocationid, location, visible, removable, %1 FROM "
                          "tblContactLocation")
        .arg(history);
}

// The select always names both code columns, even for the list that does not read them. This keeps
// the history columns at a fixed offset of 8 for every country reader.
QString CountrySelect(const QString& history) {
    return QStringLiteral(
               "SELECT countryid, country_international, country_local, "
               "abbreviation_international, abbreviation_local, visible, "
               "international_direct_dialing_code, countrycode, %1 FROM tblCountry")
        .arg(history);
}

QString GameTypeSelect(const QString& history) {
    return QStringLiteral(
               "SELECT gametypeid, gametype, numberofperiods, periodtime, removable, visible, "
               "color, points_win, points_draw, points_loss, %1 FROM tblGameType")
        .arg(history);
}

QString ArenaCourtSelect(const QString& history) {
    return QStringLiteral(
               "SELECT courtid, name, width, length, comment, rating, %1 FROM tblArenaCourt")
        .arg(history);
}

// first is the index of the first history column, which equals the number of the table's own
// columns. Three columns follow from there: row version, changed by and changed at. For example,
// contact types pass 5 because the select names five own columns before the history, so 5, 6 and 7
// are read.
void ReadVersion(const TDatabaseQuery& query, int first, TVersionedRecord& record) {
    record.row_version = query.Int(first);
    record.changed_by = query.SharedText(first + 1);
    record.changed_at = query.Text(first + 2);
}

// Only the stored value 1 counts as true; 0, 2 or -1 all read as false.
bool IsFlag(int flag) {
    return flag == 1;
}

void ReadContactTypeRow(const TDatabaseQuery& query, TContactType& type) {
    type.contacttypeid = query.Int(0);
    type.internaltypetext = query.Text(1);
    type.visible = IsFlag(query.Int(2));
    type.removable = IsFlag(query.Int(3));
    type.usertypetext = query.Text(4);
    ReadVersion(query, 5, type);
}

void ReadContactLocationRow(const TDatabaseQuery& query, TContactLocation& location) {
    location.contactlocationid = query.Int(0);
    location.location = query.Text(1);
    location.visible = IsFlag(query.Int(2));
    location.removable = IsFlag(query.Int(3));
    ReadVersion(query, 4, location);
}

// The first six columns of the country list; the codes only when asked for.
void ReadCountryRow(const TDatabaseQuery& query, TCountryInformation& country, bool codes) {
    country.countryid = query.Int(0);
    country.country_international = query.Text(1);
    country.country_local = query.Text(2);
    country.abbreviation_international = query.Text(3);
    country.abbreviation_local = query.Text(4);
    country.visible = IsFlag(query.Int(5));
    // When codes is false, columns 6 and 7 are skipped and the two code fields keep whatever the
    // record held before. The version is still read from 8, because the select always returns the
    // code columns.
    if (codes) {
        country.international_direct_dialing_code = query.Text(6);
        country.countrycode = query.Text(7);
    }
    ReadVersion(query, 8, country);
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
    ReadVersion(query, 10, gameType);
}

void ReadArenaCourtRow(const TDatabaseQuery& query, TArenaCourtInformation& court) {
    court.courtid = query.Int(0);
    court.name = query.Text(1);
    court.width = query.Int(2);
    court.length = query.Int(3);
    court.comment = query.Text(4);
    court.rating = query.Int(5);
    ReadVersion(query, 6, court);
}

} // namespace

// ---------------------------------------------------------------- contact types, locations

void TDataBaseDataModule::AddContactType(const TContactType& type) {
    // No id is bound here, unlike locations, countries and cities. The insert lists only the text,
    // flag and history columns.
    Execute(QStringLiteral("INSERT INTO tblContactType(internaltypetext, visible, removable, "
                           "usertypetext") +
                HistoryInsertColumns() + QStringLiteral(") VALUES (?, ?, ?, ?") +
                HistoryInsertPlaces() + QStringLiteral(")"),
            QVariantList{type.internaltypetext, Flag(type.visible), Flag(type.removable),
                         type.usertypetext} +
                HistoryValues());
}

void TDataBaseDataModule::UpdateContactType(int typeId, const TContactType& type) {
    // Only the user text and the two flags are written; internaltypetext is left as stored. The
    // record's row_version is handed on for the versioned update.
    UpdateVersioned(VersionedTables::ContactType, typeId,
                    QStringLiteral("usertypetext=?, visible=?, removable=?"),
                    {type.usertypetext, Flag(type.visible), Flag(type.removable)},
                    type.row_version, type.usertypetext);
}

void TDataBaseDataModule::DeleteContactType(int typeId, int rowVersion) {
    DeleteVersioned(VersionedTables::ContactType, typeId, rowVersion);
}

void TDataBaseDataModule::GetContactTypes(TContactTypeList& types) {
    // The list is emptied first, so the call replaces its contents rather than appending to them.
    types.clear();
    ReadRows(ContactTypeSelect(History()) + QStringLiteral(" ORDER BY contacttypeid"), {}, types,
             ReadContactTypeRow);
}

void TDataBaseDataModule::GetContactType(int typeId, TContactType& type) {
    ReadRow(ContactTypeSelect(History()) +
                QStringLiteral(" WHERE contacttypeid=? ORDER BY contacttypeid"),
            {typeId}, type, ReadContactTypeRow);
}

bool TDataBaseDataModule::ContactTypeIsUnused(int typeId) {
    // A type counts as unused only when no contact refers to it. CountContactUses returns early
    // with zero counts in that case.
    return !CountContactTypeUses(typeId).InUse();
}

void TDataBaseDataModule::AddContactLocation(const TContactLocation& location) {
    // The transaction spans both the id lookup and the insert, so the id NextUniqueId returns is
    // the one the insert uses. Commit is the final step.
    TDatabaseTransaction transaction(*m_engine);
    const int id =
        NextUniqueId(QStringLiteral("tblContactLocation"), QStringLiteral("contactlocationid"));
    Execute(QStringLiteral("INSERT INTO tblContactLocation(contactlocationid, location, visible, "
                           "removable") +
                HistoryInsertColumns() + QStringLiteral(") VALUES (?, ?, ?, ?") +
                HistoryInsertPlaces() + QStringLiteral(")"),
            QVariantList{id, location.location, Flag(location.visible), Flag(location.removable)} +
                HistoryValues());
    transaction.Commit();
}

void TDataBaseDataModule::UpdateContactLocation(int locationId, const TContactLocation& location) {
    UpdateVersioned(VersionedTables::ContactLocation, locationId,
                    QStringLiteral("location=?, visible=?, removable=?"),
                    {location.location, Flag(location.visible), Flag(location.removable)},
                    location.row_version, location.location);
}

void TDataBaseDataModule::DeleteContactLocation(int locationId, int rowVersion) {
    DeleteVersioned(VersionedTables::ContactLocation, locationId, rowVersion);
}

// The list is emptied before reading, like the contact types.
void TDataBaseDataModule::GetContactLocations(TContactLocationList& locations) {
    locations.clear();
    ReadRows(ContactLocationSelect(History()) + QStringLiteral(" ORDER BY contactlocationid"), {},
             locations, ReadContactLocationRow);
}

void TDataBaseDataModule::GetContactLocation(int locationId, TContactLocation& location) {
    ReadRow(ContactLocationSelect(History()) +
                QStringLiteral(" WHERE contactlocationid=? ORDER BY contactlocationid"),
            {locationId}, location, ReadContactLocationRow);
}

bool TDataBaseDataModule::ContactLocationIsUnused(int locationId) {
    return !CountContactLocationUses(locationId).InUse();
}

// ---------------------------------------------------------------- countries and cities

int TDataBaseDataModule::AddCountry(const TCountryInformation& country) {
    TDatabaseTransaction transaction(*m_engine);
    // The new id comes from NextUniqueId on countryid, inside the same transaction as the insert.
    // It is returned to the caller after Commit.
    const int id = NextUniqueId(QStringLiteral("tblCountry"), QStringLiteral("countryid"));
    Execute(QStringLiteral("INSERT INTO tblCountry(countryid, country_international, "
                           "country_local, abbreviation_international, abbreviation_local, "
                           "visible, international_direct_dialing_code, countrycode") +
                HistoryInsertColumns() + QStringLiteral(" ) VALUES (?, ?, ?, ?, ?, ?, ?, ?") +
                HistoryInsertPlaces() + QStringLiteral(")"),
            QVariantList{id, country.country_international, country.country_local,
                         country.abbreviation_international, country.abbreviation_local,
                         Flag(country.visible), country.international_direct_dialing_code,
                         country.countrycode} +
                HistoryValues());
    transaction.Commit();
    return id;
}

void TDataBaseDataModule::UpdateCountry(int countryId, const TCountryInformation& country) {
    // Only the local name, the local abbreviation and visible are changed; the international
    // fields and the codes stay as stored.
    UpdateVersioned(VersionedTables::Country, countryId,
                    QStringLiteral("country_local=?, abbreviation_local=?, visible=?"),
                    {country.country_local, country.abbreviation_local, Flag(country.visible)},
                    country.row_version, country.country_local);
}

void TDataBaseDataModule::DeleteCountry(int countryId, int rowVersion) {
    DeleteVersioned(VersionedTables::Country, countryId, rowVersion);
}

void TDataBaseDataModule::GetCountries(TCountryList& countries) {
    // A row is left out when any one of the four text fields equals the marker. A country whose
    // local name alone is 'RESERVED_COUNTRY' is therefore hidden here, yet GetReservedCountryId
    // does not find it, because that query needs all four to match. This list is not cleared
    // before reading.
    ReadRows(CountrySelect(History()) +
                 QStringLiteral(" WHERE country_international<>'RESERVED_COUNTRY' AND "
                                "country_local<>'RESERVED_COUNTRY' AND "
                                "abbreviation_international<>'RESERVED_COUNTRY' AND "
                                "abbreviation_local<>'RESERVED_COUNTRY' ORDER BY countryid"),
             {}, countries, [](const TDatabaseQuery& query, TCountryInformation& country) {
                 // false: the list skips the dialing code and the country code.
                 ReadCountryRow(query, country, false);
             });
}

void TDataBaseDataModule::GetCountry(TCountryInformation& country, int countryId) {
    ReadRow(CountrySelect(History()) + QStringLiteral(" WHERE countryid=? ORDER BY countryid"),
            {countryId}, country,
            [](const TDatabaseQuery& query, TCountryInformation& row) {
                // true: the single-country read also fills the dialing code and the country code.
                ReadCountryRow(query, row, true);
            });
}

void TDataBaseDataModule::GetCountryName(int countryId, QString& name) {
    ReadRow(QStringLiteral("SELECT country_local FROM tblCountry WHERE countryid=? "
                           "ORDER BY countryid"),
            {countryId}, name, [](const TDatabaseQuery& query, QString& text) { text = query.Text(0); });
}

int TDataBaseDataModule::GetReservedCountryId() {
    // The reserved country must carry the marker in all four text fields. -1 is the fallback value
    // passed to ReadLastInt.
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
    // Counts link rows in tblCountry_x_City, not rows in tblCity.
    return ReadCount(QStringLiteral("SELECT count(cityid) FROM tblCountry_x_City WHERE "
                                    "countryid=?"),
                     {countryId});
}

int TDataBaseDataModule::AddCity(const TCityInformation& city, int countryId) {
    // The city row and its country link row are written in one transaction, and the new cityid is
    // used for both.
    TDatabaseTransaction transaction(*m_engine);
    const int id = NextUniqueId(QStringLiteral("tblCity"), QStringLiteral("cityid"));
    Execute(QStringLiteral("INSERT INTO tblCity (cityid, name, localname, abbreviation, visible, "
                           "created") +
                HistoryInsertColumns() + QStringLiteral(" ) VALUES (?, ?, ?, ?, ?, ?") +
                HistoryInsertPlaces() + QStringLiteral(")"),
            QVariantList{id, city.name, city.localname, city.abbreviation, city.visible,
                         city.created} +
                HistoryValues());
    Execute(QStringLiteral("INSERT INTO tblCountry_x_City (cityid, countryid ) VALUES (?, ?)"),
            {id, countryId});
    transaction.Commit();
    return id;
}

// The id parameter is unused; the row is found by city.cityid taken from the record.
void TDataBaseDataModule::UpdateCity(int /*cityId*/, const TCityInformation& city) {
    TDatabaseTransaction transaction(*m_engine);
    UpdateVersioned(VersionedTables::City, city.cityid,
                    QStringLiteral("name=?, localname=?, abbreviation=?, visible=?"),
                    {city.name, city.localname, city.abbreviation, city.visible},
                    city.row_version, city.name);
    // The current country is read after the versioned update, and the link row is only rewritten
    // where it still names that country. If the lookup returns its -1 fallback, the WHERE matches
    // no link row and the city gains no link.
    const int current = GetCountryOfCity(city.cityid);
    Execute(QStringLiteral("UPDATE tblCountry_x_City SET countryid=? WHERE cityid=? AND "
                           "countryid=?"),
            {city.countryid, city.cityid, current});
    transaction.Commit();
}

void TDataBaseDataModule::DeleteCity(int cityId, int rowVersion) {
    // The city row and all of its link rows are removed in one transaction. The versioned delete
    // runs first.
    TDatabaseTransaction transaction(*m_engine);
    DeleteVersioned(VersionedTables::City, cityId, rowVersion);
    Execute(QStringLiteral("DELETE FROM tblCountry_x_City WHERE cityid=?"), {cityId});
    transaction.Commit();
}

void TDataBaseDataModule::GetCities(TCityList& cities) {
    ReadRows(
        QStringLiteral("SELECT tblCity.cityid, tblCity.name, tblCity.abbreviation, "
                       "tblCity.localname, tblCity.visible, tblCountry.countryid, %1 FROM "
                       "(tblCity INNER JOIN tblCountry_x_City ON tblCity.cityid = "
                       "tblCountry_x_City.cityid) INNER JOIN tblCountry ON "
                       "tblCountry_x_City.countryid = tblCountry.countryid WHERE "
                       "tblCity.cityid = tblCountry_x_City.cityid "
                       "ORDER BY tblCity.cityid, tblCountry.countryid")
            .arg(History(QStringLiteral("tblCity"))),
        {}, cities, [](const TDatabaseQuery& query, TCityInformation& city) {
            // The columns come in the order cityid, name, abbreviation, localname and are
            // stored in the record's order: the city windows rely on the swap.
            city.cityid = query.Int(0);
            city.name = query.Text(1);
            city.localname = query.Text(2);
            city.abbreviation = query.Text(3);
            // visible is stored from the raw column value here, not through IsFlag.
            city.visible = query.Int(4);
            city.countryid = query.Int(5);
            ReadVersion(query, 6, city);
        });
}

void TDataBaseDataModule::GetCity(TCityInformation& city, int cityId) {
    // Unlike GetCities, this select returns name, localname and abbreviation in the record's own
    // order, so no swap is needed.
    ReadRow(
        QStringLiteral("SELECT tblCity.cityid, tblCity.name, tblCity.localname, "
                       "tblCity.abbreviation, tblCity.visible, tblCountry_x_City.countryid, %1 "
                       "FROM tblCity, tblCountry_x_City WHERE tblCity.cityid=? AND "
                       "tblCountry_x_City.cityid=tblCity.cityid ORDER BY "
                       "tblCountry_x_City.countryid")
            .arg(History(QStringLiteral("tblCity"))),
        {cityId}, city, [](const TDatabaseQuery& query, TCityInformation& row) {
            row.cityid = query.Int(0);
            row.name = query.Text(1);
            row.localname = query.Text(2);
            row.abbreviation = query.Text(3);
            row.visible = query.Int(4);
            // Version columns start at 6, after the six selected columns. countryid in column 5 is
            // not copied by this reader.
            ReadVersion(query, 6, row);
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
    // Counts the rows with this id before the full record is loaded.
    const int count =
        ReadCount(QStringLiteral("SELECT count(cityid) AS CityCount FROM tblCity WHERE cityid=? "),
                  {city.cityid});
    // Returns false when the id has no row.
    if (count <= 0)
        return false;
    TCityInformation stored;
    GetCity(stored, city.cityid);
    // Exactly one row must exist, and id, name and abbreviation must match; localname and visible
    // are not compared. Two rows with the same id make this false even if the loaded one matches.
    return count == 1 && stored.cityid == city.cityid && stored.name == city.name &&
           stored.abbreviation == city.abbreviation;
}

// ---------------------------------------------------------------- games, courts, states

void TDataBaseDataModule::AddGameType(const TGameTypeInformation& gameType) {
    Execute(QStringLiteral("INSERT INTO tblGameType(gametype, numberofperiods, periodtime, "
                           "removable, visible, color, points_win, points_draw, points_loss") +
                HistoryInsertColumns() + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?") +
                HistoryInsertPlaces() + QStringLiteral(")"),
            QVariantList{gameType.gametype, gameType.numberofperiods, gameType.periodtime,
                         Flag(gameType.removable), Flag(gameType.visible), gameType.color,
                         gameType.points_win, gameType.points_draw, gameType.points_loss} +
                HistoryValues());
}

void TDataBaseDataModule::UpdateGameType(int gameTypeId, const TGameTypeInformation& gameType) {
    UpdateVersioned(VersionedTables::GameType, gameTypeId,
                    QStringLiteral("gametype=?, numberofperiods=?, periodtime=?, removable=?, "
                                   "visible=?, color=?, points_win=?, points_draw=?, "
                                   "points_loss=?"),
                    {gameType.gametype, gameType.numberofperiods, gameType.periodtime,
                     Flag(gameType.removable), Flag(gameType.visible), gameType.color,
                     gameType.points_win, gameType.points_draw, gameType.points_loss},
                    gameType.row_version, gameType.gametype);
}

void TDataBaseDataModule::DeleteGameType(int gameTypeId, int rowVersion) {
    DeleteVersioned(VersionedTables::GameType, gameTypeId, rowVersion);
}

void TDataBaseDataModule::GetGameTypes(TGameTypeList* gameTypes) {
    // A null list pointer is ignored: nothing is read and nothing is cleared.
    if (!gameTypes)
        return;
    gameTypes->clear();
    ReadRows(GameTypeSelect(History()) + QStringLiteral(" ORDER BY gametypeid"), {}, *gameTypes,
             ReadGameTypeRow);
}

void TDataBaseDataModule::GetGameType(TGameTypeInformation& gameType, int gameTypeId) {
    ReadRow(GameTypeSelect(History()) + QStringLiteral(" WHERE gametypeid=? ORDER BY gametypeid"),
            {gameTypeId}, gameType, ReadGameTypeRow);
}

void TDataBaseDataModule::AddArenaCourt(const TArenaCourtInformation& court) {
    Execute(QStringLiteral("INSERT INTO tblArenaCourt(name, width, length, comment, rating") +
                HistoryInsertColumns() + QStringLiteral(") VALUES (?, ?, ?, ?, ?") +
                HistoryInsertPlaces() + QStringLiteral(")"),
            QVariantList{court.name, court.width, court.length, court.comment, court.rating} +
                HistoryValues());
}

// The id parameter is unused; court.courtid from the record selects the row.
void TDataBaseDataModule::UpdateArenaCourt(int /*courtId*/, const TArenaCourtInformation& court) {
    UpdateVersioned(VersionedTables::ArenaCourt, court.courtid,
                    QStringLiteral("name=?, width=?, length=?, comment=?, rating=?"),
                    {court.name, court.width, court.length, court.comment, court.rating},
                    court.row_version, court.name);
}

void TDataBaseDataModule::DeleteArenaCourt(int courtId, int rowVersion) {
    DeleteVersioned(VersionedTables::ArenaCourt, courtId, rowVersion);
}

void TDataBaseDataModule::GetArenaCourts(TArenaCourtList& courts) {
    courts.clear();
    ReadRows(ArenaCourtSelect(History()) + QStringLiteral(" ORDER BY courtid"), {}, courts,
             ReadArenaCourtRow);
}

void TDataBaseDataModule::GetArenaCourt(TArenaCourtInformation& court, int courtId) {
    ReadRow(ArenaCourtSelect(History()) + QStringLiteral(" WHERE courtid=? ORDER BY courtid"),
            {courtId}, court, ReadArenaCourtRow);
}

void TDataBaseDataModule::GetGameEventTypes(TGameEventTypeList& types) {
    types.clear();
    // The history columns are requested with the table name, as for the city queries, rather than
    // through the plain History().
    ReadRows(QStringLiteral("SELECT GameEventTypeid, name, gameeventtypecode, value, removable, "
                            "visible, color, %1 FROM tblGameEventType ORDER BY GameEventTypeid")
                 .arg(History(QStringLiteral("tblGameEventType"))),
             {}, types, [](const TDatabaseQuery& query, TGameEventTypeInformation& type) {
                 type.GameEventTypeid = query.Int(0);
                 type.name = query.Text(1);
                 type.gameeventtypecode = query.Text(2);
                 type.value = query.Int(3);
                 type.removable = IsFlag(query.Int(4));
                 type.visible = IsFlag(query.Int(5));
                 type.color = query.Text(6);
                 ReadVersion(query, 7, type);
             });
}

void TDataBaseDataModule::GetAmericanStates(TAmericanStateList& states) {
    // Only the long name is checked against the marker, so a state with 'RESERVED_STATE' only in
    // its short name is still listed. The list is not cleared first.
    ReadRows(
        QStringLiteral("SELECT americanstatesid, americanstatename_long, americanstatename_short, "
                       "statenumber, visible, capitalcity, %1 FROM tblAmericanState WHERE "
                       "americanstatename_long<>'RESERVED_STATE' ORDER BY americanstatesid")
            .arg(History(QStringLiteral("tblAmericanState"))),
        {}, states, [](const TDatabaseQuery& query, TAmericanState& state) {
            state.americanstatesid = query.Int(0);
            state.americanstatename_long = query.Text(1);
            state.americanstatename_short = query.Text(2);
            state.statenumber = query.Int(3);
            state.visible = IsFlag(query.Int(4));
            state.capitalcity = query.Int(5);
            ReadVersion(query, 6, state);
        });
}

void TDataBaseDataModule::AddCalendarEvent(const TCalenderEvent& event) {
    // No id is bound; the row holds the title, comment and start date followed by the history
    // columns.
    Execute(QStringLiteral("INSERT INTO tblCalenderEvent (title, comment, startdate") +
                HistoryInsertColumns() + QStringLiteral(") VALUES (?, ?, ?") +
                HistoryInsertPlaces() + QStringLiteral(")"),
            QVariantList{event.title, event.comment, event.startdate} + HistoryValues());
}

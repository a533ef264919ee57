/*
 * Lists, as compile-time constants, the tables whose rows carry row_version, changed_by and
 * changed_at. For each table it gives the key column, the columns that name a row, and the text
 * used when that name is gone. All gathers every entry into one array so code can walk the tables
 * in turn.
 */
#pragma once

#include <array>

// A table whose rows carry row_version, changed_by and changed_at: its key column, the
// columns that name a row to the user (joined with spaces), and what to call a row whose
// name is gone. All names are the program's own.
struct TVersionedTable {
    // The database name of the table; every entry here starts with tbl.
    const char* table;
    // The key column, spelled exactly as the table has it, mixed case included.
    const char* key;
    // A column list separated by comma and blank, so it can stand as written in a select list;
    // Player has two columns, every other entry one.
    const char* nameColumns;
    // Text that opens with "The" and stands for a row whose name columns give nothing, for example
    // "The court" for ArenaCourt.
    const char* kind;
};

namespace VersionedTables {

// Player is the only entry whose name comes from more than one column.
inline constexpr TVersionedTable Player{"tblPlayer", "playerid", "name_first, name_last",
                                        "The player"};
inline constexpr TVersionedTable Team{"tblTeam", "teamid", "teamname", "The team"};
inline constexpr TVersionedTable Club{"tblClub", "clubid", "name_official", "The club"};
inline constexpr TVersionedTable Contact{"tblContact", "contactid", "content", "The contact"};
inline constexpr TVersionedTable Picture{"tblPictures", "pictureid", "description",
                                         "The picture"};
inline constexpr TVersionedTable Country{"tblCountry", "countryid", "country_local",
                                         "The country"};
inline constexpr TVersionedTable City{"tblCity", "cityid", "name", "The city"};
inline constexpr TVersionedTable ContactType{"tblContactType", "contacttypeid", "usertypetext",
                                             "The contact type"};
inline constexpr TVersionedTable ContactLocation{"tblContactLocation", "contactlocationid",
                                                 "location", "The contact location"};
inline constexpr TVersionedTable GameType{"tblGameType", "gametypeid", "gametype",
                                          "The game type"};
inline constexpr TVersionedTable ArenaCourt{"tblArenaCourt", "courtid", "name", "The court"};
inline constexpr TVersionedTable GameEventType{"tblGameEventType", "GameEventTypeid", "name",
                                               "The game event type"};
inline constexpr TVersionedTable AmericanState{"tblAmericanState", "americanstatesid",
                                               "americanstatename_long", "The state"};
inline constexpr TVersionedTable CalenderEvent{"tblCalenderEvent", "calendereventid", "title",
                                               "The calendar event"};

// The type is deduced from the initializer as an array of 14 entries; a table defined above but
// not listed here is never seen by code that walks All.
inline constexpr std::array All = {Player,          Team,     Club,       Contact,
                                   Picture,         Country,  City,       ContactType,
                                   ContactLocation, GameType, ArenaCourt, GameEventType,
                                   AmericanState,   CalenderEvent};

} // namespace VersionedTables

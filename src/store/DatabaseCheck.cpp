/*
 * Decides whether an open database fits the program. An optional integrity query runs first. Then
 * each expected table's columns are compared with the columns the dialect's catalogue query lists,
 * and one refusal message is chosen from what is missing. ColumnsOf serves that comparison and is
 * also used on its own. ForeignObjects lists triggers and views, and Reason, IsLocked and
 * IsDiskFull turn a failure's message into a kind through the dialect. Refusals are raised through
 * the engine's ThrowError.
 */
#include "store/DatabaseCheck.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/SqlDialect.h"

#include <QSet>

#include <array>
#include <utility>

namespace {

// Every table and column the program's statements name. The version columns are not
// among them: a file made before rows carried versions gains them when it is opened.
using TTable = std::pair<const char*, const char*>;
// Each entry is a table name followed by its columns separated by spaces. Expected names are
// lowered before the comparison, so "GameEventTypeid" is looked for as "gameeventtypeid".
const std::array<TTable, 20> ProgramTables = {{
    {"tblPlayer",
     "playerid name_first name_middle name_last name_nick age_year age_month age_day "
     "address_street address_zipcode address_state address_city address_country "
     "player_position player_number gender currentlyactive default_teamid "
     "default_phonenumber default_emailaddress default_cellularphone default_picture "
     "timecreated"},
    {"tblTeam",
     "teamid teamname teamsubname gender founded_year founded_month founded_day "
     "currentlyactive color_shirtfront color_shirtback color_shortsfront color_shortsback "
     "teamtimestamp contact_default_phone contact_default_cellular contact_default_email "
     "contact_default_homepage"},
    {"tblClub",
     "clubid name_official name_abbreviation name_fan founded_year founded_month founded_day "
     "address_street address_zipcode address_city address_country address_state "
     "defaultphonenumber defaultcellularnumber defaultemailaddress defaulthomepage "
     "clubtimestamp"},
    {"tblContact", "contactid contacttypeid contactlocationid content comment created"},
    {"tblContactType", "contacttypeid internaltypetext usertypetext visible removable"},
    {"tblContactLocation", "contactlocationid location visible removable"},
    {"tblCountry",
     "countryid country_international country_local abbreviation_international "
     "abbreviation_local visible international_direct_dialing_code countrycode"},
    {"tblCity", "cityid name localname abbreviation visible created"},
    {"tblGameType",
     "gametypeid gametype numberofperiods periodtime removable visible color points_win "
     "points_draw points_loss"},
    {"tblArenaCourt", "courtid name width length comment rating"},
    {"tblGameEventType", "GameEventTypeid name gameeventtypecode value removable visible color"},
    {"tblAmericanState",
     "americanstatesid americanstatename_long americanstatename_short statenumber visible "
     "capitalcity"},
    {"tblCalenderEvent", "title comment startdate"},
    {"tblPictures",
     "pictureid originallocation description comment timestamp bigpreviewfilename "
     "smallpreviewfilename picture"},
    {"tblPlayer_x_Team", "teamid playerid"},
    {"tblPlayer_x_Contact", "playerid contactid"},
    {"tblTeam_x_Contact", "teamid contactid"},
    {"tblClub_x_Contact", "clubid contactid"},
    {"tblCountry_x_City", "cityid countryid"},
    {"tblPlayer_x_Picture", "playerid pictureid"},
}};

// The program makes the version table itself when it is missing; one that is there must
// fit its statements.
const TTable VersionTable = {
    "tblKIVVersion",
    "versionid version_major version_minor version_release version_build date_installed"};

// "tblClub.name_official" for each column of the table the file lacks; the table itself
// when it lacks it whole.
QStringList Missing(TDatabaseEngine& engine, const TTable& table, bool optional) {
    // No columns at all means the table is absent. A required table is then reported by its bare
    // name, and an optional one not at all. A table that is present reports each missing column as
    // "table.column".
    const QString name = QLatin1String(table.first);
    const QSet<QString> columns = TDatabaseCheck::ColumnsOf(engine, name);
    if (columns.isEmpty())
        return optional ? QStringList() : QStringList{name};
    QStringList missing;
    for (const QString& column :
         QString::fromLatin1(table.second).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!columns.contains(column.toLower()))
            missing << name + QLatin1Char('.') + column;
    return missing;
}

void Refuse(const QString& reason) {
    TDatabaseEngine::ThrowError(reason);
}

} // namespace

void TDatabaseCheck::Check(TDatabaseEngine& engine, bool readPages) {
    // Any result but "ok" is refused. A query that gives no row counts as the empty result, so it
    // is refused too.
    if (readPages) {
        // The first read: a file that is no database, or is held by another program,
        // fails here with the database's message.
        TDatabaseQuery query(engine, engine.Dialect().IntegrityCheck());
        const QString result = query.Next() ? query.Text(0) : QString();
        if (result != QLatin1String("ok"))
            Refuse(QStringLiteral("the file is damaged (database disk image is malformed: %1).")
                       .arg(result));
    }
    QStringList tables;
    QStringList columns;
    // Entries with a dot are missing columns; those without are missing tables.
    for (const TTable& table : ProgramTables)
        for (const QString& missing : Missing(engine, table, false))
            (missing.contains(QLatin1Char('.')) ? columns : tables) << missing;
    // The version table is optional: when absent it adds nothing, and when present it must have
    // all its columns.
    columns += Missing(engine, VersionTable, true);
    // Refusals go from broadest to narrowest. All 20 tables missing means another kind of file.
    // More than three missing names the first three and a count, so five missing reads "a, b, c
    // and 2 more". Fewer are all listed. Missing columns are reported only when every table is
    // there.
    if (tables.size() == int(ProgramTables.size()))
        Refuse(QStringLiteral("it is not a Palvane database (the program's tables are missing)."));
    if (tables.size() > 3)
        Refuse(QStringLiteral("it is not a Palvane database (no such table: %1 and %2 more).")
                   .arg(tables.mid(0, 3).join(QStringLiteral(", ")))
                   .arg(tables.size() - 3));
    if (!tables.isEmpty())
        Refuse(QStringLiteral("it is not a Palvane database (no such table: %1).")
                   .arg(tables.join(QStringLiteral(", "))));
    if (!columns.isEmpty())
        Refuse(QStringLiteral("it is not a Palvane database (no such column: %1).")
                   .arg(columns.join(QStringLiteral(", "))));
}

// Each row of the dialect's column query is one column, with its name in the first field; no rows
// leaves the set empty.
QSet<QString> TDatabaseCheck::ColumnsOf(TDatabaseEngine& engine, const QString& table) {
    QSet<QString> columns;
    TDatabaseQuery query(engine, engine.Dialect().ColumnsOfTable(), {table});
    while (query.Next())
        columns.insert(query.Text(0));
    return columns;
}

// Joins the first two fields of each row with a space, as in "trigger name".
QStringList TDatabaseCheck::ForeignObjects(TDatabaseEngine& engine) {
    QStringList objects;
    TDatabaseQuery query(engine, engine.Dialect().TriggersAndViews());
    while (query.Next())
        objects << query.Text(0) + QLatin1Char(' ') + query.Text(1);
    return objects;
}

bool TDatabaseCheck::IsLocked(const TSqlDialect& dialect, const QString& message) {
    return dialect.Classify(message) == TSqlDialect::TErrorKind::Locked;
}

bool TDatabaseCheck::IsDiskFull(const TSqlDialect& dialect, const QString& message) {
    return dialect.Classify(message) == TSqlDialect::TErrorKind::DiskFull;
}

// Messages that start with one of the program's own reason prefixes pass unchanged. The rest are
// worded by the dialect's classification, and Refused and Other keep the raw message.
QString TDatabaseCheck::Reason(const TSqlDialect& dialect, const QString& message) {
    // The program's own reasons, from Check and the file copies, are told as they are.
    for (const char* own : {"the file is damaged", "it is not a Palvane database", "it carries",
                            "the disk is full"})
        if (message.startsWith(QLatin1String(own)))
            return message;
    switch (dialect.Classify(message)) {
    case TSqlDialect::TErrorKind::Locked:
        return QStringLiteral("another program is using it. Close that program and try again.");
    case TSqlDialect::TErrorKind::Damaged:
        return QStringLiteral("the file is not a database or it is damaged (%1).").arg(message);
    case TSqlDialect::TErrorKind::DiskFull:
        return QStringLiteral("the disk is full.");
    case TSqlDialect::TErrorKind::Refused:
    case TSqlDialect::TErrorKind::Other:
        break;
    }
    return message;
}

// In ProgramTables order; the version table is not among them.
QStringList TDatabaseCheck::ProgramTableNames() {
    QStringList names;
    for (const TTable& table : ProgramTables)
        names << QLatin1String(table.first);
    return names;
}

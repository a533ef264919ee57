/*
 * Reads a file of players with separated values into the club's data in two modes. Check only
 * counts and lists what an import would do, and Import writes it all inside one whole transaction.
 * Each mode builds a TPass. Load caches the stored teams, countries, cities, players, contact
 * types and home location, and then Read turns each row into a TRow through ReadRow. Rows with
 * reasons are skipped; TakeRow resolves the rest into a team, a country, a city and either a new
 * player or an update of a known one. New players are added in bulk mode, while updates are queued
 * and written by FlushUpdates with bulk mode paused; SaveSkipped later writes the skipped rows out
 * again with their reasons.
 */
#include "exchange/PlayerCsvImport.h"

#include "exchange/CsvReader.h"
#include "exchange/CsvWriter.h"
#include "platform/PalvaneError.h"
#include "platform/SafeFileWriter.h"
#include "store/ClubStore.h"
#include "store/ContactStore.h"
#include "store/ReferenceStore.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <array>
#include <optional>

namespace {

using Fields = TCsvPlayerFields;

// Report throws this when the progress callback answers false; Check and Import catch it and mark
// their result as cancelled.
struct TCancelled {};

// How often the reading reports progress.
constexpr int kRowsPerReport = 256;
// Updates kept in memory before they are written.
constexpr size_t kUpdatesPerBatch = 1000;
// Both the pass's stamp for new teams, cities and countries and each contact's creation stamp use
// this format.
const QString kStampFormat = QStringLiteral("yyyy.MM.dd hh.mm.ss");

// A cell's text inside a reason, cut short.
QString Shown(const QString& text) {
    // A cell of 50 characters shows as a quote, its first 40 characters, "..." and a closing
    // quote; a cell of 40 or fewer is shown whole.
    return QLatin1Char('"') + (text.size() > 40 ? text.left(40) + QStringLiteral("...") : text) +
           QLatin1Char('"');
}

// One row of the file as the player it gives.
struct TRow {
    TPlayerInfo player;
    // Set for each field whose cell was not empty, even when its value was rejected; UpdatePlayer
    // replaces only these fields of a stored player.
    std::array<bool, Fields::FieldCount> given{};
    // Team, city and country stay as text here; TakeRow resolves them to ids.
    QString team;
    QString city;
    QString country;
    // A row with any reason is skipped, its reasons joined with "; ".
    QStringList reasons;
};

// Sets ok to false and returns 0 when the text is no integer or lies outside low..high; for
// example, "13" for a month (0..12) gives 0 with ok false.
int NumberCell(const QString& text, int low, int high, bool& ok) {
    const int value = text.toInt(&ok);
    ok = ok && value >= low && value <= high;
    return ok ? value : 0;
}

// Columns map to fields through options.fields by position, and cells beyond either list are
// ignored. An empty cell or an Ignore column leaves the field at its default and not given.
TRow ReadRow(const QStringList& cells, const TPlayerCsvImport::TOptions& options) {
    TRow row;
    TPlayerInfo& player = row.player;
    // Only a BirthDate column fills these; they are applied after the loop.
    int year = 0, month = 0, day = 0;
    for (qsizetype column = 0; column < cells.size() && column < options.fields.size();
         ++column) {
        const Fields::TField field = options.fields[column];
        const QString text = Fields::PlainText(cells[column]);
        if (field == Fields::Ignore || text.isEmpty())
            continue;
        row.given[field] = true;
        bool ok = true;
        switch (field) {
        case Fields::FirstName:
            player.name_first = text;
            break;
        case Fields::MiddleName:
            player.name_middle = text;
            break;
        case Fields::LastName:
            player.name_last = text;
            break;
        case Fields::NickName:
            player.name_nick = text;
            break;
        case Fields::Number:
            player.player_number = NumberCell(text, 0, 99999, ok);
            if (!ok)
                row.reasons += QStringLiteral("number %1 is not a number").arg(Shown(text));
            break;
        case Fields::Position:
            // PositionCode answers below zero for text it does not know; the position then falls
            // back to 0 and the row gets a reason.
            player.player_position = Fields::PositionCode(text);
            if (player.player_position < 0) {
                player.player_position = 0;
                row.reasons += QStringLiteral("unknown position %1").arg(Shown(text));
            }
            break;
        case Fields::Street:
            player.address_street = text;
            break;
        case Fields::ZipCode:
            player.address_zipcode = text;
            break;
        case Fields::State:
            player.address_state = text;
            break;
        case Fields::City:
            row.city = text;
            break;
        case Fields::Country:
            row.country = text;
            break;
        case Fields::Phone:
            player.default_phonenumber = text;
            break;
        case Fields::Mobile:
            player.default_cellularphone = text;
            break;
        case Fields::Email:
            player.default_emailaddress = text;
            break;
        case Fields::BirthDate:
            // Each case that is not handled below leaves year, month and day as ParseDate filled
            // them.
            switch (Fields::ParseDate(text, options.dateOrder, year, month, day)) {
            case Fields::DateBadFormat:
                row.reasons += QStringLiteral("birth date %1 is not written as yyyy-mm-dd, "
                                              "dd.mm.yyyy, dd/mm/yyyy or mm/dd/yyyy")
                                   .arg(Shown(text));
                break;
            case Fields::DateImpossible:
                row.reasons += QStringLiteral("birth date %1 is no date").arg(Shown(text));
                break;
            default:
                break;
            }
            break;
        // The grid writes 0 for a part it does not know.
        case Fields::BirthYear:
            player.age_year = NumberCell(text, 0, 9999, ok);
            if (!ok)
                row.reasons += QStringLiteral("year of birth %1 is no year").arg(Shown(text));
            break;
        case Fields::BirthMonth:
            player.age_month = NumberCell(text, 0, 12, ok);
            if (!ok)
                row.reasons += QStringLiteral("month of birth %1 is no month").arg(Shown(text));
            break;
        case Fields::BirthDay:
            player.age_day = NumberCell(text, 0, 31, ok);
            if (!ok)
                row.reasons += QStringLiteral("day of birth %1 is no day").arg(Shown(text));
            break;
        case Fields::Gender:
            // As with the position, an unknown gender falls back to 0 with a reason.
            player.gender = Fields::GenderCode(text);
            if (player.gender < 0) {
                player.gender = 0;
                row.reasons += QStringLiteral("unknown gender %1").arg(Shown(text));
            }
            break;
        case Fields::Team:
            row.team = text;
            break;
        case Fields::Ignore:
        case Fields::FieldCount:
            break;
        }
    }
    // A whole birth date with a year wins over separate year, month and day columns, whatever
    // their column order. Without one, the three parts are checked together only when none is 0,
    // so 2001, 2 and 30 give a reason while 2001, 2 and 0 pass as a day not known.
    if (year > 0) {
        player.age_year = year;
        player.age_month = month;
        player.age_day = day;
        row.given[Fields::BirthYear] = row.given[Fields::BirthMonth] =
            row.given[Fields::BirthDay] = true;
    } else if (player.age_year > 0 && player.age_month > 0 && player.age_day > 0 &&
               !QDate::isValid(player.age_year, player.age_month, player.age_day)) {
        row.reasons += QStringLiteral("birth date %1-%2-%3 is no date")
                           .arg(player.age_year)
                           .arg(player.age_month)
                           .arg(player.age_day);
    }
    // Prepended, so this reason comes first in the joined text.
    if (player.name_last.isEmpty())
        row.reasons.prepend(QStringLiteral("no last name"));
    return row;
}

// Two players count as the same when their folded first and last names and the three birth parts
// agree, for example a key ending in "2001-2-3"; middle name, nickname and the other fields play
// no part.
QString PlayerKey(const TPlayerInfo& player) {
    return Fields::Folded(player.name_first) + QLatin1Char('\n') +
           Fields::Folded(player.name_last) + QLatin1Char('\n') +
           QString::number(player.age_year) + QLatin1Char('-') +
           QString::number(player.age_month) + QLatin1Char('-') + QString::number(player.age_day);
}

// Opens the file for reading; EPalvaneError ("EFOpenError") when it cannot be.
void OpenForReading(QFile& file) {
    // EPalvaneError carries the file's name and Qt's error text; Check and Import let it pass to
    // their caller.
    if (!file.open(QIODevice::ReadOnly))
        throw EPalvaneError(QStringLiteral("The file %1 could not be opened: %2")
                                .arg(file.fileName(), file.errorString()),
                            QStringLiteral("EFOpenError"));
}

// Stored cities use the country id as countryKey, while TakeRow's list of new cities uses the
// folded country text, so the two kinds of key never meet.
QString CityKey(const QString& city, const QString& countryKey) {
    return Fields::Folded(city) + QLatin1Char('\n') + countryKey;
}

} // namespace

// One reading of the file, with what it needs to know of the data store.
class TPlayerCsvImport::TPass {
public:
    // The stamp is taken once, so every team and city created during one pass carries the same
    // stamp.
    TPass(TPlayerCsvImport& import, const TOptions& options, const TProgress& progress)
        : m_import(import), m_options(options), m_progress(progress),
          m_stampText(QDateTime::currentDateTime().toString(kStampFormat)) {}

    // Must run before Read. Each call refills the team, country and city caches, but it fills the
    // players only while none are cached.
    void Load();
    // Reads every row; with a summary it writes them, making the teams (when allowed),
    // countries and cities it does not find as it meets them; else it only counts into
    // the check.
    void Read(int fromPercent, int toPercent, TSummary* summary);
    // Writes the updates read since the last time, with their history.
    void FlushUpdates(bool more);

    // Filled by Read when it runs without a summary; Check returns it.
    TCheck check;

private:
    struct TStored {
        // AddPlayer's id during an import, so a later duplicate row in the file updates the player
        // just added.
        int playerId = 0; // 0 while only checking
        // The file row number, named when a later duplicate is skipped.
        int row = 0;      // its row in the file
    };
    // Several means a plain name matched more than one team and no full name matched.
    enum class TTeamMatch { Found, Unknown, Several };

    void Report(const TCsvReader& reader, qint64 size, int from, int to);
    TTeamMatch FindTeam(const QString& text, int& teamId) const;
    int FindCountry(const QString& text) const;
    int FindCity(const QString& city, int countryId, int& cityCountry) const;
    void TakeRow(const TRow& row, int fileRow, TSummary* summary);
    int AddPlayer(const TRow& row, int teamId, int cityId, int countryId);
    void RememberTeam(const QString& name, const QString& subname, int teamId);
    void RememberCountry(const QString& local, const QString& international, int countryId);
    void RememberCity(const QString& name, const QString& localName, int cityId, int countryId);
    int CreateTeam(const QString& text);
    int CreateCountry(const QString& text);
    int CreateCity(const QString& city, int countryId);
    void UpdatePlayer(int playerId, const TRow& row, int teamId, bool ownTeam, int cityId,
                      int countryId);
    void AddContact(int playerId, int typeId, const QString& content);
    void Skip(int fileRow, const QString& reason, TSummary* summary);
    // The time now as a contact's creation; written to the second, so made once a second.
    const QString& CreatedStamp();

    TPlayerCsvImport& m_import;
    const TOptions& m_options;
    const TProgress& m_progress;

    QHash<QString, int> m_teamsByFullName;    // folded "name/subname" (or "name")
    QHash<QString, QList<int>> m_teamsByName; // folded name
    QHash<QString, int> m_countries;          // folded local and international names
    QHash<QString, int> m_cities;             // CityKey with the country id
    QHash<QString, std::pair<int, int>> m_citiesByName; // folded name: city, its country
    QHash<QString, int> m_players;       // PlayerKey: the stored player's id
    QHash<QString, TStored> m_fromFile; // PlayerKey: the rows of this reading
    // Cities created without a country are filed under this country.
    int m_reservedCountry = -1;
    // Each of the three contact types stays -1 when the store has no such type, and contacts of
    // that type are then not written.
    int m_phoneType = -1;
    int m_mobileType = -1;
    int m_emailType = -1;
    // The location named "Home" when one exists, otherwise the first location listed.
    int m_homeLocation = -1;
    // Milliseconds added to the base creation time, so that the players added in one pass get
    // distinct creation times.
    int m_created = 0;
    // The second m_stamp was made for, so CreatedStamp formats the time again only when the second
    // changes.
    qint64 m_stampSecond = -1;
    QString m_stamp;

    // What the check did not find, in file order: the first spelling of each.
    QStringList m_newTeams;
    // Folded names with " / " made "/", so that one team spelled two ways is listed once.
    QSet<QString> m_newTeamKeys;
    QList<std::pair<QString, QString>> m_newCities; // name, country text
    QSet<QString> m_newCityKeys;
    QSet<QString> m_newCountryKeys;
    // A team created for one row is reused by later rows that name it the same way.
    QHash<QString, int> m_createdTeams; // by the key the rows look them up by

    // Duplicates that update a stored player, written a batch at a time while the history
    // records changes field by field, between the bulk adds.
    struct TUpdate {
        TRow row;
        int playerId = 0;
        // -1 when the row has no team cell, so UpdatePlayer leaves team membership alone.
        int teamId = -1;
        int cityId = -1;
        int countryId = -1;
    };
    std::vector<TUpdate> m_updates;
    QString m_stampText; // the creation stamp of new teams, cities and countries
};

void TPlayerCsvImport::TPass::Load() {
    // Teams, countries and cities are looked up by folded text; for each key, the first id
    // remembered is kept.
    TClubStore& club = m_import.m_club;
    TReferenceStore& reference = m_import.m_reference;
    m_teamsByFullName.clear();
    m_teamsByName.clear();
    TTeamList teams;
    club.GetTeams(teams);
    for (const auto& team : teams)
        RememberTeam(team->teamname, team->teamsubname, team->teamid);
    m_countries.clear();
    TCountryList countries;
    reference.GetCountries(countries);
    for (const auto& country : countries)
        RememberCountry(country->country_local, country->country_international,
                        country->countryid);
    // The reserved city is never remembered, so no row can match it by name.
    m_reservedCountry = reference.GetReservedCountryId();
    m_cities.clear();
    m_citiesByName.clear();
    TCityList cities;
    reference.GetCities(cities);
    const int reservedCity = reference.GetReservedCityId();
    for (const auto& city : cities)
        // GetCities hands the local name out as the abbreviation.
        if (city->cityid != reservedCity)
            RememberCity(city->name, city->abbreviation, city->cityid, city->countryid);
    // For stored players with the same key, the first in the list is the one that duplicates
    // match.
    if (m_players.isEmpty()) {
        TPlayerList players;
        club.GetPlayers(players);
        for (const auto& player : players) {
            const QString key = PlayerKey(*player);
            if (!m_players.contains(key))
                m_players.insert(key, player->playerid);
        }
    }
    TContactTypeList types;
    reference.GetContactTypes(types);
    // Contact types are recognised by their internal text only; a type that is missing leaves its
    // member at -1.
    for (const auto& type : types) {
        if (type->internaltypetext == QLatin1String("phone"))
            m_phoneType = type->contacttypeid;
        else if (type->internaltypetext == QLatin1String("cellularphone"))
            m_mobileType = type->contacttypeid;
        else if (type->internaltypetext == QLatin1String("e-mail"))
            m_emailType = type->contacttypeid;
    }
    TContactLocationList locations;
    reference.GetContactLocations(locations);
    for (const auto& location : locations)
        if (m_homeLocation < 0 || location->location == QLatin1String("Home"))
            m_homeLocation = location->contactlocationid;
}

// The full key is "name/subname", or the name alone when the subname is blank. Each team also
// joins the list for its name, so FindTeam can tell a unique name from a shared one. Two teams
// named Hawks with subnames A and B give two full keys and one name list of two ids, so a cell
// with just Hawks is Several.
void TPlayerCsvImport::TPass::RememberTeam(const QString& teamname, const QString& subname,
                                           int teamId) {
    const QString name = Fields::Folded(teamname);
    const QString full =
        subname.trimmed().isEmpty() ? name : name + QLatin1Char('/') + Fields::Folded(subname);
    if (!m_teamsByFullName.contains(full))
        m_teamsByFullName.insert(full, teamId);
    m_teamsByName[name].append(teamId);
}

// Both names become keys for the country; empty names are skipped, and a key already taken keeps
// its first country.
void TPlayerCsvImport::TPass::RememberCountry(const QString& local, const QString& international,
                                              int countryId) {
    for (const QString& name : {local, international})
        if (const QString key = Fields::Folded(name); !key.isEmpty() && !m_countries.contains(key))
            m_countries.insert(key, countryId);
}

// Each non-empty name is kept under its country, for rows that give one, and under the name alone,
// for rows that do not; in both maps the first city remembered wins.
void TPlayerCsvImport::TPass::RememberCity(const QString& name, const QString& localName,
                                           int cityId, int countryId) {
    for (const QString& text : {name, localName}) {
        const QString folded = Fields::Folded(text);
        if (folded.isEmpty())
            continue;
        const QString key = CityKey(text, QString::number(countryId));
        if (!m_cities.contains(key))
            m_cities.insert(key, cityId);
        if (!m_citiesByName.contains(folded))
            m_citiesByName.insert(folded, {cityId, countryId});
    }
}

// The text is split at its first slash and both parts are trimmed: "Hawks / B" gives the name
// Hawks and the subname B. The team is added as active with white colours and the pass's stamp,
// then remembered so that later rows find it.
int TPlayerCsvImport::TPass::CreateTeam(const QString& text) {
    TTeamInfo team;
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    team.teamname = (slash < 0 ? text : text.left(slash)).trimmed();
    team.teamsubname = slash < 0 ? QString() : text.mid(slash + 1).trimmed();
    team.currentlyactive = 1;
    team.color_shirtfront = team.color_shirtback = team.color_shortsfront =
        team.color_shortsback = QStringLiteral("clWhite");
    team.teamtimestamp = m_stampText;
    const int id = m_import.m_club.AddTeam(team);
    RememberTeam(team.teamname, team.teamsubname, id);
    return id;
}

// The file's text serves as both the local and the international name.
int TPlayerCsvImport::TPass::CreateCountry(const QString& text) {
    TCountryInformation record;
    record.country_local = record.country_international = text;
    record.visible = true;
    const int id = m_import.m_reference.AddCountry(record);
    RememberCountry(text, text, id);
    return id;
}

// A city without a country goes under the reserved country and is remembered with no local name.
int TPlayerCsvImport::TPass::CreateCity(const QString& city, int countryId) {
    TCityInformation record;
    record.name = city;
    record.visible = 1;
    record.created = m_stampText;
    if (countryId < 0)
        countryId = m_reservedCountry;
    const int id = m_import.m_reference.AddCity(record, countryId);
    RememberCity(city, QString(), id, countryId);
    return id;
}

void TPlayerCsvImport::TPass::Report(const TCsvReader& reader, qint64 size, int from, int to) {
    // Bytes read map linearly onto from..to. Reading 5,000 of 20,000 bytes with from 0 and to 100
    // gives 25; an empty file reports from, and the result never passes to.
    const int percent = size > 0 ? from + int((to - from) * reader.BytesRead() / size) : from;
    if (m_progress && !m_progress(qMin(percent, to)))
        throw TCancelled();
}

TPlayerCsvImport::TPass::TTeamMatch TPlayerCsvImport::TPass::FindTeam(const QString& text,
                                                                      int& teamId) const {
    QString key = Fields::Folded(text);
    // "Name / Subname" is written with spaces too.
    key.replace(QStringLiteral(" / "), QStringLiteral("/"));
    if (const auto full = m_teamsByFullName.constFind(key); full != m_teamsByFullName.cend()) {
        teamId = *full;
        return TTeamMatch::Found;
    }
    const QList<int> named = m_teamsByName.value(key);
    if (named.size() == 1) {
        teamId = named.front();
        return TTeamMatch::Found;
    }
    return named.isEmpty() ? TTeamMatch::Unknown : TTeamMatch::Several;
}

int TPlayerCsvImport::TPass::FindCountry(const QString& text) const {
    return m_countries.value(Fields::Folded(text), -1);
}

int TPlayerCsvImport::TPass::FindCity(const QString& city, int countryId,
                                      int& cityCountry) const {
    // With a known country the city is looked for only in that country. Without one, the first
    // city remembered under that name is taken, and its country is passed back through
    // cityCountry; both come out as -1 when there is none.
    if (countryId >= 0) {
        cityCountry = countryId;
        return m_cities.value(CityKey(city, QString::number(countryId)), -1);
    }
    const auto found = m_citiesByName.value(Fields::Folded(city), {-1, -1});
    cityCountry = found.second;
    return found.first;
}

// Skipped rows go to the summary during an import and to the check otherwise.
void TPlayerCsvImport::TPass::Skip(int fileRow, const QString& reason, TSummary* summary) {
    (summary ? summary->skipped : check.skipped).push_back({fileRow, reason});
}

void TPlayerCsvImport::TPass::Read(int fromPercent, int toPercent, TSummary* summary) {
    QFile file(m_options.fileName);
    OpenForReading(file);
    const qint64 size = file.size();
    m_fromFile.clear();
    if (summary)
        m_fromFile.reserve(check.rows); // the check counted them
    TCsvReader reader(file, m_options.format.separator, m_options.format.encoding);
    QStringList cells;
    // With captions the first row is read and dropped; a file with nothing after it returns
    // without a final report.
    if (m_options.captions && !reader.Next(cells))
        return;
    int rows = 0;
    while (reader.Next(cells)) {
        // The callback is asked every 256th data row, and the row count starts after the captions.
        if (++rows % kRowsPerReport == 0)
            Report(reader, size, fromPercent, toPercent);
        if (!summary)
            ++check.rows;
        const TRow row = ReadRow(cells, m_options);
        // Only Check counts how birth dates written with slashes could be read, so that the day
        // and month order can be chosen before importing.
        if (!summary)
            for (qsizetype column = 0; column < cells.size() && column < m_options.fields.size();
                 ++column)
                // Only a date written with slashes can be read in either order.
                if (m_options.fields[column] == Fields::BirthDate &&
                    cells[column].contains(QLatin1Char('/'))) {
                    bool dayFirst = false, monthFirst = false;
                    Fields::SlashOrders(Fields::PlainText(cells[column]), dayFirst, monthFirst);
                    int year = 0, month = 0, day = 0;
                    Fields::ParseDate(Fields::PlainText(cells[column]), Fields::DayFirst, year,
                                      month, day);
                    // A date is counted as either order only when both orders are possible and its
                    // two parts differ; a date such as 05/05/2001 reads the same both ways and is
                    // not counted.
                    if (dayFirst && monthFirst && month != day)
                        ++check.eitherOrder;
                    else if (dayFirst && !monthFirst)
                        ++check.dayFirstOnly;
                    else if (monthFirst && !dayFirst)
                        ++check.monthFirstOnly;
                }
        if (!row.reasons.isEmpty()) {
            // reader.Row() is the number SaveSkipped later matches when it writes the skipped rows
            // out again.
            Skip(reader.Row(), row.reasons.join(QStringLiteral("; ")), summary);
            continue;
        }
        TakeRow(row, reader.Row(), summary);
    }
    // Reports the end of the range after the last row.
    Report(reader, size, toPercent, toPercent);
}

void TPlayerCsvImport::TPass::TakeRow(const TRow& row, int fileRow, TSummary* summary) {
    // The chosen default team serves rows with an empty team cell; -1 means no team was chosen,
    // and such rows are skipped.
    int teamId = m_options.defaultTeamId;
    if (!row.team.isEmpty()) {
        switch (FindTeam(row.team, teamId)) {
        case TTeamMatch::Found:
            break;
        case TTeamMatch::Several:
            Skip(fileRow,
                 QStringLiteral("team %1 names several teams; write it as Name/Subname")
                     .arg(Shown(row.team)),
                 summary);
            return;
        case TTeamMatch::Unknown: {
            QString key = Fields::Folded(row.team);
            key.replace(QStringLiteral(" / "), QStringLiteral("/"));
            // An unknown team is listed once per key in both modes, before deciding whether rows
            // that name it may go on.
            if (!m_newTeamKeys.contains(key)) {
                m_newTeamKeys.insert(key);
                m_newTeams += row.team;
                check.unknownTeams += row.team;
            }
            if (!m_options.createTeams) {
                Skip(fileRow, QStringLiteral("unknown team %1").arg(Shown(row.team)), summary);
                return;
            }
            // During Check no team is created, so teamId stays -1; only Import creates the team.
            teamId = -1;
            if (summary) {
                const auto created = m_createdTeams.constFind(key);
                teamId = created != m_createdTeams.cend() ? *created : CreateTeam(row.team);
                m_createdTeams.insert(key, teamId);
            }
            break;
        }
        }
    } else if (teamId < 0) {
        Skip(fileRow, QStringLiteral("no team, and no team was chosen for such rows"), summary);
        return;
    }

    int countryId = -1;
    if (!row.country.isEmpty()) {
        // An import creates each unknown country, so only Check reaches the listing below, once
        // per folded text.
        countryId = FindCountry(row.country);
        if (countryId < 0 && summary)
            countryId = CreateCountry(row.country);
        if (countryId < 0 && !m_newCountryKeys.contains(Fields::Folded(row.country))) {
            m_newCountryKeys.insert(Fields::Folded(row.country));
            check.newCountries += row.country;
        }
    }
    int cityId = -1;
    if (!row.city.isEmpty()) {
        int cityCountry = -1;
        // A country that is new has no cities yet.
        if (row.country.isEmpty() || countryId >= 0)
            cityId = FindCity(row.city, countryId, cityCountry);
        if (cityId < 0 && summary) {
            cityId = CreateCity(row.city, countryId);
            // The created city's country is the reserved one when the row names no country.
            cityCountry = row.country.isEmpty() ? m_reservedCountry : countryId;
        }
        // A row without a country takes its city's country: a city found by name alone in country
        // 7 gives the player country 7.
        if (cityId >= 0 && row.country.isEmpty())
            countryId = cityCountry;
        // The key uses the folded country text, so one city in one country is listed once however
        // often it appears.
        const QString key = CityKey(row.city, Fields::Folded(row.country));
        if (cityId < 0 && !m_newCityKeys.contains(key)) {
            m_newCityKeys.insert(key);
            m_newCities.append({row.city, row.country});
            check.newCities += row.country.isEmpty()
                                   ? row.city
                                   : QStringLiteral("%1 (%2)").arg(row.city, row.country);
        }
    }
    const QString key = PlayerKey(row.player);
    const auto stored = m_players.constFind(key);
    const auto earlier = m_fromFile.constFind(key);
    // A row is a duplicate when its key matches a stored player or an earlier row of this reading.
    if (stored != m_players.cend() || earlier != m_fromFile.cend()) {
        if (!m_options.updateDuplicates) {
            Skip(fileRow,
                 stored != m_players.cend()
                     ? QStringLiteral("already stored (skipped)")
                     : QStringLiteral("the same player as row %1 (skipped)").arg(earlier->row),
                 summary);
            return;
        }
        if (summary) {
            // Updates are queued, not written, while bulk adding runs; the team is passed only
            // when the row named one.
            m_updates.push_back({row, stored != m_players.cend() ? *stored : earlier->playerId,
                                 row.team.isEmpty() ? -1 : teamId, cityId, countryId});
            if (m_updates.size() >= kUpdatesPerBatch)
                FlushUpdates(true);
            ++summary->updated;
        } else {
            ++check.toUpdate;
        }
        return;
    }
    if (summary) {
        // Remembered so that later rows with the same key count as duplicates; during Check the id
        // is 0.
        m_fromFile.insert(key, {AddPlayer(row, teamId, cityId, countryId), fileRow});
        ++summary->added;
    } else {
        m_fromFile.insert(key, {0, fileRow});
        ++check.toAdd;
    }
}

const QString& TPlayerCsvImport::TPass::CreatedStamp() {
    // All contacts made within one second share one string.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now / 1000 != m_stampSecond) {
        m_stampSecond = now / 1000;
        m_stamp = QDateTime::fromMSecsSinceEpoch(now).toString(kStampFormat);
    }
    return m_stamp;
}

void TPlayerCsvImport::TPass::AddContact(int playerId, int typeId, const QString& content) {
    // Nothing is written when the content is empty or the store lacks the contact type; contacts
    // always go to the home location.
    if (content.isEmpty() || typeId < 0)
        return;
    TContact contact;
    contact.contacttype = QString::number(typeId);
    contact.location = QString::number(m_homeLocation);
    contact.content = content;
    contact.created = CreatedStamp();
    m_import.m_contacts.AddOwnedContact(contact, playerId, TContactStore::PlayerOwner);
}

int TPlayerCsvImport::TPass::AddPlayer(const TRow& row, int teamId, int cityId, int countryId) {
    // City and country are stored as id text, or left empty when -1. The creation time is the base
    // plus a counter, so the third player added gets the base plus 2 ms. The base is the import's
    // m_created when valid and otherwise now.
    TPlayerInfo player = row.player;
    player.address_city = cityId >= 0 ? QString::number(cityId) : QString();
    player.address_country = countryId >= 0 ? QString::number(countryId) : QString();
    player.default_teamid = teamId;
    player.currentlyactive = 1;
    const QDateTime base =
        m_import.m_created.isValid() ? m_import.m_created : QDateTime::currentDateTime();
    player.timecreated = base.addMSecs(m_created++);
    QList<TClubStore::TNewContact> contacts;
    // Phone, mobile and email each become a contact when not empty and their type exists.
    for (const auto& [type, content] :
         {std::pair{m_phoneType, &player.default_phonenumber},
          std::pair{m_mobileType, &player.default_cellularphone},
          std::pair{m_emailType, &player.default_emailaddress}})
        if (!content->isEmpty() && type >= 0)
            contacts.append({type, m_homeLocation, *content, CreatedStamp()});
    return m_import.m_club.AddNewPlayer(player, teamId, contacts);
}

void TPlayerCsvImport::TPass::FlushUpdates(bool more) {
    // Bulk adding is ended so that the history records each update field by field, and it is begun
    // again only when more rows follow. Import passes false and ends bulk adding itself.
    if (m_updates.empty())
        return;
    TClubStore& club = m_import.m_club;
    club.EndBulkAdd();
    for (const TUpdate& update : m_updates)
        UpdatePlayer(update.playerId, update.row, update.teamId, update.teamId >= 0,
                     update.cityId, update.countryId);
    m_updates.clear();
    if (more)
        club.BeginBulkAdd();
}

void TPlayerCsvImport::TPass::UpdatePlayer(int playerId, const TRow& row, int teamId,
                                           bool ownTeam, int cityId, int countryId) {
    TClubStore& club = m_import.m_club;
    TPlayerList found;
    club.GetPlayersById({playerId}, found);
    // A player that is no longer found is passed over.
    if (found.empty())
        return;
    TPlayerInfo player = *found.front();
    const TPlayerInfo& given = row.player;
    // Only what the file gives replaces what is stored: an empty cell loses nothing.
    const auto take = [&row](Fields::TField field, auto& target, const auto& value) {
        if (row.given[field])
            target = value;
    };
    take(Fields::FirstName, player.name_first, given.name_first);
    take(Fields::MiddleName, player.name_middle, given.name_middle);
    take(Fields::LastName, player.name_last, given.name_last);
    take(Fields::NickName, player.name_nick, given.name_nick);
    take(Fields::Number, player.player_number, given.player_number);
    take(Fields::Position, player.player_position, given.player_position);
    take(Fields::Street, player.address_street, given.address_street);
    take(Fields::ZipCode, player.address_zipcode, given.address_zipcode);
    take(Fields::State, player.address_state, given.address_state);
    take(Fields::BirthYear, player.age_year, given.age_year);
    take(Fields::BirthMonth, player.age_month, given.age_month);
    take(Fields::BirthDay, player.age_day, given.age_day);
    take(Fields::Gender, player.gender, given.gender);
    // An empty city cell keeps the stored city; a city cell uses cityId, and -1 ends up empty. The
    // stored country is kept only when both the city and the country cells are empty; otherwise
    // countryId is used, which for a row giving only a city is that city's country.
    int storedCity = -1, storedCountry = -1;
    club.GetPlayerAddressIds(playerId, storedCity, storedCountry);
    player.address_city = QString::number(row.city.isEmpty() ? storedCity : cityId);
    player.address_country =
        QString::number(row.city.isEmpty() && row.country.isEmpty() ? storedCountry : countryId);
    // -1 from the stored or the resolved id means no address part.
    if (player.address_city == QLatin1String("-1"))
        player.address_city.clear();
    if (player.address_country == QLatin1String("-1"))
        player.address_country.clear();
    // A changed phone, mobile or email adds a new contact and becomes the player's default; a
    // value equal to the stored one adds nothing.
    const std::tuple<Fields::TField, int, QString*, QString> contacts[] = {
        {Fields::Phone, m_phoneType, &player.default_phonenumber, given.default_phonenumber},
        {Fields::Mobile, m_mobileType, &player.default_cellularphone, given.default_cellularphone},
        {Fields::Email, m_emailType, &player.default_emailaddress, given.default_emailaddress}};
    for (const auto& [field, type, stored, text] : contacts)
        if (row.given[field] && *stored != text) {
            AddContact(playerId, type, text);
            *stored = text;
        }
    // The player joins the row's team unless already a member; other memberships are left alone.
    if (ownTeam && teamId >= 0) {
        TTeamList teams;
        club.GetTeamsOfPlayer(playerId, teams);
        const bool member = std::any_of(teams.cbegin(), teams.cend(),
                                        [teamId](const auto& team) { return team->teamid == teamId; });
        if (!member)
            club.AddPlayerToTeam(teamId, playerId);
    }
    // The merged record is written last, after its contacts and team.
    club.UpdatePlayer(playerId, player);
}

TPlayerCsvImport::TPlayerCsvImport(TClubStore& club, TContactStore& contacts,
                                   TReferenceStore& reference)
    : m_club(club), m_contacts(contacts), m_reference(reference) {}

// Check writes nothing to the stores. A cancel keeps the counts reached so far and sets cancelled.
TPlayerCsvImport::TCheck TPlayerCsvImport::Check(const TOptions& options,
                                                 const TProgress& progress) {
    TPass pass(*this, options, progress);
    try {
        pass.Load();
        pass.Read(0, 100, nullptr);
    } catch (const TCancelled&) {
        pass.check.cancelled = true;
    }
    return pass.check;
}

// The whole reading runs in one transaction with bulk adding on. A cancel returns an empty summary
// with only cancelled set.
TPlayerCsvImport::TSummary TPlayerCsvImport::Import(const TOptions& options,
                                                    const TProgress& progress) {
    TSummary summary;
    try {
        m_club.RunInWholeTransaction([&] {
            // The new rows' history is written a line per row at the end, not by the
            // triggers row by row.
            m_club.BeginBulkAdd();
            TPass pass(*this, options, progress);
            pass.Load();
            pass.Read(0, 100, &summary);
            pass.FlushUpdates(false);
            m_club.EndBulkAdd();
        });
    } catch (const TCancelled&) {
        summary = TSummary();
        summary.cancelled = true;
    }
    return summary;
}

QByteArray TPlayerCsvImport::Sample(const QString& fileName) {
    QFile file(fileName);
    OpenForReading(file);
    // Gives the first TCsvFormat::SampleSize bytes, or fewer for a shorter file.
    return file.read(TCsvFormat::SampleSize);
}

QList<QStringList> TPlayerCsvImport::FirstRows(const QString& fileName, const TCsvFormat& format,
                                               int count) {
    QFile file(fileName);
    OpenForReading(file);
    TCsvReader reader(file, format.separator, format.encoding);
    QList<QStringList> rows;
    QStringList cells;
    // Caption rows are included, and at most count rows are read.
    while (rows.size() < count && reader.Next(cells))
        rows.append(cells);
    return rows;
}

// The source file is read again with the same format, and only the caption row and the rows listed
// as skipped are written. Each written row gets its reason as a last cell, and each row ends in
// CRLF. When one row number is listed twice, the later reason wins.
void TPlayerCsvImport::SaveSkipped(const TOptions& options,
                                   const std::vector<TSkippedRow>& skipped,
                                   const QString& target) {
    QHash<int, QString> reasons;
    for (const TSkippedRow& row : skipped)
        reasons.insert(row.row, row.reason);
    QFile file(options.fileName);
    OpenForReading(file);
    const QChar separator = QLatin1Char(options.format.separator);
    TSafeFileWriter writer(target);
    writer.Write(QByteArray("\xEF\xBB\xBF"));
    TCsvReader reader(file, options.format.separator, options.format.encoding);
    QStringList cells;
    while (reader.Next(cells)) {
        // With captions the first row is kept as the header, with a "Reason" column added.
        const bool captions = options.captions && reader.Row() == 1;
        if (!captions && !reasons.contains(reader.Row()))
            continue;
        cells += captions ? QStringLiteral("Reason") : reasons.value(reader.Row());
        writer.Write((TCsvWriter::Row(cells, separator) + QLatin1String("\r\n")).toUtf8());
    }
    // Nothing is committed until every row has been written.
    writer.Commit();
}

#include "store/DataBaseDataModule.h"

#include "app/Glo.h"
#include "app/Journal.h"
#include "app/KIVRegistry.h"
#include "platform/PalvaneError.h"
#include "app/Paths.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseStamp.h"
#include "platform/DatabaseTransaction.h"
#include "store/DatabaseHousekeeping.h"
#include "store/SqlText.h"

#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

const QString PlayerSelect = QStringLiteral(
    "SELECT tblPlayer.playerid, tblPlayer.name_first, tblPlayer.name_middle, "
    "tblPlayer.name_last, tblPlayer.name_nick, tblPlayer.age_year, tblPlayer.age_month, "
    "tblPlayer.age_day, tblPlayer.address_street, tblPlayer.address_zipcode, "
    "tblPlayer.address_state, tblPlayer.player_position, tblPlayer.player_number, "
    "tblPlayer.gender, tblPlayer.currentlyactive, tblPlayer.default_teamid, "
    "tblPlayer.default_phonenumber, tblPlayer.default_emailaddress, "
    "tblPlayer.default_cellularphone, tblPlayer.default_picture, tblCity.name, "
    "tblCountry.country_local, tblPlayer.timecreated FROM tblCountry INNER JOIN (tblCity "
    "INNER JOIN tblPlayer ON tblCity.cityid = tblPlayer.address_city) ON tblCountry.countryid "
    "= tblPlayer.address_country");

const QString TeamSelect = QStringLiteral(
    "SELECT teamid, teamname, teamsubname, gender, founded_year, founded_month, founded_day, "
    "currentlyactive, color_shirtfront, color_shirtback, color_shortsfront, color_shortsback, "
    "teamtimestamp, contact_default_phone, contact_default_cellular, contact_default_email, "
    "contact_default_homepage FROM tblTeam");

const QString ContactColumns = QStringLiteral(
    "SELECT c.contactid, c.content, c.comment, cl.location, ct.usertypetext, "
    "ct.internaltypetext FROM tblContact AS c, tblContactType AS ct, tblContactLocation AS cl");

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

const QString VersionInsert = QStringLiteral(
    "INSERT INTO tblKIVVersion (versionid, version_major, version_minor, version_release, "
    "version_build, date_installed ) VALUES (?, ?, ?, ?, ?, ? )");

int Flag(bool value) {
    return value ? 1 : 0;
}
bool IsFlag(int value) {
    return value == 1;
}

// The build number of VersionText: from two places after the first 'd' (of "Build") to
// just before the closing parenthesis.
QString BuildNumberText() {
    const QString text = VersionText();
    const qsizetype d = text.indexOf(QLatin1Char('d'));
    if (d < 0 || text.size() < d + 3)
        return QString();
    return text.mid(d + 2, text.size() - 1 - (d + 2));
}

template <class T> T& Append(TRecordList<T>& list) {
    list.push_back(std::make_unique<T>());
    return *list.back();
}

} // namespace

const QString TDataBaseDataModule::AddPlayerStatement = QStringLiteral(
    "INSERT INTO tblPlayer(playerid, name_first, name_middle, name_last, name_nick, age_year, "
    "age_month, age_day, address_street, address_zipcode, address_state, address_city, "
    "address_country, player_position, player_number, gender, currentlyactive, default_teamid, "
    "default_phonenumber, default_emailaddress, default_cellularphone, timecreated) VALUES (%d, "
    "%s, %s, %s, %s, %d, %d, %d, %s, %s, %s, %d, %d, %d, %d, %d, %d, %d, %s, %s, %s, %s)");

TDataBaseDataModule::TDataBaseDataModule() = default;
TDataBaseDataModule::~TDataBaseDataModule() = default;

// ---------------------------------------------------------------- connection and files

void TDataBaseDataModule::DataModuleCreate() {
    TDatabaseHousekeeping::SeedDataRoot(TPaths::DataRoot(), TPaths::ShareDir());
    const TKIVRegistry& registry = Glo().Registry();
    registry.WriteRoot(QString(), true);
    RunHouseKeeping();
    const QString root = TPaths::DataRoot();
    const QString active = registry.ReadActiveDatabase();
    if (!active.isEmpty() && QFileInfo(active).isFile())
        OpenDatabaseFile(active);
    else if (QFileInfo(root + QStringLiteral("Data/KIVDB.kiv")).isFile())
        OpenDatabaseFile(root + QStringLiteral("Data/KIVDB.kiv"));
    else
        OpenDatabaseFile(root + QStringLiteral("Data/Demo DB.kiv"));
}

void TDataBaseDataModule::OpenDatabaseFile(const QString& path) {
    CloseDatabase();
    m_engine.Open(path);
    Glo().Registry().WriteActiveDatabase(path);
    EnsureVersionTable();
    RecordProgramVersion();
}

void TDataBaseDataModule::CloseDatabase() {
    m_engine.Close();
}

bool TDataBaseDataModule::IsOpen() const {
    return m_engine.IsOpen();
}

QString TDataBaseDataModule::DatabaseFile() const {
    return m_engine.FilePath();
}

bool TDataBaseDataModule::IsActiveDatabase(const QString& path) const {
    return path == Glo().Registry().ReadActiveDatabase();
}

QString TDataBaseDataModule::BuildConnectionString(const QString& path) {
    return TDatabaseEngine::ConnectionString(path);
}

QString TDataBaseDataModule::MakeDatabaseFileName(const QString& path) {
    return TDatabaseHousekeeping::MakeDatabaseFileName(path);
}

int TDataBaseDataModule::NextUniqueId(const QString& table, const QString& column) {
    if (!TDatabaseEngine::IsPlainName(table) || !TDatabaseEngine::IsPlainName(column))
        TDatabaseEngine::ThrowError(
            QStringLiteral("Invalid table or column name: %1.%2").arg(table, column));
    return ReadLastInt(QStringLiteral("SELECT MAX(%1) AS uniqueID FROM %2").arg(column, table), {},
                       0) +
           1;
}

void TDataBaseDataModule::RunHouseKeeping() {
    TDatabaseHousekeeping::Run(TPaths::DataRoot(), Glo().Registry());
}

void TDataBaseDataModule::Execute(const QString& sql, const QVariantList& values) {
    m_engine.Execute(sql, values);
}

int TDataBaseDataModule::ReadLastInt(const QString& sql, const QVariantList& values, int fallback) {
    TDatabaseQuery query(m_engine, sql, values);
    int result = fallback;
    while (query.Next())
        result = query.Int(0);
    return result;
}

int TDataBaseDataModule::ReadCount(const QString& sql, const QVariantList& values) {
    return ReadLastInt(sql, values, 0);
}

// ---------------------------------------------------------------- version table

void TDataBaseDataModule::EnsureVersionTable() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString moment = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                           locale.toString(now.time(), QLocale::LongFormat);
    bool tableExists = true;
    try {
        TDatabaseQuery probe(
            m_engine,
            QStringLiteral("SELECT versionid, version_major, version_minor, version_release, "
                           "version_build, date_installed FROM tblKIVVersion WHERE "
                           "version_major=? AND version_minor=? AND version_release=?"),
            {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("4")});
    } catch (const EPalvaneError&) {
        tableExists = false;
    }
    if (tableExists && CountVersionRows(1, 0, 4) > 0)
        return; // nothing to write: a read-only database opens too
    TDatabaseTransaction transaction(m_engine);
    if (!tableExists)
        Execute(QStringLiteral("CREATE TABLE tblKIVVersion ( versionid INTEGER CONSTRAINT "
                               "PK_versionid PRIMARY KEY, version_major TEXT(4), version_minor "
                               "TEXT(4), version_release TEXT(4), version_build TEXT(4), "
                               "date_installed TEXT(32))"));
    InsertVersionRow(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("4"),
                     BuildNumberText(), moment);
    transaction.Commit();
}

int TDataBaseDataModule::ReadDatabaseVersion() {
    TDatabaseQuery query(
        m_engine,
        QStringLiteral("SELECT version_major, version_minor, version_release FROM tblKIVVersion"));
    int highest = 0;
    while (query.Next()) {
        const int version = (QString::number(query.Int(0)) + QString::number(query.Int(1)) +
                             QString::number(query.Int(2)))
                                .toInt();
        highest = qMax(highest, version);
    }
    return highest;
}

void TDataBaseDataModule::RecordProgramVersion() {
    if (ReadDatabaseVersion() < 105)
        InsertCurrentVersionRow();
}

void TDataBaseDataModule::InsertCurrentVersionRow() {
    QString text = VersionText();
    const QString major = text.section(QLatin1Char('.'), 0, 0);
    text.remove(text.indexOf(major + QLatin1Char('.'), 0, Qt::CaseInsensitive), major.size() + 1);
    const QString minor = text.section(QLatin1Char('.'), 0, 0);
    text.remove(text.indexOf(minor + QLatin1Char('.'), 0, Qt::CaseInsensitive), minor.size() + 1);
    const QString release = text.section(QLatin1Char('('), 0, 0).trimmed();
    InsertVersionRow(major, minor, release, BuildNumberText(),
                     TDatabaseStamp::FromDateTime(QDateTime::currentDateTime()));
}

int TDataBaseDataModule::CountVersionRows(int major, int minor, int release) {
    return ReadCount(QStringLiteral("SELECT count(versionid) AS VersionCount FROM tblKIVVersion "
                                    "WHERE version_major=? AND version_minor=? AND "
                                    "version_release=?"),
                     {QString::number(major), QString::number(minor), QString::number(release)});
}

void TDataBaseDataModule::InsertVersionRow(const QString& major, const QString& minor,
                                           const QString& release, const QString& build,
                                           const QString& moment) {
    TDatabaseTransaction transaction(m_engine);
    const int id = NextUniqueId(QStringLiteral("tblKIVVersion"), QStringLiteral("versionid"));
    Execute(VersionInsert, {id, major, minor, release, build, moment});
    transaction.Commit();
}

// ---------------------------------------------------------------- clubs, teams, players

int TDataBaseDataModule::IdOrReserved(const QString& text, bool city) {
    if (text.isEmpty())
        return city ? GetReservedCityId() : GetReservedCountryId();
    return TSqlText::ToInteger(text);
}

// The columns an add and an update of a player share, from name_first to
// default_cellularphone in the order of both statements.
QVariantList TDataBaseDataModule::PlayerValues(const TPlayerInfo& player, int city, int country) {
    return {player.name_first,
            player.name_middle,
            player.name_last,
            player.name_nick,
            player.age_year,
            player.age_month,
            player.age_day,
            player.address_street,
            player.address_zipcode,
            player.address_state,
            city,
            country,
            player.player_position,
            player.player_number,
            player.gender,
            player.currentlyactive,
            player.default_teamid,
            player.default_phonenumber,
            player.default_emailaddress,
            player.default_cellularphone};
}

int TDataBaseDataModule::AddPlayer(const TPlayerInfo& player) {
    WriteJournal(QStringLiteral("Adding player to database (new player)"), 2);
    const int city = IdOrReserved(player.address_city, true);
    const int country = IdOrReserved(player.address_country, false);
    const QString stamp = TDatabaseStamp::FromDateTime(player.timecreated);
    WriteJournal(QStringLiteral("TimeStamp: ") + stamp, 4);
    TDatabaseTransaction transaction(m_engine);
    const int id = NextUniqueId(QStringLiteral("tblPlayer"), QStringLiteral("playerid"));
    QVariantList values = {id};
    values += PlayerValues(player, city, country);
    values += stamp;
    WriteJournal(QStringLiteral("DB_QRY_ADD_PLAYER: ") + AddPlayerStatement, 4);
    WriteJournal(QStringLiteral("SQL:               ") +
                     TSqlText::WithLiterals(AddPlayerStatement, values),
                 4);
    Execute(TSqlText::Bound(AddPlayerStatement), values);
    transaction.Commit();
    WriteJournal(QStringLiteral("Player added to database (%1, %2)")
                     .arg(player.name_last, player.name_first),
                 3);
    return id;
}

// The columns an add and an update of a team share, from teamname to
// contact_default_homepage in the order of both statements.
QVariantList TDataBaseDataModule::TeamValues(const TTeamInfo& team) {
    return {team.teamname,
            team.teamsubname,
            team.gender,
            team.founded_year,
            team.founded_month,
            team.founded_day,
            team.currentlyactive,
            team.color_shirtfront,
            team.color_shirtback,
            team.color_shortsfront,
            team.color_shortsback,
            team.teamtimestamp,
            team.contact_default_phone,
            team.contact_default_cellular,
            team.contact_default_email,
            team.contact_default_homepage};
}

int TDataBaseDataModule::AddTeam(const TTeamInfo& team) {
    TDatabaseTransaction transaction(m_engine);
    const int id = NextUniqueId(QStringLiteral("tblTeam"), QStringLiteral("teamid"));
    Execute(QStringLiteral(
                "INSERT INTO tblTeam (teamid, teamname, teamsubname, gender, founded_year, "
                "founded_month, founded_day, currentlyactive, color_shirtfront, color_shirtback, "
                "color_shortsfront, color_shortsback, teamtimestamp, contact_default_phone, "
                "contact_default_cellular, contact_default_email, contact_default_homepage) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            QVariantList{id} + TeamValues(team));
    transaction.Commit();
    return id;
}

void TDataBaseDataModule::AddPlayerToTeam(int teamId, int playerId) {
    Execute(QStringLiteral("INSERT INTO tblPlayer_x_Team (teamid, playerid) VALUES (?, ?)"),
            {teamId, playerId});
}

int TDataBaseDataModule::AddClub(const TClubInfo& club) {
    const int city = IdOrReserved(club.address_city, true);
    const int country = IdOrReserved(club.address_country, false);
    TDatabaseTransaction transaction(m_engine);
    const int id = NextUniqueId(QStringLiteral("tblClub"), QStringLiteral("clubid"));
    Execute(QStringLiteral(
                "INSERT INTO tblClub (clubid, name_official, name_abbreviation, name_fan, "
                "founded_year, founded_month, founded_day, address_street, address_zipcode, "
                "address_city, address_country, address_state, defaultphonenumber, "
                "defaultcellularnumber, defaultemailaddress, defaulthomepage, clubtimestamp ) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
            {id, club.name_official, club.name_abbreviation, club.name_fan, club.founded_year,
             club.founded_month, club.founded_day, club.address_street, club.address_zipcode, city,
             country, 0, club.defaultphonenumber, club.defaultcellularnumber,
             club.defaultemailaddress, club.defaulthomepage, club.clubtimestamp});
    transaction.Commit();
    return id;
}

void TDataBaseDataModule::UpdatePlayer(int playerId, const TPlayerInfo& player) {
    const int city = TSqlText::ToInteger(player.address_city);
    const int country = TSqlText::ToInteger(player.address_country);
    Execute(QStringLiteral(
                "UPDATE tblPlayer SET name_first=?, name_middle=?, name_last=?, name_nick=?, "
                "age_year=?, age_month=?, age_day=?, address_street=?, address_zipcode=?, "
                "address_state=?, address_city=?, address_country=?, player_position=?, "
                "player_number=?, gender=?, currentlyactive=?, default_teamid=?, "
                "default_phonenumber=?, default_emailaddress=?, default_cellularphone=?, "
                "default_picture=? WHERE playerid=?"),
            PlayerValues(player, city, country) + QVariantList{player.default_picture, playerId});
}

void TDataBaseDataModule::UpdateTeam(int teamId, const TTeamInfo& team) {
    Execute(QStringLiteral(
                "UPDATE tblTeam SET teamid=?, teamname=?, teamsubname=?, gender=?, "
                "founded_year=?, founded_month=?, founded_day=?, currentlyactive=?, "
                "color_shirtfront=?, color_shirtback=?, color_shortsfront=?, color_shortsback=?, "
                "teamtimestamp=?, contact_default_phone=?, contact_default_cellular=?, "
                "contact_default_email=?, contact_default_homepage=? WHERE teamid=?"),
            QVariantList{teamId} + TeamValues(team) + QVariantList{teamId});
}

void TDataBaseDataModule::UpdateClub(int clubId, const TClubInfo& club) {
    const int city = TSqlText::ToInteger(club.address_city);
    const int country = TSqlText::ToInteger(club.address_country);
    Execute(QStringLiteral(
                "UPDATE tblClub SET clubid=?, name_official=?, name_abbreviation=?, name_fan=?, "
                "founded_year=?, founded_month=?, founded_day=?, address_street=?, "
                "address_zipcode=?, address_city=?, address_country=?, defaultphonenumber=?, "
                "defaultcellularnumber=?, defaultemailaddress=?, defaulthomepage=?, "
                "clubtimestamp=? WHERE clubid=?"),
            {clubId, club.name_official, club.name_abbreviation, club.name_fan, club.founded_year,
             club.founded_month, club.founded_day, club.address_street, club.address_zipcode, city,
             country, club.defaultphonenumber, club.defaultcellularnumber, club.defaultemailaddress,
             club.defaulthomepage, club.clubtimestamp, clubId});
}

void TDataBaseDataModule::SetTeamActive(int teamId, bool active) {
    Execute(QStringLiteral("UPDATE tblTeam SET currentlyactive=? WHERE teamid=?"),
            {Flag(active), teamId});
}

void TDataBaseDataModule::DeletePlayer(int playerId) {
    TDatabaseTransaction transaction(m_engine);
    Execute(QStringLiteral("DELETE FROM tblPlayer WHERE playerid=?"), {playerId});
    Execute(QStringLiteral("DELETE FROM tblPlayer_x_Team WHERE playerid=?"), {playerId});
    Execute(QStringLiteral("DELETE FROM tblPlayer_x_Contact WHERE playerid=?"), {playerId});
    transaction.Commit();
}

void TDataBaseDataModule::DeleteTeam(int teamId) {
    TDatabaseTransaction transaction(m_engine);
    Execute(QStringLiteral("DELETE FROM tblTeam WHERE teamid=?"), {teamId});
    Execute(QStringLiteral("DELETE FROM tblTeam_x_Contact WHERE teamid=?"), {teamId});
    Execute(QStringLiteral("DELETE FROM tblPlayer_x_Team WHERE teamid=?"), {teamId});
    transaction.Commit();
}

void TDataBaseDataModule::RemovePlayerFromTeam(int teamId, int playerId) {
    Execute(QStringLiteral("DELETE FROM tblPlayer_x_Team WHERE teamid=? AND playerid=?"),
            {teamId, playerId});
}

void TDataBaseDataModule::DeleteClub(int clubId) {
    TDatabaseTransaction transaction(m_engine);
    Execute(QStringLiteral("DELETE FROM tblClub WHERE clubid=?"), {clubId});
    Execute(QStringLiteral("DELETE FROM tblClub_x_Contact WHERE clubid=?"), {clubId});
    transaction.Commit();
}

void TDataBaseDataModule::GetClub(TClubInfo& club) {
    TDatabaseQuery query(
        m_engine,
        QStringLiteral(
            "SELECT tblClub.name_official, tblClub.clubid, tblClub.name_abbreviation, "
            "tblCity.localname, tblClub.name_fan, tblClub.founded_year, tblCountry.country_local, "
            "tblClub.founded_month, tblClub.founded_day, tblClub.address_street, "
            "tblClub.address_zipcode, tblClub.address_state, tblClub.defaultphonenumber, "
            "tblClub.defaultcellularnumber, tblClub.defaultemailaddress, tblClub.defaulthomepage "
            "FROM tblCountry INNER JOIN (tblClub INNER JOIN tblCity ON tblClub.address_city = "
            "tblCity.cityid) ON tblCountry.countryid = tblClub.address_country"));
    while (query.Next()) {
        club.name_official = query.Text(QStringLiteral("name_official"));
        club.clubid = query.Int(QStringLiteral("clubid"));
        club.name_abbreviation = query.Text(QStringLiteral("name_abbreviation"));
        club.address_city = query.Text(QStringLiteral("localname"));
        club.name_fan = query.Text(QStringLiteral("name_fan"));
        club.founded_year = query.Int(QStringLiteral("founded_year"));
        club.address_country = query.Text(QStringLiteral("country_local"));
        club.founded_month = query.Int(QStringLiteral("founded_month"));
        club.founded_day = query.Int(QStringLiteral("founded_day"));
        club.address_street = query.Text(QStringLiteral("address_street"));
        club.address_zipcode = query.Text(QStringLiteral("address_zipcode"));
        club.address_state = query.Text(QStringLiteral("address_state"));
        club.defaultphonenumber = query.Text(QStringLiteral("defaultphonenumber"));
        club.defaultcellularnumber = query.Text(QStringLiteral("defaultcellularnumber"));
        club.defaultemailaddress = query.Text(QStringLiteral("defaultemailaddress"));
        club.defaulthomepage = query.Text(QStringLiteral("defaulthomepage"));
    }
}

int TDataBaseDataModule::FindClubByTimestamp(const QString& stamp) {
    return ReadLastInt(QStringLiteral("SELECT clubid FROM tblClub WHERE clubtimestamp=?"), {stamp},
                       0);
}

int TDataBaseDataModule::CountClubs() {
    return ReadCount(QStringLiteral("SELECT count(tblClub.clubid) AS ClubCount FROM tblClub"), {});
}

int TDataBaseDataModule::CountTeams() {
    return ReadCount(QStringLiteral("SELECT count(teamid) AS TeamCount FROM tblTeam"), {});
}

void TDataBaseDataModule::ReadTeamRow(const TDatabaseQuery& query, TTeamInfo& team) {
    team.teamid = query.Int(0);
    team.teamname = query.Text(1);
    team.teamsubname = query.Text(2);
    team.gender = query.Int(3);
    team.founded_year = query.Int(4);
    team.founded_month = query.Int(5);
    team.founded_day = query.Int(6);
    team.currentlyactive = query.Int(7);
    team.color_shirtfront = query.Text(8);
    team.color_shirtback = query.Text(9);
    team.color_shortsfront = query.Text(10);
    team.color_shortsback = query.Text(11);
    team.teamtimestamp = query.Text(12);
    team.contact_default_phone = query.Text(13);
    team.contact_default_cellular = query.Text(14);
    team.contact_default_email = query.Text(15);
    team.contact_default_homepage = query.Text(16);
}

void TDataBaseDataModule::GetTeams(TTeamList& teams) {
    TDatabaseQuery query(m_engine, TeamSelect);
    while (query.Next())
        ReadTeamRow(query, Append(teams));
}

void TDataBaseDataModule::GetTeam(int teamId, TTeamInfo& team) {
    TDatabaseQuery query(m_engine, TeamSelect + QStringLiteral(" WHERE teamid=?"), {teamId});
    while (query.Next())
        ReadTeamRow(query, team);
}

void TDataBaseDataModule::GetTeamsOfPlayer(int playerId, TTeamList& teams) {
    TDatabaseQuery query(
        m_engine,
        QStringLiteral(
            "SELECT tblTeam.teamname, tblTeam.teamsubname, tblTeam.currentlyactive, "
            "tblTeam.gender, tblTeam.founded_year, tblTeam.founded_month, tblTeam.founded_day, "
            "tblTeam.teamid FROM tblTeam INNER JOIN (tblPlayer INNER JOIN tblPlayer_x_Team ON "
            "tblPlayer.playerid = tblPlayer_x_Team.playerid) ON tblTeam.teamid = "
            "tblPlayer_x_Team.teamid WHERE (((tblPlayer.playerid)=?))"),
        {playerId});
    while (query.Next()) {
        TTeamInfo& team = Append(teams);
        team.teamname = query.Text(0);
        team.teamsubname = query.Text(1);
        team.currentlyactive = query.Int(2);
        team.gender = query.Int(3);
        team.founded_year = query.Int(4);
        team.founded_month = query.Int(5);
        team.founded_day = query.Int(6);
        team.teamid = query.Int(7);
    }
}

int TDataBaseDataModule::CountPlayers() {
    return ReadCount(QStringLiteral("SELECT count(playerid) AS PlayerCount FROM tblPlayer"), {});
}

int TDataBaseDataModule::CountPlayersOfTeam(int teamId) {
    return ReadCount(QStringLiteral("SELECT count(playerid) AS PlayerCount FROM tblPlayer WHERE "
                                    "default_teamid=?"),
                     {teamId});
}

bool TDataBaseDataModule::TeamHasNoPlayers(int teamId) {
    return CountPlayersOfTeam(teamId) < 1;
}

bool TDataBaseDataModule::PlayerExists(int playerId) {
    return ReadCount(QStringLiteral("SELECT count(playerid) AS playercount FROM tblPlayer WHERE "
                                    "playerid=?"),
                     {playerId}) == 1;
}

void TDataBaseDataModule::ReadPlayerRow(const TDatabaseQuery& query, TPlayerInfo& player) {
    player.playerid = query.Int(0);
    // Names, cities and countries repeat over many players: those rows share one string.
    player.SetNameGroup(QString(), query.SharedText(1), query.SharedText(2), query.SharedText(3),
                        query.SharedText(4), QString());
    player.SetDateGroup(query.Int(5), query.Int(6), query.Int(7));
    player.SetAddressGroup(query.Text(8), query.Text(9), query.Text(10), query.SharedText(20),
                           query.SharedText(21));
    player.player_position = query.Int(11);
    player.player_number = query.Int(12);
    player.gender = query.Int(13);
    player.currentlyactive = query.Int(14);
    player.default_teamid = query.Int(15);
    player.default_phonenumber = query.Text(16);
    player.default_emailaddress = query.Text(17);
    player.default_cellularphone = query.Text(18);
    player.default_picture = query.Text(19);
    player.timecreated = query.DateTime(22);
}

void TDataBaseDataModule::ReadPlayers(const QString& sql, const QVariantList& values,
                                      TPlayerList& players) {
    TDatabaseQuery query(m_engine, sql, values);
    while (query.Next())
        ReadPlayerRow(query, Append(players));
}

void TDataBaseDataModule::GetPlayers(TPlayerList& players) {
    players.clear();
    ReadPlayers(PlayerSelect, {}, players);
}

void TDataBaseDataModule::GetPlayersOfDefaultTeams(const QList<int>& teamIds,
                                                   TPlayerList& players) {
    // Bound in slices: an engine allows only so many values in one statement.
    constexpr int Slice = 500;
    const size_t first = players.size();
    for (int from = 0; from < teamIds.size(); from += Slice) {
        const QList<int> ids = teamIds.mid(from, Slice);
        QStringList marks;
        QVariantList values;
        for (int id : ids) {
            marks << QStringLiteral("?");
            values << id;
        }
        ReadPlayers(PlayerSelect + QStringLiteral(" WHERE tblPlayer.default_teamid IN (") +
                        marks.join(QStringLiteral(", ")) +
                        QStringLiteral(") ORDER BY tblPlayer.playerid"),
                    values, players);
    }
    if (teamIds.size() > Slice)
        std::stable_sort(players.begin() + std::ptrdiff_t(first), players.end(),
                         [](const auto& a, const auto& b) { return a->playerid < b->playerid; });
}

QList<int> TDataBaseDataModule::GetTeamsWithPlayers() {
    QList<int> ids;
    TDatabaseQuery query(m_engine,
                         QStringLiteral("SELECT teamid FROM tblTeam WHERE EXISTS (SELECT 1 FROM "
                                        "tblPlayer WHERE tblPlayer.default_teamid = "
                                        "tblTeam.teamid) ORDER BY teamid"));
    while (query.Next())
        ids << query.Int(0);
    return ids;
}

void TDataBaseDataModule::GetPlayer(int playerId, TPlayerInfo& player) {
    TPlayerList found;
    ReadPlayers(PlayerSelect + QStringLiteral(" WHERE playerid=?"), {playerId}, found);
    if (found.empty())
        return;
    const TPlayerInfo& row = *found.front();
    player.playerid = row.playerid;
    player.SetNameGroup(row.nametitle, row.name_first, row.name_middle, row.name_last,
                        row.name_nick, row.nameextra);
    player.SetDateGroup(row.age_year, row.age_month, row.age_day);
    player.SetAddressGroup(row.address_street, row.address_zipcode, row.address_state,
                           row.address_city, row.address_country);
    player.player_position = row.player_position;
    player.player_number = row.player_number;
    player.default_teamid = row.default_teamid;
    player.default_phonenumber = row.default_phonenumber;
    player.default_cellularphone = row.default_cellularphone;
    player.default_emailaddress = row.default_emailaddress;
    player.currentlyactive = row.currentlyactive;
    // Also copied, so that editing a player and saving it keeps them.
    player.gender = row.gender;
    player.default_picture = row.default_picture;
}

int TDataBaseDataModule::FindPlayerByTimestamp(const QDateTime& moment) {
    return ReadLastInt(QStringLiteral("SELECT tblPlayer.playerid FROM tblPlayer WHERE "
                                      "tblPlayer.timecreated=?"),
                       {TDatabaseStamp::FromDateTime(moment)}, 0);
}

void TDataBaseDataModule::GetPlayersByBirthMonth(int month, TPlayerList& players) {
    ReadPlayers(PlayerSelect + QStringLiteral(" WHERE age_month=? ORDER BY age_day"), {month},
                players);
}

int TDataBaseDataModule::FindTeamByTimestamp(const QString& stamp) {
    return ReadLastInt(QStringLiteral("SELECT teamid FROM tblTeam WHERE teamtimestamp=?"), {stamp},
                       0);
}

// ---------------------------------------------------------------- contacts and pictures

int TDataBaseDataModule::AddContact(const TContact& contact) {
    const int type = TSqlText::ToInteger(contact.contacttype);
    const int location = TSqlText::ToInteger(contact.location);
    TDatabaseTransaction transaction(m_engine);
    const int id = NextUniqueId(QStringLiteral("tblContact"), QStringLiteral("contactid"));
    Execute(QStringLiteral("INSERT INTO tblContact (contactid, contacttypeid, contactlocationid, "
                           "content, comment, created ) VALUES (?, ?, ?, ?, ?, ? )"),
            {id, type, location, contact.content, contact.comment, contact.created});
    transaction.Commit();
    return id;
}

void TDataBaseDataModule::LinkContact(int ownerId, int contactId, int ownerKind) {
    QString sql;
    switch (ownerKind) {
    case PlayerOwner:
        sql =
            QStringLiteral("INSERT INTO tblPlayer_x_Contact (playerid, contactid) VALUES (?, ? )");
        break;
    case TeamOwner:
        sql = QStringLiteral("INSERT INTO tblTeam_x_Contact (teamid, contactid) VALUES (?, ? )");
        break;
    case ClubOwner:
        sql = QStringLiteral("INSERT INTO tblClub_x_Contact (clubid, contactid) VALUES (?, ? )");
        break;
    default:
        TDatabaseEngine::ThrowError(QStringLiteral("Unknown contact owner kind %1").arg(ownerKind));
    }
    Execute(sql, {ownerId, contactId});
}

void TDataBaseDataModule::UpdateContact(int contactId, const TContact& contact) {
    const int location = TSqlText::ToInteger(contact.location);
    const int type = TSqlText::ToInteger(contact.contacttype);
    Execute(QStringLiteral("UPDATE tblContact SET content=?, comment=?, contactlocationid=?, "
                           "contacttypeid=? WHERE contactid=?"),
            {contact.content, contact.comment, location, type, contactId});
}

void TDataBaseDataModule::DeleteContactOf(const QString& linkSql, int ownerId, int contactId) {
    TDatabaseTransaction transaction(m_engine);
    Execute(linkSql, {ownerId, contactId});
    Execute(QStringLiteral("DELETE FROM tblContact WHERE contactid=?"), {contactId});
    transaction.Commit();
}

void TDataBaseDataModule::DeletePlayerContact(int playerId, int contactId) {
    DeleteContactOf(
        QStringLiteral("DELETE FROM tblPlayer_x_Contact WHERE playerid=? AND contactid=?"),
        playerId, contactId);
}

void TDataBaseDataModule::DeleteTeamContact(int teamId, int contactId) {
    DeleteContactOf(QStringLiteral("DELETE FROM tblTeam_x_Contact WHERE teamid=? AND contactid=?"),
                    teamId, contactId);
}

void TDataBaseDataModule::DeleteClubContact(int clubId, int contactId) {
    DeleteContactOf(QStringLiteral("DELETE FROM tblClub_x_Contact WHERE clubid=? AND contactid=?"),
                    clubId, contactId);
}

int TDataBaseDataModule::AddPicture(QIODevice& picture, const QString& originalLocation,
                                    const QString& smallPreviewFileName,
                                    const QString& bigPreviewFileName, const QString& comment,
                                    const QString& description) {
    const QByteArray bytes = picture.readAll();
    const QString moment =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh.mm.ss"));
    TDatabaseTransaction transaction(m_engine);
    const int id = NextUniqueId(QStringLiteral("tblPictures"), QStringLiteral("pictureid"));
    m_engine.AppendRow(QStringLiteral("tblPictures"),
                       {{QStringLiteral("pictureid"), id},
                        {QStringLiteral("originallocation"), originalLocation},
                        {QStringLiteral("description"), description},
                        {QStringLiteral("comment"), comment},
                        {QStringLiteral("timestamp"), moment},
                        {QStringLiteral("bigpreviewfilename"), bigPreviewFileName},
                        {QStringLiteral("smallpreviewfilename"), smallPreviewFileName},
                        {QStringLiteral("picture"), bytes}});
    transaction.Commit();
    return id;
}

void TDataBaseDataModule::AddPictureToPlayer(int playerId, int pictureId) {
    Execute(QStringLiteral("INSERT INTO tblPlayer_x_Picture (playerid, pictureid) VALUES (?, ?)"),
            {playerId, pictureId});
}

void TDataBaseDataModule::DeletePlayerPicture(int playerId, int pictureId) {
    TDatabaseTransaction transaction(m_engine);
    Execute(QStringLiteral("DELETE FROM tblPlayer_x_Picture WHERE playerid=? AND pictureid=?"),
            {playerId, pictureId});
    Execute(QStringLiteral("DELETE FROM tblPictures WHERE pictureid=?"), {pictureId});
    transaction.Commit();
}

void TDataBaseDataModule::GetContact(int contactId, TContact& contact) {
    TDatabaseQuery query(m_engine,
                         ContactColumns +
                             QStringLiteral(" WHERE c.contactid = ? AND c.contacttypeid = "
                                            "ct.contacttypeid AND c.contactlocationid = "
                                            "cl.contactlocationid"),
                         {contactId});
    while (query.Next()) {
        contact.contactid = query.Int(QStringLiteral("contactid"));
        contact.contacttypetext = query.Text(QStringLiteral("usertypetext"));
        contact.contacttype = query.Text(QStringLiteral("internaltypetext"));
        contact.location = query.Text(QStringLiteral("location"));
        contact.content = query.Text(QStringLiteral("content"));
        contact.comment = query.Text(QStringLiteral("comment"));
    }
}

int TDataBaseDataModule::FindContact(const TContact& contact) {
    const int type = TSqlText::ToInteger(contact.contacttype);
    const int location = TSqlText::ToInteger(contact.location);
    TDatabaseQuery query(
        m_engine,
        QStringLiteral("SELECT c.contactid, c.contacttypeid, c.contactlocationid, c.content, "
                       "c.comment, c.created FROM tblContact AS c WHERE c.contacttypeid = ? AND "
                       "c.contactlocationid = ? AND c.content = ? AND c.comment = ? AND "
                       "c.created  = ?"),
        {type, location, contact.content, contact.comment, contact.created});
    int id = -1;
    while (query.Next())
        id = query.Int(QStringLiteral("contactid"));
    return id;
}

void TDataBaseDataModule::ReadContacts(const QString& sql, int ownerId, TContactList& contacts,
                                       bool reversed) {
    contacts.clear();
    TDatabaseQuery query(m_engine, sql, {ownerId});
    const int idColumn = query.IndexOf(QStringLiteral("contactid"));
    const int contentColumn = query.IndexOf(QStringLiteral("content"));
    const int commentColumn = query.IndexOf(QStringLiteral("comment"));
    const int locationColumn = query.IndexOf(QStringLiteral("location"));
    const int userColumn = query.IndexOf(QStringLiteral("usertypetext"));
    const int internalColumn = query.IndexOf(QStringLiteral("internaltypetext"));
    while (query.Next()) {
        TContact& contact = Append(contacts);
        contact.contactid = query.Int(idColumn);
        contact.content = query.Text(contentColumn);
        contact.comment = query.Text(commentColumn);
        contact.location = query.Text(locationColumn);
        contact.contacttype = query.Text(reversed ? userColumn : internalColumn);
        contact.contacttypetext = query.Text(reversed ? internalColumn : userColumn);
    }
}

void TDataBaseDataModule::GetPlayerContacts(int playerId, TContactList& contacts) {
    ReadContacts(ContactColumns +
                     QStringLiteral(", tblPlayer_x_Contact AS pc WHERE pc.playerid = ? AND "
                                    "pc.contactid = c.contactid AND c.contacttypeid = "
                                    "ct.contacttypeid AND c.contactlocationid = "
                                    "cl.contactlocationid"),
                 playerId, contacts, true);
}

void TDataBaseDataModule::GetTeamContacts(int teamId, TContactList& contacts) {
    ReadContacts(ContactColumns +
                     QStringLiteral(", tblTeam_x_Contact AS tc WHERE tc.teamid = ? AND "
                                    "tc.contactid = c.contactid AND c.contacttypeid = "
                                    "ct.contacttypeid AND c.contactlocationid = "
                                    "cl.contactlocationid"),
                 teamId, contacts, false);
}

void TDataBaseDataModule::GetClubContacts(int clubId, TContactList& contacts) {
    ReadContacts(ContactColumns +
                     QStringLiteral(", tblClub_x_Contact AS tc WHERE tc.clubid = ? AND "
                                    "tc.contactid = c.contactid AND c.contacttypeid = "
                                    "ct.contacttypeid AND c.contactlocationid = "
                                    "cl.contactlocationid"),
                 clubId, contacts, false);
}

void TDataBaseDataModule::GetPlayerPictures(int playerId, TPictureList& pictures) {
    pictures.clear();
    TDatabaseQuery query(
        m_engine,
        QStringLiteral("SELECT tblPictures.pictureid, tblPictures.originallocation, "
                       "tblPictures.description, tblPictures.comment, "
                       "tblPictures.bigpreviewfilename, tblPictures.smallpreviewfilename FROM "
                       "tblPictures INNER JOIN tblPlayer_x_Picture ON tblPictures.pictureid = "
                       "tblPlayer_x_Picture.pictureid WHERE (((tblPlayer_x_Picture.playerid)=?))"),
        {playerId});
    while (query.Next()) {
        TPictureInformation& picture = Append(pictures);
        picture.pictureid = query.Int(0);
        picture.originallocation = query.Text(1);
        picture.description = query.Text(2);
        picture.comment = query.Text(3);
        picture.bigpreviewfilename = query.Text(4);
        picture.smallpreviewfilename = query.Text(5);
    }
}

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

namespace {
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

void TDataBaseDataModule::GetContactTypes(TContactTypeList& types) {
    types.clear();
    TDatabaseQuery query(m_engine, ContactTypeSelect);
    while (query.Next())
        ReadContactTypeRow(query, Append(types));
}

void TDataBaseDataModule::GetContactType(int typeId, TContactType& type) {
    TDatabaseQuery query(m_engine, ContactTypeSelect + QStringLiteral(" WHERE contacttypeid=?"),
                         {typeId});
    while (query.Next())
        ReadContactTypeRow(query, type);
}

bool TDataBaseDataModule::ContactTypeIsUnused(int typeId) {
    return ReadCount(QStringLiteral("SELECT count(contacttypeid) AS contacttypecount FROM "
                                    "tblContact WHERE contacttypeid=?"),
                     {typeId}) == 0;
}

void TDataBaseDataModule::AddContactLocation(const TContactLocation& location) {
    TDatabaseTransaction transaction(m_engine);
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
    TDatabaseQuery query(m_engine, ContactLocationSelect);
    while (query.Next())
        ReadContactLocationRow(query, Append(locations));
}

void TDataBaseDataModule::GetContactLocation(int locationId, TContactLocation& location) {
    TDatabaseQuery query(m_engine,
                         ContactLocationSelect + QStringLiteral(" WHERE contactlocationid=?"),
                         {locationId});
    while (query.Next())
        ReadContactLocationRow(query, location);
}

bool TDataBaseDataModule::ContactLocationIsUnused(int locationId) {
    return ReadCount(QStringLiteral("SELECT count(contactlocationid) AS ContactLocationCount "
                                    "FROM tblContact WHERE contactlocationid=?"),
                     {locationId}) == 0;
}

// ---------------------------------------------------------------- countries and cities

void TDataBaseDataModule::AddCountry(const TCountryInformation& country) {
    TDatabaseTransaction transaction(m_engine);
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
    TDatabaseQuery query(m_engine,
                         CountrySelect +
                             QStringLiteral(" WHERE country_international<>'RESERVED_COUNTRY' AND "
                                            "country_local<>'RESERVED_COUNTRY' AND "
                                            "abbreviation_international<>'RESERVED_COUNTRY' AND "
                                            "abbreviation_local<>'RESERVED_COUNTRY' "));
    while (query.Next())
        ReadCountryRow(query, Append(countries), false);
}

void TDataBaseDataModule::GetCountry(TCountryInformation& country, int countryId) {
    TDatabaseQuery query(m_engine, CountrySelect + QStringLiteral(" WHERE countryid=?"),
                         {countryId});
    while (query.Next())
        ReadCountryRow(query, country, true);
}

void TDataBaseDataModule::GetCountryName(int countryId, QString& name) {
    TDatabaseQuery query(m_engine,
                         QStringLiteral("SELECT country_local FROM tblCountry WHERE countryid=?"),
                         {countryId});
    while (query.Next())
        name = query.Text(0);
}

int TDataBaseDataModule::GetReservedCountryId() {
    return ReadLastInt(QStringLiteral("SELECT countryid FROM tblCountry WHERE "
                                      "country_international='RESERVED_COUNTRY' AND "
                                      "country_local='RESERVED_COUNTRY' AND "
                                      "abbreviation_international='RESERVED_COUNTRY' AND "
                                      "abbreviation_local='RESERVED_COUNTRY' "),
                       {}, -1);
}

bool TDataBaseDataModule::CountryIsUnused(int countryId) {
    const int players = ReadCount(QStringLiteral("SELECT count(address_country) AS CountryCount "
                                                 "FROM tblPlayer WHERE address_country=?"),
                                  {countryId});
    const int clubs = ReadCount(QStringLiteral("SELECT count(address_country) AS CountryCount "
                                               "FROM tblClub WHERE address_country=?"),
                                {countryId});
    return players == 0 && clubs == 0;
}

void TDataBaseDataModule::AddCity(const TCityInformation& city, int countryId) {
    TDatabaseTransaction transaction(m_engine);
    const int id = NextUniqueId(QStringLiteral("tblCity"), QStringLiteral("cityid"));
    Execute(QStringLiteral("INSERT INTO tblCity (cityid, name, localname, abbreviation, visible, "
                           "created ) VALUES (?, ?, ?, ?, ?, ?)"),
            {id, city.name, city.localname, city.abbreviation, city.visible, city.created});
    Execute(QStringLiteral("INSERT INTO tblCountry_x_City (cityid, countryid ) VALUES (?, ?)"),
            {id, countryId});
    transaction.Commit();
}

void TDataBaseDataModule::UpdateCity(int /*cityId*/, const TCityInformation& city) {
    TDatabaseTransaction transaction(m_engine);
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
    TDatabaseTransaction transaction(m_engine);
    Execute(QStringLiteral("DELETE FROM tblCity WHERE cityid=?"), {cityId});
    Execute(QStringLiteral("DELETE FROM tblCountry_x_City WHERE cityid=?"), {cityId});
    transaction.Commit();
}

void TDataBaseDataModule::GetCities(TCityList& cities) {
    TDatabaseQuery query(
        m_engine,
        QStringLiteral("SELECT tblCity.cityid, tblCity.name, tblCity.abbreviation, "
                       "tblCity.localname, tblCity.visible, tblCountry.countryid FROM (tblCity "
                       "INNER JOIN tblCountry_x_City ON tblCity.cityid = "
                       "tblCountry_x_City.cityid) INNER JOIN tblCountry ON "
                       "tblCountry_x_City.countryid = tblCountry.countryid WHERE "
                       "(((tblCity.cityid)=[tblCountry_x_City].[cityid]))"));
    while (query.Next()) {
        // The columns come in the order cityid, name, abbreviation, localname and are
        // stored in the record's order: the city windows rely on the swap.
        TCityInformation& city = Append(cities);
        city.cityid = query.Int(0);
        city.name = query.Text(1);
        city.localname = query.Text(2);
        city.abbreviation = query.Text(3);
        city.visible = query.Int(4);
        city.countryid = query.Int(5);
    }
}

void TDataBaseDataModule::GetCity(TCityInformation& city, int cityId) {
    TDatabaseQuery query(
        m_engine,
        QStringLiteral("SELECT tblCity.cityid, tblCity.name, tblCity.localname, "
                       "tblCity.abbreviation, tblCity.visible, tblCountry_x_City.countryid FROM "
                       "tblCity, tblCountry_x_City WHERE tblCity.cityid=? AND "
                       "tblCountry_x_City.cityid=tblCity.cityid"),
        {cityId});
    while (query.Next()) {
        city.cityid = query.Int(0);
        city.name = query.Text(1);
        city.localname = query.Text(2);
        city.abbreviation = query.Text(3);
        city.visible = query.Int(4);
    }
}

int TDataBaseDataModule::GetCountryOfCity(int cityId) {
    return ReadLastInt(QStringLiteral("SELECT countryid FROM tblCountry_x_City WHERE cityid=?"),
                       {cityId}, -1);
}

int TDataBaseDataModule::GetReservedCityId() {
    return ReadLastInt(QStringLiteral("SELECT cityid FROM tblCity WHERE name='RESERVED_CITY' AND "
                                      "localname='RESERVED_CITY' AND "
                                      "abbreviation='RESERVED_CITY'"),
                       {}, -1);
}

bool TDataBaseDataModule::CityIsUnused(int cityId) {
    const int players = ReadCount(QStringLiteral("SELECT count(address_city) AS CityCount FROM "
                                                 "tblPlayer WHERE address_city=?"),
                                  {cityId});
    const int clubs = ReadCount(QStringLiteral("SELECT count(address_city) AS CityCount FROM "
                                               "tblClub WHERE address_city=?"),
                                {cityId});
    return players == 0 && clubs == 0;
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
    TDatabaseQuery query(m_engine, GameTypeSelect);
    while (query.Next())
        ReadGameTypeRow(query, Append(*gameTypes));
}

void TDataBaseDataModule::GetGameType(TGameTypeInformation& gameType, int gameTypeId) {
    TDatabaseQuery query(m_engine, GameTypeSelect + QStringLiteral(" WHERE gametypeid=?"),
                         {gameTypeId});
    while (query.Next())
        ReadGameTypeRow(query, gameType);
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
    TDatabaseQuery query(m_engine, ArenaCourtSelect);
    while (query.Next())
        ReadArenaCourtRow(query, Append(courts));
}

void TDataBaseDataModule::GetArenaCourt(TArenaCourtInformation& court, int courtId) {
    TDatabaseQuery query(m_engine, ArenaCourtSelect + QStringLiteral(" WHERE courtid=?"),
                         {courtId});
    while (query.Next())
        ReadArenaCourtRow(query, court);
}

void TDataBaseDataModule::GetGameEventTypes(TGameEventTypeList& types) {
    types.clear();
    TDatabaseQuery query(m_engine,
                         QStringLiteral("SELECT GameEventTypeid, name, gameeventtypecode, value, "
                                        "removable, visible, color FROM tblGameEventType"));
    while (query.Next()) {
        TGameEventTypeInformation& type = Append(types);
        type.GameEventTypeid = query.Int(0);
        type.name = query.Text(1);
        type.gameeventtypecode = query.Text(2);
        type.value = query.Int(3);
        type.removable = IsFlag(query.Int(4));
        type.visible = IsFlag(query.Int(5));
        type.color = query.Text(6);
    }
}

void TDataBaseDataModule::GetAmericanStates(TAmericanStateList& states) {
    TDatabaseQuery query(
        m_engine,
        QStringLiteral("SELECT americanstatesid, americanstatename_long, americanstatename_short, "
                       "statenumber, visible, capitalcity FROM tblAmericanState WHERE "
                       "americanstatename_long<>'RESERVED_STATE' "));
    while (query.Next()) {
        TAmericanState& state = Append(states);
        state.americanstatesid = query.Int(0);
        state.americanstatename_long = query.Text(1);
        state.americanstatename_short = query.Text(2);
        state.statenumber = query.Int(3);
        state.visible = IsFlag(query.Int(4));
        state.capitalcity = query.Int(5);
    }
}

void TDataBaseDataModule::AddCalendarEvent(const TCalenderEvent& event) {
    Execute(
        QStringLiteral("INSERT INTO tblCalenderEvent (title, comment, startdate) VALUES (?, ?, ?)"),
        {event.title, event.comment, event.startdate});
}

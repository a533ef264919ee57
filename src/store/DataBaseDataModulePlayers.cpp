/*
 * Reads and writes player, team and club rows for TDataBaseDataModule. Each statement's SQL text
 * is built here and handed to the module's Execute, ReadRow, ReadRows and ForEachRow helpers, or
 * bound straight on the engine. AddPlayer, AddTeam and AddClub each open a TDatabaseTransaction,
 * draw an id from NextUniqueId and append the history columns, marks and values the module
 * supplies, so those three lists must grow together. Player reads share one SELECT whose column
 * positions ReadPlayerRow indexes, and team reads share another read by ReadTeamRow. Edits and
 * team and club deletes go through UpdateVersioned and DeleteVersioned with the record's row
 * version. AddNewPlayer either takes the ordinary calls or binds rows itself, caching the reserved
 * city and country ids in the module.
 */
#include "store/DataBaseDataModule.h"

#include "app/Journal.h"
#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseRow.h"
#include "platform/DatabaseStamp.h"
#include "platform/DatabaseTransaction.h"
#include "store/SqlText.h"

#include <QStringList>

#include <algorithm>

namespace {

// The player columns every player read takes, then the version columns (history).
QString PlayerSelect(const QString& history) {
    // ReadPlayerRow reads these columns by position: 0 to 19 come from tblPlayer, the city's name
    // is at 20, country_local at 21, timecreated at 22 and the history columns from 23 on. Both
    // joins are inner, so any read built on this text leaves out a player whose address_city or
    // address_country matches no row in tblCity or tblCountry.
    return QStringLiteral(
        "SELECT tblPlayer.playerid, tblPlayer.name_first, tblPlayer.name_middle, "
        "tblPlayer.name_last, tblPlayer.name_nick, tblPlayer.age_year, tblPlayer.age_month, "
        "tblPlayer.age_day, tblPlayer.address_street, tblPlayer.address_zipcode, "
        "tblPlayer.address_state, tblPlayer.player_position, tblPlayer.player_number, "
        "tblPlayer.gender, tblPlayer.currentlyactive, tblPlayer.default_teamid, "
        "tblPlayer.default_phonenumber, tblPlayer.default_emailaddress, "
        "tblPlayer.default_cellularphone, tblPlayer.default_picture, tblCity.name, "
        "tblCountry.country_local, tblPlayer.timecreated, %1 FROM tblCountry INNER JOIN (tblCity "
        "INNER JOIN tblPlayer ON tblCity.cityid = tblPlayer.address_city) ON tblCountry.countryid "
        "= tblPlayer.address_country")
        .arg(history);
}

QString TeamSelect(const QString& history) {
    // ReadTeamRow reads these by position, teamid at 0 through contact_default_homepage at 16,
    // then the history columns from 17. Callers append their own WHERE and ORDER BY after the
    // table name.
    return QStringLiteral(
        "SELECT teamid, teamname, teamsubname, gender, founded_year, founded_month, founded_day, "
        "currentlyactive, color_shirtfront, color_shirtback, color_shortsfront, color_shortsback, "
        "teamtimestamp, contact_default_phone, contact_default_cellular, contact_default_email, "
        "contact_default_homepage, %1 FROM tblTeam")
        .arg(history);
}

} // namespace

// Written with %d and %s marks rather than ?, so one text serves two uses: TSqlText::WithLiterals
// fills it with values for the journal, and AddPlayerSql makes the bound statement from it. Its 22
// columns take playerid, the 20 shared values of PlayerValues and the time stamp, in that order.
// default_picture is not among them.
const QString TDataBaseDataModule::AddPlayerStatement = QStringLiteral(
    "INSERT INTO tblPlayer(playerid, name_first, name_middle, name_last, name_nick, age_year, "
    "age_month, age_day, address_street, address_zipcode, address_state, address_city, "
    "address_country, player_position, player_number, gender, currentlyactive, default_teamid, "
    "default_phonenumber, default_emailaddress, default_cellularphone, timecreated) VALUES (%d, "
    "%s, %s, %s, %s, %d, %d, %d, %s, %s, %s, %d, %d, %d, %d, %d, %d, %d, %s, %s, %s, %s)");

// Every player read goes through this, so every player list gets the same columns and positions,
// with tblPlayer's own history columns at the end.
QString TDataBaseDataModule::PlayerColumns() const {
    return PlayerSelect(History(QStringLiteral("tblPlayer")));
}

// An empty text stands for no city or country and gets the id from GetReservedCityId or
// GetReservedCountryId, chosen by city. Any other text must already hold the id in digits, which
// TSqlText::ToInteger reads.
int TDataBaseDataModule::IdOrReserved(const QString& text, bool city) {
    if (text.isEmpty())
        return city ? GetReservedCityId() : GetReservedCountryId();
    return TSqlText::ToInteger(text);
}

// The columns an add and an update of a player share, from name_first to
// default_cellularphone in the order of both statements.
QVariantList TDataBaseDataModule::PlayerValues(const TPlayerInfo& player, int city, int country) {
    // Values are placed by position, so moving one entry shifts every later column. City and
    // country sit after address_state, which matches the INSERT and UpdatePlayer's SET list but
    // not the SELECT. The 20 values get the id in front and the stamp behind in AddPlayer, and
    // default_picture behind in UpdatePlayer.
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

// Adds one player in its own transaction, writing journal lines only when a journal exists, and
// returns the new playerid.
int TDataBaseDataModule::AddPlayer(const TPlayerInfo& player) {
    // The journal's lines are made only for a journal: an import adds players by the
    // hundred thousand.
    const bool journal = Journal() != nullptr;
    // journal is read once, so the literal SQL text for the journal is built only when it will be
    // written.
    if (journal)
        WriteJournal(QStringLiteral("Adding player to database (new player)"), 2);
    // City and country ids are resolved before the transaction opens, and an empty text becomes
    // the reserved id.
    const int city = IdOrReserved(player.address_city, true);
    const int country = IdOrReserved(player.address_country, false);
    // FindPlayerByTimestamp compares against this text, so both sides must come from
    // TDatabaseStamp::FromDateTime.
    const QString stamp = TDatabaseStamp::FromDateTime(player.timecreated);
    if (journal)
        WriteJournal(QStringLiteral("TimeStamp: ") + stamp, 4);
    // NextUniqueId is called inside the transaction, so the id is drawn and the row that takes it
    // is written before the single Commit.
    TDatabaseTransaction transaction(*m_engine);
    const int id = NextUniqueId(QStringLiteral("tblPlayer"), QStringLiteral("playerid"));
    // Order is id, then the 20 shared values, then the stamp: 22 values, one for each mark of
    // AddPlayerStatement.
    QVariantList values = {id};
    values += PlayerValues(player, city, country);
    values += stamp;
    if (journal) {
        // The journal gets the raw statement and the same 22 values written in as literals.
        // HistoryValues appear in neither line, though the executed statement carries them.
        WriteJournal(QStringLiteral("DB_QRY_ADD_PLAYER: ") + AddPlayerStatement, 4);
        WriteJournal(QStringLiteral("SQL:               ") +
                         TSqlText::WithLiterals(AddPlayerStatement, values),
                     4);
    }
    // AddPlayerSql extends the statement with the history columns and marks, so HistoryValues must
    // follow the 22 values here for the counts to match.
    Execute(AddPlayerSql(), values + HistoryValues());
    transaction.Commit();
    if (journal)
        WriteJournal(QStringLiteral("Player added to database (%1, %2)")
                         .arg(player.name_last, player.name_first),
                     3);
    // AddNewPlayer uses the returned id for the team link and the contact owners.
    return id;
}

// Adds a player with one team link and any number of contacts, and returns the new player's id.
int TDataBaseDataModule::AddNewPlayer(const TPlayerInfo& player, int teamId,
                                      const QList<TNewContact>& contacts) {
    // A server's ids come from its sequences, and a journal records every add: the
    // ordinary calls do both.
    if (IsServerDatabase() || Journal() != nullptr) {
        // The outer transaction encloses AddPlayer's own transaction, the team link and every
        // contact, and its Commit comes only after all of them.
        TDatabaseTransaction transaction(*m_engine);
        const int id = AddPlayer(player);
        AddPlayerToTeam(teamId, id);
        for (const TNewContact& added : contacts) {
            TContact contact;
            // TContact carries the type and location as text, so the numeric ids become decimal
            // strings; typeId 3 becomes "3".
            contact.contacttype = QString::number(added.typeId);
            contact.location = QString::number(added.locationId);
            contact.content = added.content;
            contact.created = added.created;
            // PlayerOwner makes the new player, by its id, the owner of each contact.
            AddOwnedContact(contact, id, PlayerOwner);
        }
        transaction.Commit();
        return id;
    }
    // Straight to the kept statements, without the history's triggers (BeginBulkAdd).
    static const QString TeamLink =
        QStringLiteral("INSERT INTO tblPlayer_x_Team (teamid, playerid) VALUES (?, ?)");
    // Function statics: built on the first call and shared by every later one.
    static const QString ContactLink =
        QStringLiteral("INSERT INTO tblPlayer_x_Contact (playerid, contactid) VALUES (?, ? )");
    // Index 0 is the contact insert without changed_by and changed_at, and index 1 is the insert
    // with them. m_rowVersions picks between them below, as it picks AddPlayerSql's cached text.
    static const QString AddContactSql[2] = {
        QStringLiteral("INSERT INTO tblContact (contactid, contacttypeid, contactlocationid, "
                       "content, comment, created) VALUES (?, ?, ?, ?, ?, ?)"),
        QStringLiteral("INSERT INTO tblContact (contactid, contacttypeid, contactlocationid, "
                       "content, comment, created, changed_by, changed_at) VALUES (?, ?, ?, ?, "
                       "?, ?, ?, ?)")};
    // -2 marks the reserved ids as not yet fetched. They are read once here and reused by every
    // later call on this route, because the lookup runs only while m_reservedCity still holds -2.
    if (m_reservedCity == -2) {
        m_reservedCity = GetReservedCityId();
        m_reservedCountry = GetReservedCountryId();
    }
    TDatabaseTransaction transaction(*m_engine);
    if (!m_bulkAdd)
        NoteEditor(); // for the triggers
    // As on the ordinary route, the player id and each contact id come from NextUniqueId inside
    // the open transaction.
    const int id = NextUniqueId(QStringLiteral("tblPlayer"), QStringLiteral("playerid"));
    const QString stamp = TDatabaseStamp::FromDateTime(player.timecreated);
    // Editor and change time are read once and written into the player row and every contact row
    // of this call when m_rowVersions is set.
    const QString editor = EditorName();
    const QString& changedAt = ChangedAt();
    // The empty string is bound to each contact's comment column.
    const QString none;
    TDatabaseRow row;
    // This row must match AddPlayerSql() mark for mark. It holds the same 22 values as AddPlayer
    // in the same order, with an empty city or country replaced by the cached reserved id, then
    // editor and change time when m_rowVersions is set.
    row << id << player.name_first << player.name_middle << player.name_last << player.name_nick
        << player.age_year << player.age_month << player.age_day << player.address_street
        << player.address_zipcode << player.address_state
        << (player.address_city.isEmpty() ? m_reservedCity : TSqlText::ToInteger(player.address_city))
        << (player.address_country.isEmpty() ? m_reservedCountry
                                             : TSqlText::ToInteger(player.address_country))
        << player.player_position << player.player_number << player.gender
        << player.currentlyactive << player.default_teamid << player.default_phonenumber
        << player.default_emailaddress << player.default_cellularphone << stamp;
    if (m_rowVersions)
        row << editor << changedAt;
    // ExecuteRow binds the TDatabaseRow on the engine itself rather than through Execute.
    m_engine->ExecuteRow(AddPlayerSql(), row);
    // teamId goes only into the link table. The row's default_teamid comes from the player record
    // and is not set from teamId.
    m_engine->ExecuteRow(TeamLink, TDatabaseRow() << teamId << id);
    for (const TNewContact& contact : contacts) {
        // Each contact gets its own id, then its tblContact row, then its link to the player, so
        // every link names a contact inserted just before it.
        const int contactId = NextUniqueId(QStringLiteral("tblContact"), QStringLiteral("contactid"));
        TDatabaseRow values;
        values << contactId << contact.typeId << contact.locationId << contact.content << none
               << contact.created;
        if (m_rowVersions)
            values << editor << changedAt;
        m_engine->ExecuteRow(AddContactSql[m_rowVersions ? 1 : 0], values);
        m_engine->ExecuteRow(ContactLink, TDatabaseRow() << id << contactId);
    }
    transaction.Commit();
    return id;
}

// Returns the player insert with the history columns added. It is built on first use and cached in
// one of two slots keyed by m_rowVersions, and the reference lives as long as the module. The
// cache holds only if HistoryInsertColumns and HistoryInsertPlaces give the same text for the same
// flag.
const QString& TDataBaseDataModule::AddPlayerSql() {
    QString& sql = m_addPlayerSql[m_rowVersions ? 1 : 0];
    if (sql.isEmpty()) {
        // The journal shows the player's own columns; who and when go in with them.
        sql = TSqlText::Bound(AddPlayerStatement);
        // The string "timecreated)" occurs once, at the end of the column list, so the history
        // columns land between timecreated and the closing parenthesis.
        sql.replace(QStringLiteral("timecreated)"),
                    QStringLiteral("timecreated") + HistoryInsertColumns() + QLatin1Char(')'));
        // chop(1) drops the parenthesis that closes VALUES, so the history marks can follow the
        // 22nd mark before a new one closes the list. "..., ?)" becomes "..., ?" plus the marks
        // plus ")".
        sql.chop(1);
        sql += HistoryInsertPlaces() + QLatin1Char(')');
    }
    return sql;
}

// The columns an add and an update of a team share, from teamname to
// contact_default_homepage in the order of both statements.
QVariantList TDataBaseDataModule::TeamValues(const TTeamInfo& team) {
    // Sixteen values in the order of both team statements. AddTeam puts the new id in front,
    // UpdateTeam the existing one, and neither includes the history.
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
    // The id is drawn and the row inserted in one transaction. The column list, the 17 marks and
    // the values each get their history part appended, in the same order.
    TDatabaseTransaction transaction(*m_engine);
    const int id = NextUniqueId(QStringLiteral("tblTeam"), QStringLiteral("teamid"));
    Execute(QStringLiteral(
                "INSERT INTO tblTeam (teamid, teamname, teamsubname, gender, founded_year, "
                "founded_month, founded_day, currentlyactive, color_shirtfront, color_shirtback, "
                "color_shortsfront, color_shortsback, teamtimestamp, contact_default_phone, "
                "contact_default_cellular, contact_default_email, contact_default_homepage") +
                HistoryInsertColumns() +
                QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?") +
                HistoryInsertPlaces() + QStringLiteral(")"),
            QVariantList{id} + TeamValues(team) + HistoryValues());
    transaction.Commit();
    return id;
}

// NoteEditor comes before the write, as on the bulk route, where it is there for the triggers.
// This method opens no transaction; called from AddNewPlayer it runs inside that one.
void TDataBaseDataModule::AddPlayerToTeam(int teamId, int playerId) {
    NoteEditor();
    Execute(QStringLiteral("INSERT INTO tblPlayer_x_Team (teamid, playerid) VALUES (?, ?)"),
            {teamId, playerId});
}

int TDataBaseDataModule::AddClub(const TClubInfo& club) {
    // As for players, an empty city or country becomes the reserved id.
    const int city = IdOrReserved(club.address_city, true);
    const int country = IdOrReserved(club.address_country, false);
    TDatabaseTransaction transaction(*m_engine);
    const int id = NextUniqueId(QStringLiteral("tblClub"), QStringLiteral("clubid"));
    // 17 columns and 17 marks come before the history part: clubid, 15 club fields and
    // clubtimestamp.
    Execute(QStringLiteral(
                "INSERT INTO tblClub (clubid, name_official, name_abbreviation, name_fan, "
                "founded_year, founded_month, founded_day, address_street, address_zipcode, "
                "address_city, address_country, address_state, defaultphonenumber, "
                "defaultcellularnumber, defaultemailaddress, defaulthomepage, clubtimestamp") +
                HistoryInsertColumns() +
                QStringLiteral(" ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?") +
                HistoryInsertPlaces() + QStringLiteral(" )"),
            QVariantList{id, club.name_official, club.name_abbreviation, club.name_fan,
                         club.founded_year, club.founded_month, club.founded_day,
                         club.address_street, club.address_zipcode, city, country, 0,
                         club.defaultphonenumber, club.defaultcellularnumber,
                         club.defaultemailaddress, club.defaulthomepage, club.clubtimestamp} +
                HistoryValues());
    transaction.Commit();
    return id;
}

void TDataBaseDataModule::UpdatePlayer(int playerId, const TPlayerInfo& player) {
    // Unlike the adds, an empty city or country text is not replaced by the reserved id; both go
    // through TSqlText::ToInteger as they are.
    const int city = TSqlText::ToInteger(player.address_city);
    const int country = TSqlText::ToInteger(player.address_country);
    // UpdateVersioned gets the SET list and its 21 values (the 20 shared ones plus
    // default_picture). It also gets the row version read with the record and the player's full
    // name.
    UpdateVersioned(VersionedTables::Player, playerId,
                    QStringLiteral(
                        "name_first=?, name_middle=?, name_last=?, name_nick=?, age_year=?, "
                        "age_month=?, age_day=?, address_street=?, address_zipcode=?, "
                        "address_state=?, address_city=?, address_country=?, player_position=?, "
                        "player_number=?, gender=?, currentlyactive=?, default_teamid=?, "
                        "default_phonenumber=?, default_emailaddress=?, default_cellularphone=?, "
                        "default_picture=?"),
                    PlayerValues(player, city, country) + QVariantList{player.default_picture},
                    player.row_version, player.FullName());
}

void TDataBaseDataModule::UpdateTeam(int teamId, const TTeamInfo& team) {
    // The SET list starts with teamid=? bound to teamId itself, so the 17 marks line up with
    // teamId followed by the 16 TeamValues.
    UpdateVersioned(VersionedTables::Team, teamId,
                    QStringLiteral(
                        "teamid=?, teamname=?, teamsubname=?, gender=?, founded_year=?, "
                        "founded_month=?, founded_day=?, currentlyactive=?, color_shirtfront=?, "
                        "color_shirtback=?, color_shortsfront=?, color_shortsback=?, "
                        "teamtimestamp=?, contact_default_phone=?, contact_default_cellular=?, "
                        "contact_default_email=?, contact_default_homepage=?"),
                    QVariantList{teamId} + TeamValues(team), team.row_version, team.teamname);
}

void TDataBaseDataModule::UpdateClub(int clubId, const TClubInfo& club) {
    const int city = TSqlText::ToInteger(club.address_city);
    const int country = TSqlText::ToInteger(club.address_country);
    // 16 marks and 16 values: clubid bound to clubId, then the club's fields. address_state is not
    // in this list, so an update leaves it as stored.
    UpdateVersioned(VersionedTables::Club, clubId,
                    QStringLiteral(
                        "clubid=?, name_official=?, name_abbreviation=?, name_fan=?, "
                        "founded_year=?, founded_month=?, founded_day=?, address_street=?, "
                        "address_zipcode=?, address_city=?, address_country=?, "
                        "defaultphonenumber=?, defaultcellularnumber=?, defaultemailaddress=?, "
                        "defaulthomepage=?, clubtimestamp=?"),
                    {clubId, club.name_official, club.name_abbreviation, club.name_fan,
                     club.founded_year, club.founded_month, club.founded_day,
                     club.address_street, club.address_zipcode, city, country,
                     club.defaultphonenumber, club.defaultcellularnumber,
                     club.defaultemailaddress, club.defaulthomepage, club.clubtimestamp},
                    club.row_version, club.name_official);
}

// Only currentlyactive is set, from Flag(active). Where the other updates pass the record's row
// version and name, this passes 0 and an empty name.
void TDataBaseDataModule::SetTeamActive(int teamId, bool active) {
    UpdateVersioned(VersionedTables::Team, teamId, QStringLiteral("currentlyactive=?"),
                    {Flag(active)}, 0, QString());
}

void TDataBaseDataModule::DeletePlayer(int playerId, int rowVersion) {
    // Kept in the recently deleted with his contacts, pictures and teams.
    DeletePlayerRows(playerId, rowVersion, true);
}

void TDataBaseDataModule::DeleteTeam(int teamId, int rowVersion) {
    // The trash copies and all deletes run in this one transaction and reach Commit together.
    TDatabaseTransaction transaction(*m_engine);
    NoteEditor();
    // The contact ids are read before the link rows are deleted, since afterwards no row would
    // lead to them.
    const QList<int> contactIds = ReadIds(
        QStringLiteral("SELECT contactid FROM tblTeam_x_Contact WHERE teamid = ? ORDER BY 1"),
        {teamId});
    // Rows are kept only when m_history is set and the team row still exists. Otherwise the team
    // and its links are deleted and its tblContact rows stay.
    const bool kept = m_history &&
                      ReadCount(QStringLiteral("SELECT count(*) FROM tblTeam WHERE teamid = ?"),
                                {teamId}) > 0;
    if (kept) {
        // Kept in the recently deleted with its contacts and members.
        QString name;
        ReadRow(QStringLiteral("SELECT teamname, teamsubname FROM tblTeam WHERE teamid = ? "
                               "ORDER BY teamid"),
                {teamId}, name, [](const TDatabaseQuery& query, QString& text) {
                    // Name and subname are joined with a space and trimmed, so "Lions" with an
                    // empty subname gives "Lions".
                    text = (query.Text(0) + QLatin1Char(' ') + query.Text(1)).trimmed();
                });
        // Every KeepRows call below files its copies under this one trash entry.
        const int trashId = NewTrashEntry(QStringLiteral("team"), teamId, name);
        const QString byTeam = QStringLiteral("teamid = ?");
        KeepRows(trashId, QStringLiteral("tblTeam"), byTeam, {teamId});
        KeepRows(trashId, QStringLiteral("tblTeam_x_Contact"), byTeam, {teamId});
        // This copy selects through tblTeam_x_Contact, so it must run while those links still
        // exist, before the deletes below.
        KeepRows(trashId, QStringLiteral("tblContact"),
                 QStringLiteral("contactid IN (SELECT contactid FROM tblTeam_x_Contact WHERE "
                                "teamid = ?)"),
                 {teamId});
        KeepRows(trashId, QStringLiteral("tblPlayer_x_Team"), byTeam, {teamId});
    }
    // The deletes come after the copies. The team row goes through DeleteVersioned with the
    // caller's row version, then the contact links and the player links are deleted.
    DeleteVersioned(VersionedTables::Team, teamId, rowVersion);
    Execute(QStringLiteral("DELETE FROM tblTeam_x_Contact WHERE teamid=?"), {teamId});
    Execute(QStringLiteral("DELETE FROM tblPlayer_x_Team WHERE teamid=?"), {teamId});
    // The ids read at the start are used here, because the links that named these contacts are
    // already gone.
    if (kept)
        for (int id : contactIds)
            Execute(QStringLiteral("DELETE FROM tblContact WHERE contactid=?"), {id});
    transaction.Commit();
}

void TDataBaseDataModule::RemovePlayerFromTeam(int teamId, int playerId) {
    // NoteEditor comes before the write. Only the one link row is removed; the player row,
    // including its default_teamid, is untouched.
    NoteEditor();
    Execute(QStringLiteral("DELETE FROM tblPlayer_x_Team WHERE teamid=? AND playerid=?"),
            {teamId, playerId});
}

void TDataBaseDataModule::DeleteClub(int clubId, int rowVersion) {
    // The club row and its contact links are deleted in one transaction. tblContact rows are not
    // deleted here.
    TDatabaseTransaction transaction(*m_engine);
    DeleteVersioned(VersionedTables::Club, clubId, rowVersion);
    Execute(QStringLiteral("DELETE FROM tblClub_x_Contact WHERE clubid=?"), {clubId});
    transaction.Commit();
}

void TDataBaseDataModule::GetClub(TClubInfo& club) {
    // Outer joins: a club whose city or country row is gone is still read whole, with
    // that name empty; an inner join would give no row, and an edit would then write an
    // empty club over it.
    ReadRow(
        QStringLiteral(
            "SELECT tblClub.name_official, tblClub.clubid, tblClub.name_abbreviation, "
            "tblCity.localname, tblClub.name_fan, tblClub.founded_year, tblCountry.country_local, "
            "tblClub.founded_month, tblClub.founded_day, tblClub.address_street, "
            "tblClub.address_zipcode, tblClub.address_state, tblClub.defaultphonenumber, "
            "tblClub.defaultcellularnumber, tblClub.defaultemailaddress, tblClub.defaulthomepage, "
            "%1 FROM (tblClub LEFT JOIN tblCity ON tblClub.address_city = tblCity.cityid) "
            "LEFT JOIN tblCountry ON tblCountry.countryid = tblClub.address_country "
            "ORDER BY tblClub.clubid")
            .arg(History(QStringLiteral("tblClub"))),
        {}, club, [](const TDatabaseQuery& query, TClubInfo& row) {
            // Columns are not in table order, so these positions must track the SELECT text:
            // name_official at 0, clubid at 1, city at 3, country at 6 and the history from 16.
            row.name_official = query.Text(0);
            row.clubid = query.Int(1);
            row.name_abbreviation = query.Text(2);
            row.address_city = query.Text(3); // the city's localname
            row.name_fan = query.Text(4);
            row.founded_year = query.Int(5);
            row.address_country = query.Text(6); // the country's country_local
            row.founded_month = query.Int(7);
            row.founded_day = query.Int(8);
            row.address_street = query.Text(9);
            row.address_zipcode = query.Text(10);
            row.address_state = query.Text(11);
            row.defaultphonenumber = query.Text(12);
            row.defaultcellularnumber = query.Text(13);
            row.defaultemailaddress = query.Text(14);
            row.defaulthomepage = query.Text(15);
            ReadHistory(query, 16, row);
        });
}

int TDataBaseDataModule::FindClubByTimestamp(const QString& stamp) {
    // The stamp is compared as text, and matching rows come in clubid order.
    return ReadLastInt(QStringLiteral("SELECT clubid FROM tblClub WHERE clubtimestamp=? "
                                      "ORDER BY clubid"),
                       {stamp}, 0);
}

QString TDataBaseDataModule::GetClubTimestamp(int clubId) {
    // stamp starts empty and only the row callback fills it.
    QString stamp;
    ReadRow(QStringLiteral("SELECT clubtimestamp FROM tblClub WHERE clubid=? ORDER BY clubid"),
            {clubId}, stamp,
            [](const TDatabaseQuery& query, QString& text) { text = query.Text(0); });
    return stamp;
}

int TDataBaseDataModule::CountClubs() {
    return ReadCount(QStringLiteral("SELECT count(tblClub.clubid) AS ClubCount FROM tblClub"), {});
}

int TDataBaseDataModule::CountTeams() {
    return ReadCount(QStringLiteral("SELECT count(teamid) AS TeamCount FROM tblTeam"), {});
}

// Reads one row of TeamSelect by position for both GetTeams and GetTeam, so any change to
// TeamSelect's column order must be made here too.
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
    ReadHistory(query, 17, team);
}

void TDataBaseDataModule::GetTeams(TTeamList& teams) {
    // Teams come back in teamid order, each filled by ReadTeamRow.
    ReadRows(TeamSelect(History(QStringLiteral("tblTeam"))) + QStringLiteral(" ORDER BY teamid"),
             {}, teams, ReadTeamRow);
}

void TDataBaseDataModule::GetTeam(int teamId, TTeamInfo& team) {
    // Same columns and reader as GetTeams, with one id bound.
    ReadRow(TeamSelect(History(QStringLiteral("tblTeam"))) +
                QStringLiteral(" WHERE teamid=? ORDER BY teamid"), {teamId}, team,
            ReadTeamRow);
}

void TDataBaseDataModule::GetTeamsOfPlayer(int playerId, TTeamList& teams) {
    ReadRows(
        QStringLiteral(
            "SELECT tblTeam.teamname, tblTeam.teamsubname, tblTeam.currentlyactive, "
            "tblTeam.gender, tblTeam.founded_year, tblTeam.founded_month, tblTeam.founded_day, "
            "tblTeam.teamid, %1 FROM tblTeam INNER JOIN (tblPlayer INNER JOIN tblPlayer_x_Team "
            "ON tblPlayer.playerid = tblPlayer_x_Team.playerid) ON tblTeam.teamid = "
            "tblPlayer_x_Team.teamid WHERE (((tblPlayer.playerid)=?)) ORDER BY tblTeam.teamid")
            .arg(History(QStringLiteral("tblTeam"))),
        {playerId}, teams, [](const TDatabaseQuery& query, TTeamInfo& team) {
            // Only eight team fields and the history are read, and the other fields keep their
            // initial values. Membership here comes from tblPlayer_x_Team, while
            // CountPlayersOfTeam and GetTeamsWithPlayers go by default_teamid.
            team.teamname = query.Text(0);
            team.teamsubname = query.Text(1);
            team.currentlyactive = query.Int(2);
            team.gender = query.Int(3);
            team.founded_year = query.Int(4);
            team.founded_month = query.Int(5);
            team.founded_day = query.Int(6);
            team.teamid = query.Int(7);
            ReadHistory(query, 8, team);
        });
}

int TDataBaseDataModule::CountPlayers() {
    // count(*) lets SQLite count the entries of its smallest index a page at a time, where
    // count(playerid) steps through every row: 45 ms against a few at 1,000,000 players.
    return ReadCount(QStringLiteral("SELECT count(*) AS PlayerCount FROM tblPlayer"), {});
}

int TDataBaseDataModule::CountPlayersOfTeam(int teamId) {
    // Counts by default_teamid, not tblPlayer_x_Team, so a player linked to the team but with
    // another default team is not counted.
    return ReadCount(QStringLiteral("SELECT count(playerid) AS PlayerCount FROM tblPlayer WHERE "
                                    "default_teamid=?"),
                     {teamId});
}

bool TDataBaseDataModule::TeamHasNoPlayers(int teamId) {
    // True for a count of 0, which includes a team id that no player names at all.
    return CountPlayersOfTeam(teamId) < 1;
}

bool TDataBaseDataModule::PlayerExists(int playerId) {
    // True only for a count of exactly 1.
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
    // address_city and address_country receive the joined city name and country text from 20 and
    // 21, not the ids stored in tblPlayer. Street, zip code and state come from 8 to 10.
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
    // timecreated is read from 22 and the history from 23, matching PlayerSelect.
    player.timecreated = query.DateTime(22);
    ReadHistory(query, 23, player);
}

void TDataBaseDataModule::ReadPlayers(const QString& sql, const QVariantList& values,
                                      TPlayerList& players) {
    // ReadRows adds each row filled by ReadPlayerRow to players; ReadPlayersWhereIn relies on
    // these rows being added after any already there.
    ReadRows(sql, values, players, ReadPlayerRow);
}

void TDataBaseDataModule::GetPlayers(TPlayerList& players) {
    // Only this read empties the list first; the other player reads add to what the caller passes.
    players.clear();
    if (ServerEngine()) {
        // A server sorts every row before it sends the first; sorted here, the rows arrive
        // while the first ones are being made into players.
        ReadPlayers(PlayerColumns(), {}, players);
        // Either branch ends in playerid order, so callers see the same order from a server engine
        // and a local one.
        std::sort(players.begin(), players.end(),
                  [](const auto& a, const auto& b) { return a->playerid < b->playerid; });
        return;
    }
    ReadPlayers(PlayerColumns() + QStringLiteral(" ORDER BY tblPlayer.playerid"), {}, players);
}

void TDataBaseDataModule::ReadPlayersWhereIn(const QString& column, const QList<int>& values,
                                             TPlayerList& players) {
    // Bound in slices: an engine allows only so many values in one statement.
    constexpr int Slice = 500;
    // Only the rows added by this call are sorted later, so anything already in players keeps its
    // place.
    const size_t first = players.size();
    // For example, 1,200 values give three statements with 500, 500 and 200 marks. No values give
    // no statement and leave players as it was.
    for (int from = 0; from < values.size(); from += Slice) {
        const QList<int> slice = values.mid(from, Slice);
        QStringList marks;
        QVariantList bound;
        for (int value : slice) {
            marks << QStringLiteral("?");
            bound << value;
        }
        // column is written into the text as given; only the values are bound.
        ReadPlayers(PlayerColumns() + QStringLiteral(" WHERE ") + column +
                        QStringLiteral(" IN (") +
                        marks.join(QStringLiteral(", ")) +
                        QStringLiteral(") ORDER BY tblPlayer.playerid"),
                    bound, players);
    }
    // Each slice comes back ordered, but only within itself, so more than one slice needs the
    // added part sorted by playerid. A single slice is already in order.
    if (values.size() > Slice)
        std::stable_sort(players.begin() + std::ptrdiff_t(first), players.end(),
                         [](const auto& a, const auto& b) { return a->playerid < b->playerid; });
}

void TDataBaseDataModule::GetPlayersOfDefaultTeams(const QList<int>& teamIds,
                                                   TPlayerList& players) {
    // Teams are matched by default_teamid, not by the link table.
    ReadPlayersWhereIn(QStringLiteral("tblPlayer.default_teamid"), teamIds, players);
}

void TDataBaseDataModule::GetPlayersById(const QList<int>& playerIds, TPlayerList& players) {
    // Duplicates are removed first, so no id is read in two slices and found holds each player at
    // most once.
    QList<int> distinct = playerIds;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    TPlayerList found;
    ReadPlayersWhereIn(QStringLiteral("tblPlayer.playerid"), distinct, found);
    // found is ordered by id: look each wanted id up there, in the order asked for.
    std::vector<size_t> picks;
    // usesLeft counts how often each found record is asked for. Ids not found are skipped, so
    // fewer players than ids can come back.
    std::vector<int> usesLeft(found.size(), 0);
    for (int id : playerIds) {
        // lower_bound needs found in ascending id order, which the ORDER BY and the sort in
        // ReadPlayersWhereIn give.
        const auto at = std::lower_bound(
            found.begin(), found.end(), id,
            [](const std::unique_ptr<TPlayerInfo>& player, int key) { return player->playerid < key; });
        if (at == found.end() || (*at)->playerid != id)
            continue;
        // For ids {7, 3, 7}, found is {3, 7}, picks is {1, 0, 1} and usesLeft is {1, 2}. The first
        // 7 drops its count to 1 and gets a copy, 3 drops to 0 and is moved, and the second 7
        // drops to 0 and is moved. Results are added after what players already holds.
        picks.push_back(size_t(at - found.begin()));
        ++usesLeft[picks.back()];
    }
    // A repeated id gets copies; its last use takes the record itself.
    for (size_t index : picks)
        players.push_back(--usesLeft[index] > 0 ? std::make_unique<TPlayerInfo>(*found[index])
                                                 : std::move(found[index]));
}

QList<int> TDataBaseDataModule::GetTeamsWithPlayers() {
    QList<int> ids;
    // A team counts when some player names it as default_teamid; a link in tblPlayer_x_Team alone
    // does not count.
    ForEachRow(QStringLiteral("SELECT teamid FROM tblTeam WHERE EXISTS (SELECT 1 FROM tblPlayer "
                              "WHERE tblPlayer.default_teamid = tblTeam.teamid) ORDER BY teamid"),
               {}, [&](const TDatabaseQuery& query) { ids << query.Int(0); });
    return ids;
}

void TDataBaseDataModule::GetPlayer(int playerId, TPlayerInfo& player) {
    TPlayerList found;
    // Read through the shared player SELECT, so a player whose city or country has no joined row
    // is not found either.
    ReadPlayers(PlayerColumns() +
                    QStringLiteral(" WHERE playerid=? ORDER BY tblPlayer.playerid"),
                {playerId}, found);
    // When no row is found, the caller's record is left exactly as passed.
    if (found.empty())
        return;
    const TPlayerInfo& row = *found.front();
    // Fields are copied one at a time into the caller's record; timecreated is not among them.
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
    player.row_version = row.row_version;
    player.changed_by = row.changed_by;
    player.changed_at = row.changed_at;
}

int TDataBaseDataModule::FindPlayerByTimestamp(const QDateTime& moment) {
    // The moment goes through the same FromDateTime as AddPlayer's stamp, so the compared text
    // matches the stored form.
    return ReadLastInt(QStringLiteral("SELECT tblPlayer.playerid FROM tblPlayer WHERE "
                                      "tblPlayer.timecreated=? ORDER BY tblPlayer.playerid"),
                       {TDatabaseStamp::FromDateTime(moment)}, 0);
}

void TDataBaseDataModule::GetPlayersByBirthMonth(int month, TPlayerList& players) {
    // Players of the month come ordered by day, then by id, and are added after what players
    // already holds.
    ReadPlayers(PlayerColumns() +
                    QStringLiteral(" WHERE age_month=? ORDER BY age_day, tblPlayer.playerid"),
                {month}, players);
}

void TDataBaseDataModule::GetPlayerBirthdays(TPlayerBirthdayList& players) {
    players.clear();
    // The same joins as GetPlayers, so the same players.
    ForEachRow(QStringLiteral(
                   "SELECT tblPlayer.playerid, tblPlayer.name_first, tblPlayer.name_last, "
                   "tblPlayer.age_year, tblPlayer.age_month, tblPlayer.age_day FROM tblCountry "
                   "INNER JOIN (tblCity INNER JOIN tblPlayer ON tblCity.cityid = "
                   "tblPlayer.address_city) ON tblCountry.countryid = tblPlayer.address_country "
                   "ORDER BY tblPlayer.playerid"),
               {}, [&](const TDatabaseQuery& query) {
                   // emplace_back creates each entry in place, and the names use SharedText as in
                   // ReadPlayerRow.
                   TPlayerBirthday& player = players.emplace_back();
                   player.playerid = query.Int(0);
                   player.name_first = query.SharedText(1);
                   player.name_last = query.SharedText(2);
                   // A part below 1 reads as not given, as in a whole record.
                   player.age_year = std::max(0, query.Int(3));
                   player.age_month = std::max(0, query.Int(4));
                   player.age_day = std::max(0, query.Int(5));
               });
}

int TDataBaseDataModule::FindTeamByTimestamp(const QString& stamp) {
    // teamtimestamp is compared as text with the given stamp, and matching rows come in teamid
    // order.
    return ReadLastInt(QStringLiteral("SELECT teamid FROM tblTeam WHERE teamtimestamp=? "
                                      "ORDER BY teamid"),
                       {stamp}, 0);
}

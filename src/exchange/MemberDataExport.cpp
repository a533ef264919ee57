/*
 * Gathers what the data store holds about one player (the record, contacts, pictures, teams and
 * change history) once at construction, together with the UTC time of the export. Json and Html
 * render that same snapshot: the first as an indented JSON document, the second as a UTF-8 HTML
 * page with one table per section. Write saves both files side by side under the chosen name with
 * a known extension stripped. RecordFields feeds both renderers, and the contact, picture and team
 * cell helpers feed both the HTML rows and the JSON objects, so each key list and caption list
 * must stay in the order of its cells.
 */
#include "exchange/MemberDataExport.h"

#include "exchange/ExportFile.h"
#include "model/HistoryText.h"
#include "store/DataStore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Zero stands for no value: player number 0 gives an empty cell, while 7 gives "7".
QString Number(int value) {
    return value == 0 ? QString() : QString::number(value);
}

// Only the last path part is kept, so "dir/a.jpg" gives "a.jpg"; an empty path stays empty without
// building a QFileInfo.
QString FileName(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

// Cells and captions are HTML-escaped here, so the helpers below take plain text.
QString Cell(const QString& text) {
    return QStringLiteral("<td>%1</td>").arg(text.toHtmlEscaped());
}

QString HeaderRow(const QStringList& captions) {
    QString row = QStringLiteral("<tr>");
    for (const QString& caption : captions)
        row += QStringLiteral("<th>%1</th>").arg(caption.toHtmlEscaped());
    return row + QStringLiteral("</tr>\n");
}

QString Row(const QStringList& cells) {
    QString row = QStringLiteral("<tr>");
    for (const QString& cell : cells)
        row += Cell(cell);
    return row + QStringLiteral("</tr>\n");
}

// A section without rows gets a "None." paragraph and no header row.
QString Table(const QStringList& captions, const QList<QStringList>& rows) {
    if (rows.isEmpty())
        return QStringLiteral("<p>None.</p>\n");
    QString table = QStringLiteral("<table>\n") + HeaderRow(captions);
    for (const QStringList& row : rows)
        table += Row(row);
    return table + QStringLiteral("</table>\n");
}

// Uses the readable type text when there is one, otherwise the raw contacttype.
QStringList ContactCells(const TContact& contact) {
    return {contact.contacttypetext.isEmpty() ? contact.contacttype : contact.contacttypetext,
            contact.location, contact.content, contact.comment, contact.created};
}

QStringList PictureCells(const TPictureInformation& picture) {
    return {picture.description, picture.comment, FileName(picture.originallocation),
            FileName(picture.bigpreviewfilename), FileName(picture.smallpreviewfilename)};
}

QStringList TeamCells(const TTeamInfo& team) {
    return {QString::number(team.teamid), team.teamname, team.teamsubname};
}

const QStringList ContactKeys = {QStringLiteral("type"), QStringLiteral("location"),
                                 QStringLiteral("content"), QStringLiteral("comment"),
                                 QStringLiteral("created")};
const QStringList PictureKeys = {QStringLiteral("description"), QStringLiteral("comment"),
                                 QStringLiteral("original_file"), QStringLiteral("large_file"),
                                 QStringLiteral("small_file")};
const QStringList TeamKeys = {QStringLiteral("teamid"), QStringLiteral("name"),
                              QStringLiteral("subname")};

// Pairs keys and values by index, and values.value(i) gives a default string past the end of
// values. The cell helpers give five, five and three cells, matching the three key lists.
QJsonObject Object(const QStringList& keys, const QStringList& values) {
    QJsonObject object;
    for (int i = 0; i < keys.size(); ++i)
        object.insert(keys.at(i), values.value(i));
    return object;
}

// A null string becomes JSON null while an empty one stays "", so a missing old or new value
// differs from a blank one.
QJsonValue Text(const QString& value) {
    return value.isNull() ? QJsonValue() : QJsonValue(value);
}

} // namespace

TMemberDataExport::TMemberDataExport(TDataStore& store, int playerId) {
    // Each Get call fills the member passed to it. The player id is set after GetPlayer, so the
    // record always carries the requested id.
    store.GetPlayer(playerId, m_player);
    m_player.playerid = playerId;
    store.GetPlayerContacts(playerId, m_contacts);
    store.GetPlayerPictures(playerId, m_pictures);
    store.GetTeamsOfPlayer(playerId, m_teams);
    m_history = store.GetHistory(THistoryStore::TSubject::Player, playerId);
    // Taken once here, so the HTML and JSON files of one export show the same time.
    m_exportedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// The list order is the row order of the HTML record table; in JSON the keys come out sorted,
// because QJsonObject keeps its keys sorted. Only currentlyactive 1 reads "yes", and any other
// value reads "no".
QList<QPair<QString, QString>> TMemberDataExport::RecordFields() const {
    const TPlayerInfo& p = m_player;
    return {{QStringLiteral("playerid"), QString::number(p.playerid)},
            {QStringLiteral("title"), p.nametitle},
            {QStringLiteral("first_name"), p.name_first},
            {QStringLiteral("middle_name"), p.name_middle},
            {QStringLiteral("last_name"), p.name_last},
            {QStringLiteral("nickname"), p.name_nick},
            {QStringLiteral("name_extra"), p.nameextra},
            {QStringLiteral("birth_date"), p.DateText()},
            {QStringLiteral("gender"), QString::number(p.gender)},
            {QStringLiteral("street"), p.address_street},
            {QStringLiteral("zip_code"), p.address_zipcode},
            {QStringLiteral("state"), p.address_state},
            {QStringLiteral("city"), p.address_city},
            {QStringLiteral("country"), p.address_country},
            {QStringLiteral("position"), p.PositionText()},
            {QStringLiteral("number"), Number(p.player_number)},
            {QStringLiteral("active"), p.currentlyactive == 1 ? QStringLiteral("yes")
                                                              : QStringLiteral("no")},
            {QStringLiteral("phone"), p.default_phonenumber},
            {QStringLiteral("cellular"), p.default_cellularphone},
            {QStringLiteral("email"), p.default_emailaddress},
            {QStringLiteral("default_team"), Number(p.default_teamid)},
            {QStringLiteral("picture"), FileName(p.default_picture)},
            {QStringLiteral("created"), p.timecreated.toString(Qt::ISODate)},
            {QStringLiteral("changed_by"), p.changed_by},
            {QStringLiteral("changed_at"), p.changed_at}};
}

// Each contact, picture and team becomes an object through the same cell helpers as the HTML
// tables. Each history entry keeps its changes as a nested array of field, old and new.
QByteArray TMemberDataExport::Json() const {
    QJsonObject record;
    for (const auto& [name, value] : RecordFields())
        record.insert(name, value);
    QJsonArray contacts;
    for (const auto& contact : m_contacts)
        contacts.append(Object(ContactKeys, ContactCells(*contact)));
    QJsonArray pictures;
    for (const auto& picture : m_pictures)
        pictures.append(Object(PictureKeys, PictureCells(*picture)));
    QJsonArray teams;
    for (const auto& team : m_teams)
        teams.append(Object(TeamKeys, TeamCells(*team)));
    QJsonArray history;
    for (const THistoryEntry& entry : m_history) {
        QJsonArray changes;
        for (const THistoryEntry::TChange& change : entry.changes)
            changes.append(QJsonObject{{QStringLiteral("field"), change.field},
                                       {QStringLiteral("old"), Text(change.oldValue)},
                                       {QStringLiteral("new"), Text(change.newValue)}});
        history.append(QJsonObject{{QStringLiteral("changed_at"), entry.changed_at},
                                   {QStringLiteral("changed_by"), entry.changed_by},
                                   {QStringLiteral("action"), entry.action},
                                   {QStringLiteral("table"), entry.table_name},
                                   {QStringLiteral("label"), entry.label},
                                   {QStringLiteral("changes"), changes}});
    }
    const QJsonObject document{{QStringLiteral("exported_at"), m_exportedAt},
                               {QStringLiteral("record"), record},
                               {QStringLiteral("contacts"), contacts},
                               {QStringLiteral("pictures"), pictures},
                               {QStringLiteral("teams"), teams},
                               {QStringLiteral("history"), history}};
    // QJsonDocument::toJson encodes the indented text as UTF-8.
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

QByteArray TMemberDataExport::Html() const {
    // The trimmed full name fills both %1 places, the title and the heading. It and the export
    // time are escaped because they go straight into markup.
    const QString name = m_player.FullName().trimmed();
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>Data "
                       "stored about %1</title>\n<style>body{font-family:sans-serif} "
                       "table{border-collapse:collapse} th,td{border:1px solid #999;"
                       "padding:2px 6px;text-align:left}</style>\n</head><body>\n"
                       "<h1>Data stored about %1</h1>\n<p>Exported %2.</p>\n")
                       .arg(name.toHtmlEscaped(), m_exportedAt.toHtmlEscaped());
    QList<QStringList> record;
    for (const auto& [field, value] : RecordFields())
        record << QStringList{field, value};
    html += QStringLiteral("<h2>Record</h2>\n") +
            Table({QStringLiteral("Field"), QStringLiteral("Value")}, record);
    // One rows list is reused for each section and cleared before the next one.
    QList<QStringList> rows;
    for (const auto& contact : m_contacts)
        rows << ContactCells(*contact);
    html += QStringLiteral("<h2>Contacts</h2>\n") +
            Table({QStringLiteral("Type"), QStringLiteral("Location"), QStringLiteral("Content"),
                   QStringLiteral("Comment"), QStringLiteral("Created")},
                  rows);
    rows.clear();
    for (const auto& picture : m_pictures)
        rows << PictureCells(*picture);
    html += QStringLiteral("<h2>Pictures</h2>\n") +
            Table({QStringLiteral("Description"), QStringLiteral("Comment"),
                   QStringLiteral("Original file"), QStringLiteral("Large file"),
                   QStringLiteral("Small file")},
                  rows);
    rows.clear();
    for (const auto& team : m_teams)
        rows << TeamCells(*team);
    html += QStringLiteral("<h2>Teams</h2>\n") +
            Table({QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Subname")}, rows);
    rows.clear();
    // History is shown as the lines THistoryText makes, each with when, who and change text, not
    // as the raw entries the JSON keeps.
    for (const THistoryText::TLine& line : THistoryText::Lines(m_history))
        rows << QStringList{line.when, line.who, line.change};
    html += QStringLiteral("<h2>History</h2>\n") +
            Table({QStringLiteral("Date"), QStringLiteral("User"), QStringLiteral("Change")}, rows);
    html += QStringLiteral("</body></html>\n");
    // UTF-8, to match the charset the page declares.
    return html.toUtf8();
}

// Strips one known extension, ignoring case, so a name chosen with either extension still gives
// both files. "Data.HTML" gives "Data", while "a.json.html" loses only ".html" and gives "a.json".
QString TMemberDataExport::BaseName(const QString& chosenName) {
    for (const char* suffix : {".html", ".json", ".htm"})
        if (chosenName.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return chosenName.left(chosenName.size() - int(qstrlen(suffix)));
    return chosenName;
}

// The HTML file is written before the JSON one, and the returned list names them in that order.
QStringList TMemberDataExport::Write(const QString& chosenName) const {
    const QString base = BaseName(chosenName);
    const QStringList files{base + QStringLiteral(".html"), base + QStringLiteral(".json")};
    ExportFile::Write(files.at(0), Html());
    ExportFile::Write(files.at(1), Json());
    return files;
}

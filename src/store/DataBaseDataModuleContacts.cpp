/*
 * Stores and reads contacts and pictures. Adds take their id from NextUniqueId inside a
 * transaction and give it back. Links join a contact or picture to its owner through the
 * tblPlayer_x_, tblTeam_x_ and tblClub_x_ link tables. Updates and deletes go through the
 * row-version check of UpdateVersioned and DeleteVersioned. Every contact read uses
 * ContactSelect's column order, which ReadContactRow maps by position, with the version columns
 * from position 6 on.
 */
#include "store/DataBaseDataModule.h"

#include "platform/DatabaseEngine.h"
#include "platform/DatabaseQuery.h"
#include "platform/DatabaseTransaction.h"
#include "store/SqlText.h"

#include <QIODevice>

namespace {

// The contact columns every contact read takes, then the version columns (history).
QString ContactSelect(const QString& history) {
    // The three tables are only listed here; each caller's WHERE must join them on contacttypeid
    // and contactlocationid, else every combination of rows comes back. %1 is History's select
    // list, read by ReadHistory from column 6.
    return QStringLiteral("SELECT c.contactid, c.content, c.comment, cl.location, ct.usertypetext, "
                          "ct.internaltypetext, %1 FROM tblContact AS c, tblContactType AS ct, "
                          "tblContactLocation AS cl")
        .arg(history);
}

} // namespace

int TDataBaseDataModule::AddContact(const TContact& contact) {
    // The record carries the type and location ids as text; a text that is not a number throws
    // here, before the transaction opens, so nothing is written.
    const int type = TSqlText::ToInteger(contact.contacttype);
    const int location = TSqlText::ToInteger(contact.location);
    // The id read and the insert share one transaction, so a failing insert undoes both.
    TDatabaseTransaction transaction(*m_engine);
    const int id = NextUniqueId(QStringLiteral("tblContact"), QStringLiteral("contactid"));
    // HistoryInsertColumns, HistoryInsertPlaces and HistoryValues must stay in the same order.
    // With the version columns the insert has 6 + 2 = 8 places; without them it has 6 and all
    // three add nothing.
    Execute(QStringLiteral("INSERT INTO tblContact (contactid, contacttypeid, contactlocationid, "
                           "content, comment, created") +
                HistoryInsertColumns() + QStringLiteral(" ) VALUES (?, ?, ?, ?, ?, ?") +
                HistoryInsertPlaces() + QStringLiteral(" )"),
            QVariantList{id, type, location, contact.content, contact.comment, contact.created} +
                HistoryValues());
    transaction.Commit();
    return id;
}

void TDataBaseDataModule::LinkContact(int ownerId, int contactId, int ownerKind) {
    QString sql;
    // The owner kind only picks the link table; the ids are not checked against their tables here.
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
        // An unknown kind throws before NoteEditor and before any statement runs.
        TDatabaseEngine::ThrowError(QStringLiteral("Unknown contact owner kind %1").arg(ownerKind));
    }
    // Must come before the insert, so that the file's triggers record this editor for the new
    // membership.
    NoteEditor();
    Execute(sql, {ownerId, contactId});
}

void TDataBaseDataModule::UpdateContact(int contactId, const TContact& contact) {
    const int location = TSqlText::ToInteger(contact.location);
    const int type = TSqlText::ToInteger(contact.contacttype);
    // With a row_version above 0 the row is written only while it still has that version;
    // otherwise the conflict is thrown and names the record by its content.
    UpdateVersioned(VersionedTables::Contact, contactId,
                    QStringLiteral("content=?, comment=?, contactlocationid=?, contacttypeid=?"),
                    {contact.content, contact.comment, location, type}, contact.row_version,
                    contact.content);
}

void TDataBaseDataModule::DeleteContactOf(const QString& linkSql, int ownerId, int contactId,
                                          int rowVersion) {
    // The link goes first, then the contact row. If DeleteVersioned throws on a version conflict,
    // the uncommitted transaction takes the link deletion back with it.
    TDatabaseTransaction transaction(*m_engine);
    Execute(linkSql, {ownerId, contactId});
    DeleteVersioned(VersionedTables::Contact, contactId, rowVersion);
    transaction.Commit();
}

void TDataBaseDataModule::DeletePlayerContact(int playerId, int contactId, int rowVersion) {
    DeleteContactOf(
        QStringLiteral("DELETE FROM tblPlayer_x_Contact WHERE playerid=? AND contactid=?"),
        playerId, contactId, rowVersion);
}

void TDataBaseDataModule::DeleteTeamContact(int teamId, int contactId, int rowVersion) {
    DeleteContactOf(QStringLiteral("DELETE FROM tblTeam_x_Contact WHERE teamid=? AND contactid=?"),
                    teamId, contactId, rowVersion);
}

void TDataBaseDataModule::DeleteClubContact(int clubId, int contactId, int rowVersion) {
    DeleteContactOf(QStringLiteral("DELETE FROM tblClub_x_Contact WHERE clubid=? AND contactid=?"),
                    clubId, contactId, rowVersion);
}

int TDataBaseDataModule::AddPicture(QIODevice& picture, const QString& originalLocation,
                                    const QString& smallPreviewFileName,
                                    const QString& bigPreviewFileName, const QString& comment,
                                    const QString& description) {
    // readAll takes the bytes from the stream's current position to its end, read before the
    // transaction opens.
    const QByteArray bytes = picture.readAll();
    const QString moment =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh.mm.ss"));
    TDatabaseTransaction transaction(*m_engine);
    const int id = NextUniqueId(QStringLiteral("tblPictures"), QStringLiteral("pictureid"));
    // Column and value pairs rather than SQL text; the picture bytes travel as the picture
    // column's value.
    TDatabaseEngine::TColumnValues columns = {
        {QStringLiteral("pictureid"), id},
        {QStringLiteral("originallocation"), originalLocation},
        {QStringLiteral("description"), description},
        {QStringLiteral("comment"), comment},
        {QStringLiteral("timestamp"), moment},
        {QStringLiteral("bigpreviewfilename"), bigPreviewFileName},
        {QStringLiteral("smallpreviewfilename"), smallPreviewFileName},
        {QStringLiteral("picture"), bytes}};
    // HistoryValues is empty for a file without the version columns. Otherwise its first two
    // values are changed_by and changed_at, in HistoryInsertColumns' order.
    if (const QVariantList history = HistoryValues(); !history.isEmpty())
        columns += {{QStringLiteral("changed_by"), history.at(0)},
                    {QStringLiteral("changed_at"), history.at(1)}};
    m_engine->AppendRow(QStringLiteral("tblPictures"), columns);
    transaction.Commit();
    return id;
}

void TDataBaseDataModule::AddPictureToPlayer(int playerId, int pictureId) {
    NoteEditor();
    Execute(QStringLiteral("INSERT INTO tblPlayer_x_Picture (playerid, pictureid) VALUES (?, ?)"),
            {playerId, pictureId});
}

void TDataBaseDataModule::DeletePlayerPicture(int playerId, int pictureId, int rowVersion) {
    TDatabaseTransaction transaction(*m_engine);
    Execute(QStringLiteral("DELETE FROM tblPlayer_x_Picture WHERE playerid=? AND pictureid=?"),
            {playerId, pictureId});
    // The picture row goes with its link in one transaction, under the same version check as
    // contacts.
    DeleteVersioned(VersionedTables::Picture, pictureId, rowVersion);
    transaction.Commit();
}

// The columns of ContactColumns by position. Reversed: contacttype gets usertypetext and
// contacttypetext internaltypetext; else the other way round.
void TDataBaseDataModule::ReadContactRow(const TDatabaseQuery& query, TContact& contact,
                                         bool reversed) {
    // Columns 4 and 5 are usertypetext and internaltypetext. For example, GetPlayerContacts passes
    // reversed as true, so contacttype gets column 4, usertypetext.
    contact.contactid = query.Int(0);
    contact.content = query.Text(1);
    contact.comment = query.Text(2);
    contact.location = query.Text(3);
    contact.contacttype = query.Text(reversed ? 4 : 5);
    contact.contacttypetext = query.Text(reversed ? 5 : 4);
    ReadHistory(query, 6, contact);
}

void TDataBaseDataModule::GetContact(int contactId, TContact& contact) {
    // Both lookup rows are joined in the WHERE, so a contact whose type or location row is missing
    // gives no row, and the record stays unchanged.
    ReadRow(ContactSelect(History(QStringLiteral("c"))) +
                QStringLiteral(" WHERE c.contactid = ? AND c.contacttypeid = ct.contacttypeid AND "
                               "c.contactlocationid = cl.contactlocationid ORDER BY c.contactid"),
            {contactId}, contact,
            [](const TDatabaseQuery& query, TContact& row) { ReadContactRow(query, row, false); });
}

// All five stored fields must match; the type and location texts throw as in AddContact when they
// are not numbers.
int TDataBaseDataModule::FindContact(const TContact& contact) {
    const int type = TSqlText::ToInteger(contact.contacttype);
    const int location = TSqlText::ToInteger(contact.location);
    // Ordered by contactid, so of two identical contacts the higher id is returned; -1 when none
    // match.
    return ReadLastInt(
        QStringLiteral("SELECT c.contactid, c.contacttypeid, c.contactlocationid, c.content, "
                       "c.comment, c.created FROM tblContact AS c WHERE c.contacttypeid = ? AND "
                       "c.contactlocationid = ? AND c.content = ? AND c.comment = ? AND "
                       "c.created  = ? ORDER BY c.contactid"),
        {type, location, contact.content, contact.comment, contact.created}, -1);
}

void TDataBaseDataModule::ReadContacts(const QString& sql, int ownerId, TContactList& contacts,
                                       bool reversed) {
    // Clears the list first, so every Get…Contacts call gives only that owner's contacts.
    contacts.clear();
    ReadRows(sql, {ownerId}, contacts, [reversed](const TDatabaseQuery& query, TContact& row) {
        ReadContactRow(query, row, reversed);
    });
}

void TDataBaseDataModule::GetPlayerContacts(int playerId, TContactList& contacts) {
    // Only player contacts read reversed; team and club contacts read their type columns the other
    // way round.
    ReadContacts(ContactSelect(History(QStringLiteral("c"))) +
                     QStringLiteral(", tblPlayer_x_Contact AS pc WHERE pc.playerid = ? AND "
                                    "pc.contactid = c.contactid AND c.contacttypeid = "
                                    "ct.contacttypeid AND c.contactlocationid = "
                                    "cl.contactlocationid ORDER BY c.contactid"),
                 playerId, contacts, true);
}

void TDataBaseDataModule::GetTeamContacts(int teamId, TContactList& contacts) {
    ReadContacts(ContactSelect(History(QStringLiteral("c"))) +
                     QStringLiteral(", tblTeam_x_Contact AS tc WHERE tc.teamid = ? AND "
                                    "tc.contactid = c.contactid AND c.contacttypeid = "
                                    "ct.contacttypeid AND c.contactlocationid = "
                                    "cl.contactlocationid ORDER BY c.contactid"),
                 teamId, contacts, false);
}

void TDataBaseDataModule::GetClubContacts(int clubId, TContactList& contacts) {
    ReadContacts(ContactSelect(History(QStringLiteral("c"))) +
                     QStringLiteral(", tblClub_x_Contact AS tc WHERE tc.clubid = ? AND "
                                    "tc.contactid = c.contactid AND c.contacttypeid = "
                                    "ct.contacttypeid AND c.contactlocationid = "
                                    "cl.contactlocationid ORDER BY c.contactid"),
                 clubId, contacts, false);
}

void TDataBaseDataModule::GetPlayerPictures(int playerId, TPictureList& pictures) {
    pictures.clear();
    // Only pictures linked to the player come back, by picture id; the picture bytes are not read,
    // only the file names and texts.
    ReadRows(
        QStringLiteral("SELECT tblPictures.pictureid, tblPictures.originallocation, "
                       "tblPictures.description, tblPictures.comment, "
                       "tblPictures.bigpreviewfilename, tblPictures.smallpreviewfilename, %1 "
                       "FROM tblPictures INNER JOIN tblPlayer_x_Picture ON "
                       "tblPictures.pictureid = tblPlayer_x_Picture.pictureid WHERE "
                       "(((tblPlayer_x_Picture.playerid)=?)) ORDER BY tblPictures.pictureid")
            .arg(History(QStringLiteral("tblPictures"))),
        {playerId}, pictures, [](const TDatabaseQuery& query, TPictureInformation& picture) {
            picture.pictureid = query.Int(0);
            picture.originallocation = query.Text(1);
            picture.description = query.Text(2);
            picture.comment = query.Text(3);
            picture.bigpreviewfilename = query.Text(4);
            picture.smallpreviewfilename = query.Text(5);
            // The seven columns of History follow the six picture columns, so the version columns
            // start at 6.
            ReadHistory(query, 6, picture);
        });
}

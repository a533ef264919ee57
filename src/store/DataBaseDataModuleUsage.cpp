/*
 * Counts how many players, clubs or contacts refer to a country, city, contact type or contact
 * location, and returns the counts in a TReferenceUses. The IsUnused checks elsewhere in the
 * module negate InUse() on these results. Contact counts come from one shared routine that takes
 * the referring column name. That routine adds owner counts through the three contact link tables.
 */
#include "store/DataBaseDataModule.h"


namespace {

// Counts of the addresses that name the entry, players' and the club's.
const QString PlayersWithCountry =
    QStringLiteral("SELECT count(playerid) FROM tblPlayer WHERE address_country=?");
const QString ClubsWithCountry =
    QStringLiteral("SELECT count(clubid) FROM tblClub WHERE address_country=?");
const QString PlayersWithCity =
    QStringLiteral("SELECT count(playerid) FROM tblPlayer WHERE address_city=?");
const QString ClubsWithCity =
    QStringLiteral("SELECT count(clubid) FROM tblClub WHERE address_city=?");

// The contact counts take the column that names the entry; it is one of two fixed names.
QString ContactsWith(const QString& column) {
    // column is placed into the SQL text itself, while the id is bound as a parameter.
    return QStringLiteral("SELECT count(contactid) FROM tblContact WHERE %1=?").arg(column);
}

QString OwnedContactsWith(const QString& column, const QString& linkTable) {
    // DISTINCT counts a contact once, even when several link rows join it to owners of the same
    // kind.
    return QStringLiteral("SELECT count(DISTINCT c.contactid) FROM tblContact AS c INNER JOIN "
                          "%2 AS x ON x.contactid = c.contactid WHERE c.%1=?")
        .arg(column, linkTable);
}

} // namespace

TReferenceUses TDataBaseDataModule::CountCountryUses(int countryId) {
    TReferenceUses uses;
    uses.players = ReadCount(PlayersWithCountry, {countryId});
    uses.clubs = ReadCount(ClubsWithCountry, {countryId});
    return uses;
}

TReferenceUses TDataBaseDataModule::CountCityUses(int cityId) {
    TReferenceUses uses;
    uses.players = ReadCount(PlayersWithCity, {cityId});
    uses.clubs = ReadCount(ClubsWithCity, {cityId});
    return uses;
}

TReferenceUses TDataBaseDataModule::CountContactUses(const QString& column, int id) {
    TReferenceUses uses;
    uses.contacts = ReadCount(ContactsWith(column), {id});
    // With no contact naming the id, the three join queries would all return zero, so they are
    // skipped and the owner counts keep their initial values.
    if (uses.contacts == 0)
        return uses;
    uses.playerContacts =
        ReadCount(OwnedContactsWith(column, QStringLiteral("tblPlayer_x_Contact")), {id});
    uses.teamContacts =
        ReadCount(OwnedContactsWith(column, QStringLiteral("tblTeam_x_Contact")), {id});
    uses.clubContacts =
        ReadCount(OwnedContactsWith(column, QStringLiteral("tblClub_x_Contact")), {id});
    return uses;
}

TReferenceUses TDataBaseDataModule::CountContactTypeUses(int typeId) {
    return CountContactUses(QStringLiteral("contacttypeid"), typeId);
}

TReferenceUses TDataBaseDataModule::CountContactLocationUses(int locationId) {
    return CountContactUses(QStringLiteral("contactlocationid"), locationId);
}

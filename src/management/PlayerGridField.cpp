/*
 * Gives the player grid what each field number means for a column: Compare puts a field into text,
 * number or unsorted columns, CellText builds the shown text, and SortText and SortNumber give the
 * keys the grid model sorts and places rows by. CellText handles city, country, gender and
 * position on their own and gives every other sortable field its sort key as text, so such a
 * column shows exactly what it orders by.
 */
#include "management/PlayerGridField.h"

#include "model/PlayerField.h"
#include "model/PlayerInfo.h"

namespace {

const QString kReservedCity = QStringLiteral("RESERVED_CITY");
const QString kReservedCountry = QStringLiteral("RESERVED_COUNTRY");

// The name unchanged unless it equals the reserved marker exactly, which shows as an empty cell.
QString UnlessReserved(const QString& name, const QString& reserved) {
    return name == reserved ? QString() : name;
}

} // namespace

TPlayerGridCompare TPlayerGridField::Compare(int field) {
    switch (field) {
    case pfNameFirst:
    case pfNameMiddle:
    case pfNameLast:
    case pfNameNick:
    case pfAddressStreet:
    case pfAddressZipcode:
    case pfAddressState:
    case pfAddressCity:
    case pfAddressCountry:
    case pfPhoneNumber:
    case pfCellularPhone:
    case pfEmailAddress:
        return TPlayerGridCompare::Text;
    case pfAgeYear:
    case pfAgeMonth:
    case pfAgeDay:
    case pfGender:
    case pfPlayerNumber:
        return TPlayerGridCompare::Number;
    // Every other number, pfPlayerPosition and -1 among them, leaves the column unsorted.
    default:
        return TPlayerGridCompare::None;
    }
}

QString TPlayerGridField::CellText(const TPlayerInfo& player, int field) {
    switch (field) {
    case pfAddressCity:
        return UnlessReserved(player.address_city, kReservedCity);
    case pfAddressCountry:
        return UnlessReserved(player.address_country, kReservedCountry);
    case pfGender:
        // Any gender value other than 0 or 1 shows as an empty cell.
        return player.gender == 0   ? QStringLiteral("male")
               : player.gender == 1 ? QStringLiteral("female")
                                    : QString();
    case pfPlayerPosition:
        return player.PositionText();
    default:
        break;
    }
    // Fields without a case of their own: text fields show their sort text, number fields the
    // number as decimal, others nothing.
    switch (Compare(field)) {
    case TPlayerGridCompare::Text:
        return SortText(player, field);
    case TPlayerGridCompare::Number:
        return QString::number(SortNumber(player, field));
    case TPlayerGridCompare::None:
        break;
    }
    return QString();
}

// Empty for any field that is not a text column, so a caller may pass any column's field.
QString TPlayerGridField::SortText(const TPlayerInfo& player, int field) {
    return Compare(field) == TPlayerGridCompare::Text ? player.FieldValue(field).toString()
                                                      : QString();
}

// 0 for any field that is not a number column.
int TPlayerGridField::SortNumber(const TPlayerInfo& player, int field) {
    return Compare(field) == TPlayerGridCompare::Number ? player.FieldValue(field).toInt() : 0;
}

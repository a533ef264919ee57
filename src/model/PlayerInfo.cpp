/*
 * Implements a player's group setters, display texts, picture lookup and field access. Name and
 * address groups are copied whole, while date parts replace stored ones only where positive. Name,
 * date text, the birth date check and age go through TPlayerBirthday and RecordFormat, so a player
 * and a birthday entry with the same parts give the same results. Picture paths are checked on
 * disk, and FieldValue maps TPlayerField numbers to members for TFilterMatcher.
 */
#include "model/PlayerInfo.h"

#include "model/PlayerBirthday.h"
#include "model/PlayerField.h"
#include "model/RecordFormat.h"
#include "platform/PalvaneError.h"

#include <QFileInfo>

void TPlayerInfo::SetNameGroup(const QString& title, const QString& first, const QString& middle,
                               const QString& last, const QString& nick, const QString& extra) {
    nametitle = title;
    name_first = first;
    name_middle = middle;
    name_last = last;
    name_nick = nick;
    nameextra = extra;
}

void TPlayerInfo::SetAddressGroup(const QString& street, const QString& zipcode,
                                  const QString& state, const QString& city,
                                  const QString& country) {
    address_street = street;
    address_zipcode = zipcode;
    address_state = state;
    address_city = city;
    address_country = country;
}

void TPlayerInfo::SetDateGroup(int year, int month, int day) {
    // A part of 0 or less is skipped, so this method cannot put a part back to "not given"; that
    // takes a direct assignment.
    if (year > 0)
        age_year = year;
    if (month > 0)
        age_month = month;
    if (day > 0)
        age_day = day;
}

QString TPlayerInfo::FullName() const {
    // A space always joins the names, so an empty first name gives " Last".
    return TPlayerBirthday::FullName(name_first, name_last);
}

QString TPlayerInfo::DateText() const {
    return RecordFormat::DateText(age_year, age_month, age_day);
}

QString TPlayerInfo::BirthdayText() const {
    // Month 5, day 5 gives "5:th of May"; a month outside 1 to 12 leaves the name empty.
    return RecordFormat::DayOfMonthText(age_month, age_day);
}

bool TPlayerInfo::HasBirthDate() const {
    return TPlayerBirthday::IsBirthDate(age_year, age_month, age_day);
}

int TPlayerInfo::Age(const QDate& today) const {
    return TPlayerBirthday::AgeOn(age_year, age_month, age_day, today);
}

QDate TPlayerInfo::BirthDate() const {
    const QDate date(age_year, age_month, age_day);
    // A month or day left at 0 fails here as well as an impossible day: day 31, month 2, year 1990
    // throws "'31/2/1990' is not a valid date".
    if (!date.isValid())
        throw EPalvaneError(QStringLiteral("'%1/%2/%3' is not a valid date")
                                .arg(age_day)
                                .arg(age_month)
                                .arg(age_year),
                            QStringLiteral("EConvertError"));
    return date;
}

QString TPlayerInfo::PositionText() const {
    return PositionText(player_position);
}

QString TPlayerInfo::PositionText(int position) {
    // Codes 0 to 5 have texts, matching PositionCount; negative or larger codes give the empty
    // text.
    switch (position) {
    case 0:
        return QStringLiteral("Goaltender");
    case 1:
        return QStringLiteral("Right Defender");
    case 2:
        return QStringLiteral("Left Defender");
    case 3:
        return QStringLiteral("Center");
    case 4:
        return QStringLiteral("Right Wing");
    case 5:
        return QStringLiteral("Left Wing");
    default:
        return QString();
    }
}

bool TPlayerInfo::HasPicture() const {
    // An empty path gives false without touching the file system; a path naming a folder also
    // counts as no picture.
    return !default_picture.isEmpty() && QFileInfo(default_picture).isFile();
}

QString TPlayerInfo::BigPictureFile() const {
    if (default_picture.isEmpty())
        return QString();
    // The file name says "small"; a folder that happens to contain the word must stay as
    // it is, so that name is tried first.
    const QFileInfo small(default_picture);
    QString name = small.fileName();
    name.replace(QStringLiteral("small"), QStringLiteral("big"), Qt::CaseInsensitive);
    // The folder is the path with the file name's length cut off its end. Example:
    // "/data/small/p12_small.jpg" first tries "/data/small/p12_big.jpg".
    const QString folder = default_picture.left(default_picture.size() - small.fileName().size());
    const QString big = folder + name;
    if (QFileInfo(big).isFile())
        return big;
    // Older files may keep their big previews where every "small" of the path reads "big".
    QString wholePath = default_picture;
    // Then "/data/big/p12_big.jpg". The replacement ignores case, so "Small" also becomes "big";
    // the empty text means neither file exists.
    wholePath.replace(QStringLiteral("small"), QStringLiteral("big"), Qt::CaseInsensitive);
    return QFileInfo(wholePath).isFile() ? wholePath : QString();
}

QVariant TPlayerInfo::FieldValue(int field) const {
    // Birth date parts, gender, position and number come back as int, every other known field as
    // QString; TFilterMatcher uses the int type to take a number's first digit as its letter.
    switch (field) {
    case pfNameFirst:
        return name_first;
    case pfNameMiddle:
        return name_middle;
    case pfNameLast:
        return name_last;
    case pfNameNick:
        return name_nick;
    case pfNameExtra:
        return nameextra;
    case pfAddressStreet:
        return address_street;
    case pfAddressZipcode:
        return address_zipcode;
    case pfAddressState:
        return address_state;
    case pfAddressCity:
        return address_city;
    case pfAddressCountry:
        return address_country;
    case pfAgeYear:
        return age_year;
    case pfAgeMonth:
        return age_month;
    case pfAgeDay:
        return age_day;
    case pfPhoneNumber:
        return default_phonenumber;
    case pfCellularPhone:
        return default_cellularphone;
    case pfEmailAddress:
        return default_emailaddress;
    case pfGender:
        return gender;
    case pfPlayerPosition:
        return player_position;
    case pfPlayerNumber:
        return player_number;
    default:
        return QVariant();
    }
}

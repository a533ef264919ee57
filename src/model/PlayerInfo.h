#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// One player. address_city and address_country are dual: after a read they hold the
// city's name and the country's local name, for an add or update the ids as decimal text.
class TPlayerInfo : public TVersionedRecord {
public:
    int playerid = 0;
    QString nametitle;
    QString name_first;
    QString name_middle;
    QString name_last;
    QString name_nick;
    QString nameextra;
    int age_year = 0;  // birth year, 0 = not given
    int age_month = 0; // 1 to 12, 0 = not given
    int age_day = 0;   // 1 to 31, 0 = not given
    int gender = 0;
    QString address_street;
    QString address_zipcode;
    QString address_state;
    QString address_city;
    QString address_country;
    int player_position = 0;
    int player_number = 0;
    int currentlyactive = 0; // 1 = active
    QString default_emailaddress;
    QString default_cellularphone;
    QString default_phonenumber;
    int default_teamid = 0;
    QString default_picture; // full path of the small preview picture
    QDateTime timecreated;

    void SetNameGroup(const QString& title, const QString& first, const QString& middle,
                      const QString& last, const QString& nick, const QString& extra);
    void SetAddressGroup(const QString& street, const QString& zipcode, const QString& state,
                         const QString& city, const QString& country);
    // Copies only the parts greater than 0, so a missing part keeps the stored one.
    void SetDateGroup(int year, int month, int day);

    QString FullName() const;
    QString DateText() const;
    QString BirthdayText() const;
    // True when the three birth date parts make a calendar date; without one a player
    // has no age and no next birthday.
    bool HasBirthDate() const;
    // Completed years on the given day.
    int Age(const QDate& today = QDate::currentDate()) const;
    // Throws EPalvaneError ("EConvertError") when the parts make no calendar date.
    QDate BirthDate() const;
    QString PositionText() const;
    bool HasPicture() const;
    QString BigPictureFile() const;

    // The field with the given TPlayerField number as stored: a QString for a text
    // field, an int for a number field, an invalid QVariant for an unknown number.
    QVariant FieldValue(int field) const;

    // Display text of a position code; empty for an unknown code.
    static QString PositionText(int position);
    // The known position codes run from 0 to PositionCount - 1.
    static constexpr int PositionCount = 6;
};

using TPlayerList = TRecordList<TPlayerInfo>;

#pragma once

#include <QDate>
#include <QString>

#include <vector>

// A player as lists of every player's birthday need him: the id, the two names shown and
// the birth date parts. A fraction of a whole record's size, kept by value in a list.
class TPlayerBirthday {
public:
    int playerid = 0;
    int age_year = 0;  // birth year, 0 = not given
    int age_month = 0; // 1 to 12, 0 = not given
    int age_day = 0;   // 1 to 31, 0 = not given
    QString name_first;
    QString name_last;

    QString FullName() const { return FullName(name_first, name_last); }
    QString DateText() const;
    bool HasBirthDate() const { return IsBirthDate(age_year, age_month, age_day); }
    // Completed years on the given day.
    int Age(const QDate& today) const { return AgeOn(age_year, age_month, age_day, today); }

    // The same for any record's parts.
    static QString FullName(const QString& first, const QString& last);
    // True when the three parts make a calendar date.
    static bool IsBirthDate(int year, int month, int day);
    static int AgeOn(int year, int month, int day, const QDate& today);
};

using TPlayerBirthdayList = std::vector<TPlayerBirthday>;

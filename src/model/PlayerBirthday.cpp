#include "model/PlayerBirthday.h"

#include "model/RecordFormat.h"

QString TPlayerBirthday::DateText() const {
    return RecordFormat::DateText(age_year, age_month, age_day);
}

QString TPlayerBirthday::FullName(const QString& first, const QString& last) {
    return QStringLiteral("%1 %2").arg(first, last);
}

bool TPlayerBirthday::IsBirthDate(int year, int month, int day) {
    return QDate(year, month, day).isValid();
}

int TPlayerBirthday::AgeOn(int year, int month, int day, const QDate& today) {
    // The birthday itself completes the year. One conversion for all three parts: an
    // overview asks this of every player.
    int todayYear = 0, todayMonth = 0, todayDay = 0;
    today.getDate(&todayYear, &todayMonth, &todayDay);
    const bool birthdayPassed = todayMonth > month || (todayMonth == month && todayDay >= day);
    return todayYear - year - (birthdayPassed ? 0 : 1);
}

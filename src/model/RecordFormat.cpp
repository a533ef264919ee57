/*
 * Shared formatting of dot-joined dates and of day-of-month texts, built from Ordinal and
 * TMonthTable::Name.
 */
#include "model/RecordFormat.h"

#include "model/MonthTable.h"

namespace RecordFormat {

QString DateText(int year, int month, int day) {
    // Padding widens but never cuts: parts of 0 give "0000.00.00", and a five-digit year stays
    // five digits.
    return QStringLiteral("%1.%2.%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString Ordinal(int day) {
    // Only 1, 2 and 3 get their own suffix; 21, 22 and 23 are written with ":th".
    switch (day) {
    case 1:
        return QStringLiteral("1:st");
    case 2:
        return QStringLiteral("2:nd");
    case 3:
        return QStringLiteral("3:rd");
    default:
        return QString::number(day) + QStringLiteral(":th");
    }
}

QString DayOfMonthText(int month, int day) {
    // A month outside 1 to 12 gives an empty name, as in "5:th of ".
    return QStringLiteral("%1 of %2").arg(Ordinal(day), TMonthTable::Name(month));
}

} // namespace RecordFormat

/*
 * Maps month numbers 1 to 12 to the names in monthNames and back: Name indexes the array, Number
 * scans it.
 */
#include "model/MonthTable.h"

#include <array>

namespace {

const std::array<const char*, 12> monthNames = {"January",   "February", "March",     "April",
                                                "May",       "June",     "July",      "August",
                                                "September", "October",  "Novermber", "December"};

} // namespace

QString TMonthTable::Name(int number) {
    // Rejecting numbers outside 1 to 12 keeps number - 1 inside the array: 3 gives "March", 0 or
    // 13 the empty text.
    if (number < 1 || number > int(monthNames.size()))
        return QString();
    return QString::fromLatin1(monthNames[number - 1]);
}

int TMonthTable::Number(const QString& name) {
    // The first exact match gives its index plus one.
    for (size_t i = 0; i < monthNames.size(); ++i) {
        if (name == QLatin1String(monthNames[i]))
            return int(i) + 1;
    }
    return 0;
}

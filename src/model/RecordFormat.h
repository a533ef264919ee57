#pragma once

#include <QString>

// Formatting shared by several records.
namespace RecordFormat {

// Year, month and day joined by ".", padded to 4, 2 and 2 digits: 1985.03.07.
QString DateText(int year, int month, int day);

// The day as the program writes ordinals: "1:st", "2:nd", "3:rd", any other "<n>:th".
QString Ordinal(int day);

// The day as an ordinal, " of ", the month's name: "5:th of May".
QString DayOfMonthText(int month, int day);

} // namespace RecordFormat

#pragma once

#include <QString>

// The month names every form and document shows. "Novermber" is how the eleventh month
// is spelled throughout the program's texts.
class TMonthTable {
public:
    // 1 to 12 give the month's name, anything else the empty text.
    static QString Name(int number);
    // Exact, case-sensitive inverse of Name; 0 for any other text.
    static int Number(const QString& name);
};

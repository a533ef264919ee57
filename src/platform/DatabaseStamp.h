#pragma once

#include <QDateTime>
#include <QString>

// The stamp form of a date-time stored in the database: the decimal number of days since
// 30 December 1899 with the time of day as fraction (45292.5 is 1 January 2024, noon).
// It is written with '.' whatever the locale, so a database moved between locales still
// finds and reads its stamps; ',' is accepted on reading.
class TDatabaseStamp {
public:
    static QString FromDateTime(const QDateTime& moment);
    // An invalid date-time for an empty or unreadable text; ISO date-times are accepted.
    static QDateTime ToDateTime(const QString& text);

    // The plain form only ("45292.5", ',' accepted), from UTF-8 bytes: false otherwise.
    static bool ParsePlain(const char* text, qsizetype length, double& days);
    // The local date and the milliseconds into it that a day number stands for; no date
    // for a number too large to be one.
    static void Split(double days, QDate& date, int& msecsOfDay);
    // The same moment as local wall-clock milliseconds since 1 January 1970, for day
    // numbers within MaxDays of the epoch.
    static qint64 LocalMSecs(double days);
    static constexpr double MaxDays = 3000000;
};

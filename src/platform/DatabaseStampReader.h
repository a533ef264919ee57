#pragma once

#include <QDateTime>
#include <QHash>

#include <climits>

// Reads the stamps of many rows (see TDatabaseStamp) into local date-times. A local
// QDateTime built from a date and a time asks the C library's mktime, which rereads the
// time-zone file each call; here each day's offset from UTC is looked up once and the
// moment built from UTC milliseconds. A day on which the offset changes (daylight saving)
// takes the general path, so every value equals TDatabaseStamp::ToDateTime's.
class TDatabaseStampReader {
public:
    QDateTime Read(const char* text, qsizetype length);

private:
    // Offset in seconds for the whole day, or NoFixedOffset.
    int OffsetOf(const QDate& date);

    static constexpr int NoFixedOffset = INT_MIN;
    QHash<qint64, int> m_offsets; // by Julian day
};

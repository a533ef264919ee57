#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>
#include <vector>

// Reads the stamps of many rows (see TDatabaseStamp) into local date-times. A local
// QDateTime built from a date and a time asks the C library's mktime, which checks the
// time-zone file each call; here the moment is built from UTC milliseconds, with the
// offset from UTC taken from the system zone's period between two transitions (daylight
// saving changes), of which a query meets only a few. Stamps within a day of a transition,
// and any result whose local time differs from the stamp, take the general path, so every
// value equals TDatabaseStamp::ToDateTime's.
class TDatabaseStampReader {
public:
    QDateTime Read(const char* text, qsizetype length);

private:
    // UTC milliseconds [start, end) with one offset from UTC (seconds).
    struct TPeriod {
        qint64 start;
        qint64 end;
        int offset;
        bool Holds(qint64 utc) const { return start <= utc && utc < end; }
    };

    // The offset for a local time well inside a period; false near a transition.
    bool OffsetOf(qint64 localMSecs, int& offset);
    // Makes the period holding a UTC moment the last one; false if the zone cannot tell.
    bool FindPeriod(qint64 utc);
    bool ZoneUsable();

    std::optional<QTimeZone> m_zone; // looked up at the first stamp
    bool m_zoneUsable = false;
    std::vector<TPeriod> m_periods; // sorted by start, disjoint
    std::size_t m_last = 0;         // rows often fall in the period of the row before
};

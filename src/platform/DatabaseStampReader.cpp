#include "platform/DatabaseStampReader.h"

#include "platform/DatabaseStamp.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 MsecsPerDay = 86400000;
constexpr qint64 UnixEpochJulianDay = 2440588;
// No zone is a day away from UTC, and no transition moves the clock by a day.
constexpr qint64 Margin = MsecsPerDay;
// Beyond the first and the last transition; far inside qint64 either way.
constexpr qint64 Unbounded = qint64(1) << 60;
} // namespace

QDateTime TDatabaseStampReader::Read(const char* text, qsizetype length) {
    double days = 0;
    if (!TDatabaseStamp::ParsePlain(text, length, days))
        return TDatabaseStamp::ToDateTime(QString::fromUtf8(text, length));
    if (std::abs(days) < TDatabaseStamp::MaxDays) {
        const qint64 local = TDatabaseStamp::LocalMSecs(days);
        int offset = 0;
        if (OffsetOf(local, offset)) {
            QDateTime moment =
                QDateTime::fromMSecsSinceEpoch(local - qint64(offset) * 1000, Qt::LocalTime);
            // Date and time of a local QDateTime are read without the zone.
            const qint64 read = (moment.date().toJulianDay() - UnixEpochJulianDay) * MsecsPerDay +
                                moment.time().msecsSinceStartOfDay();
            if (moment.isValid() && read == local)
                return moment;
        }
    }
    QDate date;
    int msecs = 0;
    TDatabaseStamp::Split(days, date, msecs);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
}

bool TDatabaseStampReader::OffsetOf(qint64 localMSecs, int& offset) {
    if (!ZoneUsable())
        return false;
    if (m_last >= m_periods.size() ||
        !m_periods[m_last].Holds(localMSecs - qint64(m_periods[m_last].offset) * 1000)) {
        // Local and UTC time are less than a day apart, so this finds the period or its
        // neighbour; either way the margin check below decides.
        if (!FindPeriod(localMSecs))
            return false;
    }
    const TPeriod& period = m_periods[m_last];
    const qint64 utc = localMSecs - qint64(period.offset) * 1000;
    // A day clear of both transitions: no other moment has this local time.
    if (utc < period.start + Margin || utc >= period.end - Margin)
        return false;
    offset = period.offset;
    return true;
}

bool TDatabaseStampReader::FindPeriod(qint64 utc) {
    auto at = std::upper_bound(m_periods.begin(), m_periods.end(), utc,
                               [](qint64 moment, const TPeriod& p) { return moment < p.start; });
    if (at != m_periods.begin() && std::prev(at)->Holds(utc)) {
        m_last = std::size_t(std::prev(at) - m_periods.begin());
        return true;
    }
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(utc, Qt::UTC);
    const QTimeZone::OffsetData before = m_zone->previousTransition(moment.addMSecs(1));
    const QTimeZone::OffsetData after = m_zone->nextTransition(moment);
    const TPeriod period{before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch() : -Unbounded,
                         after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() : Unbounded,
                         m_zone->offsetFromUtc(moment)};
    if (!period.Holds(utc))
        return false;
    at = m_periods.insert(at, period);
    m_last = std::size_t(at - m_periods.begin());
    return true;
}

bool TDatabaseStampReader::ZoneUsable() {
    if (!m_zone) {
        m_zone = QTimeZone::systemTimeZone();
        // Without transitions, a zone with daylight saving cannot say where periods end.
        m_zoneUsable =
            m_zone->isValid() && (m_zone->hasTransitions() || !m_zone->hasDaylightTime());
    }
    return m_zoneUsable;
}

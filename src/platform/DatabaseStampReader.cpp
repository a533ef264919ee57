#include "platform/DatabaseStampReader.h"

#include "platform/DatabaseStamp.h"

namespace {
constexpr qint64 UnixEpochJulianDay = 2440588;
constexpr qint64 MsecsPerDay = 86400000;
} // namespace

QDateTime TDatabaseStampReader::Read(const char* text, qsizetype length) {
    double days = 0;
    if (!TDatabaseStamp::ParsePlain(text, length, days))
        return TDatabaseStamp::ToDateTime(QString::fromUtf8(text, length));
    QDate date;
    int msecs = 0;
    TDatabaseStamp::Split(days, date, msecs);
    const int offset = OffsetOf(date);
    if (offset == NoFixedOffset)
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
    const qint64 local = (date.toJulianDay() - UnixEpochJulianDay) * MsecsPerDay + msecs;
    return QDateTime::fromMSecsSinceEpoch(local - qint64(offset) * 1000, Qt::LocalTime);
}

int TDatabaseStampReader::OffsetOf(const QDate& date) {
    const auto found = m_offsets.constFind(date.toJulianDay());
    if (found != m_offsets.constEnd())
        return *found;
    const QDateTime start(date, QTime(0, 0));
    const QDateTime next(date.addDays(1), QTime(0, 0));
    const int offset = start.isValid() && next.isValid() &&
                               start.offsetFromUtc() == next.offsetFromUtc() &&
                               start.time() == QTime(0, 0)
                           ? start.offsetFromUtc()
                           : NoFixedOffset;
    m_offsets.insert(date.toJulianDay(), offset);
    return offset;
}

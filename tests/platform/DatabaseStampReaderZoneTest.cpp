#include "platform/DatabaseStamp.h"
#include "platform/DatabaseStampReader.h"
#include "support/ScopedVariable.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

namespace {

// Everything of a date-time that a reader of it could tell apart.
QString Describe(const QDateTime& moment) {
    if (!moment.isValid())
        return QStringLiteral("invalid");
    return QStringLiteral("%1 time-spec %2 offset %3 dst %4 utc %5")
        .arg(moment.toString(Qt::ISODateWithMs))
        .arg(int(moment.timeSpec()))
        .arg(moment.offsetFromUtc())
        .arg(moment.isDaylightTime())
        .arg(moment.toMSecsSinceEpoch());
}

// Reads the stamps with one reader, as a query does, and compares each with the general
// path; gives the first few differences.
QStringList Differences(const QList<QDateTime>& moments) {
    TDatabaseStampReader reader;
    QStringList differences;
    for (const QDateTime& moment : moments) {
        const QByteArray stamp = TDatabaseStamp::FromDateTime(moment).toUtf8();
        const QString read = Describe(reader.Read(stamp.constData(), stamp.size()));
        const QString expected = Describe(TDatabaseStamp::ToDateTime(QString::fromUtf8(stamp)));
        if (read != expected && differences.size() < 5)
            differences << QStringLiteral("%1: %2 instead of %3")
                               .arg(QString::fromUtf8(stamp), read, expected);
    }
    return differences;
}

// Local moments over 80 years, in steps that wander over every hour of the day, and every
// ten minutes within a day and a half of each of the zone's changes in 2023 and 2024 (the
// edges of the remembered periods).
QList<QDateTime> MomentsToRead() {
    QList<QDateTime> moments;
    const QDateTime start(QDate(1965, 1, 1), QTime(0, 0));
    for (qint64 step = 0; step < 80LL * 365 * 24 * 3600 / 349207; ++step)
        moments << start.addSecs(step * 349207).addMSecs(250);

    const QTimeZone zone = QTimeZone::systemTimeZone();
    const auto transitions = zone.transitions(QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC),
                                              QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
    for (const QTimeZone::OffsetData& transition : transitions) {
        const QDateTime local = transition.atUtc.toLocalTime();
        for (int minutes = -36 * 60; minutes <= 36 * 60; minutes += 10) {
            const QDateTime moment = local.addSecs(minutes * 60);
            moments << QDateTime(moment.date(), moment.time().addMSecs(125));
        }
    }
    return moments;
}

class DatabaseStampReaderZoneTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DatabaseStampReaderZoneTest, ReadsEveryStampAsTheGeneralPathDoes) {
    {
        ScopedVariable zone("TZ", QString::fromLatin1(GetParam()));
        tzset();
        QList<QDateTime> moments = MomentsToRead();
        EXPECT_EQ(Differences(moments).join(u'\n').toStdString(), "");
        // Backwards, an ambiguous hour is met coming from the other side of its change.
        std::reverse(moments.begin(), moments.end());
        EXPECT_EQ(Differences(moments).join(u'\n').toStdString(), "");
    }
    tzset();
}

// Northern and southern daylight saving, half-hour offsets, none at all, a rule written
// out instead of a zone file's name, and a name no zone file has.
INSTANTIATE_TEST_SUITE_P(Zones, DatabaseStampReaderZoneTest,
                         ::testing::Values("Europe/Stockholm", "Australia/Sydney",
                                           "America/St_Johns", "Asia/Kolkata", "UTC",
                                           "CET-1CEST,M3.5.0,M10.5.0/3", "Nowhere/Unknown"));

} // namespace

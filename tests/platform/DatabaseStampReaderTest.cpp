/*
 * Compares TDatabaseStampReader, which reads stored stamps straight from bytes and remembers
 * offsets between calls, with TDatabaseStamp::ToDateTime, the general path. The fixture sets the
 * process time zone through TZ and tzset, and TearDown puts the previous setting back, so results
 * do not depend on the machine's zone.
 */
#include "platform/DatabaseStampReader.h"
#include "platform/DatabaseStamp.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Runs the test in a zone with daylight saving, whatever the machine's zone is.
class DatabaseStampReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // An unset TZ and an empty one are told apart, so TearDown can unset it instead of leaving
        // it empty.
        m_hadZone = zone != nullptr;
        m_zone = zone ? zone : "";
        SetZone("Europe/Stockholm");
    }
    void TearDown() override {
        if (m_hadZone)
            SetZone(m_zone);
        else {
            unsetenv("TZ");
            // tzset makes the C library reread TZ; without it, the old zone would stay in effect.
            tzset();
        }
    }
    static void SetZone(const QByteArray& zone) {
        setenv("TZ", zone.constData(), 1);
        tzset();
    }

private:
    bool m_hadZone = false;
    QByteArray m_zone;
};

void ExpectSameMoment(TDatabaseStampReader& reader, const QString& stamp) {
    const QByteArray bytes = stamp.toUtf8();
    const QDateTime read = reader.Read(bytes.constData(), bytes.size());
    // The general path sets the expectation, and the reader must match it in every observable
    // part, not merely compare equal as a moment.
    const QDateTime expected = TDatabaseStamp::ToDateTime(stamp);
    const std::string label = stamp.toStdString();
    EXPECT_EQ(read, expected) << label;
    EXPECT_EQ(read.isValid(), expected.isValid()) << label;
    // Invalid stamps only need to be invalid on both sides.
    if (!expected.isValid())
        return;
    EXPECT_EQ(read.timeSpec(), Qt::LocalTime) << label;
    EXPECT_EQ(read.date(), expected.date()) << label;
    EXPECT_EQ(read.time(), expected.time()) << label;
    EXPECT_EQ(read.offsetFromUtc(), expected.offsetFromUtc()) << label;
    EXPECT_EQ(read.isDaylightTime(), expected.isDaylightTime()) << label;
    EXPECT_EQ(read.toString(Qt::ISODateWithMs), expected.toString(Qt::ISODateWithMs)) << label;
}

TEST_F(DatabaseStampReaderTest, EveryHourAroundTheDaylightSavingChangesMatchesTheGeneralPath) {
    TDatabaseStampReader reader;
    // 31 March and 27 October 2024 change the clocks in Stockholm; the days around them
    // are read twice, so remembered offsets are used as well.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QDate& day : {QDate(2024, 3, 30), QDate(2024, 3, 31), QDate(2024, 4, 1),
                                 QDate(2024, 10, 26), QDate(2024, 10, 27), QDate(2024, 10, 28)}) {
            // Steps of 30 minutes give 48 moments a day, including 02:00 and 02:30. These fall in
            // the hour skipped in March and the hour repeated in October.
            for (int minute = 0; minute < 24 * 60; minute += 30) {
                // Seven seconds and 250 ms make the stamp carry a fraction below the minute.
                const QDateTime moment(day, QTime(minute / 60, minute % 60, 7, 250));
                ExpectSameMoment(reader, TDatabaseStamp::FromDateTime(moment));
            }
        }
    }
}

TEST_F(DatabaseStampReaderTest, OtherFormsTakeTheGeneralPath) {
    TDatabaseStampReader reader;
    // A comma decimal, an ISO text, padding spaces, day zero, a negative day, empty text and a
    // word. Each must match the general path, including when that path yields an invalid
    // date-time.
    for (const QString& stamp :
         {QStringLiteral("45292,5"), QStringLiteral("2024-01-01T12:00:00"),
          QStringLiteral(" 45292.5 "), QStringLiteral("0"), QStringLiteral("-1.25"),
          QStringLiteral(""), QStringLiteral("yesterday")})
        ExpectSameMoment(reader, stamp);
}

} // namespace

/*
 * Checks the TDatabaseStamp text form of a date-time: a day count since 30 December 1899 with the
 * time of day as a fraction, read back to the millisecond. It also covers the other forms
 * ToDateTime accepts and the texts it turns away.
 */
#include "platform/DatabaseStamp.h"

#include <gtest/gtest.h>

namespace {

TEST(DatabaseStampTest, WritesDaysSince1899WithTheTimeAsFraction) {
    // 30 December 1899 at midnight is day zero and is written without a decimal point.
    EXPECT_EQ(TDatabaseStamp::FromDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), "0");
    // Noon is half a day, so 2024-01-01 12:00 is day 45292 plus .5; six o'clock on the next line
    // is a quarter day.
    EXPECT_EQ(TDatabaseStamp::FromDateTime(QDateTime(QDate(2024, 1, 1), QTime(12, 0))), "45292.5");
    EXPECT_EQ(TDatabaseStamp::FromDateTime(QDateTime(QDate(2024, 1, 1), QTime(6, 0))), "45292.25");
}

TEST(DatabaseStampTest, RoundTripsToTheMillisecond) {
    // The last millisecond of a day, a leap day, and an uneven millisecond count.
    for (const QDateTime& moment : {QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59, 999)),
                                    QDateTime(QDate(2004, 2, 29), QTime(0, 0, 0, 1)),
                                    QDateTime(QDate(1950, 7, 15), QTime(13, 14, 15, 160))}) {
        EXPECT_EQ(TDatabaseStamp::ToDateTime(TDatabaseStamp::FromDateTime(moment)), moment)
            << moment.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST(DatabaseStampTest, ReadsCommaDecimalsIsoAndRejectsJunk) {
    EXPECT_EQ(TDatabaseStamp::ToDateTime("45292,5"), QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    EXPECT_EQ(TDatabaseStamp::ToDateTime("2024-01-01T12:00:00"),
              QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    EXPECT_FALSE(TDatabaseStamp::ToDateTime("").isValid());
    EXPECT_FALSE(TDatabaseStamp::ToDateTime("yesterday").isValid());
    // Numbers no day can be: a column of other numbers read as a stamp.
    for (const char* huge : {"1e20", "-1e20", "1e300", "100000000000"})
        EXPECT_FALSE(TDatabaseStamp::ToDateTime(huge).isValid()) << huge;
    // Nine thousand million is still read as a valid date, so the limit lies between it and the
    // rejected 100000000000.
    EXPECT_TRUE(TDatabaseStamp::ToDateTime("9000000000").date().isValid());
}

} // namespace

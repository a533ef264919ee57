/*
 * Tests the helper that ties a year spin box, a month list and a day list into one founding date.
 * It checks the day count for each month and leap year, how the day list is rebuilt when the month
 * or year changes, and how a stored date, a missing month and a reset are shown and read back.
 */
#include "editing/FoundingDateFields.h"

#include "support/GuiFixture.h"

#include <QComboBox>
#include <QSpinBox>

#include <gtest/gtest.h>

// February has 29 days in 2004, 2000 and 2400 but 28 in 1900 and 2003. Month numbers outside 1 to
// 12 give 0 days.
TEST(FoundingDateFields, DaysInMonth) {
    struct {
        int month, year, days;
    } const cases[] = {{1, 2003, 31}, {2, 2003, 28}, {2, 2004, 29}, {2, 2000, 29},
                       {2, 1900, 28}, {2, 2400, 29}, {4, 2003, 30}, {11, 2003, 30},
                       {12, 2003, 31}, {0, 2003, 0},  {13, 2003, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TFoundingDateFields::DaysInMonth(c.month, c.year), c.days)
            << c.month << "/" << c.year;
}

// A date shown, then the month or the year changed: the day is kept when the new list
// has it, else "1".
TEST(FoundingDateFields, MonthAndYearChangesKeepTheDayWhenTheyCan) {
    // Each row sets a date and then a new year and month. The days field is the new list's length
    // and dayAfter is the day left chosen. For example, 31 January moved to April has only 30
    // days, so the day falls back to 1, while 30 March moved to April keeps 30. The last row sets
    // month 0, which is index -1, and leaves no days and day 1.
    struct {
        int year, month, day;
        int newYear, newMonth;
        int days;
        int dayAfter;
    } const cases[] = {
        {2003, 1, 31, 2003, 4, 30, 1},  {2003, 3, 30, 2003, 4, 30, 30},
        {2003, 1, 31, 2003, 2, 28, 1},  {2004, 1, 29, 2004, 2, 29, 29},
        {2004, 2, 29, 2003, 2, 28, 1},  {2003, 2, 28, 2004, 2, 29, 28},
        {2000, 2, 29, 2000, 3, 31, 29}, {2003, 5, 15, 2003, 0, 0, 1},
    };
    for (const auto& c : cases) {
        QSpinBox year;
        // The range must admit every year in the cases, or setValue would clamp it.
        year.setRange(1600, 2400);
        QComboBox month, day;
        TFoundingDateFields fields(&year, &month, &day);
        fields.SetDate(c.year, c.month, c.day);
        ASSERT_EQ(fields.Day(), c.day);
        // The year changes before the month, so a case such as 29 February 2004 moved to 2003
        // rebuilds the days through the year change alone.
        year.setValue(c.newYear);
        month.setCurrentIndex(c.newMonth - 1);
        EXPECT_EQ(day.count(), c.days) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(fields.Month(), c.newMonth);
        EXPECT_EQ(fields.Day(), c.dayAfter) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(FoundingDateFields, AStoredDateIsShownAsItIs) {
    QSpinBox year;
    year.setRange(1600, 2400);
    QComboBox month, day;
    TFoundingDateFields fields(&year, &month, &day);
    EXPECT_EQ(month.count(), 12);
    EXPECT_EQ(month.itemText(10), "Novermber");
    fields.SetDate(2000, 2, 29);
    EXPECT_EQ(month.currentText(), "February");
    EXPECT_EQ(day.currentText(), "29");
    EXPECT_EQ(fields.Year(), 2000);
    EXPECT_EQ(fields.Month(), 2);
    EXPECT_EQ(fields.Day(), 29);

    // No month: no days, saved as month 0 and day 1.
    fields.SetDate(2000, 0, 12);
    // Month 0 clears the month choice, and the day reads back as 1 although 12 was set.
    EXPECT_EQ(month.currentIndex(), -1);
    EXPECT_EQ(day.count(), 0);
    EXPECT_EQ(fields.Month(), 0);
    EXPECT_EQ(fields.Day(), 1);

    // Reset sets the given year and goes back to 1 January with a full 31-day list.
    fields.Reset(1980);
    EXPECT_EQ(fields.Year(), 1980);
    EXPECT_EQ(month.currentText(), "January");
    EXPECT_EQ(day.count(), 31);
    EXPECT_EQ(day.currentText(), "1");
}

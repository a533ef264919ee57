/*
 * Static helpers that fill a day list for a month and year, with each day's number as item data,
 * and read the choice back.
 */
#include "editing/DayList.h"

#include <QComboBox>
#include <QDate>

int TDayList::DaysIn(int month, int year) {
    if (month < 1 || month > 12)
        return 0;
    if (month == 2)
        return QDate::isLeapYear(year) ? 29 : 28;
    // Only February depends on the year, so a fixed year serves every other month.
    return QDate(2001, month, 1).daysInMonth();
}

void TDayList::Fill(QComboBox* days, int month, int year, int keepDay) {
    const int count = DaysIn(month, year);
    days->clear();
    for (int day = 1; day <= count; ++day)
        days->addItem(QString::number(day), day);
    if (count == 0)
        return;
    days->setCurrentIndex(keepDay >= 1 && keepDay <= count ? keepDay - 1 : 0);
}

int TDayList::SelectedDay(const QComboBox* days, int fallback) {
    return days->currentIndex() < 0 ? fallback : days->currentData().toInt();
}

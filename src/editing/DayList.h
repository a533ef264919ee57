#pragma once

class QComboBox;

// The day list of a date entered as year field, month list and day list. February offers
// 29 days in a leap year, so a stored 29 February shows and is saved unchanged.
class TDayList {
public:
    // Days of the month (1 to 12) in that year; 0 for no month.
    static int DaysIn(int month, int year);
    // Refills the list for the month and year and selects keepDay when the list reaches
    // it, else "1". No month gives an empty list.
    static void Fill(QComboBox* days, int month, int year, int keepDay = 1);
    // The selected day, or fallback when none is selected.
    static int SelectedDay(const QComboBox* days, int fallback = 1);
};

#pragma once

#include <QObject>

class QComboBox;
class QSpinBox;

// A date entered as a year field, a month list and a day list. The day list always
// offers the days of the shown month in the shown year (29 February in a leap year);
// when the month or the year changes, the chosen day is kept if the new list has it,
// otherwise "1" is chosen. The controls belong to the form; this only drives them.
class TFoundingDateFields : public QObject {
    Q_OBJECT
public:
    TFoundingDateFields(QSpinBox* year, QComboBox* month, QComboBox* day,
                        QObject* parent = nullptr);

    // 31, 30, 28 or 29 (February of a leap year); 0 without a month.
    static int DaysInMonth(int month, int year);

    // The year field's default, the month list filled, "January" and day "1" chosen.
    void Reset(int defaultYear);
    // Shows a stored date: the month by name, the day list for that month and year, the
    // stored day chosen (nothing when the list lacks it).
    void SetDate(int year, int month, int day);

    int Year() const;
    // 0 when no month is chosen.
    int Month() const;
    // 1 when no day is chosen.
    int Day() const;

    // Rebuilds the day list for the shown month and year, keeping the chosen day when
    // the list still has it, else choosing "1" (nothing without a month).
    void RefillDays();

private:
    void FillDays(int count);
    void SelectDay(int day);

    QSpinBox* m_year;
    QComboBox* m_month;
    QComboBox* m_day;
};

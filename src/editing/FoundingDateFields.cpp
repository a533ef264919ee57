/*
 * Drives a form's year spin box, month list and day list as one date. The constructor fills the
 * months with TGlo names and ties month and year changes to RefillDays. Reset and SetDate set all
 * three controls with the year and month signals blocked and fill the days themselves. Day items
 * are plain number texts, found by text and read back by parsing. The month is read back by name
 * through TGlo::MonthNumber.
 */
#include "editing/FoundingDateFields.h"

#include "app/Glo.h"

#include <QComboBox>
#include <QDate>
#include <QSignalBlocker>
#include <QSpinBox>

TFoundingDateFields::TFoundingDateFields(QSpinBox* year, QComboBox* month, QComboBox* day,
                                         QObject* parent)
    : QObject(parent), m_year(year), m_month(month), m_day(day) {
    for (int number = 1; number <= 12; ++number)
        m_month->addItem(TGlo::MonthName(number));
    // No month is chosen until Reset or SetDate runs.
    m_month->setCurrentIndex(-1);
    connect(m_month, &QComboBox::currentIndexChanged, this, &TFoundingDateFields::RefillDays);
    connect(m_year, &QSpinBox::valueChanged, this, &TFoundingDateFields::RefillDays);
}

int TFoundingDateFields::DaysInMonth(int month, int year) {
    if (month < 1 || month > 12)
        return 0;
    if (month == 2)
        return QDate::isLeapYear(year) ? 29 : 28;
    return QDate(2001, month, 1).daysInMonth();
}

void TFoundingDateFields::Reset(int defaultYear) {
    // The signals are blocked so that setting the year and the month does not run RefillDays
    // halfway; the days are filled once below instead.
    const QSignalBlocker yearBlocker(m_year);
    const QSignalBlocker monthBlocker(m_month);
    m_year->setValue(defaultYear);
    m_month->setCurrentIndex(0);
    FillDays(DaysInMonth(1, Year()));
    SelectDay(1);
}

void TFoundingDateFields::SetDate(int year, int month, int day) {
    const QSignalBlocker yearBlocker(m_year);
    const QSignalBlocker monthBlocker(m_month);
    m_year->setValue(year);
    m_month->setCurrentIndex(m_month->findText(TGlo::MonthName(month)));
    FillDays(DaysInMonth(Month(), Year()));
    SelectDay(day);
}

int TFoundingDateFields::Year() const {
    return m_year->value();
}

int TFoundingDateFields::Month() const {
    return TGlo::MonthNumber(m_month->currentText());
}

int TFoundingDateFields::Day() const {
    bool ok = false;
    const int day = m_day->currentText().toInt(&ok);
    return ok && m_day->currentIndex() >= 0 ? day : 1;
}

void TFoundingDateFields::RefillDays() {
    const int day = Day();
    const int count = DaysInMonth(Month(), Year());
    FillDays(count);
    // For example, day 31 chosen in March, then a switch to April (30 days), selects 1.
    SelectDay(day <= count ? day : 1);
}

void TFoundingDateFields::FillDays(int count) {
    const QSignalBlocker blocker(m_day);
    m_day->clear();
    for (int day = 1; day <= count; ++day)
        m_day->addItem(QString::number(day));
    // The list is left with no choice so that SelectDay decides; findText gives -1 for a missing
    // day, which leaves nothing chosen.
    m_day->setCurrentIndex(-1);
}

void TFoundingDateFields::SelectDay(int day) {
    m_day->setCurrentIndex(m_day->findText(QString::number(day)));
}

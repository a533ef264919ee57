/*
 * Emits DropDown first, so its handlers can refill the items before the popup opens.
 */
#include "editing/DayComboBox.h"

TDayComboBox::TDayComboBox(QWidget* parent) : QComboBox(parent) {}

void TDayComboBox::showPopup() {
    emit DropDown();
    QComboBox::showPopup();
}

/*
 * Makes a checkable, flat tool button whose caption is its filter letter.
 */
#include "management/FilterButton.h"

TFilterButton::TFilterButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setCheckable(true);
    setAutoRaise(true);
}

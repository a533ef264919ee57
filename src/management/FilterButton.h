#pragma once

#include "platform/Object.h"

#include <QToolButton>

// A quick filter button. It travels as the object of evLetterFilter; listeners read the
// letter from its caption (cast to QAbstractButton and take text()).
class TFilterButton : public QToolButton, public TObject {
    Q_OBJECT
public:
    TFilterButton(const QString& caption, QWidget* parent = nullptr);
};

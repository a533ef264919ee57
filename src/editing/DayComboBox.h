#pragma once

#include <QComboBox>

// A day list that tells when it is about to open, so its owner can rebuild the days
// for the month shown next to it.
class TDayComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDayComboBox(QWidget* parent = nullptr);

    void showPopup() override;

signals:
    void DropDown();
};

#pragma once

#include <QMessageBox>
#include <QString>

#include <deque>
#include <vector>

// Answers every message box instead of the user and keeps what was shown: with the queued
// answers first, then as Enter would (the default button, else the first offered one).
class TMessageRecorder {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };

    TMessageRecorder();
    ~TMessageRecorder();
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    void Answer(QMessageBox::StandardButton button) { answers.push_back(button); }
    QStringList Texts() const;

    std::vector<Shown> shown;
    std::deque<QMessageBox::StandardButton> answers;
};

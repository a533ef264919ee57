#pragma once

#include <QMessageBox>
#include <QString>

#include <deque>
#include <vector>

// Answers every message box instead of the user and keeps what was shown: with the queued
// answers first, then with the box's default choice (the first offered button).
class TMessageRecorder {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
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

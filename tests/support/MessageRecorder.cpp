/*
 * Installs a hook in TMessageDialogs for the recorder's lifetime: each message is stored in shown
 * and answered from the front of answers, else with its default button. The destructor removes the
 * hook with an empty function.
 */
#include "support/MessageRecorder.h"

#include "shell/MessageDialogs.h"

#include <QStringList>

TMessageRecorder::TMessageRecorder() {
    TMessageDialogs::SetHook([this](const TMessageDialogs::TMessage& message) {
        shown.push_back(
            {message.icon, message.caption, message.text, message.buttons, message.defaultButton});
        if (!answers.empty()) {
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        }
        if (message.defaultButton != QMessageBox::NoButton)
            return message.defaultButton;
        // x & -x keeps the lowest set flag: Yes|No gives Yes, and no buttons gives NoButton.
        return QMessageBox::StandardButton(int(message.buttons) & -int(message.buttons));
    });
}

TMessageRecorder::~TMessageRecorder() {
    TMessageDialogs::SetHook({});
}

QStringList TMessageRecorder::Texts() const {
    QStringList texts;
    for (const Shown& message : shown)
        texts << message.text;
    return texts;
}

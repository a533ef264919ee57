/*
 * Hooks the file dialogs for the object's lifetime: each request is kept and answered from the
 * front of the queue, or with an empty string once the queue runs out.
 */
#include "support/FileDialogAnswers.h"

TFileDialogAnswers::TFileDialogAnswers() {
    TFileDialogs::SetHook([this](const TFileDialogs::TRequest& request) {
        requests.push_back(request);
        if (answers.empty())
            return QString();
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

TFileDialogAnswers::~TFileDialogAnswers() {
    TFileDialogs::SetHook({});
}

#pragma once

#include "shell/FileDialogs.h"

#include <QString>

#include <deque>
#include <vector>

// Answers the program's open and save dialogs instead of the user, in order; an empty
// answer (or none left) is a cancelled dialog. Keeps every request.
class TFileDialogAnswers {
public:
    TFileDialogAnswers();
    ~TFileDialogAnswers();
    TFileDialogAnswers(const TFileDialogAnswers&) = delete;
    TFileDialogAnswers& operator=(const TFileDialogAnswers&) = delete;

    void Answer(const QString& fileName) { answers.push_back(fileName); }

    std::vector<TFileDialogs::TRequest> requests;
    std::deque<QString> answers;
};

#pragma once

#include "shell/MainForm.h"

#include <memory>

class TBuildClass;
class TSettings;

// What the program is made of, in one place: the tree and list builder and the column
// settings handed to the global context, the progress window, the three views and every
// dialog. main() and the end-to-end tests build the program from it, so they never
// drift apart. A new view or dialog is one line in Setup().
class TProgram {
public:
    // Hands the builder, the settings and the progress window to the global context.
    TProgram();
    // Takes them back.
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // The main window's set-up: views and dialogs.
    static TMainFormSetup Setup();

private:
    std::unique_ptr<TBuildClass> m_builder;
    std::unique_ptr<TSettings> m_settings;
};

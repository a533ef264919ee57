#pragma once

#include "app/Paths.h"
#include "program/Program.h"
#include "shell/MainForm.h"
#include "store/DataBaseDataModule.h"
#include "support/ScopedVariable.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

// A data root and a settings folder of one test's own: the first start copies the shipped
// files there, and no test of the process finds what another one changed.
struct TFreshFolders {
    ScopedVariable root{"PALVANE_ROOT", TestEnvironment::NewFolder("root") + "/"};
    ScopedVariable config{"XDG_CONFIG_HOME", TestEnvironment::NewFolder("config")};
};

// The program as main() builds it, on folders of its own.
class TEndToEndProgram : private TFreshFolders, public TProgram {};

// Shows the program's main window, resized, once it is up.
inline TMainForm& ShowMainWindow(TProgram& program) {
    TMainForm& mainForm = program.CreateMainWindow();
    mainForm.resize(1200, 800);
    mainForm.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&mainForm));
    return mainForm;
}

// The program's main window on the demonstration database of the test's own data root.
inline TMainForm& ShowMainWindowOnDemo(TProgram& program) {
    program.StartStore();
    program.Store().OpenDatabaseFile(TPaths::DataRoot() + "Data/Demo DB.kiv");
    return ShowMainWindow(program);
}

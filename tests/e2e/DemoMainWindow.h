#pragma once

#include "app/Paths.h"
#include "program/Program.h"
#include "shell/MainForm.h"
#include "store/DataBaseDataModule.h"
#include "support/ScopedVariable.h"
#include "support/StoreBackend.h"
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

// End-to-end tests that work on an open store take the backend as their parameter, so
// each runs on a file and on a database of the private server.
class EndToEndTest : public ::testing::TestWithParam<TBackend> {};

#define INSTANTIATE_END_TO_END_ON_BOTH_BACKENDS(Suite)                                       \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, Backends, BackendName)

// Starts the program's store on a database without a club: the default file of the first
// start, or a new server database the program sets up. Gives the database's name.
inline QString StartOnEmptyDatabase(TProgram& program, TBackend backend) {
    program.StartStore();
    if (backend == TBackend::Postgres)
        program.Store().OpenDatabaseFile(StoreBackend::NewDatabase(backend));
    return program.Store().DatabaseFile();
}

// The program's main window on the demonstration club: the demonstration file of the
// test's own data root, or the same rows on a new server database.
inline TMainForm& ShowMainWindowOnDemo(TProgram& program, TBackend backend = TBackend::Sqlite) {
    program.StartStore();
    program.Store().OpenDatabaseFile(
        StoreBackend::DemoDatabase(backend, TPaths::DataRoot() + "Data/Demo DB.kiv"));
    return ShowMainWindow(program);
}

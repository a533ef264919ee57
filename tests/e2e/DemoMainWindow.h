#pragma once

#include "app/Glo.h"
#include "app/Paths.h"
#include "program/Program.h"
#include "shell/MainForm.h"
#include "store/DataBaseDataModule.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The program's main window as main.cpp builds it, shown on the demonstration database
// of the test's own data root (the first start copies the shipped files there). The
// caller keeps the TProgram alive meanwhile.
inline std::unique_ptr<TMainForm> ShowMainWindowOnDemo() {
    TMainFormSetup setup = TProgram::Setup();
    setup.dataStore = [] {
        auto* store = new TDataBaseDataModule(); // lives until the process ends
        store->DataModuleCreate();
        store->OpenDatabaseFile(TPaths::DataRoot() + "Data/Demo DB.kiv");
        return store;
    };
    auto mainForm = std::make_unique<TMainForm>(setup);
    mainForm->resize(1200, 800);
    mainForm->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(mainForm.get()));
    return mainForm;
}

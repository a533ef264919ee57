#pragma once

#include "app/KIVRegistry.h"
#include "app/Progress.h"
#include "shell/Context.h"
#include "shell/Dialogs.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "app/StatisticsViewEventHandler.h"
#include "shell/ViewRegistration.h"
#include "store/DataBaseDataModule.h"
#include "store/FileCatalogue.h"
#include "support/FileDialogAnswers.h"
#include "support/MessageRecorder.h"
#include "support/RecordingListener.h"
#include "support/ScopedVariable.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

class TBuildClass;
class TCommonActionsDataModule;
class TGlobalForwards;
class TSettings;

// The one fixture of the GUI tests: a context of its own for every test (data root,
// settings store, progress, a database that is a copy of the empty template, column
// settings, builder, dispatchers, dialogs and the program's views without their
// factories), recorders on its dispatchers (added by Record(), after the forms under
// test), and the message and file dialogs answered instead of the user. While the test
// runs, the old entry points (Glo(), the global dispatchers, Dialogs()) reach the test's
// objects.
class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;
    void SetUp() override;
    void TearDown() override;

    // Recorders are added after the forms under test, so they see what those sent.
    void Record();
    // Closes the database: what the program has when no file could be opened.
    void CloseStore();

    // The context the forms under test are handed: this test's objects; its dialogs are
    // m_dialogs (empty unless a test fills an entry), its views m_views.
    TContext Context();
    // Makes the common actions part of this test's context (the views under test find
    // their menus' commands there).
    void SetActions(TCommonActionsDataModule* actions);

    int AddClub(const QString& name);
    int AddTeam(const QString& name, const QString& subName, bool active = true);
    int AddPlayer(const QString& first, const QString& last, int teamId, bool active = true);

    ScopedVariable m_root{"PALVANE_ROOT", TestEnvironment::NewFolder("root") + "/"};
    ScopedVariable m_config{"XDG_CONFIG_HOME", TestEnvironment::NewFolder("config")};
    TKIVRegistry m_registry;
    TProgress m_progress;
    TDataBaseDataModule m_store;
    TFileCatalogue m_catalogue{m_store};
    TDialogs m_dialogs;
    TMainEventHandler m_mainEvents;
    TManagmentViewEventHandler m_managementEvents;
    TStatisticsViewEventHandler m_statisticsEvents;
    TViewList m_views;
    TRecordingListener m_mv{"recorder MV"};
    TRecordingListener m_main{"recorder M"};
    TRecordingListener m_sv{"recorder SV"};
    std::unique_ptr<TMessageRecorder> m_messages;
    std::unique_ptr<TFileDialogAnswers> m_files;
    int m_created = 0;
    QString m_copy; // the database file of the test

private:
    std::unique_ptr<TSettings> m_settings;
    std::unique_ptr<TBuildClass> m_builder;
    std::unique_ptr<TContext> m_context;
    std::unique_ptr<TGlobalForwards> m_forwards;
};

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

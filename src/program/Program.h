#pragma once

#include "app/KIVRegistry.h"
#include "app/Progress.h"
#include "exchange/Settings.h"
#include "shell/BuildClass.h"
#include "shell/Context.h"
#include "shell/Dialogs.h"
#include "shell/GlobalForwards.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "app/StatisticsViewEventHandler.h"
#include "shell/ViewRegistration.h"
#include "store/ChangeWatch.h"
#include "store/DataBaseDataModule.h"
#include "store/FileCatalogue.h"

#include <memory>

class TMainForm;

// What the program is made of, in one place: the settings store, the data store and its
// files' catalogue, progress, the column settings, the tree and list builder, the
// dispatchers, every dialog and the list of views; the context that hands them to each
// form; and the main window. main() and the end-to-end tests build the program from it,
// so they never drift apart. A new view or dialog is one line in the constructor.
//
// While it lives, the old entry points (Glo(), the global dispatchers, Dialogs()) point
// at its objects.
class TProgram {
public:
    // Builds everything but the main window; the store is not started yet.
    TProgram();
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // Starts the data store as the program does before its window: the database the
    // settings name (or the first start's) is opened; a failure is shown and the program
    // goes on without one. Only the first call does something.
    void StartStore();
    // Starts the store and builds the main window once; later calls give the same one.
    TMainForm& CreateMainWindow();
    TMainForm* MainWindow() const { return m_mainWindow.get(); }

    const TContext& Context() const { return m_context; }
    TDataBaseDataModule& Store() { return m_store; }
    // Brings the other officials' changes of a server database to the views.
    TChangeWatch& Changes() { return m_changes; }
    // Before the main window is built, a test may add a view or replace a dialog.
    TViewList& Views() { return m_views; }
    TDialogs& Dialogs() { return m_dialogs; }

private:
    void SetUpDialogs();

    TKIVRegistry m_registry;
    TProgress m_progress;
    TDataBaseDataModule m_store{m_registry};
    TFileCatalogue m_catalogue{m_store};
    TSettings m_settings;
    TBuildClass m_builder{&m_store};
    TMainEventHandler m_mainEvents;
    TManagmentViewEventHandler m_managementEvents;
    TStatisticsViewEventHandler m_statisticsEvents;
    TChangeWatch m_changes{m_store, m_mainEvents, m_managementEvents, m_statisticsEvents};
    TDialogs m_dialogs;
    TViewList m_views;
    TContext m_context;
    TGlobalForwards m_forwards{m_context, m_store};
    bool m_storeStarted = false;
    std::unique_ptr<TMainForm> m_mainWindow;
};

#pragma once

#include <vector>

class TBuildClass;
class TCommonActionsDataModule;
class TDatabaseCatalogue;
class TDataStore;
class TKIVRegistry;
class TMainEventHandler;
class TManagmentViewEventHandler;
class TProgress;
class TSettings;
class TStatisticsViewEventHandler;
struct TDialogs;
struct TViewRegistration;

// What the program is made of, as its forms and views reach it. The program's set-up
// builds each part once and hands this bundle to every view and dialog through its
// constructor; a test builds its own. It holds references only, so a form keeps a copy.
struct TContext {
    TKIVRegistry& registry; // the settings store
    TDataStore& store;
    TDatabaseCatalogue& catalogue;
    TBuildClass& builder;
    TProgress& progress;
    TSettings& settings; // the player grid's column layouts
    TMainEventHandler& mainEvents;
    TManagmentViewEventHandler& managementEvents;
    TStatisticsViewEventHandler& statisticsEvents;
    const TDialogs& dialogs;
    // The commands every view offers; the main window makes them, so the views it builds
    // get a context with them (nullptr before, and in tests without them).
    TCommonActionsDataModule* actions = nullptr;
    // The program's views, in side bar order (nullptr: none registered).
    const std::vector<TViewRegistration>* views = nullptr;
};

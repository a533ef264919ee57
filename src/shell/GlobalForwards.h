#pragma once

#include "shell/Context.h"

class TDataBaseDataModule;
class TKIVRegistry;
class TProgress;

// Points the old entry points (Glo(), MainEventHandler() and the other dispatchers,
// Dialogs(), GlobalContext()) at a program's own objects while this lives, and back at
// what they were before when it goes. The program and the GUI test fixture hold one, so
// the code not yet handed a context reaches the same objects as the code that is.
class TGlobalForwards {
public:
    // The context and the store must outlive this.
    TGlobalForwards(const TContext& context, TDataBaseDataModule& store);
    ~TGlobalForwards();
    TGlobalForwards(const TGlobalForwards&) = delete;
    TGlobalForwards& operator=(const TGlobalForwards&) = delete;

    // The context pointed at now, or nullptr.
    static const TContext* Current();

private:
    const TContext* m_previous;
    TKIVRegistry* m_registry;
    TProgress* m_progress;
    TDataBaseDataModule* m_store;
    TBuildClass* m_builder;
    TSettings* m_settings;
    TMainEventHandler* m_mainEvents;
    TManagmentViewEventHandler* m_managementEvents;
    TStatisticsViewEventHandler* m_statisticsEvents;
};

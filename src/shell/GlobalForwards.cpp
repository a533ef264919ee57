/*
 * Installs a program's or test's context behind the process-wide entry points and puts the earlier
 * ones back on destruction. The constructor records what Glo(), the three forwarded dispatchers
 * and g_current point at, then points them all at the new context. The destructor restores each
 * recorded value. Instances nest like a stack: each saves the g_current it found, so they are
 * unwound in reverse order of creation.
 */
#include "shell/GlobalForwards.h"

#include "app/Glo.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/Dialogs.h"
#include "app/ForwardedInstance.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "app/StatisticsViewEventHandler.h"
#include "store/DataBaseDataModule.h"

namespace {
// The context of the most recently installed forwards that still lives; nullptr while none exists.
const TContext* g_current = nullptr;

// What Glo() points at now: the earlier forwards' objects, or nullptr for its own.
TKIVRegistry* ForwardedRegistry() {
    return g_current ? &g_current->registry : nullptr;
}
TProgress* ForwardedProgress() {
    return g_current ? &g_current->progress : nullptr;
}
} // namespace

// Every previous value is captured in the initializer list, before the body overwrites Glo() and
// g_current.
TGlobalForwards::TGlobalForwards(const TContext& context, TDataBaseDataModule& store)
    : m_previous(g_current),
      m_registry(ForwardedRegistry()),
      m_progress(ForwardedProgress()),
      m_store(Glo().DataStore()),
      m_builder(Glo().Builder()),
      m_settings(Glo().HasSettings() ? &Glo().Settings() : nullptr),
      m_mainEvents(TForwardedInstance<TMainEventHandler>::PointAt(&context.mainEvents)),
      m_managementEvents(
          TForwardedInstance<TManagmentViewEventHandler>::PointAt(&context.managementEvents)),
      m_statisticsEvents(
          TForwardedInstance<TStatisticsViewEventHandler>::PointAt(&context.statisticsEvents)) {
    g_current = &context;
    TGlo& glo = Glo();
    glo.SetRegistry(&context.registry);
    glo.SetProgress(&context.progress);
    glo.SetDataStore(&store);
    glo.SetBuilder(&context.builder);
    glo.SetSettings(&context.settings);
}

// Restores g_current and the dispatchers first, because they do not depend on Glo() still
// existing.
TGlobalForwards::~TGlobalForwards() {
    g_current = m_previous;
    TForwardedInstance<TMainEventHandler>::PointAt(m_mainEvents);
    TForwardedInstance<TManagmentViewEventHandler>::PointAt(m_managementEvents);
    TForwardedInstance<TStatisticsViewEventHandler>::PointAt(m_statisticsEvents);
    // The program may end after the global context (a test that freed it).
    if (!TGlo::Exists())
        return;
    TGlo& glo = Glo();
    glo.SetRegistry(m_registry);
    glo.SetProgress(m_progress);
    glo.SetDataStore(m_store);
    glo.SetBuilder(m_builder);
    glo.SetSettings(m_settings);
}

const TContext* TGlobalForwards::Current() {
    return g_current;
}

// Dialogs come first from a common actions module when one exists, then from the current context,
// and otherwise from an empty static set. This way every caller gets a valid reference.
const TDialogs& Dialogs() {
    static const TDialogs none;
    if (const TCommonActionsDataModule* actions = CommonActions())
        return actions->Dialogs();
    return g_current ? g_current->dialogs : none;
}

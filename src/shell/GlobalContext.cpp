/*
 * Builds the TContext for code that has no context of its own. While a TGlobalForwards lives, its
 * context is returned with the dialogs replaced by what Dialogs() gives now. Otherwise a context
 * is assembled from Glo()'s objects and the global event dispatchers, and the file catalogue is
 * kept in a function-level static between calls.
 */
#include "shell/GlobalContext.h"

#include "app/Glo.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/GlobalForwards.h"
#include "app/MainEventHandler.h"
#include "app/ManagmentViewEventHandler.h"
#include "app/StatisticsViewEventHandler.h"
#include "store/DataBaseDataModule.h"
#include "store/FileCatalogue.h"

#include <memory>

namespace {
// Copies the context member by member and replaces only the dialogs.
TContext WithDialogs(const TContext& context, const TDialogs& dialogs) {
    return TContext{context.registry,         context.store,       context.catalogue,
                    context.builder,          context.progress,    context.settings,
                    context.mainEvents,       context.managementEvents,
                    context.statisticsEvents, dialogs,             context.actions,
                    context.views};
}
} // namespace

TContext GlobalContext() {
    // The dialogs as the old callers find them: a test's actions module may bring its own.
    if (const TContext* program = TGlobalForwards::Current())
        return WithDialogs(*program, Dialogs());
    // The catalogue is built over one store and reused. Comparing the store's address rebuilds it
    // when Glo() is pointed at another store, so it is never left reading the old one.
    static std::unique_ptr<TFileCatalogue> catalogue;
    static TDataBaseDataModule* catalogueStore = nullptr;
    // This is dereferenced below without a check, so Glo() must have a data store set before this
    // path runs.
    TDataBaseDataModule* store = Glo().DataStore();
    if (!catalogue || catalogueStore != store) {
        catalogue = std::make_unique<TFileCatalogue>(*store);
        catalogueStore = store;
    }
    // Actions and views are not given here, so they keep their defaults.
    return TContext{Glo().Registry(),     *store,
                    *catalogue,           *Glo().Builder(),
                    Glo().Progress(),     Glo().Settings(),
                    MainEventHandler(),   ManagmentViewEventHandler(),
                    StatisticsViewEventHandler(), Dialogs()};
}

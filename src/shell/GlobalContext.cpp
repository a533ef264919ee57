#include "shell/GlobalContext.h"

#include "app/Glo.h"
#include "shell/CommonActionsDataModule.h"
#include "shell/MainEventHandler.h"
#include "shell/ManagmentViewEventHandler.h"
#include "shell/StatisticsViewEventHandler.h"
#include "store/DataBaseDataModule.h"
#include "store/FileCatalogue.h"

#include <memory>

TContext GlobalContext() {
    static std::unique_ptr<TFileCatalogue> catalogue;
    static TDataBaseDataModule* catalogueStore = nullptr;
    TDataBaseDataModule* store = Glo().DataStore();
    if (!catalogue || catalogueStore != store) {
        catalogue = std::make_unique<TFileCatalogue>(*store);
        catalogueStore = store;
    }
    return TContext{Glo().Registry(),     *store,
                    *catalogue,           *Glo().Builder(),
                    Glo().Progress(),     Glo().Settings(),
                    MainEventHandler(),   ManagmentViewEventHandler(),
                    StatisticsViewEventHandler(), Dialogs()};
}

#include "store/DataBaseDataModule.h"

#include "app/KIVRegistry.h"
#include "platform/PalvaneError.h"

void TDataBaseDataModule::SwitchDatabaseFile(const QString& path) {
    // Opening checks the file whole; checking it before as well would only make a locked
    // file wait twice.
    const TKIVRegistry& registry = Registry();
    const QString previousActive = registry.ReadActiveDatabase();
    const QString previousFile = DatabaseFile();
    try {
        registry.WriteActiveDatabase(path);
        OpenDatabaseFile(registry.ReadActiveDatabase());
    } catch (const EPalvaneError&) {
        registry.WriteActiveDatabase(previousActive);
        // The new file may be open already when a later step of opening failed.
        CloseDatabase();
        if (!previousFile.isEmpty()) {
            try {
                OpenDatabaseFile(previousFile);
            } catch (const EPalvaneError&) {
                // The first failure is the one the user hears of.
                registry.WriteActiveDatabase(previousActive);
            }
        }
        throw;
    }
}

// The settings file as found at start: every read gives a value, a damaged file is set
// aside, and a write leaves a file that reads back.

#include "FuzzSupport.h"

#include "app/KIVRegistry.h"
#include "app/Paths.h"
#include "app/PendingNotices.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString file = TPaths::ConfigFile();
    QDir(QFileInfo(file).absolutePath()).removeRecursively();
    FuzzSupport::WriteInput(file, data, size);
    TKIVRegistry::Reload();
    TKIVRegistry registry;
    registry.ReadActiveDatabase();
    registry.GetShortcutVisible();
    registry.GetQuickFilterField();
    registry.ReadWebSiteAddress();
    registry.SetQuickFilterField(7);
    TKIVRegistry::Reload();
    if (registry.GetQuickFilterField() != 7)
        std::abort();
    TPendingNotices::Take();
    return 0;
}

// The report data file read back by the import: any bytes give ids or a clear error.

#include "FuzzSupport.h"

#include "platform/PalvaneError.h"
#include "exchange/KIVXMLImport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString file =
        FuzzSupport::Folder() + QStringLiteral("root/Export/exportfromReportview.xml");
    FuzzSupport::WriteInput(file, data, size);
    try {
        TKIVXMLImport().ReadPlayers(file, nullptr);
    } catch (const EPalvaneError&) {
        // A damaged file is reported: what the program does with it.
    }
    return 0;
}

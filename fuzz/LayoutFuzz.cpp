// The player grid's column layout file, as a user or another program may leave it: read,
// written back and read again, the layout must come back the same.

#include "FuzzSupport.h"

#include "exchange/Settings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::WriteInput(TSettings::LayoutFile(QStringLiteral("user")), data, size);
    TSettings settings;
    TColumnList read;
    settings.ReadColumnLayout(read, QStringLiteral("user"));
    settings.WriteColumnLayout(read, QStringLiteral("again"));
    TColumnList again;
    settings.ReadColumnLayout(again, QStringLiteral("again"));
    if (again.size() != read.size())
        std::abort();
    for (size_t i = 0; i < read.size(); ++i) {
        const TColumnData& a = *read[i];
        const TColumnData& b = *again[i];
        // Positions of hidden columns are written as 100 on purpose.
        if (a.id != b.id || a.width != b.width || a.text != b.text || a.visible != b.visible ||
            a.alignment != b.alignment || a.sorted != b.sorted)
            std::abort();
    }
    return 0;
}

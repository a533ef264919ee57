#include "exchange/KIVExport.h"

#include "platform/PalvaneError.h"

void TKIVExport::Export(const TPlayerList*, const THeaderOptions&, const TBorderOptions&,
                        const QString&) {
    throw EPalvaneError(QStringLiteral("Abstract Error"), QStringLiteral("EAbstractError"));
}

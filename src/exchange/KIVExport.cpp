/*
 * Export only throws; PlayerDone counts players and asks Progress.
 */
#include "exchange/KIVExport.h"

#include "platform/PalvaneError.h"

void TKIVExport::Export(const TPlayerList*, const THeaderOptions&, const TBorderOptions&,
                        const QString&) {
    throw EPalvaneError(QStringLiteral("Abstract Error"), QStringLiteral("EAbstractError"));
}

void TKIVExport::PlayerDone(qsizetype& done, qsizetype total) const {
    // With no Progress set, done is not counted; otherwise Progress is asked at 1000, 2000 and so
    // on.
    if (Progress && ++done % ProgressStep == 0 && !Progress(done, total))
        throw EPalvaneError(QStringLiteral("The export was cancelled."), QStringLiteral("EAbort"));
}

#pragma once

#include "platform/Object.h"
#include "exchange/BorderOptions.h"
#include "exchange/HeaderOptions.h"
#include "model/PlayerInfo.h"

#include <QString>

#include <functional>

// Base of the exporters. Export has no body here: an exporter that writes through an
// operation of its own (the text export) reports an abstract error when asked to Export.
class TKIVExport : public TObject {
public:
    // players may be null, which exporters treat like an empty list.
    virtual void Export(const TPlayerList* players, const THeaderOptions& header,
                        const TBorderOptions& border, const QString& fileName);

    // Asked after every ProgressStep players while the file is made, with the number done
    // and the total; false stops the export before anything is written: it then throws
    // EPalvaneError ("EAbort") and the old file stays.
    std::function<bool(qsizetype done, qsizetype total)> Progress;
    static constexpr qsizetype ProgressStep = 1000;

protected:
    // Counts one player more of total and asks Progress at every ProgressStep.
    void PlayerDone(qsizetype& done, qsizetype total) const;
};

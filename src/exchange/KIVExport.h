#pragma once

#include "platform/Object.h"
#include "exchange/BorderOptions.h"
#include "exchange/HeaderOptions.h"
#include "model/PlayerInfo.h"

#include <QString>

// Base of the exporters. Export has no body here: an exporter that writes through an
// operation of its own (the text export) reports an abstract error when asked to Export.
class TKIVExport : public TObject {
public:
    // players may be null, which exporters treat like an empty list.
    virtual void Export(const TPlayerList* players, const THeaderOptions& header,
                        const TBorderOptions& border, const QString& fileName);
};

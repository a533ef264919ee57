#pragma once

#include "platform/Object.h"
#include "model/RecordList.h"

#include <QString>

class TContactLocation : public TObject {
public:
    int contactlocationid = 0;
    QString location;
    bool visible = false;
    bool removable = false;
};

using TContactLocationList = TRecordList<TContactLocation>;

/*
 * Record of one contact location: its text, whether it is shown and whether it may be removed.
 */
#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

class TContactLocation : public TVersionedRecord {
public:
    int contactlocationid = 0;
    QString location;
    bool visible = false;
    bool removable = false;
};

using TContactLocationList = TRecordList<TContactLocation>;

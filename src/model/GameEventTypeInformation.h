/*
 * A versioned record for one game event type: its id, name, code, value, removable and visible
 * flags and colour text, held in an owning list.
 */
#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

class TGameEventTypeInformation : public TVersionedRecord {
public:
    int GameEventTypeid = 0;
    QString name;
    QString gameeventtypecode;
    int value = 0;
    bool removable = false;
    bool visible = false;
    QString color; // colour text
};

using TGameEventTypeList = TRecordList<TGameEventTypeInformation>;

#pragma once

#include "platform/Object.h"
#include "model/RecordList.h"

#include <QString>

class TGameEventTypeInformation : public TObject {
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

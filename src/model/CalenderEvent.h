#pragma once

#include "platform/Object.h"
#include "model/RecordList.h"

#include <QString>

class TCalenderEvent : public TObject {
public:
    QString title;
    QString comment;
    QString startdate;
};

using TCalenderEventList = TRecordList<TCalenderEvent>;

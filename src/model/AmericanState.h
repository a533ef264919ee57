/*
 * Record of one American state: long and short names, a state number, a capital city number and a
 * visibility flag.
 */
#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

class TAmericanState : public TVersionedRecord {
public:
    int americanstatesid = 0;
    QString americanstatename_long;
    QString americanstatename_short;
    int statenumber = 0;
    int capitalcity = 0;
    bool visible = false;
};

using TAmericanStateList = TRecordList<TAmericanState>;

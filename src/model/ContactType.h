#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

class TContactType : public TVersionedRecord {
public:
    int contacttypeid = 0;
    QString internaltypetext; // the fixed name the program recognises a type by
    QString usertypetext;     // the name shown to the user
    bool visible = false;
    bool removable = false;
};

using TContactTypeList = TRecordList<TContactType>;

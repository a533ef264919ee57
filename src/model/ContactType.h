#pragma once

#include "platform/Object.h"
#include "model/RecordList.h"

#include <QString>

class TContactType : public TObject {
public:
    int contacttypeid = 0;
    QString internaltypetext; // the fixed name the program recognises a type by
    QString usertypetext;     // the name shown to the user
    bool visible = false;
    bool removable = false;
};

using TContactTypeList = TRecordList<TContactType>;

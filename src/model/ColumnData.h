#pragma once

#include "platform/Object.h"
#include "model/RecordList.h"

#include <QString>

// One column of the player grid. The texts hold exactly what the layout file holds.
class TColumnData : public TObject {
public:
    int position = 0;
    QString visible;
    QString text; // caption
    int width = 0;
    QString alignment;
    int id = 0; // the player field shown (TPlayerField)
    QString sorted;
};

using TColumnList = TRecordList<TColumnData>;

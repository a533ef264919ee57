/*
 * A versioned record for one game type: its number and length of periods, removable and visible
 * flags, colour text, and the points for a win, draw and loss; TGameTypeList owns such records.
 */
#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

class TGameTypeInformation : public TVersionedRecord {
public:
    int gametypeid = 0;
    QString gametype;
    int numberofperiods = 0;
    int periodtime = 0;
    bool removable = false;
    bool visible = false;
    QString color; // colour text
    int points_win = 0;
    int points_draw = 0;
    int points_loss = 0;
};

using TGameTypeList = TRecordList<TGameTypeInformation>;

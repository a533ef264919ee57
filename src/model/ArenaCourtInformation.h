/*
 * Record of one court: its name, width and length, a comment and a rating.
 */
#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

class TArenaCourtInformation : public TVersionedRecord {
public:
    int courtid = 0;
    QString name;
    int width = 0;
    int length = 0;
    QString comment;
    int rating = 0;
};

using TArenaCourtList = TRecordList<TArenaCourtInformation>;

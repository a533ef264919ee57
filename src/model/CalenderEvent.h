/*
 * Record of one calendar event: its title, a comment and its start date kept as text.
 */
#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

class TCalenderEvent : public TVersionedRecord {
public:
    QString title;
    QString comment;
    QString startdate;
};

using TCalenderEventList = TRecordList<TCalenderEvent>;

/*
 * Record of one city: its names, an abbreviation, creation text, a visibility flag and its
 * country.
 */
#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

class TCityInformation : public TVersionedRecord {
public:
    int cityid = 0;
    QString name;
    QString localname;
    QString abbreviation;
    int visible = 0; // 1 = visible
    QString created;
    int countryid = 0; // the country the city belongs to
};

using TCityList = TRecordList<TCityInformation>;

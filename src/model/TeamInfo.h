#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

// One team. The colours are colour texts ("clRed" or "$00BBGGRR").
class TTeamInfo : public TVersionedRecord {
public:
    int teamid = 0;
    QString teamname;
    QString teamsubname;
    int founded_year = 0;
    int founded_month = 0;
    int founded_day = 0;
    int gender = 0;
    int currentlyactive = 0; // 1 = active
    QString color_shirtfront;
    QString color_shirtback;
    QString color_shortsfront;
    QString color_shortsback;
    QString teamtimestamp; // "yyyy.mm.dd hh.mm.ss", made by the caller
    QString contact_default_phone;
    QString contact_default_cellular;
    QString contact_default_email;
    QString contact_default_homepage;

    QString DateText() const;
};

using TTeamList = TRecordList<TTeamInfo>;

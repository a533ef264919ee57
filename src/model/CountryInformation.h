/*
 * Record of one country: international and local names and abbreviations, a visibility flag, the
 * direct dialling code and a country code.
 */
#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

class TCountryInformation : public TVersionedRecord {
public:
    int countryid = 0;
    QString country_international;
    QString country_local;
    QString abbreviation_international;
    QString abbreviation_local;
    bool visible = false;
    QString international_direct_dialing_code;
    QString countrycode;
};

using TCountryList = TRecordList<TCountryInformation>;

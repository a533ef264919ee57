#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

// The club. address_city and address_country are dual: after a read the city's local
// name and the country's local name, for an add or update the ids as decimal text.
class TClubInfo : public TVersionedRecord {
public:
    int clubid = 0;
    QString name_official;
    QString name_abbreviation;
    QString name_fan;
    int founded_year = 0;
    int founded_month = 0;
    int founded_day = 0;
    QString address_street;
    QString address_zipcode;
    QString address_state;
    QString address_city;
    QString address_country;
    QString defaultemailaddress;
    QString defaultcellularnumber;
    QString defaultphonenumber;
    QString defaulthomepage;
    QString clubtimestamp; // made by the caller

    QString DateText() const;
};

using TClubList = TRecordList<TClubInfo>;

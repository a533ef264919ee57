#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

// One contact entry. location and contacttype are dual: after a read the location text
// and a type text, for an add or update the ids as decimal text. Which type text lands
// in contacttype and which in contacttypetext depends on the query that read it.
class TContact : public TVersionedRecord {
public:
    int contactid = 0;
    QString location;
    QString contacttype;
    QString contacttypetext; // read only
    QString content;
    QString comment;
    QString created;
};

using TContactList = TRecordList<TContact>;

/*
 * A versioned record for one picture: its description, comment, original location and the file
 * names of its big and small previews.
 */
#pragma once

#include "model/VersionedRecord.h"
#include "model/RecordList.h"

#include <QString>

class TPictureInformation : public TVersionedRecord {
public:
    int pictureid = 0;
    QString description;
    QString originallocation;
    QString comment;
    QString bigpreviewfilename;
    QString smallpreviewfilename;
};

using TPictureList = TRecordList<TPictureInformation>;

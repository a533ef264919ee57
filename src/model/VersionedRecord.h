#pragma once

#include "platform/Object.h"

#include <QString>

// What a row of the shared tables carries besides its data: the version every update
// raises, and who changed it last and when (ISO 8601 UTC, "2027-03-10T13:02:00Z"). A
// record the program makes itself, or one from a reader that does not know versions,
// has version 0: its update or delete is written without the version check.
class TVersionedRecord : public TObject {
public:
    int row_version = 0;
    QString changed_by;
    QString changed_at;
};

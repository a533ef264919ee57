#pragma once

#include <QList>
#include <QString>

// A deleted player or team that can still be brought back: what it was, who deleted it
// and when (ISO 8601 UTC).
class TDeletedItem {
public:
    int trashid = 0;
    QString kind; // "player" or "team"
    int record_id = 0;
    QString name;
    QString deleted_at;
    QString deleted_by;
};

using TDeletedList = QList<TDeletedItem>;

#pragma once

#include <QList>
#include <QString>

// One recorded change of one row: when (ISO 8601 UTC), who, what was done (insert,
// update, delete, restore, erase), the row (table and id; a membership or contact link
// names the team or contact), the player, team or club it belongs to, a label (a
// contact's type, a team's name) and each changed field with its old and new value (a
// null text where the field had no value).
class THistoryEntry {
public:
    struct TChange {
        QString field;
        QString oldValue;
        QString newValue;
    };

    qint64 historyid = 0;
    QString changed_at;
    QString changed_by;
    QString action;
    QString table_name;
    int record_id = 0;
    QString owner_kind;
    int owner_id = 0;
    QString label;
    QList<TChange> changes;
};

using THistoryList = QList<THistoryEntry>;

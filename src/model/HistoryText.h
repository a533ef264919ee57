#pragma once

#include "model/HistoryEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The change history in words, one line per changed field:
// "10.03.2027 14:02 · anna · Phone: 555 1234 → 555 9876" (local time). An entry without
// fields (a restore, an erasure) is one line of what was done.
class THistoryText {
public:
    struct TLine {
        QString when; // dd.MM.yyyy HH:mm, local time
        QString who;
        QString field; // the column, empty for a line without a field
        QString caption; // the field as the user knows it
        QString oldValue;
        QString newValue;
        QString change; // "Phone: 555 1234 → 555 9876"

        QString Text() const;
    };

    // The stored moment (ISO 8601 UTC) as dd.MM.yyyy HH:mm in local time.
    static QString LocalTime(const QString& stored);
    // A column as the user knows it ("default_phonenumber": "Phone"); the table's row a
    // column belongs to names it further ("tblContact" "content": "Contact").
    static QString FieldCaption(const QString& table, const QString& field);
    static QList<TLine> Lines(const THistoryEntry& entry);
    static QList<TLine> Lines(const THistoryList& entries);
    // The header and one row per line, for a table file.
    static QList<QStringList> Table(const QList<TLine>& lines);
};

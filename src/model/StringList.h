#pragma once

#include "platform/Object.h"

#include <QStringList>

// A list of texts that travels as the object of an event (a team-name group sends the
// ids of its teams in decimal).
class TStringList : public TObject {
public:
    TStringList() = default;
    explicit TStringList(const QStringList& strings) : Strings(strings) {}

    QStringList Strings;
};

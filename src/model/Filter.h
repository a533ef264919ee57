#pragma once

#include "platform/Object.h"

#include <QString>
#include <QStringList>

class TPlayerInfo;

// Which players the Management view shows: a team restriction and a first letter of
// one player field.
class TFilter : public TObject {
public:
    QStringList Teams;                  // team ids in decimal; "-1" stands for every team
    QString Text = QStringLiteral("*"); // "*" matches everything
    int Field = -1;                     // a TPlayerField number; -1 selects no field

    // For many players, make one TFilterMatcher and ask it.
    bool Matches(const TPlayerInfo& player) const;
};

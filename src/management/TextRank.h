#pragma once

#include <QCollator>
#include <QString>

#include <vector>

// Orders many texts that repeat (names, towns): gives each text its rank in the
// collator's order, texts the collator finds equal sharing a rank. A stable sort by rank
// then equals a stable sort by the collator's compare. Each distinct text gets one sort
// key, and the keys are compared instead of the texts: on a grid of many rows that is
// several times faster than collating every comparison.
class TTextRank {
public:
    static std::vector<int> Ranks(const std::vector<QString>& texts, const QCollator& collator);
};

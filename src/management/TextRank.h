#pragma once

#include <QString>

#include <functional>
#include <vector>

// Orders many texts that repeat (names, towns) by one comparison each distinct text
// takes part in: gives each text its rank in the order of compare (negative, 0,
// positive), texts that compare equal sharing a rank. A stable sort by rank then equals a
// stable sort by compare.
class TTextRank {
public:
    using TCompare = std::function<int(const QString&, const QString&)>;
    static std::vector<int> Ranks(const std::vector<QString>& texts, const TCompare& compare);
};

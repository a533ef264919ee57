#pragma once

#include <QString>

class TPlayerInfo;

// How the grid orders a column: by the locale's text order, by number, or not at all.
enum class TPlayerGridCompare { Text, Number, None };

// What a grid column shows for a player field number, and how it sorts.
class TPlayerGridField {
public:
    // The cell text; empty for a number the grid does not know.
    static QString CellText(const TPlayerInfo& player, int field);
    static TPlayerGridCompare Compare(int field);
    // The stored text a text column sorts by (the reserved city and country names
    // included, although their cells are empty).
    static QString SortText(const TPlayerInfo& player, int field);
    static int SortNumber(const TPlayerInfo& player, int field);
};

#pragma once

#include "model/ColumnData.h"
#include "model/PlayerInfo.h"

class TFilter;

// What the builder fills in a player grid: its columns from a layout and its rows.
class IPlayerGridTarget {
public:
    virtual ~IPlayerGridTarget() = default;
    virtual void BuildGridColumns(const TColumnList& layout) = 0;
    virtual void FillGridRows(const TPlayerList& players, const TFilter& filter) = 0;
};

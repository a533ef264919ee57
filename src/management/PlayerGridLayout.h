#pragma once

#include "management/PlayerGridModel.h"
#include "model/ColumnData.h"

#include <vector>

// Turns a column layout into grid columns and back. In a layout read from the file, a
// sorted mark "1" means ascending and "-1" descending; the grid writes its sort column the
// other way round ("-1" for ascending), which the start-up re-sort on column 0 undoes.
class TPlayerGridLayout {
public:
    // The sort column and its direction taken from a layout's marks.
    struct TSortMark {
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
    };

    // "right" and "center" give those alignments, anything else left.
    static Qt::Alignment AlignmentOf(const QString& text);
    static QString AlignmentText(Qt::Alignment alignment);

    // The layout's entries in ascending position order (equal positions keep list order).
    static std::vector<const TColumnData*> ByPosition(const TColumnList& layout);
    // One grid column per entry, in position order.
    static std::vector<TPlayerGridColumn> GridColumns(const TColumnList& layout);
    // The last marked entry in position order wins; column -1 when none is marked.
    static TSortMark SortMark(const TColumnList& layout);

    // One header section as it stands in the grid.
    struct TSection {
        TPlayerGridColumn column;
        int position = 0; // display position
        int width = 0;    // current width
        bool hidden = false;
    };
    // The layout to save: one entry per section in column order, the sort column marked
    // "-1" when ascending and "1" when descending, the others "0".
    static TColumnList SavedLayout(const std::vector<TSection>& sections, int sortColumn,
                                   Qt::SortOrder order);
};

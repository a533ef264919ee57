/*
 * Converts between the stored column entries, whose visible, sorted and alignment values are
 * texts, and the grid's column structs. Reading goes through ByPosition, so grid columns and the
 * sort mark's column index count in display position order; saving walks the header sections in
 * model column order and keeps each section's display position in its entry.
 */
#include "management/PlayerGridLayout.h"

#include <algorithm>

Qt::Alignment TPlayerGridLayout::AlignmentOf(const QString& text) {
    // Exact lowercase match only: "Right" or an empty text gives left.
    if (text == QLatin1String("right"))
        return Qt::AlignRight;
    if (text == QLatin1String("center"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

QString TPlayerGridLayout::AlignmentText(Qt::Alignment alignment) {
    // Only the horizontal bits decide and right wins over center: AlignRight | AlignVCenter gives
    // "right".
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

std::vector<const TColumnData*> TPlayerGridLayout::ByPosition(const TColumnList& layout) {
    std::vector<const TColumnData*> entries;
    entries.reserve(layout.size());
    // Null entries are skipped, so the result may be shorter than the layout.
    for (const auto& entry : layout)
        if (entry)
            entries.push_back(entry.get());
    // Stable: entries at positions 2, 0, 2 come out as the second, the first, then the third.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const TColumnData* a, const TColumnData* b) { return a->position < b->position; });
    return entries;
}

std::vector<TPlayerGridColumn> TPlayerGridLayout::GridColumns(const TColumnList& layout) {
    std::vector<TPlayerGridColumn> columns;
    // A column is visible only for the exact text "1"; any other text hides it.
    for (const TColumnData* entry : ByPosition(layout))
        columns.push_back({entry->id, entry->text, AlignmentOf(entry->alignment), entry->width,
                           entry->visible == QLatin1String("1")});
    return columns;
}

TPlayerGridLayout::TSortMark TPlayerGridLayout::SortMark(const TColumnList& layout) {
    TSortMark mark;
    const auto entries = ByPosition(layout);
    // The column counted is the index in position order, not in the stored list; any mark other
    // than "1" or "-1" is ignored.
    for (int column = 0; column < int(entries.size()); ++column) {
        if (entries[column]->sorted == QLatin1String("1"))
            mark = {column, Qt::AscendingOrder};
        else if (entries[column]->sorted == QLatin1String("-1"))
            mark = {column, Qt::DescendingOrder};
    }
    return mark;
}

TColumnList TPlayerGridLayout::SavedLayout(const std::vector<TSection>& sections, int sortColumn,
                                           Qt::SortOrder order) {
    TColumnList layout;
    // Here the column is the model column, the same index sortColumn refers to.
    for (int column = 0; column < int(sections.size()); ++column) {
        const TSection& section = sections[column];
        auto entry = std::make_unique<TColumnData>();
        entry->position = section.position;
        entry->visible = section.hidden ? QStringLiteral("0") : QStringLiteral("1");
        entry->text = section.column.caption;
        entry->width = section.width;
        entry->alignment = AlignmentText(section.column.alignment);
        entry->id = section.column.field;
        // A sortColumn outside the sections, such as -1, leaves every entry "0".
        entry->sorted = column != sortColumn          ? QStringLiteral("0")
                        : order == Qt::AscendingOrder ? QStringLiteral("-1")
                                                      : QStringLiteral("1");
        layout.push_back(std::move(entry));
    }
    return layout;
}

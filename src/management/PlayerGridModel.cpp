/*
 * Table model of the player grid over pointers into a player list it does not own, so that list's
 * records must outlive the rows. FillRows filters and sorts at once; FillRowsLater keeps a source
 * and filter, and the first read through rowCount, data, Rows or Player fills them unless HoldRows
 * holds them back. Whole sorts go through one integer key per row and a stable sort; PlayerChanged
 * moves a single row to the place a fresh sort would give it. The sort column also gets the
 * highlight background in data.
 */
#include "management/PlayerGridModel.h"

#include "management/PlayerGridField.h"
#include "management/SortedPlace.h"
#include "management/TextRank.h"
#include "model/Filter.h"
#include "model/FilterMatcher.h"
#include "model/TextOrder.h"

#include <algorithm>
#include <numeric>

// Background of the sort column's cells, given by data for Qt::BackgroundRole.
const QColor TPlayerGridModel::HighlightColor = QColor(247, 249, 247);

namespace {
// The grid's text order, for a whole sort and for one moved row alike: the lists'
// collation, letter case significant.
QCollator TextOrder() {
    return TTextOrder::Collator(Qt::CaseSensitive);
}
} // namespace

TPlayerGridModel::TPlayerGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Resets everything, the sort state included, and drops a pending fill: rows must be filled again
// after new columns.
void TPlayerGridModel::SetColumns(std::vector<TPlayerGridColumn> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    m_rows.clear();
    m_pendingSource = nullptr;
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    endResetModel();
}

// -1 for a column out of range, which Compare turns into an unsorted column.
int TPlayerGridModel::FieldOf(int column) const {
    return column >= 0 && column < int(m_columns.size()) ? m_columns[column].field : -1;
}

// Null entries are skipped; matches are appended in list order, unsorted.
void TPlayerGridModel::AddMatchingRows(const TPlayerList& players, const TFilter& filter) {
    const TFilterMatcher matcher(filter);
    for (const auto& player : players)
        if (player && matcher.Matches(*player))
            m_rows.push_back(player.get());
}

void TPlayerGridModel::FillRows(const TPlayerList& players, const TFilter& filter) {
    beginResetModel();
    m_rows.clear();
    m_pendingSource = nullptr;
    AddMatchingRows(players, filter);
    endResetModel();
    // Sorted after the reset by the sort state already set, through layout signals on the filled
    // rows.
    SortRows(m_sortColumn, m_sortOrder);
}

// No sort here: the rows are sorted by the state of the moment they are filled.
void TPlayerGridModel::FillRowsLater(TPlayerSource source, const TFilter& filter) {
    beginResetModel();
    m_rows.clear();
    m_pendingSource = std::move(source);
    m_pendingFilter = filter;
    endResetModel();
}

void TPlayerGridModel::HoldRows(bool held) {
    m_held = held;
    // Releasing with a fill pending sends an empty reset so views ask rowCount again, which
    // triggers the fill.
    if (!held && m_pendingSource) {
        beginResetModel();
        endResetModel();
    }
}

void TPlayerGridModel::FillPendingRows() {
    if (!m_pendingSource || m_held)
        return;
    // Taken first: a source that fails leaves empty rows, not a fill retried on every paint.
    const TPlayerSource source = std::move(m_pendingSource);
    // Cleared explicitly because a moved-from std::function is left in an unspecified state.
    m_pendingSource = nullptr;
    AddMatchingRows(source(m_pendingFilter), m_pendingFilter);
    // No model signals: this runs inside a view's read, and the count that read returns already
    // includes these rows.
    PermuteRows(SortedPermutation(m_sortColumn, m_sortOrder));
    emit PendingRowsFilled();
}

void TPlayerGridModel::EnsureRows() const {
    // The const cast lets const reads fill the rows on first use.
    if (m_pendingSource && !m_held)
        const_cast<TPlayerGridModel*>(this)->FillPendingRows();
}

const std::vector<TPlayerInfo*>& TPlayerGridModel::Rows() const {
    EnsureRows();
    return m_rows;
}

TPlayerInfo* TPlayerGridModel::Player(int row) const {
    EnsureRows();
    return row >= 0 && row < int(m_rows.size()) ? m_rows[row] : nullptr;
}

void TPlayerGridModel::PlayerChanged(TPlayerInfo* player, const TFilter& filter) {
    // Pending rows ignore changes: the fill applies the filter to the source's records anyway.
    if (!player || RowsPending())
        return;
    const auto found = std::find(m_rows.begin(), m_rows.end(), player);
    const bool matches = filter.Matches(*player);
    if (found == m_rows.end()) {
        if (!matches)
            return;
        // With skip -1 every row takes part, giving the insertion row among all rows.
        const int row = SortedRow(*player, -1);
        beginInsertRows({}, row, row);
        m_rows.insert(m_rows.begin() + row, player);
        endInsertRows();
        return;
    }
    const int row = int(found - m_rows.begin());
    if (!matches) {
        beginRemoveRows({}, row, row);
        m_rows.erase(found);
        endRemoveRows();
        return;
    }
    // Repainted before any move, so the cells change even when the row stays.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    const int target = SortedRow(*player, row);
    if (target == row)
        return;
    // Moved rather than removed and added: the views keep the selection on him.
    beginMoveRows({}, row, row, {}, target > row ? target + 1 : target);
    // Qt counts the move destination before the removal, hence target + 1 when moving down: row 2
    // to target 5 gives destination 6 and rotates rows 2 to 5 so he lands at 5; moving up rotates
    // target to row so he lands at target and the others shift down one.
    if (target > row)
        std::rotate(found, found + 1, m_rows.begin() + target + 1);
    else
        std::rotate(m_rows.begin() + target, found, found + 1);
    endMoveRows();
}

int TPlayerGridModel::SortedRow(const TPlayerInfo& player, int skip) const {
    const int field = FieldOf(m_sortColumn);
    const TPlayerGridCompare compare = TPlayerGridField::Compare(field);
    // On an unsorted column a changed row stays where it is; a new row is still placed, by player
    // id alone.
    if (compare == TPlayerGridCompare::None && skip >= 0)
        return skip;
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    const QCollator collator = TextOrder();
    const QString text =
        compare == TPlayerGridCompare::Text ? TPlayerGridField::SortText(player, field) : QString();
    const int number =
        compare == TPlayerGridCompare::Number ? TPlayerGridField::SortNumber(player, field) : 0;
    // True when the row comes before the player, as the stable sort of a fresh fill has it.
    auto before = [&](const TPlayerInfo& other) {
        int order = 0;
        if (compare == TPlayerGridCompare::Text)
            order = collator.compare(TPlayerGridField::SortText(other, field), text);
        else if (compare == TPlayerGridCompare::Number) {
            const int key = TPlayerGridField::SortNumber(other, field);
            order = key < number ? -1 : (number < key ? 1 : 0);
        }
        if (order != 0)
            return descending ? order > 0 : order < 0;
        // Equal keys fall back to player id, so with ids 4 and 9 equal, player 9 goes after 4 in
        // either direction.
        return other.playerid < player.playerid;
    };
    return TSortedPlace::Find(int(m_rows.size()), skip,
                              [&](int at) { return before(*m_rows[size_t(at)]); });
}

// Sends background changes for the old and the new column so the highlight moves; -1 and
// out-of-range columns are skipped.
void TPlayerGridModel::SetSortState(int column, Qt::SortOrder order) {
    const int old = m_sortColumn;
    m_sortColumn = column;
    m_sortOrder = order;
    // Pending rows are not there yet: nothing to repaint (and nothing to read now).
    const int rows = int(m_rows.size());
    for (int changed : {old, column})
        if (changed >= 0 && changed < columnCount() && rows > 0)
            emit dataChanged(index(0, changed), index(rows - 1, changed), {Qt::BackgroundRole});
}

void TPlayerGridModel::SortRows(int column, Qt::SortOrder order) {
    SetSortState(column, order);
    // Pending rows are sorted by this state when they are filled.
    if (RowsPending())
        return;
    // An empty permutation, for fewer than two rows or an unsorted column, sends no layout
    // signals.
    if (const std::vector<int> permutation = SortedPermutation(column, order); !permutation.empty())
        ApplyPermutation(permutation);
}

std::vector<int> TPlayerGridModel::SortedPermutation(int column, Qt::SortOrder order) const {
    const int field = FieldOf(column);
    if (m_rows.size() < 2 || TPlayerGridField::Compare(field) == TPlayerGridCompare::None)
        return {};
    // One integer key per row, computed once: the number itself, or the text's rank in
    // the locale's order (letter case significant).
    std::vector<int> keys;
    if (TPlayerGridField::Compare(field) == TPlayerGridCompare::Number) {
        keys.reserve(m_rows.size());
        for (const TPlayerInfo* player : m_rows)
            keys.push_back(TPlayerGridField::SortNumber(*player, field));
    } else {
        // Ranks stand in for the texts so the sort compares integers instead of calling the
        // collator each time.
        keys = TextRanks(field);
    }
    std::vector<int> permutation(m_rows.size());
    std::iota(permutation.begin(), permutation.end(), 0);
    const bool descending = order == Qt::DescendingOrder;
    // Descending swaps the arguments instead of reversing, so equal keys keep their current order
    // both ways: keys 3, 1, 3 give 1, 0, 2 ascending and 0, 2, 1 descending.
    std::stable_sort(permutation.begin(), permutation.end(), [&](int a, int b) {
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
    return permutation;
}

std::vector<int> TPlayerGridModel::TextRanks(int field) const {
    std::vector<QString> texts;
    texts.reserve(m_rows.size());
    for (const TPlayerInfo* player : m_rows)
        texts.push_back(TPlayerGridField::SortText(*player, field));
    return TTextRank::Ranks(texts, TextOrder());
}

void TPlayerGridModel::PermuteRows(const std::vector<int>& order) {
    if (order.empty())
        return;
    std::vector<TPlayerInfo*> rows;
    rows.reserve(order.size());
    // order[i] is the old row of the new row i.
    for (int from : order)
        rows.push_back(m_rows[size_t(from)]);
    m_rows = std::move(rows);
}

void TPlayerGridModel::ApplyPermutation(const std::vector<int>& order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    PermuteRows(order);
    // The inverse permutation: order 2, 0, 1 gives newRowOf 1, 2, 0.
    std::vector<int> newRowOf(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newRowOf[size_t(order[i])] = int(i);

    // Keep the selection and the focused row on their players.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? createIndex(newRowOf[index.row()], index.column())
                                     : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TPlayerGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no row has children.
    if (parent.isValid())
        return 0;
    // Asking for the count fills pending rows.
    EnsureRows();
    return int(m_rows.size());
}

int TPlayerGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TPlayerGridModel::data(const QModelIndex& index, int role) const {
    // Player checks the range, so a row out of range gives an empty value.
    const TPlayerInfo* player = index.isValid() ? Player(index.row()) : nullptr;
    if (!player || index.column() >= columnCount())
        return {};
    const TPlayerGridColumn& column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return TPlayerGridField::CellText(*player, column.field);
    case Qt::TextAlignmentRole:
        // The column's horizontal alignment with vertical centering added.
        return int(column.alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return index.column() == m_sortColumn ? QVariant(HighlightColor) : QVariant();
    default:
        return {};
    }
}

QVariant TPlayerGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The vertical header gets nothing, so rows show no captions from here.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const TPlayerGridColumn& column = m_columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return column.caption;
    case Qt::TextAlignmentRole:
        return int(column.alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

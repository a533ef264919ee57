#pragma once

#include "model/ColumnData.h"
#include "model/Filter.h"
#include "model/PlayerInfo.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>
#include <vector>

// One grid column: the player field it shows, its caption and alignment, and the width
// the layout gave it (kept for hidden columns, whose header section has no size).
struct TPlayerGridColumn {
    int field = 0;
    QString caption;
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 0;
    bool visible = true;
};

// The player grid's rows and columns. A row points into the loaded player list; cell
// texts are made only when the view asks for them, and sorting computes each row's key
// once, so large clubs stay quick. The player list must outlive the rows filled from it.
// FillRowsLater fills the rows when they are first asked for: a filter replaced before
// anyone looked (as during start-up) costs nothing.
class TPlayerGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Background of the sort column's cells: red 247, green 249, blue 247.
    static const QColor HighlightColor;

    explicit TPlayerGridModel(QObject* parent = nullptr);

    // Replaces the columns; the rows are emptied and the sort column cleared.
    void SetColumns(std::vector<TPlayerGridColumn> columns);
    const std::vector<TPlayerGridColumn>& Columns() const { return m_columns; }
    int FieldOf(int column) const;

    // Rows for the players the filter accepts, in list order, then sorted by the current
    // sort column and direction.
    void FillRows(const TPlayerList& players, const TFilter& filter);
    // The list to filter, read when the rows are filled (it may read the data store).
    using TPlayerSource = std::function<const TPlayerList&(const TFilter& filter)>;
    // Empties the rows now; the first reader of rows (rowCount, data, Player, Rows) fills
    // them from the source, filtered and sorted by the sort state of that moment.
    void FillRowsLater(TPlayerSource source, const TFilter& filter);
    bool RowsPending() const { return bool(m_pendingSource); }
    void FillPendingRows();
    // While held, pending rows stay pending and readers see none; releasing resets the
    // model, so views read the rows of the last fill.
    void HoldRows(bool held);
    TPlayerInfo* Player(int row) const;
    const std::vector<TPlayerInfo*>& Rows() const;
    // The record changed in place (or is new to the list the rows come from): its row is
    // repainted and moved to where the sort order puts it, taken out when the filter no
    // longer accepts it, or added when it now does. Other rows stay, and so do the
    // selection and the focus on their players. Pending rows are left to their fill.
    void PlayerChanged(TPlayerInfo* player, const TFilter& filter);

    // Sets the sort column (-1 for none) and direction and orders the rows by it. Rows
    // with equal keys keep their order.
    void SortRows(int column, Qt::SortOrder order);
    // Sets the sort state without moving rows (a layout read before the rows exist).
    void SetSortState(int column, Qt::SortOrder order);
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // Rows put off by FillRowsLater were filled (without a reset: nobody had seen them).
    void PendingRowsFilled();

private:
    void AddMatchingRows(const TPlayerList& players, const TFilter& filter);
    void EnsureRows() const;
    // The rows' order sorted by the column; empty when that column leaves them as they are.
    std::vector<int> SortedPermutation(int column, Qt::SortOrder order) const;
    // Each row's place in the text order of the field; rows with equal texts share one.
    std::vector<int> TextRanks(int field) const;
    // The place among the rows (the one at skip left out) that the sort order gives the
    // player; rows with equal keys stay in list (player id) order.
    int SortedRow(const TPlayerInfo& player, int skip) const;
    // Row i takes the row that was at order[i].
    void PermuteRows(const std::vector<int>& order);
    // PermuteRows, telling views and keeping their selection on the same players.
    void ApplyPermutation(const std::vector<int>& order);

    std::vector<TPlayerGridColumn> m_columns;
    std::vector<TPlayerInfo*> m_rows;
    TPlayerSource m_pendingSource;
    TFilter m_pendingFilter;
    bool m_held = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

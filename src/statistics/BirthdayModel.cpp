/*
 * Presents the players, already in birthday order, as a two-level tree: twelve fixed month rows,
 * and beneath each one the players born in that month. SetPlayers walks the list once and records
 * in m_start where each month's run begins. After that, every row lookup (index, PlayerIndex,
 * IndexOf, MonthCount) is arithmetic on those offsets. Internal ids tell the two levels apart. Row
 * texts take the player and the figures entry at the same list position, so both must be built
 * from the same refs.
 */
#include "statistics/BirthdayModel.h"

#include "model/MonthTable.h"
#include "model/RecordFormat.h"

namespace {
// A month node's internal id is 0; a player row's is its month (1 to 12).
constexpr quintptr MonthNode = 0;
} // namespace

TBirthdayModel::TBirthdayModel(QObject* parent) : QAbstractItemModel(parent) {}

// The reset brackets the pointer swap, so views drop every index into the old list before it is
// replaced; passing nullptr leaves twelve empty months. The walk needs the list grouped by month,
// January first. For months [1, 1, 3] it gives m_start 0, 2, 2, 3, then 3 up to m_start[12]:
// January has two rows, February none and March one.
void TBirthdayModel::SetPlayers(const TBirthdayFigures::TPlayerRefs* players, const TBirthdayFigures* figures) {
    beginResetModel();
    m_players = players;
    m_figures = figures;
    m_start.fill(0);
    if (m_players) {
        size_t at = 0;
        for (int month = 1; month <= 12; ++month) {
            m_start[static_cast<size_t>(month - 1)] = static_cast<int>(at);
            while (at < m_players->size() && (*m_players)[at]->age_month == month)
                ++at;
        }
        m_start[12] = static_cast<int>(at);
    }
    endResetModel();
}

int TBirthdayModel::MonthCount(int month) const {
    if (month < 1 || month > 12)
        return 0;
    // The count is the difference of neighbouring offsets; in the example above, month 3 gives 3 -
    // 2 = 1.
    return m_start[static_cast<size_t>(month)] - m_start[static_cast<size_t>(month - 1)];
}

int TBirthdayModel::PlayerIndex(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == MonthNode)
        return -1;
    // A player row's internal id is its month, so its list position is that month's first position
    // plus the row: March, row 0 gives 2.
    return m_start[index.internalId() - 1] + index.row();
}

const TPlayerBirthday* TBirthdayModel::Player(const QModelIndex& index) const {
    const int at = PlayerIndex(index);
    return at < 0 ? nullptr : (*m_players)[static_cast<size_t>(at)];
}

QModelIndex TBirthdayModel::IndexOf(int playerIndex) const {
    // Scans the twelve runs for the one holding the position and builds its column 0 index; a
    // negative position or one at or past m_start[12] gives an invalid index.
    for (int month = 1; month <= 12; ++month)
        if (playerIndex >= m_start[static_cast<size_t>(month - 1)] &&
            playerIndex < m_start[static_cast<size_t>(month)])
            return createIndex(playerIndex - m_start[static_cast<size_t>(month - 1)], 0,
                               quintptr(month));
    return {};
}

QString TBirthdayModel::NextBirthdayText(const TPlayerBirthday& player,
                                         const TBirthdayFigures::TEntry& entry) {
    const QDate& next = entry.nextBirthday;
    return QStringLiteral("%1 years on the %2")
        .arg(next.year() - player.age_year)
        .arg(RecordFormat::DayOfMonthText(next.month(), next.day()));
}

QString TBirthdayModel::Text(int playerIndex, int column) const {
    // Needs both lists set and a player position; the figures' entries line up with the list
    // because Compute ran over the same refs.
    const TPlayerBirthday& player = *(*m_players)[static_cast<size_t>(playerIndex)];
    const TBirthdayFigures::TEntry& entry = m_figures->Entry(playerIndex);
    switch (column) {
    case colName:
        return player.FullName();
    case colBirthdate:
        return player.DateText();
    case colAge:
        // A stored date that is no calendar date has no age.
        return entry.valid ? QStringLiteral("%1  years").arg(entry.age) : QString();
    case colNextBirthday:
        return entry.valid ? NextBirthdayText(player, entry) : QString();
    default:
        return {};
    }
}

QModelIndex TBirthdayModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    // The top level has twelve month rows. A child is made only under a month node and within that
    // month's count, and it carries its month as internal id.
    if (!parent.isValid())
        return row < 12 ? createIndex(row, column, MonthNode) : QModelIndex();
    if (parent.internalId() != MonthNode || row >= MonthCount(parent.row() + 1))
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex TBirthdayModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == MonthNode)
        return {};
    // The parent is the month row, always in column 0, recovered from the child's id.
    return createIndex(int(child.internalId()) - 1, 0, MonthNode);
}

Qt::ItemFlags TBirthdayModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractItemModel::flags(index);
    if (index.isValid() && index.internalId() != MonthNode)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

int TBirthdayModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return 12;
    // Only the first column of a month node has children; player rows and the other columns have
    // none.
    if (parent.internalId() != MonthNode || parent.column() != 0)
        return 0;
    return MonthCount(parent.row() + 1);
}

int TBirthdayModel::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

QVariant TBirthdayModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    if (index.internalId() == MonthNode) {
        if (index.column() != colName)
            return {};
        const int month = index.row() + 1;
        // A month row shows its player count, e.g. "March (1)", even when the count is 0.
        return QStringLiteral("%1 (%2)").arg(TMonthTable::Name(month)).arg(MonthCount(month));
    }
    // Covers player rows asked for while no list or figures are set.
    if (!m_players || !m_figures)
        return {};
    return Text(PlayerIndex(index), index.column());
}

QVariant TBirthdayModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The captions are indexed by TColumn, so they must follow the enum's order.
    static const char* const captions[] = {"Name", "Birthdate", "Age", "Next birthday"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(captions[section])
                                                 : QVariant();
}

/*
 * Implements the club, team-name, sub-name and player tree over a flat vector of groups. Build
 * resets the model and creates groups on demand through ChildGroup. The item-model overrides
 * decode each index through its internal id, which is the parent group's number plus one. GroupOf
 * maps an index back to a group and gives -1 for player rows, and index, rowCount and data all
 * branch on that. Player rows have no group of their own: they are read by row from the players of
 * their sub-name group.
 */
#include "reports/PlayerTeamTreeModel.h"

#include <QHash>

TPlayerTeamTreeModel::TPlayerTeamTreeModel(QIcon clubIcon, QIcon groupIcon, QIcon playerIcon,
                                           QObject* parent)
    : QAbstractItemModel(parent), m_clubIcon(std::move(clubIcon)),
      m_groupIcon(std::move(groupIcon)), m_playerIcon(std::move(playerIcon)) {}

// The new group's number is the vector's size before the push, so the parent records it first.
// Example: with 3 groups, a child of group 0 becomes group 3 at the next free row of group 0. The
// club (parent -1) keeps row 0 and level 0.
int TPlayerTeamTreeModel::AddGroup(int parent, const QString& name) {
    TGroup group;
    group.name = name;
    group.parent = parent;
    if (parent >= 0) {
        group.level = m_groups[size_t(parent)].level + 1;
        group.row = int(m_groups[size_t(parent)].groups.size());
        m_groups[size_t(parent)].groups.push_back(int(m_groups.size()));
    }
    m_groups.push_back(std::move(group));
    return int(m_groups.size()) - 1;
}

// A linear search by exact name among the parent's children, so each name is made once per parent.
int TPlayerTeamTreeModel::ChildGroup(int parent, const QString& name) {
    for (int child : m_groups[size_t(parent)].groups)
        if (m_groups[size_t(child)].name == name)
            return child;
    return AddGroup(parent, name);
}

void TPlayerTeamTreeModel::Build(const QString& clubName, const TPlayerList& players,
                                 const TTeamNames& teamNames) {
    beginResetModel();
    m_groups.clear();
    AddGroup(-1, clubName);
    QHash<int, int> subOfTeam; // each team id is looked up and placed once
    for (const auto& player : players) {
        auto found = subOfTeam.constFind(player->default_teamid);
        if (found == subOfTeam.cend()) {
            // Asked once per distinct team id. Two ids with equal names end in the same groups,
            // because ChildGroup reuses existing children.
            const auto [name, subName] = teamNames(player->default_teamid);
            found = subOfTeam.insert(player->default_teamid,
                                     ChildGroup(ChildGroup(0, name), subName));
        }
        m_groups[size_t(*found)].players.push_back(player.get());
    }
    endResetModel();
}

QModelIndexList TPlayerTeamTreeModel::GroupIndexes() const {
    QModelIndexList indexes;
    indexes.reserve(qsizetype(m_groups.size()));
    // Groups are numbered as they were made, so a parent comes before its children.
    for (size_t group = 0; group < m_groups.size(); ++group)
        indexes << IndexOfGroup(int(group));
    return indexes;
}

QString TPlayerTeamTreeModel::PathOf(const QModelIndex& index) const {
    QString path;
    for (QModelIndex at = index; at.isValid(); at = at.parent())
        path.prepend(at.data().toString() + QChar(0));
    return path;
}

int TPlayerTeamTreeModel::GroupOf(const QModelIndex& index) const {
    if (!index.isValid())
        return -1;
    // Only the club's root row has internal id 0.
    if (index.internalId() == 0)
        return 0;
    const TGroup& parent = m_groups[size_t(index.internalId() - 1)];
    // Under the club or a team name, the row is a child group. Under a sub-name (level 2), the row
    // is a player, hence -1.
    return parent.level < 2 ? parent.groups[size_t(index.row())] : -1;
}

QModelIndex TPlayerTeamTreeModel::IndexOfGroup(int group) const {
    const TGroup& g = m_groups[size_t(group)];
    return createIndex(g.row, 0, quintptr(g.parent + 1));
}

QModelIndex TPlayerTeamTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, quintptr(0));
    // Example: row 2 under group 4 gets internal id 5.
    return createIndex(row, 0, quintptr(GroupOf(parent) + 1));
}

QModelIndex TPlayerTeamTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == 0)
        return {};
    // internalId - 1 is the parent group, whose own index comes from its stored row and parent.
    return IndexOfGroup(int(index.internalId() - 1));
}

int TPlayerTeamTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return m_groups.empty() ? 0 : 1;
    if (parent.column() != 0)
        return 0;
    const int group = GroupOf(parent);
    if (group < 0)
        return 0;
    const TGroup& g = m_groups[size_t(group)];
    return int(g.level < 2 ? g.groups.size() : g.players.size());
}

int TPlayerTeamTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool TPlayerTeamTreeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant TPlayerTeamTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int group = GroupOf(index);
    if (group >= 0) {
        const TGroup& g = m_groups[size_t(group)];
        switch (role) {
        case Qt::DisplayRole:
            return g.name;
        case Qt::DecorationRole:
            return g.level == 0 ? m_clubIcon : m_groupIcon;
        default:
            return {};
        }
    }
    // A player row: its internal id minus one is the sub-name group that holds it, and its row
    // indexes that group's players.
    const TPlayerInfo* player =
        m_groups[size_t(index.internalId() - 1)].players[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return player->name_first + QLatin1Char(' ') + player->name_last;
    case Qt::DecorationRole:
        return m_playerIcon;
    case PlayerRole:
        return player->playerid;
    default:
        return {};
    }
}

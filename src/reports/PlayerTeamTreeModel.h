#pragma once

#include "model/PlayerInfo.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>
#include <utility>
#include <vector>

// The club, its team names, their sub-names and the players below them, as a tree model
// over a list of player records: group nodes are made once per build, player rows are
// read from the records when a view asks. Teams and sub-teams come in the order of their
// first player, players in list order; texts are compared exactly.
class TPlayerTeamTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The player id of a player row; nothing for the other rows.
    static constexpr int PlayerRole = Qt::UserRole + 1;

    // A team's name and sub-name by team id.
    using TTeamNames = std::function<std::pair<QString, QString>(int teamId)>;

    TPlayerTeamTreeModel(QIcon clubIcon, QIcon groupIcon, QIcon playerIcon,
                         QObject* parent = nullptr);

    // Replaces the whole tree. The records must outlive the next build.
    void Build(const QString& clubName, const TPlayerList& players, const TTeamNames& teamNames);

    // The club, team-name and sub-name rows (they alone have children), parents first.
    QModelIndexList GroupIndexes() const;
    // A row's texts from the root down, one NUL after each: finds the row after a build.
    QString PathOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // The club (0), a team name or a sub-name. A row's internal id is its parent group's
    // number plus one; 0 marks the club's own row.
    struct TGroup {
        QString name;
        int parent = -1;                            // group number, -1 for the club
        int row = 0;                                // within the parent
        int level = 0;                              // 0 club, 1 team name, 2 sub-name
        std::vector<int> groups;                    // children of the club and team names
        std::vector<const TPlayerInfo*> players;    // children of a sub-name
    };

    int AddGroup(int parent, const QString& name);
    int ChildGroup(int parent, const QString& name);
    // The group a row is, or -1 for a player row.
    int GroupOf(const QModelIndex& index) const;
    QModelIndex IndexOfGroup(int group) const;

    QIcon m_clubIcon;
    QIcon m_groupIcon;
    QIcon m_playerIcon;
    std::vector<TGroup> m_groups;
};

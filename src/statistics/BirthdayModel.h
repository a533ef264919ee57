#pragma once

#include "statistics/BirthdayFigures.h"

#include <QAbstractItemModel>

#include <array>

// The birthday overview's tree: twelve month nodes, under each the players born in that
// month. Texts are made when the view asks for them, so a refresh on many players costs
// only the figures.
class TBirthdayModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TColumn { colName, colBirthdate, colAge, colNextBirthday, ColumnCount };

    explicit TBirthdayModel(QObject* parent = nullptr);

    // players: month by month, January first (not owned; kept until the next call).
    void SetPlayers(const TBirthdayFigures::TPlayerRefs* players, const TBirthdayFigures* figures);

    // The player of a row; nullptr for a month node or an invalid index.
    const TPlayerBirthday* Player(const QModelIndex& index) const;
    // The list position of a row's player; -1 for a month node.
    int PlayerIndex(const QModelIndex& index) const;
    // The row of the list position.
    QModelIndex IndexOf(int playerIndex) const;
    // Rows under the month (1 to 12).
    int MonthCount(int month) const;

    // The row texts of a player at a list position.
    QString Text(int playerIndex, int column) const;
    // The age reached on the next birthday and its date: "34 years on the 15:th of June".
    static QString NextBirthdayText(const TPlayerBirthday& player,
                                    const TBirthdayFigures::TEntry& entry);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Player rows never have children, which spares the view a per-row record when it
    // expands everything.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const TBirthdayFigures::TPlayerRefs* m_players = nullptr;
    const TBirthdayFigures* m_figures = nullptr;
    // m_start[m - 1] is the list position of month m's first player; m_start[12] the end.
    std::array<int, 13> m_start{};
};

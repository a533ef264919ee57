#pragma once

#include "management/NodeData.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

// The club tree's nodes: one column, any depth. The texts are taken when a node is
// added, so the model never reads the record lists it was built from.
class TClubTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1, IndexRole, KindRole, InactiveRole };

    explicit TClubTreeModel(QObject* parent = nullptr);
    ~TClubTreeModel() override;

    // Adding between BeginBuild and EndBuild tells attached views once, at the end.
    void BeginBuild();
    void EndBuild();
    void Clear();

    QModelIndex AddNode(const QModelIndex& parent, const TNodeData& data, const QString& text,
                        bool inactive);
    // The node's data, or nullptr for an invalid index.
    const TNodeData* NodeData(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Node;
    Node* NodeOf(const QModelIndex& index) const;

    std::unique_ptr<Node> m_root;
    bool m_building = false;
};

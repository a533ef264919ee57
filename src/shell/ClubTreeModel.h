#pragma once

#include "shell/NodeData.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <vector>

// The club tree's nodes: one column, any depth. The texts are taken when a node is
// added, so the model never reads the record lists it was built from. A node added with
// its children "later" shows as having children but gets them from the fetcher only when
// it is expanded or its rows are first asked for: clubs keep thousands of players.
class TClubTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1, IndexRole, KindRole, InactiveRole };

    explicit TClubTreeModel(QObject* parent = nullptr);
    ~TClubTreeModel() override;

    // Adding between BeginBuild and EndBuild tells attached views once, at the end.
    void BeginBuild();
    void EndBuild();

    // Adds the children of a node added with childrenLater; they are added with AddNode.
    using TFetcher = std::function<void(const QModelIndex& parent)>;
    void SetFetcher(TFetcher fetcher);

    QModelIndex AddNode(const QModelIndex& parent, const TNodeData& data, const QString& text,
                        bool inactive, bool childrenLater = false);
    // A changed record: the node's data, text and grey state are replaced.
    void SetNode(const QModelIndex& index, const TNodeData& data, const QString& text,
                 bool inactive);
    // Moves the node (with its children) to the row among the new parent's children, counted
    // without it; views keep the selection and the expanded nodes.
    void MoveNode(const QModelIndex& index, const QModelIndex& newParent, int row);
    void RemoveNode(const QModelIndex& index);
    // The node's data, or nullptr for an invalid index.
    const TNodeData* NodeData(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    // True while a node's children are still to come from the fetcher.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node;
    Node* NodeOf(const QModelIndex& index) const;
    // The root stands for the invalid index, as a parent.
    Node* NodeOrRoot(const QModelIndex& index) const;
    // Children asked for before anyone saw the node's rows are added without telling views.
    void Fetch(const QModelIndex& parent, bool announce);
    // The children from row on learn their new rows.
    static void Renumber(Node& parent, int from);

    TFetcher m_fetcher;
    bool m_silent = false;

    std::unique_ptr<Node> m_root;
    bool m_building = false;
};

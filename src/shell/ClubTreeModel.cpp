/*
 * A one-column tree model. Each parent owns its child nodes through unique_ptr, and every
 * QModelIndex carries its Node as the internal pointer. A build is BeginBuild, any number of
 * AddNode calls, then EndBuild, all inside one model reset; outside a build, AddNode, MoveNode and
 * RemoveNode announce their row changes. A node marked childrenLater gets its children from the
 * fetcher: silently when index() or rowCount() first asks for them, with insert signals when a
 * view calls fetchMore. Each node's row must equal its position among its parent's children, and
 * Renumber restores that after every move and removal.
 */
#include "shell/ClubTreeModel.h"

#include "shell/DataModule1.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QScopedValueRollback>

#include <algorithm>

// parent is nullptr only for the root. row mirrors the node's place in parent->children, so
// parent() can build an index without searching.
struct TClubTreeModel::Node {
    TNodeData data;
    QString text;
    bool inactive = false;
    bool childrenLater = false;
    Node* parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;
};

// The root always exists and is never exposed as an index; an invalid QModelIndex stands for it.
TClubTreeModel::TClubTreeModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Node>()) {}

TClubTreeModel::~TClubTreeModel() = default;

void TClubTreeModel::BeginBuild() {
    beginResetModel();
    // Old nodes are freed inside the reset, so no view keeps an index to them after endResetModel.
    m_root->children.clear();
    m_building = true;
}

void TClubTreeModel::EndBuild() {
    m_building = false;
    endResetModel();
}

void TClubTreeModel::SetFetcher(TFetcher fetcher) {
    // The fetcher receives the index of the node whose children were deferred, and it adds them
    // with AddNode.
    m_fetcher = std::move(fetcher);
}

QModelIndex TClubTreeModel::AddNode(const QModelIndex& parent, const TNodeData& data,
                                    const QString& text, bool inactive, bool childrenLater) {
    Node* parentNode = NodeOrRoot(parent);
    auto node = std::make_unique<Node>();
    node->data = data;
    node->text = text;
    node->inactive = inactive;
    node->childrenLater = childrenLater;
    node->parent = parentNode;
    const int row = int(parentNode->children.size());
    node->row = row;
    // No row signals are sent during a build, because the reset covers it, or during a silent
    // fetch started from index() or rowCount().
    const bool announce = !m_building && !m_silent;
    if (announce)
        beginInsertRows(parent, row, row);
    parentNode->children.push_back(std::move(node));
    if (announce)
        endInsertRows();
    // Nodes live on the heap, so this index stays valid as later siblings are added.
    return createIndex(row, 0, parentNode->children.back().get());
}

void TClubTreeModel::SetNode(const QModelIndex& index, const TNodeData& data, const QString& text,
                             bool inactive) {
    Node* node = NodeOf(index);
    if (!node)
        return;
    node->data = data;
    node->text = text;
    node->inactive = inactive;
    // dataChanged is sent for the one index, with no roles listed, so views refresh all of its
    // roles.
    emit dataChanged(index, index);
}

void TClubTreeModel::Renumber(Node& parent, int from) {
    // Rows before from are already right; only from onward is renumbered.
    for (int row = from; row < int(parent.children.size()); ++row)
        parent.children[size_t(row)]->row = row;
}

void TClubTreeModel::MoveNode(const QModelIndex& index, const QModelIndex& newParent, int row) {
    Node* node = NodeOf(index);
    Node* target = NodeOrRoot(newParent);
    if (!node || !target)
        return;
    Node* source = node->parent;
    const int from = node->row;
    // rows is the highest place the node can take. Within one parent the node itself does not
    // count: with 4 children, row is clamped to 0..3.
    const int rows = int(target->children.size()) - (source == target ? 1 : 0);
    row = std::clamp(row, 0, rows);
    if (source == target && row == from)
        return;
    // Qt counts the destination among the rows before the move.
    const int destination = source == target && row > from ? row + 1 : row;
    // Qt refuses moves such as into the node's own subtree; then nothing changes.
    if (!beginMoveRows(index.parent(), from, from, newParent, destination))
        return;
    std::unique_ptr<Node> moved = std::move(source->children[size_t(from)]);
    source->children.erase(source->children.begin() + from);
    moved->parent = target;
    target->children.insert(target->children.begin() + row, std::move(moved));
    // Within one parent, every row from the lower of the two places onward may have shifted.
    // Across parents, the source shifts from from and the target from row.
    Renumber(*source, source == target ? std::min(from, row) : from);
    if (source != target)
        Renumber(*target, row);
    endMoveRows();
}

void TClubTreeModel::RemoveNode(const QModelIndex& index) {
    Node* node = NodeOf(index);
    if (!node)
        return;
    Node* parent = node->parent;
    const int row = node->row;
    // Erasing frees the node and its whole subtree, so any index into it is invalid afterwards.
    // The root cannot be removed, because NodeOf rejects invalid indexes.
    beginRemoveRows(index.parent(), row, row);
    parent->children.erase(parent->children.begin() + row);
    Renumber(*parent, row);
    endRemoveRows();
}

const TNodeData* TClubTreeModel::NodeData(const QModelIndex& index) const {
    Node* node = NodeOf(index);
    return node ? &node->data : nullptr;
}

TClubTreeModel::Node* TClubTreeModel::NodeOf(const QModelIndex& index) const {
    // Indexes of other models are rejected, so their internal pointers are never cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<Node*>(index.internalPointer());
}

TClubTreeModel::Node* TClubTreeModel::NodeOrRoot(const QModelIndex& index) const {
    return index.isValid() ? NodeOf(index) : m_root.get();
}

QModelIndex TClubTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    const Node* parentNode = NodeOrRoot(parent);
    // index() and rowCount() are const but fetch on demand through const_cast. The fetch is silent
    // because it runs inside a view's query.
    if (parentNode && parentNode->childrenLater)
        const_cast<TClubTreeModel*>(this)->Fetch(parent, false);
    if (!parentNode || row >= int(parentNode->children.size()))
        return {};
    return createIndex(row, 0, parentNode->children[size_t(row)].get());
}

QModelIndex TClubTreeModel::parent(const QModelIndex& child) const {
    const Node* node = NodeOf(child);
    // Top-level nodes return an invalid parent, which is how Qt marks the top level.
    if (!node || node->parent == m_root.get())
        return {};
    return createIndex(node->parent->row, 0, node->parent);
}

int TClubTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const Node* node = NodeOrRoot(parent);
    if (node && node->childrenLater)
        const_cast<TClubTreeModel*>(this)->Fetch(parent, false);
    return node ? int(node->children.size()) : 0;
}

bool TClubTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return false;
    const Node* node = NodeOrRoot(parent);
    // This does not fetch. A deferred node reports children, so the view draws an expand arrow
    // even if the fetch later adds none.
    return node && (node->childrenLater || !node->children.empty());
}

bool TClubTreeModel::canFetchMore(const QModelIndex& parent) const {
    const Node* node = NodeOf(parent);
    // Only real nodes can fetch; the root is never deferred.
    return node && node->childrenLater;
}

void TClubTreeModel::fetchMore(const QModelIndex& parent) {
    // Qt calls fetchMore outside its queries, so this fetch announces its rows.
    Fetch(parent, true);
}

void TClubTreeModel::Fetch(const QModelIndex& parent, bool announce) {
    Node* node = NodeOf(parent);
    if (!node || !node->childrenLater)
        return;
    // Cleared first: a fetcher that fails is not asked again on every paint.
    node->childrenLater = false;
    if (!m_fetcher)
        return;
    // m_silent is set for the fetcher's call only and restored to its previous value on return.
    const QScopedValueRollback silent(m_silent, !announce);
    m_fetcher(parent);
}

int TClubTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TClubTreeModel::data(const QModelIndex& index, int role) const {
    const Node* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->text;
    case Qt::ForegroundRole:
        if (node->inactive)
            return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::DecorationRole: {
        // Club and group share one image, then team, then player.
        static const QIcon images[] = {TDataModule1::Icon("club16"), TDataModule1::Icon("club16"),
                                       TDataModule1::Icon("team16"),
                                       TDataModule1::Icon("player16")};
        // qMin caps the lookup at 3, so any kind past the last entry shows the player image. The
        // images are created on the first decoration request.
        return images[qMin<int>(node->data.kind, 3)];
    }
    // These roles let callers read a node's key, list index, kind and inactive flag without seeing
    // Node.
    case KeyRole:
        return node->data.key;
    case IndexRole:
        return node->data.index;
    case KindRole:
        return int(node->data.kind);
    case InactiveRole:
        return node->inactive;
    default:
        return {};
    }
}

#include "management/NodeCache.h"

#include <QSet>
#include <QTreeView>

#include <functional>

namespace {

// Visits every node, depth first, with its parent's key. Children a model has not fetched
// yet are left alone: such a node was never expanded, and visiting would read them all.
void ForEachNode(const QAbstractItemModel& model, int keyRole,
                 const std::function<void(const QModelIndex&, const QString&)>& visit,
                 const QModelIndex& parent = {},
                 const QString& parentKey = TNodeCache::TopNodeKey) {
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        visit(index, parentKey);
        if (!model.canFetchMore(index))
            ForEachNode(model, keyRole, visit, index, model.data(index, keyRole).toString());
    }
}

QString PairKey(const QString& key, const QString& parentKey) {
    return parentKey + QChar(0) + key;
}

} // namespace

TNodeCache::TNodeCache(int keyRole) : m_keyRole(keyRole) {}

void TNodeCache::Save(const QTreeView& tree) {
    m_items.clear();
    if (!tree.model())
        return;
    ForEachNode(*tree.model(), m_keyRole, [&](const QModelIndex& index, const QString& parentKey) {
        m_items.append(
            {tree.model()->data(index, m_keyRole).toString(), parentKey, tree.isExpanded(index)});
    });
}

void TNodeCache::Restore(QTreeView& tree) const {
    if (!tree.model())
        return;
    // Clubs hold thousands of players: look the pairs up in a set, not the list.
    QSet<QString> expanded;
    for (const TNodeItemCache& item : m_items) {
        if (item.expanded)
            expanded.insert(PairKey(item.key, item.parentKey));
    }
    ForEachNode(*tree.model(), m_keyRole, [&](const QModelIndex& index, const QString& parentKey) {
        const QString key = tree.model()->data(index, m_keyRole).toString();
        tree.setExpanded(index, expanded.contains(PairKey(key, parentKey)));
    });
}

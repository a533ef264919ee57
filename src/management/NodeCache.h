#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class QTreeView;

// One remembered node: its key, its parent's key and whether it was expanded.
struct TNodeItemCache {
    QString key;
    QString parentKey;
    bool expanded = false;
};

// Keeps a tree view's expanded nodes across a rebuild of its model. Nodes are matched
// by their key and their parent's key, read from the given item role of column 0.
class TNodeCache {
public:
    static inline const QString TopNodeKey = QStringLiteral("-|topnode|-");

    explicit TNodeCache(int keyRole = 0 /* Qt::DisplayRole */);

    void Save(const QTreeView& tree);
    // Expands every node with a remembered expanded twin, collapses all others.
    void Restore(QTreeView& tree) const;

private:
    int m_keyRole;
    QList<TNodeItemCache> m_items;
};

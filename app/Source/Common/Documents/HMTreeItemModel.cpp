// The structure of a layer tree as a one-column item model.
#include "HMTreeItemModel.h"

#include "HMTreeItem.h"

// Answers Qt's structural queries by walking HMTreeItem nodes, so an index leads straight to its
// node without a search. Downward, index() finds the parent's node through nodeFromIndex() and
// takes its child; upward, parent() has to work out the row again. The root node is represented by
// the invalid index, and a null root makes the model empty.
HMTreeItemModel::HMTreeItemModel(QObject* parent) : QAbstractItemModel(parent) {}

HMTreeItemModel::~HMTreeItemModel() = default;

HMTreeItem* HMTreeItemModel::nodeFromIndex(const QModelIndex& index) const {
  if (index.row() < 0 || index.column() < 0 || !index.model()) return rootItem();
  return static_cast<HMTreeItem*>(index.internalPointer());
}

int HMTreeItemModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  HMTreeItem* node = parent.isValid() ? nodeFromIndex(parent) : rootItem();
  return node ? node->childCount() : 0;
}

QModelIndex HMTreeItemModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return QModelIndex();
  HMTreeItem* node = nodeFromIndex(parent);
  HMTreeItem* child = node ? node->childAtIndex(row) : nullptr;
  return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex HMTreeItemModel::parent(const QModelIndex& index) const {
  if (!index.isValid()) return QModelIndex();
  HMTreeItem* node = nodeFromIndex(index);
  HMTreeItem* parentNode = node ? node->parent() : nullptr;
  // The root has no index of its own, so the parent of a top-level row is the invalid index.
  if (!parentNode || parentNode == rootItem()) return QModelIndex();
  HMTreeItem* grandParent = parentNode->parent();
  if (!grandParent) return QModelIndex();
  bool found = false;
  // The row in an index is the node's place among its siblings, which only the grandparent knows:
  // a parent that is its third child gets row 2.
  const int row = grandParent->indexOfChild(parentNode, &found);
  if (!found || row < 0) return QModelIndex();
  return createIndex(row, 0, parentNode);
}

int HMTreeItemModel::columnCount(const QModelIndex&) const { return 1; }

QList<QModelIndex> HMTreeItemModel::layerIndexes() const {
  QList<QModelIndex> indexes;
  const int rows = rowCount(QModelIndex());
  for (int row = 0; row < rows; ++row) indexes << index(row, 0, QModelIndex());
  return indexes;
}

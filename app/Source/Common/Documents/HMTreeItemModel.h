// The structure of a layer tree as a one-column item model: each index carries its node
// (HMTreeItem) as its internal pointer; the root node and the item data are a subclass's.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QModelIndex>

class HMTreeItem;

class HMTreeItemModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit HMTreeItemModel(QObject* parent = nullptr);
  ~HMTreeItemModel() override;

  // The node at the top of the tree (not shown); null here.
  virtual HMTreeItem* rootItem() const { return nullptr; }
  // The root node for an invalid index, else the index's node.
  HMTreeItem* nodeFromIndex(const QModelIndex& index) const;
  // The indexes of every top-level row, in order.
  QList<QModelIndex> layerIndexes() const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
};

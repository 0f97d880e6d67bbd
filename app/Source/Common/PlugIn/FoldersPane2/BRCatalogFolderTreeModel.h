// The tree of catalogued folders and every folder the catalogue knows below them, read from the
// catalogue at each refresh: the destinations a copy into the catalogue offers.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QMap>

#include <memory>
#include <mutex>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRCatalogFolderTreeNode;

class BRCatalogFolderTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit BRCatalogFolderTreeModel(QObject* parent = nullptr);
  ~BRCatalogFolderTreeModel() override;

  // Rebuilds the tree from the catalogue: 0, 1063 without a catalogue, or the catalogue's code
  // (the reset ends in every case).
  int refreshModel();
  // The index's folder path; empty for an invalid index or a row without folder.
  QVQtPath path(const QModelIndex& index) const;
  // The index's row; the invisible root for an invalid index.
  BRCatalogFolderTreeNode* nodeFromIndex(const QModelIndex& index) const;
  // The row of the folder at path (the last in key order when several are); invalid when none.
  QModelIndex findIndex(const QVQtPath& path) const;
  // The catalogued-folder icon or the folder icon.
  QIcon iconFor(bool catalogRoot) const { return catalogRoot ? mRootIcon : mFolderIcon; }
  // The row changes a node announces.
  void beginInsertNode(BRCatalogFolderTreeNode* node, int row);
  void endInsertNode(BRCatalogFolderTreeNode* node);

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  QModelIndex indexOf(BRCatalogFolderTreeNode* node) const;
  // The root catalogued folders below the invisible root, virtual ones left out.
  int getRootNodes(QList<BRCatalogFolderTreeNode*>& out);
  void registerNode(BRCatalogFolderTreeNode* node, const QVExploreKey& key);

  std::unique_ptr<BRCatalogFolderTreeNode> mRoot;
  mutable std::mutex mKeysLock;
  QMap<QVExploreKey, BRCatalogFolderTreeNode*> mKeys;  // guarded by mKeysLock
  QIcon mRootIcon;
  QIcon mFolderIcon;
  bool mResetting = false;
};

// One row of the catalogued-folder tree a copy into the catalogue picks its destination from: a
// catalogue folder item (one reference held) with its children, owned by its parent row.
#pragma once

#include <QList>
#include <QVariant>

#include <memory>
#include <vector>

class BRCatalogFolderTreeModel;
class QVExploreFolder;

class BRCatalogFolderTreeNode {
 public:
  BRCatalogFolderTreeNode(BRCatalogFolderTreeModel* model, BRCatalogFolderTreeNode* parent);
  ~BRCatalogFolderTreeNode();
  BRCatalogFolderTreeNode(const BRCatalogFolderTreeNode&) = delete;
  BRCatalogFolderTreeNode& operator=(const BRCatalogFolderTreeNode&) = delete;

  // Keeps one reference of folder (null clears).
  void setExploreItem(QVExploreFolder* folder);
  QVExploreFolder* exploreItem() const { return mFolder; }
  // Appends child (owned from now on), announced to the model.
  void addChild(std::unique_ptr<BRCatalogFolderTreeNode> child);
  int childCount() const { return int(mChildren.size()); }
  BRCatalogFolderTreeNode* child(int row) const;
  BRCatalogFolderTreeNode* parent() const { return mParent; }
  // This node's row below its parent (0 for the invisible root).
  int row() const;
  // The folder's name (display), its icon (decoration), its path text (tooltip).
  QVariant data(int role) const;
  // Selectable and enabled with a folder, nothing without.
  Qt::ItemFlags flags() const;

 private:
  BRCatalogFolderTreeModel* mModel;
  BRCatalogFolderTreeNode* mParent;
  QVExploreFolder* mFolder = nullptr;
  std::vector<std::unique_ptr<BRCatalogFolderTreeNode>> mChildren;
};

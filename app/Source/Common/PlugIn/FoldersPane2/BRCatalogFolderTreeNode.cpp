// The catalogued-folder tree's rows.
#include "BRCatalogFolderTreeNode.h"

#include "BRCatalogFolderTreeModel.h"
#include "QVExploreFolder.h"

// Rows link upwards by a raw parent pointer and downwards by owned children, so destroying a row
// destroys its whole branch. Each row answers data() and flags() from the folder it holds, and
// without one it has no text and cannot be selected.
BRCatalogFolderTreeNode::BRCatalogFolderTreeNode(BRCatalogFolderTreeModel* model, BRCatalogFolderTreeNode* parent)
    : mModel(model), mParent(parent) {}

BRCatalogFolderTreeNode::~BRCatalogFolderTreeNode() { setExploreItem(nullptr); }

void BRCatalogFolderTreeNode::setExploreItem(QVExploreFolder* folder) {
  // AddRef comes before Release, so setting the folder already held cannot drop its last reference
  // in between.
  if (folder) folder->AddRef();
  if (mFolder) mFolder->Release();
  mFolder = folder;
}

void BRCatalogFolderTreeNode::addChild(std::unique_ptr<BRCatalogFolderTreeNode> child) {
  const int at = childCount();
  // The row number is the count before the append: with 3 children, the new one is announced as
  // row 3.
  if (mModel) mModel->beginInsertNode(this, at);
  mChildren.push_back(std::move(child));
  if (mModel) mModel->endInsertNode(this);
}

BRCatalogFolderTreeNode* BRCatalogFolderTreeNode::child(int row) const {
  return row >= 0 && row < childCount() ? mChildren[size_t(row)].get() : nullptr;
}

int BRCatalogFolderTreeNode::row() const {
  if (!mParent) return 0;
  // The position is searched for on each call, not stored; a node its parent does not list yet
  // also answers 0.
  for (int i = 0; i < mParent->childCount(); ++i)
    if (mParent->child(i) == this) return i;
  return 0;
}

QVariant BRCatalogFolderTreeNode::data(int role) const {
  if (!mFolder) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return mFolder->path().filename();
    case Qt::ToolTipRole:
      return mFolder->path().path();
    case Qt::DecorationRole:
      return mModel ? mModel->iconFor(mFolder->isCatalogRoot()) : QVariant();
    default:
      return QVariant();
  }
}

Qt::ItemFlags BRCatalogFolderTreeNode::flags() const {
  return mFolder ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled : Qt::NoItemFlags;
}

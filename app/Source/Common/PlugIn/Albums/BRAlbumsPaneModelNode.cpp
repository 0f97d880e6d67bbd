// The album tree's node: sorted children, its model told of each row.
#include "BRAlbumsPaneModelNode.h"

#include <algorithm>

#include "BRAlbumsPaneModel.h"
#include "QVExploreBaseItem.h"
#include "QVNaturalStringCompare.h"

BRAlbumsPaneModelNode::BRAlbumsPaneModelNode(BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent)
    : fModel(model), fParent(parent) {}

BRAlbumsPaneModelNode::~BRAlbumsPaneModelNode() {
  clearChildren();
  if (fItem) fItem->Release();
}

void BRAlbumsPaneModelNode::clearChildren() {
  const QList<BRAlbumsPaneModelNode*> children = fChildren;
  fChildren.clear();
  for (BRAlbumsPaneModelNode* child : children) {
    if (child->fParent == this) child->fParent = nullptr;
    child->Release();
  }
}

void BRAlbumsPaneModelNode::setExploreItem(QVExploreBaseItem* item) {
  if (item) item->AddRef();
  if (fItem) fItem->Release();
  fItem = item;
  if (fItem && fModel) fIcon = fItem->type() == kExploreItemSmartAlbum ? fModel->smartAlbumIcon() : fModel->albumIcon();
}

void BRAlbumsPaneModelNode::sortNodes(QList<BRAlbumsPaneModelNode*>& nodes) const {
  std::stable_sort(nodes.begin(), nodes.end(), [](const BRAlbumsPaneModelNode* a, const BRAlbumsPaneModelNode* b) {
    return NaturalStringCompareLessThan(a->getName(), b->getName());
  });
}

int BRAlbumsPaneModelNode::row() const {
  if (!fParent) return -1;
  return int(fParent->fChildren.indexOf(const_cast<BRAlbumsPaneModelNode*>(this)));
}

BRAlbumsPaneModelNode* BRAlbumsPaneModelNode::childAtIndex(int i) const {
  return i >= 0 && i < fChildren.size() ? fChildren[i] : nullptr;
}

bool BRAlbumsPaneModelNode::indexOfChild(const BRAlbumsPaneModelNode* node, int& index) const {
  const qsizetype at = fChildren.indexOf(const_cast<BRAlbumsPaneModelNode*>(node));
  if (at < 0) return false;
  index = int(at);
  return true;
}

BRAlbumsPaneModelNode* BRAlbumsPaneModelNode::getChild(const QVExploreKey& key) const {
  for (BRAlbumsPaneModelNode* child : fChildren)
    if (child->getUniqueId() == key) return child;
  return nullptr;
}

QList<QVExploreKey> BRAlbumsPaneModelNode::childIndexes() const {
  QList<QVExploreKey> keys;
  keys.reserve(fChildren.size());
  for (const BRAlbumsPaneModelNode* child : fChildren) keys.append(child->getUniqueId());
  return keys;
}

void BRAlbumsPaneModelNode::addChild(BRAlbumsPaneModelNode* node) {
  if (!node) return;
  node->AddRef();
  QList<BRAlbumsPaneModelNode*> sorted = fChildren;
  sorted.append(node);
  sortNodes(sorted);
  const int position = int(sorted.indexOf(node));
  if (fModel) fModel->beginInsertNode(this, position);
  fChildren = sorted;
  node->fParent = this;
  if (fModel) fModel->endInsertNode(this);
}

void BRAlbumsPaneModelNode::appendChild(BRAlbumsPaneModelNode* node) {
  if (!node) return;
  node->AddRef();
  fChildren.append(node);
  node->fParent = this;
}

void BRAlbumsPaneModelNode::sortChildrenDeep() {
  QList<BRAlbumsPaneModelNode*> level{this};
  while (!level.isEmpty()) {
    BRAlbumsPaneModelNode* node = level.takeLast();
    node->sortNodes(node->fChildren);
    level.append(node->fChildren);
  }
}

void BRAlbumsPaneModelNode::removeChild(BRAlbumsPaneModelNode* node) {
  if (!node) return;
  const int position = int(fChildren.indexOf(node));
  if (position < 0) return;
  if (fModel) fModel->beginRemoveNode(this, position);
  const qsizetype removed = fChildren.removeAll(node);
  if (node->fParent == this) node->fParent = nullptr;
  if (fModel) fModel->endRemoveNode(this);
  for (qsizetype i = 0; i < removed; ++i) node->Release();
}

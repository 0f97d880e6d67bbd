// A sources tree row: its children in natural name order and the model's notifications around
// each change of them.
#include "BRSourcesTreeViewNode.h"

#include <algorithm>

#include "BRSourcesTreeViewModel.h"
#include "QVNaturalStringCompare.h"

namespace {
bool NameBefore(const QString& a, const QString& b) { return NaturalStringCompare(a, b, Qt::CaseInsensitive) < 0; }
}  // namespace

BRSourcesTreeViewNode::BRSourcesTreeViewNode(BRSourcesTreeViewModel* model) : fModel(model) {}

BRSourcesTreeViewNode::~BRSourcesTreeViewNode() {
  clearChildren();
  if (fParent) fParent->Release();
}

void BRSourcesTreeViewNode::clearChildren() {
  std::vector<BRSourcesTreeViewNode*> children;
  children.swap(fChildren);
  fChildGuids.clear();
  for (BRSourcesTreeViewNode* child : children) {
    child->clearChildren();
    // A parent and its child hold each other: the child's reference to this node goes first.
    if (child->fParent == this) {
      child->fParent = nullptr;
      Release();
    }
    child->Release();
  }
}

void BRSourcesTreeViewNode::setParent(BRSourcesTreeViewNode* parent) {
  if (parent == fParent) return;
  if (parent) parent->AddRef();
  if (fParent) fParent->Release();
  fParent = parent;
}

BRSourcesTreeViewNode* BRSourcesTreeViewNode::childAtIndex(int row) const {
  return row >= 0 && row < int(fChildren.size()) ? fChildren[size_t(row)] : nullptr;
}

bool BRSourcesTreeViewNode::indexOfChild(const BRSourcesTreeViewNode* child, int& outRow) const {
  for (size_t i = 0; i < fChildren.size(); ++i)
    if (fChildren[i] == child) {
      outRow = int(i);
      return true;
    }
  return false;
}

int BRSourcesTreeViewNode::findChild(const QString& guid) const {
  for (size_t i = 0; i < fChildren.size(); ++i)
    if (fChildren[i]->fGuid == guid) return int(i);
  return -1;
}

BRSourcesTreeViewNode* BRSourcesTreeViewNode::childByGuid(const QString& guid) const {
  const int i = findChild(guid);
  return i >= 0 ? fChildren[size_t(i)] : nullptr;
}

int BRSourcesTreeViewNode::row() const {
  int r = 0;
  if (fParent) fParent->indexOfChild(this, r);
  return r;
}

QModelIndex BRSourcesTreeViewNode::ownIndex() const {
  if (!fParent || !fModel) return {};
  return fModel->indexOfNode(const_cast<BRSourcesTreeViewNode*>(this));
}

int BRSourcesTreeViewNode::insertionRow(const QString& name, const BRSourcesTreeViewNode* skip) const {
  // The children are in name order: the first one whose name sorts after name, found by halving
  // (a folder of thousands of subfolders, added one row at a time, compared every name before).
  if (!skip) {
    const auto after = std::upper_bound(fChildren.cbegin(), fChildren.cend(), name,
                                        [](const QString& wanted, const BRSourcesTreeViewNode* child) {
                                          return NameBefore(wanted, child->fDisplayName);
                                        });
    return int(after - fChildren.cbegin());
  }
  // A renamed child is out of place until it moves: the others are walked around it.
  int row = 0;
  for (BRSourcesTreeViewNode* child : fChildren) {
    if (child == skip) continue;
    if (NameBefore(name, child->fDisplayName)) break;
    ++row;
  }
  return row;
}

bool BRSourcesTreeViewNode::addChild(BRSourcesTreeViewNode* child) {
  if (!child || child == this || containsChild(child->fGuid)) return false;
  const int row = insertionRow(child->fDisplayName, nullptr);
  if (fModel) fModel->beginInsertNode(ownIndex(), row);
  child->setParent(this);
  child->AddRef();
  fChildren.insert(fChildren.begin() + row, child);
  fChildGuids.insert(child->fGuid);
  if (fModel) fModel->endInsertNode();
  return true;
}

int BRSourcesTreeViewNode::addChildren(const std::vector<BRSourcesTreeViewNode*>& children) {
  if (!fChildren.empty()) {
    int added = 0;
    for (BRSourcesTreeViewNode* child : children)
      if (addChild(child)) ++added;
    return added;
  }
  std::vector<BRSourcesTreeViewNode*> taken;
  taken.reserve(children.size());
  QSet<QString> guids;
  for (BRSourcesTreeViewNode* child : children) {
    if (!child || child == this || guids.contains(child->fGuid)) continue;
    guids.insert(child->fGuid);
    taken.push_back(child);
  }
  if (taken.empty()) return 0;
  // The order addChild gives one at a time: by name, equal names in their order of arrival.
  std::stable_sort(taken.begin(), taken.end(), [](const BRSourcesTreeViewNode* a, const BRSourcesTreeViewNode* b) {
    return NameBefore(a->fDisplayName, b->fDisplayName);
  });
  if (fModel) fModel->beginInsertNode(ownIndex(), 0, int(taken.size()) - 1);
  for (BRSourcesTreeViewNode* child : taken) {
    child->setParent(this);
    child->AddRef();
  }
  fChildren = std::move(taken);
  fChildGuids = std::move(guids);
  if (fModel) fModel->endInsertNode();
  return int(fChildren.size());
}

bool BRSourcesTreeViewNode::removeChild(BRSourcesTreeViewNode* child) {
  if (!child || child == this || fBusy) return false;
  const int row = findChild(child->fGuid);
  if (row < 0) return false;
  BRSourcesTreeViewNode* held = fChildren[size_t(row)];
  fBusy = true;
  if (fModel) fModel->beginRemoveNode(ownIndex(), row);
  fChildren.erase(fChildren.begin() + row);
  fChildGuids.remove(held->fGuid);
  if (fModel) fModel->endRemoveNode();
  // The removed row's own rows hold it: they go with it.
  held->clearChildren();
  held->setParent(nullptr);
  held->Release();
  fBusy = false;
  return true;
}

bool BRSourcesTreeViewNode::moveChild(BRSourcesTreeViewNode* child, const QString& newName) {
  if (!child) return false;
  const int oldRow = findChild(child->fGuid);
  if (oldRow < 0 || fBusy) return false;
  BRSourcesTreeViewNode* held = fChildren[size_t(oldRow)];
  held->fDisplayName = newName;
  const int newRow = insertionRow(newName, held);
  if (newRow == oldRow) return false;
  fBusy = true;
  const QModelIndex own = ownIndex();
  // Qt counts the destination before the move: a move down names the row after the target.
  bool moved = false;
  if (!fModel || fModel->beginMoveNode(own, oldRow, newRow > oldRow ? newRow + 1 : newRow)) {
    fChildren.erase(fChildren.begin() + oldRow);
    fChildren.insert(fChildren.begin() + newRow, held);
    if (fModel) fModel->endMoveNode();
    moved = true;
  }
  fBusy = false;
  return moved;
}

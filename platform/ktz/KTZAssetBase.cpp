// A node of the extras tree.
#include "KTZAssetBase.h"

#include <algorithm>

// Keeps both ends of the parent and child links in step: a parent holds one counted reference per
// child, while the child's link back is a plain pointer. Every removal goes through
// removeChildAtIndex, which clears that pointer before giving up the reference, so a child that
// outlives its parent is left with no stale link.
KTZAssetBase::~KTZAssetBase() { removeAllChildren(); }

KTZAssetBase* KTZAssetBase::childAtIndex(int row) const {
  return row >= 0 && row < numChildren() ? fChildren[size_t(row)] : nullptr;
}

int KTZAssetBase::indexOfChild(const KTZAssetBase* node) const {
  const auto it = std::find(fChildren.begin(), fChildren.end(), node);
  return node && it != fChildren.end() ? int(it - fChildren.begin()) : -1;
}

KTZAssetBase* KTZAssetBase::childWithName(const QString& name) const { return childAtIndex(indexOfChildWithName(name)); }

int KTZAssetBase::indexOfChildWithName(const QString& name) const {
  for (int row = 0; row < numChildren(); ++row)
    if (fChildren[size_t(row)]->name() == name) return row;
  return -1;
}

int KTZAssetBase::addChild(KTZAssetBase* node) {
  if (!node || node == this) return -1;
  // Taken before the former parent lets go, since its reference may be the last one.
  node->AddRef();
  // Adding a child again to its own parent moves it to the end: with A, B, adding A gives B, A and
  // answers 1.
  if (KTZAssetBase* former = node->fParent) former->removeChildAtIndex(former->indexOfChild(node));
  node->fParent = this;
  fChildren.push_back(node);
  return numChildren() - 1;
}

void KTZAssetBase::removeChildAtIndex(int row) {
  KTZAssetBase* child = childAtIndex(row);
  if (!child) return;
  fChildren.erase(fChildren.begin() + row);
  child->fParent = nullptr;
  child->Release();
}

void KTZAssetBase::removeAllChildren() {
  while (!fChildren.empty()) removeChildAtIndex(numChildren() - 1);
}

void KTZAssetBase::categoryNames(QStringList& out) const {
  for (const KTZAssetBase* child : fChildren)
    if (child->nodeKind() == kCategory) out.append(child->name());
}

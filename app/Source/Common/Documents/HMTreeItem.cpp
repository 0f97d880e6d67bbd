// A node of the layer tree: the shared answers of every node kind.
#include "HMTreeItem.h"

#include <QCoreApplication>

// Supplies the answers a node gives unless its kind overrides them. The tooltip is built from the
// virtual name and badge queries, so overriding those changes it too.
QString HMTreeItem::tooltipName() const {
  QString name = displayName();
  if (shouldDisplayBadge()) name += QCoreApplication::translate("HMTreeItem", " - Smart Layer");
  return name;
}

int HMTreeItem::indexOfChild(const HMTreeItem*, bool* found) const {
  if (found) *found = false;
  return -1;
}

int HMTreeItem::indexOfChildInCFArray(CFArrayRef array, const HMTreeItem* child, bool* found) {
  // A null array counts as empty, so the search ends in -1.
  const CFIndex count = array ? CFArrayGetCount(array) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    if (CFArrayGetValueAtIndex(array, i) == child) {
      if (found) *found = true;
      return static_cast<int>(i);
    }
  }
  if (found) *found = false;
  return -1;
}

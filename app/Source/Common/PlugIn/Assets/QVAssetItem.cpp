// One node of the preset models' tree.
#include "QVAssetItem.h"

// Keeps each node in two structures: the QObject parent, which gives the way up, and the ordered
// child list, which gives the rows. insertChildren and takeChild change both together, while this
// constructor sets the parent alone, so a new node has no row until it is inserted.
QVAssetItem::QVAssetItem(QVAssetItem* parent) : QObject(parent) {}

QVAssetItem::~QVAssetItem() {
  // The children first, then the record.
  const QList<QVAssetItem*> children = fChildren;
  // Emptied before the children die, so the list never holds pointers to destroyed nodes.
  fChildren.clear();
  qDeleteAll(children);
  setItemData(nullptr);
}

bool QVAssetItem::operator==(const QVAssetItem* other) const { return other && uuid() == other->uuid(); }

void QVAssetItem::setItemData(CBaseCore* data) {
  // With the same record set again at one reference, the count goes 1, 2, 1; releasing first would
  // destroy it.
  if (data) data->AddRef();
  if (fData) fData->Release();
  fData = data;
}

bool QVAssetItem::isRoot() const { return !parentItem() && !fData; }

QVAssetItem* QVAssetItem::parentItem() const { return qobject_cast<QVAssetItem*>(parent()); }

QVAssetItem* QVAssetItem::child(int i) const { return i >= 0 && i < fChildren.size() ? fChildren[i] : nullptr; }

int QVAssetItem::categoryChildCount() const {
  int count = 0;
  for (const QVAssetItem* item : fChildren) count += item->isAssetCategory() ? 1 : 0;
  return count;
}

int QVAssetItem::presetChildCount() const {
  int count = 0;
  for (const QVAssetItem* item : fChildren) count += item->isAssetPreset() ? 1 : 0;
  return count;
}

int QVAssetItem::row() const {
  const QVAssetItem* up = parentItem();
  if (!up || up->fChildren.isEmpty()) return 0;
  return int(up->fChildren.indexOf(const_cast<QVAssetItem*>(this)));
}

void QVAssetItem::insertChildren(int position, const QList<QVAssetItem*>& items) {
  int at = qBound(0, position, childCount());
  for (QVAssetItem* item : items) {
    // A null entry is skipped without advancing the position, so no gap arises.
    if (!item) continue;
    item->setParent(this);
    fChildren.insert(at++, item);
  }
}

void QVAssetItem::removeChildren(const QList<QVAssetItem*>& items) {
  for (QVAssetItem* item : items)
    if (fChildren.removeOne(item)) delete item;
}

QVAssetItem* QVAssetItem::takeChild(int i) {
  if (i < 0 || i >= fChildren.size()) return nullptr;
  QVAssetItem* item = fChildren.takeAt(i);
  item->setParent(nullptr);
  return item;
}

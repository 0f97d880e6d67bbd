// One layer of the layered document: the smart items of a smart layer.
#include "HMLayer.h"

#include "HMLayerSmartItem.h"
#include "QVLayer.h"

// Keeps two parallel lists in step: the item objects in fSmartItems, which are the layer's tree
// children, and the core layer's native items. Both use the same index, so insertSmartItem and
// removeSmartItemAtIndex change them together. Giving the layer a new smart info rebuilds the
// object list from it.
bool HMLayer::isSmart() const { return fCoreLayer && QVLayerGetSmart(fCoreLayer) == 1; }

int HMLayer::makeSmart() {
  if (isSmart()) return 0;
  QVImageRef image = fCoreLayer ? QVLayerGetImage(fCoreLayer) : nullptr;
  // The smart info gets a copy, so that later writes into the layer's own pixels do not reach it.
  QVImageRef copy = nullptr;
  const int err = QVImageCreateCopy(image, &copy);
  if (err != 0) return err;
  QVLayerSmartInfoRef info = QVLayerSmartInfoCreateWithParams(1, copy);
  QVLayerSetSmartInfo(fCoreLayer, info);
  InitializeSmartItems(info);
  if (copy) QVImageRelease(copy);
  if (info) QVLayerSmartInfoRelease(info);
  return 0;
}

void HMLayer::setSmart(QVLayerSmartInfoRef info) {
  if (fCoreLayer) QVLayerSetSmartInfo(fCoreLayer, info);
  InitializeSmartItems(info);
}

bool HMLayer::inSmartRange(int index) const { return index >= 0 && index < GetSmartItemCount(); }

// Changes only the object list, unlike insertSmartItem, which also inserts into the core layer.
void HMLayer::InsertItem(HMLayerSmartItem* item, int index) {
  if (!item || !fSmartItems) return;
  item->setParent(this);
  if (index < 0 || index >= GetSmartItemCount()) {
    CFArrayAppendValue(fSmartItems, item);
  } else {
    CFArrayInsertValueAtIndex(fSmartItems, index, item);
  }
}

void HMLayer::insertSmartItem(HMLayerSmartItem* item, int index) {
  if (!item || !fSmartItems) return;
  // An index out of range means the end: with 3 items, 7 or -1 becomes 3. The settled value serves
  // both lists.
  const int at = (index < 0 || index > GetSmartItemCount()) ? GetSmartItemCount() : index;
  item->setParent(this);
  CFArrayInsertValueAtIndex(fSmartItems, at, item);
  if (fCoreLayer) QVLayerInsertSmartItem(fCoreLayer, item->nativeSmartItem(), at);
}

void HMLayer::removeSmartItemAtIndex(int index) {
  if (!inSmartRange(index)) return;
  // Done while the array still holds the item, since the removal may drop its last reference.
  GetSmartItemAtIndex(index)->setParent(nullptr);
  CFArrayRemoveValueAtIndex(fSmartItems, index);
  if (fCoreLayer) QVLayerRemoveSmartItemAtIndex(fCoreLayer, index);
}

int HMLayer::GetSmartItemCount() const { return childCount(); }

HMLayerSmartItem* HMLayer::GetSmartItemAtIndex(int index) const {
  // Covers a missing array too, because the count is 0 then.
  if (!inSmartRange(index)) return nullptr;
  return static_cast<HMLayerSmartItem*>(const_cast<void*>(CFArrayGetValueAtIndex(fSmartItems, index)));
}

void HMLayer::setSmartItemVisible(int index, bool visible) {
  if (HMLayerSmartItem* item = GetSmartItemAtIndex(index)) item->setVisible(visible);
}

bool HMLayer::smartItemVisible(int index) const {
  HMLayerSmartItem* item = GetSmartItemAtIndex(index);
  return item ? item->visible() : false;
}

int HMLayer::resetWithSmartImage() { return fCoreLayer ? QVLayerResetWithSmartImage(fCoreLayer) : 0; }

QVImageRef HMLayer::smartImage() const { return fCoreLayer ? QVLayerGetSmartImage(fCoreLayer) : nullptr; }

HMLayerSmartItem* HMLayer::smartItemWithPluginID(const QString&) const { return GetSmartItemAtIndex(0); }

// Layer snapshots by index and by identifier: the orientation and copies of the brush masks.
#include "LayerUndoObjectUtils.h"

#include "CBaseCore.h"
#include "HMDoc.h"
#include "HMLayer.h"
#include "HMMask.h"
#include "LayerUndoObject.h"

// Takes snapshots of layers, with the array forms built on the single one: identifiers become
// indexes, and each index goes through CreateUndoObjectForLayer(). Results are handed over with a
// reference the caller must release.
LayerUndoObject* LayerUndoObjectUtils::CreateUndoObjectForLayer(int index, KTZDoc* doc) {
  if (!doc || index == -1) return nullptr;
  auto* snapshot = new LayerUndoObject(index, doc);
  auto* owner = dynamic_cast<HMDoc*>(doc);
  HMLayer* layer = owner ? owner->GetLayer(index) : nullptr;
  if (!layer) return snapshot;
  snapshot->setOrientation(layer->GetOrientation());
  for (int type = 0; type < kHMMaskTypeCount; ++type) {
    HMMask* mask = layer->GetMaskWithType(type);
    if (!mask || mask->getType() != kHMMaskTypeBrush) continue;
    QVImageRef copy = nullptr;
    // A brush mask that cannot be copied is left out, and the snapshot is still returned with the
    // others.
    if (QVImageCreateCopy(mask->getMaskImage(), &copy) != 0 || !copy) continue;
    snapshot->SetMaskImageWithType(copy, type);
    QVImageRelease(copy);
  }
  return snapshot;
}

CFArrayRef LayerUndoObjectUtils::CreateUndoObjectArrayForIndexes(const QList<int>& indexes, KTZDoc* doc) {
  if (!doc || indexes.isEmpty()) return nullptr;
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &CBaseCore::sArrayCallbacks);
  for (int index : indexes) {
    LayerUndoObject* snapshot = CreateUndoObjectForLayer(index, doc);
    // Index -1 adds no entry, so the array can be shorter than the list: 0, -1, 2 gives two
    // snapshots. Array positions therefore need not match list positions.
    if (!snapshot) continue;
    CFArrayAppendValue(array, snapshot);
    snapshot->Release();
  }
  return array;
}

CFArrayRef LayerUndoObjectUtils::CreateUndoObjectArrayForIds(const std::deque<int>& ids, KTZDoc* doc) {
  if (!doc) return nullptr;
  QList<int> indexes;
  // An identifier that resolves to -1 is dropped later by the index form.
  for (int id : ids) indexes.append(doc->indexOfLayerWithID(id));
  return CreateUndoObjectArrayForIndexes(indexes, doc);
}

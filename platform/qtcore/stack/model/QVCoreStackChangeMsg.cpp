// Change messages.
#include "QVCoreStackChangeMsg.h"

#include "QVCoreStackBundle.h"
#include "QVCoreStackLayer.h"

// Gathers changes and holds a reference to each bundle, layer and old settings dictionary in them
// until the message is destroyed. A receiver can therefore still read a bundle that has already
// left its group.
QVCoreStackChangeMsg::~QVCoreStackChangeMsg() {
  for (QVCoreStackChange& change : fChanges) {
    if (change.bundle) change.bundle->Release();
    if (change.layer) change.layer->Release();
    if (change.oldInfo) CFRelease(change.oldInfo);
  }
}

void QVCoreStackChangeMsg::addChange(int type, const QString& groupID, QVCoreStackBundle* bundle) {
  QVCoreStackChange change;
  change.type = type;
  change.groupID = groupID;
  change.bundle = bundle;
  if (bundle) bundle->AddRef();
  fChanges.push_back(change);
}

void QVCoreStackChangeMsg::addLayerChange(int type, QVCoreStackLayer* layer, int index) {
  QVCoreStackChange change;
  change.type = type;
  change.layer = layer;
  change.index = index;
  if (layer) layer->AddRef();
  fChanges.push_back(change);
}

// Belongs to the change added last, so it has to follow that change's add call; with no change yet
// it does nothing.
void QVCoreStackChangeMsg::setOldInfo(CFDictionaryRef info) {
  if (fChanges.empty()) return;
  CFDictionaryRef& slot = fChanges.back().oldInfo;
  // Retained before the old one is released, so setting the same dictionary again can't free it.
  if (info) CFRetain(info);
  if (slot) CFRelease(slot);
  slot = info;
}

bool QVCoreStackChangeMsg::hasGroup(const QString& groupID) const {
  for (const QVCoreStackChange& change : fChanges)
    if (change.groupID == groupID) return true;
  return false;
}

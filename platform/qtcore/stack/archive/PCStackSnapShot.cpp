// Stack snapshots.
#include "PCStackSnapShot.h"

#include "QVCoreStackBundle.h"

PCStackSnapShot::~PCStackSnapShot() {
  if (fTargetBundle) fTargetBundle->Release();
}

void PCStackSnapShot::addGroup(PCStackSnapShotGroup* group) {
  // A null group is not stored, so groupWithID can ask each entry for its class ID without a test.
  if (group) fGroups.emplace_back(group);
}

const PCStackSnapShotGroup* PCStackSnapShot::groupAtIndex(int index) const {
  return (index >= 0 && index < int(fGroups.size())) ? fGroups[size_t(index)].get() : nullptr;
}

const PCStackSnapShotGroup* PCStackSnapShot::groupWithID(const QString& classID) const {
  for (const auto& group : fGroups)
    if (group->classID() == classID) return group.get();
  return nullptr;
}

void PCStackSnapShot::setTargetBundle(QVCoreStackBundle* bundle) {
  // AddRef comes before Release, so setting the bundle already held cannot drop its last reference
  // in between. Null clears the target.
  if (bundle) bundle->AddRef();
  if (fTargetBundle) fTargetBundle->Release();
  fTargetBundle = bundle;
}

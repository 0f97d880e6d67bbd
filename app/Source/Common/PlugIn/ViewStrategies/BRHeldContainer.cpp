// The open container of a view strategy, held with its key and GUID.
#include "BRHeldContainer.h"

#include "QVExploreBaseItem.h"

// Drops the strategy's reference if one is still held.
BRHeldContainer::~BRHeldContainer() { clear(); }

void BRHeldContainer::hold(QVExploreBaseItem* item) {
  QVExploreBaseItem* before = nullptr;
  {
    std::lock_guard<std::mutex> lock(fLock);
    before = fItem;
    fItem = item;
    fKey = item ? item->key() : QVExploreKey();
    fGuid = item ? item->guid() : QString();
  }
  // Released once the lock is free, so nothing the item's destruction runs can hold up a reader of
  // fLock or lock it again.
  if (before) before->Release();
}

// The reference count is left alone: the caller must release the item, and a later clear() finds
// null.
QVExploreBaseItem* BRHeldContainer::take() {
  std::lock_guard<std::mutex> lock(fLock);
  QVExploreBaseItem* item = fItem;
  fItem = nullptr;
  fKey = QVExploreKey();
  fGuid.clear();
  return item;
}

QVExploreKey BRHeldContainer::key() const {
  std::lock_guard<std::mutex> lock(fLock);
  return fKey;
}

bool BRHeldContainer::keyAndGuid(QVExploreKey& key, QString& guid) const {
  std::lock_guard<std::mutex> lock(fLock);
  // On false both outputs stay as the caller set them.
  if (!fItem) return false;
  key = fKey;
  guid = fGuid;
  return true;
}

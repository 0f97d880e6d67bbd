// The flat, locked item list of a grid.
#include "ZarvoBrowserControllerScene.h"

#include <mutex>

#include "ZarvoBrowserModelItem.h"

// Holds one reference for each stored pointer: push_back takes it, and clear, which the destructor
// also runs, gives it back. size and keys share the lock, while push_back, clear and rekey hold it
// exclusively.
ZarvoBrowserControllerScene::~ZarvoBrowserControllerScene() { clear(); }

void ZarvoBrowserControllerScene::push_back(ZarvoBrowserModelItem* item) {
  if (!item) return;
  item->AddRef();
  std::unique_lock<std::shared_mutex> locker(fLock);
  fItems.push_back(item);
}

void ZarvoBrowserControllerScene::clear() {
  // The list is swapped out under the lock and released after it, so an item destroyed by Release
  // never runs its destructor while fLock is held.
  std::vector<ZarvoBrowserModelItem*> items;
  {
    std::unique_lock<std::shared_mutex> locker(fLock);
    items.swap(fItems);
  }
  for (ZarvoBrowserModelItem* item : items) item->Release();
}

size_t ZarvoBrowserControllerScene::size() const {
  std::shared_lock<std::shared_mutex> locker(fLock);
  return fItems.size();
}

QList<QVExploreKey> ZarvoBrowserControllerScene::keys() const {
  std::shared_lock<std::shared_mutex> locker(fLock);
  QList<QVExploreKey> keys;
  keys.reserve(static_cast<qsizetype>(fItems.size()));
  for (const ZarvoBrowserModelItem* item : fItems) keys.append(item->key());
  return keys;
}

bool ZarvoBrowserControllerScene::rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  std::unique_lock<std::shared_mutex> locker(fLock);
  bool any = false;
  // There is no stop at the first match, so duplicate entries of a key change together.
  for (ZarvoBrowserModelItem* item : fItems) {
    if (item->key() == oldKey) {
      item->setKey(newKey);
      any = true;
    }
  }
  return any;
}

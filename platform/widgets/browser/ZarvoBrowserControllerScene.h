// The scene of a grid: the flat, ordered list of its model items under a read-write lock, so
// that worker threads may walk it while the main thread reads it (counted).
#pragma once

#include <QList>

#include <shared_mutex>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class ZarvoBrowserModelItem;

class ZarvoBrowserControllerScene : public CBaseCore {
 public:
  ZarvoBrowserControllerScene() = default;
  ~ZarvoBrowserControllerScene() override;

  // Appends item and takes a reference to it. Null is ignored.
  void push_back(ZarvoBrowserModelItem* item);
  void clear();
  size_t size() const;

  // The flat list; read it only between lockForRead and unlock (or on the main thread, which
  // is the only writer).
  const std::vector<ZarvoBrowserModelItem*>& getFlatModel() const { return fItems; }
  void lockForRead() const { fLock.lock_shared(); }
  void unlock() const { fLock.unlock_shared(); }

  // The keys in order (taken under the read lock).
  QList<QVExploreKey> keys() const;
  // Replaces the key old by new in every item that holds it; true when one did.
  bool rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey);

 private:
  mutable std::shared_mutex fLock;
  std::vector<ZarvoBrowserModelItem*> fItems;
};

// The preview service's memory cache: one counted entry per photo key, bounded by a budget in
// bytes. Eviction takes the least recently used pictures first, entries with a raised cache
// priority last and locked entries never. Any thread.
#pragma once

#include <QHash>
#include <QList>
#include <QMutex>

#include <cstdint>

#include "QVExploreKey.h"
#include "QVPreviewSvcEntry.h"
#include "QVQtPath.h"

class QVPreviewSvcMemCache {
 public:
  QVPreviewSvcMemCache() = default;
  ~QVPreviewSvcMemCache();
  QVPreviewSvcMemCache(const QVPreviewSvcMemCache&) = delete;
  QVPreviewSvcMemCache& operator=(const QVPreviewSvcMemCache&) = delete;

  // 0 = no bound.
  void setBudget(int64_t bytes);
  int64_t budget() const;
  // The entry of key with one reference for the caller, or null.
  QVPreviewSvcEntry* findCopy(const QVExploreKey& key);
  // The entry of key (made when missing) with one reference for the caller.
  QVPreviewSvcEntry* findOrMakeCopy(const QVExploreKey& key, const QVQtPath& path);
  // Marks the entry as just used.
  void touch(QVPreviewSvcEntry* entry);
  // Evicts until the pictures fit the budget.
  void trim();
  // The bytes the pictures hold.
  int64_t memoryUse() const;
  int count() const;
  // Drops the entry of key.
  void remove(const QVExploreKey& key);
  // Drops the pictures of the entries whose paths are listed (every entry for an empty list).
  void empty(const QList<QVQtPath>& paths);
  QList<QVPreviewSvcEntry*> entriesCopy() const;

 private:
  mutable QMutex fLock;
  QHash<QVExploreKey, QVPreviewSvcEntry*> fEntries;  // one reference each; guarded by fLock
  int64_t fBudget = 0;                               // guarded by fLock
  uint64_t fTick = 0;                                // guarded by fLock
};

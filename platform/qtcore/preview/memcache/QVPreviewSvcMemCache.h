// The preview service's memory cache: one counted entry per photo key, bounded by a budget in
// bytes (a trim leaves 90 % of it): the least recently used pictures go first, entries with a
// raised cache priority last and locked entries never. The workers' working memory counts
// against the same budget. Any thread.
#pragma once

#include <QHash>
#include <QList>
#include <QMutex>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "QVExploreKey.h"
#include "QVPreviewSvcEntry.h"
#include "QVQtPath.h"

class QVPreviewSvcMemCache {
 public:
  QVPreviewSvcMemCache() = default;
  ~QVPreviewSvcMemCache();
  QVPreviewSvcMemCache(const QVPreviewSvcMemCache&) = delete;
  QVPreviewSvcMemCache& operator=(const QVPreviewSvcMemCache&) = delete;

  // 0 = no bound; a new budget trims at once.
  void setBudget(int64_t bytes);
  // A picture of that many bytes was stored: trims once the pictures may pass the budget (a
  // running estimate, counted again exactly by each trim).
  void added(int64_t bytes);
  int64_t budget() const;
  // The entry of key with one reference for the caller, or null.
  QVPreviewSvcEntry* findCopy(const QVExploreKey& key);
  // The entry of key (made when missing) with one reference for the caller.
  QVPreviewSvcEntry* findOrMakeCopy(const QVExploreKey& key, const QVQtPath& path);
  // Marks the entry as just used.
  void touch(QVPreviewSvcEntry* entry);
  // Past the budget, evicts until the pictures take 90 % of it.
  void trim();
  // The bytes the pictures hold.
  int64_t memoryUse() const;

  // Working memory of the renders: what worker's last render held at once (the decoded image,
  // its copy and the fitted picture), which the allocator keeps for its next render. It counts
  // against the budget, for at most half of it, so the pictures and the renders in flight
  // together stay within it; a rise trims at once. 0 when the worker ends.
  void setWorkingMemory(size_t worker, int64_t bytes);
  // The working memory counted against the budget.
  int64_t workingMemory() const;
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
  int64_t fEstimate = 0;                             // at least the pictures' bytes; guarded by fLock
  uint64_t fTick = 0;                                // guarded by fLock

  // The renders' working memory, one slot per worker; guarded by fLock.
  std::vector<int64_t> fWorking;
  // The budget left for the pictures; fLock held.
  int64_t pictureBudgetLocked() const;
  int64_t workingMemoryLocked() const;
};

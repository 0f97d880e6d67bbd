// The memory cache's table and its eviction.
#include "QVPreviewSvcMemCache.h"

#include <QMutexLocker>

#include <algorithm>
#include <tuple>
#include <vector>

// Maps photo keys to counted entries and holds one reference to each until eviction, remove or
// destruction gives it back. Lookups add a reference for the caller and stamp the entry with a
// rising tick, which trim uses as its age. Stored pictures and growing working memory are checked
// against a running estimate, and only a likely overrun pays for trim's full recount.
QVPreviewSvcMemCache::~QVPreviewSvcMemCache() {
  for (QVPreviewSvcEntry* entry : std::as_const(fEntries)) entry->Release();
}

void QVPreviewSvcMemCache::setBudget(int64_t bytes) {
  {
    QMutexLocker hold(&fLock);
    bytes = std::max<int64_t>(0, bytes);
    if (bytes == fBudget) return;
    fBudget = bytes;
  }
  // Called after the block has let go of fLock: trim locks it again, and a QMutex is not
  // recursive, so calling from inside would deadlock.
  trim();
}

void QVPreviewSvcMemCache::added(int64_t bytes) {
  {
    QMutexLocker hold(&fLock);
    fEstimate += std::max<int64_t>(0, bytes);
    if (fBudget <= 0 || fEstimate <= pictureBudgetLocked()) return;
  }
  trim();
}

int64_t QVPreviewSvcMemCache::budget() const {
  QMutexLocker hold(&fLock);
  return fBudget;
}

QVPreviewSvcEntry* QVPreviewSvcMemCache::findCopy(const QVExploreKey& key) {
  QMutexLocker hold(&fLock);
  QVPreviewSvcEntry* entry = fEntries.value(key, nullptr);
  if (entry) {
    // The caller's reference is taken under the lock; otherwise a trim on another thread could
    // release the table's reference first and leave a dangling pointer.
    entry->AddRef();
    entry->touch(++fTick);
  }
  return entry;
}

QVPreviewSvcEntry* QVPreviewSvcMemCache::findOrMakeCopy(const QVExploreKey& key, const QVQtPath& path) {
  QMutexLocker hold(&fLock);
  // A missing key gets a null slot here, filled on the next line before the lock is released.
  QVPreviewSvcEntry*& slot = fEntries[key];
  if (!slot) slot = new QVPreviewSvcEntry(key, path);
  slot->AddRef();
  slot->touch(++fTick);
  return slot;
}

void QVPreviewSvcMemCache::touch(QVPreviewSvcEntry* entry) {
  QMutexLocker hold(&fLock);
  if (entry) entry->touch(++fTick);
}

void QVPreviewSvcMemCache::trim() {
  std::vector<QVPreviewSvcEntry*> dropped;
  {
    QMutexLocker hold(&fLock);
    if (fBudget <= 0) return;
    int64_t use = 0;
    // (priority, last use, entry): the first ones go first.
    std::vector<std::tuple<int32_t, uint64_t, QVPreviewSvcEntry*>> order;
    order.reserve(size_t(fEntries.size()));
    for (QVPreviewSvcEntry* entry : std::as_const(fEntries)) {
      const int64_t bytes = entry->memoryUse();
      use += bytes;
      // Locked entries still count in use, so a trim may run out of candidates and end above its
      // goal.
      if (bytes > 0 && !entry->isLocked()) order.emplace_back(entry->cachePriority(), entry->lastUse(), entry);
    }
    fEstimate = use;
    const int64_t budget = pictureBudgetLocked();
    if (use <= budget) return;
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
    });
    // Down to 90 % of the budget, so that the next pictures do not each start a trim.
    const int64_t goal = budget / 10 * 9;
    // With 1000 bytes for pictures the goal is 900: from 1100, dropping two pictures of 150 gives
    // 950, then 800, and the loop stops.
    for (const auto& item : order) {
      if (use <= goal) break;
      QVPreviewSvcEntry* entry = std::get<2>(item);
      use -= entry->memoryUse();
      fEntries.remove(entry->key());
      dropped.push_back(entry);
    }
    fEstimate = use;
  }
  // A caller may still hold an evicted entry: its reference keeps the picture until it lets go.
  for (QVPreviewSvcEntry* entry : dropped) entry->Release();
}

int64_t QVPreviewSvcMemCache::memoryUse() const {
  QMutexLocker hold(&fLock);
  int64_t use = 0;
  for (QVPreviewSvcEntry* entry : std::as_const(fEntries)) use += entry->memoryUse();
  return use;
}

void QVPreviewSvcMemCache::setWorkingMemory(size_t worker, int64_t bytes) {
  {
    QMutexLocker hold(&fLock);
    if (worker >= fWorking.size()) fWorking.resize(worker + 1, 0);
    bytes = std::max<int64_t>(0, bytes);
    const bool rose = bytes > fWorking[worker];
    fWorking[worker] = bytes;
    // A drop in working memory only leaves more room for pictures, so it needs no trim.
    if (!rose || fBudget <= 0 || fEstimate <= pictureBudgetLocked()) return;
  }
  trim();
}

int64_t QVPreviewSvcMemCache::workingMemory() const {
  QMutexLocker hold(&fLock);
  return workingMemoryLocked();
}

// With a budget of 1000 and two workers at 400 each, 500 is counted instead of 800, leaving 500
// for pictures. Without a budget the result is 0.
int64_t QVPreviewSvcMemCache::workingMemoryLocked() const {
  int64_t working = 0;
  for (int64_t bytes : fWorking) working += bytes;
  // At most half the budget: a small budget still keeps pictures.
  return std::min(working, fBudget / 2);
}

int64_t QVPreviewSvcMemCache::pictureBudgetLocked() const { return fBudget - workingMemoryLocked(); }

int QVPreviewSvcMemCache::count() const {
  QMutexLocker hold(&fLock);
  return int(fEntries.size());
}

void QVPreviewSvcMemCache::remove(const QVExploreKey& key) {
  QVPreviewSvcEntry* entry = nullptr;
  {
    QMutexLocker hold(&fLock);
    entry = fEntries.take(key);
  }
  if (entry) {
    // Unlike an eviction, this clears the entry even for callers still holding it.
    entry->clear();
    entry->Release();
  }
}

void QVPreviewSvcMemCache::empty(const QList<QVQtPath>& paths) {
  // Works on a referenced snapshot, so entries are cleared without fLock held and stay in the
  // table.
  for (QVPreviewSvcEntry* entry : entriesCopy()) {
    const int32_t state = entry->state();
    const bool idle = state != QVPreviewSvcEntry::kStateQueued && state != QVPreviewSvcEntry::kStateRunning;
    if (idle && (paths.isEmpty() || paths.contains(entry->path()))) entry->clear();
    entry->Release();
  }
}

QList<QVPreviewSvcEntry*> QVPreviewSvcMemCache::entriesCopy() const {
  QMutexLocker hold(&fLock);
  QList<QVPreviewSvcEntry*> out;
  out.reserve(fEntries.size());
  for (QVPreviewSvcEntry* entry : std::as_const(fEntries)) {
    entry->AddRef();
    out.append(entry);
  }
  return out;
}

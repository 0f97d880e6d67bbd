// The memory cache's table and its eviction.
#include "QVPreviewSvcMemCache.h"

#include <QMutexLocker>

#include <algorithm>
#include <tuple>
#include <vector>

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
  trim();
}

void QVPreviewSvcMemCache::added(int64_t bytes) {
  {
    QMutexLocker hold(&fLock);
    fEstimate += std::max<int64_t>(0, bytes);
    if (fBudget <= 0 || fEstimate <= fBudget) return;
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
    entry->AddRef();
    entry->touch(++fTick);
  }
  return entry;
}

QVPreviewSvcEntry* QVPreviewSvcMemCache::findOrMakeCopy(const QVExploreKey& key, const QVQtPath& path) {
  QMutexLocker hold(&fLock);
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
      if (bytes > 0 && !entry->isLocked()) order.emplace_back(entry->cachePriority(), entry->lastUse(), entry);
    }
    fEstimate = use;
    if (use <= fBudget) return;
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
      return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
    });
    // Down to 90 % of the budget, so that the next pictures do not each start a trim.
    const int64_t goal = fBudget / 10 * 9;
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
    entry->clear();
    entry->Release();
  }
}

void QVPreviewSvcMemCache::empty(const QList<QVQtPath>& paths) {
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

// The thumbnail cache, its resize queue and its two niced resize threads.
#include "ZarvoBrowserCache.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <QSet>

#include "ZarvoBrowserResizer.h"

namespace {
// The cache whose callback this thread is running, and whether that cache was destroyed from
// within the callback (the thread must then leave without touching it).
thread_local const ZarvoBrowserCache* tCallbackCache = nullptr;
// Thread-local, so notifyStored can still read it once the cache's own memory is gone.
thread_local bool tCacheDestroyedInCallback = false;

// Removes from table every entry whose key is in gone.
template <class Table, class Keys>
void CacheRemoveKeys(Table& table, const Keys& gone) {
  // Matches on the photo key alone, so its entries for different labels and render contexts go
  // together.
  for (auto it = table.begin(); it != table.end();) {
    if (gone.contains(it.key().key)) {
      it = table.erase(it);
    } else {
      ++it;
    }
  }
}
}  // namespace

// The threads start in the body, after the members are constructed, because workerLoop uses the
// locks and tables at once.
ZarvoBrowserCache::ZarvoBrowserCache() {
  fThreads.reserve(kResizeThreads);
  for (int i = 0; i < kResizeThreads; ++i) fThreads.emplace_back([this] { workerLoop(); });
}

// Shuts down in a fixed order: stop and empty the queue, wake the sleeping threads, wait for
// callbacks, then join. After it returns no callback of another thread is running.
ZarvoBrowserCache::~ZarvoBrowserCache() {
  const bool inCallback = tCallbackCache == this;
  {
    std::lock_guard<std::mutex> locker(fLock);
    fStop = true;
    fPending.clear();
    fOrder.clear();
  }
  fWake.notify_all();
  {
    std::unique_lock<std::mutex> locker(fCallbackLock);
    fCallback = nullptr;
    // When destroyed from within its own callback, that callback is still counted and cannot end
    // before this returns, so one running callback is allowed; waiting for zero would never
    // finish.
    const int own = inCallback ? 1 : 0;
    fCallbackIdle.wait(locker, [&] { return fCallbacksRunning <= own; });
  }
  for (std::thread& thread : fThreads) {
    if (thread.get_id() == std::this_thread::get_id()) {
      // A thread cannot join itself. It is detached, and the flag makes its loop return without
      // touching the members.
      thread.detach();
      tCacheDestroyedInCallback = true;
    } else if (thread.joinable()) {
      thread.join();
    }
  }
}

void ZarvoBrowserCache::setCapacity(int items) {
  // Declared before the lock guard and so destroyed after it: the evicted pictures are freed once
  // the lock is released.
  std::vector<QImage> released;
  std::lock_guard<std::mutex> locker(fLock);
  fCapacity = std::max(1, items);
  evictLocked(released);
}

int ZarvoBrowserCache::capacity() const {
  std::lock_guard<std::mutex> locker(fLock);
  return fCapacity;
}

// Outside a callback it returns only when no callback is running, so the caller may then destroy
// whatever the old one used.
void ZarvoBrowserCache::setCallback(Callback callback) {
  std::unique_lock<std::mutex> locker(fCallbackLock);
  fCallback = std::move(callback);
  if (tCallbackCache == this) return;  // from within a callback: waiting would never end
  fCallbackIdle.wait(locker, [this] { return fCallbacksRunning == 0; });
}

// True when the earlier source was smaller than the box both ways and the new image is larger in
// at least one direction. For a 200x200 box, a 160x120 image beats a 100x80 source, but nothing
// beats a 200x80 source, which already fills the width.
bool ZarvoBrowserCache::sharperSource(const QSize& image, const QSize& source, const QSize& box) {
  const bool sourceShort = source.width() < box.width() && source.height() < box.height();
  return sourceShort && (image.width() > source.width() || image.height() > source.height());
}

// An invalid first size accepts any box. Otherwise each side is compared alone: with tolerance 10,
// 160x120 matches 168x112 but not 171x120.
bool ZarvoBrowserCache::sizeMatches(const QSize& a, const QSize& b, int tolerance) {
  if (!a.isValid()) return true;
  return std::abs(a.width() - b.width()) <= tolerance && std::abs(a.height() - b.height()) <= tolerance;
}

// Compares the requested size with the box the picture was made for, not with the picture's own
// size. A miss leaves serial at -1.
QImage ZarvoBrowserCache::lookup(const EntryKey& ek, const QSize& size, int tolerance, int& serial, bool& stale) {
  std::lock_guard<std::mutex> locker(fLock);
  serial = -1;
  stale = false;
  auto it = fEntries.find(ek);
  if (it == fEntries.end() || !sizeMatches(size, it->box, tolerance)) return {};
  it->lastUse = ++fUseClock;
  serial = it->serial;
  // The old picture is still returned while a newer one is on its way: an entry of serial 3 with
  // serial 5 queued comes back as serial 3 and stale.
  stale = it->stale || fNewestSerial.value(ek, it->serial) > it->serial;
  return it->image;
}

QImage ZarvoBrowserCache::get(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context,
                              int& serial, bool& stale, int tolerance) {
  return lookup({key, QString(), context}, size, tolerance, serial, stale);
}

QImage ZarvoBrowserCache::getByRef(const QVExploreKey& key, const QSize& size, const QString& ref,
                                   ZarvoBrowserRenderContext* context, int& serial, bool& stale, int tolerance) {
  return lookup({key, ref, context}, size, tolerance, serial, stale);
}

// Takes an entry of any size and any render context, scanning the whole table; with several
// contexts, which one is found depends on hash order.
QImage ZarvoBrowserCache::getByRef(const QVExploreKey& key, const QString& ref, int& serial) {
  std::lock_guard<std::mutex> locker(fLock);
  serial = -1;
  for (auto it = fEntries.begin(); it != fEntries.end(); ++it) {
    if (it.key().key == key && it.key().ref == ref) {
      it->lastUse = ++fUseClock;
      serial = it->serial;
      return it->image;
    }
  }
  return {};
}

QImage ZarvoBrowserCache::get(const QVExploreKey& key, int& serial) { return getByRef(key, QString(), serial); }

// Returns true only when a request was queued or replaced; false means the image was not
// acceptable, the cache is stopping, or what is stored or pending is good enough.
bool ZarvoBrowserCache::queuePreviewForResize(const QVExploreKey& key, const QImage& image, const QSize& size,
                                              int serial, const QString& label, ZarvoBrowserRenderContext* context) {
  if (!ZarvoBrowserResizer::acceptable(image, size)) return false;
  const EntryKey ek{key, label, context};
  {
    std::lock_guard<std::mutex> locker(fLock);
    if (fStop) return false;
    auto stored = fEntries.constFind(ek);
    // A fresh entry of the same box and at least this serial makes the work needless, except when
    // the same serial now comes with a sharper source. A stale entry never blocks a request.
    if (stored != fEntries.constEnd() && !stored->stale && stored->serial >= serial &&
        sizeMatches(size, stored->box, 0) &&
        !(stored->serial == serial && sharperSource(image.size(), stored->source, size))) {
      return false;
    }
    auto pending = fPending.find(ek);
    if (pending != fPending.end()) {
      // A pending request gives way to a newer serial, or at the same serial to another box or a
      // sharper image.
      if (pending->serial > serial || (pending->serial == serial && pending->box == size &&
                                       !sharperSource(image.size(), pending->image.size(), size)))
        return false;
      *pending = Request{image, size, serial};  // replaces the older request, keeps its place
    } else {
      fPending.insert(ek, Request{image, size, serial});
      fOrder.push_back(ek);
    }
    // Recorded at queueing time, which is what lets lookup report the stored picture as stale
    // before the resize has run.
    int& newest = fNewestSerial[ek];
    newest = std::max(newest, serial);
  }
  fWake.notify_one();
  return true;
}

bool ZarvoBrowserCache::waiting(const QVExploreKey& key, const QSize& size, int serial,
                                ZarvoBrowserRenderContext* context, const QString& ref) {
  const EntryKey ek{key, ref, context};
  std::lock_guard<std::mutex> locker(fLock);
  // Running requests count too, so a request does not seem lost once a thread has taken it from
  // the queue.
  for (const QHash<EntryKey, Request>* table : {&fPending, &fRunning}) {
    auto it = table->constFind(ek);
    if (it != table->constEnd() && it->serial >= serial && sizeMatches(size, it->box, 10)) return true;
  }
  return false;
}

bool ZarvoBrowserCache::exists(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context) {
  std::lock_guard<std::mutex> locker(fLock);
  auto it = fEntries.constFind(EntryKey{key, QString(), context});
  return it != fEntries.constEnd() && sizeMatches(size, it->box, 10);
}

// Purgeable only sets who is evicted first: marked pictures stay until the cache is over capacity,
// and unmarked ones can go when no marked one is left.
void ZarvoBrowserCache::setPurgeable(const QList<QVExploreKey>& keys, bool purgeable) {
  if (keys.isEmpty()) return;
  const QSet<QVExploreKey> wanted(keys.begin(), keys.end());
  std::vector<QImage> released;
  std::lock_guard<std::mutex> locker(fLock);
  for (auto it = fEntries.begin(); it != fEntries.end(); ++it) {
    if (wanted.contains(it.key().key)) it->purgeable = purgeable;
  }
  if (purgeable) evictLocked(released);
}

// The picture stays available and is reported stale; the next stored one, even of the same serial,
// replaces it and clears the mark.
void ZarvoBrowserCache::setStale(const QVExploreKey& key) {
  std::lock_guard<std::mutex> locker(fLock);
  for (auto it = fEntries.begin(); it != fEntries.end(); ++it) {
    if (it.key().key == key) it->stale = true;
  }
}

void ZarvoBrowserCache::remove(const QList<QVExploreKey>& keys) {
  const QSet<QVExploreKey> gone(keys.begin(), keys.end());
  std::lock_guard<std::mutex> locker(fLock);
  CacheRemoveKeys(fEntries, gone);
  CacheRemoveKeys(fNewestSerial, gone);
  // The keys stay in fOrder; a thread that pops one without a pending request skips it.
  CacheRemoveKeys(fPending, gone);
}

void ZarvoBrowserCache::rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  std::lock_guard<std::mutex> locker(fLock);
  // Moved entries are collected aside first, since inserting into the hash during the walk could
  // rehash it and invalidate the iterator.
  QHash<EntryKey, Entry> moved;
  for (auto it = fEntries.begin(); it != fEntries.end();) {
    if (it.key().key == oldKey) {
      EntryKey ek = it.key();
      ek.key = newKey;
      moved.insert(ek, it.value());
      it = fEntries.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = moved.begin(); it != moved.end(); ++it) fEntries.insert(it.key(), it.value());
  QHash<EntryKey, int> serials;
  for (auto it = fNewestSerial.begin(); it != fNewestSerial.end();) {
    if (it.key().key == oldKey) {
      EntryKey ek = it.key();
      ek.key = newKey;
      serials.insert(ek, it.value());
      it = fNewestSerial.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = serials.begin(); it != serials.end(); ++it) fNewestSerial.insert(it.key(), it.value());
}

// Leaves the queue alone, so waiting and running resizes still store their results afterwards.
void ZarvoBrowserCache::clear() {
  std::lock_guard<std::mutex> locker(fLock);
  fEntries.clear();
  fNewestSerial.clear();
}

void ZarvoBrowserCache::clearQueue(bool dropRunning) {
  std::lock_guard<std::mutex> locker(fLock);
  fPending.clear();
  fOrder.clear();
  // A thread remembers the generation it started with; if it took 7 and this makes it 8, its
  // finished picture is discarded.
  if (dropRunning) ++fGeneration;
}

int ZarvoBrowserCache::count() const {
  std::lock_guard<std::mutex> locker(fLock);
  return static_cast<int>(fEntries.size());
}

// Holding stops threads from taking new requests; a resize already running still completes and is
// stored.
void ZarvoBrowserCache::setQueueHeld(bool held) {
  {
    std::lock_guard<std::mutex> locker(fLock);
    fHeld = held;
  }
  fWake.notify_all();
}

int ZarvoBrowserCache::queued() const {
  std::lock_guard<std::mutex> locker(fLock);
  return static_cast<int>(fPending.size() + fRunning.size());
}

int64_t ZarvoBrowserCache::resizesDone() const {
  std::lock_guard<std::mutex> locker(fLock);
  return fDone;
}

// The caller must hold fLock, and should free released after unlocking.
void ZarvoBrowserCache::evictLocked(std::vector<QImage>& released) {
  while (fEntries.size() > fCapacity) {
    auto victim = fEntries.end();
    bool victimPurgeable = false;
    for (auto it = fEntries.begin(); it != fEntries.end(); ++it) {
      // Purgeable entries go before others, and within a group the least recently used goes first.
      // With A unmarked at use 1, and B and C purgeable at uses 5 and 3, C is evicted, then B,
      // then A.
      const bool better = victim == fEntries.end() || (it->purgeable && !victimPurgeable) ||
                          (it->purgeable == victimPurgeable && it->lastUse < victim->lastUse);
      if (better) {
        victim = it;
        victimPurgeable = it->purgeable;
      }
    }
    fNewestSerial.remove(victim.key());
    released.push_back(std::move(victim->image));
    fEntries.erase(victim);
  }
}

void ZarvoBrowserCache::workerLoop() {
  // A resize yields to the user's work: the thread runs niced (a Linux thread has a niceness of
  // its own; Qt's thread priorities do not change it).
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kResizeNice);
  for (;;) {
    EntryKey ek;
    Request request;
    uint64_t generation = 0;
    {
      std::unique_lock<std::mutex> locker(fLock);
      // Stopping overrides a hold, so a held queue cannot block the destructor's join.
      fWake.wait(locker, [this] { return fStop || (!fHeld && !fOrder.empty()); });
      if (fStop) return;
      ek = fOrder.front();
      fOrder.pop_front();
      auto it = fPending.find(ek);
      if (it == fPending.end()) continue;
      request = it.value();
      fPending.erase(it);
      // Moved from pending to running under one lock, so waiting and queued never see a moment
      // when the request is in neither table.
      fRunning.insert(ek, request);
      generation = fGeneration;
    }
    // Runs without the lock, so painting and queueing go on during the resize; the conditions are
    // therefore checked again afterwards.
    const QImage resized = ZarvoBrowserResizer::resize(request.image, request.box);
    bool stored = false;
    // What leaves the cache here (the request's copy, a replaced or evicted picture) is freed
    // after the lock: a niced thread that sleeps in the kernel while freeing must not hold the
    // lock each cell's paint takes.
    Request finished;
    std::vector<QImage> released;
    // Room made in advance, so that the first few pushes under the lock need no allocation.
    released.reserve(4);
    {
      std::lock_guard<std::mutex> locker(fLock);
      finished = fRunning.take(ek);
      if (!fStop && generation == fGeneration && !resized.isNull()) {
        Entry& entry = fEntries[ek];
        const bool keepPurgeable = entry.serial >= 0 && entry.purgeable;
        released.push_back(std::move(entry.image));
        entry = Entry{resized, request.box, request.serial, false, keepPurgeable, ++fUseClock, request.image.size()};
        ++fDone;
        evictLocked(released);
        // Asked by key, because eviction may erase entries and the reference taken above cannot be
        // relied on after it.
        stored = fEntries.contains(ek);
      }
    }
    released.clear();
    if (!stored) continue;
    if (!notifyStored(ek, request.serial)) return;  // the cache is gone: touch nothing of it
  }
}

// Calls a copy of the callback with no lock held, so the callback may use the cache or replace the
// callback. Returns false only when the cache was destroyed during the call.
bool ZarvoBrowserCache::notifyStored(const EntryKey& ek, int serial) {
  Callback callback;
  {
    std::lock_guard<std::mutex> locker(fCallbackLock);
    if (!fCallback) return true;
    callback = fCallback;
    ++fCallbacksRunning;
  }
  // Saved and put back so that nested callbacks, such as one that stores another picture, leave
  // the outer marker right.
  const ZarvoBrowserCache* previous = tCallbackCache;
  tCallbackCache = this;
  callback(ek.key, serial, ek.ref, const_cast<void*>(ek.context));
  tCallbackCache = previous;
  // Must be checked before any member is touched, since the cache may no longer exist here.
  if (tCacheDestroyedInCallback) {
    tCacheDestroyedInCallback = false;
    return false;
  }
  {
    // Notified under the lock: a destructor waiting for it may free the condition at once.
    std::lock_guard<std::mutex> locker(fCallbackLock);
    --fCallbacksRunning;
    fCallbackIdle.notify_all();
  }
  return true;
}

// Stores a finished picture as it is, without scaling it to box, and runs the callback on the
// calling thread before returning.
bool ZarvoBrowserCache::storePicture(const QVExploreKey& key, const QImage& image, const QSize& box, int serial,
                                     const QString& label, ZarvoBrowserRenderContext* context) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0 || box.isEmpty()) return false;
  const EntryKey ek{key, label, context};
  std::vector<QImage> released;  // freed after the lock, as in the resize threads
  released.reserve(4);
  {
    std::lock_guard<std::mutex> locker(fLock);
    if (fStop) return false;
    auto stored = fEntries.constFind(ek);
    // Only a fresh entry with a higher serial refuses the picture; an equal serial replaces it.
    if (stored != fEntries.constEnd() && !stored->stale && stored->serial > serial) return false;
    Entry& entry = fEntries[ek];
    const bool keepPurgeable = entry.serial >= 0 && entry.purgeable;
    released.push_back(std::move(entry.image));
    entry = Entry{image, box, serial, false, keepPurgeable, ++fUseClock, image.size()};
    int& newest = fNewestSerial[ek];
    newest = std::max(newest, serial);
    ++fDone;
    evictLocked(released);
    if (!fEntries.contains(ek)) return false;
  }
  released.clear();
  notifyStored(ek, serial);  // the caller holds a reference: the cache outlives its callback
  return true;
}

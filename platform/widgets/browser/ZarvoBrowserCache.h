// The thumbnail cache of a grid (counted): pictures resized for a cell size and a render
// context, with the serial each was made for, a stale mark and a purgeable mark. Resizes run on
// the cache's own niced threads and end in the callback set with setCallback, on those threads.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class ZarvoBrowserRenderContext;

class ZarvoBrowserCache : public CBaseCore {
 public:
  // (key, serial, label, render context) of a finished resize; runs on a resize thread.
  using Callback = std::function<void(const QVExploreKey&, int, const QString&, void*)>;

  static constexpr int kDefaultCapacity = 72;
  static constexpr int kResizeThreads = 2;
  // The niceness of the resize threads.
  static constexpr int kResizeNice = 10;

  ZarvoBrowserCache();

  // Entries kept; at capacity the least recently used purgeable entry goes first, then the least
  // recently used of all. At least 1.
  void setCapacity(int items);
  int capacity() const;

  // Installs the function called after each stored resize. Returns only when no callback runs
  // any more (but the caller's own, when called from within one) and none starts afterwards with
  // the previous function; with nullptr no callback starts at all.
  void setCallback(Callback callback);

  // The picture for key (with ref, empty for the key's own cell) made for context at a box within
  // tolerance pixels of size on each side (any size when size is not valid). serial is the serial
  // it was made for; stale is true when it is marked stale or a newer serial was queued for it.
  // Null (serial -1) when there is none. Marks the entry used.
  QImage get(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context, int& serial, bool& stale,
             int tolerance = 10);
  QImage getByRef(const QVExploreKey& key, const QSize& size, const QString& ref, ZarvoBrowserRenderContext* context,
                  int& serial, bool& stale, int tolerance = 10);
  // Any picture of key (with ref), whatever its context and size.
  QImage get(const QVExploreKey& key, int& serial);
  QImage getByRef(const QVExploreKey& key, const QString& ref, int& serial);

  // Queues a resize of image to fit size for (key, label, context), made for serial. Refused
  // (false, no callback, entries untouched) for a null or empty picture or size, one beyond the
  // core's pixel limit, or when a picture of that size with this serial or a newer one is stored
  // and not stale or already queued, unless image is larger than the one that picture was made
  // from and that one fell short of the box (a preview made for larger cells came). A request
  // replaces an older one for the same (key, label, context) that has not started.
  bool queuePreviewForResize(const QVExploreKey& key, const QImage& image, const QSize& size, int serial,
                             const QString& label, ZarvoBrowserRenderContext* context);
  // Stores a picture already made for box (by the colour transform thread) for (key, label,
  // context), made for serial, then runs the callback on the calling thread as a resize would.
  // Refused (false, no callback) for a null picture, an invalid box, after destruction began, or
  // when a newer serial that is not stale is stored.
  bool storePicture(const QVExploreKey& key, const QImage& image, const QSize& box, int serial,
                    const QString& label, ZarvoBrowserRenderContext* context);
  // Whether a resize for (key, ref, context) at size with serial or newer is queued or running.
  bool waiting(const QVExploreKey& key, const QSize& size, int serial, ZarvoBrowserRenderContext* context,
               const QString& ref = QString());
  // Whether a picture of key for context and size (within 10 pixels) is stored.
  bool exists(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context);

  void setPurgeable(const QList<QVExploreKey>& keys, bool purgeable);
  void setStale(const QVExploreKey& key);
  void remove(const QList<QVExploreKey>& keys);
  void rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey);
  void clear();
  // Drops the queued requests; with dropRunning also the results of resizes already running
  // (they are neither stored nor called back).
  void clearQueue(bool dropRunning);

  int count() const;
  int queued() const;
  // While held, the resize threads start no request (queued ones wait); for tests and tools that
  // need to queue several requests before any starts.
  void setQueueHeld(bool held);
  // Resizes stored since construction (for tests and the tool).
  int64_t resizesDone() const;

 protected:
  ~ZarvoBrowserCache() override;

 private:
  struct EntryKey {
    QVExploreKey key;
    QString ref;
    const void* context = nullptr;
    bool operator==(const EntryKey& o) const { return key == o.key && ref == o.ref && context == o.context; }
  };
  friend size_t qHash(const EntryKey& k, size_t seed) noexcept {
    return qHashMulti(seed, k.key, k.ref, reinterpret_cast<quintptr>(k.context));
  }
  struct Entry {
    QImage image;
    QSize box;
    int serial = -1;
    bool stale = false;
    bool purgeable = false;
    uint64_t lastUse = 0;
    QSize source;  // the size of the picture it was made from
  };
  struct Request {
    QImage image;
    QSize box;
    int serial = 0;
  };
  // Whether a picture of image pixels made for box is sharper than one made from source.
  static bool sharperSource(const QSize& image, const QSize& source, const QSize& box);

  void workerLoop();
  // Runs the callback for a stored entry on this thread; false when the cache was destroyed from
  // within it (the caller then touches nothing of it).
  bool notifyStored(const EntryKey& ek, int serial);
  QImage lookup(const EntryKey& ek, const QSize& size, int tolerance, int& serial, bool& stale);
  // Drops entries beyond the capacity; their pictures go to released, to be let go by the
  // caller after fLock (freeing a picture may wait on the address space: never under the lock
  // a paint takes).
  void evictLocked(std::vector<QImage>& released);
  static bool sizeMatches(const QSize& a, const QSize& b, int tolerance);

  mutable std::mutex fLock;
  std::condition_variable fWake;
  QHash<EntryKey, Entry> fEntries;
  QHash<EntryKey, int> fNewestSerial;
  std::deque<EntryKey> fOrder;
  QHash<EntryKey, Request> fPending;
  QHash<EntryKey, Request> fRunning;
  int fCapacity = kDefaultCapacity;
  uint64_t fUseClock = 0;
  uint64_t fGeneration = 0;
  int64_t fDone = 0;
  bool fStop = false;
  bool fHeld = false;

  // The callback and the count of callbacks running, under their own lock.
  std::mutex fCallbackLock;
  std::condition_variable fCallbackIdle;
  Callback fCallback;
  int fCallbacksRunning = 0;

  std::vector<std::thread> fThreads;
};

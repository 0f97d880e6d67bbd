// The thumbnail cache: serials and stale marks, one callback for requests replaced before they
// start, eviction of purgeable entries first, callbacks on a resize thread, refused requests, and
// the change serials.
#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "QVImageLimits.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserRenderContext.h"
#include "ZarvoBrowserResizer.h"
#include "ZarvoBrowserSerialModel.h"

namespace {

// Drives the thumbnail cache through its queue: a test asks for a resize, waits on a log of
// callbacks until the result is in, then reads the entry back with its serial and stale flag.
// Resizes run on other threads, so the log is locked, and holding the queue lets a test pile up
// requests before one starts. An entry is looked up by key, size and render context, while the
// serial tells how new its picture is. The last two tests check the resizer and the source of
// serials without a cache.
QVExploreKey CacheKey(int i) { return QVExploreKey(QVExploreKey::kOriginCatalogue, i); }

QImage CachePicture(int w, int h, QColor color = Qt::darkCyan) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// Records the callbacks of a cache and lets a test wait for a number of them.
class CallbackLog {
 public:
  struct Call {
    QVExploreKey key;
    int serial;
    QString label;
    void* context;
    std::thread::id thread;
  };
  ZarvoBrowserCache::Callback callback() {
    return [this](const QVExploreKey& key, int serial, const QString& label, void* context) {
      std::lock_guard<std::mutex> locker(fLock);
      // The thread is recorded here because only the callback itself can tell where it runs.
      fCalls.push_back({key, serial, label, context, std::this_thread::get_id()});
      fChanged.notify_all();
    };
  }
  // Counts from the start of the log, not from this call: a test that has waited for 1 waits for 2
  // next. Callbacks that came before the wait count too, as the condition is checked first. After
  // 20 seconds it returns false, so a lost callback fails the test instead of hanging it.
  bool waitFor(size_t n) {
    std::unique_lock<std::mutex> locker(fLock);
    return fChanged.wait_for(locker, std::chrono::seconds(20), [&] { return fCalls.size() >= n; });
  }
  // Returns a copy made under the lock, so the caller can walk it while further callbacks are
  // being added.
  std::vector<Call> calls() {
    std::lock_guard<std::mutex> locker(fLock);
    return fCalls;
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<Call> fCalls;
};

struct CacheHolder {
  ZarvoBrowserCache* cache = new ZarvoBrowserCache();
  ~CacheHolder() {
    cache->setCallback(nullptr);
    cache->Release();
  }
};

TEST(BrowserKitCache, OlderSerialComesBackStale) {
  CacheHolder holder;
  CallbackLog log;
  holder.cache->setCallback(log.callback());
  ZarvoBrowserRenderContext context;
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(800, 600), {160, 120}, 4, {}, &context));
  ASSERT_TRUE(log.waitFor(1));
  int serial = 0;
  // Starts as the opposite of what is expected, so the check below proves that get() wrote it.
  bool stale = true;
  QImage got = holder.cache->get(CacheKey(1), {160, 120}, &context, serial, stale);
  // 800 x 600 and 160 x 120 are both 4:3, so the picture fills the box exactly.
  EXPECT_EQ(got.size(), QSize(160, 120));
  EXPECT_EQ(serial, 4);
  EXPECT_FALSE(stale);
  // Serial 5 is asked for: the stored 4 is stale until 5 arrives.
  holder.cache->setQueueHeld(true);
  // With the queue held this request stays waiting, so the read below is sure to meet the old
  // picture with a newer serial outstanding.
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(800, 600), {160, 120}, 5, {}, &context));
  got = holder.cache->get(CacheKey(1), {160, 120}, &context, serial, stale);
  EXPECT_EQ(serial, 4);
  EXPECT_TRUE(stale);
  EXPECT_TRUE(holder.cache->waiting(CacheKey(1), {160, 120}, 5, &context));
  holder.cache->setQueueHeld(false);
  ASSERT_TRUE(log.waitFor(2));
  got = holder.cache->get(CacheKey(1), {160, 120}, &context, serial, stale);
  EXPECT_EQ(serial, 5);
  EXPECT_FALSE(stale);
  // The cache's own stale mark.
  holder.cache->setStale(CacheKey(1));
  got = holder.cache->get(CacheKey(1), {160, 120}, &context, serial, stale);
  EXPECT_TRUE(stale);
  // Another size beyond the tolerance, another context: nothing.
  EXPECT_TRUE(holder.cache->get(CacheKey(1), {320, 240}, &context, serial, stale).isNull());
  ZarvoBrowserRenderContext other;
  EXPECT_TRUE(holder.cache->get(CacheKey(1), {160, 120}, &other, serial, stale).isNull());
  // A miss also resets the serial, to -1, so the 5 read earlier does not linger.
  EXPECT_EQ(serial, -1);
}

TEST(BrowserKitCache, NewerRequestReplacesOneNotStarted) {
  CacheHolder holder;
  CallbackLog log;
  holder.cache->setCallback(log.callback());
  ZarvoBrowserRenderContext context;
  // Without the hold the first request could start before the second arrives, and two callbacks
  // would be right.
  holder.cache->setQueueHeld(true);
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(7), CachePicture(400, 300, Qt::red), {100, 75}, 1,
                                                  QStringLiteral("ref"), &context));
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(7), CachePicture(400, 300, Qt::blue), {100, 75}, 2,
                                                  QStringLiteral("ref"), &context));
  // An older one than the queued request is refused.
  EXPECT_FALSE(holder.cache->queuePreviewForResize(CacheKey(7), CachePicture(400, 300), {100, 75}, 1,
                                                   QStringLiteral("ref"), &context));
  // Two requests were accepted, but the second took the place of the first.
  EXPECT_EQ(holder.cache->queued(), 1);
  holder.cache->setQueueHeld(false);
  ASSERT_TRUE(log.waitFor(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a second callback would come now
  const auto calls = log.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].serial, 2);
  EXPECT_EQ(calls[0].label, QStringLiteral("ref"));
  EXPECT_EQ(calls[0].context, &context);
  int serial = 0;
  bool stale = false;
  const QImage got = holder.cache->getByRef(CacheKey(7), {100, 75}, QStringLiteral("ref"), &context, serial, stale);
  ASSERT_FALSE(got.isNull());
  // The colour shows that the picture was replaced along with the serial, not the number alone.
  EXPECT_EQ(QColor(got.pixel(50, 37)), QColor(Qt::blue));
}

TEST(BrowserKitCache, PurgeableEntriesGoFirstAtCapacity) {
  CacheHolder holder;
  CallbackLog log;
  holder.cache->setCallback(log.callback());
  holder.cache->setCapacity(4);
  ZarvoBrowserRenderContext context;
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(i), CachePicture(64, 64), {32, 32}, 1, {}, &context));
    // Waiting after each request fixes the order in which entries are stored, 1 to 4. Queued
    // together, they could finish in another order on the resize threads, and 1 would not surely
    // be the oldest.
    ASSERT_TRUE(log.waitFor(static_cast<size_t>(i)));
  }
  // 3 is purgeable; 1 is the least recently used. A fifth entry evicts 3, not 1.
  holder.cache->setPurgeable({CacheKey(3)}, true);
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(5), CachePicture(64, 64), {32, 32}, 1, {}, &context));
  ASSERT_TRUE(log.waitFor(5));
  EXPECT_EQ(holder.cache->count(), 4);
  EXPECT_FALSE(holder.cache->exists(CacheKey(3), {32, 32}, &context));
  EXPECT_TRUE(holder.cache->exists(CacheKey(1), {32, 32}, &context));
  // Without purgeable entries the least recently used goes: after 1 is read, that is 2.
  int serial = 0;
  bool stale = false;
  // The picture is not needed; the read itself makes 1 the most recently used. The order from the
  // oldest is then 2, 4, 5, 1, so the sixth entry pushes out 2.
  holder.cache->get(CacheKey(1), {32, 32}, &context, serial, stale);
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(6), CachePicture(64, 64), {32, 32}, 1, {}, &context));
  ASSERT_TRUE(log.waitFor(6));
  EXPECT_FALSE(holder.cache->exists(CacheKey(2), {32, 32}, &context));
  EXPECT_TRUE(holder.cache->exists(CacheKey(1), {32, 32}, &context));
}

TEST(BrowserKitCache, CallbackRunsOnAResizeThread) {
  CacheHolder holder;
  CallbackLog log;
  holder.cache->setCallback(log.callback());
  ZarvoBrowserRenderContext context;
  for (int i = 1; i <= 8; ++i) {
    ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(i), CachePicture(300, 200), {150, 100}, 1, {}, &context));
  }
  ASSERT_TRUE(log.waitFor(8));
  for (const auto& call : log.calls()) EXPECT_NE(call.thread, std::this_thread::get_id());
  // Eight different keys, so no request could replace another and each needs its own resize.
  EXPECT_EQ(holder.cache->resizesDone(), 8);
}

TEST(BrowserKitCache, RefusedRequestsLeaveTheEntry) {
  CacheHolder holder;
  CallbackLog log;
  holder.cache->setCallback(log.callback());
  ZarvoBrowserRenderContext context;
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(64, 64), {32, 32}, 3, {}, &context));
  ASSERT_TRUE(log.waitFor(1));
  const int64_t limit = QVImageGetPixelLimit();
  struct Refused {
    const char* name;
    QImage image;
    QSize size;
  };
  // The last row goes past the limit by less than one row of pixels: the width is 2^20 and the
  // height is the limit divided by it, plus one. With a limit of 4 x 2^20 the height would be 5.
  const Refused refused[] = {
      {"null picture", QImage(), {32, 32}},
      {"empty size", CachePicture(64, 64), {0, 32}},
      {"negative size", CachePicture(64, 64), {-5, 32}},
      {"beyond the pixel limit", CachePicture(64, 64), {1 << 20, static_cast<int>(limit / (1 << 20)) + 1}},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    // Serial 9 is newer than the stored 3, so a refusal can only come from the picture or the
    // size, not from age.
    EXPECT_FALSE(holder.cache->queuePreviewForResize(CacheKey(1), r.image, r.size, 9, {}, &context));
  }
  // The same serial at the same size again: nothing new to make.
  EXPECT_FALSE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(64, 64), {32, 32}, 3, {}, &context));
  // Gives a resize that should not have been queued time to show up in the log.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(log.calls().size(), 1u);
  int serial = 0;
  bool stale = true;
  EXPECT_FALSE(holder.cache->get(CacheKey(1), {32, 32}, &context, serial, stale).isNull());
  EXPECT_EQ(serial, 3);
  // The refused requests for serial 9 must not count as asked for; otherwise the stored 3 would
  // now read as stale.
  EXPECT_FALSE(stale);
}

// Cells that grew show a resize of the smaller preview held until one made for them comes: that
// one replaces the stand-in at the same serial and box; once a source reached the box, no other.
TEST(BrowserKitCache, ALargerSourceReplacesAStandInOfTheSameSerial) {
  CacheHolder holder;
  CallbackLog log;
  holder.cache->setCallback(log.callback());
  ZarvoBrowserRenderContext context;
  const QSize box(200, 133);
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(128, 85, Qt::red), box, 3, {}, &context));
  ASSERT_TRUE(log.waitFor(1));
  // A source no larger than the stand-in's brings nothing.
  EXPECT_FALSE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(128, 85), box, 3, {}, &context));
  EXPECT_FALSE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(100, 66), box, 3, {}, &context));
  // While a larger one is still queued, a larger one yet replaces it; the same size does not.
  holder.cache->setQueueHeld(true);
  // Larger than the 128 x 85 source but still short of the 200 x 133 box, so a better source may
  // follow.
  ASSERT_TRUE(
      holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(150, 100, Qt::green), box, 3, {}, &context));
  EXPECT_FALSE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(150, 100), box, 3, {}, &context));
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(384, 256, Qt::blue), box, 3, {}, &context));
  EXPECT_EQ(holder.cache->queued(), 1);
  holder.cache->setQueueHeld(false);
  ASSERT_TRUE(log.waitFor(2));
  int serial = 0;
  bool stale = true;
  QImage got = holder.cache->get(CacheKey(1), box, &context, serial, stale);
  ASSERT_FALSE(got.isNull());
  // The middle is taken from the picture's own size, as keeping the aspect can leave it narrower
  // than the box: 384 x 256 at 133 rows is about 199.5 columns.
  EXPECT_EQ(QColor(got.pixel(got.width() / 2, got.height() / 2)), QColor(Qt::blue));
  EXPECT_EQ(serial, 3);
  // Made from a source that covers the box: a larger one is refused, as any same serial.
  EXPECT_FALSE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(632, 421), box, 3, {}, &context));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(log.calls().size(), 2u);
}

TEST(BrowserKitCache, RekeyRemoveClear) {
  CacheHolder holder;
  CallbackLog log;
  holder.cache->setCallback(log.callback());
  ZarvoBrowserRenderContext context;
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(1), CachePicture(64, 64), {32, 32}, 1, {}, &context));
  ASSERT_TRUE(holder.cache->queuePreviewForResize(CacheKey(2), CachePicture(64, 64), {32, 32}, 1, {}, &context));
  ASSERT_TRUE(log.waitFor(2));
  // The entry moves to the new key with its picture: the old key finds nothing and no new resize
  // is asked for.
  holder.cache->rekey(CacheKey(1), CacheKey(10));
  EXPECT_FALSE(holder.cache->exists(CacheKey(1), {32, 32}, &context));
  EXPECT_TRUE(holder.cache->exists(CacheKey(10), {32, 32}, &context));
  holder.cache->remove({CacheKey(10)});
  // Key 2 is left, so removal touched only the key it was given.
  EXPECT_EQ(holder.cache->count(), 1);
  holder.cache->clear();
  EXPECT_EQ(holder.cache->count(), 0);
}

TEST(BrowserKitCache, ResizerKeepsTheAspectAndTheColour) {
  const QImage wide = CachePicture(1200, 400, QColor(200, 40, 90));
  const QImage small = ZarvoBrowserResizer::resize(wide, {300, 300});
  // The tighter side decides: 300 / 1200 = 0.25 against 300 / 400 = 0.75, so 400 rows become 100.
  ASSERT_EQ(small.size(), QSize(300, 100));
  const QColor middle = QColor(small.pixel(150, 50));
  // Resampling may round a flat colour slightly, hence the tolerance of 2 per channel.
  EXPECT_NEAR(middle.red(), 200, 2);
  EXPECT_NEAR(middle.green(), 40, 2);
  EXPECT_NEAR(middle.blue(), 90, 2);
  // The width decides here too: 601 / 1200 x 400 is about 200.3, which becomes 200.
  EXPECT_EQ(ZarvoBrowserResizer::resize(wide, {601, 400}).size(), QSize(601, 200));  // Lanczos-3 branch
}

TEST(BrowserKitSerials, MakeSerialIsAlwaysHigher) {
  ZarvoBrowserSerialModel serials;
  // A name that was never given a serial reads as 0.
  EXPECT_EQ(serials.serial(QStringLiteral("a")), 0);
  const int first = serials.makeSerial(QStringLiteral("a"));
  const int second = serials.makeSerial(QStringLiteral("b"));
  const int third = serials.makeSerial(QStringLiteral("a"));
  // Serials rise across all names, not per name: the one for "b" is above the earlier one for "a",
  // and the next for "a" is above both.
  EXPECT_GT(second, first);
  EXPECT_GT(third, second);
  EXPECT_EQ(serials.serial(QStringLiteral("a")), third);
  EXPECT_EQ(serials.serial(QStringLiteral("b")), second);
  // From many threads at once: every GUID's serial is the highest it was given.
  std::vector<std::thread> threads;
  std::atomic<int> highest{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        // Seven names shared by four threads, so the same name is often written by several at
        // once.
        const int s = serials.makeSerial(QStringLiteral("g%1").arg(i % 7));
        int seen = highest.load();
        // Raises the shared maximum without a lock. A failed exchange loads the current value into
        // seen and the test is repeated: with s = 12 and seen = 10, if another thread stores 15
        // first, seen becomes 15 and the loop ends, leaving 15.
        while (s > seen && !highest.compare_exchange_weak(seen, s)) {
        }
        (void)t;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  int maxStored = 0;
  for (int g = 0; g < 7; ++g) maxStored = std::max(maxStored, serials.serial(QStringLiteral("g%1").arg(g)));
  // The highest serial handed out must still be stored under its name. Had a slower thread
  // overwritten it with a lower one, the stored maximum would fall short.
  EXPECT_EQ(maxStored, highest.load());
}

}  // namespace

// The colour transform thread: a picture fitted, converted to the display profile and stored in
// the cache before its completion runs on the transform thread; refused requests; callbacks
// removed while a transform is blocked; a bounded shutdown with a transform that never ends; and
// (under ThreadSanitizer) callbacks removed while requests finish.
#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "QVColorProfile.h"
#include "QVImageLimits.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserRenderContext.h"
#include "ZarvoColorTransformThread.h"

namespace {

QVExploreKey TransformKey(int i) { return QVExploreKey(QVExploreKey::kOriginCatalogue, i); }

// A single flat colour, so that any pixel read after scaling shows the colour conversion alone and
// not the position sampled.
QImage TransformPicture(int w, int h, QColor color) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// A blocking hook: transforms wait in it until opened. The hook holds the gate, so a thread left
// behind at shutdown still finds it after the test is over.
class TransformGate {
 public:
  // Waiting gives up the mutex, so waitArrived and open can take it while a transform is blocked.
  // Arrivals are counted before the wait, and a transform that comes after open is still counted
  // but passes straight through.
  static std::function<void(const QVExploreKey&)> hook(const std::shared_ptr<TransformGate>& gate) {
    return [gate](const QVExploreKey&) {
      std::unique_lock<std::mutex> locker(gate->fLock);
      ++gate->fArrived;
      // One condition variable serves both sides, the test waiting for arrivals and the transforms
      // waiting for the opening, so each change wakes all of them and each checks its own
      // predicate.
      gate->fChanged.notify_all();
      gate->fChanged.wait(locker, [&] { return gate->fOpen; });
    };
  }
  // True once n transforms have entered since the gate was made; the count never goes down. The
  // time limit turns a transform that never starts into a failed assertion instead of a hung run.
  bool waitArrived(int n) {
    std::unique_lock<std::mutex> locker(fLock);
    return fChanged.wait_for(locker, std::chrono::seconds(20), [&] { return fArrived >= n; });
  }
  void open() {
    std::lock_guard<std::mutex> locker(fLock);
    fOpen = true;
    fChanged.notify_all();
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  int fArrived = 0;
  bool fOpen = false;
};

// Completions by key with the state of the cache when each ran.
class TransformLog {
 public:
  struct Done {
    QVExploreKey key;
    int serial;
    std::thread::id thread;
    bool storedBefore;
  };
  // The completion keeps plain pointers to this log, the cache and the context, so all three must
  // outlive the request. It looks in the cache before taking fLock, so the log's mutex is not held
  // during a call into the cache.
  ZarvoColorTransformThread::Done done(ZarvoBrowserCache* cache, ZarvoBrowserRenderContext* context) {
    return [this, cache, context](const QVExploreKey& key, int serial) {
      // No test here uses -1 as a serial, so a lookup that leaves it unset counts as not stored,
      // as does a picture found under another serial.
      int stored = -1;
      bool stale = false;
      const bool storedBefore = !cache->get(key, QSize(), context, stored, stale).isNull() && stored == serial;
      std::lock_guard<std::mutex> locker(fLock);
      fDone.push_back({key, serial, std::this_thread::get_id(), storedBefore});
      fChanged.notify_all();
    };
  }
  // The count covers the whole life of the log, not the calls since the last wait.
  bool waitFor(size_t n) {
    std::unique_lock<std::mutex> locker(fLock);
    return fChanged.wait_for(locker, std::chrono::seconds(20), [&] { return fDone.size() >= n; });
  }
  // Returns a copy made under the lock, since the thread running completions may still append to
  // the list.
  std::vector<Done> calls() {
    std::lock_guard<std::mutex> locker(fLock);
    return fDone;
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<Done> fDone;
};

class ColorTransformTest : public ::testing::Test {
 protected:
  // The test body's locals are already gone here, so hooks and callbacks that captured them have
  // to be dropped. The fixture's own reference to the cache is given up last, after the shutdown.
  void TearDown() override {
    ZarvoColorTransformThread::setTestHook(nullptr);
    ZarvoColorTransformThread::shutdown();
    fCache->setCallback(nullptr);
    fCache->Release();
  }
  // Made anew for each test, which is what lets tests expect a count of 0. It is reference
  // counted: TearDown releases it, nothing deletes it.
  ZarvoBrowserCache* fCache = new ZarvoBrowserCache();
  ZarvoBrowserRenderContext fContext;
};

TEST_F(ColorTransformTest, StoresTheConvertedPictureThenCallsBack) {
  // sRGB's full red lies inside Adobe RGB (1998): converted, it comes out less than full.
  struct Case {
    QString display;
    // Both bounds are inclusive. Full sRGB red has a linear red of about 0.715 in Adobe RGB
    // (1998), which at gamma 2.2 is about 219 of 255, inside 190 to 235. A display name without a
    // profile must still be served, with red left near full.
    int minRed, maxRed;
  };
  const std::vector<Case> cases = {
      {"", 245, 255}, {"AdobeRGB1998.icc", 190, 235}, {"No Such Display", 245, 255}};
  std::atomic<int> cacheCallbacks{0};
  // Counts what the cache itself reports, apart from the request's completion: one report for each
  // of the three cases.
  fCache->setCallback([&](const QVExploreKey&, int, const QString&, void*) { cacheCallbacks.fetch_add(1); });
  TransformLog log;
  int key = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display.toStdString());
    ++key;
    // 400 x 200 into 100 x 100 scales by the smaller of 100/400 and 100/200, a quarter, giving 100
    // x 50; the pixel read below at (50, 25) is its middle.
    ASSERT_TRUE(ZarvoColorTransformThread::transformAsync(TransformKey(key), TransformPicture(400, 200, Qt::red), 7,
                                                          nullptr, c.display, fCache, QSize(100, 100), &fContext,
                                                          log.done(fCache, &fContext)));
    // Keys start at 1 and the log is kept across cases, so the key is also the number of
    // completions due by now. Only one request is ever outstanding, so the last entry is this
    // case's.
    ASSERT_TRUE(log.waitFor(size_t(key)));
    const TransformLog::Done done = log.calls().back();
    EXPECT_EQ(done.key, TransformKey(key));
    EXPECT_EQ(done.serial, 7);
    EXPECT_NE(done.thread, std::this_thread::get_id());
    EXPECT_TRUE(done.storedBefore);
    // Both start at values the checks below reject, so a lookup that failed to set them would be
    // noticed.
    int serial = -1;
    bool stale = true;
    const QImage stored = fCache->get(TransformKey(key), QSize(100, 100), &fContext, serial, stale);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), QSize(100, 50));  // fitted, aspect kept
    EXPECT_EQ(serial, 7);
    EXPECT_FALSE(stale);
    const int red = qRed(stored.pixel(50, 25));
    EXPECT_GE(red, c.minRed);
    EXPECT_LE(red, c.maxRed);
  }
  EXPECT_EQ(cacheCallbacks.load(), 3);
}

TEST_F(ColorTransformTest, TheSourceProfileIsHonoured) {
  // A full red in Adobe RGB (1998) shown on an Adobe RGB display stays full red; the same pixels
  // read as sRGB come out less saturated there.
  QVColorProfileRef adobe = QVColorProfileCreateStandard(kQVColorProfileStandardAdobeRGB1998);
  TransformLog log;
  ASSERT_TRUE(ZarvoColorTransformThread::transformAsync(TransformKey(1), TransformPicture(64, 64, Qt::red), 1, adobe,
                                                        "AdobeRGB1998.icc", fCache, QSize(64, 64), &fContext,
                                                        log.done(fCache, &fContext)));
  QVColorProfileRelease(adobe);  // the request holds its own reference
  ASSERT_TRUE(log.waitFor(1));
  int serial = -1;
  QImage stored = fCache->get(TransformKey(1), serial);
  ASSERT_FALSE(stored.isNull());
  // With the same profile on both sides red stays near 255; had the source profile been ignored,
  // it would come out at about 219 and fail here.
  EXPECT_GE(qRed(stored.pixel(10, 10)), 250);
  EXPECT_LE(qGreen(stored.pixel(10, 10)), 5);
}

TEST_F(ColorTransformTest, RefusedRequestsNeverCallBack) {
  const int64_t limit = QVImageGetPixelLimit();
  // Each row breaks one condition and keeps the others valid, so a refusal can only come from the
  // one it names.
  struct Refused {
    const char* name;
    QImage picture;
    QSize size;
    bool withCache;
  };
  // In the last row the picture is small and the requested size is what exceeds the limit: the
  // height is the limit divided by the width, rounded down, plus one. For a limit of 100,000,000
  // that is 95 + 1 = 96 rows of 1,048,576, or 100,663,296 pixels.
  const std::vector<Refused> refused = {
      {"no cache", TransformPicture(64, 64, Qt::blue), {32, 32}, false},
      {"null picture", QImage(), {32, 32}, true},
      {"empty size", TransformPicture(64, 64, Qt::blue), {0, 32}, true},
      {"beyond the pixel limit", TransformPicture(64, 64, Qt::blue),
       {1 << 20, static_cast<int>(limit / (1 << 20)) + 1}, true},
  };
  std::atomic<int> calls{0};
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(ZarvoColorTransformThread::transformAsync(TransformKey(1), r.picture, 1, nullptr, {},
                                                           r.withCache ? fCache : nullptr, r.size, &fContext,
                                                           [&](const QVExploreKey&, int) { calls.fetch_add(1); }));
  }
  EXPECT_EQ(ZarvoColorTransformThread::pending(), 0);
  EXPECT_EQ(calls.load(), 0);
  EXPECT_EQ(fCache->count(), 0);
}

TEST_F(ColorTransformTest, RemovedCallbacksNeverRun) {
  auto gate = std::make_shared<TransformGate>();
  // Set before the first request, so that the first transform is sure to block.
  ZarvoColorTransformThread::setTestHook(TransformGate::hook(gate));
  ZarvoBrowserCache* other = new ZarvoBrowserCache();
  TransformLog mine, others;
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(ZarvoColorTransformThread::transformAsync(TransformKey(i), TransformPicture(64, 64, Qt::green), 1,
                                                          nullptr, {}, fCache, {32, 32}, &fContext,
                                                          mine.done(fCache, &fContext)));
  }
  ASSERT_TRUE(ZarvoColorTransformThread::transformAsync(TransformKey(9), TransformPicture(64, 64, Qt::green), 1,
                                                        nullptr, {}, other, {32, 32}, &fContext,
                                                        others.done(other, &fContext)));
  ASSERT_TRUE(gate->waitArrived(1));  // the first of fCache's is running, blocked
  ZarvoColorTransformThread::removeCallbacks(fCache);  // returns though that one is still blocked
  // Four requests were made; the two of fCache still queued are dropped at once, leaving 4 - 2 =
  // 2.
  EXPECT_EQ(ZarvoColorTransformThread::pending(), 2);  // the blocked one and the other cache's
  gate->open();
  ASSERT_TRUE(others.waitFor(1));
  EXPECT_EQ(others.calls()[0].key, TransformKey(9));
  EXPECT_TRUE(others.calls()[0].storedBefore);
  EXPECT_TRUE(mine.calls().empty());
  // Removal also keeps the blocked transform's result out of the cache, not just its callback from
  // running.
  EXPECT_EQ(fCache->count(), 0);
  other->Release();
}

TEST_F(ColorTransformTest, ShutdownIsBoundedWithATransformThatNeverEnds) {
  auto gate = std::make_shared<TransformGate>();
  ZarvoColorTransformThread::setTestHook(TransformGate::hook(gate));
  std::atomic<int> calls{0};
  auto done = [&](const QVExploreKey&, int) { calls.fetch_add(1); };
  // One request to be blocked in the gate and one behind it; neither may call back after the
  // shutdown.
  for (int i = 1; i <= 2; ++i) {
    ASSERT_TRUE(ZarvoColorTransformThread::transformAsync(TransformKey(i), TransformPicture(64, 64, Qt::gray), 1,
                                                          nullptr, {}, fCache, {32, 32}, &fContext, done));
  }
  ASSERT_TRUE(gate->waitArrived(1));
  const auto start = std::chrono::steady_clock::now();
  ZarvoColorTransformThread::shutdown();
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound, with 50 ms of slack, shows that shutdown really waited for the running
  // transform; the upper one leaves room for a slow machine while still proving that the wait
  // ends.
  EXPECT_GE(waited, std::chrono::milliseconds(ZarvoColorTransformThread::kShutdownWaitMs - 50));
  EXPECT_LT(waited, std::chrono::milliseconds(ZarvoColorTransformThread::kShutdownWaitMs * 5));
  // The thread left behind ends its transform without a callback; a new request starts anew.
  ZarvoColorTransformThread::setTestHook(nullptr);
  // Opened only after the time was taken: any earlier and the transform could end, and shutdown
  // would return before its limit.
  gate->open();
  TransformLog log;
  ASSERT_TRUE(ZarvoColorTransformThread::transformAsync(TransformKey(5), TransformPicture(64, 64, Qt::gray), 2,
                                                        nullptr, {}, fCache, {32, 32}, &fContext,
                                                        log.done(fCache, &fContext)));
  ASSERT_TRUE(log.waitFor(1));
  EXPECT_EQ(calls.load(), 0);
  EXPECT_EQ(log.calls()[0].key, TransformKey(5));
}

TEST_F(ColorTransformTest, NoCallbackAfterRemovalWhileRequestsFinish) {
  std::atomic<int> late{0};
  for (int round = 0; round < 16; ++round) {
    // A flag for each round, shared with its callbacks because they can outlive the loop body. A
    // single flag would stay true and count the next round's rightful callbacks as late.
    auto removed = std::make_shared<std::atomic<bool>>(false);
    auto done = [removed, &late](const QVExploreKey&, int) {
      if (removed->load()) late.fetch_add(1);
    };
    for (int i = 0; i < 6; ++i) {
      ZarvoColorTransformThread::transformAsync(TransformKey(i), TransformPicture(120, 90, Qt::yellow), round + 1,
                                                nullptr, i % 2 ? QString("AdobeRGB1998.icc") : QString(), fCache,
                                                {60, 45}, &fContext, done);
    }
    // Pauses of 0, 200, 400, 600 and 800 microseconds in turn, so that removal meets the requests
    // at different stages; 16 rounds use each pause at least three times.
    std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 5)));
    ZarvoColorTransformThread::removeCallbacks(fCache);
    // Set only once removeCallbacks has returned, so a callback that runs during the removal is
    // allowed and one that runs after it is counted.
    removed->store(true);
  }
  // Whatever was still queued or running ends without calling anyone.
  for (int i = 0; i < 2000 && ZarvoColorTransformThread::pending() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(ZarvoColorTransformThread::pending(), 0);
  EXPECT_EQ(late.load(), 0);
}

}  // namespace

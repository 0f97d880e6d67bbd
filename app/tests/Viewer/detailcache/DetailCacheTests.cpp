// The single-photo view's document cache: the limit from bytes, eviction by store order against
// the weights (the shown photo spared), a big document weighing its pixels, the look-ups' outputs,
// purgeable entries and the clear timer, and loader threads storing while the main thread evicts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

#include "BRDetailViewCache.h"
#include "EventWaits.h"
#include "PCDocItem.h"
#include "QVImage.h"

namespace {

using Type = BRDetailViewCache::ImageType;

QVExploreKey Key(int i) { return QVExploreKey(QVExploreKey::kOriginCatalogue, qint64(i)); }

// A document whose composite is a picture of one colour.
QVDocRef DocOfPicture(int w, int h) {
  QImage picture(w, h, QImage::Format_RGB888);
  picture.fill(Qt::darkGreen);
  QVImageRef image = PCDocItem::createImageFromPicture(picture);
  if (!image) return nullptr;
  QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, w, h}, kQVColorSpaceRGB, 8, 3, 1, 72.0, 72.0);
  if (doc) QVDocSetCompositeImage(doc, image);
  QVImageRelease(image);
  return doc;
}

// A small document (a few kilobytes of pixels: it weighs the fixed estimate).
QVDocRef SmallDoc() { return DocOfPicture(32, 24); }

class DetailCache : public ::testing::Test {
 protected:
  void SetUp() override { cache.setLimit(2048ll * 1048576); }
  void storeN(int n, bool full) {
    for (int i = 1; i <= n; ++i) {
      QVDocRef doc = SmallDoc();
      cache.store(Key(i), doc, false, full ? Type::kFullSize : Type::kEmbeddedJpeg, i, nullptr, full, false);
      QVDocRelease(doc);
    }
  }
  BRDetailViewCache cache;
};

TEST_F(DetailCache, TheLimitIsWholeMegabytesOfTheBytesGiven) {
  const struct {
    int64_t bytes;
    int mb;
  } rows[] = {{-1, 0}, {1048575, 0}, {1048576, 1}, {2147483648ll, 2048}, {5ll * 1073741824, 5120}};
  for (const auto& r : rows) {
    cache.setLimit(r.bytes);
    EXPECT_EQ(cache.limitMB(), r.mb) << r.bytes;
  }
}

TEST_F(DetailCache, TheOldestStoreGoesFirstDownToTheLimit) {
  const struct {
    const char* what;
    int stored;
    bool full;
    int kept, weight;
  } rows[] = {{"seven fit entries of 300", 7, false, 6, 1800}, {"five full-size entries of 500", 5, true, 4, 2000}};
  for (const auto& r : rows) {
    cache.clear();
    storeN(r.stored, r.full);
    EXPECT_EQ(cache.count(), r.kept) << r.what;
    EXPECT_EQ(cache.totalWeightMB(), r.weight) << r.what;
    EXPECT_FALSE(cache.contains(Key(1))) << r.what << ": the oldest is gone";
    EXPECT_TRUE(cache.contains(Key(r.stored))) << r.what;
  }
}

TEST_F(DetailCache, StoringAgainMakesAnEntryTheNewestAndTheSparedKeyStays) {
  storeN(6, false);
  // Photo 1 stored again is the newest: the seventh store evicts photo 2.
  QVDocRef doc = SmallDoc();
  cache.store(Key(1), doc, false, Type::kEmbeddedJpeg, 0, nullptr, false, false);
  cache.store(Key(7), doc, false, Type::kEmbeddedJpeg, 0, nullptr, false, false);
  EXPECT_TRUE(cache.contains(Key(1)));
  EXPECT_FALSE(cache.contains(Key(2)));
  // A limit below one entry: everything goes but the key being stored (the photo shown).
  cache.setLimit(100ll * 1048576);
  cache.store(Key(9), doc, false, Type::kFullSize, 0, nullptr, true, false);
  EXPECT_EQ(cache.keys(), QList<QVExploreKey>{Key(9)});
  QVDocRelease(doc);
}

TEST_F(DetailCache, ABigDocumentWeighsItsPixels) {
  // 6000 x 4000 RGB is 72 MB: under the estimate. 12000 x 10000 is 360 MB: over the fit estimate.
  QVDocRef doc = DocOfPicture(12000, 10000);
  ASSERT_NE(doc, nullptr);
  cache.store(Key(1), doc, false, Type::kDownsizedComposite, 0, nullptr, false, false);
  QVDocRelease(doc);
  EXPECT_GE(cache.totalWeightMB(), 343);
  EXPECT_LE(cache.totalWeightMB(), 344);
}

TEST_F(DetailCache, TheLookUpsFillWhatTheyPromise) {
  bool burned = true, full = true;
  int stamp = 77;
  QVDocRef doc = nullptr;
  PCStackDocCtrlr* ctrlr = nullptr;
  cache.get(Key(1), doc, burned, stamp, ctrlr, full);
  EXPECT_FALSE(burned) << "an absent key sets only settings-burned";
  EXPECT_EQ(stamp, 77);
  EXPECT_EQ(doc, nullptr);
  // Full size is the type's, not the flag's.
  QVDocRef small = SmallDoc();
  cache.store(Key(1), small, true, Type::kRawProxy, 5, nullptr, true, true);
  cache.store(Key(2), small, false, Type::kFullSize, 6, nullptr, false, false);
  QVDocRelease(small);
  EXPECT_TRUE(cache.contains(Key(1), full));
  EXPECT_FALSE(full);
  EXPECT_TRUE(cache.contains(Key(2), full));
  EXPECT_TRUE(full);
  Type type = Type::kNone;
  bool applied = false;
  cache.get(Key(1), doc, burned, stamp, ctrlr, type, applied);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(burned);
  EXPECT_EQ(stamp, 5);
  EXPECT_EQ(type, Type::kRawProxy);
  EXPECT_TRUE(applied);
  QVDocRelease(doc);
  // An empty entry made by storePurgeable is present, of type none, and weighs 300.
  cache.storePurgeable(Key(3), false);
  EXPECT_TRUE(cache.contains(Key(3), type));
  EXPECT_EQ(type, Type::kNone);
  EXPECT_EQ(cache.totalWeightMB(), 300 + 300 + 500);
}

TEST_F(DetailCache, TheClearTimerRemovesPurgeableEntriesUnlessCancelled) {
  cache.setClearIntervalForTesting(50);
  storeN(2, false);
  cache.storePurgeable(Key(2), false);
  cache.startClearTimer();
  cache.cancelClearTimer();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(cache.count(), 2) << "cancelled: nothing removed";
  cache.startClearTimer();
  ASSERT_TRUE(apptest::WaitFor([&] { return !cache.contains(Key(1)); }, 5000));
  EXPECT_TRUE(cache.contains(Key(2))) << "an entry marked not purgeable stays";
}

TEST_F(DetailCache, LoaderThreadsStoreWhileTheMainThreadEvictsAndClears) {
  cache.setLimit(3000ll * 1048576);
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      QVDocRef doc = SmallDoc();
      for (int i = 0; !stop.load() && i < 2000; ++i) {
        const QVExploreKey key = Key(1 + (i * 7 + t) % 40);
        cache.store(key, doc, false, Type::kEmbeddedJpeg, i, nullptr, i % 5 == 0, false);
        QVDocRef got = nullptr;
        bool burned = false, full = false;
        int stamp = 0;
        PCStackDocCtrlr* ctrlr = nullptr;
        cache.get(key, got, burned, stamp, ctrlr, full);
        if (got) QVDocRelease(got);
      }
      QVDocRelease(doc);
    });
  for (int i = 0; i < 200; ++i) {
    cache.reduce(Key(1));
    if (i % 20 == 0) cache.clear();
    cache.cancelClearTimer();
  }
  stop.store(true);
  for (std::thread& t : threads) t.join();
  EXPECT_LE(cache.totalWeightMB(), 3000 + 500);
}

}  // namespace

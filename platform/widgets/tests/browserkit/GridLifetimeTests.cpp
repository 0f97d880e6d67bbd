// Threads against the grid (also run under ThreadSanitizer): no resize callback reaches a grid
// after setCallback(nullptr) returned, a cache released from within its own callback, the
// visible range read from worker threads while the grid scrolls, and cells looked up by key from
// workers while a renamed photo's key is replaced.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "BrowserKitTestSupport.h"
#include "ZarvoBrowserCache.h"

using browserkittest::Grid;
using browserkittest::KeyOf;

namespace {

QImage LifetimePicture(int i) {
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(QColor::fromHsv(i * 13 % 360, 200, 200));
  return image;
}

TEST(BrowserKitLifetime, NoCallbackAfterTheGridIsGone) {
  ZarvoBrowserCache* cache = new ZarvoBrowserCache();
  std::atomic<int> late{0};
  for (int round = 0; round < 12; ++round) {
    auto grid = std::make_unique<Grid>(QSize(400, 300), QSize(100, 100));
    grid->setKeys(100);
    ZarvoBrowserController* controller = grid->controller;
    auto* calls = new std::atomic<int>(0);
    auto gone = std::make_shared<std::atomic<bool>>(false);
    cache->setCallback([controller, calls, gone, &late](const QVExploreKey& key, int, const QString&, void*) {
      if (gone->load()) late.fetch_add(1);
      calls->fetch_add(1);
      controller->scheduleBrowserItemUpdate(key);
    });
    ZarvoBrowserRenderContext* context = controller->renderContext();
    for (int i = 0; i < 24; ++i) {
      cache->queuePreviewForResize(KeyOf(i), LifetimePicture(i + round), {100, 75}, round + 1, {}, context);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(round % 4));
    // What a grid's destruction does: its callback goes, then the grid.
    cache->setCallback(nullptr);
    gone->store(true);
    grid.reset();
    delete calls;
    // Resizes still queued finish without calling anyone.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  cache->clearQueue(true);
  cache->Release();
  EXPECT_EQ(late.load(), 0);
}

TEST(BrowserKitLifetime, CacheReleasedFromWithinItsCallback) {
  // The callback holds the last reference: it releases it once the test has let go of its own.
  std::atomic<ZarvoBrowserCache*> owned{new ZarvoBrowserCache()};
  std::atomic<bool> testDone{false};
  std::atomic<bool> released{false};
  ZarvoBrowserCache* cache = owned.load();
  cache->AddRef();  // the test's own, while it queues
  cache->setCallback([&](const QVExploreKey&, int, const QString&, void*) {
    for (int i = 0; i < 4000 && !testDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ZarvoBrowserCache* last = owned.exchange(nullptr);
    if (last) {
      last->Release();  // the last reference, from a resize thread
      released = true;
    }
  });
  ZarvoBrowserRenderContext context;
  cache->setQueueHeld(true);
  for (int i = 0; i < 6; ++i) cache->queuePreviewForResize(KeyOf(i), LifetimePicture(i), {64, 48}, 1, {}, &context);
  cache->setQueueHeld(false);
  cache->Release();
  testDone = true;
  for (int i = 0; i < 2000 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(released.load());
}

TEST(BrowserKitLifetime, VisibleRangeReadFromWorkersWhileScrolling) {
  Grid grid({800, 600}, {100, 100});
  grid.setKeys(20000);
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::atomic<int> badOrder{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        const QList<QVExploreKey> keys = grid.controller->visibleKeys();
        for (int i = 1; i < keys.size(); ++i) {
          if (keys.at(i).identifier() != keys.at(i - 1).identifier() + 1) badOrder.fetch_add(1);
        }
        const ZarvoBrowserLayout::Range range = grid.controller->visibleRange();
        if (!keys.isEmpty()) (void)grid.controller->isVisibleKey(keys.first());
        (void)range;
        reads.fetch_add(1);
        // A worker reads now and then: readers without a pause keep the shared lock taken and
        // starve the scrolling thread's writes (and burn a processor each).
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
  }
  QScrollBar* bar = grid.view->verticalScrollBar();
  for (int step = 0; step < 150; ++step) {
    bar->setValue(step * 997 % bar->maximum());
    Grid::settle();
  }
  grid.view->resize(600, 500);
  Grid::settle();
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(badOrder.load(), 0);
}

TEST(BrowserKitLifetime, CellsLookedUpByKeyFromWorkersWhileAKeyIsReplaced) {
  // A preview service's thread asks whether a photo has a cell while the interface thread gives
  // a renamed photo's cell its new key (ThreadSanitizer's part: no cell's key is written while a
  // lookup reads it).
  Grid grid({400, 300}, {100, 100});
  grid.setKeys(12);
  const QVExploreKey first = KeyOf(4);
  const QVExploreKey second(QVExploreKey::kOriginCatalogue, 9000);
  ASSERT_NE(grid.controller->itemForKey(first), nullptr);
  std::atomic<bool> stop{false};
  std::atomic<int> lookups{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 2; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        (void)grid.controller->itemForKey(first);
        (void)grid.controller->itemForKey(second);
        lookups.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    });
  }
  // Renames in pairs, until the workers have looked often enough to meet them.
  for (int round = 0; round < 100 || lookups.load() < 100; ++round) {
    grid.controller->rekey(first, second);
    grid.controller->rekey(second, first);
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_NE(grid.controller->itemForKey(first), nullptr) << "an even number of renames ends on the first key";
  EXPECT_EQ(grid.controller->itemForKey(second), nullptr);
}

}  // namespace

// The layered document from several threads: ids of documents, layers and masks made at once,
// reduced levels read while level-0 rectangles are patched under the pixel lock, and a document
// loaded and grown on a batch command's thread announcing nothing on the main thread's hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "../layereddoc/DocTestSupport.h"
#include "HMDoc.h"
#include "HMEmitter.h"
#include "HMSettings.h"
#include "HMLayer.h"
#include "HMMask.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVThread.h"

namespace {

QVRef<HMLayer> MakeLayer(_QVRect rect) {
  QVLayerRef core = QVLayerCreateWithParams(CFSTR("Layer"), kQVColorSpaceRGB, 8, rect, 1, 0);
  QVRef<HMLayer> layer(new HMLayer());
  // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns one.
  EXPECT_EQ(0, layer->Initialize(core, false, false));
  QVLayerRelease(core);
  return layer;
}

// Writes a pattern one row at a time, at 4 bytes per pixel. A byte depends on its offset from the
// rectangle's left edge, on the absolute y and on the seed, modulo 256. For the rectangle {10, 10,
// 40, 20} with seed 10, the first row starts with 0 * 5 + 10 * 11 + 10 = 120, then 125. A new seed
// therefore changes pixels that were painted before.
void Paint(QVImageRef image, _QVRect rect, int seed) {
  std::vector<uint8_t> row(static_cast<size_t>(rect.width) * 4);
  for (int32_t y = 0; y < rect.height; ++y) {
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>((i * 5 + (rect.y + y) * 11 + seed) & 0xFF);
    QVImageWrite(image, QVRectMake(rect.x, rect.y + y, rect.width, 1), 0, -1, row.data(), 0);
  }
}

// The bytes are packed without gaps between rows, so two reads of the same rectangle can be
// compared as whole vectors.
std::vector<uint8_t> Read(QVImageRef image, _QVRect rect) {
  std::vector<uint8_t> bytes(static_cast<size_t>(rect.width) * rect.height * 4);
  QVImageRead(image, rect, 0, -1, bytes.data(), 0);
  return bytes;
}

TEST(LayeredDocThreadTest, IdsMadeAtOnceAreUniqueAndStartAtOne) {
  constexpr int kThreads = 8, kEach = 6;
  std::mutex lock;
  std::vector<int> layerIDs, maskIDs, docIDs;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The threads borrow the test's locals by reference, so they must be joined before the vectors
    // are sorted or go out of scope.
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        QVRef<HMDoc> doc(new HMDoc());
        auto layer = MakeLayer(QVRectMake(0, 0, 16, 16));
        HMMask* mask = nullptr;
        EXPECT_EQ(0, layer->CreateMaskWithType(kHMMaskTypeHidden, nullptr, mask, false));
        // The lock is taken only after the document, layer and mask exist. Taking it earlier would
        // serialize their creation, and the ids would no longer be made at once.
        std::lock_guard<std::mutex> guard(lock);
        docIDs.push_back(doc->docID());
        layerIDs.push_back(layer->GetLayerID());
        if (mask) maskIDs.push_back(mask->getID());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (std::vector<int>* ids : {&layerIDs, &maskIDs, &docIDs}) {
    std::sort(ids->begin(), ids->end());
    ASSERT_EQ(static_cast<size_t>(kThreads * kEach), ids->size());
    // With 8 threads making 6 of each, the sorted ids must be 1 to 48. A second 7 would sit at
    // index 7, where 8 is expected. Objects are dropped after each turn, so a reused id would show
    // up as well. Starting at 1 also needs a process in which none was made before, so this test
    // has to come first.
    for (size_t i = 0; i < ids->size(); ++i) EXPECT_EQ(static_cast<int>(i) + 1, (*ids)[i]);
  }
}

TEST(LayeredDocThreadTest, LevelsReadWhilePatchedEndAsTheCoreReduction) {
  auto layer = MakeLayer(QVRectMake(0, 0, 512, 384));
  QVImageRef image = QVLayerGetImage(layer->GetLayerRef());
  Paint(image, QVImageGetBounds(image), 1);
  std::shared_mutex pixelLock;
  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&] {
      while (!done.load()) {
        // The shared lock is held until the pixels have been read, but it admits both readers, so
        // they can ask for level 2 at the same moment.
        std::shared_lock<std::shared_mutex> guard(pixelLock);
        QVImageRef level = nullptr;
        EXPECT_EQ(0, layer->GetImageForMipLevel(2, kQVDatasourceFlagNone, level));
        if (level) {
          EXPECT_EQ(128, QVImageGetWidth(level));
          Read(level, QVRectMake(0, 0, 16, 16));
          reads.fetch_add(1);
        }
      }
    });
  }
  // The rectangles include one off the 4-pixel grid, at x 101 and y 33, and one along the bottom
  // edge, where 380 + 4 = 384.
  const _QVRect strokes[] = {{10, 10, 40, 20}, {101, 33, 17, 90}, {300, 200, 120, 64}, {0, 380, 512, 4}};
  int seed = 10;
  for (int round = 0; round < 3; ++round) {
    for (const _QVRect& stroke : strokes) {
      // Painting and rebuilding share one exclusive lock, so no reader can meet new level-0 pixels
      // with a level 2 that still shows the old ones.
      std::unique_lock<std::shared_mutex> guard(pixelLock);
      Paint(image, stroke, seed++);
      layer->RebuildImageRectInMips(stroke);
    }
    // Round 1 is the second of three, so the last round patches levels that were just marked as a
    // whole.
    if (round == 1) {
      std::unique_lock<std::shared_mutex> guard(pixelLock);
      layer->MarkAllImageMipsForRebuild();
    }
  }
  while (reads.load() < 10) std::this_thread::yield();
  // At least ten reads have finished by now. Joining the readers afterwards lets the comparison
  // below run without the lock.
  done = true;
  for (auto& thread : readers) thread.join();

  QVImageRef level2 = nullptr;
  ASSERT_EQ(0, layer->GetImageForMipLevel(2, kQVDatasourceFlagNone, level2));
  QVImageRef oracle = nullptr;
  // The core reduces the final level 0 in one go, as the reference for the patched level. The test
  // owns this image and releases it, while level2 stays with the layer.
  ASSERT_EQ(0, QVImageCreateOneMip(image, 2, &oracle));
  for (const _QVRect& stroke : strokes) {
    // Maps the stroke to level 2 with one extra pixel on each side. For {101, 33, 17, 90}, x is
    // 101 / 4 - 1 = 24 and the width is 121 / 4 - 25 + 2 = 7, so columns 24 to 30 surround the
    // touched 25 to 29. The intersection trims what falls outside, such as x = -1 for a stroke at
    // 0.
    const _QVRect cover = QVRectIntersect(
        QVRectMake(stroke.x / 4 - 1, stroke.y / 4 - 1, (stroke.x + stroke.width + 3) / 4 - stroke.x / 4 + 2,
                   (stroke.y + stroke.height + 3) / 4 - stroke.y / 4 + 2),
        QVImageGetBounds(level2));
    EXPECT_EQ(Read(oracle, cover), Read(level2, cover)) << stroke.x << "," << stroke.y;
  }
  QVImageRelease(oracle);
}

// The same through a document: readers take level 2 by identifier under the document's pixel
// lock while the main thread paints level-0 rectangles under it and reports them changed.
TEST(LayeredDocThreadTest, DocumentLevelsReadWhilePatchedEndAsTheCoreReduction) {
  QVRef<HMDoc> doc(new HMDoc());
  QVDocRef core = QVDocCreateWithParams(QVRectMake(0, 0, 512, 384), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  QVLayerRef coreLayer = QVLayerCreateWithParams(CFSTR("Layer"), kQVColorSpaceRGB, 8, QVRectMake(0, 0, 512, 384), 1, 0);
  ASSERT_EQ(0, QVLayerCreateImage(coreLayer));
  QVDocAddLayer(core, coreLayer, -1, 0);
  QVLayerRelease(coreLayer);
  ASSERT_EQ(0, doc->loadNativeDoc(core, kHMDocLoadNew, -1, kKTZPreviewerNone, false));
  QVDocRelease(core);
  const int id = doc->layerIDAtIndex(0);
  QVImageRef image = nullptr;
  ASSERT_EQ(0, doc->layerPixels(id, 0, kKTZPixelOptionWrite, image));
  Paint(image, QVImageGetBounds(image), 3);
  // No reader is running yet, so the first fill needs no lock. It is still reported, so that level
  // 2 is not served from the pixels before it.
  doc->layerImagePixelsChanged(id, QVImageGetBounds(image), kKTZPixelsChangedAll);

  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&] {
      while (!done.load()) {
        // Readers take the document's lock with the same guard as the painting loop, not in a
        // shared mode as in the test above.
        StMutexLocker guard(doc->pixelLock());
        QVImageRef level = nullptr;
        EXPECT_EQ(0, doc->layerPixels(id, 2, kKTZPixelOptionRead, level));
        if (level) {
          EXPECT_EQ(128, QVImageGetWidth(level));
          Read(level, QVRectMake(0, 0, 16, 16));
          reads.fetch_add(1);
        }
      }
    });
  }
  const _QVRect strokes[] = {{7, 9, 33, 21}, {200, 40, 64, 64}, {450, 300, 62, 84}};
  int seed = 40;
  for (int round = 0; round < 3; ++round) {
    for (const _QVRect& stroke : strokes) {
      StMutexLocker guard(doc->pixelLock());
      Paint(image, stroke, seed++);
      // The change is reported before the guard is released, so a reader cannot fetch level 2
      // between the painting and the report. The call must therefore work while its caller holds
      // the pixel lock.
      EXPECT_EQ(0, doc->layerImagePixelsChanged(id, stroke, kKTZPixelsChangedRect));
    }
  }
  while (reads.load() < 10) std::this_thread::yield();
  done = true;
  for (auto& thread : readers) thread.join();

  QVImageRef level2 = nullptr;
  ASSERT_EQ(0, doc->layerPixels(id, 2, kKTZPixelOptionRead, level2));
  QVImageRef oracle = nullptr;
  ASSERT_EQ(0, QVImageCreateOneMip(image, 2, &oracle));
  for (const _QVRect& stroke : strokes) {
    // The last stroke ends in the image's corner: x is 450 / 4 - 1 = 111 and the width is 515 / 4
    // - 112 + 2 = 18, which reaches 129 and is cut back to the level's 128.
    const _QVRect cover = QVRectIntersect(
        QVRectMake(stroke.x / 4 - 1, stroke.y / 4 - 1, (stroke.x + stroke.width + 3) / 4 - stroke.x / 4 + 2,
                   (stroke.y + stroke.height + 3) / 4 - stroke.y / 4 + 2),
        QVImageGetBounds(level2));
    EXPECT_EQ(Read(oracle, cover), Read(level2, cover)) << stroke.x << "," << stroke.y;
  }
  QVImageRelease(oracle);
}

// A batch command's document is its thread's alone: loading it over its layers (the removal
// messages), loading more into it and adding layers announce nothing on the hub, which belongs
// to the main thread; the same steps on the main thread announce.
TEST(LayeredDocThreadTest, ABatchThreadsDocumentAnnouncesNothingOnTheHub) {
  int argc = 1;
  char name[] = "app_layereddocthreads_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  // The settings and the hub are fetched here before the batch thread starts, so their first use
  // in this test is on the main thread.
  HMSettings::sharedInstance();
  HMEmitter* hub = HMEmitter::getSharedInstance();
  std::atomic<int> announced{0};
  // Direct: counted on whichever thread emits.
  QObject::connect(
      hub, &HMEmitter::docModel, hub, [&announced](const HMDocModelMsg&) { ++announced; }, Qt::DirectConnection);
  // The count goes from 3 layers to 2 when D and E replace them, to 4 when they are added again,
  // to 5 with the new layer and to 6 with the duplicate.
  const auto steps = [] {
    QVRef<HMDoc> doc = layereddoc::MakeDoc({"A", "B", "C"});
    QVDocRef again = layereddoc::MakeCoreDoc({"D", "E"});
    EXPECT_EQ(0, doc->loadNativeDoc(again, kHMDocLoadNew, -1, kKTZPreviewerNone, false));
    EXPECT_EQ(0, doc->loadNativeDoc(again, kHMDocLoadAddLayers, 1, kKTZPreviewerNone, false));
    QVDocRelease(again);
    int made = 0;
    EXPECT_EQ(0, doc->makeNewLayer(QStringLiteral("New"), -1, 0, nullptr, nullptr, made));
    std::deque<int> ids{doc->GetLayer(0)->GetLayerID()}, copies;
    EXPECT_EQ(0, doc->duplicateLayers(ids, copies));
    return doc->layerCount();
  };
  int batchLayers = 0;
  std::thread batch([&] { batchLayers = steps(); });
  // The join makes the plain int batchLayers readable here without a lock.
  batch.join();
  EXPECT_EQ(batchLayers, 6);
  EXPECT_EQ(announced.load(), 0);
  // A message queued from the batch thread would be delivered only now, so the count is checked
  // once more.
  QCoreApplication::processEvents();
  EXPECT_EQ(announced.load(), 0);

  // This run comes last because it raises the counter that had to stay at zero for the batch
  // thread.
  EXPECT_EQ(steps(), 6);
  EXPECT_GE(announced.load(), 2);
}

}  // namespace

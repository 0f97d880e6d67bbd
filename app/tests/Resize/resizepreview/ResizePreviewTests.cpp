// The enlarged preview's manager: the tiles a region asks for and their order, a new generation
// at a change of scale, work of an older generation thrown away, the quick preview of plain
// algorithms, the listeners told on the worker and their redraw queued to the main thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "GDFilterResize.h"
#include "GDResizeBroadcaster.h"
#include "GDResizeMgr.h"

namespace {

QVImageRef Image(int w, int h) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint16_t> p(size_t(w) * h * 3);
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint16_t((i * 7919) % 65536);
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, 2, p.data(), int64_t(w) * 6), 0);
  return image;
}

struct Counter : GDResizeListener {
  std::atomic<int> told{0};
  void tileDidChangeAsync() override { ++told; }
};

const GDAlgorithmSettings kFractal{0, 3, 25, 0, 0};

TEST(ResizePreview, BroadcasterAndTileKeys) {
  QVRef<GDResizeBroadcaster> b(new GDResizeBroadcaster());
  Counter one, two;
  EXPECT_EQ(b->addListener(&one), 0);
  EXPECT_EQ(b->addListener(&one), 1006);
  EXPECT_EQ(b->addListener(nullptr), 1005);
  EXPECT_EQ(b->addListener(&two), 0);
  EXPECT_EQ(b->removeListener(&two), 0);
  EXPECT_EQ(b->removeListener(&two), 0);  // absent: fine
  b->sendTileChangedAsync();
  EXPECT_EQ(one.told, 1);
  EXPECT_EQ(two.told, 0);
  const struct {
    QRectF rect;
    size_t keys;
  } cases[] = {{QRectF(0, 0, 1024, 100), 3}, {QRectF(0, 0, 1000, 600), 4}, {QRectF(600, 0, 10, 10), 1},
               {QRectF(0, 0, -600, 10), 0},
               // Regions across tile edges: each tile they touch.
               {QRectF(800, 0, 400, 80), 2},        {QRectF(500, 500, 30, 30), 4}};
  for (const auto& c : cases) EXPECT_EQ(GDResizeMgr::tilesInRect(c.rect).size(), c.keys);
  const std::vector<GDResizeTileKey> edge = GDResizeMgr::tilesInRect(QRectF(0, 0, 1024, 100));
  EXPECT_EQ(edge.back().column, 2);
}

TEST(ResizePreview, RequestsQueueTheVisibleTilesNotYetTaken) {
  QVRef<GDResizeBroadcaster> b(new GDResizeBroadcaster());
  QVRef<GDResizeMgr> mgr(new GDResizeMgr(b.get(), false));
  QVImageRef out = reinterpret_cast<QVImageRef>(0x1);
  int32_t count = -1;
  EXPECT_EQ(mgr->resizedCopy(kFractal, 3.0, nullptr, QRectF(0, 0, 100, 100), &out, &count), 1026);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(mgr->queued().empty());
  QVImageRef input = Image(400, 300);  // 1200 x 900 at 3: 2 rows of 3 tiles
  ASSERT_EQ(mgr->resizedCopy(kFractal, 3.0, input, QRectF(0, 0, 600, 400), &out, &count), 0);
  EXPECT_EQ(out, nullptr);  // nothing rendered yet
  EXPECT_EQ(mgr->requestedCount(), 6u);
  // The worker takes from the back: (0, 0) first, then (0, 1).
  std::vector<GDResizeTileKey> queue = mgr->queued();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_TRUE((queue.back() == GDResizeTileKey{0, 0}));
  GDResizeJob job;
  ASSERT_TRUE(mgr->prepareJob(job));
  EXPECT_TRUE((job.key == GDResizeTileKey{0, 0}));
  // The same request again: only the tile not yet taken.
  ASSERT_EQ(mgr->resizedCopy(kFractal, 3.0, input, QRectF(0, 0, 600, 400), &out, &count), 0);
  EXPECT_EQ(count, 1);
  queue = mgr->queued();
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_TRUE((queue.back() == GDResizeTileKey{0, 1}));
  // A change of the enlarger's smoothness alone: every tile again, the same generation.
  const int32_t generation = mgr->generation();
  GDAlgorithmSettings smoother = kFractal;
  smoother.smoothness = 40;
  ASSERT_EQ(mgr->resizedCopy(smoother, 3.0, input, QRectF(), &out, &count), 0);
  EXPECT_EQ(mgr->generation(), generation);
  EXPECT_EQ(mgr->requestedCount(), 6u);
  QVImageRelease(input);
}

TEST(ResizePreview, WorkOfAnOlderGenerationIsThrownAway) {
  QVRef<GDResizeBroadcaster> b(new GDResizeBroadcaster());
  Counter heard;
  ASSERT_EQ(b->addListener(&heard), 0);
  QVRef<GDResizeMgr> mgr(new GDResizeMgr(b.get(), false));
  QVImageRef input = Image(200, 150);
  QVImageRef out = nullptr;
  int32_t count = 0;
  ASSERT_EQ(mgr->resizedCopy(kFractal, 3.0, input, QRectF(0, 0, 512, 512), &out, &count), 0);
  GDResizeJob old;
  ASSERT_TRUE(mgr->prepareJob(old));
  // The scale changes while the tile is under way.
  ASSERT_EQ(mgr->resizedCopy(kFractal, 2.5, input, QRectF(0, 0, 512, 512), &out, &count), 0);
  EXPECT_EQ(mgr->generation(), old.generation + 1);
  mgr->finishJob(old, old.run());
  EXPECT_EQ(heard.told, 0);
  ASSERT_EQ(mgr->resizedCopy(kFractal, 2.5, input, QRectF(0, 0, 512, 512), &out, &count), 0);
  EXPECT_EQ(out, nullptr) << "an old generation's preview was installed";
  GDResizeJob current;
  ASSERT_TRUE(mgr->prepareJob(current));
  const int fractal = GDFilterResize::engineCounts().fractal;
  mgr->finishJob(current, current.run());
  EXPECT_EQ(GDFilterResize::engineCounts().fractal, fractal + 1);
  EXPECT_EQ(heard.told, 1);
  ASSERT_EQ(mgr->resizedCopy(kFractal, 2.5, input, QRectF(), &out, &count), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(QVImageGetWidth(out), 500);
  EXPECT_EQ(QVImageGetHeight(out), 375);
  QVImageRelease(out);
  QVImageRelease(input);
}

TEST(ResizePreview, PlainAlgorithmsAndSmallEnlargementsShowTheQuickPreview) {
  const struct {
    const char* what;
    GDAlgorithmSettings settings;
    double scale;
    int proxyMode;
    bool engineRuns;
  } cases[] = {{"bicubic at 3", {1, 0, 0, 0, 0}, 3.0, 3, false},
               {"enlarger at 1.5", kFractal, 1.5, 3, false},
               {"enlarger at 2", kFractal, 2.0, 1, true},
               {"AI at 1.2", {255, 0, 0, 0, 0}, 1.2, 1, true}};
  QVImageRef input = Image(120, 80);
  for (const auto& c : cases) {
    GDResizeJob job;
    job.setInput(input);
    job.scale = c.scale;
    job.settings = c.settings;
    EXPECT_EQ(job.proxyBlitMode(), c.proxyMode) << c.what;
    const int engines = GDFilterResize::engineCounts().fractal + GDFilterResize::engineCounts().ai;
    ASSERT_EQ(job.run(), 0) << c.what;
    ASSERT_NE(job.output, nullptr) << c.what;
    EXPECT_EQ(QVImageGetWidth(job.output), int(120 * c.scale)) << c.what;
    EXPECT_EQ(GDFilterResize::engineCounts().fractal + GDFilterResize::engineCounts().ai > engines, c.engineRuns)
        << c.what;
  }
  QVImageRelease(input);
}

// The 16-bit samples of a rectangle of an image.
std::vector<uint16_t> Samples(QVImageRef image, _QVRect rect) {
  std::vector<uint16_t> samples(size_t(rect.width) * rect.height * 3);
  EXPECT_EQ(QVImageRead(image, rect, 0, 2, samples.data(), int64_t(rect.width) * 6), 0);
  return samples;
}

TEST(ResizePreview, TheFirstJobDrawsItsTileFirstAndTheRestOfTheViewQuick) {
  QVRef<GDResizeBroadcaster> b(new GDResizeBroadcaster());
  Counter heard;
  ASSERT_EQ(b->addListener(&heard), 0);
  QVRef<GDResizeMgr> mgr(new GDResizeMgr(b.get(), false));
  QVImageRef input = Image(400, 300);  // 1200 x 900 at 3: 2 rows of 3 tiles
  // What the quick enlargement of the whole photo looks like.
  QVImageRef whole = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 1200, 900}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &whole),
            0);
  ASSERT_EQ(QVImageBlit2(input, {0, 0, 400, 300}, whole, {0, 0, 1200, 900}, 1, nullptr), 0);
  const _QVRect first{0, 0, 512, 512}, beside{512, 0, 512, 512}, below{0, 512, 512, 388}, far{1024, 512, 176, 388};
  QVImageRef out = nullptr;
  int32_t count = 0;
  // The view shows the top row's first two tiles.
  ASSERT_EQ(mgr->resizedCopy(kFractal, 3.0, input, QRectF(0, 0, 1000, 500), &out, &count), 0);
  GDResizeJob job;
  ASSERT_TRUE(mgr->prepareJob(job));
  EXPECT_TRUE((job.key == GDResizeTileKey{0, 0}));
  EXPECT_FALSE(job.quickFirst) << "a new output's first sharp tile comes before anything else";
  ASSERT_EQ(job.quick.size(), 2u);
  const int engines = GDFilterResize::engineCounts().fractal;
  mgr->finishJob(job, job.run());
  EXPECT_EQ(GDFilterResize::engineCounts().fractal, engines + 1);
  EXPECT_EQ(heard.told, 1);
  ASSERT_NE(job.output, nullptr);
  // The tile beside it in view: the quick enlargement, where the whole one puts it; its own tile
  // the engine's; the tiles out of view left alone.
  EXPECT_EQ(Samples(job.output, beside), Samples(whole, beside));
  EXPECT_NE(Samples(job.output, first), Samples(whole, first));
  const std::vector<uint16_t> untouched = Samples(job.output, far);
  EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](uint16_t v) { return v == 0; }));

  // Scrolled down: the tiles newly in view are drawn quick first (and told), then the next sharp.
  ASSERT_EQ(mgr->resizedCopy(kFractal, 3.0, input, QRectF(0, 400, 1000, 500), &out, &count), 0);
  if (out) QVImageRelease(out);
  GDResizeJob next;
  ASSERT_TRUE(mgr->prepareJob(next));
  EXPECT_TRUE(next.quickFirst);
  EXPECT_TRUE((next.key == GDResizeTileKey{0, 1}));
  ASSERT_EQ(next.quick.size(), 2u) << "only the tiles with nothing drawn";
  mgr->finishJob(next, next.run());
  EXPECT_EQ(heard.told, 3);
  EXPECT_EQ(Samples(next.output, below), Samples(whole, below));
  EXPECT_NE(Samples(next.output, beside), Samples(whole, beside)) << "the second sharp tile";
  QVImageRelease(whole);
  QVImageRelease(input);
}

// Told on the worker; its redraw runs on the main thread.
struct Redrawer : GDResizeListener {
  std::atomic<int> told{0}, redrawn{0};
  std::atomic<bool> offMain{false}, redrawOnMain{true};
  void tileDidChangeAsync() override {
    ++told;
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) offMain = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this] {
          if (QThread::currentThread() != QCoreApplication::instance()->thread()) redrawOnMain = false;
          ++redrawn;
        },
        Qt::QueuedConnection);
  }
};

TEST(ResizePreview, ListenersAreToldOnTheWorkerAndRedrawOnTheMainThread) {
  int argc = 1;
  char name[] = "resizepreview";
  char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  QVRef<GDResizeBroadcaster> b(new GDResizeBroadcaster());
  Redrawer view;
  ASSERT_EQ(b->addListener(&view), 0);
  QVImageRef input = Image(300, 200);
  {
    QVRef<GDResizeMgr> mgr(new GDResizeMgr(b.get()));
    QVImageRef out = nullptr;
    int32_t count = 0;
    // 900 x 600: two rows of two tiles, all visible.
    ASSERT_EQ(mgr->resizedCopy(kFractal, 3.0, input, QRectF(0, 0, 900, 600), &out, &count), 0);
    QElapsedTimer clock;
    clock.start();
    while (view.redrawn < 4 && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(view.redrawn, 4);
    ASSERT_EQ(mgr->resizedCopy(kFractal, 3.0, input, QRectF(), &out, &count), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(count, 4);
    QVImageRelease(out);
    // A request with the manager's worker waiting, then the manager released at once.
    ASSERT_EQ(mgr->resizedCopy(kFractal, 3.5, input, QRectF(0, 0, 512, 512), &out, &count), 0);
  }
  EXPECT_TRUE(view.offMain);
  EXPECT_TRUE(view.redrawOnMain);
  QCoreApplication::processEvents();
  b->removeListener(&view);
  QVImageRelease(input);
}

}  // namespace

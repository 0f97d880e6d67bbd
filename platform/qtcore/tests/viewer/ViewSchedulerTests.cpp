// The view's frames against slow, failing and overtaken renders: a stale frame is never drawn, a
// failed one leaves the last drawn, a render held for seconds never holds the main thread, and a
// provider swapped while its render is held is drawn alone.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSlider>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ViewerTestSupport.h"

using namespace viewertest;

namespace {

// A gate the render hook waits at (on a worker) until the test opens it.
struct Gate {
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  std::atomic<int> waiting{0};

  void pass() {
    std::unique_lock<std::mutex> guard(lock);
    ++waiting;
    opened.wait(guard, [&] { return open; });
    --waiting;
  }
  void release() {
    std::lock_guard<std::mutex> guard(lock);
    open = true;
    opened.notify_all();
  }
};

TEST(ViewFrames, AHeldRenderDeliveredAfterANewerOneIsNeverDrawn) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({400, 300}, 1));
  Gate gate;
  rig.view.setRenderHook([&](uint64_t generation, uint64_t) {
    if (generation == 1) gate.pass();
    return 0;
  });
  std::vector<quint64> painted;
  QObject::connect(&rig.view, &QVCoreView::framePainted, [&](quint64 g) { painted.push_back(g); });
  QVRef<MipsProvider> provider(new MipsProvider(1200, 900));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waiting.load() == 1; }));  // generation 1 is held
  provider->generation = 2;
  rig.view.setNeedsDisplay(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.frameIsCurrent(); }));
  rig.grab();
  EXPECT_EQ(rig.view.paintedGeneration(), 2u);
  gate.release();  // generation 1 arrives late
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.renderCount() == 2; }));
  QTest::qWait(0);
  rig.grab();
  EXPECT_EQ(rig.view.paintedGeneration(), 2u);
  EXPECT_EQ(painted, (std::vector<quint64>{2}));
  rig.view.setRenderHook(nullptr);
}

TEST(ViewFrames, AFailedRenderLeavesTheLastFrameDrawn) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({400, 300}, 1));
  std::atomic<int> failed{0};
  rig.view.setRenderHook([&](uint64_t generation, uint64_t) {
    if (generation < 2) return 0;
    ++failed;
    return 1003;
  });
  QVRef<MipsProvider> provider(new MipsProvider(1200, 900));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  const QImage before = rig.grab();
  provider->generation = 2;
  rig.view.setNeedsDisplay(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return failed.load() == 1 && rig.view.frameIsCurrent(); }));
  EXPECT_EQ(rig.view.paintedGeneration(), 1u);
  EXPECT_EQ(rig.grab(), before);
  rig.view.setRenderHook(nullptr);
}

TEST(ViewFrames, ARenderHeldForSecondsNeverHoldsTheMainThread) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({400, 300}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(1200, 900));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  // Every frame from now on takes two seconds to make.
  rig.view.setRenderHook([](uint64_t, uint64_t) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return 0;
  });
  std::vector<double> paints;
  rig.view.setFrameTimeHook([&](double ms) { paints.push_back(ms); });
  QSlider slider(Qt::Horizontal);
  slider.setRange(0, 100);
  int handled = 0;
  QObject::connect(&slider, &QSlider::valueChanged, [&](int value) {
    ++handled;
    provider->generation = uint64_t(value) + 2;
    rig.view.setNeedsDisplay(true);
  });
  double longest = 0;
  for (int step = 1; step <= 20; ++step) {
    QElapsedTimer clock;
    clock.start();
    slider.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    rig.view.repaint();  // a paint of the frame it has, at once
    QTest::qWait(0);
    longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
  }
  EXPECT_EQ(handled, 20);
  EXPECT_LT(longest, 16.0);
  ASSERT_FALSE(paints.empty());
  for (double ms : paints) EXPECT_LT(ms, 16.0);
  // The newest value is drawn once its slow render is done.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.frameIsCurrent(); }, 20000));
  rig.grab();
  EXPECT_EQ(rig.view.paintedGeneration(), 22u);
  rig.view.setRenderHook(nullptr);
  rig.view.setFrameTimeHook(nullptr);
}

TEST(ViewFrames, AProviderSwappedWhileItsRenderIsHeldIsDrawnAlone) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({400, 300}, 1));
  Gate gate;
  std::atomic<bool> holdFirst{true};
  rig.view.setRenderHook([&](uint64_t, uint64_t) {
    if (holdFirst.exchange(false)) gate.pass();
    return 0;
  });
  QVRef<MipsProvider> first(new MipsProvider(2000, 1500));
  QVRef<MipsProvider> second(new MipsProvider(800, 600));
  ASSERT_EQ(rig.controller.setDataProvider(first.get()), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waiting.load() == 1; }));
  ASSERT_EQ(rig.controller.setDataProvider(second.get()), 0);
  ASSERT_TRUE(rig.settle());
  rig.grab();
  EXPECT_EQ(rig.view.lastLevelSize(), QSize(400, 300));
  gate.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.renderCount() == 2; }));
  QTest::qWait(0);
  rig.grab();
  EXPECT_EQ(rig.view.lastLevelSize(), QSize(400, 300));
  rig.view.setRenderHook(nullptr);
  rig.controller.clearDataProvider();
  EXPECT_TRUE(QTest::qWaitFor([&] { return first->RefCount() == 1 && second->RefCount() == 1; }));
}

}  // namespace

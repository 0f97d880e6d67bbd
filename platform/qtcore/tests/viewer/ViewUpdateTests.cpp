// Paint requests: exactly one of a request's two callbacks runs, once, on the main thread, after
// the frame that answers it was painted, or when a later request or a deactivation comes first.
#include <gtest/gtest.h>

#include <atomic>

#include <QThread>

#include "QVCoreViewUpdateInfo.h"
#include "ViewerTestSupport.h"

using namespace viewertest;

namespace {

// Counts how each record ended and on which thread.
struct Endings {
  int completed = 0, dropped = 0, offMain = 0;
  QSize levelAtCompletion;
  QVRef<QVCoreViewUpdateInfo> make(QVCoreView* view = nullptr) {
    QVRef<QVCoreViewUpdateInfo> info(new QVCoreViewUpdateInfo);
    info->setCompletionCB([this, view](QVCoreViewUpdateInfo*) {
      ++completed;
      if (QThread::currentThread() != qApp->thread()) ++offMain;
      if (view) levelAtCompletion = view->lastLevelSize();
    });
    info->setDropCB([this](QVCoreViewUpdateInfo*) {
      ++dropped;
      if (QThread::currentThread() != qApp->thread()) ++offMain;
    });
    return info;
  }
};

TEST(ViewUpdates, AHundredRequestsInOneFrameEndInOneCompletionAndNinetyNineDrops) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  Endings endings;
  // Asked at 100 %: the completion sees the full-size level already painted.
  rig.controller.zoomToMag(1.0f, false);
  for (int i = 0; i < 100; ++i) rig.controller.setNeedsImage(endings.make(&rig.view).get());
  EXPECT_EQ(endings.dropped, 99);
  EXPECT_EQ(endings.completed, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return endings.completed == 1; }, 10000));
  EXPECT_EQ(endings.levelAtCompletion, QSize(3000, 2000));
  // Nothing more comes later, however many frames follow.
  rig.controller.zoomToMag(0.5f, false);
  ASSERT_TRUE(rig.settle());
  rig.grab();
  EXPECT_EQ(endings.completed, 1);
  EXPECT_EQ(endings.dropped, 99);
  EXPECT_EQ(endings.offMain, 0);
  EXPECT_EQ(rig.view.pendingUpdateCount(), 0);
}

TEST(ViewUpdates, ADeactivationDropsTheRequestWaitingAndLaterOnesAtOnce) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  // Each frame is held off the main thread until the test lets it go.
  std::atomic<bool> release{false};
  rig.view.setRenderHook([&](uint64_t, uint64_t) {
    while (!release.load()) QThread::msleep(1);
    return 0;
  });
  Endings endings;
  rig.controller.setNeedsImage(endings.make().get());
  QTest::qWait(50);  // the request is out and its frame held
  rig.controller.deactivate();
  EXPECT_EQ(endings.dropped, 1);
  release = true;
  rig.controller.setNeedsImage(endings.make().get());  // inactive: dropped at once
  EXPECT_EQ(endings.dropped, 2);
  QTest::qWait(100);
  EXPECT_EQ(endings.completed, 0);
  // Inactive, the view draws its background only.
  const QImage shot = rig.grab();
  EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2), rig.view.backgroundColor().rgb());
  rig.view.setRenderHook(nullptr);
  rig.controller.activate(false);
  rig.controller.setNeedsImage(endings.make().get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return endings.completed == 1; }, 10000));
  EXPECT_EQ(endings.dropped, 2);
  EXPECT_EQ(endings.offMain, 0);
}

TEST(ViewUpdates, ADryRunAsksTheProviderAndLeavesTheScreenAsItWas) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  rig.grab();
  const int renders = rig.view.renderCount();
  const int calls = provider->calls;
  Endings endings;
  QVRef<QVCoreViewUpdateInfo> info = endings.make();
  info->setDryRun(true);
  rig.controller.setNeedsImage(info.get());
  EXPECT_EQ(endings.completed, 1);
  EXPECT_EQ(provider->calls, calls + 1);
  QTest::qWait(50);
  EXPECT_EQ(rig.view.renderCount(), renders);
  // A record finishes once, whatever is called on it afterwards.
  info->drop();
  info->complete();
  EXPECT_EQ(endings.completed, 1);
  EXPECT_EQ(endings.dropped, 0);
}

TEST(ViewUpdates, AnEmptyViewCompletesAfterItsNextPaint) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({300, 200}, 1));
  Endings endings;
  rig.controller.setNeedsImage(endings.make().get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return endings.completed == 1; }, 10000));
  EXPECT_EQ(endings.dropped, 0);
}

TEST(ViewUpdates, ARequestEndsWhenTheFrameItOvertookFinishesAfterItsOwnWasPainted) {
  Endings endings;  // outlives the view, which drops what still waits when it goes
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  // The first frame asked for from here is held on its worker; later ones are made at once.
  std::atomic<uint64_t> held{0};
  std::atomic<bool> release{false};
  rig.view.setRenderHook([&](uint64_t, uint64_t serial) {
    uint64_t none = 0;
    if (held.compare_exchange_strong(none, serial) || held.load() == serial)
      while (!release.load()) QThread::msleep(1);
    return 0;
  });
  rig.controller.zoomToMag(0.5f, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.load() != 0; }, 10000));
  const int renders = rig.view.renderCount();
  rig.controller.setNeedsImage(endings.make().get());
  // The request's own frame is made by the other worker and painted while the first is held.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.view.renderCount() == renders + 1; }, 10000));
  QTest::qWait(100);
  EXPECT_EQ(endings.completed + endings.dropped, 0);
  // The overtaken frame comes last and is never drawn: the request ends all the same.
  release = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return endings.completed == 1; }, 10000));
  EXPECT_EQ(endings.dropped, 0);
  EXPECT_EQ(rig.view.pendingUpdateCount(), 0);
  rig.view.setRenderHook(nullptr);
}

TEST(ViewUpdates, ARequestWhoseFrameFailsIsDroppedNotLeftWaiting) {
  Endings endings;  // outlives the view, which drops what still waits when it goes
  ViewRig rig;
  ASSERT_TRUE(rig.show({600, 400}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(3000, 2000));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  ASSERT_TRUE(rig.settle());
  rig.view.setRenderHook([](uint64_t, uint64_t) { return int(kQVResultNoMemory); });
  // At another magnification the frame drawn does not answer the request.
  rig.controller.zoomToMag(0.5f, false);
  rig.controller.setNeedsImage(endings.make().get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return endings.dropped == 1; }, 10000));
  EXPECT_EQ(endings.completed, 0);
  EXPECT_EQ(rig.view.pendingUpdateCount(), 0);
  // Once frames are made again a request completes.
  rig.view.setRenderHook(nullptr);
  rig.controller.setNeedsImage(endings.make().get());
  ASSERT_TRUE(QTest::qWaitFor([&] { return endings.completed == 1; }, 10000));
}

}  // namespace

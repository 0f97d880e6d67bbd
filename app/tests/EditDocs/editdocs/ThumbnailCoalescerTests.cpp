// The thumbnail update coalescer: a burst of changes redraws each bundle once, half a second
// after the last change and never while a mouse button is held; clear lets go without a redraw.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "IPCThumbnailView.h"
#include "PCStackCtrlr.h"
#include "PCUpdateThumbnailMgr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"

namespace {

class RecordingView : public IPCThumbnailView {
 public:
  bool canDraw() const override { return drawable; }
  void updateThumbnail(QVCoreStackBundle* bundle) override {
    calls << QStringLiteral("thumbnail");
    bundles << bundle;
    if (!firstAt.isValid()) firstAt.start();
  }
  void updateMaskingOptionsThumbnail(QVCoreStackBundle*) override { calls << QStringLiteral("masking"); }
  bool drawable = true;
  QStringList calls;
  QList<QVCoreStackBundle*> bundles;
  QElapsedTimer firstAt;
};

// The tone and colour bundle of a new stack of its own.
QVRef<QVCoreStackBundle> Bundle() {
  QVRef<PCStackCtrlr> stack(new PCStackCtrlr());
  stack->configureModel();
  return QVRef<QVCoreStackBundle>::Retain(stack->colorToneBundle());
}

void RunLoop(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class Coalescer : public ::testing::Test {
 protected:
  void SetUp() override { manager.setPCView(&view); }
  void TearDown() override { PCUpdateThumbnailMgr::setMouseButtonsForTesting({}); }
  RecordingView view;
  PCUpdateThumbnailMgr manager;
};

TEST_F(Coalescer, ABurstRedrawsEachBundleOnceAndHoldsOneReference) {
  QVRef<QVCoreStackBundle> a = Bundle(), b = Bundle();
  ASSERT_TRUE(a && b);
  const int before = a->RefCount();
  QElapsedTimer burst;
  burst.start();
  for (int i = 0; i < 20; ++i) {
    manager.scheduleUpdate(a.get());
    if (i % 5 == 0) manager.scheduleUpdate(b.get());
    RunLoop(10);
  }
  EXPECT_EQ(a->RefCount(), before + 1);
  EXPECT_EQ(manager.pendingCount(), 2);
  EXPECT_TRUE(view.calls.isEmpty()) << "redrawn during the burst";
  RunLoop(1500);
  EXPECT_EQ(view.calls, QStringList({"thumbnail", "masking", "thumbnail", "masking"}));
  EXPECT_EQ(view.bundles.count(a.get()), 1);
  EXPECT_EQ(view.bundles.count(b.get()), 1);
  EXPECT_EQ(a->RefCount(), before);
  EXPECT_FALSE(manager.isChecking());
}

TEST_F(Coalescer, AHeldButtonDelaysTheRedrawUntilItsRelease) {
  bool held = true;
  PCUpdateThumbnailMgr::setMouseButtonsForTesting([&] { return held; });
  QVRef<QVCoreStackBundle> bundle = Bundle();
  manager.scheduleUpdate(bundle.get());
  RunLoop(2000);
  EXPECT_TRUE(view.calls.isEmpty());
  held = false;
  QElapsedTimer released;
  released.start();
  while (view.calls.isEmpty() && released.elapsed() < 5000) RunLoop(10);
  ASSERT_FALSE(view.calls.isEmpty());
  // The first check at least a period after the last one that saw the button.
  EXPECT_LE(released.elapsed(), 2 * PCUpdateThumbnailMgr::kIntervalMs + 200);
}

TEST_F(Coalescer, ClearAndAViewThatCannotDrawRedrawNothing) {
  QVRef<QVCoreStackBundle> bundle = Bundle();
  const int before = bundle->RefCount();
  view.drawable = false;
  manager.scheduleUpdate(bundle.get());
  RunLoop(1200);
  EXPECT_TRUE(view.calls.isEmpty());
  EXPECT_EQ(manager.pendingCount(), 1);
  manager.clear();
  EXPECT_EQ(bundle->RefCount(), before);
  EXPECT_FALSE(manager.isChecking());
  view.drawable = true;
  RunLoop(700);
  EXPECT_TRUE(view.calls.isEmpty());
  // A null bundle starts nothing.
  EXPECT_EQ(manager.scheduleUpdate(nullptr), 0);
  EXPECT_FALSE(manager.isChecking());
  EXPECT_EQ(PCUpdateThumbnailMgr::sharedInstance(), PCUpdateThumbnailMgr::sharedInstance());
}

}  // namespace

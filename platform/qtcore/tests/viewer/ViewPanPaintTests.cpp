// The view's paints during a pan: one paint per pan step however many frames arrive between the
// steps, none for a step held at the photo's edge, the screen showing the photo where the last
// step put it, and at 100 % each step painted whole from the frame on the screen, under a tool
// layer too while it draws nothing, with few frames made (a frame then holds a margin).
#include <gtest/gtest.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include "QVCoreViewLayer.h"
#include "QVCoreViewOverlayTool.h"
#include "ViewerTestSupport.h"

using namespace viewertest;

namespace {

// The tool layer over the photo during the pan, and the mark one draws (view points).
enum class Tool { kNone, kDrawsNothing, kDrawsMarks };
const QRect kMark(20, 20, 30, 30);

struct PanCase {
  const char* name;
  qreal dpr;
  float mag;     // 1: the photo's own pixels; others draw frames resampled
  QPointF step;  // view points a step
  int steps;
  Tool tool = Tool::kNone;
  bool moves = false;  // each step paints the frame on the screen at its new place, whole
};

// What the screen holds now (the window's backing store, not a fresh paint of the view).
QImage Screen(QVCoreView& view) {
  QScreen* screen = view.screen();
  return screen->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(ViewPanPaints, OnePaintAPanStepAndTheScreenShowsWhereThePanEnded) {
  const PanCase cases[] = {
      {"across at 100 %", 1, 1.0f, {-8, 0}, 30},
      {"both ways at 100 %", 1, 1.0f, {5, -3}, 30},
      {"at 100 % on a dpr 2 screen", 2, 1.0f, {-3, 2}, 30},
      {"at half size, a level of its own", 1, 0.5f, {-6, 0}, 20},
      {"at 75 %, frames resampled", 1, 0.75f, {-6, 4}, 20},
      {"at 100 %, the frame moved", 1, 1.0f, {-8, 0}, 30, Tool::kNone, true},
      {"at 100 % under a tool layer that draws nothing", 1, 1.0f, {-8, 0}, 30, Tool::kDrawsNothing, true},
      {"at 100 % on a dpr 2 screen under a tool layer that draws nothing",
       2,
       1.0f,
       {-3, 2},
       30,
       Tool::kDrawsNothing,
       true},
      {"at 100 % under a tool layer that draws a mark", 1, 1.0f, {-8, 0}, 30, Tool::kDrawsMarks, false},
  };
  for (const PanCase& c : cases) {
    SCOPED_TRACE(c.name);
    ViewRig rig;
    if (!rig.show({400, 300}, c.dpr)) {
      ADD_FAILURE() << "no screen of device pixel ratio " << c.dpr;
      continue;
    }
    QVRef<MipsProvider> provider(new MipsProvider(2400, 1800));
    ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
    // A tool's layer, as the edit module's pan tools have one shown: nothing drawn, or a mark
    // fixed in the view.
    QVRef<QVCoreViewLayer> tool;
    if (c.tool == Tool::kDrawsNothing) tool = QVRef<QVCoreViewLayer>(new QVCoreViewLayer());
    if (c.tool == Tool::kDrawsMarks) {
      auto* marks = new QVCoreViewOverlayTool();
      marks->setDrawCB([](QVCoreViewOverlayTool*, QPainter& painter) { painter.fillRect(kMark, Qt::red); });
      tool = QVRef<QVCoreViewLayer>(marks);
    }
    if (tool) rig.controller.addToolLayer(tool.get(), "tool");
    rig.controller.zoomToMag(c.mag, QPointF(0.5, 0.5), false);
    ASSERT_TRUE(rig.settle());
    QTest::qWait(50);  // the settled frame painted
    const int before = rig.view.paintCount();
    const int rendersBefore = rig.view.renderCount();
    const int64_t pointsBefore = rig.view.paintedPoints();
    rig.controller.panStarted();
    // A step that took longer than a display frame (a loaded machine) lets a frame that arrived
    // meanwhile have a paint of its own.
    int slowSteps = 0;
    for (int i = 0; i < c.steps; ++i) {
      QElapsedTimer stepClock;
      stepClock.start();
      rig.controller.panBy(c.step.x(), c.step.y());
      // Steps 8 ms apart, as a pointer's moves come: the frames of the steps arrive between them.
      QTest::qWait(8);
      if (stepClock.elapsed() > 16) ++slowSteps;
    }
    const int duringPan = rig.view.paintCount() - before;
    const int rendersDuringPan = rig.view.renderCount() - rendersBefore;
    const int64_t pointsDuringPan = rig.view.paintedPoints() - pointsBefore;
    rig.controller.panFinished();
    QElapsedTimer settleClock;
    settleClock.start();
    ASSERT_TRUE(rig.settle());
    // A settle that took longer than a few display frames (a loaded machine) may paint a frame
    // of its own on the way.
    const int slowSettle = settleClock.elapsed() > 50 ? 1 : 0;
    QTest::qWait(60);  // the last frame's paint, at the next display frame
    const int afterPan = rig.view.paintCount() - before;
    // Frames made after the last step (resampled frames that came late on a loaded machine) are
    // each painted as they arrive.
    const int lateFrames = rig.view.renderCount() - rendersBefore - rendersDuringPan;
    EXPECT_LE(duringPan, c.steps + slowSteps) << "at most one paint a step";
    EXPECT_LE(slowSteps, c.steps / 2) << "the machine is too busy for the steps to mean anything";
    EXPECT_GE(duringPan, c.steps / 2) << "each step is drawn as it comes";
    EXPECT_LE(afterPan, c.steps + slowSteps + std::max(2, lateFrames + 1) + slowSettle)
        << "the last frame adds a paint or two at most, and a late frame its own";
    // Each step covers the view: the frame moved (the window system's scroll was slower than a
    // whole paint), or a mark fixed in the view.
    const int64_t view = int64_t(rig.view.width()) * rig.view.height();
    if (c.moves || c.tool == Tool::kDrawsMarks)
      EXPECT_GE(pointsDuringPan, view * (c.steps / 2)) << "each step painted whole";
    // At a level's own scale a pan's frame holds a margin around the view: most steps move the
    // frame on the screen and make none (one a step before); resampled frames follow the view
    // (with a margin they would be one or two; a slow machine makes fewer than one a step).
    if (c.mag == 1.0f || c.mag == 0.5f)
      EXPECT_LE(rendersDuringPan, c.steps / 4) << "frames made during the pan";
    else
      EXPECT_GE(rendersDuringPan, 3) << "frames made during the pan";

    // What the pan left on the screen is what a whole paint of the view draws now.
    const QImage shot = Screen(rig.view);
    ASSERT_FALSE(shot.isNull());
    rig.view.repaint();
    EXPECT_EQ(shot, Screen(rig.view));
    // The screen grab of a dpr 2 window is not in device pixels: the photo's own pixels are
    // checked at dpr 1, where every device pixel of the photo part names the coordinates of the
    // photo pixel under it.
    if (c.dpr != 1) continue;
    const QVCoreViewController::Placement p = rig.controller.placement();
    int wrong = 0, checked = 0;
    // Smaller levels and resampled frames blend neighbours: a pixel off by a few is theirs.
    const int slack = c.mag == 1.0f ? 0 : 3;
    for (int y = 0; y < shot.height(); y += 7) {
      for (int x = 0; x < shot.width(); x += 5) {
        const QPointF onPhoto = (QPointF(x + 0.5, y + 0.5) - p.origin) / double(p.mag);  // photo pixels
        const QPoint expected(int(onPhoto.x()), int(onPhoto.y()));
        if (expected.x() < 2 || expected.y() < 2 || expected.x() > 2400 - 3 || expected.y() > 1800 - 3) continue;
        if (c.tool == Tool::kDrawsMarks && kMark.contains(x, y)) continue;
        // Where the named coordinates wrap (every 256), a blend of neighbours names none.
        const auto nearWrap = [&](int v) { return v % 256 < slack + 1 || v % 256 > 254 - slack; };
        if (slack && (nearWrap(expected.x()) || nearWrap(expected.y()))) continue;
        const QPoint named = CoordOf(shot.pixel(x, y));
        ++checked;
        if (std::abs(named.x() - expected.x()) > slack || std::abs(named.y() - expected.y()) > slack) ++wrong;
      }
    }
    EXPECT_GT(checked, 2000);
    EXPECT_EQ(wrong, 0) << "pixels of the screen that show another part of the photo";
  }
}

TEST(ViewPanPaints, AStepHeldAtThePhotosEdgePaintsNothing) {
  ViewRig rig;
  ASSERT_TRUE(rig.show({400, 300}, 1));
  QVRef<MipsProvider> provider(new MipsProvider(1200, 900));
  ASSERT_EQ(rig.controller.setDataProvider(provider.get()), 0);
  rig.controller.zoomToMag(1.0f, QPointF(0.5, 0.5), false);
  ASSERT_TRUE(rig.settle());
  // To the right edge and past it.
  rig.controller.panBy(-2000, 0);
  ASSERT_TRUE(rig.settle());
  QTest::qWait(60);
  const int paints = rig.view.paintCount(), renders = rig.view.renderCount();
  for (int i = 0; i < 10; ++i) {
    rig.controller.panBy(-8, 0);
    QTest::qWait(8);
  }
  QTest::qWait(60);
  EXPECT_EQ(rig.view.paintCount(), paints);
  EXPECT_EQ(rig.view.renderCount(), renders);
  EXPECT_TRUE(rig.view.frameIsCurrent());
}

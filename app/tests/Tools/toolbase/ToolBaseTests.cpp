// The tool base and the cursor changer: a tool is shown, hidden and enabled through its own
// layer (nothing without one), orders its option bar in and out, holds its stack with a
// reference taken before the old one goes; each named cursor is its image or Qt's shape, a
// missing image gives the arrow, and a cursor set before the changer has a widget is kept.
#include <gtest/gtest.h>

#include <QWidget>

#include "HMCursorChanger.h"
#include "HMToolCtrlr2.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"

namespace {

class Tool : public HMToolCtrlr2 {
 public:
  bool withLayer = true;
  int Init(KTZCursorChanger* cursors, KTZHost* host, QVCoreViewController* controller) override {
    const int code = HMToolCtrlr2::Init(cursors, host, controller);
    if (withLayer) {
      QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer());
      setLayer(layer.get(), "Test Tool");
    }
    return code;
  }
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  void UpdateCursor() override {}
};

class Bar : public ZarvoToolOptionsBar {
 public:
  int in = 0, out = 0;
  void orderIn() override { ++in; }
  void orderOut() override { ++out; }
};

TEST(ToolBase, ItIsShownHiddenAndEnabledThroughItsLayerAndOrdersItsBar) {
  QVCoreViewController controller;
  for (const bool layer : {true, false}) {
    auto* tool = new Tool();
    tool->withLayer = layer;
    ASSERT_EQ(tool->Init(nullptr, nullptr, &controller), 0);
    EXPECT_EQ(tool->viewController(), &controller);
    EXPECT_EQ(controller.toolLayers().size(), layer ? 1 : 0);
    tool->SetVisible(true);
    tool->SetEnabled(true);
    EXPECT_EQ(tool->IsVisible(), layer);
    EXPECT_EQ(tool->IsEnabled(), layer);
    tool->SetVisible(false);
    EXPECT_FALSE(tool->IsVisible());
    EXPECT_EQ(tool->IsEnabled(), layer);
    // Without a bar ordering does nothing; with one it reaches the bar.
    tool->OrderIn();
    Bar bar;
    tool->setOptionsBar(&bar);
    tool->OrderIn();
    tool->OrderOut();
    tool->OrderOut();
    EXPECT_EQ(bar.in, 1);
    EXPECT_EQ(bar.out, 2);
    tool->Release();
    // The layer leaves the view with its tool.
    EXPECT_TRUE(controller.toolLayers().isEmpty());
  }
}

TEST(ToolBase, TheSameStackSetAgainStaysAliveAndNoneLetsItGo) {
  auto* tool = new Tool();
  auto* stack = new QVCoreStackCtrlr();
  tool->setStackCtrlr(stack);
  stack->Release();  // the tool's reference is the only one now
  tool->setStackCtrlr(stack);
  ASSERT_EQ(tool->stackCtrlr(), stack);
  EXPECT_EQ(stack->AddRef(), 2);  // alive, held once by the tool
  stack->Release();
  tool->setStackCtrlr(nullptr);
  EXPECT_EQ(tool->stackCtrlr(), nullptr);
  tool->Release();
}

TEST(CursorChanger, EachNamedCursorIsItsImageOrQtsShape) {
  QWidget widget;
  HMCursorChanger cursors;
  ASSERT_EQ(cursors.init(&widget), 0);
  struct Case {
    const char* name;
    void (HMCursorChanger::*set)();
    Qt::CursorShape shape;
  } cases[] = {
      {"pan", &HMCursorChanger::setPanCursor, Qt::BitmapCursor},
      {"zoom in", &HMCursorChanger::setZoomInCursor, Qt::BitmapCursor},
      {"zoom out", &HMCursorChanger::setZoomOutCursor, Qt::BitmapCursor},
      {"crop", &HMCursorChanger::setCropCursor, Qt::BitmapCursor},
      {"box", &HMCursorChanger::setQuickMaskBoxCursor, Qt::BitmapCursor},
      {"trim", &HMCursorChanger::setTrimCursor, Qt::BitmapCursor},
      {"arrows 0", &HMCursorChanger::setArrows0Cursor, Qt::BitmapCursor},
      {"arrows 45", &HMCursorChanger::setArrows45Cursor, Qt::BitmapCursor},
      {"arrows 90", &HMCursorChanger::setArrows90Cursor, Qt::BitmapCursor},
      {"arrows 135", &HMCursorChanger::setArrows135Cursor, Qt::BitmapCursor},
      {"masking bug", &HMCursorChanger::setMaskingBugAddCursor, Qt::BitmapCursor},
      {"right mouth", &HMCursorChanger::setRightMouthCursor, Qt::BitmapCursor},
      {"left mouth", &HMCursorChanger::setLeftMouthCursor, Qt::BitmapCursor},
      {"right eye", &HMCursorChanger::setRightEyeCursor, Qt::BitmapCursor},
      {"left eye", &HMCursorChanger::setLeftEyeCursor, Qt::BitmapCursor},
      {"line mask", &HMCursorChanger::setLineMaskCursor, Qt::BitmapCursor},
      {"close path", &HMCursorChanger::setLineMaskCursorClosePath, Qt::BitmapCursor},
      {"fill add", &HMCursorChanger::setLineMaskCursorFillPathAdd, Qt::BitmapCursor},
      {"fill remove", &HMCursorChanger::setLineMaskCursorFillPathRemove, Qt::BitmapCursor},
      {"add point", &HMCursorChanger::setLineMaskCursorAddPoint, Qt::BitmapCursor},
      {"blank", &HMCursorChanger::setBlankCursor, Qt::BlankCursor},
      {"arrow", &HMCursorChanger::setArrowCursor, Qt::ArrowCursor},
      {"cross", &HMCursorChanger::setCrossCursor, Qt::CrossCursor},
  };
  for (const Case& c : cases) {
    cursors.setArrowCursor();
    (cursors.*c.set)();
    EXPECT_EQ(widget.cursor().shape(), c.shape) << c.name;
    EXPECT_EQ(cursors.cursor().shape(), c.shape) << c.name;
    if (c.shape == Qt::BitmapCursor) {
      EXPECT_EQ(widget.cursor().pixmap().size(), QSize(32, 32)) << c.name;
      EXPECT_EQ(widget.cursor().hotSpot(), QPoint(16, 16)) << c.name;  // the image's centre
    }
  }
  cursors.setHandPointingCursor();
  EXPECT_EQ(widget.cursor().hotSpot(), QPoint(6, 3));
}

TEST(CursorChanger, AMissingImageGivesTheArrowAndAnUnboundChangerKeepsTheCursor) {
  QWidget widget;
  widget.setCursor(Qt::CrossCursor);
  HMCursorChanger cursors;
  cursors.setPanCursor();  // no widget yet: kept, nothing changed
  EXPECT_EQ(cursors.cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursors.parentWidget(), nullptr);
  cursors.init(&widget);
  EXPECT_EQ(widget.cursor().shape(), Qt::CrossCursor);
  cursors.setCursorImage(QStringLiteral(":/QVWidgets/Cursors/NoSuchCursor.png"), -1, -1);
  EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
  cursors.setCrossCursor();
  cursors.setCursorImage(QString(), 3, 3);
  EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace

// The tool manager: one current tool shown and enabled, the space bar's temporary hand (kept
// through a held key's repeats; a switch asked for meanwhile waits for the release), the wheel's zoom steps clamped to the stops, the
// factory's codes and names, and the delayed busy cursor.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "CoordImage.h"
#include "HMImageDataProvider.h"
#include "HMPanZoomToolCtrlr.h"
#include "HMSettings.h"
#include "HMRetouchToolCtrlrBase2.h"
#include "HMToolManager.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVImage.h"

namespace {

struct Rig {
  QVCoreView view;
  QVCoreViewController controller;
  HMToolManager tools;
  QVRef<HMImageDataProvider> provider;

  bool show() {
    controller.setView(&view);
    view.resize(600, 400);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return false;
    QVImageRef image = zelktest::MakeCoordImage(3000, 2000);
    provider = QVRef<HMImageDataProvider>(new HMImageDataProvider);
    provider->setImage(image);
    provider->setOriginalRect({0, 0, 3000, 2000});
    QVImageRelease(image);
    if (controller.setDataProvider(provider.get()) != 0) return false;
    tools.Init(nullptr);
    tools.setViewController(&controller);
    auto* brush = new HMRetouchToolCtrlrBase2();
    tools.AddTool(brush, kKTZPreviewerToolMaskBrush2);
    brush->Release();
    return true;
  }
  void key(QEvent::Type type) {
    QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&view, &event);
  }
  void wheel(int dy, Qt::MouseEventSource source) {
    QWheelEvent event(QPointF(300, 200), view.mapToGlobal(QPointF(300, 200)), QPoint(), QPoint(0, dy), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false, source);
    QCoreApplication::sendEvent(&view, &event);
  }
};

int Enabled(HMToolManager& tools) {
  int n = 0;
  for (const _HMPreviewerToolNameEntry& entry : tools.tools()) n += entry.tool->IsEnabled() ? 1 : 0;
  return n;
}

TEST(ToolManager, TheSpaceBarLendsTheHandAndASwitchMeanwhileWaitsForItsRelease) {
  Rig rig;
  ASSERT_TRUE(rig.show());
  rig.controller.zoomToMag(1.0f, false);
  // The crop-like tools show wherever the pointer is; the brush shows once the pointer is over
  // the preview (the enter event).
  rig.tools.SetCurrentTool(kKTZPreviewerToolMaskBrush2, 0);
  QEvent enter(QEvent::Enter);
  rig.tools.OnPreviewWidgetEnterEvent(&enter);
  EXPECT_TRUE(rig.tools.IsToolEnabled(kKTZPreviewerToolMaskBrush2));
  EXPECT_EQ(Enabled(rig.tools), 1);

  QSignalSpy handBack(&rig.tools, &HMToolManager::spacePanEndedSignal);
  rig.key(QEvent::KeyPress);
  EXPECT_TRUE(rig.tools.spacePanActive());
  EXPECT_EQ(rig.tools.currentTool(), kKTZPreviewerToolPan2);
  EXPECT_EQ(rig.tools.previousTool(), kKTZPreviewerToolMaskBrush2);
  EXPECT_EQ(Enabled(rig.tools), 1);
  // A drag pans by the pointer's way (the photo follows it).
  const QPointF centre = rig.controller.viewCenterRI();
  QTest::mousePress(&rig.view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
  QTest::mouseMove(&rig.view, QPoint(250, 200));
  QTest::mouseMove(&rig.view, QPoint(100, 200));
  QTest::mouseRelease(&rig.view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
  EXPECT_NEAR((rig.controller.viewCenterRI().x() - centre.x()) * 3000, 200, 1);
  // A key held down may come as releases each followed at once by a press: the hand stays.
  for (int i = 0; i < 3; ++i) {
    rig.key(QEvent::KeyRelease);
    rig.key(QEvent::KeyPress);
    QTest::qWait(60);
    EXPECT_TRUE(rig.tools.spacePanActive()) << i;
  }
  EXPECT_EQ(handBack.size(), 0);
  // Asked for while the hand is lent, the pan-and-zoom tool comes at the release.
  rig.tools.SetCurrentTool(kKTZPreviewerToolPanZoom, 0);
  EXPECT_EQ(rig.tools.currentTool(), kKTZPreviewerToolPan2);
  rig.key(QEvent::KeyRelease);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.tools.spacePanActive(); }, 1000));
  EXPECT_EQ(handBack.size(), 1);  // told once, at the release
  EXPECT_EQ(rig.tools.currentTool(), kKTZPreviewerToolPanZoom);
  EXPECT_EQ(rig.tools.previousTool(), kKTZPreviewerToolUnknown);
  EXPECT_EQ(Enabled(rig.tools), 1);
  // The pan-and-zoom tool keeps the space bar for itself: no hand over it.
  rig.key(QEvent::KeyPress);
  EXPECT_FALSE(rig.tools.spacePanActive());
}

TEST(ToolManager, TheWheelZoomsByStepsClampedToTheStops) {
  Rig rig;
  ASSERT_TRUE(rig.show());
  HMSettings* settings = HMSettings::sharedInstance();
  const HMScrollingControlsOption was = settings->scrollingControlsOption();
  struct Case {
    HMScrollingControlsOption option;
    float from;
    int dy;
    Qt::MouseEventSource source;
    float to;
  } cases[] = {
      {kHMScrollingNone, 1.0f, 120, Qt::MouseEventNotSynthesized, 1.0f},          // the default: nothing
      {kHMScrollingPreviewZoom, 1.0f, 120, Qt::MouseEventNotSynthesized, 1.075f},  // one notch
      {kHMScrollingPreviewZoom, 3.9f, 120000, Qt::MouseEventNotSynthesized, 4.0f},  // a huge delta: at most 4
      {kHMScrollingPreviewZoom, 0.05f, -120, Qt::MouseEventNotSynthesized, 0.02f},  // at least 0.02
      {kHMScrollingPreviewZoom, 0.5f, 120, Qt::MouseEventSynthesizedBySystem, 0.7f},
      {kHMScrollingPreviewZoom, 0.5f, -120, Qt::MouseEventSynthesizedBySystem, 0.3f},
      {kHMScrollingPreviewZoom, 0.4f, 120, Qt::MouseEventSynthesizedBySystem, 0.5f},
  };
  for (const Case& c : cases) {
    settings->setScrollingControlsOption(c.option);
    rig.controller.zoomToMag(c.from, false);
    rig.wheel(c.dy, c.source);
    EXPECT_NEAR(rig.controller.magnification(), c.to, 1e-4) << c.from << " " << c.dy;
  }
  settings->setScrollingControlsOption(was);
}

TEST(ToolManager, TheFactoryMakesToolsByCodeAndKeepsPanAndZoomThroughARemoval) {
  HMToolManager tools;
  EXPECT_EQ(tools.GetTool(kKTZPreviewerToolUnknown), nullptr);
  EXPECT_EQ(tools.GetTool(KTZPreviewerToolName(KTZToolCode("PTzz"))), nullptr);
  EXPECT_TRUE(tools.tools().empty());
  KTZToolCtrlrBase* panZoom = tools.GetTool(kKTZPreviewerToolPanZoom);
  ASSERT_NE(qobject_cast<HMPanZoomToolCtrlr*>(panZoom), nullptr);
  EXPECT_EQ(panZoom->objectName(), QStringLiteral("Pan/Zoom Tool"));
  EXPECT_EQ(tools.AddTool(panZoom, kKTZPreviewerToolPanZoom), -1);
  ASSERT_NE(tools.GetTool(kKTZPreviewerToolPan2), nullptr);
  tools.SetCurrentTool(kKTZPreviewerToolPan2, 0);
  tools.RemoveAllTools();
  EXPECT_EQ(tools.currentTool(), kKTZPreviewerToolUnknown);
  ASSERT_EQ(tools.tools().size(), 1u);
  EXPECT_EQ(tools.GetTool(kKTZPreviewerToolPanZoom), panZoom);
  EXPECT_EQ(tools.ReleaseToolInstance(kKTZPreviewerToolPanZoom), -1);
  EXPECT_EQ(HMToolManager::toolNameToString(kKTZPreviewerToolPanZoom), QStringLiteral("kKTZPreviewerToolPanZoom"));
  EXPECT_EQ(HMToolManager::toolNameToString(kKTZPreviewerToolAIQuickMask), QStringLiteral("UNKNOWN selector: 'AIqm'"));
  EXPECT_EQ(tools.zoomStopFromMag(0.3f), QVPreviewZoomStop(0));  // no view: no stop
}

TEST(ToolManager, ABusyCursorStoppedBeforeItsDelayNeverShows) {
  HMToolManager tools;
  tools.StartBusyWaitCursor(50);
  EXPECT_EQ(tools.busyCursorState(), HMToolManager::kBusyWaiting);
  tools.StopBusyWaitCursor();
  QTest::qWait(120);
  EXPECT_EQ(tools.busyCursorState(), HMToolManager::kBusyIdle);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  tools.StartBusyWaitCursor(0);
  EXPECT_EQ(tools.busyCursorState(), HMToolManager::kBusyShown);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
  tools.StopBusyWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace

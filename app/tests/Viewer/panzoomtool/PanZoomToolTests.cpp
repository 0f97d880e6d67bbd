// The pan-and-zoom placeholder: the tool manager answers it by its code, its zoom calls go by
// the stops and report the magnification, a click zooms to 100 % where it lands, a drag pans,
// a disabled tool leaves the mouse alone; and the cursors it sets.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "CoordImage.h"
#include "HMCursorChanger.h"
#include "HMImageDataProvider.h"
#include "HMPanZoomToolCtrlr.h"
#include "HMToolManager.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVImage.h"

namespace {

// Checks the pan-and-zoom tool through real mouse events on a shown view, and the cursor changer
// on a bare widget. A test that needs a photo builds a Rig and asserts show() before it touches
// the tool, because the pointer stays null until the last setup step succeeds. Calls and clicks
// then go in through the tool or the view, and results are read back from the controller's
// magnification and centre and from signal spies.
struct Rig {
  // Members are destroyed in reverse order, so the tool manager goes before the controller it was
  // given, and the controller before its view.
  QVCoreView view;
  QVCoreViewController controller;
  HMToolManager tools;
  QVRef<HMImageDataProvider> provider;
  HMPanZoomToolCtrlr* tool = nullptr;

  bool show() {
    controller.setView(&view);
    // Same shape as the 3000 x 2000 photo: 600/3000 and 400/2000 both give a fit of 0.2.
    view.resize(600, 400);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return false;
    QVImageRef image = zelktest::MakeCoordImage(3000, 2000);
    provider = QVRef<HMImageDataProvider>(new HMImageDataProvider);
    provider->setImage(image);  // its levels built here, before the view asks
    provider->setOriginalRect({0, 0, 3000, 2000});
    QVImageRelease(image);
    if (controller.setDataProvider(provider.get()) != 0) return false;
    tools.setViewController(&controller);
    tool = qobject_cast<HMPanZoomToolCtrlr*>(tools.GetTool(kKTZPreviewerToolPanZoom));
    return tool != nullptr;
  }
};

TEST(PanZoomTool, TheManagerAnswersItByItsCodeAndKeepsTheCurrentTool) {
  HMToolManager tools;
  EXPECT_EQ(tools.GetTool(KTZPreviewerToolName(HMFourCC("PTcr"))), nullptr);
  HMPanZoomToolCtrlr* tool = qobject_cast<HMPanZoomToolCtrlr*>(tools.GetTool(kKTZPreviewerToolPanZoom));
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tools.GetTool(KTZPreviewerToolName(HMFourCC("PTpz"))), tool);
  // Fetching a tool must not select it; only SetCurrentTool below does.
  EXPECT_EQ(tools.currentTool(), kKTZPreviewerToolUnknown);
  tools.SetCurrentTool(KTZPreviewerToolName(HMFourCC("PTpz")), 0);
  EXPECT_EQ(tools.currentTool(), KTZPreviewerToolName(HMFourCC("PTpz")));
}

TEST(PanZoomTool, ZoomCallsGoByTheStopsAndReportEachMagnification) {
  Rig rig;
  ASSERT_TRUE(rig.show());
  rig.controller.setMaxMagnification(1.0f);
  QSignalSpy zooms(rig.tool, &HMPanZoomToolCtrlr::didZoomToMagSignal);
  const float fit = rig.controller.calcFitMag();  // 0.2
  rig.tool->ZoomToMag(1.0f);
  rig.tool->ZoomOut();
  rig.tool->ZoomOut();
  rig.tool->ZoomIn();
  rig.tool->ZoomToMag(0.0f);
  rig.tool->ZoomIn();
  // From 1.0 two steps out give 0.6667 and 0.5, and one step in returns to 0.6667. Zooming to 0 is
  // reported as 0, not as the fitted 0.2, and the next step in goes to 0.25, the first stop above
  // the fit.
  const std::vector<float> expected = {1.0f, 0.6667f, 0.5f, 0.6667f, 0.0f, 0.25f};
  ASSERT_EQ(zooms.count(), int(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(zooms.at(int(i)).at(0).toFloat(), expected[i], 1e-3) << i;
  EXPECT_NEAR(fit, 0.2f, 1e-6);
}

TEST(PanZoomTool, AClickZoomsToOneHundredPercentWhereItLandsAndADragPans) {
  Rig rig;
  ASSERT_TRUE(rig.show());
  const QPoint at(150, 100);
  // Read before the click, while the photo is still fitted: view point (150, 100) at 0.2 lies near
  // photo pixel (750, 500).
  const QPointF under = rig.controller.localToWorld100(at);
  QSignalSpy zooms(rig.tool, &HMPanZoomToolCtrlr::didZoomToMagSignal);
  QTest::mouseClick(&rig.view, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(zooms.count(), 1);
  EXPECT_EQ(rig.controller.magnification(), 1.0f);
  const QPointF now = rig.controller.localToWorld100(at);
  EXPECT_LE((now - under).manhattanLength(), 2.0);

  const QPointF centre = rig.controller.viewCenterRI();
  // Created after the click so that only the drag's changes are counted: two mouse moves and a
  // release must give one signal.
  QSignalSpy settled(&rig.controller, &QVCoreViewController::roiDidChange);
  QTest::mousePress(&rig.view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
  QTest::mouseMove(&rig.view, QPoint(280, 200));
  QTest::mouseMove(&rig.view, QPoint(200, 150));
  QTest::mouseRelease(&rig.view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
  // The photo followed the pointer by (-100, -50): the centre moved the other way.
  EXPECT_NEAR((rig.controller.viewCenterRI().x() - centre.x()) * 3000, 100, 1);
  EXPECT_NEAR((rig.controller.viewCenterRI().y() - centre.y()) * 2000, 50, 1);
  // Still the click's one zoom: releasing after a drag must not count as a click.
  EXPECT_EQ(zooms.count(), 1);
  EXPECT_EQ(settled.count(), 1);

  // Disabled, the tool leaves clicks alone.
  rig.tool->SetEnabled(false);
  // A direct call still works on a disabled tool. It leaves 1.0 for 0, so a click that got through
  // would show as a changed magnification.
  rig.tool->ZoomToMag(0.0f);
  QTest::mouseClick(&rig.view, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(rig.controller.magnification(), 0.0f);
}

TEST(PanZoomTool, TheCursorChangerSetsItsWidgetsCursor) {
  QWidget widget;
  HMCursorChanger cursors;
  cursors.setPanCursor();  // unbound: nothing to change
  cursors.init(&widget);
  cursors.setPanCursor();
  // Qt reports this shape for a cursor made from a pixmap, hence the separate check that the
  // picture is not null.
  EXPECT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
  EXPECT_FALSE(widget.cursor().pixmap().isNull());
  cursors.setZoomInCursor();
  EXPECT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
  EXPECT_FALSE(widget.cursor().pixmap().isNull());
  cursors.setArrowCursor();
  EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace

// The zoom commands: zoom in, out and to a magnification reach the preview; while the current
// tool refuses zoom they leave it as it is, except zoomTo, which zooms whatever the tool.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

#include "CoordImage.h"
#include "HMImageDataProvider.h"
#include "HMRetouchToolCtrlrBase2.h"
#include "HMToolManager.h"
#include "KTZHostTestBase.h"
#include "KTZPreviewerToolName.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVImage.h"

namespace {

// A tool that refuses zoom, as the crop tool does while a grip is held.
class RefusingTool : public HMRetouchToolCtrlrBase2 {
 public:
  bool SupportsZoom() const override { return false; }
};

const KTZPreviewerToolName kRefusing = KTZPreviewerToolName(KTZToolCode("Tzrf"));

// Runs the event loop until the magnification is within 0.01 of mag, or gives false after 10
// seconds. It returns at once when the view is already there, so it cannot show that nothing
// moved.
bool MagReaches(QVCoreViewController& controller, float mag) {
  return QTest::qWaitFor([&] { return std::fabs(controller.effectiveMag() - mag) < 0.01f; }, 10000);
}

TEST(ZoomCommands, AToolThatRefusesZoomKeepsTheViewAsItIsButZoomToStillZooms) {
  layeropssupport::EditOverOneLayerIn<KTZHostTestBase> edit;
  edit.start(QStringLiteral("Base"));
  if (::testing::Test::HasFatalFailure()) return;
  PCToolController* tools = edit.controller->pcToolController();
  ASSERT_NE(tools->localToolManager(), nullptr);
  QVCoreView view;
  QVCoreViewController controller;
  controller.setView(&view);
  view.resize(600, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QVImageRef image = zelktest::MakeCoordImage(3000, 2000);
  QVRef<HMImageDataProvider> provider(new HMImageDataProvider);
  provider->setImage(image);
  provider->setOriginalRect({0, 0, 3000, 2000});
  QVImageRelease(image);
  ASSERT_EQ(controller.setDataProvider(provider.get()), 0);
  tools->setPreviewForTesting(&view);

  // With the usual tool the commands must work first; otherwise the refusals below would pass on a
  // preview that never zooms. The last step leaves the view at 0.25, away from the 1.0 asked for
  // later.
  tools->zoomTo(0.5f);
  ASSERT_TRUE(MagReaches(controller, 0.5f)) << controller.effectiveMag();
  tools->zoomIn();
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller.effectiveMag() > 0.55f; }, 10000));
  tools->setZoomByMag(false, 0.25f);
  ASSERT_TRUE(MagReaches(controller, 0.25f)) << controller.effectiveMag();

  auto* refusing = new RefusingTool;
  ASSERT_EQ(tools->localToolManager()->AddTool(refusing, kRefusing), 0);
  // Drops the test's own reference; the manager's keeps the tool alive for the comparison below.
  refusing->Release();
  tools->localToolManager()->SetCurrentTool(kRefusing, 0);
  ASSERT_EQ(tools->localToolManager()->CurrentTool(), refusing);
  tools->zoomIn();
  tools->zoomOut();
  tools->setZoomByMag(false, 1.0f);
  tools->setZoomByMag(true, 1.0f);
  // Gives a zoom that slipped through time to show before the magnification is read.
  QTest::qWait(200);
  EXPECT_NEAR(controller.effectiveMag(), 0.25f, 0.01f) << "refused";
  // The refusing tool is still current, and the target is the same 1.0 that setZoomByMag was
  // refused.
  tools->zoomTo(1.0f);
  EXPECT_TRUE(MagReaches(controller, 1.0f)) << controller.effectiveMag();

  tools->localToolManager()->RemoveTool(kRefusing);
  // The view is a local destroyed before edit, so the tools must let go of it here.
  tools->setPreviewForTesting(nullptr);
  edit.stop();
}

}  // namespace

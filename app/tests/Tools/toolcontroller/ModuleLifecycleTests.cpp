// The tool controller over a module: the document size presets flag set before initialize
// reaches the crop tool; cleanup gives the tools and the module up and a later initialize sets
// them up afresh; the preview's view controller rests the current tool and lets it work again;
// a switch answers the code handed to the tool manager.
#include <gtest/gtest.h>

#include "FakeModuleCtrlr.h"
#include "HMCropToolCtrlr2.h"
#include "HMToolManager.h"
#include "KTZToolCtrlrBase.h"
#include "PCToolController.h"

namespace {

TEST(ToolControllerModule, TheDocumentSizeFlagSetBeforeInitializeReachesTheCropAndCleanupStartsAfresh) {
  FakeModuleCtrlr module;
  PCToolController tools;
  // The edit module's way: no flag.
  tools.initialize(&module);
  ASSERT_NE(tools.localToolManager(), nullptr);
  EXPECT_FALSE(tools.cropToolController()->GetLoadDocumentSizePresets());
  ASSERT_NE(tools.maskBrushController(), nullptr);
  // Set once initialised, the flag waits for the next set-up.
  tools.setLoadDocumentSizePresets(true);
  tools.initialize(&module);
  EXPECT_FALSE(tools.cropToolController()->GetLoadDocumentSizePresets());
  // The resize module's way: cleanup(true) when it is left, then the flag and initialize again.
  tools.activate();
  tools.cleanup(true);
  EXPECT_EQ(tools.localToolManager(), nullptr);
  EXPECT_EQ(tools.maskBrushController(), nullptr);
  EXPECT_EQ(tools.magicDropperToolController(), nullptr);
  // The view controller's signals reach nothing any more.
  emit module.viewController.disableCurrentToolSignal();
  tools.initialize(&module);
  ASSERT_NE(tools.localToolManager(), nullptr);
  EXPECT_TRUE(tools.cropToolController()->GetLoadDocumentSizePresets());
  EXPECT_NE(tools.maskBrushController(), nullptr);
  tools.activate();
  EXPECT_EQ(tools.localToolManager()->currentTool(), kKTZPreviewerToolPanZoom);
  tools.deactivate();
  tools.cleanup(true);
  // Without a module nothing is set up.
  PCToolController alone;
  alone.initialize(nullptr);
  EXPECT_EQ(alone.localToolManager(), nullptr);
}

TEST(ToolControllerModule, TheViewControllerRestsTheCurrentToolAndLetsItWorkAgain) {
  FakeModuleCtrlr module;
  PCToolController tools;
  tools.initialize(&module);
  tools.activate();
  // A switch answers the code the tool manager was handed.
  EXPECT_EQ(tools.setCurrentTool(PCToolController::kToolMaskBrush, true), KTZToolCode("PTm2"));
  ASSERT_EQ(tools.localToolManager()->currentTool(), KTZToolCode("PTm2"));
  KTZToolCtrlrBase* current = tools.localToolManager()->CurrentTool();
  ASSERT_NE(current, nullptr);
  // The manager shows the current tool only while the pointer is over the preview; it is not.
  emit module.viewController.enableCurrentToolSignal();
  EXPECT_TRUE(current->IsEnabled());
  EXPECT_TRUE(current->IsVisible());
  module.fakeHost.changer.setCrossCursor();
  emit module.viewController.disableCurrentToolSignal();
  EXPECT_FALSE(current->IsEnabled());
  EXPECT_FALSE(current->IsVisible());
  EXPECT_EQ(module.fakeHost.changer.cursor().shape(), Qt::ArrowCursor);
  emit module.viewController.enableCurrentToolSignal();
  EXPECT_TRUE(current->IsEnabled());
  EXPECT_TRUE(current->IsVisible());
  // Both again for another tool, and the pan-and-zoom code for its number.
  EXPECT_EQ(tools.setCurrentTool(PCToolController::kToolPanZoom, true), kKTZPreviewerToolPanZoom);
  current = tools.localToolManager()->CurrentTool();
  ASSERT_NE(current, nullptr);
  emit module.viewController.enableCurrentToolSignal();
  EXPECT_TRUE(current->IsEnabled());
  emit module.viewController.disableCurrentToolSignal();
  EXPECT_FALSE(current->IsEnabled());
  EXPECT_FALSE(current->IsVisible());
  emit module.viewController.enableCurrentToolSignal();
  EXPECT_TRUE(current->IsEnabled());
  EXPECT_TRUE(current->IsVisible());
  tools.deactivate();
  tools.cleanup(true);
}

}  // namespace

// The grid tool as the tool manager makes it: under its code and name, its layer on the manager's
// preview hidden and disabled, kept by the manager (not released on request), its layer off the
// preview when the manager removes it; its lines shown only while enabled and shown.
#include <gtest/gtest.h>

#include "HMGridToolCtrlr.h"
#include "HMGridToolOverlay.h"
#include "HMSettings.h"
#include "HMToolManager.h"
#include "KTZPreviewerToolName.h"
#include "QVCoreViewController.h"
#include "SettingsTestSupport.h"
#include "ToolPreviewSupport.h"
#include "ZelkTestSupport.h"

namespace {

QVCoreViewLayer* GridLayerOn(const QVCoreViewController& controller) {
  for (QVCoreViewLayer* layer : controller.toolLayers())
    if (controller.toolLayerName(layer) == QLatin1String(HMGridToolCtrlr::kLayerName)) return layer;
  return nullptr;
}

TEST(GridTool, TheToolManagerMakesItOnItsPreviewHiddenAndKeepsItUntilRemoved) {
  zelktest::TempHome home{"zelk-gridtool"};
  apptest::SettingsWritesDrained drained;
  apptest::ConfigureEdition();
  toolpreviewsupport::ToolPreview shown(600, 400);
  ASSERT_TRUE(shown.ready);
  HMToolManager tools;
  tools.Init(nullptr);
  tools.setViewController(&shown.controller);
  auto* grid = qobject_cast<HMGridToolCtrlr*>(tools.GetTool(kKTZPreviewerToolGrid));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->objectName(), QStringLiteral("Grid Tool"));
  EXPECT_EQ(grid->Name(), kKTZPreviewerToolGrid);
  EXPECT_FALSE(grid->HasModalState());
  // On the manager's preview under its name, neither enabled nor shown, taking no input.
  QVCoreViewLayer* layer = GridLayerOn(shown.controller);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer, grid->overlay());
  EXPECT_FALSE(layer->visible());
  EXPECT_FALSE(layer->enabled());
  EXPECT_FALSE(grid->IsEnabled() || grid->IsVisible());
  // Enabled and shown with a spacing, it draws its lines; the manager hands out the same tool
  // and does not release it on request.
  grid->setGridSpacing(0.1f);
  grid->SetEnabled(true);
  grid->SetVisible(true);
  EXPECT_TRUE(grid->drawsLines());
  EXPECT_TRUE(layer->visible());
  EXPECT_FALSE(layer->enabled()) << "the lines show; the layer still takes no input";
  EXPECT_EQ(tools.ReleaseToolInstance(kKTZPreviewerToolGrid), -1);
  EXPECT_EQ(tools.GetTool(kKTZPreviewerToolGrid), grid);
  // Another tool made current: the grid is hidden with every tool but that one.
  tools.SetCurrentTool(kKTZPreviewerToolPanZoom, 0);
  EXPECT_FALSE(grid->drawsLines());
  // Removed, its layer leaves the preview.
  EXPECT_EQ(tools.RemoveTool(kKTZPreviewerToolGrid), 0);
  EXPECT_EQ(GridLayerOn(shown.controller), nullptr);
}

}  // namespace

// The local persona's sub-view: a movable column with one Adjustment pane per bundle of the
// adjustment group, the overall pane in adjustment mode whose Add adds one layer of the newer kind,
// and the tools asked for as the first pane comes and the last goes.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QToolButton>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "LAStackPaneOverallSettings.h"
#include "LASubView.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCStackCtrlr.h"
#include "PCView.h"
#include "PaneTestSupport.h"
#include "PersonaTabsHost.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneAdjustmentNew.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStatics.h"
#include "ZarvoPanes.h"

namespace {

class LocalSubViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    controller = QVRef<PCController>(new PCController(undo));
    ASSERT_EQ(
        controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDLocalAdjustments}),
        0);
    doc = panetest::MakeDoc();
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDLocalAdjustments;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    view = dynamic_cast<LASubView*>(
        controller->pcView()->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDLocalAdjustments));
    ASSERT_NE(view, nullptr) << "the local persona has its own sub-view";
    ASSERT_EQ(view->initialize(&overall, &panes, controller.get()), 0);
    view->destroyPanels();
  }
  void TearDown() override {
    view->destroyPanels();
    controller->deactivate(false);
    controller->cleanup(true);
  }
  PersonaTabsHost host;
  KTZUndoStack undo;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  LASubView* view = nullptr;
  ZarvoPanes overall, panes;
};

TEST_F(LocalSubViewTest, AddMakesOneLayerWithItsPaneInAMovableColumn) {
  ASSERT_EQ(view->createPanels(true), 0);
  EXPECT_EQ(view->paneController()->panesCount(), 0);
  EXPECT_TRUE(view->paneController()->panesCanMove());
  EXPECT_TRUE(view->isOverallSettingsSelectable());
  auto* pane = dynamic_cast<LAStackPaneOverallSettings*>(view->overallSettingsPane());
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(pane->addButton()->isHidden());
  EXPECT_TRUE(pane->filtersButton()->isHidden()) << "adjustment mode: no Filters button";
  ASSERT_EQ(pane->addAdjustmentLayer(), 0);
  QVCoreStackGroup* group = controller->pcStackCtrlr()->adjustmentGroup();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->numBundles(), 1);
  EXPECT_EQ(group->bundleAtIndex(0)->classID(), PCModel::kBundleAdjustmentNew);
  // Without the edit view's widgets nothing relays the stack's messages: the column follows the
  // stack when it is reloaded.
  ASSERT_EQ(view->reload(false), 0);
  ASSERT_EQ(view->paneController()->panesCount(), 1);
  EXPECT_NE(dynamic_cast<QVCoreStackPaneAdjustmentNew*>(view->paneController()->paneAtIndex(0)), nullptr);
  // The step takes the layer and its pane away again.
  undo.undo();
  EXPECT_EQ(group->numBundles(), 0);
  ASSERT_EQ(view->reload(false), 0);
  EXPECT_EQ(view->paneController()->panesCount(), 0);
}

TEST_F(LocalSubViewTest, TheLastPaneGoneAsksForPanAndZoom) {
  ASSERT_EQ(view->createPanels(true), 0);
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(controller->pcStackCtrlr()->makeAdjustmentGroup(group), 0);
  QVCoreStackBundle* bundles[2] = {};
  for (QVCoreStackBundle*& b : bundles) {
    ASSERT_EQ(controller->pcStackCtrlr()->createBundleInstance(PCModel::kBundleAdjustmentRaw, b), 0);
    ASSERT_EQ(controller->pcStackCtrlr()->insertBundleAtIndex(group, b, -1), 0);
    ASSERT_EQ(view->createPane(b, -1, true), 0);
  }
  QSignalSpy panZoom(controller->emitter(), &PCEmitter::selectPanAndZoomTool);
  ASSERT_EQ(view->destroyPane(bundles[0]), 0);
  EXPECT_EQ(panZoom.count(), 0) << "one of two gone keeps the tool";
  ASSERT_EQ(view->destroyPane(bundles[1]), 0);
  EXPECT_EQ(panZoom.count(), 1);
  for (QVCoreStackBundle* b : bundles) b->Release();
}

}  // namespace

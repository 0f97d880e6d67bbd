// The noise-reduction persona of the stand-alone edition: its personality record, no left tab
// touched, the develop reset, and a column of exactly one details pane over the photo's develop
// settings, made once and made again after the panels are destroyed.
#include <gtest/gtest.h>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "PersonaTabsHost.h"
#include "KTZPluginInfo.h"
#include "KTZPluginPersonality.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCView.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStatics.h"
#include "XKPersona.h"
#include "XKSubView.h"
#include "ZarvoPanes.h"

namespace {

// Brings up a controller whose one persona is the noise-reduction one, over a test document, and
// takes its sub-view as an XKSubView. The tests start with the panels destroyed and build them
// with createPanels, then compare what the sub-view's pane controller says with what the plain
// container in panes really holds.
class NoiseReductionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    controller = QVRef<PCController>(new PCController(undo));
    ASSERT_EQ(controller->setupPersonas({HMConstants::kQVKTZPluginIDStelvo}), 0);
    doc = panetest::MakeDoc();
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDStelvo;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    view = dynamic_cast<XKSubView*>(PCView::of(controller.get())->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDStelvo));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->initialize(&overall, &panes, controller.get()), 0);
    // Empties the columns first, so that the pane counts in a test come from its own createPanels
    // calls.
    view->destroyPanels();
  }
  void TearDown() override {
    view->destroyPanels();
    controller->deactivate(false);
    controller->cleanup(true);
  }
  // Declared before the controller built on it, and so destroyed after it.
  KTZUndoStack undo;
  PersonaTabsHost host;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  XKSubView* view = nullptr;
  ZarvoPanes overall, panes;
};

}  // namespace

TEST_F(NoiseReductionTest, PersonalityRecordAndTabs) {
  QVRef<XKPersona> persona(new XKPersona());
  KTZPluginInfo info;
  KTZPluginPersonality record;
  persona->info(info, record);
  EXPECT_EQ(record.moduleID, HMConstants::kQVKTZPluginIDProcess);
  EXPECT_EQ(record.personalityID, HMConstants::kQVKTZPluginIDStelvo);
  EXPECT_FLOAT_EQ(record.order, 2.0f);
  EXPECT_EQ(record.shortcutKey, -1);
  EXPECT_FALSE(record.buttonText.isEmpty());
  EXPECT_EQ(record.toolTip, QStringLiteral("Switch to %1 (%2)")
                                .arg(persona->displayName(), record.shortcut.toString(QKeySequence::PortableText)));
  persona->setHost(&host);
  // Anything setHost may have recorded is dropped, so the list holds the calls of updatePresetTabs
  // alone.
  host.calls.clear();
  EXPECT_EQ(persona->updatePresetTabs(), 0);
  // One call in all: the left panel's visibility. A tab shown, hidden or selected would add a
  // second entry.
  ASSERT_EQ(host.calls.size(), 1);
  EXPECT_TRUE(host.calls[0].startsWith("left panel"));
}

TEST_F(NoiseReductionTest, OneDetailsPaneOverTheDevelopSettingsAndNothingElse) {
  EXPECT_TRUE(view->isStelvo());
  EXPECT_TRUE(view->isDevelop());
  EXPECT_TRUE(view->hasGroupID(PCModel::groupClassID(PCModel::kGroupDenoiseAI)));
  EXPECT_FALSE(view->hasGroupID(PCModel::groupClassID(PCModel::kGroupDevelop)));
  // createPanels runs twice with no destroyPanels in between. The second round must find the
  // existing pane and keep both counts at 1, not append another.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(view->createPanels(true), 0);
    EXPECT_TRUE(view->panelsCreated());
    EXPECT_TRUE(overall.panes().isEmpty()) << "no overall-settings pane";
    ASSERT_EQ(view->paneController()->panesCount(), 1) << round;
    // The controller's list and the container's contents are counted separately, so a pane left
    // behind in one of them would show.
    ASSERT_EQ(panes.panes().size(), 1) << round;
    EXPECT_EQ(view->paneController()->paneTitles(), QStringList{"Details"});
    QVCoreStackPane* details = view->paneController()->paneWithBundleClassID(PCModel::kBundleDetails);
    ASSERT_NE(details, nullptr);
    // The details pane has no bundle of its own: it edits the bundle that holds the photo's colour
    // and tone settings.
    EXPECT_EQ(details->bundle(), controller->pcStackCtrlr()->colorToneBundle());
    EXPECT_FALSE(view->paneController()->panesCanMove());
  }
  // After the panels are destroyed the column is filled again with one details pane, bound.
  view->destroyPanels();
  EXPECT_FALSE(view->panelsCreated());
  ASSERT_EQ(view->createPanels(true), 0);
  EXPECT_EQ(view->paneController()->panesCount(), 1);
  EXPECT_EQ(panes.panes().size(), 1);
  // Looked up afresh, as the pointer from the loop belongs to the column that destroyPanels took
  // down.
  QVCoreStackPane* details = view->paneController()->paneWithBundleClassID(PCModel::kBundleDetails);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->bundle(), controller->pcStackCtrlr()->colorToneBundle());
}

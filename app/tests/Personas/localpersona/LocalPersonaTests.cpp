// The local persona's sub-view: a movable column with one Adjustment pane per bundle of the
// adjustment group, the overall pane in adjustment mode whose Add adds one layer of the newer kind
// and whose popup adds one masked by the quick mask's choice, and the tools asked for as the first
// pane comes and the last goes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <random>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "LAStackPaneOverallSettings.h"
#include "LASubView.h"
#include "PCAIQuickMaskCategoryViewCtrlr.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCView.h"
#include "PaneTestSupport.h"
#include "PersonaTabsHost.h"
#include "QVAIQuickMask.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneAdjustmentNew.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStatics.h"
#include "ZarvoPanes.h"

namespace {

// The categories and paint out of a bundle's stored colour mask (none without one).
QVCoreStackMaskBundleColor StoredColor(const QVCoreStackBundle* bundle) {
  // A null bundle, or one without a mask group, skips the colorBundle call, and the
  // default-constructed colour goes back as it is. Callers can therefore ask for kind() without
  // checking for a mask first.
  QVCoreStackMaskBundleColor color;
  if (bundle && bundle->maskGroup()) bundle->maskGroup()->colorBundle(color);
  return color;
}

class LocalSubViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    controller = QVRef<PCController>(new PCController(undo));
    ASSERT_EQ(
        controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDLocalAdjustments}),
        0);
    doc = panetest::MakeDoc();
    // Both personas are set up above; the run info decides which of them the activation starts in.
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDLocalAdjustments;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    // The cast gives null for a sub-view of another class as well as for a missing one, so the
    // check below covers both.
    view = dynamic_cast<LASubView*>(
        PCView::of(controller.get())->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDLocalAdjustments));
    ASSERT_NE(view, nullptr) << "the local persona has its own sub-view";
    ASSERT_EQ(view->initialize(&overall, &panes, controller.get()), 0);
    // Clears whatever activation and initialization may have put into the columns, so that a
    // test's own createPanels call does the building it checks.
    view->destroyPanels();
  }
  void TearDown() override {
    // The panels go while the controller is still active; deactivation and cleanup follow in that
    // order.
    view->destroyPanels();
    controller->deactivate(false);
    controller->cleanup(true);
  }
  PersonaTabsHost host;
  // Members are destroyed in reverse order, so the undo stack, declared before the controller that
  // is built on it, outlives that controller.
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
  // The group pointer is kept across the undo further down. The step empties the group but leaves
  // it in place, so numBundles can be read through the same pointer, first as 1 and then as 0.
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

// Two panes are destroyed one after the other, with the spy attached once both exist. The count is
// 0 after the first and 1 after the second, which ties the request to the column becoming empty
// and not to a pane closing.
TEST_F(LocalSubViewTest, TheLastPaneGoneAsksForPanAndZoom) {
  ASSERT_EQ(view->createPanels(true), 0);
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(controller->pcStackCtrlr()->makeAdjustmentGroup(group), 0);
  QVCoreStackBundle* bundles[2] = {};
  // The loop variable is a reference to the array slot, so the out parameter of
  // createBundleInstance fills bundles itself. The same pointers then name the panes to destroy.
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
  // Gives back the references that createBundleInstance handed out. This comes last because
  // destroyPane still needs the bundles as keys.
  for (QVCoreStackBundle* b : bundles) b->Release();
}

// Size of the painted photo and of the document's canvas. As both are the same, pixel x, y of a
// mask can be compared with pixel x, y of the photo without scaling.
constexpr int kW = 240, kH = 160;

// Where the ground starts in column x of the photo below.
int LocalGroundTop(int x) { return 64 + int(std::lround(10.0 * std::sin(x / 13.0))); }

// A blue gradient sky over brown ground with grain.
QImage LocalSkyOverGround() {
  QImage picture(kW, kH, QImage::Format_RGB32);
  // The fixed seed paints the same grain on each run of a build, so the measured mask accuracy
  // does not vary from run to run because of the picture.
  std::mt19937 noise(5);
  std::uniform_int_distribution<int> grain(-12, 12);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Drawn for sky pixels too, although the ground alone uses it, so the random sequence does
      // not depend on where the horizon lies. The ground's red, for example, stays between 98 and
      // 122.
      const int g = grain(noise);
      // The horizon wavers between rows 54 and 74. Sky rows thus end at 73 at the latest, where
      // red is 70 + 36 = 106 and green 120 + 36 = 156, well inside a byte. Blue is 230 in the sky
      // and at most 67 in the ground, which keeps the two clearly apart.
      picture.setPixel(x, y,
                       y < LocalGroundTop(x) ? qRgb(70 + y / 2, 120 + y / 2, 230) : qRgb(110 + g, 80 + g, 55 + g));
    }
  return picture;
}

// The share of a mask's pixels at half strength that agree with the truth.
double LocalAccuracy(const QImage& mask, const std::function<bool(int, int)>& truth) {
  // Counts the pixels where both sides say the same, whether inside or outside. The scan line is
  // read as one byte per pixel, so the mask must be an 8-bit image.
  int right = 0;
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) right += (mask.constScanLine(y)[x] >= 128) == truth(x, y);
  // For a 240 by 160 mask, a share of 0.95 means that at least 36480 of the 38400 pixels agree. An
  // empty mask gives 0 divided by 0, which is not a number and fails a >= check.
  return double(right) / (double(mask.width()) * mask.height());
}

// The local column over a photo of sky and ground, its overall pane shown once.
class LocalAddPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    HMSettings::sharedInstance()->setShowQvPhotoCreationWarning(false);
    controller = QVRef<PCController>(new PCController(undo));
    ASSERT_EQ(
        controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDLocalAdjustments}),
        0);
    doc = QVRef<PCStackDocCtrlr>(new PCStackDocCtrlr());
    doc->setCanvasRect100(_QVRectF{0, 0, kW, kH});
    KTZRunInfo run;
    run.personalityID = HMConstants::kQVKTZPluginIDLocalAdjustments;
    ASSERT_EQ(controller->activate(&host, run, nullptr, false, doc.get(), false), 0);
    const QString path = dir.filePath("landscape.png");
    ASSERT_TRUE(LocalSkyOverGround().save(path, "PNG"));
    ASSERT_EQ(controller->insertLayerFiles(-1, {path}), 0);
    // The photo's layer must own the stack the controller edits; otherwise Group() and Bundles()
    // would look at another stack than the one the photo belongs to.
    ASSERT_TRUE(doc->targetLayer() && doc->targetLayer()->stackCtrlr() == controller->pcStackCtrlr());
    view = dynamic_cast<LASubView*>(
        PCView::of(controller.get())->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDLocalAdjustments));
    ASSERT_NE(view, nullptr);
    // Taken after the photo went in and before a pane exists. A step pushed while the panels are
    // built or shown would therefore upset the counts in the tests.
    first = undo.count();
    ASSERT_EQ(view->initialize(&overall, &panes, controller.get()), 0);
    view->destroyPanels();
    ASSERT_EQ(view->createPanels(true), 0);
    pane = dynamic_cast<LAStackPaneOverallSettings*>(view->overallSettingsPane());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->picker(), nullptr) << "no picker before the first show";
    // The picker and the button's menu are made by this first show, so the menu can be fetched
    // only after it.
    pane->show();
    ASSERT_NE(pane->picker(), nullptr);
    menu = pane->addButton()->menu();
    ASSERT_NE(menu, nullptr) << "the add button pops up the picker";
    EXPECT_EQ(pane->addButton()->popupMode(), QToolButton::MenuButtonPopup);
  }
  void TearDown() override {
    // The pane is hidden while its panels still exist.
    if (pane) pane->hide();
    view->destroyPanels();
    controller->deactivate(false);
    controller->cleanup(true);
  }
  QVCoreStackGroup* Group() const { return controller->pcStackCtrlr()->adjustmentGroup(); }
  // The stack may have no adjustment group yet; that counts as zero layers, so a test can expect 0
  // before anything was added.
  int Bundles() const { return Group() ? Group()->numBundles() : 0; }
  // Opens the popup, ticks the named box unless it is ticked and adds.
  void Choose(const char* box) {
    // QMenu::popup returns at once, unlike exec, so the lines below can click inside the open
    // menu.
    menu->popup(pane->addButton()->mapToGlobal(QPoint(0, pane->addButton()->height())));
    auto* choice = menu->findChild<QCheckBox*>(box);
    // A failed ASSERT leaves this helper and not the test that called it; the caller's own checks
    // on steps and layers run on.
    ASSERT_NE(choice, nullptr) << box;
    // A click toggles the box, so clicking one that is already ticked would take the choice away.
    if (!choice->isChecked()) choice->click();
    auto* add = menu->findChild<QPushButton*>("quickMaskApply");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), "Add Adjustment");
    add->click();
  }

  // Declared first and so destroyed last: the photo's file stays on disk until the controller and
  // the document are gone.
  QTemporaryDir dir;
  PersonaTabsHost host;
  KTZUndoStack undo;
  QVRef<PCController> controller;
  QVRef<PCStackDocCtrlr> doc;
  LASubView* view = nullptr;
  ZarvoPanes overall, panes;
  LAStackPaneOverallSettings* pane = nullptr;
  QMenu* menu = nullptr;
  int first = 0;  // the steps before the test's: the photo's layer
};

TEST_F(LocalAddPopupTest, APlainClickAddsOneLayerOfTheStacksKindEvenAfterAnotherShow) {
  PCAIQuickMaskCategoryViewCtrlr* picker = pane->picker();
  // The second show passes through the code that made the picker. If the button were connected
  // again there, a single click below would add two layers.
  pane->hide();
  pane->show();
  EXPECT_EQ(pane->picker(), picker) << "a later show makes no second picker";
  EXPECT_EQ(pane->addButton()->menu(), menu);
  const QString proposed = controller->pcStackCtrlr()->newAdjustmentBundleID();
  for (int clicks = 1; clicks <= 2; ++clicks) {
    pane->addButton()->click();
    ASSERT_EQ(Bundles(), clicks) << "one layer a click: the button is connected once";
    EXPECT_EQ(undo.count(), first + clicks);
    // text() counts from 0. With one earlier step, the first click's step is number 2 and has
    // index 1 + 1 - 1 = 1.
    EXPECT_EQ(undo.text(first + clicks - 1), "Add Adjustment");
    EXPECT_EQ(Group()->bundleAtIndex(0)->classID(), proposed);
  }
  EXPECT_EQ(controller->quickMaskProgressRuns(), 0) << "a plain add never analyses the photo";
}

TEST_F(LocalAddPopupTest, APopupChoiceAddsOneMaskedLayerAsTheTarget) {
  // The same horizon function that painted the photo serves as the truth for the sky's mask.
  const auto sky = [](int x, int y) { return y < LocalGroundTop(x); };
  const struct {
    const char* box;
    QVCoreStackMaskBundleColor::Kind kind;
    std::function<bool(int, int)> truth;
    uint64_t categories;
  } cases[] = {{"quickMaskAll", QVCoreStackMaskBundleColor::Kind::kWhite, {}, 0},
               {"quickMaskNone", QVCoreStackMaskBundleColor::Kind::kBlack, {}, 0},
               {"quickMaskCategorySky", QVCoreStackMaskBundleColor::Kind::kPixels, sky,
                QVAIQuickMask::bit(QVAIQuickMask::kCategorySky)}};
  int steps = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    Choose(c.box);
    ASSERT_EQ(undo.count(), first + ++steps) << "one step a choice";
    EXPECT_EQ(undo.text(first + steps - 1), "Add Adjustment");
    ASSERT_EQ(Bundles(), steps);
    QVCoreStackBundle* target = controller->pcStackCtrlr()->targetBundle();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->classID(), PCModel::kBundleAdjustmentNew);
    EXPECT_EQ(QVCoreStackGroupFromBundle(target), Group()) << "the new layer is the target";
    ASSERT_TRUE(target->maskGroup());
    ASSERT_EQ(StoredColor(target).kind(), c.kind) << "a colour mask: white, black or the category's pixels";
    // An empty std::function converts to false, so the all-white and all-black masks are checked
    // by kind alone and the pixels are compared just for the sky.
    if (c.truth) EXPECT_GE(LocalAccuracy(target->maskGroup()->pixels(), c.truth), 0.95);
    EXPECT_EQ(StoredColor(target).aiQuickMaskCategoryBits(), c.categories);
    EXPECT_FALSE(controller->pcStackCtrlr()->hasAIQuickMaskOverlay()) << "the overlay ends with the choice";
  }
  EXPECT_EQ(controller->quickMaskProgressRuns(), 2) << "the photo analysed once, the sky refined once";
  // The steps take the layers away again, one each.
  undo.undo();
  EXPECT_EQ(Bundles(), steps - 1);
}

TEST_F(LocalAddPopupTest, AChoiceWhoseMaskCannotBeMadeInsertsNothing) {
  QVAIQuickMask* mask = nullptr;
  // The quick mask is made up front, so the cancellation set next is left to meet the sky's
  // refinement inside Choose.
  ASSERT_EQ(controller->makeTargetQuickMask(mask), 0);
  // The flag is used up by one refinement: the retry below succeeds although nothing resets it.
  controller->setCancelNextQuickMaskRefineForTest(true);
  Choose("quickMaskCategorySky");
  EXPECT_EQ(undo.count(), first);
  EXPECT_EQ(Bundles(), 0);
  // The same choice not cancelled: one layer.
  EXPECT_EQ(pane->addAdjustmentFromPicker(), 0) << "the sky still ticked";
  EXPECT_EQ(Bundles(), 1);
}

}  // namespace

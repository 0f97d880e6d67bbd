// The overall-settings pane: its controls enabled only while the column holds panes, the master
// opacity bound to the overall-settings bundle with one undo step per settled change (a drag, a
// change made outside the pane), the blending and masking toggles excluding one another, and the
// first show of a pane without its own bundle.
#include <gtest/gtest.h>

#include <QSlider>
#include <QToolButton>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackOptionsWidget.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneEmpty.h"
#include "QVCoreStackPaneOverallSettings.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoPanes.h"
#include "ZarvoResetToolButton.h"

using panetest::Key;

namespace {

// Binds the overall-settings pane to a real stack and checks what its controls do to the bundle
// and the undo stack. The fixture makes an effects group with one curves bundle, the
// overall-settings bundle, and a pane registry whose column starts empty. Each test decides
// whether to create the curves pane, which is what enables the controls, and then initializes the
// pane with the full parameters or with a reduced set. The results are read back from the bundle,
// so a slider that moved without storing its value would be noticed.
class OverallSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
    ASSERT_EQ(stack->createBundleInstance("curves", curves), 0);
    ASSERT_EQ(stack->insertBundleAtIndex(effects, curves, -1), 0);
    // The group holds the bundle from here on, so curves is a borrowed pointer that lasts as long
    // as the stack keeps it.
    curves->Release();
    ASSERT_EQ(stack->makeOverallSettingsBundle(overall), 0);
    ASSERT_NE(overall, nullptr);
    registry = QVRef<QVCoreStackPaneCtrlr>(new QVCoreStackPaneCtrlr());
    registry->mStackCtrlr = stack;
    registry->mUndoStack = &undo;
    registry->mGroupID = "effects";
    registry->mPanes = &column;
    // Only tells the registry how to make a pane for "curves"; the column stays empty until a test
    // calls createPane().
    registry->registerPane("curves", createPaneInstance<QVCoreStackPaneEmpty>, true, true);
  }
  // The full set of parameters: all four flags on and the overall bundle bound. The last test
  // fills in its own smaller set instead.
  _QVCoreStackPaneOverallSettingsParams Effects() {
    _QVCoreStackPaneOverallSettingsParams params;
    params.filtersMode = params.maskingButtonShown = params.ownBundle = params.filterButtonShown = true;
    params.undoStack = &undo;
    params.paneRegistry = registry.get();
    params.bundle = overall;
    params.stackCtrlr = stack;
    return params;
  }
  ZarvoHSliderEditWidget* Opacity() const {
    return pane.findChild<ZarvoHSliderEditWidget*>("blendingOptionsOpacitySlider");
  }
  // Read from the bundle and not from the slider, so it shows what was really stored.
  float MasterOpacity() const {
    return overall->stackItemWithClassID("blending_options")->paramFloat(Key("BlendingOptionsOpacity"));
  }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackGroup* effects = nullptr;
  QVCoreStackBundle* curves = nullptr;
  QVCoreStackBundle* overall = nullptr;
  // undo and column are declared before the registry and the pane that are given their addresses,
  // so they are destroyed after them.
  KTZUndoStack undo;
  ZarvoPanes column;
  QVRef<QVCoreStackPaneCtrlr> registry;
  QVCoreStackPaneOverallSettings pane;
};

TEST_F(OverallSettingsTest, ARegistryWithoutPanesKeepsOnlyAddingEnabled) {
  ASSERT_EQ(pane.initialize(Effects()), 0);
  ASSERT_NE(Opacity(), nullptr);
  EXPECT_EQ(Opacity()->parentWidget(), pane.opacityRow()) << "the opacity stands in its own row";
  EXPECT_EQ(Opacity()->toolTip(), "Adjusts the opacity of the combined filter stack");
  // With an empty column there is nothing to reset, blend, mask or save, so these are off while
  // the two ways of adding a filter stay on.
  for (QWidget* off : std::initializer_list<QWidget*>{pane.resetButton(), pane.blendingButton(), pane.maskingButton(),
                                                      pane.savePresetButton(), pane.opacityRow(), pane.optionsWidget()})
    EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
  EXPECT_TRUE(pane.filtersButton()->isEnabled());
  EXPECT_TRUE(pane.addButton()->isEnabled());
  EXPECT_EQ(pane.filtersButton()->text(), "Add Filter");
  ASSERT_EQ(registry->createPane(curves, -1, true), 0);
  // Called by hand after the column gained a pane, so the controls are judged again.
  pane.enableDisableControls();
  EXPECT_TRUE(pane.opacityRow()->isEnabled());
  EXPECT_TRUE(pane.resetButton()->isEnabled());
}

TEST_F(OverallSettingsTest, AnOpacityDragIsOneUndoStepOnTheOverallBundle) {
  // The column gets its pane before initialize(), so the slider is already enabled when the drag
  // starts.
  ASSERT_EQ(registry->createPane(curves, -1, true), 0);
  ASSERT_EQ(pane.initialize(Effects()), 0);
  ZarvoHSliderEditWidget* opacity = Opacity();
  ASSERT_NE(opacity, nullptr);
  EXPECT_EQ(opacity->value(), 100) << "the bundle's 1.0 shown as a whole percentage";
  opacity->slider()->setSliderDown(true);
  // Six values from 90 down to 40 pass between press and release, and they must leave a single
  // step.
  for (int value = 90; value >= 40; value -= 10) opacity->slider()->setValue(value);
  opacity->slider()->setSliderDown(false);
  EXPECT_FLOAT_EQ(MasterOpacity(), 0.4f);
  EXPECT_EQ(undo.count(), 1);
  undo.undo();
  // Back to the 1.0 from before the press, with none of the values in between.
  EXPECT_FLOAT_EQ(MasterOpacity(), 1.0f);
  undo.redo();
  EXPECT_FLOAT_EQ(MasterOpacity(), 0.4f);
  // The curves bundle's own opacity is not the master's.
  EXPECT_FLOAT_EQ(curves->stackItemWithClassID("blending_options")->paramFloat(Key("BlendingOptionsOpacity")), 1.0f);
}

TEST_F(OverallSettingsTest, AChangeMadeOutsideThePaneIsOneStepFromItsOldValue) {
  ASSERT_EQ(registry->createPane(curves, -1, true), 0);
  ASSERT_EQ(pane.initialize(Effects()), 0);
  // The first number is the old value and the second the new one. The bundle still holds 1.0 here,
  // yet the undo gives 0.4, so the step keeps the old value it was told and does not read the
  // bundle.
  pane.newMasterOpacityUndo(0.4f, 0.7f);
  EXPECT_FLOAT_EQ(MasterOpacity(), 0.7f);
  EXPECT_EQ(Opacity()->value(), 70);
  ASSERT_EQ(undo.count(), 1);
  undo.undo();
  EXPECT_FLOAT_EQ(MasterOpacity(), 0.4f);
}

TEST_F(OverallSettingsTest, TheTogglesExcludeOneAnotherAndShowTheirBlocks) {
  ASSERT_EQ(registry->createPane(curves, -1, true), 0);
  ASSERT_EQ(pane.initialize(Effects()), 0);
  // isVisible() is false for a child of a window that is not shown, so the pane has to be on
  // screen before the blocks are checked.
  pane.show();
  QVCoreStackOptionsWidget* options = pane.optionsWidget();
  QWidget* mode = options->findChild<QWidget*>("blendingOptionsBlendingComboBox");
  ASSERT_NE(mode, nullptr);
  EXPECT_FALSE(mode->isVisible()) << "the blending block starts hidden";
  EXPECT_TRUE(Opacity()->isVisible());
  // The overall bundle's mask keeps painted pixels: its toggle shows the masking block alone.
  QWidget* masking = options->findChild<QWidget*>("maskingOptions");
  ASSERT_NE(masking, nullptr);
  ASSERT_TRUE(pane.maskingButton()->isVisible());
  EXPECT_FALSE(masking->isVisible()) << "the masking block starts hidden";
  pane.maskingButton()->click();
  EXPECT_TRUE(masking->isVisible());
  EXPECT_FALSE(mode->isVisible());
  // A second click on a checked toggle unchecks it and hides its block, so both toggles may be off
  // at once.
  pane.maskingButton()->click();
  EXPECT_FALSE(masking->isVisible());
  pane.blendingButton()->click();
  EXPECT_TRUE(mode->isVisible());
  // Setting the masking toggle from code leaves the blending toggle checked. The first click below
  // therefore turns blending off and the second turns it on again, which must leave masking
  // unchecked.
  pane.maskingButton()->setChecked(true);
  pane.blendingButton()->click();
  pane.blendingButton()->click();
  EXPECT_TRUE(pane.blendingButton()->isChecked());
  EXPECT_FALSE(pane.maskingButton()->isChecked()) << "checking one unchecks the other";
  pane.blendingButton()->click();
  EXPECT_FALSE(mode->isVisible());
}

TEST_F(OverallSettingsTest, WithoutItsOwnBundleTheFirstShowTakesTheOpacityAway) {
  // The bundle, the stack controller and the other flags keep their defaults; filtersMode alone is
  // switched on.
  _QVCoreStackPaneOverallSettingsParams develop;
  develop.filtersMode = true;
  develop.undoStack = &undo;
  develop.paneRegistry = registry.get();
  ASSERT_EQ(pane.initialize(develop), 0);
  pane.show();
  EXPECT_FALSE(pane.opacityRow()->isVisible());
  EXPECT_FALSE(pane.blendingButton()->isVisible());
  // Without an own bundle no options widget is made, so callers must expect null here.
  EXPECT_EQ(pane.optionsWidget(), nullptr);
  EXPECT_FALSE(pane.filtersButton()->isVisible()) << "filters mode without the Filters button";
  EXPECT_FALSE(pane.addButton()->isVisible());
  // This shows that the pane really is on screen, so the false results above come from the
  // controls being hidden themselves.
  EXPECT_TRUE(pane.resetButton()->isVisible());
  pane.setResetButtonTooltip("Develop");
  // The setter takes the bare name and the pane puts "Reset" in front of it.
  EXPECT_EQ(pane.resetButtonTooltip(), "Reset Develop");
}

}  // namespace

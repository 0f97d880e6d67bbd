// The filter pane's header: the switch and delete a bundle allows, the on/off, delete, reset and
// rename steps on the undo stack, and the header's widgets.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"

using panetest::Key;
using panetest::TablePane;

namespace {

// One slider row named "s", bound to ToneEnhancerContrast on the raw decode item. Tests that pass
// this table can find the slider by that name and watch the parameter it stands for.
const char* const kTable = R"([
  {"widget":"s","label":"l","text":"Contrast","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"Automatic"}])";

// Builds a fresh document, stack, effects group and undo stack for each test. A test adds or picks
// a bundle, wraps it in a pane through Pane(), drives the header and then compares the undo count
// with the state of the bundle.
class PaneHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  }
  // The default table "[]" gives a pane with no rows, enough for tests that look at the header
  // alone.
  QVRef<TablePane> Pane(QVCoreStackBundle* bundle, const char* table = "[]") {
    QVRef<TablePane> pane(new TablePane(QByteArray(table)));
    _QVCoreStackPaneParams params;
    params.bundle = bundle;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and so
    // need a void function.
    EXPECT_EQ(pane->initialize(params), 0);
    return pane;
  }
  QVCoreStackBundle* AddCurves() {
    QVCoreStackBundle* bundle = nullptr;
    EXPECT_EQ(stack->createBundleInstance("curves", bundle), 0);
    EXPECT_EQ(stack->insertBundleAtIndex(effects, bundle, -1), 0);
    // The creation reference is given up once the group holds the bundle, so the pointer returned
    // is borrowed from the group.
    bundle->Release();
    return bundle;
  }
  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackGroup* effects = nullptr;
  KTZUndoStack undo;
};

TEST_F(PaneHeaderTest, AFixedBundleThatCannotBeSwitchedOffHasNoSwitchNorDelete) {
  QVCoreStackGroup* overall = stack->groupWithClassID(QStringLiteral("overall_settings"));
  ASSERT_NE(overall, nullptr);
  QVCoreStackBundle* bundle = overall->bundleAtIndex(0);
  ASSERT_TRUE(bundle->fixed());
  ASSERT_FALSE(bundle->canDisable());
  QVRef<TablePane> pane = Pane(bundle);
  EXPECT_FALSE(pane->onOffVisible());
  QWidget* right = pane->rightWidget();
  ASSERT_NE(right, nullptr);
  // The header widget is never shown, so isVisible() would be false for any child. isVisibleTo()
  // tells whether the button would appear if the header did.
  EXPECT_FALSE(right->findChild<QToolButton*>("paneDeleteButton")->isVisibleTo(right));
  // The slot is called directly, past the hidden button: it has to refuse a fixed bundle by
  // itself.
  pane->onDeleteClicked();
  EXPECT_EQ(undo.count(), 0);
  EXPECT_EQ(overall->numBundles(), 1);
  // The header widget belongs to the caller, who deletes it.
  delete right;
}

TEST_F(PaneHeaderTest, DeleteIsOneStep) {
  QVCoreStackBundle* curves = AddCurves();
  QVRef<TablePane> pane = Pane(curves);
  EXPECT_TRUE(pane->onOffVisible());
  pane->onDeleteClicked();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(effects->numBundles(), 0);
  undo.undo();
  EXPECT_EQ(effects->numBundles(), 1);
}

TEST_F(PaneHeaderTest, ResetIsOneStepAndRightWidgetConnectsItOnce) {
  QVRef<TablePane> pane = Pane(stack->colorToneBundle(), kTable);
  QVCoreStackItem* raw = stack->colorToneBundle()->stackItemAtIndex(0);
  // Set straight on the item, so the undo stack is still empty when reset is clicked.
  raw->setParamFloat(Key("ToneEnhancerContrast"), 0.5f);
  QWidget* first = pane->rightWidget();
  // Asking twice makes two widgets on the same pane. A reset connected again on the second call
  // would run twice for one click.
  QWidget* second = pane->rightWidget();
  auto* reset = second->findChild<QToolButton*>("paneResetButton");
  ASSERT_NE(reset, nullptr);
  reset->click();
  ASSERT_EQ(undo.count(), 1);  // one step, however often the header was asked for
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("ToneEnhancerContrast")), 0.0f);
  undo.undo();
  EXPECT_FLOAT_EQ(raw->paramFloat(Key("ToneEnhancerContrast")), 0.5f);
  delete first;
  delete second;
}

TEST_F(PaneHeaderTest, SwitchingOffIsOneStepOrNoneWhenThePaneSaysSo) {
  QVRef<TablePane> pane = Pane(stack->colorToneBundle(), kTable);
  QVCoreStackBundle* tone = stack->colorToneBundle();
  auto* slider = pane->findChild<ZarvoHSliderEditWidgetBase*>("s");
  pane->setOnOffChecked(false);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_FALSE(tone->enabled());
  EXPECT_FALSE(slider->isEnabled());
  undo.undo();
  EXPECT_TRUE(tone->enabled());
  // The undone step still counts, which is why the count stays at 1 below. The three switches
  // change the bundle and the slider but add nothing to it.
  pane->setUndoOnOffChanges(false);
  pane->setOnOffChecked(false);
  pane->setOnOffChecked(true);
  pane->setOnOffChecked(false);
  EXPECT_EQ(undo.count(), 1);
  EXPECT_FALSE(tone->enabled());
  EXPECT_FALSE(slider->isEnabled());
}

TEST_F(PaneHeaderTest, RenamingIsOneStepAndTheDefaultNameClearsIt) {
  QVCoreStackBundle* curves = AddCurves();
  curves->setBundleName("Curves");
  QVRef<TablePane> pane = Pane(curves);
  pane->setHeaderNameFromBundleInfo("Curves", true);
  ASSERT_TRUE(pane->headerNameEditable());
  QLineEdit* name = pane->headerNameEdit();
  // The name already shown: no step.
  name->setText("Curves");
  // QLineEdit does not send editingFinished from setText(), so the test sends it as Enter or a
  // loss of focus would.
  emit name->editingFinished();
  EXPECT_EQ(undo.count(), 0);
  name->setText("Warm curve");
  emit name->editingFinished();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Name Changed from Curves to Warm curve");
  EXPECT_EQ(curves->userName(), "Warm curve");
  EXPECT_EQ(pane->headerName(), "Warm curve");
  // The default name back: the user's name goes, still one step.
  name->setText("Curves");
  emit name->editingFinished();
  ASSERT_EQ(undo.count(), 2);
  // An empty user name stands for the default, so typing "Curves" stores nothing instead of a copy
  // of the default.
  EXPECT_TRUE(curves->userName().isEmpty());
  undo.undo();
  EXPECT_EQ(curves->userName(), "Warm curve");
  undo.undo();
  EXPECT_TRUE(curves->userName().isEmpty());
}

TEST_F(PaneHeaderTest, APaneWithoutMaskingOptionsOrThumbnailHasNoLeftWidget) {
  QVRef<TablePane> pane = Pane(stack->colorToneBundle(), kTable);
  // The colour tone bundle does not support a mask, unlike a curves bundle, whose pane does get a
  // left widget.
  EXPECT_EQ(pane->leftWidget(), nullptr);
}

}  // namespace

// The filter pane's value handlers: live steps written and previewed, one undo step per settled
// gesture named after its control, the caption's reset and press-and-hold, check boxes, combos.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackListener.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVQtCF.h"

using panetest::Key;
using panetest::TablePane;

namespace {

// Counts the renders the document is asked for.
class RenderCounter : public QVCoreStackListener {
 public:
  // A final change counts as settled, any other as live; the conditional picks the counter, and
  // the increment applies to the one picked.
  void stackDidChange(bool final) override { (final ? settled : live)++; }
  int live = 0;
  int settled = 0;
};

// Rows tie a widget and its caption, found by object name, to one parameter of a stack item. With
// two decimals the exposure slider works in hundredths, so position 150 stands for 1.50.
const char* const kTable = R"([
  {"widget":"exposure","label":"exposureLabel","text":"Exposure:","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerExposure","item_type":"sliderFloat","range":"Automatic","decimals":2},
  {"widget":"contrast","label":"contrastLabel","text":"Contrast","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"Automatic"},
  {"widget":"foo","label":"fooLabel","text":"Foo:","stack_item":"QVCoreFilterRAWDecodeStage2","key":"RAWDecodeHighlightRecoveryV2Key","item_type":"checkbox"},
  {"widget":"wb","label":"wbLabel","text":"White Balance:","items":["As Shot","Auto","Daylight"],"stack_item":"QVCoreStackBundleColorTone","key":"WhiteBalance","item_type":"combo"},
  {"widget":"profile","label":"profileLabel","text":"Profile","items":["Standard","Vivid"],"stack_item":"QVCoreStackBundleColorTone","key":"CameraProfile","item_type":"combo","item_value_type":"string"}
])";

// Declaration order matters here: members die in reverse, so the fixture drops its pane reference
// before the undo stack and the document that the pane was given.
class PaneUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    tone = stack->colorToneBundle();
    // The exposure, contrast and check box rows write to this item, the bundle's first; the combos
    // write to the bundle's own state item.
    raw = tone->stackItemAtIndex(0);
    doc->addListener(&renders);
    pane = QVRef<TablePane>(new TablePane(QByteArray(kTable)));
    _QVCoreStackPaneParams params;
    params.bundle = tone;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    // A fatal failure here makes googletest skip the test body, so the tests can use the widgets
    // looked up below without running on a pane that failed to initialize.
    ASSERT_EQ(pane->initialize(params), 0);
    exposure = pane->findChild<ZarvoHSliderEditWidgetBase*>("exposure");
    contrast = pane->findChild<ZarvoHSliderEditWidgetBase*>("contrast");
  }
  // The document was given a plain pointer to the counter, and the counter is destroyed before the
  // document reference, so it has to be unregistered first.
  void TearDown() override { doc->removeListener(&renders); }
  // Reads the stored parameter rather than the slider, so a test can tell a written value from one
  // that is merely displayed.
  float Exposure() const { return raw->paramFloat(Key("ToneEnhancerExposure")); }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleColorTone* tone = nullptr;
  QVCoreStackItem* raw = nullptr;
  RenderCounter renders;
  KTZUndoStack undo;
  QVRef<TablePane> pane;
  ZarvoHSliderEditWidgetBase* exposure = nullptr;
  ZarvoHSliderEditWidgetBase* contrast = nullptr;
};

TEST_F(PaneUndoTest, ADragIsLivePreviewsAndOneUndoStep) {
  // The drag as the slider reports it: pressed, ten moves, released.
  exposure->slider()->setSliderDown(true);
  // Step 1 puts the slider at 15 and the parameter at 0.15; step 10 ends at 150 and 1.5. The
  // parameter follows while the button is still down.
  for (int step = 1; step <= 10; ++step) {
    exposure->slider()->setValue(step * 15);
    EXPECT_FLOAT_EQ(Exposure(), step * 0.15f) << step;
    EXPECT_TRUE(stack->liveUpdate());
  }
  // Ten moves ask for ten live renders, yet nothing reaches the undo stack before the release.
  EXPECT_EQ(renders.live, 10);
  EXPECT_EQ(undo.count(), 0);
  exposure->slider()->setSliderDown(false);
  EXPECT_FALSE(stack->liveUpdate());
  EXPECT_FLOAT_EQ(Exposure(), 1.5f);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Exposure 1.50");  // the caption without its colon, the number as shown
  // One undo crosses the whole drag, back to the 0.0 from before the press and not to 1.35, the
  // last live value before the final one.
  undo.undo();
  EXPECT_FLOAT_EQ(Exposure(), 0.0f);
  undo.redo();
  EXPECT_FLOAT_EQ(Exposure(), 1.5f);
}

// Each write from a control is one input: its serial and time reach the document controller, from
// which every render asked afterwards takes them (the view's latency trace names that input).
TEST_F(PaneUndoTest, EachWriteHandsItsInputSerialToTheDocument) {
  // The serial is static, shared by all panes in the process, so earlier tests may have advanced
  // it. The checks therefore count from this reading.
  const uint64_t before = QVCoreStackPane::inputSerial();
  int64_t lastNs = doc->inputNs();
  exposure->slider()->setSliderDown(true);
  for (int step = 1; step <= 3; ++step) {
    exposure->slider()->setValue(step * 10);
    EXPECT_EQ(QVCoreStackPane::inputSerial(), before + step);
    EXPECT_EQ(doc->inputSerial(), before + step);
    // Equal times are accepted, since two quick writes can fall on the same clock reading.
    EXPECT_GE(doc->inputNs(), lastNs);
    lastNs = doc->inputNs();
  }
  exposure->slider()->setSliderDown(false);  // the settled write is an input of its own
  EXPECT_EQ(doc->inputSerial(), before + 4);
  exposure->slider()->setSliderDown(true);
  // The third move left the slider at 30, and QAbstractSlider emits no valueChanged for an equal
  // value. The count stays at before + 4: three moves and one release.
  exposure->slider()->setValue(30);  // no change of value: nothing written, no input
  EXPECT_EQ(doc->inputSerial(), before + 4);
  exposure->slider()->setSliderDown(false);
}

TEST_F(PaneUndoTest, TheStepIsNamedAfterTheControlAndItsShownValue) {
  // Set without a press, the value settles at once: 35 is written as 0.35 and makes one step, with
  // no live phase first.
  exposure->setValue(35);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Exposure 0.35");
  EXPECT_FLOAT_EQ(Exposure(), 0.35f);
}

TEST_F(PaneUndoTest, DoubleClickingTheCaptionResetsAsOneStep) {
  exposure->setValue(80);
  ASSERT_EQ(undo.count(), 1);
  auto* label = pane->findChild<ZarvoLabel*>("exposureLabel");
  // The signal is emitted directly, so no mouse events are needed. The reset must move both the
  // parameter and the slider, and being a step of its own it can be undone back to 0.8.
  emit label->doubleClicked();
  EXPECT_FLOAT_EQ(Exposure(), 0.0f);
  EXPECT_EQ(exposure->value(), 0);
  ASSERT_EQ(undo.count(), 2);
  EXPECT_EQ(undo.text(1), "Exposure 0.00");
  undo.undo();
  EXPECT_FLOAT_EQ(Exposure(), 0.8f);
}

TEST_F(PaneUndoTest, HoldingTheCaptionPreviewsTheDefaultWithoutAStep) {
  exposure->setValue(60);
  ASSERT_EQ(undo.count(), 1);
  auto* label = pane->findChild<ZarvoLabel*>("exposureLabel");
  // While the caption is held, parameter and slider both show the default. The release puts 60
  // back in both, and the single undo step is still the one made by setValue.
  emit label->holdLabelPressed();
  EXPECT_FLOAT_EQ(Exposure(), 0.0f);
  EXPECT_EQ(exposure->value(), 0);
  emit label->holdLabelReleased();
  EXPECT_FLOAT_EQ(Exposure(), 0.6f);
  EXPECT_EQ(exposure->value(), 60);
  EXPECT_EQ(undo.count(), 1);
}

TEST_F(PaneUndoTest, UncheckingABoxIsOneStepNamedWithoutTheColon) {
  auto* box = pane->findChild<QCheckBox*>("foo");
  // Both toggles settle immediately, so checking is step 0 and unchecking step 1. Undoing once
  // takes back the uncheck alone and leaves the parameter true.
  box->setChecked(true);
  box->setChecked(false);
  ASSERT_EQ(undo.count(), 2);
  EXPECT_EQ(undo.text(1), "Foo Off");
  EXPECT_FALSE(raw->paramBool(Key("RAWDecodeHighlightRecoveryV2Key")));
  undo.undo();
  EXPECT_TRUE(raw->paramBool(Key("RAWDecodeHighlightRecoveryV2Key")));
}

TEST_F(PaneUndoTest, MovingTwoSlidersOpensOneLiveUpdateTheFirstSettleEndsIt) {
  // Emitting the edit widgets' signals directly interleaves two gestures, which a single mouse
  // could not do. Both share one live update of the pane and the stack.
  emit exposure->valueChanging(20);
  emit contrast->valueChanging(30);
  EXPECT_TRUE(pane->inLiveUpdate());
  EXPECT_TRUE(stack->liveUpdate());
  // Settling contrast closes the shared live update although exposure never reported a settled
  // value, and a single step is recorded.
  emit contrast->valueChanged(30);
  EXPECT_FALSE(pane->inLiveUpdate());
  EXPECT_FALSE(stack->liveUpdate());
  EXPECT_EQ(undo.count(), 1);
}

TEST_F(PaneUndoTest, ACombosValuesFollowItsPropertiesAndOneStepNamesTheItem) {
  auto* wb = pane->findChild<QComboBox*>("wb");
  // A MenuEntry property holds the value its item stands for, so the stored number may differ from
  // the row: item 1 writes 2, and item 2 writes 5.
  wb->setProperty("MenuEntry0", 0);
  wb->setProperty("MenuEntry1", 2);
  wb->setProperty("MenuEntry2", 5);
  // Highlighting an item already writes its value as a preview. The step counted below comes from
  // choosing the item, so the highlight adds none.
  emit wb->highlighted(1);
  EXPECT_EQ(tone->stateItem()->paramInt(Key("WhiteBalance")), 2);
  wb->setCurrentIndex(1);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "White Balance Auto");
  // The reverse direction: a stored 5 must be found among the properties and select row 2. Taken
  // as a row number, 5 would lie outside the three items.
  tone->stateItem()->setParamInt(Key("WhiteBalance"), 5);
  pane->reload();
  EXPECT_EQ(wb->currentIndex(), 2);
}

TEST_F(PaneUndoTest, AStringComboWritesTheItemsDataElseItsText) {
  auto* profile = pane->findChild<QComboBox*>("profile");
  // Just item 1 gets data, so choosing it writes "vivid-v2" instead of its text "Vivid". Item 0
  // has none and falls back to its text, "Standard".
  profile->setItemData(1, QStringLiteral("vivid-v2"), Qt::UserRole);
  profile->setCurrentIndex(1);
  EXPECT_EQ(QVQtCF::toQString(tone->stateItem()->paramCFString(Key("CameraProfile"))), "vivid-v2");
  profile->setCurrentIndex(0);
  EXPECT_EQ(QVQtCF::toQString(tone->stateItem()->paramCFString(Key("CameraProfile"))), "Standard");
  EXPECT_EQ(undo.count(), 2);
}

TEST_F(PaneUndoTest, ModelChangedFollowsEachCommittedChange) {
  int changes = 0;
  QObject::connect(pane.get(), &QVCoreStackPane::modelChanged, [&changes](QVCoreStackPaneItemDesc*) { ++changes; });
  // A live step must not announce a change; the signal comes once, with the settled value.
  emit exposure->valueChanging(10);
  EXPECT_EQ(changes, 0);
  emit exposure->valueChanged(10);
  EXPECT_EQ(changes, 1);
}

}  // namespace

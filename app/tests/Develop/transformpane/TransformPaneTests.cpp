// The transform pane over a real edit stack: its control table, the hand-wired sliders' units and
// undo steps (drag, double-click, press-and-hold), the grid spacing choice, the keystone and move
// tools' results, reset, and the perspective slider reaching the render.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>
#include <QToolButton>

#include "DevelopPaneTestSupport.h"
#include "HMSettings.h"
#include "QVCoreStackBundleTransform.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneTransform.h"
#include "SettingsTestSupport.h"
#include "QVQtCF.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoLabel.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"

namespace {

// Builds an edit stack on a synthetic raw, binds the pane to its transform bundle, and checks what
// one does to the other. Edits go in through the widgets' signals and setters or the pane's own
// handlers, and are read back from the bundle, the sliders and the shared undo stack. Values can
// also be written straight to the bundle or the settings; the tests then call reload() before they
// read the widgets. A separate fixtureless test covers the static conversions between slider
// numbers and stored values.
class TransformPaneTest : public ::testing::Test {
 protected:
  // The order matters: the settings are configured before the document opens, and the bundle
  // exists before the pane is bound to it. A fatal failure here makes gtest skip the test body, so
  // the bodies use these pointers unchecked.
  void SetUp() override {
    apptest::ConfigureEdition();  // the settings' store, which keeps the grid's spacing
    doc = developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("flat"), QStringLiteral("chart")));
    ASSERT_TRUE(doc);
    stack = doc->targetStackCtrlr();
    QVCoreStackBundle* made = nullptr;
    // Zero means success; the new bundle comes back through the reference argument.
    ASSERT_EQ(stack->makeTransformBundle(made), 0);
    transform = dynamic_cast<QVCoreStackBundleTransform*>(made);
    ASSERT_NE(transform, nullptr) << "the transform kind has its own class";
    pane = developtest::BindPane<QVCoreStackPaneTransform>(transform, stack, &undo);
  }
  template <class W>
  W* Child(const char* name) const {
    // Searches the pane's whole widget tree by object name and type. Null when either does not
    // match.
    return pane->findChild<W*>(QString::fromLatin1(name));
  }
  ZarvoHSliderEditWidgetBase* Slider(const char* name) const { return Child<ZarvoHSliderEditWidgetBase>(name); }
  // Reads a parameter from the stack item itself, so a test sees what was stored and not what a
  // widget shows. The class ID has to name an item of the bundle, as the result is dereferenced
  // unchecked.
  float Key(const char* item, const char* key) const {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
    return transform->stackItemWithClassID(QString::fromLatin1(item))->paramFloat(name.get());
  }

  // Members are destroyed in reverse order: the pane goes before the undo stack and the document
  // it was bound to, and drained goes before the temporary home.
  zelktest::TempHome home{"zelk-transformpane"};
  apptest::SettingsWritesDrained drained;
  QVRef<PCStackDocCtrlr> doc;
  // Borrowed from doc, like the bundle below; only doc and pane are held by reference.
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleTransform* transform = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneTransform> pane;
};

TEST_F(TransformPaneTest, TheTableBindsPerspectiveAndRotationAndTheCaptionsAreNamed) {
  const struct {
    const char *widget, *item, *key;
  } rows[] = {{"verticalSlider", "QVCoreFilterPerspectiveTransform", "PerspectiveTransformVerticalAmount"},
              {"horizontalSlider", "QVCoreFilterPerspectiveTransform", "PerspectiveTransformHorizontalAmount"},
              {"rotationSlider", "QVCoreFilterRotationTransform", "RotationAngle"}};
  const QList<QVCoreStackPaneItemDesc*> bindings = pane->bindings();
  // Fatal, because the loop below indexes the bindings. Their order is checked too: row i has to
  // be binding i.
  ASSERT_EQ(bindings.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bindings[i]->widget->objectName(), QString::fromLatin1(rows[i].widget));
    EXPECT_EQ(bindings[i]->stackItem, transform->stackItemWithClassID(QString::fromLatin1(rows[i].item)));
    EXPECT_EQ(QVQtCF::toQString(bindings[i]->key), QString::fromLatin1(rows[i].key));
  }
  const struct {
    const char *slider, *label, *caption;
  } captions[] = {{"scaleSlider", "scaleLabel", "Scale"}, {"aspectSlider", "aspectLabel", "Aspect Ratio"},
                  {"shiftSlider", "shiftLabel", "Shift"}, {"riseSlider", "riseLabel", "Rise"},
                  {"verticalSlider", "verticalLabel", "Vertical"}};
  for (const auto& c : captions) {
    ZarvoHSliderEditWidgetBase* s = Slider(c.slider);
    ASSERT_NE(s, nullptr) << c.slider;
    EXPECT_EQ(s->label()->objectName(), QString::fromLatin1(c.label));
    EXPECT_EQ(s->labelText(), QString::fromLatin1(c.caption));
  }
  // The vertical slider's end is the model's end: +100 writes 1.
  emit Slider("verticalSlider")->valueChanging(100);
  emit Slider("verticalSlider")->valueChanged(100);
  EXPECT_FLOAT_EQ(Key("QVCoreFilterPerspectiveTransform", "PerspectiveTransformVerticalAmount"), 1.0f);
  auto* rotation = Child<ZarvoSteppedHSliderDoubleEditWidgetBase>("rotationSlider");
  // Setting the value is enough to reach the model here, and the degrees are stored unscaled,
  // unlike the perspective amount above.
  rotation->setValue(-45.0);
  EXPECT_FLOAT_EQ(Key("QVCoreFilterRotationTransform", "RotationAngle"), -45.0f) << "the rotation in degrees";
}

TEST(TransformPaneUnits, EverySliderValueSurvivesTheBundlesUnits) {
  using P = QVCoreStackPaneTransform;
  EXPECT_EQ(P::aspectOfSlider(100).x, 1.0f);
  EXPECT_FLOAT_EQ(P::aspectOfSlider(100).y, 2.0f);
  EXPECT_FLOAT_EQ(P::aspectOfSlider(-100).x, 2.0f);
  EXPECT_EQ(P::aspectOfSlider(-100).y, 1.0f);
  EXPECT_EQ(P::sliderOfAspect({1.0f, 1.0f}), 0);
  EXPECT_EQ(P::sliderOfAspect(P::aspectOfSlider(1)), 0) << "1 and 0 both mean no stretch";
  // An amount is the slider's number over 200: 53 / 200 = 0.265, so the ends at 100 and -100 are
  // 0.5 and -0.5.
  EXPECT_FLOAT_EQ(P::amountOfSlider(53), 0.265f);
  for (int v = -100; v <= 100; ++v) {
    // 1 is left out because it reads back as 0, as checked above. -1 has no such twin and must
    // survive.
    if (v != 1) EXPECT_EQ(P::sliderOfAspect(P::aspectOfSlider(v)), v) << v;
    EXPECT_EQ(P::sliderOfAmount(P::amountOfSlider(v)), v) << v;
  }
  const struct {
    float spacing;
    // A spacing near a choice selects it (0.0505 gives the 5% entry), while one that matches none,
    // such as 0.2, falls back to entry 0.
    int index;
  } grid[] = {{0.0f, 0}, {0.1f, 1}, {0.05f, 2}, {0.01f, 3}, {0.2f, 0}, {0.0505f, 2}};
  for (const auto& g : grid) EXPECT_EQ(P::indexOfGridSpacing(g.spacing), g.index) << g.spacing;
}

TEST_F(TransformPaneTest, AScaleDragIsOneStepAndTheStoredUnitsReadBack) {
  ZarvoHSliderEditWidgetBase* scale = Slider("scaleSlider");
  // Each valueChanging writes the bundle at once; the three together with the closing valueChanged
  // must make a single step.
  for (int v : {10, 25, 40}) emit scale->valueChanging(v);
  EXPECT_EQ(transform->getScale(), 40) << "live";
  emit scale->valueChanged(40);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.undoText(), QStringLiteral("Transform Scale"));
  undo.undo();
  EXPECT_EQ(transform->getScale(), 0);
  pane->reload();
  EXPECT_EQ(scale->value(), 0);

  // Aspect, shift and rise written through the bundle show again after a reload.
  transform->setAspectScale(1.0f, 2.0f);
  // 0.265 * 200 = 53 and -0.5 * 200 = -100, the positions expected after the reload.
  transform->setShiftRiseAmount(0.265f, -0.5f);
  pane->reload();
  EXPECT_EQ(Slider("aspectSlider")->value(), 100);
  EXPECT_EQ(Slider("shiftSlider")->value(), 53);
  EXPECT_EQ(Slider("riseSlider")->value(), -100);
  transform->setAspectScale(2.0f, 1.0f);
  pane->reload();
  EXPECT_EQ(Slider("aspectSlider")->value(), -100);

  // Dragging the shift leaves the rise where it was.
  const int before = undo.index();
  emit Slider("shiftSlider")->valueChanging(-20);
  // The release differs from the last live value on purpose: the final -30 has to win, stored as
  // -30 / 200 = -0.15.
  emit Slider("shiftSlider")->valueChanged(-30);
  EXPECT_FLOAT_EQ(transform->shiftRiseAmount().x, -0.15f);
  EXPECT_FLOAT_EQ(transform->shiftRiseAmount().y, -0.5f);
  EXPECT_EQ(undo.index(), before + 1);
  EXPECT_EQ(undo.undoText(), QStringLiteral("Transform Shift & Rise"));
}

TEST_F(TransformPaneTest, CaptionsResetTheirValueByDoubleClickAndShowItWhileHeld) {
  // Writes made directly on the bundle add no undo step, so the count of 1 below is the
  // double-click's alone.
  transform->setShiftRiseAmount(0.2f, 0.3f);
  transform->setScale(60);
  pane->reload();
  emit Slider("riseSlider")->labelDoubleClicked();
  EXPECT_FLOAT_EQ(transform->shiftRiseAmount().x, 0.2f) << "the shift stays";
  EXPECT_EQ(transform->shiftRiseAmount().y, 0.0f);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.undoText(), QStringLiteral("Transform Rise"));
  EXPECT_EQ(Slider("riseSlider")->value(), 0);

  ZarvoLabel* label = Slider("scaleSlider")->label();
  // The press puts the default into the bundle itself, not just the slider, and the release must
  // restore the 60 it replaced.
  emit label->holdLabelPressed();
  EXPECT_EQ(transform->getScale(), 0) << "the default while held";
  EXPECT_EQ(Slider("scaleSlider")->value(), 0);
  emit label->holdLabelReleased();
  EXPECT_EQ(transform->getScale(), 60);
  EXPECT_EQ(undo.count(), 1) << "a hold leaves no step";
}

TEST_F(TransformPaneTest, TheGridChoiceIsKeptInTheSettings) {
  auto* combo = Child<QComboBox>("gridOverlayComboBox");
  ASSERT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(2), QStringLiteral("5% Grid"));
  combo->setCurrentIndex(2);
  EXPECT_FLOAT_EQ(HMSettings::sharedInstance()->transformBundleGridSpacing(), 0.05f);
  // Moves the combo off its entry first, so that the reload has to pick up the spacing written
  // behind the pane's back.
  combo->setCurrentIndex(0);
  HMSettings::sharedInstance()->setTransformBundleGridSpacing(0.01f);
  pane->reload();
  EXPECT_EQ(combo->currentText(), QStringLiteral("1% Grid"));
}

TEST_F(TransformPaneTest, TheToolsResultsLandInTheBundle) {
  // Keystone: the tool's top-left, top-right, bottom-left, bottom-right, stored clockwise.
  Child<QToolButton>("keystoneToolButton")->setChecked(true);
  // All the coordinates differ, so two swapped corners would show in the checks below.
  pane->onKeystoneApply({1, 2}, {3, 4}, {5, 6}, {7, 8});
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.undoText(), QStringLiteral("Apply Keystone"));
  EXPECT_TRUE(transform->isKeystoneDefined());
  EXPECT_EQ(transform->topLeft().x, 1.0f);
  EXPECT_EQ(transform->topRight().x, 3.0f);
  EXPECT_EQ(transform->bottomLeft().x, 5.0f);
  EXPECT_EQ(transform->bottomRight().x, 7.0f);
  undo.undo();
  EXPECT_FALSE(transform->isKeystoneDefined());

  // Move: the offsets come off shift and rise, never past the sliders' ends.
  auto* move = Child<QToolButton>("moveToolButton");
  pane->onMovePositionChanged(10, 10);
  EXPECT_EQ(transform->shiftRiseAmount().x, 0.0f) << "only while the Move button is checked";
  move->setChecked(true);
  // Offsets are subtracted, then held to -100..100. From 0, 0 the first move gives -10, 20; the
  // second would give 490, -480 and is held at 100, -100. The third starts from the held value,
  // 100 - 30 = 70; had the excess been kept, 460 would still read 100.
  const struct {
    float dx, dy;
    int shift, rise;
  } moves[] = {{10, -20, -10, 20}, {-500, 500, 100, -100}, {30, 0, 70, -100}};
  int steps = undo.index();
  for (const auto& m : moves) {
    pane->onMovePositionChanged(m.dx, m.dy);
    EXPECT_EQ(QVCoreStackPaneTransform::sliderOfAmount(transform->shiftRiseAmount().x), m.shift) << m.dx;
    EXPECT_EQ(QVCoreStackPaneTransform::sliderOfAmount(transform->shiftRiseAmount().y), m.rise) << m.dy;
    EXPECT_EQ(Slider("shiftSlider")->value(), m.shift);
    EXPECT_EQ(undo.index(), ++steps) << "one step a move";
  }
}

// The three tools are offered, each with the tip that says what its drag does, before and after
// a reload.
TEST_F(TransformPaneTest, TheThreeToolsAreOfferedWithTheirTips) {
  const struct {
    const char* button;
    const char* tip;
  } rows[] = {
      {"keystoneToolButton", "Click and drag corner elements to horizontally or vertically adjust the photo"},
      {"levelToolButton", "Click and drag across a horizontal or vertical element to straighten the photo"},
      {"moveToolButton", "Click and drag to adjust the shift & rise of the photo"},
  };
  // The first pass checks the pane as bound, the second after the reload that ends the first.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& row : rows) {
      auto* button = Child<QToolButton>(row.button);
      ASSERT_NE(button, nullptr) << row.button;
      EXPECT_TRUE(button->isEnabled()) << row.button << (pass ? " after a reload" : "");
      EXPECT_EQ(button->toolTip().toStdString(), row.tip) << row.button;
    }
    pane->reload();
  }
}

TEST_F(TransformPaneTest, ResetKeepsTheSwitchAndAddsNoSwitchStep) {
  // Both switch states are tried, since a reset that forced either one would pass with the other.
  for (bool on : {false, true}) {
    transform->setScale(30);
    transform->setEnabled(on);
    pane->reload();
    // Taken after the scale and the switch are set, so only what the reset itself pushes is
    // counted.
    const int before = undo.count();
    pane->onResetClicked();
    EXPECT_EQ(transform->getScale(), 0) << on;
    EXPECT_EQ(transform->enabled(), on);
    EXPECT_EQ(undo.count(), before + 1) << "the reset alone";
  }
}

}  // namespace

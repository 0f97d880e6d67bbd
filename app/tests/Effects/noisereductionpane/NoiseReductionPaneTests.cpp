// The noise reduction pane over a real stack: its three amounts and the range are one step each on
// their keys; "All" disables the range; the eyedropper adds "Custom" at once and a pick is exactly
// one step that stores the colour as the custom range (undone whole); a stored custom range
// reloads as "Custom"; another entry takes "Custom" away; Alt held while the luminance or detail
// moves shows its inspection view until the slider is let go.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMetaObject>
#include <QTest>

#include "KindPaneTestSupport.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "QVColor.h"
#include "QVCoreStackBundleNoiseReduction.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneNoiseReduction.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidgetBase.h"

using panetest::Key;

namespace {

class NoiseReductionPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    controller = QVRef<PCController>(new PCController(undo));
    tools = controller->pcToolController();
    tools->initialize(controller.get());
    module = controller.get();
    noisePane = new QVCoreStackPaneNoiseReduction();
    noise = dynamic_cast<QVCoreStackBundleNoiseReduction*>(Open("noise_reduction", noisePane));
    ASSERT_NE(noise, nullptr);
    item = noise->noiseReductionItem();
    blending = noise->blendingItem();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(blending, nullptr);
    applyTo = child<ZarvoComboBox>("applyToComboBox");
    range = child<ZarvoHSliderEditWidgetBase>("rangeSlider");
    dropper = child<QAbstractButton>("dropButton");
    ASSERT_NE(applyTo, nullptr);
    ASSERT_NE(range, nullptr);
    ASSERT_NE(dropper, nullptr);
  }
  template <class W>
  W* child(const char* name) const {
    return pane->findChild<W*>(QString::fromLatin1(name));
  }
  static void drag(QObject* slider, int value) {
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, value / 2)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, value)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, value)));
  }
  int applyType() const { return blending->paramInt(Key("BlendingOptionsApplyType")); }
  QColor applyColor() const {
    const _QVVec3F c = blending->paramQVVec3F(Key("BlendingOptionsApplyColor"));
    return QColor::fromRgbF(c.x, c.y, c.z);
  }
  int customIndex() const { return applyTo->findText(QStringLiteral("Custom")); }

  QVRef<PCController> controller;
  PCToolController* tools = nullptr;
  QVCoreStackPaneNoiseReduction* noisePane = nullptr;
  QVCoreStackBundleNoiseReduction* noise = nullptr;
  QVCoreStackItem* item = nullptr;
  QVCoreStackItem* blending = nullptr;
  ZarvoComboBox* applyTo = nullptr;
  ZarvoHSliderEditWidgetBase* range = nullptr;
  QAbstractButton* dropper = nullptr;
};

TEST_F(NoiseReductionPaneTest, EachAmountAndTheRangeAreOneStepOnTheirKeys) {
  EXPECT_EQ(columnPaneClass(noise), "QVCoreStackPaneNoiseReduction");
  EXPECT_EQ(applyTo->count(), 13);
  EXPECT_EQ(applyTo->currentText(), "All");
  EXPECT_FALSE(range->isEnabled()) << "the whole photo has no range";
  applyTo->setCurrentIndex(3);  // "Shadows"
  EXPECT_EQ(applyType(), 3);
  EXPECT_TRUE(range->isEnabled());
  const struct {
    const char* slider;
    int value;
    const char* key;
    float stored;
    bool onBlending;
  } rows[] = {
      {"luminanceSlider", 70, "NoiseReductionLumaAmount", 0.7f, false},
      {"colorSlider", 20, "NoiseReductionColorAmount", 0.2f, false},
      {"detailSlider", 90, "NoiseReductionDetailAmount", 0.9f, false},
      {"rangeSlider", 80, "BlendingOptionsApplyRange", 0.8f, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.slider);
    auto* slider = child<ZarvoHSliderEditWidgetBase>(r.slider);
    ASSERT_NE(slider, nullptr);
    const int steps = undo.count();
    drag(slider, r.value);
    EXPECT_EQ(undo.count(), steps + 1);
    EXPECT_NEAR((r.onBlending ? blending : item)->paramFloat(Key(r.key)), r.stored, 1e-4f);
  }
  const int steps = undo.count();
  applyTo->setCurrentIndex(0);
  EXPECT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(applyType(), 0);
  EXPECT_FALSE(range->isEnabled());
}

TEST_F(NoiseReductionPaneTest, APickIsOneStepThatMakesTheRangeCustom) {
  // Armed: "Custom" is listed at once, before any pick.
  dropper->click();
  ASSERT_TRUE(dropper->isChecked());
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolEyedropper);
  EXPECT_EQ(customIndex(), 13);
  EXPECT_EQ(applyTo->currentText(), "All") << "nothing picked yet";
  // Disarmed without a pick: "Custom" stays, the stored range is unchanged, no step.
  dropper->click();
  EXPECT_FALSE(dropper->isChecked());
  EXPECT_FALSE(tools->oneShotSessionRunning());
  EXPECT_EQ(customIndex(), 13);
  EXPECT_EQ(applyType(), 0);
  EXPECT_EQ(undo.count(), 0);
  // A pick: press, drag, release, exactly one step.
  dropper->click();
  PCEmitter* hub = controller->emitter();
  hub->emitDropperColorChanging(QVColor(200, 40, 40, 255));
  EXPECT_EQ(applyType(), 13) << "previewed";
  hub->emitDropperColorChanging(QVColor(180, 60, 30, 255));
  hub->emitDropperColorChanged(QVColor(170, 70, 20, 255));
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(applyType(), 13);
  EXPECT_EQ(applyColor(), QColor(170, 70, 20));
  EXPECT_EQ(applyTo->currentText(), "Custom");
  EXPECT_EQ(applyTo->count(), 14) << "one Custom entry";
  EXPECT_TRUE(range->isEnabled());
  EXPECT_FALSE(dropper->isChecked());
  EXPECT_FALSE(tools->oneShotSessionRunning());
  // Undone whole: the range and colour of before the press.
  undo.undo();
  EXPECT_EQ(applyType(), 0);
  EXPECT_EQ(applyColor(), QColor(0, 0, 0));
  undo.redo();
  EXPECT_EQ(applyType(), 13);
  EXPECT_EQ(applyTo->currentText(), "Custom");
  // A release with no moving colour before it stores nothing and still ends the session.
  dropper->click();
  hub->emitDropperColorChanged(QVColor(1, 2, 3, 255));
  EXPECT_EQ(undo.count(), 1);
  EXPECT_EQ(applyColor(), QColor(170, 70, 20));
  EXPECT_FALSE(tools->oneShotSessionRunning());
  // Another entry takes "Custom" away.
  applyTo->setCurrentIndex(6);  // "Blues"
  EXPECT_EQ(applyType(), 6);
  EXPECT_EQ(customIndex(), -1);
  EXPECT_EQ(undo.count(), 2);
}

TEST_F(NoiseReductionPaneTest, AStoredCustomRangeReloadsAsCustom) {
  ASSERT_EQ(customIndex(), -1);
  ASSERT_TRUE(noise->setBlendApplyColor(10, 200, 30));
  EXPECT_EQ(noisePane->reload(), 0);
  EXPECT_EQ(customIndex(), 13);
  EXPECT_EQ(applyTo->currentText(), "Custom");
  EXPECT_TRUE(range->isEnabled());
  EXPECT_EQ(undo.count(), 0) << "a reload records nothing";
  blending->setParamInt(Key("BlendingOptionsApplyType"), 0);
  EXPECT_EQ(noisePane->reload(), 0);
  EXPECT_EQ(applyTo->currentText(), "All");
  EXPECT_FALSE(range->isEnabled());
}

TEST_F(NoiseReductionPaneTest, AltWhileLuminanceOrDetailMovesShowsItsView) {
  pane->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  using Shown = bool (QVCoreStackBundleNoiseReduction::*)() const;
  const struct {
    const char* slider;
    Shown shown;
  } rows[] = {{"luminanceSlider", &QVCoreStackBundleNoiseReduction::showLumaOnly},
              {"detailSlider", &QVCoreStackBundleNoiseReduction::showEdgesOnly},
              {"colorSlider", nullptr},
              {"rangeSlider", nullptr}};
  const auto anyShown = [&] { return noise->showLumaOnly() || noise->showEdgesOnly(); };
  applyTo->setCurrentIndex(1);  // a range to drag
  for (const auto& r : rows) {
    SCOPED_TRACE(r.slider);
    auto* slider = child<ZarvoHSliderEditWidgetBase>(r.slider);
    emit slider->valueChanging(30);
    EXPECT_FALSE(anyShown());
    QTest::keyPress(pane->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
    emit slider->valueChanging(40);
    if (r.shown)
      EXPECT_TRUE((noise->*r.shown)());
    else
      EXPECT_FALSE(anyShown()) << "no view of its own";
    // Alt let go during the drag: the view ends at the next value.
    QTest::keyRelease(pane->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    emit slider->valueChanging(45);
    EXPECT_FALSE(anyShown());
    QTest::keyPress(pane->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    emit slider->valueChanging(50);
    QTest::keyRelease(pane->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    emit slider->sliderReleased();
    EXPECT_FALSE(anyShown()) << "letting go ends it";
    emit slider->valueChanged(50);
  }
  pane->hide();
}

TEST_F(NoiseReductionPaneTest, AReinitialisationWithoutABundleLeavesThePane) {
  _QVCoreStackPaneParams empty;
  EXPECT_EQ(noisePane->reinitialize(empty), 0);
  EXPECT_EQ(noisePane->bundle(), noise);
  drag(child<ZarvoHSliderEditWidgetBase>("luminanceSlider"), 60);
  EXPECT_NEAR(item->paramFloat(Key("NoiseReductionLumaAmount")), 0.6f, 1e-4f);
}

}  // namespace

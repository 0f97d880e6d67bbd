// The colour targets of the colour adjustment and the colour enhancer panes over a real stack: a
// target's button shows its own settings with no step, a slider gesture is one step named after
// the target and stored as that target's key, the gradients follow the target, and the effects
// column makes the colour adjustment pane; the target adjustment's drag on the photo (the magic
// dropper's session) changes the colour under the pointer, one step.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMetaObject>

#include <string>

#include "KindPaneTestSupport.h"
#include "PCController.h"
#include "PCMagicDropperToolCtrlr.h"
#include "PCToolController.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneColorAdjustment.h"
#include "QVCoreStackPaneColorEnhancer.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

using panetest::Key;

namespace {

class ColorTargetsPaneTest : public panetest::KindPaneTest {
 protected:
  template <class W>
  W* child(const char* name) const {
    return pane->findChild<W*>(QString::fromLatin1(name));
  }
  // A gesture on a slider: two live values, then the settled one.
  static void drag(QObject* slider, int value) {
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, value / 2)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, value)));
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, value)));
  }
};

TEST_F(ColorTargetsPaneTest, ATargetShowsItsOwnSettingsAndEachGestureIsOneStepOfThatTarget) {
  const struct {
    const char* kind;
    QVCoreStackPane* (*make)();
  } panes[] = {
      {"color_adjustment", [] { return static_cast<QVCoreStackPane*>(new QVCoreStackPaneColorAdjustment()); }},
      {"color_enhancer", [] { return static_cast<QVCoreStackPane*>(new QVCoreStackPaneColorEnhancer()); }},
  };
  // The target's button, its index, the slider moved, its value and the key and step it makes.
  const struct {
    const char* button;
    int index;
    const char* slider;
    int value;
    const char* key;
    const char* step;
  } rows[] = {
      {"btnPurple", 6, "satSlider", -100, "ColorEnhancerSat6", "Purple Saturation -100"},
      {"btnAqua", 4, "hueSlider", 40, "ColorEnhancerHue4", "Aqua Hue 40"},
      {"btnRed", 0, "brightnessSlider", 25, "ColorEnhancerBrightness0", "Red Brightness 25"},
      {"btnYellow", 2, "rangeSlider", -50, "ColorEnhancerRange2", "Yellow Range -50"},
  };
  for (const auto& p : panes) {
    SCOPED_TRACE(p.kind);
    QVCoreStackBundle* bundle = Open(p.kind, p.make());
    ASSERT_NE(bundle, nullptr);
    QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterColorEnhancer"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(child<ZarvoLabel>("labelColorName")->text(), "Red:") << "a new bundle shows red";
    for (const auto& r : rows) {
      SCOPED_TRACE(r.button);
      const int steps = undo.count();
      child<QAbstractButton>(r.button)->click();
      EXPECT_EQ(undo.count(), steps) << "choosing a target is no step";
      EXPECT_EQ(item->paramInt(Key("ColorEnhancerColorIndex")), r.index);
      auto* slider = child<ZarvoHSliderEditWidgetBase>(r.slider);
      ASSERT_NE(slider, nullptr);
      EXPECT_EQ(slider->value(), 0);
      drag(slider, r.value);
      ASSERT_EQ(undo.count(), steps + 1);
      EXPECT_EQ(undo.text(steps), QString::fromLatin1(r.step));
      EXPECT_NEAR(item->paramFloat(Key(r.key)), r.value / 100.0f, 1e-5f);
    }
    // Back on purple, its saturation shows; red's settings stay red's.
    child<QAbstractButton>("btnPurple")->click();
    EXPECT_EQ(child<ZarvoHSliderEditWidgetBase>("satSlider")->value(), -100);
    EXPECT_EQ(child<ZarvoHSliderEditWidgetBase>("brightnessSlider")->value(), 0);
    EXPECT_EQ(child<ZarvoLabel>("labelColorName")->text(), "Purple:");
    const int steps = undo.count();
    undo.undo();
    EXPECT_NEAR(item->paramFloat(Key("ColorEnhancerRange2")), 0.0f, 1e-6f);
    EXPECT_EQ(undo.count(), steps) << "an undo takes one step back";
    TearDown();
    undo.clear();
  }
}

TEST_F(ColorTargetsPaneTest, TheWhiteBalanceListSetsTheTemperatureAndTintOfALight) {
  QVCoreStackBundle* bundle = Open("color_enhancer", new QVCoreStackPaneColorEnhancer());
  ASSERT_NE(bundle, nullptr);
  QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterColorEnhancer"));
  auto* list = child<QComboBox>("whiteBalanceComboBox");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 9);
  EXPECT_EQ(list->currentText(), "As Shot");
  // The entry, the temperature and tint it sets (the develop's Kelvin against 5500 K daylight).
  const struct {
    const char* entry;
    float temperature, tint;
  } rows[] = {
      {"Cloudy", float((1e6 / 5500 - 1e6 / 6500) / 100), 0.0f},
      {"Tungsten", -1.0f, 0.0f},  // 2850 K lies beyond the slider's end
      {"Fluorescent", float((1e6 / 5500 - 1e6 / 4000) / 100), 0.1f},
      {"Daylight", 0.0f, 0.0f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.entry);
    const int steps = undo.count(), index = list->findText(QString::fromLatin1(r.entry));
    ASSERT_GE(index, 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
    ASSERT_EQ(undo.count(), steps + 1);
    EXPECT_EQ(undo.text(steps), QStringLiteral("WB %1").arg(QString::fromLatin1(r.entry)));
    EXPECT_NEAR(item->paramFloat(Key("ColorEnhancerTemp")), r.temperature, 1e-4f);
    EXPECT_NEAR(item->paramFloat(Key("ColorEnhancerTint")), r.tint, 1e-4f);
    EXPECT_EQ(list->currentText(), QString::fromLatin1(r.entry));
  }
  // A hand on the temperature makes it "Custom"; undone, "Daylight" again.
  drag(child<QWidget>("temperatureSlider"), 30);
  EXPECT_EQ(list->currentText(), "Custom");
  undo.undo();
  pane->reload();
  EXPECT_EQ(list->currentText(), "Daylight");
  // "Custom" chosen changes nothing; Ctrl+Z walks back through the lights.
  const int steps = undo.count();
  emit list->activated(list->findText("Custom"));
  EXPECT_EQ(undo.count(), steps);
  EXPECT_EQ(list->currentText(), "Daylight");
  undo.undo();
  pane->reload();
  EXPECT_EQ(list->currentText(), "Fluorescent");
  EXPECT_NEAR(item->paramFloat(Key("ColorEnhancerTint")), 0.1f, 1e-4f);
}

// Both panes over an edit module whose tool controller runs the magic dropper's session.
class TargetAdjustmentTest : public ColorTargetsPaneTest {
 protected:
  void SetUp() override {
    controller = QVRef<PCController>(new PCController(undo));
    tools = controller->pcToolController();
    tools->initialize(controller.get());
    magic = tools->magicDropperToolController();
    module = controller.get();
  }
  // A drag as the dropper reports it: events `dx` photo pixels from the anchor, then the release.
  void drag(int band, std::initializer_list<double> dx) {
    for (double d : dx) emit magic->colorResponseChangingSignal(QPointF(2000 + d, 50), band, QPointF(2000, 50));
    emit magic->colorResponseChangedSignal(band);
  }
  QVRef<PCController> controller;
  PCToolController* tools = nullptr;
  PCMagicDropperToolCtrlr* magic = nullptr;
};

TEST_F(TargetAdjustmentTest, ADragOnTheColourUnderThePointerIsOneStepOfItsTarget) {
  const struct {
    const char* kind;
    QVCoreStackPane* (*make)();
  } panes[] = {
      {"color_adjustment", [] { return static_cast<QVCoreStackPane*>(new QVCoreStackPaneColorAdjustment()); }},
      {"color_enhancer", [] { return static_cast<QVCoreStackPane*>(new QVCoreStackPaneColorEnhancer()); }},
  };
  // The list's entry, the band under the press, the events' distances from the anchor; the key
  // changed, its value and the step.
  const struct {
    int adjusts;
    int band;
    std::initializer_list<double> dx;
    const char* key;
    float value;
    const char* step;
  } drags[] = {
      // 20000 px left of the anchor three times: -0.2 each.
      {1, 5, {-20000, -20000, -20000}, "ColorEnhancerSat5", -0.6f, "Blue Saturation -60"},
      {0, 0, {500}, "ColorEnhancerHue0", 0.005f, "Red Hue 0"},
      // However far, the value stays within -1 to 1.
      {2, 3, {90000, 90000, 90000}, "ColorEnhancerBrightness3", 1.0f, "Green Brightness 100"},
      {1, 7, {-500}, "ColorEnhancerSat7", -0.005f, "Magenta Saturation 0"},
  };
  for (const auto& p : panes) {
    SCOPED_TRACE(p.kind);
    QVCoreStackBundle* bundle = Open(p.kind, p.make());
    ASSERT_NE(bundle, nullptr);
    QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterColorEnhancer"));
    auto* dropper = child<QAbstractButton>("btnDropper");
    auto* adjusts = child<QComboBox>("comboHSB");
    ASSERT_NE(dropper, nullptr);
    ASSERT_EQ(adjusts->count(), 3);
    EXPECT_EQ(adjusts->itemText(1), "Adjust Saturation");
    EXPECT_EQ(adjusts->itemData(1).toString(), "ColorEnhancerSat");
    for (const auto& d : drags) {
      SCOPED_TRACE(d.step);
      adjusts->setCurrentIndex(d.adjusts);
      dropper->click();
      ASSERT_TRUE(dropper->isChecked());
      EXPECT_TRUE(tools->oneShotSessionRunning());
      EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolMagicDropper);
      EXPECT_TRUE(magic->tuneColors) << "the panes' targets are the nine bands'";
      const int steps = undo.count();
      drag(d.band, d.dx);
      ASSERT_EQ(undo.count(), steps + 1) << "a whole drag is one step";
      EXPECT_EQ(undo.text(steps), QString::fromLatin1(d.step));
      EXPECT_NEAR(item->paramFloat(Key(d.key)), d.value, 1e-5f);
      EXPECT_EQ(item->paramInt(Key("ColorEnhancerColorIndex")), d.band) << "the pane shows the dragged target";
      EXPECT_FALSE(dropper->isChecked());
      EXPECT_FALSE(tools->oneShotSessionRunning());
      EXPECT_FALSE(magic->tuneColors);
    }
    // Each drag undoes on its own: three back, the blue saturation is still there; four, gone.
    undo.undo();
    undo.undo();
    undo.undo();
    EXPECT_NEAR(item->paramFloat(Key("ColorEnhancerBrightness3")), 0.0f, 1e-6f);
    EXPECT_NEAR(item->paramFloat(Key("ColorEnhancerSat5")), -0.6f, 1e-5f);
    undo.undo();
    EXPECT_NEAR(item->paramFloat(Key("ColorEnhancerSat5")), 0.0f, 1e-6f);
    // A spot without colour (-1), or the ninth band (no target), changes nothing and makes no
    // step; the release still ends the session.
    for (int band : {-1, 8}) {
      SCOPED_TRACE(band);
      const int steps = undo.count();
      dropper->click();
      drag(band, {-20000, -20000});
      EXPECT_EQ(undo.count(), steps);
      for (int t = 0; t < 8; ++t) {
        const std::string key = "ColorEnhancerSat" + std::to_string(t);
        EXPECT_EQ(item->paramFloat(Key(key.c_str())), 0.0f);
      }
      EXPECT_FALSE(tools->oneShotSessionRunning());
      EXPECT_FALSE(dropper->isChecked());
    }
    // Escape (the session ended without a release) unchecks the button and leaves no step.
    dropper->click();
    tools->endOneShotToolSession();
    EXPECT_FALSE(dropper->isChecked());
    EXPECT_FALSE(magic->tuneColors);
    TearDown();
    undo.clear();
  }
}

TEST_F(TargetAdjustmentTest, TheGreyPointAndTheTargetAdjustmentEndEachOther) {
  ASSERT_NE(Open("color_enhancer", new QVCoreStackPaneColorEnhancer()), nullptr);
  auto* grey = child<QAbstractButton>("grayDropperButton");
  auto* dropper = child<QAbstractButton>("btnDropper");
  grey->click();
  ASSERT_TRUE(grey->isChecked());
  dropper->click();
  EXPECT_FALSE(grey->isChecked());
  EXPECT_TRUE(dropper->isChecked());
  EXPECT_EQ(tools->currentTool(), IQVModuleToolCtrlr::kToolMagicDropper);
  EXPECT_TRUE(magic->tuneColors);
  grey->click();
  EXPECT_FALSE(dropper->isChecked());
  EXPECT_FALSE(magic->tuneColors);
  EXPECT_EQ(tools->currentTool(), PCToolController::kToolGrayPoint);
}

TEST_F(ColorTargetsPaneTest, TheEffectsColumnMakesTheColourAdjustmentPane) {
  QVCoreStackBundle* bundle = Open("color_adjustment", new QVCoreStackPaneColorAdjustment());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneColorAdjustment");
}

}  // namespace

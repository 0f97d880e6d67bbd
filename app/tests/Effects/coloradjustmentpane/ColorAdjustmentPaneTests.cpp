// The colour targets of the colour adjustment and the colour enhancer panes over a real stack: a
// target's button shows its own settings with no step, a slider gesture is one step named after
// the target and stored as that target's key, the gradients follow the target, and the effects
// column makes the colour adjustment pane.
#include <gtest/gtest.h>

#include <QMetaObject>

#include "KindPaneTestSupport.h"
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
  static void drag(ZarvoHSliderEditWidgetBase* slider, int value) {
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

TEST_F(ColorTargetsPaneTest, TheEffectsColumnMakesTheColourAdjustmentPane) {
  QVCoreStackBundle* bundle = Open("color_adjustment", new QVCoreStackPaneColorAdjustment());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneColorAdjustment");
}

}  // namespace

// The replace colour pane over a real stack: the range and amount sliders are one step each, the
// wells' picks are one step (a cancel restores), the destination's hue, saturation and brightness
// sliders show its colour and a gesture on one is one step rebuilding it, the dropper's colour
// becomes the target while the changed colour keeps its hue and takes the picked saturation and
// brightness (one step), and the effects column makes this pane.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QSignalBlocker>

#include "KindPaneTestSupport.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCToolController.h"
#include "QVColor.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneReplaceColor.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoHSliderEditWidgetBase.h"

using panetest::Key;

namespace {

class ReplaceColorPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    bundle = Open("replace_color", new QVCoreStackPaneReplaceColor());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterReplaceColor"));
    ASSERT_NE(item, nullptr);
  }
  QVCoreStackPaneReplaceColor* replacePane() const { return static_cast<QVCoreStackPaneReplaceColor*>(pane.get()); }
  ZarvoHSliderEditWidgetBase* slider(const char* name) const {
    return pane->findChild<ZarvoHSliderEditWidgetBase*>(QString::fromLatin1(name));
  }
  // The slider's place as a drag leaves it, before the slider reports it.
  static void set(ZarvoHSliderEditWidgetBase* s, int value) {
    const QSignalBlocker quiet(s);
    s->setValue(value);
  }
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
};

TEST_F(ReplaceColorPaneTest, TheRangeAndAmountSlidersAreOneStepEach) {
  EXPECT_EQ(pane->windowTitle(), "Replace Color");
  EXPECT_EQ(replacePane()->color(0), replacePane()->color(1)) << "a new bundle changes nothing";
  const struct {
    const char* slider;
    const char* key;
    int position;
    float value;
  } rows[] = {{"rangeSlider", "ReplaceColorSourceColorRange", 80, 0.8f}, {"amountSlider", "ReplaceColorAmount", 30, 0.3f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slider);
    const int steps = undo.count();
    slider(row.slider)->setValue(row.position);
    emit slider(row.slider)->valueChanged(row.position);
    ASSERT_EQ(undo.count(), steps + 1);
    EXPECT_NEAR(item->paramFloat(Key(row.key)), row.value, 1e-4);
  }
}

TEST_F(ReplaceColorPaneTest, TheDestinationsSlidersShowItsColourAndAGestureRebuildsItAsOneStep) {
  auto* dest = pane->findChild<ZarvoColorPickerButton*>(QStringLiteral("destColorPickerBtn"));
  ASSERT_NE(dest, nullptr);
  const int steps = undo.count();
  emit dest->colorChanging(QColor(0, 0, 200));
  emit dest->colorChanged(QColor(0, 0, 255));
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(replacePane()->color(1), QColor(0, 0, 255));
  EXPECT_EQ(slider("hueSlider")->value(), 240);
  EXPECT_EQ(slider("satSlider")->value(), 100);
  EXPECT_EQ(slider("brightnessSlider")->value(), 100);
  // The hue dragged to 120 over two live steps: one step, a green destination.
  for (int hue : {180, 120}) {
    set(slider("hueSlider"), hue);
    ASSERT_TRUE(QMetaObject::invokeMethod(slider("hueSlider"), "valueChanging", Q_ARG(int, hue)));
  }
  EXPECT_EQ(replacePane()->color(1), QColor(0, 255, 0)) << "live";
  ASSERT_TRUE(QMetaObject::invokeMethod(slider("hueSlider"), "valueChanged", Q_ARG(int, 120)));
  ASSERT_EQ(undo.count(), steps + 2);
  EXPECT_EQ(item->paramInt(Key("ReplaceColorDestGreen")), 255);
  EXPECT_EQ(item->paramInt(Key("ReplaceColorDestBlue")), 0);
  // Brightness to 50: the same hue at half value.
  set(slider("brightnessSlider"), 50);
  ASSERT_TRUE(QMetaObject::invokeMethod(slider("brightnessSlider"), "valueChanged", Q_ARG(int, 50)));
  ASSERT_EQ(undo.count(), steps + 3);
  EXPECT_EQ(replacePane()->color(1), QColor(0, 128, 0));
  undo.undo();
  pane->reload();
  EXPECT_EQ(slider("brightnessSlider")->value(), 100);
}

TEST_F(ReplaceColorPaneTest, TheTargetWellsPickIsOneStepAndACancelRestores) {
  auto* source = pane->findChild<ZarvoColorPickerButton*>(QStringLiteral("sourceColorPickerBtn"));
  ASSERT_NE(source, nullptr);
  const QColor before = replacePane()->color(0);
  const int steps = undo.count();
  emit source->colorChanging(QColor(200, 30, 30));
  EXPECT_EQ(item->paramInt(Key("ReplaceColorSourceRed")), 200) << "previewed";
  emit source->colorPickerCanceled();
  EXPECT_EQ(undo.count(), steps);
  EXPECT_EQ(replacePane()->color(0), before);
}

// The pane over an edit module whose tool controller runs the eyedropper's session.
class ReplaceColorDropperTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    controller = QVRef<PCController>(new PCController(undo));
    controller->pcToolController()->initialize(controller.get());
    module = controller.get();
    bundle = Open("replace_color", new QVCoreStackPaneReplaceColor());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterReplaceColor"));
    ASSERT_NE(item, nullptr);
  }
  QVCoreStackPaneReplaceColor* replacePane() const { return static_cast<QVCoreStackPaneReplaceColor*>(pane.get()); }
  QVRef<PCController> controller;
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
};

TEST_F(ReplaceColorDropperTest, ThePickedColourIsTheTargetAndTheChangedColourKeepsItsHue) {
  auto* dropper = pane->findChild<QAbstractButton*>(QStringLiteral("sourceColorDropperBtn"));
  auto* dest = pane->findChild<ZarvoColorPickerButton*>(QStringLiteral("destColorPickerBtn"));
  ASSERT_NE(dropper, nullptr);
  ASSERT_NE(dest, nullptr);
  emit dest->colorChanged(QColor::fromHsv(240, 255, 255));  // a blue changed colour
  const int steps = undo.count();
  dropper->click();
  ASSERT_TRUE(dropper->isChecked()) << "the session is on";
  PCEmitter* hub = controller->emitter();
  emit hub->dropperColorChanging(QVColor(200, 150, 100, 255));
  EXPECT_EQ(undo.count(), steps) << "moving makes no step";
  const QColor picked(180, 120, 60);
  emit hub->dropperColorChanged(QVColor(picked.red(), picked.green(), picked.blue(), 255));
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_TRUE(undo.text(steps).startsWith("Target Color")) << undo.text(steps).toStdString();
  EXPECT_EQ(replacePane()->color(0), picked);
  const QColor changed = replacePane()->color(1);
  EXPECT_NEAR(changed.hsvHue(), 240, 1) << "the changed colour keeps its hue";
  EXPECT_NEAR(changed.hsvSaturation(), picked.hsvSaturation(), 2);
  EXPECT_NEAR(changed.value(), picked.value(), 2);
  EXPECT_FALSE(dropper->isChecked()) << "the release ends the session";
  undo.undo();
  EXPECT_EQ(replacePane()->color(1).rgb(), QColor::fromHsv(240, 255, 255).rgb()) << "one step took both colours";
}

TEST_F(ReplaceColorPaneTest, TheEffectsColumnMakesTheReplaceColorPane) {
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneReplaceColor");
}

}  // namespace

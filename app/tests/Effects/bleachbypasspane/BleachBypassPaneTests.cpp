// The bleach bypass pane over a real stack: a new look shows at once, each slider writes its key
// as one step named after its label, the tint well's pick is one step (a cancel restores the
// colour with none), and the effects column makes this pane.
#include <gtest/gtest.h>

#include "KindPaneTestSupport.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneBleachBypass.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoHSliderEditWidgetBase.h"

using panetest::Key;

namespace {

// Each test starts on a freshly opened bundle. The asserts in SetUp are fatal, so a bundle or
// filter item that is not found ends the test before its body could use a null pointer.
class BleachBypassPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    bundle = Open("bleach_bypass", new QVCoreStackPaneBleachBypass());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBleachBypass"));
    ASSERT_NE(item, nullptr);
  }
  // The cast is unchecked and rests on SetUp handing Open a pane of exactly this class.
  QVCoreStackPaneBleachBypass* bleachPane() const { return static_cast<QVCoreStackPaneBleachBypass*>(pane.get()); }

  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
};

TEST_F(BleachBypassPaneTest, EachSliderWritesItsKeyAsOneStepNamedAfterItsLabel) {
  EXPECT_EQ(pane->windowTitle(), "Bleach Bypass");
  EXPECT_GT(item->paramFloat(Key("BleachBypassAmount")), 0.0f) << "a new look shows at once";
  // The stored value is the slider's position over 100, so -40 becomes -0.4. Two rows share the
  // label "Amount", and only the slider's name and the key tell them apart.
  const struct {
    const char* slider;
    const char* text;
    const char* key;
    int position;
    float value;
  } rows[] = {
      {"amountSlider", "Amount", "BleachBypassAmount", 80, 0.8f},
      {"brightnessSlider", "Brightness", "BleachBypassBrightness", -40, -0.4f},
      {"contrastSlider", "Contrast", "BleachBypassContrast", 50, 0.5f},
      {"saturationSlider", "Saturation", "BleachBypassSaturation", -70, -0.7f},
      {"tintAmountSlider", "Amount", "BleachBypassTintAmount", 30, 0.3f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slider);
    auto* slider = pane->findChild<ZarvoHSliderEditWidgetBase*>(QString::fromLatin1(row.slider));
    ASSERT_NE(slider, nullptr);
    const int steps = undo.count();
    slider->setValue(row.position);
    // The signal is emitted by hand after setValue, and the two together may add one step, not
    // two.
    emit slider->valueChanged(row.position);
    ASSERT_EQ(undo.count(), steps + 1);
    EXPECT_TRUE(undo.text(steps).startsWith(QString::fromLatin1(row.text))) << undo.text(steps).toStdString();
    EXPECT_NEAR(item->paramFloat(Key(row.key)), row.value, 1e-4);
  }
}

TEST_F(BleachBypassPaneTest, TheTintWellsPickIsOneStepAndACancelRestores) {
  auto* well = pane->findChild<ZarvoColorPickerButton*>(QStringLiteral("colorButton"));
  ASSERT_NE(well, nullptr);
  const QColor before = bleachPane()->color(0);
  EXPECT_EQ(well->color(), before);
  const int steps = undo.count();
  emit well->colorChanging(QColor(0, 90, 200));
  // The settled blue differs from the previewed one, so reading 210 rather than 200 shows that the
  // final colour was stored.
  emit well->colorChanged(QColor(0, 100, 210));
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(item->paramInt(Key("BleachBypassTintBlue")), 210);
  emit well->colorChanging(QColor(255, 0, 0));
  EXPECT_EQ(item->paramInt(Key("BleachBypassTintRed")), 255) << "previewed";
  emit well->colorPickerCanceled();
  EXPECT_EQ(undo.count(), steps + 1);
  // The cancel goes back to the last settled pick, not to the colour the test began with.
  EXPECT_EQ(bleachPane()->color(0), QColor(0, 100, 210));
  // One undo reaches the starting colour because the cancelled preview left nothing on the stack.
  undo.undo();
  EXPECT_EQ(bleachPane()->color(0), before);
}

TEST_F(BleachBypassPaneTest, TheEffectsColumnMakesTheBleachBypassPane) {
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneBleachBypass");
}

}  // namespace

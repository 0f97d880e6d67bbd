// The antique pane over a real stack: a new antique shows its first colour preset, a chosen
// preset is one step with its values, a toning of no preset shows "Custom", the sliders are one
// step each, and the effects column makes this pane.
#include <gtest/gtest.h>

#include <QMetaObject>

#include "KindPaneTestSupport.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneAntique.h"
#include "ZarvoComboBox.h"

using panetest::Key;

namespace {

// Opens a fresh antique bundle with its pane for each test, and keeps the filter item and the
// colour list so that tests can drive the pane's widgets and then check the stored parameters and
// the undo stack. The asserts in SetUp stop a test before it uses a null pointer.
class AntiquePaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    bundle = Open("antique", new QVCoreStackPaneAntique());
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterAntique"));
    ASSERT_NE(item, nullptr);
    list = pane->findChild<ZarvoComboBox*>(QStringLiteral("colorComboBox"));
    ASSERT_NE(list, nullptr);
  }
  // Acts as a user's pick: setCurrentIndex alone does not send activated, which Qt keeps for user
  // interaction, so it is emitted by hand after the index is set.
  void choose(const char* text) {
    const int index = list->findText(QString::fromLatin1(text));
    ASSERT_GE(index, 0) << text;
    list->setCurrentIndex(index);
    emit list->activated(index);
  }
  QVCoreStackBundle* bundle = nullptr;
  QVCoreStackItem* item = nullptr;
  ZarvoComboBox* list = nullptr;
};

TEST_F(AntiquePaneTest, AChosenColourPresetIsOneStepAndANewTonerShowsCustom) {
  ASSERT_EQ(list->count(), 13);
  EXPECT_EQ(list->currentText(), "Athens") << "a new antique shows its look at once";
  const int steps = undo.count();
  choose("London");
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), "Color London");
  EXPECT_NEAR(item->paramFloat(Key("AntiqueBalance")), 0.80f, 1e-5);
  EXPECT_NEAR(item->paramFloat(Key("AntiqueHiliteAmount")), 0.68f, 1e-5);
  EXPECT_EQ(item->paramInt(Key("AntiqueShadowRed")), 26);
  choose("London");
  EXPECT_EQ(undo.count(), steps + 1) << "the same preset again is no step";
  // Written to the item directly, past the pane, so the list can only follow after the reload.
  item->setParamFloat(Key("AntiqueShadowAmount"), 0.33f);
  pane->reload();
  EXPECT_EQ(list->currentText(), "Custom");
  // The 13 presets take indexes 0 to 12, so the added "Custom" entry lands on 13.
  EXPECT_EQ(list->currentIndex(), 13) << "after the presets";
  // One undo goes from the altered London toning straight back to Athens, so the direct write
  // above must not count as a step.
  undo.undo();
  pane->reload();
  EXPECT_EQ(list->currentText(), "Athens");
}

TEST_F(AntiquePaneTest, EachSliderIsOneStepOfItsKey) {
  // Slider positions are hundredths of the stored value: -30 is stored as -0.3.
  const struct {
    const char* slider;
    const char* key;
    int position;
    float value;
  } rows[] = {{"brightnessSlider", "AntiqueBrightness", -30, -0.3f},
              {"fadeSlider", "AntiqueHaze", 60, 0.6f},
              {"saturationSlider", "AntiqueSaturation", 40, 0.4f},
              {"filmGrainAmountSlider", "AntiqueGrainAmount", 50, 0.5f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slider);
    auto* slider = pane->findChild<QWidget*>(QString::fromLatin1(row.slider));
    ASSERT_NE(slider, nullptr);
    const int steps = undo.count();
    // Emits the signal by name, so the slider's own class is not needed; invokeMethod returns
    // false if no valueChanged(int) exists.
    ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, row.position)));
    ASSERT_EQ(undo.count(), steps + 1);
    EXPECT_NEAR(item->paramFloat(Key(row.key)), row.value, 1e-4);
  }
}

TEST_F(AntiquePaneTest, TheEffectsColumnMakesTheAntiquePane) {
  EXPECT_EQ(columnPaneClass(bundle), "QVCoreStackPaneAntique");
}

}  // namespace

// Automatic tone in the tone and colour pane over a real raw: "AI Auto" sets the tone values from
// the photo's histogram as one step, "Manual" brings back the values of before, a tone slider
// moved by hand ends automatic tone without restoring anything.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <cmath>

#include "DevelopPaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackPaneColorTone.h"

namespace {

class AutoToneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A dark flat raw: its developed luminance lies far below middle grey.
    doc = developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("dark"), QStringLiteral("flat:0.02,0.045,0.036")));
    ASSERT_TRUE(doc);
    stack = doc->targetStackCtrlr();
    tone = stack->colorToneBundle();
    pane = developtest::BindPane<QVCoreStackPaneColorTone>(tone, stack, &undo);
    manual = pane->findChild<QAbstractButton*>("btnManual");
    automatic = pane->findChild<QAbstractButton*>("btnAutoTone");
  }

  QVRef<PCStackDocCtrlr> doc;
  PCStackCtrlr* stack = nullptr;
  QVCoreStackBundleColorTone* tone = nullptr;
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneColorTone> pane;
  QAbstractButton* manual = nullptr;
  QAbstractButton* automatic = nullptr;
};

TEST_F(AutoToneTest, AIAutoBrightensADarkPhotoAndManualBringsTheValuesBack) {
  ASSERT_TRUE(stack->isRaw());
  std::array<float, 7> estimate{};
  ASSERT_EQ(stack->computeAutoTone(estimate), 0);
  ASSERT_TRUE(tone->setContrast(0.3f));
  ASSERT_TRUE(tone->setExposure(-0.5f));
  automatic->click();
  EXPECT_EQ(tone->autoTone(), 1);
  EXPECT_TRUE(automatic->isChecked());
  ASSERT_EQ(undo.count(), 1);
  // The estimate is made without the exposure in force: a dark photo gets a positive one.
  EXPECT_GT(tone->exposure(), 1.0f);
  EXPECT_FLOAT_EQ(tone->exposure(), estimate[2]);
  EXPECT_FLOAT_EQ(tone->contrast(), 0.0f);
  // The same photo gives the same values.
  std::array<float, 7> again{};
  ASSERT_EQ(stack->computeAutoTone(again), 0);
  EXPECT_EQ(again, estimate);
  manual->click();
  EXPECT_EQ(tone->autoTone(), 0);
  EXPECT_FLOAT_EQ(tone->exposure(), -0.5f);
  EXPECT_FLOAT_EQ(tone->contrast(), 0.3f);
  EXPECT_EQ(undo.count(), 2);
  undo.undo();
  EXPECT_EQ(tone->autoTone(), 1);
  EXPECT_FLOAT_EQ(tone->exposure(), estimate[2]);
}

TEST_F(AutoToneTest, MovingExposureAfterAIAutoSwitchesToManualWithoutRestoring) {
  automatic->click();
  const float automaticExposure = tone->exposure();
  auto* exposure = pane->findChild<ZarvoSteppedHSliderDoubleEditWidgetBase*>("exposureSlider");
  exposure->setValue(double(automaticExposure) + 0.5);
  EXPECT_EQ(tone->autoTone(), 0);
  EXPECT_TRUE(manual->isChecked());
  EXPECT_NEAR(tone->exposure(), automaticExposure + 0.5f, 0.051f);
  EXPECT_EQ(undo.count(), 2);
  // Choosing "Manual" now changes nothing: the mode is manual already.
  manual->click();
  EXPECT_EQ(undo.count(), 2);
}

TEST_F(AutoToneTest, AIMatchIsNotOfferedWithoutAMatching) {
  EXPECT_TRUE(pane->findChild<QAbstractButton*>("btnAIMatch")->isHidden());
  EXPECT_FALSE(automatic->isHidden());
}

}  // namespace

// Automatic tone in the tone and colour pane over a real raw: "AI Auto" sets the tone values from
// the photo's histogram as one step, "Manual" brings back the values of before, a tone slider
// moved by hand ends automatic tone without restoring anything, the fade applies a share of it;
// "AI Match" brings the photo onto its embedded preview, and is offered only when there is one.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <cmath>

#include "DevelopPaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackPaneColorTone.h"
#include "ZarvoHSliderEditWidgetBase.h"

namespace {

class AutoToneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A dark flat raw: its developed luminance lies far below middle grey.
    doc = developtest::OpenForEditing(
        developtest::FlatRaw(QStringLiteral("dark"), QStringLiteral("flat:0.02,0.045,0.036")));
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

// The "Auto" fade: disabled in manual mode, a drag from 100 to 40 is one step that applies 40 % of
// the estimate, undo brings the whole estimate back, a double click on its label returns to 100
// as one step and does nothing at 100.
TEST_F(AutoToneTest, TheFadeAppliesAShareOfTheAutomaticToneAsOneStep) {
  auto* fade = pane->findChild<ZarvoHSliderEditWidgetBase*>("autoToneFadeSlider");
  ASSERT_TRUE(fade);
  EXPECT_FALSE(fade->isEnabled());
  EXPECT_EQ(fade->value(), 100);
  std::array<float, 7> estimate{};
  ASSERT_EQ(stack->computeAutoTone(estimate), 0);
  automatic->click();
  EXPECT_TRUE(fade->isEnabled());
  ASSERT_EQ(undo.count(), 1);
  for (int v : {90, 70, 40}) emit fade->valueChanging(v);
  emit fade->valueChanged(40);
  ASSERT_EQ(undo.count(), 2);
  EXPECT_EQ(undo.text(1), "Auto Tone - Fade 40");
  EXPECT_EQ(fade->value(), 40);
  EXPECT_FLOAT_EQ(tone->autoToneFade(), 0.4f);
  EXPECT_NEAR(tone->exposure(), 0.4f * estimate[2], 1e-5f);
  EXPECT_EQ(tone->autoTone(), 1);
  undo.undo();
  EXPECT_FLOAT_EQ(tone->autoToneFade(), 1.0f);
  EXPECT_FLOAT_EQ(tone->exposure(), estimate[2]);
  undo.redo();
  EXPECT_NEAR(tone->exposure(), 0.4f * estimate[2], 1e-5f);
  emit fade->labelDoubleClicked();
  ASSERT_EQ(undo.count(), 3);
  EXPECT_FLOAT_EQ(tone->autoToneFade(), 1.0f);
  EXPECT_FLOAT_EQ(tone->exposure(), estimate[2]);
  emit fade->labelDoubleClicked();
  EXPECT_EQ(undo.count(), 3);
}

// "AI Match": the tone that brings the photo onto its embedded preview, here the photo itself
// rendered two stops brighter; one step, and "Manual" after "AI Auto" then "AI Match" brings
// back the tone of before "AI Auto".
TEST(AutoMatch, AIMatchBringsThePhotoOntoItsEmbeddedPreview) {
  developtest::UseRawEngineFiles();
  QVRef<PCStackDocCtrlr> doc = developtest::OpenForEditing(developtest::FlatRaw(
      QStringLiteral("dark-bright-preview"), QStringLiteral("flat:0.02,0.045,0.036"), {"--preview", "developed:2"}));
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneColorTone> pane = developtest::BindPane<QVCoreStackPaneColorTone>(tone, stack, &undo);
  auto* match = pane->findChild<QAbstractButton*>("btnAIMatch");
  ASSERT_TRUE(stack->hasEmbeddedPreview());
  EXPECT_TRUE(tone->supportsAiMatch());
  EXPECT_FALSE(match->isHidden());
  ASSERT_TRUE(tone->setExposure(-0.5f));
  ASSERT_TRUE(tone->setShadows(0.25f));
  pane->findChild<QAbstractButton*>("btnAutoTone")->click();
  ASSERT_EQ(undo.count(), 1);
  match->click();
  EXPECT_EQ(tone->autoTone(), 2);
  EXPECT_TRUE(match->isChecked());
  ASSERT_EQ(undo.count(), 2);
  EXPECT_NEAR(tone->exposure(), 2.0f, 0.15f);
  for (float slider : {tone->contrast(), tone->hilites(), tone->midtones(), tone->whites(), tone->blacks()})
    EXPECT_NEAR(slider, 0.0f, 0.1f);
  std::array<float, 7> again{};
  ASSERT_EQ(stack->computeAutoMatch(again), 0);
  EXPECT_FLOAT_EQ(again[2], tone->exposure());
  pane->findChild<QAbstractButton*>("btnManual")->click();
  EXPECT_EQ(undo.count(), 3);
  EXPECT_FLOAT_EQ(tone->exposure(), -0.5f);
  EXPECT_FLOAT_EQ(tone->shadows(), 0.25f);
  undo.undo();
  EXPECT_EQ(tone->autoTone(), 2);
  EXPECT_NEAR(tone->exposure(), 2.0f, 0.15f);
}

// The pane rebound to the next photo, whose settings say "AI Auto" with values of another photo:
// its automatic tone is computed for its own pixels, and "Manual" brings back what it held.
TEST_F(AutoToneTest, RebindingRecomputesTheAutomaticToneForTheNextPhoto) {
  automatic->click();
  QVRef<PCStackDocCtrlr> next =
      developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("bright"), QStringLiteral("flat:0.2,0.45,0.36")));
  ASSERT_TRUE(next);
  PCStackCtrlr* nextStack = next->targetStackCtrlr();
  QVCoreStackBundleColorTone* nextTone = nextStack->colorToneBundle();
  ASSERT_TRUE(nextTone->setExposure(1.5f));
  ASSERT_TRUE(nextTone->setContrast(0.2f));
  ASSERT_TRUE(nextTone->setAutoTone(1));
  std::array<float, 7> estimate{};
  ASSERT_EQ(nextStack->computeAutoTone(estimate), 0);
  _QVCoreStackPaneParams params;
  params.bundle = nextTone;
  params.stackCtrlr = nextStack;
  params.undoStack = &undo;
  ASSERT_EQ(pane->reinitialize(params), 0);
  ASSERT_EQ(pane->reload(), 0);
  EXPECT_TRUE(automatic->isChecked());
  EXPECT_FLOAT_EQ(nextTone->exposure(), estimate[2]);
  EXPECT_FLOAT_EQ(nextTone->contrast(), 0.0f);
  // A brighter photo: less exposure than the dark one's.
  EXPECT_LT(nextTone->exposure(), tone->exposure());
  manual->click();
  EXPECT_FLOAT_EQ(nextTone->exposure(), 1.5f);
  EXPECT_FLOAT_EQ(nextTone->contrast(), 0.2f);
}

// Rebound to a photo whose settings have automatic colour on, the pane switches it on again for
// that photo's pixels as one step (its white balance saved for "Auto Off"); a photo without it,
// or the same photo bound again, gets no step.
TEST_F(AutoToneTest, RebindingSwitchesAutomaticColourOnAgainForTheNextPhoto) {
  auto* button = pane->findChild<QAbstractButton*>("btnAutoColor");
  ASSERT_TRUE(button);
  for (const bool autoColor : {true, false}) {
    SCOPED_TRACE(autoColor);
    QVRef<PCStackDocCtrlr> next =
        developtest::OpenForEditing(developtest::FlatRaw(QStringLiteral("next"), QStringLiteral("flat:0.2,0.45,0.36")));
    ASSERT_TRUE(next);
    PCStackCtrlr* nextStack = next->targetStackCtrlr();
    ASSERT_TRUE(nextStack->hasPixels());
    QVCoreStackBundleColorTone* nextTone = nextStack->colorToneBundle();
    if (autoColor) {
      ASSERT_TRUE(nextTone->setWhiteBalance(QVCoreStackBundleColorTone::kWhiteBalanceAuto));
      ASSERT_TRUE(nextTone->setAutoColor(true));
    }
    const int steps = undo.count();
    _QVCoreStackPaneParams params;
    params.bundle = nextTone;
    params.stackCtrlr = nextStack;
    params.undoStack = &undo;
    ASSERT_EQ(pane->reinitialize(params), 0);
    ASSERT_EQ(pane->reload(), 0);
    EXPECT_EQ(undo.count(), steps + (autoColor ? 1 : 0));
    EXPECT_EQ(nextTone->autoColor(), autoColor);
    EXPECT_EQ(button->isChecked(), autoColor);
    EXPECT_EQ(button->text(), autoColor ? "Auto On" : "Auto Off");
    // The same photo's stack bound again (as after an undo remade its bundles) adds no step.
    ASSERT_EQ(pane->reinitialize(params), 0);
    EXPECT_EQ(undo.count(), steps + (autoColor ? 1 : 0));
    EXPECT_EQ(nextTone->autoColor(), autoColor);
  }
}

TEST(AutoMatch, APhotoWithoutAnEmbeddedPreviewOffersNoAIMatch) {
  developtest::UseRawEngineFiles();
  QVRef<PCStackDocCtrlr> doc = developtest::OpenForEditing(developtest::FlatRaw(
      QStringLiteral("no-preview"), QStringLiteral("flat:0.02,0.045,0.036"), {"--preview", "none"}));
  ASSERT_TRUE(doc);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  ASSERT_TRUE(stack->isRaw());
  KTZUndoStack undo;
  QVRef<QVCoreStackPaneColorTone> pane =
      developtest::BindPane<QVCoreStackPaneColorTone>(stack->colorToneBundle(), stack, &undo);
  EXPECT_TRUE(pane->findChild<QAbstractButton*>("btnAIMatch")->isHidden());
  EXPECT_FALSE(pane->findChild<QAbstractButton*>("btnAutoTone")->isHidden());
  std::array<float, 7> values{};
  EXPECT_EQ(stack->computeAutoMatch(values), 1026);
}

}  // namespace

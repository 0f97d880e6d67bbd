// Automatic tone in the tone and colour pane over a real raw: "AI Auto" sets the tone values from
// the photo's histogram as one step, "Manual" brings back the values of before, a tone slider
// moved by hand ends automatic tone without restoring anything.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackPaneColorTone.h"

namespace {

// A dark flat raw: its developed luminance lies far below middle grey.
QString DarkRaw() {
  static QTemporaryDir* dir = new QTemporaryDir();  // lives for the binary
  const QString path = dir->path() + QStringLiteral("/dark.dng");
  if (QFile::exists(path)) return path;
  EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral(DNG_FIXTURE_SCRIPT), QStringLiteral("cfa"), path, QStringLiteral("--size"),
                               QStringLiteral("96x64"), QStringLiteral("--fill"), QStringLiteral("flat:0.02,0.045,0.036"),
                               QStringLiteral("--neutral"), QStringLiteral("0.5,1,0.8")}),
            0);
  return path;
}

class AutoToneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVCoreStackDocBuilder builder;
    ASSERT_EQ(builder.loadDoc(DarkRaw()), 0);
    PCStackDocCtrlr* made = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(made), 0);
    doc = QVRef<PCStackDocCtrlr>(made);
    stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->configureForEditing(nullptr, 0.25f), 0);
    tone = stack->colorToneBundle();
    pane = QVRef<QVCoreStackPaneColorTone>(new QVCoreStackPaneColorTone());
    _QVCoreStackPaneParams params;
    params.bundle = tone;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    ASSERT_EQ(pane->initialize(params), 0);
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

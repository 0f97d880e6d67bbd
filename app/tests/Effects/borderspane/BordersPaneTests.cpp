// The Borders pane over a real stack and a borders collection of the test's own: a new bundle
// shows and draws the first border of the first category at full opacity, its transparent middle
// kept; a border chosen is one step named after it and the user's own are marked so; the rotate
// and flip buttons are one step each on the borders' keys; the tone rows, Colorize, its colour
// and Fit to Canvas are the borders filter's, one step each; Fit Image is a slider of the table
// on its key, one step, its label and tool tip the form's, and Tab goes from the hue shift's
// field to the hue fill's; the style buttons apply the program's border styles.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "AssetPaneTestSupport.h"
#include "QVCoreFilterBorders.h"
#include "QVCoreStackPaneBorders.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "render/QVStackTexture.h"

using panetest::Key;

namespace {

// The fixture's borders: the program's "Film" (Black, Grey), the user's "Mine" (Torn); each a
// small frame around a transparent middle.
[[maybe_unused]] auto* const kBorders = ::testing::AddGlobalTestEnvironment(new panetest::AssetFolders(
    {"factory/Borders/Film/Black.png", "factory/Borders/Film/Grey.png", "user/Borders/Mine/Torn.png"}, true));

class BordersPaneTest : public panetest::AssetPaneTest {
 protected:
  void MakePane() {
    OpenAssetPane("borders", new QVCoreStackPaneBorders(), QVCoreFilterBorders::kFilterID, "borderComboBox");
  }
};

TEST_F(BordersPaneTest, ANewBundleShowsAndDrawsTheFirstBorderAtFullOpacity) {
  MakePane();
  EXPECT_EQ(categories->currentText(), "Film");
  EXPECT_EQ(names->currentText(), "Black");
  EXPECT_FLOAT_EQ(item->paramFloat(Key("BordersOpacity")), 1.0f);
  const std::shared_ptr<const QVStackTexture> drawn = QVCoreFilterBorders::loadBorder(item);
  ASSERT_TRUE(drawn);
  ASSERT_EQ(drawn->alpha.size(), 64u);
  EXPECT_FLOAT_EQ(drawn->alpha[0], 1.0f) << "the frame";
  EXPECT_FLOAT_EQ(drawn->alpha[3 * 8 + 3], 0.0f) << "the middle";
  EXPECT_EQ(undo.count(), 0);
}

TEST_F(BordersPaneTest, AChosenBorderAndEachTransformAreOneStepOnTheBordersKeys) {
  MakePane();
  Pick(names, "Grey");
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Border Grey");
  EXPECT_EQ(Param("BordersName"), "Grey");
  Pick(categories, "Mine");
  EXPECT_EQ(Param("BordersName"), "Torn");
  EXPECT_TRUE(item->paramBool(Key("BordersUser")));
  Click("rotateCWButton");
  Click("flipVerticalButton");
  EXPECT_EQ(item->paramInt(Key("BordersRotation")), 1);
  EXPECT_TRUE(item->paramBool(Key("BordersFlipVertical")));
  EXPECT_EQ(undo.count(), 4);
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("BordersFlipVertical")));
}

TEST_F(BordersPaneTest, ToneColorizeAndFitAreTheBordersKeysOneStepEach) {
  MakePane();
  auto* colorize = pane->findChild<QCheckBox*>(QStringLiteral("cbColorize"));
  auto* invert = pane->findChild<QCheckBox*>(QStringLiteral("cbInvert"));
  auto* fit = pane->findChild<QCheckBox*>(QStringLiteral("cbFitToCanvas"));
  auto* well = pane->findChild<ZarvoColorPickerButton*>(QStringLiteral("colorButton"));
  ASSERT_TRUE(colorize && invert && fit && well);
  for (const char* name : {"brightnessSlider", "saturationSlider", "hueSlider", "hueColorSlider", "amountColorSlider"})
    EXPECT_NE(pane->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  colorize->click();
  invert->click();
  fit->click();
  EXPECT_TRUE(item->paramBool(Key("BordersColorize")));
  EXPECT_TRUE(item->paramBool(Key("BordersInvert")));
  EXPECT_TRUE(item->paramBool(Key("BordersFitToCanvas")));
  emit well->colorChanged(QColor(0, 255, 0));
  const _QVVec3F c = item->paramQVVec3F(Key("BordersColorizeColor"));
  EXPECT_EQ(c.x, 0.0f);
  EXPECT_EQ(c.y, 1.0f);
  EXPECT_EQ(undo.count(), 4);
  undo.undo();
  EXPECT_FLOAT_EQ(item->paramQVVec3F(Key("BordersColorizeColor")).y, 0.6f);
}

TEST_F(BordersPaneTest, FitImageIsOneStepOnItsKeyAndTabGoesFromHueShiftToHueFill) {
  MakePane();
  auto* fitImage = pane->findChild<ZarvoHSliderEditWidget*>(QStringLiteral("fitImageSlider"));
  ASSERT_NE(fitImage, nullptr);
  EXPECT_EQ(fitImage->toolTip(), "Adjust the size of the image under the border");
  auto* label = pane->findChild<QWidget*>(QStringLiteral("fitImageLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(item->paramFloat(Key("BordersFitImage")), 0.0f) << "the whole photo by default";
  fitImage->setValue(40);
  emit fitImage->valueChanged(40);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_TRUE(undo.text(0).startsWith("Fit Image")) << undo.text(0).toStdString();
  EXPECT_NEAR(item->paramFloat(Key("BordersFitImage")), 0.4f, 1e-4);
  undo.undo();
  EXPECT_FLOAT_EQ(item->paramFloat(Key("BordersFitImage")), 0.0f);
  const QList<QWidget*> order = pane->tabFocusList();
  QWidget* shiftField = pane->findChild<ZarvoSteppedHSliderEditWidgetBase*>(QStringLiteral("hueSlider"))->lineEdit();
  QWidget* fillField = pane->findChild<ZarvoHSliderEditWidget*>(QStringLiteral("hueColorSlider"))->lineEdit();
  QWidget* fitField = fitImage->lineEdit();
  const qsizetype shift = order.indexOf(shiftField);
  ASSERT_GE(shift, 0);
  ASSERT_LT(shift + 1, order.size());
  EXPECT_EQ(order[shift + 1], fillField);
  EXPECT_TRUE(order.contains(fitField)) << "the Fit Image field in the chain";
}

TEST_F(BordersPaneTest, TheStyleButtonsApplyTheBorderStyles) {
  MakePane();
  const struct {
    const char* button;
    const char* step;
    const char* border;
    bool colorize, invert;
  } styles[] = {
      {"whiteButton", "Style White", "White", false, false},
      {"sloppyButton", "Style Sloppy", "Film Edge", false, false},
      {"InstantButton", "Style Instant", "White", true, false},
      {"emulsionButton", "Style Emulsion", "Film Edge", false, true},
  };
  int steps = 0;
  for (const auto& s : styles) {
    SCOPED_TRACE(s.button);
    auto* button = pane->findChild<QToolButton*>(QString::fromLatin1(s.button));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(undo.count(), ++steps);
    EXPECT_EQ(undo.text(steps - 1), s.step);
    EXPECT_EQ(Param("BordersName"), s.border);
    EXPECT_EQ(item->paramBool(Key("BordersColorize")), s.colorize);
    EXPECT_EQ(item->paramBool(Key("BordersInvert")), s.invert);
  }
}

}  // namespace

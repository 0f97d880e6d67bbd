// The Textures pane over a real stack and a textures collection of the test's own: a new bundle
// shows and draws the first texture of the first category; a texture chosen is one step named
// after it, a category keeps the same-named texture or takes its first; the rotate and flip
// buttons are one step each and come round; a stored texture the extras lost gives way to the
// first one as one step when the extras change, one still there makes no step; the tone rows and
// Colorize are the filter's, the colourize colour is one step per pick (live while it moves, put
// back by a cancel) and its controls follow the Colorize box; an entry highlighted in an open
// list is shown with no step and taken back when the list closes without a choice; Fit to Canvas
// is one step that ends the automatic fit; the style buttons apply the program's texture styles;
// Tab goes from the hue shift's field to the hue fill's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QFile>

#include "AssetPaneTestSupport.h"
#include "QVCoreFilterTexturizer.h"
#include "QVCoreStackPaneTextures.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoComboBoxBase.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoIntLineEditBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "render/QVStackTexture.h"

using panetest::Key;

namespace {

// The fixture's textures: the program's "Grain" (Coarse, Fine) and "Paper" (Fine, Laid), the
// user's "Checks" (Checker).
auto* const kTextures =
    static_cast<panetest::AssetFolders*>(::testing::AddGlobalTestEnvironment(new panetest::AssetFolders(
        {"factory/Textures/Grain/Coarse.png", "factory/Textures/Grain/Fine.png", "factory/Textures/Paper/Fine.png",
         "factory/Textures/Paper/Laid.png", "user/Textures/Checks/Checker.png"},
        false)));

class TexturesPaneTest : public panetest::AssetPaneTest {
 protected:
  void MakePane() {
    OpenAssetPane("textures", new QVCoreStackPaneTextures(), QVCoreFilterTexturizer::kFilterID, "textureComboBox");
  }
};

TEST_F(TexturesPaneTest, ANewBundleShowsAndDrawsTheFirstTextureAtHalfOpacity) {
  MakePane();
  EXPECT_EQ(categories->currentText(), "Grain");
  EXPECT_EQ(names->currentText(), "Coarse");
  EXPECT_EQ(Param("TexturizerTextureName"), "") << "nothing stored until the user chooses";
  EXPECT_FLOAT_EQ(item->paramFloat(Key("TexturizerOpacity")), 0.5f);
  EXPECT_EQ(item->paramInt(Key("TexturizerMode")), 0);
  const std::shared_ptr<const QVStackTexture> drawn = QVCoreFilterTexturizer::loadTexture(item);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->width, 8);
  EXPECT_EQ(undo.count(), 0);
}

TEST_F(TexturesPaneTest, AChosenTextureIsOneStepAndACategoryKeepsTheSameNameOrTakesItsFirst) {
  MakePane();
  Pick(names, "Fine");
  EXPECT_EQ(Param("TexturizerCategoryName"), "Grain");
  EXPECT_EQ(Param("TexturizerTextureName"), "Fine");
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Texture Fine");
  Pick(names, "Fine");
  EXPECT_EQ(undo.count(), 1) << "the same texture again is no step";
  Pick(categories, "Paper");
  EXPECT_EQ(Param("TexturizerCategoryName"), "Paper");
  EXPECT_EQ(Param("TexturizerTextureName"), "Fine") << "the same name in the new category";
  Pick(categories, "Checks");
  EXPECT_EQ(Param("TexturizerTextureName"), "Checker") << "no Fine there: its first";
  EXPECT_TRUE(item->paramBool(Key("TexturizerUserTexture")));
  EXPECT_EQ(undo.count(), 3);
  undo.undo();
  EXPECT_EQ(Param("TexturizerCategoryName"), "Paper");
  EXPECT_FALSE(item->paramBool(Key("TexturizerUserTexture")));
}

TEST_F(TexturesPaneTest, RotateAndFlipAreOneStepEachAndComeRound) {
  MakePane();
  for (int expected : {1, 2, 3, 0}) {
    Click("rotateCWButton");
    EXPECT_EQ(item->paramInt(Key("TexturizerRotation")), expected);
  }
  EXPECT_EQ(undo.count(), 4);
  undo.undo();
  EXPECT_EQ(item->paramInt(Key("TexturizerRotation")), 3);
  for (const char* flip : {"flipHorizontalButton", "flipVerticalButton"}) {
    const char* key = flip[4] == 'H' ? "TexturizerFlipHorizontal" : "TexturizerFlipVertical";
    Click(flip);
    EXPECT_TRUE(item->paramBool(Key(key))) << flip;
    Click(flip);
    EXPECT_FALSE(item->paramBool(Key(key))) << flip;
  }
  EXPECT_EQ(undo.count(), 3 + 4);
  EXPECT_EQ(pane->findChild<QToolButton*>(QStringLiteral("rotateCCWButton"))->isVisibleTo(pane.get()), false);
}

TEST_F(TexturesPaneTest, ATextureTheExtrasLostGivesWayToTheFirstAsOneStep) {
  MakePane();
  Pick(categories, "Paper");
  Pick(names, "Laid");
  const int steps = undo.count();
  HMAssetMgr::sharedInstance()->reloadAssets();
  EXPECT_EQ(undo.count(), steps) << "the texture is still there";
  const QString laid = kTextures->dir.filePath("factory/Textures/Paper/Laid.png");
  ASSERT_TRUE(QFile::rename(laid, laid + ".away"));
  HMAssetMgr::sharedInstance()->reloadAssets();
  ASSERT_TRUE(QFile::rename(laid + ".away", laid));
  EXPECT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(Param("TexturizerCategoryName"), "Grain");
  EXPECT_EQ(Param("TexturizerTextureName"), "Coarse");
  HMAssetMgr::sharedInstance()->reloadAssets();
}

// The colourize colour as the filter holds it, in levels 0..255.
QColor Shares(const QVCoreStackItem* item) {
  const _QVVec3F c = item->paramQVVec3F(Key("TexturizerColorizeColor"));
  return QColor(int(c.x * 255.0f + 0.5f), int(c.y * 255.0f + 0.5f), int(c.z * 255.0f + 0.5f));
}

TEST_F(TexturesPaneTest, ToneRowsAndColorizeAreTheFiltersAndTheColourControlsFollowTheBox) {
  MakePane();
  for (const char* name : {"brightnessSlider", "saturationSlider", "hueSlider", "hueColorSlider", "amountColorSlider"})
    EXPECT_NE(pane->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  auto* colorize = pane->findChild<QCheckBox*>(QStringLiteral("cbColorize"));
  auto* invert = pane->findChild<QCheckBox*>(QStringLiteral("cbInvert"));
  QWidget* colours = pane->findChild<QWidget*>(QStringLiteral("colorizeWidget"));
  ASSERT_TRUE(colorize && invert && colours);
  EXPECT_FALSE(colours->isEnabled()) << "Colorize is off";
  colorize->click();
  EXPECT_TRUE(item->paramBool(Key("TexturizerTextureColorize")));
  EXPECT_TRUE(colours->isEnabled());
  invert->click();
  EXPECT_TRUE(item->paramBool(Key("TexturizerTextureInvert")));
  EXPECT_EQ(undo.count(), 2);
  undo.undo();
  undo.undo();
  pane->reload();
  EXPECT_FALSE(item->paramBool(Key("TexturizerTextureColorize")));
  EXPECT_FALSE(colorize->isChecked());
  EXPECT_FALSE(colours->isEnabled()) << "the box's undo takes the controls with it";
}

TEST_F(TexturesPaneTest, TheColourIsOneStepPerPickLiveWhileItMovesAndACancelPutsItBack) {
  MakePane();
  auto* well = pane->findChild<ZarvoColorPickerButton*>(QStringLiteral("colorButton"));
  auto* hue = pane->findChild<ZarvoHSliderEditWidget*>(QStringLiteral("hueColorSlider"));
  ASSERT_TRUE(well && hue);
  const QColor before = Shares(item);
  EXPECT_EQ(well->color(), before) << "the well shows the stored shares";
  emit well->colorChanging(QColor(0, 128, 255));
  EXPECT_EQ(Shares(item), QColor(0, 128, 255)) << "shown while it moves";
  EXPECT_EQ(undo.count(), 0);
  emit well->colorChanged(QColor(255, 128, 0));
  ASSERT_EQ(undo.count(), 1);
  const _QVVec3F shares = item->paramQVVec3F(Key("TexturizerColorizeColor"));
  EXPECT_FLOAT_EQ(shares.x, 1.0f);
  EXPECT_NEAR(shares.y, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(shares.z, 0.0f);
  auto* amount = pane->findChild<ZarvoHSliderEditWidget*>(QStringLiteral("amountColorSlider"));
  ASSERT_TRUE(amount && !amount->gradientColors().isEmpty());
  EXPECT_EQ(amount->gradientColors().last(), QColor(255, 128, 0)) << "the amount's track runs to the colour";
  emit well->colorChanging(QColor(10, 20, 30));
  emit well->colorPickerCanceled();
  EXPECT_EQ(Shares(item), QColor(255, 128, 0)) << "the cancel puts the colour back";
  EXPECT_EQ(undo.count(), 1);
  // The hue fill keeps the colour's saturation and value: a drag is live, its release one step.
  emit hue->valueChanging(200);
  EXPECT_EQ(undo.count(), 1);
  emit hue->valueChanged(240);
  ASSERT_EQ(undo.count(), 2);
  EXPECT_EQ(Shares(item).hsvHue(), 240);
  EXPECT_EQ(Shares(item).hsvSaturation(), 255);
  undo.undo();
  EXPECT_EQ(Shares(item), QColor(255, 128, 0)) << "the undo goes back past the whole drag";
  undo.undo();
  EXPECT_EQ(Shares(item), before);
}

TEST_F(TexturesPaneTest, AHighlightedEntryIsShownAndTakenBackWhenTheListClosesWithoutAChoice) {
  MakePane();
  auto* list = qobject_cast<ZarvoComboBoxBase*>(names);
  ASSERT_NE(list, nullptr);
  emit names->highlighted(names->findText("Fine"));
  EXPECT_EQ(Param("TexturizerTextureName"), "Fine") << "shown on the photo";
  EXPECT_EQ(undo.count(), 0);
  emit list->hidingPopup();
  QApplication::processEvents();
  EXPECT_EQ(Param("TexturizerTextureName"), "") << "closed without a choice: as it was";
  EXPECT_EQ(names->currentText(), "Coarse");
  EXPECT_EQ(undo.count(), 0);
  // A highlighted category without the shown name shows its first; a choice after highlights is
  // one step from before them.
  emit categories->highlighted(categories->findText("Checks"));
  EXPECT_EQ(Param("TexturizerTextureName"), "Checker");
  EXPECT_TRUE(item->paramBool(Key("TexturizerUserTexture")));
  emit categories->highlighted(categories->findText("Paper"));
  EXPECT_EQ(Param("TexturizerCategoryName"), "Paper");
  EXPECT_FALSE(item->paramBool(Key("TexturizerUserTexture")));
  Pick(categories, "Paper");
  emit qobject_cast<ZarvoComboBoxBase*>(categories)->hidingPopup();
  QApplication::processEvents();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(Param("TexturizerCategoryName"), "Paper");
  undo.undo();
  EXPECT_EQ(Param("TexturizerTextureName"), "");
  EXPECT_FALSE(item->paramBool(Key("TexturizerUserTexture")));
}

TEST_F(TexturesPaneTest, FitToCanvasIsOneStepThatEndsTheAutomaticFit) {
  MakePane();
  auto* fit = pane->findChild<QCheckBox*>(QStringLiteral("cbFitToCanvas"));
  QVCoreStackBundle* textures = pane->bundle();
  ASSERT_TRUE(fit && textures);
  textures->setAutoFitToCanvas(true);
  ASSERT_TRUE(textures->autoFitToCanvas());
  fit->click();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_TRUE(item->paramBool(Key("TexturizerFitToCanvas")));
  EXPECT_FALSE(textures->autoFitToCanvas());
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("TexturizerFitToCanvas")));
  EXPECT_FALSE(textures->autoFitToCanvas()) << "the state before the step already had it off";
  item->setParamBool(Key("TexturizerFitToCanvas"), true);
  pane->reload();
  QApplication::processEvents();
  EXPECT_TRUE(fit->isChecked()) << "the box shows the stored fit";
}

TEST_F(TexturesPaneTest, TabGoesFromTheHueShiftsFieldToTheHueFillsThenOnAsTheTableSays) {
  MakePane();
  QWidget* shift = pane->findChild<ZarvoSteppedHSliderEditWidgetBase*>(QStringLiteral("hueSlider"))->lineEdit();
  QWidget* fill = pane->findChild<ZarvoHSliderEditWidget*>(QStringLiteral("hueColorSlider"))->lineEdit();
  QWidget* amount = pane->findChild<ZarvoHSliderEditWidget*>(QStringLiteral("amountColorSlider"))->lineEdit();
  const QList<QWidget*> order = pane->tabFocusList();
  const qsizetype at = order.indexOf(shift);
  ASSERT_GE(at, 0);
  ASSERT_LT(at + 2, order.size());
  EXPECT_EQ(order[at + 1], fill);
  EXPECT_EQ(order[at + 2], amount) << "the table's next field follows";
  EXPECT_EQ(order.count(fill), 1);
}

TEST_F(TexturesPaneTest, TheStyleButtonsApplyTheTextureStyles) {
  MakePane();
  const struct {
    const char* button;
    const char* step;
    const char* texture;
    int mode;
    bool colorize;
  } styles[] = {
      {"normalButton", "Style Bokeh", "Weather Snow", 2, true},
      {"lighterButton", "Style Grunge", "Scratches", 3, false},
      {"darkerButton", "Style Leak", "Light Leak", 2, false},
      {"darkerButton_2", "Style Postcard", "Warm Paper", 1, false},
  };
  int steps = 0;
  for (const auto& s : styles) {
    SCOPED_TRACE(s.button);
    auto* button = pane->findChild<QToolButton*>(QString::fromLatin1(s.button));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(undo.count(), ++steps);
    EXPECT_EQ(undo.text(steps - 1), s.step);
    EXPECT_EQ(Param("TexturizerTextureName"), s.texture);
    EXPECT_EQ(item->paramInt(Key("TexturizerMode")), s.mode);
    EXPECT_EQ(item->paramBool(Key("TexturizerTextureColorize")), s.colorize);
  }
  undo.undo();
  EXPECT_EQ(Param("TexturizerTextureName"), "Light Leak");
}

}  // namespace

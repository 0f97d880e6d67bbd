// The Weather pane over a real stack and a texture collection of the test's own: the texture list
// holds the weather category's pictures without their "Weather " and writes their whole names as
// one step; the fog's position list follows the filter (a preset, else "Custom"), previews the
// entries the open list highlights, makes a choice one step and reverts a list closed without
// one; a fog slider moved by hand shows "Custom"; rotate and flip are one step each; the style
// buttons apply the weather styles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStringList>

#include "AssetPaneTestSupport.h"
#include "QVCoreFilterWeather.h"
#include "QVCoreStackPaneWeather.h"
#include "ZarvoComboBox.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "render/QVStackTexture.h"

using panetest::Key;

namespace {

// The fixture's textures: the weather category's (two with the prefix, one without, one with it
// in another case) and a prefixed name in another category.
[[maybe_unused]] auto* const kTextures = ::testing::AddGlobalTestEnvironment(new panetest::AssetFolders(
    {"factory/Textures/Weather/Weather Rain.png", "factory/Textures/Weather/Weather Snow.png",
     "factory/Textures/Weather/Drizzle.png", "factory/Textures/Weather/weather Hail.png",
     "factory/Textures/Paper/Weather Dust.png"},
    false));

class WeatherPaneTest : public panetest::KindPaneTest {
 protected:
  void SetUp() override {
    auto* made = new QVCoreStackPaneWeather();
    made->setAssetMgr(HMAssetMgr::sharedInstance());
    QVCoreStackBundle* bundle = Open("weather", made);
    ASSERT_NE(bundle, nullptr);
    item = bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterWeather::kFilterID));
    textures = pane->findChild<QComboBox*>(QStringLiteral("textureComboBox"));
    positions = pane->findChild<ZarvoComboBox*>(QStringLiteral("positionComboBox"));
    ASSERT_TRUE(item && textures && positions);
  }
  QStringList texts(const QComboBox* box) const {
    QStringList all;
    for (int i = 0; i < box->count(); ++i) all << box->itemText(i);
    return all;
  }
  // The fog's rotation, distance and transition as "angle distance transition".
  QString fog() const {
    return QStringLiteral("%1 %2 %3")
        .arg(item->paramInt(Key("WeatherFogRotation")))
        .arg(double(item->paramFloat(Key("WeatherFogDistance"))))
        .arg(double(item->paramFloat(Key("WeatherFogTransition"))));
  }
  int entry(const char* text) const { return positions->findText(QString::fromLatin1(text)); }
  void choose(int index) {
    positions->setCurrentIndex(index);
    emit positions->activated(index);
    emit positions->hidingPopup();
    QApplication::processEvents();
  }

  QVCoreStackItem* item = nullptr;
  QComboBox* textures = nullptr;
  ZarvoComboBox* positions = nullptr;
};

TEST_F(WeatherPaneTest, TheTextureListShowsTheWeatherPicturesWithoutTheirPrefix) {
  // In the collection's order (the files' names, letter case aside).
  EXPECT_EQ(texts(textures), QStringList({"Drizzle", "weather Hail", "Rain", "Snow"}));
  EXPECT_EQ(textures->currentText(), "Rain") << "a new bundle's rain";
  const std::shared_ptr<const QVStackTexture> drawn = QVCoreFilterWeather::loadPrecipitation(item);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->width, 8);
  const int snow = textures->findText(QStringLiteral("Snow"));
  textures->setCurrentIndex(snow);
  emit textures->activated(snow);
  EXPECT_EQ(QVQtCF::toQString(item->paramCFString(Key("WeatherTextureName"))), "Weather Snow");
  ASSERT_EQ(undo.count(), 1);
  undo.undo();
  pane->reload();
  EXPECT_EQ(textures->currentText(), "Rain");
}

TEST_F(WeatherPaneTest, ThePositionListPreviewsHighlightsAndMakesAChoiceOneStep) {
  ASSERT_EQ(positions->count(), 25) << "the presets, no Custom for the default fog";
  EXPECT_EQ(positions->currentText(), "Bottom Half Fast");
  EXPECT_EQ(fog(), "90 0 0.05");
  // Entries highlighted in the open list: each previewed, no step.
  emit positions->highlighted(entry("Top Third Slow"));
  EXPECT_EQ(fog(), "-90 0.35 0.15");
  emit positions->highlighted(entry("Left Half Fast"));
  EXPECT_EQ(fog(), "180 0 0.05");
  EXPECT_EQ(undo.count(), 0);
  choose(entry("Right Two Thirds Slow"));
  EXPECT_EQ(fog(), "0 -0.35 0.15");
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Position Right Two Thirds Slow");
  undo.undo();
  EXPECT_EQ(fog(), "90 0 0.05") << "the fog from before the first highlight";
  // Highlights, then the list closed without a choice: the fog as before, no step.
  emit positions->highlighted(entry("All"));
  EXPECT_EQ(fog(), "-90 -1 0");
  emit positions->hidingPopup();
  QApplication::processEvents();
  EXPECT_EQ(fog(), "90 0 0.05");
  EXPECT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.index(), 0) << "nothing pushed over the undone step";
}

TEST_F(WeatherPaneTest, AFogOffThePresetsOrMovedByHandShowsCustom) {
  item->setParamFloat(Key("WeatherFogDistance"), 0.2f);
  pane->reload();
  pane->reload();
  ASSERT_EQ(positions->count(), 26) << "one Custom entry, kept by the second reload";
  EXPECT_EQ(positions->currentText(), "Custom");
  const auto custom = positions->itemData(25).value<QVCoreStackPanePositionData::PositionData>();
  EXPECT_EQ(custom.angle, 90);
  EXPECT_FLOAT_EQ(custom.distance, 0.2f);
  // Distance 0.35 as 35 / 100 is the Third presets'.
  item->setParamFloat(Key("WeatherFogDistance"), 35 / 100.0f);
  pane->reload();
  EXPECT_EQ(positions->currentText(), "Bottom Third Fast");
  EXPECT_EQ(positions->count(), 25) << "Custom dropped";
  // The rotation slider moved by hand onto a preset's values still shows Custom, until a reload.
  auto* rotation = pane->findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("rotationSlider"));
  ASSERT_NE(rotation, nullptr);
  rotation->setValueAndBlockSignals(-90);
  ASSERT_TRUE(QMetaObject::invokeMethod(rotation, "valueChanged", Q_ARG(int, -90)));
  EXPECT_EQ(fog(), "-90 0.35 0.05");
  EXPECT_EQ(positions->currentText(), "Custom");
  EXPECT_EQ(undo.count(), 1);
  pane->reload();
  EXPECT_EQ(positions->currentText(), "Top Third Fast");
}

TEST_F(WeatherPaneTest, RotateAndFlipAreOneStepEachOnTheWeathersKeys) {
  for (int i = 0; i < 4; ++i) pane->findChild<QToolButton*>(QStringLiteral("rotateCWButton"))->click();
  EXPECT_EQ(item->paramInt(Key("WeatherRotation")), 0) << "four quarters round";
  pane->findChild<QToolButton*>(QStringLiteral("flipVerticalButton"))->click();
  EXPECT_TRUE(item->paramBool(Key("WeatherFlipVertical")));
  EXPECT_EQ(undo.count(), 5);
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("WeatherFlipVertical")));
  undo.undo();
  EXPECT_EQ(item->paramInt(Key("WeatherRotation")), 3);
}

TEST_F(WeatherPaneTest, FitToCanvasIsTheWeathersSwitchAndOneStep) {
  auto* fit = pane->findChild<QCheckBox*>(QStringLiteral("cbFitToCanvas"));
  ASSERT_NE(fit, nullptr);
  EXPECT_FALSE(fit->isChecked()) << "a new weather fits the layer";
  fit->click();
  EXPECT_TRUE(item->paramBool(Key("WeatherFitToCanvas")));
  ASSERT_EQ(undo.count(), 1);
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("WeatherFitToCanvas")));
  pane->reload();
  EXPECT_FALSE(fit->isChecked());
}

// A weather fitting by itself: Fit to Canvas clicked by hand ends that before its step records the
// weather, so neither the step nor its undo brings the automatic fit back; the box then follows
// the stored fit at a reload.
TEST_F(WeatherPaneTest, FitToCanvasByHandEndsTheAutomaticFit) {
  auto* fit = pane->findChild<QCheckBox*>(QStringLiteral("cbFitToCanvas"));
  QVCoreStackBundle* weather = pane->bundle();
  ASSERT_TRUE(fit && weather);
  weather->setAutoFitToCanvas(true);
  ASSERT_TRUE(weather->autoFitToCanvas());
  fit->click();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_TRUE(item->paramBool(Key("WeatherFitToCanvas")));
  EXPECT_FALSE(weather->autoFitToCanvas());
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("WeatherFitToCanvas")));
  EXPECT_FALSE(weather->autoFitToCanvas()) << "the state before the step already had it off";
  item->setParamBool(Key("WeatherFitToCanvas"), true);
  pane->reload();
  QApplication::processEvents();
  EXPECT_TRUE(fit->isChecked());
  EXPECT_EQ(undo.count(), 1) << "the refresh is no step";
}

TEST_F(WeatherPaneTest, TheStyleButtonsApplyTheWeatherStyles) {
  auto* snow = pane->findChild<QToolButton*>(QStringLiteral("snowButton"));
  auto* fog = pane->findChild<QToolButton*>(QStringLiteral("fogButton"));
  ASSERT_TRUE(snow && fog && pane->findChild<QToolButton*>(QStringLiteral("rainButton")));
  snow->click();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Style Blizzard");
  EXPECT_EQ(QVQtCF::toQString(item->paramCFString(Key("WeatherTextureName"))), "Weather Snow");
  EXPECT_EQ(textures->currentText(), "Snow");
  EXPECT_EQ(positions->currentText(), "All");
  fog->click();
  EXPECT_FLOAT_EQ(item->paramFloat(Key("WeatherFogAmount")), 0.8f);
  EXPECT_EQ(positions->currentText(), "Bottom Two Thirds Slow");
  undo.undo();
  pane->reload();
  EXPECT_EQ(positions->currentText(), "All");
}

TEST_F(WeatherPaneTest, TheEffectsColumnMakesTheWeatherPane) {
  EXPECT_EQ(columnPaneClass(pane->bundle()), "QVCoreStackPaneWeather");
}

}  // namespace

// The Sunrays pane over a real stack and a sun flare collection of the test's own: a new bundle
// draws the first flare of the first category at its full amount in the photo's middle; a flare
// chosen is one step; a drag of the centring tool places the flare's centre as one step, held to
// the photo; the rotate and flip buttons are one step each on the flare's keys; the tone rows are
// the flare's and the style buttons apply the program's flare styles, one step each; Fit to
// Canvas is one step that ends the automatic fit; the Sunshine rows are the bundle's sunshine
// filter's, none until set, one step each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include "AssetPaneTestSupport.h"
#include "QVCoreFilterSunFlare.h"
#include "QVCoreStackPaneSunFlare.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "render/QVStackTexture.h"

using panetest::Key;

namespace {

// The fixture's flares: the program's "Sun" (Warm, Cool), the user's "Mine" (Star).
[[maybe_unused]] auto* const kFlares = ::testing::AddGlobalTestEnvironment(new panetest::AssetFolders(
    {"factory/Sun Flares/Sun/Warm.png", "factory/Sun Flares/Sun/Cool.png", "user/Sun Flares/Mine/Star.png"}, false));

class SunFlarePaneTest : public panetest::AssetPaneTest {
 protected:
  void SetUp() override {
    panetest::AssetPaneTest::SetUp();
    OpenAssetPane("sun_flare", new QVCoreStackPaneSunFlare(), QVCoreFilterSunFlare::kFilterID, "textureComboBox");
  }
  QVCoreStackPaneSunFlare* flarePane() const { return static_cast<QVCoreStackPaneSunFlare*>(pane.get()); }
  void ExpectCenter(float x, float y) const {
    float cx = 0, cy = 0;
    QVCoreFilterSunFlare::center(item, cx, cy);
    EXPECT_FLOAT_EQ(cx, x);
    EXPECT_FLOAT_EQ(cy, y);
  }
};

TEST_F(SunFlarePaneTest, ANewBundleDrawsTheFirstFlareAtFullAmountInTheMiddle) {
  EXPECT_EQ(categories->currentText(), "Sun");
  EXPECT_EQ(names->currentText(), "Cool");
  EXPECT_FLOAT_EQ(item->paramFloat(Key("TexturizerOpacity")), 1.0f);
  ExpectCenter(0.5f, 0.5f);
  const std::shared_ptr<const QVStackTexture> drawn = QVCoreFilterSunFlare::loadFlare(item);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->width, 8);
  EXPECT_EQ(undo.count(), 0);
  Pick(categories, "Mine");
  EXPECT_EQ(Param("TexturizerTextureName"), "Star");
  EXPECT_TRUE(item->paramBool(Key("TexturizerUserTexture")));
  EXPECT_EQ(undo.count(), 1);
}

TEST_F(SunFlarePaneTest, TheCentreIsPlacedByOneDragAsOneStepHeldToThePhoto) {
  ASSERT_NE(pane->findChild<QWidget*>(QStringLiteral("centerButton")), nullptr);
  flarePane()->onCenteringPointChanging(0.25f, 0.4f);
  ExpectCenter(0.25f, 0.4f);
  flarePane()->onCenteringPointChanging(-0.5f, 1.75f);
  EXPECT_EQ(undo.count(), 0) << "no step while the drag goes on";
  flarePane()->onCenteringPointChanged(-0.5f, 1.75f);
  ASSERT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.text(0), "Sun Flare Center");
  ExpectCenter(0.0f, 1.0f);
  flarePane()->onCenteringPointChanged(0.1f, 0.1f);
  EXPECT_EQ(undo.count(), 1) << "a release with no point before it leaves no step";
  undo.undo();
  ExpectCenter(0.5f, 0.5f);
}

TEST_F(SunFlarePaneTest, RotateAndFlipAreOneStepEachOnTheFlaresKeys) {
  Click("rotateCWButton");
  Click("flipHorizontalButton");
  EXPECT_EQ(item->paramInt(Key("TexturizerRotation")), 1);
  EXPECT_TRUE(item->paramBool(Key("TexturizerFlipHorizontal")));
  EXPECT_EQ(undo.count(), 2);
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("TexturizerFlipHorizontal")));
}

TEST_F(SunFlarePaneTest, TheToneRowsAreTheFlaresAndTheStyleButtonsApplyTheFlareStyles) {
  for (const char* name : {"brightnessSlider", "saturationSlider", "hueSlider"})
    EXPECT_NE(pane->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
  const struct {
    const char* button;
    const char* step;
    float brightness, saturation, x;
  } styles[] = {
      {"bokehButton", "Style Bokeh", -0.2f, 0.4f, 0.7f},
      {"sunFlareButton", "Style Sun Flare", 0.0f, 0.0f, 0.25f},
      {"sunStarButton", "Style Sun Star", 0.3f, -0.6f, 0.75f},
  };
  int steps = 0;
  for (const auto& s : styles) {
    SCOPED_TRACE(s.button);
    auto* button = pane->findChild<QToolButton*>(QString::fromLatin1(s.button));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(undo.count(), ++steps);
    EXPECT_EQ(undo.text(steps - 1), s.step);
    EXPECT_EQ(Param("TexturizerTextureName"), "Warm Sun");
    EXPECT_FLOAT_EQ(item->paramFloat(Key("TexturizerBrightness")), s.brightness);
    EXPECT_FLOAT_EQ(item->paramFloat(Key("TexturizerSaturation")), s.saturation);
    EXPECT_FLOAT_EQ(item->paramQVPointF(Key("TexturizerCenter")).x, s.x);
  }
  undo.undo();
  EXPECT_FLOAT_EQ(item->paramFloat(Key("TexturizerBrightness")), 0.0f);
}

TEST_F(SunFlarePaneTest, FitToCanvasIsOneStepThatEndsTheAutomaticFit) {
  auto* fit = pane->findChild<QCheckBox*>(QStringLiteral("cbFitToCanvas"));
  QVCoreStackBundle* flare = pane->bundle();
  ASSERT_TRUE(fit && flare);
  EXPECT_EQ(fit->text(), "Fit to Canvas");
  flare->setAutoFitToCanvas(true);
  ASSERT_TRUE(flare->autoFitToCanvas());
  fit->click();
  ASSERT_EQ(undo.count(), 1);
  EXPECT_TRUE(item->paramBool(Key("TexturizerFitToCanvas")));
  EXPECT_FALSE(flare->autoFitToCanvas());
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("TexturizerFitToCanvas")));
  item->setParamBool(Key("TexturizerFitToCanvas"), true);
  pane->reload();
  QApplication::processEvents();
  EXPECT_TRUE(fit->isChecked()) << "the box shows the stored fit";
}

TEST_F(SunFlarePaneTest, TheSunshineRowsAreTheBundlesSunshineFilterOneStepEach) {
  QVCoreStackItem* sunshine = pane->bundle()->stackItemWithClassID(QStringLiteral("QVCoreFilterSunshineDefaultNone"));
  ASSERT_NE(sunshine, nullptr);
  const struct {
    const char* slider;
    const char* text;
    const char* key;
    int position;
    float value;
  } rows[] = {
      {"amountSlider", "Amount", "SunshineAmount", 60, 0.6f},
      {"warmthSlider", "Warmth", "SunshineWarmth", -40, -0.4f},
      {"saturation2Slider", "Saturation", "SunshineSaturation", 25, 0.25f},
      {"fadeSlider", "Fade", "SunshineFade", 70, 0.7f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slider);
    EXPECT_FLOAT_EQ(sunshine->paramFloat(Key(row.key)), 0.0f) << "none until set";
    const int steps = undo.count();
    if (auto* plain = pane->findChild<ZarvoHSliderEditWidgetBase*>(QString::fromLatin1(row.slider))) {
      plain->setValue(row.position);
      emit plain->valueChanged(row.position);
    } else {
      auto* stepped = pane->findChild<ZarvoSteppedHSliderEditWidgetBase*>(QString::fromLatin1(row.slider));
      ASSERT_NE(stepped, nullptr);
      stepped->setValue(row.position);
      emit stepped->valueChanged(row.position);
    }
    ASSERT_EQ(undo.count(), steps + 1);
    EXPECT_TRUE(undo.text(steps).startsWith(QString::fromLatin1(row.text))) << undo.text(steps).toStdString();
    EXPECT_NEAR(sunshine->paramFloat(Key(row.key)), row.value, 1e-4);
  }
  EXPECT_NE(pane->findChild<QWidget*>(QStringLiteral("mLabel_5")), nullptr) << "the Sunshine: heading";
  undo.undo();
  EXPECT_FLOAT_EQ(sunshine->paramFloat(Key("SunshineFade")), 0.0f);
}

}  // namespace

// The effects column's panes over a real stack, one table row per pane: the form's object names
// and texts, each slider bound to its filter key through the control table (a settled change one
// history step named after the slider's label, undone by one undo), the section headings, the
// glow's halo and mode combo, the style row's buttons applying the program's styles by their
// texts, and the kind's registration.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QMetaObject>

#include <functional>
#include <string>
#include <vector>

#include "KTZUndoStack.h"
#include "PCStackCtrlr.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneBlackAndWhite.h"
#include "QVCoreStackPaneChannelMixer.h"
#include "QVCoreStackPaneColorBalance.h"
#include "QVCoreStackPaneColorEnhancer.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVCoreStackPaneDynamicContrast.h"
#include "QVCoreStackPaneFilmGrain.h"
#include "QVCoreStackPaneGlow.h"
#include "QVCoreStackPaneGrunge.h"
#include "QVCoreStackPaneHDRLook.h"
#include "QVCoreStackPaneRegistrations.h"
#include "QVCoreStackPaneSplitTone.h"
#include "QVCoreStackPaneLensBlur.h"
#include "QVCoreStackPaneSunshine.h"
#include "QVCoreStackPaneVignette.h"
#include "QVCoreStatics.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"
#include "WidgetTestSupport.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoLabel.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ZarvoPanes.h"
#include "ZarvoToolButtonGroup.h"
#include "ZarvoToolButtonItem.h"

using panetest::Key;

namespace {

// One slider of a pane with the caption and filter key that belong to it. The slider test finds
// the widgets by object name, drags the slider and compares the key with the value given here.
struct SliderRow {
  const char* slider;
  const char* label;
  const char* text;
  const char* key;
  // In the slider's own whole units. Most sliders have 100 units to 1.0, so 40 writes 0.4, but a
  // hue of 90 is 90/360 = 0.25, and the lens blur's radius and sides are written as they are. The
  // test also sends half of this position.
  int position;  // a value the slider settles on
  float value;   // what it writes to the key
  // Left out by most rows, which then use the caption. The colour balance needs it because its
  // steps also name the range: the caption "Hue" becomes "Highlights Hue".
  const char* history = nullptr;  // the step's name before its value, when not the label's text
};

// One style button, with one key picked out of the values its style sets. The rows of a pane must
// stand in the order of its buttons, since the style test compares the two lists in order.
struct StyleRow {
  // The object name, which need not agree with the text: the dynamic contrast's grungeButton reads
  // "Soft".
  const char* button;
  const char* text;
  const char* key;  // a key the style sets
  float value;
};

// All that the table-driven tests know of one pane. Adding a row puts a pane through the slider,
// style and column tests with no further code.
struct PaneRow {
  // The bundle's class ID. It creates the bundle and also looks up the style category in the
  // "effects" group, so a wrong one fails before any widget is checked.
  const char* kind;
  const char* filter;
  const char* title;
  // Makes a new pane at each call, since the tests that share a row each need a pane of their own.
  std::function<QVCoreStackPane*()> make;
  // Object names of the labels that must have the section heading style; empty for a pane without
  // sections.
  std::vector<const char*> headings;
  std::vector<SliderRow> sliders;
  std::vector<StyleRow> styles;
  // The class expected from the column's registrations. It is kept as text because it is compared
  // with the name in the pane's meta object, which tells the real class behind a base pointer.
  const char* metaClass;
};

// The table is built at the first call and kept, so references and pointers to its rows stay
// valid. The glow and grunge tests take rows 2 and 3 by position: a new row belongs after those,
// or their indices must change with it. Other tests look their row up by kind.
const std::vector<PaneRow>& Panes() {
  static const std::vector<PaneRow> rows = {
      {"dynamic_contrast",
       "QVCoreFilterDynamicContrast",
       "Dynamic Contrast",
       [] { return new QVCoreStackPaneDynamicContrast(); },
       {"dynamicContrastLabel", "toneLabel"},
       {{"smallSlider", "smallLabel", "Small", "DynamicContrastSmall", 40, 0.4f},
        {"mediumSlider", "mediumLabel", "Medium", "DynamicContrastMedium", -30, -0.3f},
        {"largeSlider", "largeLabel", "Large", "DynamicContrastLarge", 55, 0.55f},
        {"highlightsSlider", "highlightsLabel", "Highlights", "DynamicContrastHilites", -60, -0.6f},
        {"shadowsSlider", "shadowsLabel", "Shadows", "DynamicContrastShadows", 25, 0.25f},
        {"whitesSlider", "whitesLabel", "Whites", "DynamicContrastWhites", 50, 0.5f},
        {"blacksSlider", "blacksLabel", "Blacks", "DynamicContrastBlacks", -50, -0.5f},
        {"vibranceSlider", "vibranceLabel", "Vibrance", "DynamicContrastVibrance", 70, 0.7f}},
       {{"naturalButton", "Natural", "DynamicContrastSmall", 0.3f},
        {"surrealButton", "Surreal", "DynamicContrastMedium", 0.9f},
        {"grungeButton", "Soft", "DynamicContrastMedium", -0.3f}},
       "QVCoreStackPaneDynamicContrast"},
      {"sunshine",
       "QVCoreFilterSunshine",
       "Sunshine",
       [] { return new QVCoreStackPaneSunshine(); },
       {},
       {{"amountSlider", "amountLabel", "Amount", "SunshineAmount", 80, 0.8f},
        {"warmthSlider", "warmthLabel", "Warmth", "SunshineWarmth", 50, 0.5f},
        {"saturationSlider", "saturationLabel", "Saturation", "SunshineSaturation", -100, -1.0f},
        {"glowSlider", "glowLabel", "Glow", "SunshineGlow", 30, 0.3f}},
       {{"naturalButton", "Natural", "SunshineAmount", 0.35f},
        {"strongButton", "Strong", "SunshineWarmth", 0.4f},
        {"glowButton", "Glow", "SunshineGlow", 0.6f}},
       "QVCoreStackPaneSunshine"},
      {"glow",
       "QVCoreFilterGlow",
       "Glow",
       [] { return new QVCoreStackPaneGlow(); },
       {},
       {{"amountSlider", "amountLabel", "Amount", "GlowAmount", 70, 0.7f}},
       {{"normalButton", "Normal", "GlowAmount", 0.4f},
        {"lighterButton", "Lighter", "GlowAmount", 0.6f},
        {"darkerButton", "Darker", "GlowAmount", 0.5f}},
       "QVCoreStackPaneGlow"},
      {"grunge",
       "QVCoreFilterGrunge",
       "Grunge",
       [] { return new QVCoreStackPaneGrunge(); },
       {"glowLabel", "grainLabel"},
       {{"amountSlider", "amountLabel", "Amount", "GrungeAmount", 80, 0.8f},
        {"brightnessSlider", "brightnessLabel", "Brightness", "GrungeBrightness", -50, -0.5f},
        {"saturationSlider", "saturationLabel", "Saturation", "GrungeSaturation", 50, 0.5f},
        {"detailSlider", "detailLabel", "Detail", "GrungeDetail", 30, 0.3f},
        {"glowAmountSlider", "glowAmountLabel", "Amount", "GrungeGlowAmount", 40, 0.4f},
        {"grainAmountSlider", "grainAmountLabel", "Amount", "GrungeGrainAmount", 60, 0.6f},
        {"grainSizeSlider", "grainSizeLabel", "Size", "GrungeGrainSize", 150, 1.5f}},
       {{"normalButton", "Normal", "GrungeAmount", 0.5f},
        {"lighterButton", "Lighter", "GrungeBrightness", 0.3f},
        {"darkerButton", "Darker", "GrungeBrightness", -0.3f},
        {"strongButton", "Strong", "GrungeAmount", 0.9f}},
       "QVCoreStackPaneGrunge"},
      {"hdr_look",
       "QVCoreFilterHDRLook",
       "HDR Look",
       [] { return new QVCoreStackPaneHDRLook(); },
       {},
       {{"compressionSlider", "compressionLabel", "Compression", "HDRLookCompression", 90, 0.9f},
        {"detailSlider", "detailLabel", "Detail", "HDRLookDetail", -40, -0.4f},
        {"claritySlider", "clarityLabel", "Clarity", "HDRLookClarity", 35, 0.35f},
        {"highlightsSlider", "highlightsLabel", "Highlights", "HDRLookHilights", -70, -0.7f},
        {"shadowsSlider", "shadowsLabel", "Shadows", "HDRLookShadows", 60, 0.6f},
        {"vibranceSlider", "vibranceLabel", "Vibrance", "HDRLookVibrance", 20, 0.2f},
        {"glowSlider", "glowLabel", "Glow", "HDRLookGlow", -30, -0.3f},
        {"grungeSlider", "grungeLabel", "Grunge", "HDRLookGrunge", 45, 0.45f}},
       {{"naturalButton", "Natural", "HDRLookCompression", 0.4f},
        {"surrealButton", "Surreal", "HDRLookDetail", 0.9f},
        {"glowButton", "Glow", "HDRLookGlow", 0.6f}},
       "QVCoreStackPaneHDRLook"},
      {"effects_black_and_white",
       "QVCoreFilterBlackAndWhiteColorResponse",
       "Black & White",
       [] { return new QVCoreStackPaneBlackAndWhite(); },
       {"colorResponseLabel"},
       {{"redSlider", "redLabel", "Red", "BlackAndWhiteColorResponseRed", 50, 0.5f},
        {"yellowSlider", "yellowLabel", "Yellow", "BlackAndWhiteColorResponseYellow", -20, -0.2f},
        {"greenSlider", "greenLabel", "Green", "BlackAndWhiteColorResponseGreen", 35, 0.35f},
        {"aquaSlider", "aquaLabel", "Aqua", "BlackAndWhiteColorResponseAqua", -60, -0.6f},
        {"blueSlider", "blueLabel", "Blue", "BlackAndWhiteColorResponseBlue", 100, 1.0f},
        {"magentaSlider", "magentaLabel", "Magenta", "BlackAndWhiteColorResponseMagenta", -100, -1.0f}},
       {{"greenButton", "Green", "BlackAndWhiteColorResponseGreen", 0.4f},
        {"yellowButton", "Yellow", "BlackAndWhiteColorResponseYellow", 0.4f},
        {"redButton", "Red", "BlackAndWhiteColorResponseRed", 0.5f},
        {"infraredButton", "Infrared", "BlackAndWhiteColorResponseGreen", 0.9f}},
       "QVCoreStackPaneBlackAndWhite"},
      {"color_enhancer",
       "QVCoreFilterColorEnhancer",
       "Color Enhancer",
       [] { return new QVCoreStackPaneColorEnhancer(); },
       {"mLabel_2"},
       {{"temperatureSlider", "temperatureLabel", "Temperature", "ColorEnhancerTemp", 40, 0.4f},
        {"tintSlider", "tintLabel", "Tint", "ColorEnhancerTint", -25, -0.25f},
        {"saturationSlider", "saturationLabel", "Saturation", "ColorEnhancerSaturation", 60, 0.6f},
        {"vibranceSlider", "vibranceLabel", "Vibrance", "ColorEnhancerVibrance", -100, -1.0f},
        {"highlightsSlider", "highlightsLabel", "Highlights", "ColorEnhancerHilites", 60, 0.6f},
        {"shadowsSlider", "shadowsLabel", "Shadows", "ColorEnhancerShadows", 35, 0.35f}},
       {{"fallButton", "Fall", "ColorEnhancerTemp", 0.2f},
        {"skyButton", "Sky", "ColorEnhancerTemp", -0.15f},
        {"desertButton", "Desert", "ColorEnhancerTemp", 0.3f},
        {"foliageButton", "Foliage", "ColorEnhancerVibrance", 0.4f}},
       "QVCoreStackPaneColorEnhancer"},
      {"film_grain",
       "QVCoreFilterFilmGrain",
       "Film Grain",
       [] { return new QVCoreStackPaneFilmGrain(); },
       {},
       {{"amountSlider", "amountLabel", "Amount", "FilmGrainAmount", 70, 0.7f},
        {"sizeSlider", "sizeLabel", "Size", "FilmGrainSize", 60, 0.6f}},
       {{"subtleButton", "Subtle", "FilmGrainAmount", 0.2f},
        {"moderateButton", "Moderate", "FilmGrainSize", 0.35f},
        {"strongButton", "Strong", "FilmGrainAmount", 0.8f}},
       "QVCoreStackPaneFilmGrain"},
      {"split_tone",
       "QVCoreFilterSplitTone",
       "Split Tone",
       [] { return new QVCoreStackPaneSplitTone(); },
       {},
       {{"hiliteAmountSlider", "hiliteAmountLabel", "Amount", "SplitToneHiliteAmount", 60, 0.6f},
        {"balanceSlider", "balanceLabel", "Balance", "SplitToneBalance", -40, -0.4f},
        {"shadowAmountSlider", "shadowAmountLabel", "Amount", "SplitToneShadowAmount", 80, 0.8f}},
       {{"coolButton", "Cool", "SplitToneHiliteGreen", 170.0f},
        {"oatsButton", "Oats", "SplitToneShadowGreen", 128.0f},
        {"oceanButton", "Ocean", "SplitToneBalance", -0.2f},
        {"tealButton", "Teal", "SplitToneShadowGreen", 234.0f},
        {"warmButton", "Warm", "SplitToneHiliteAmount", 0.45f}},
       "QVCoreStackPaneSplitTone"},
      {"channel_mixer",
       "QVCoreFilterChannelMixer",
       "ChannelMixer",
       [] { return new QVCoreStackPaneChannelMixer(); },
       {},
       {{"mixtureRSlider", "mixtureRLabel", "Red", "ChannelMixerMixture00", 40, 0.4f},
        {"mixtureGSlider", "mixtureGLabel", "Green", "ChannelMixerMixture01", -150, -1.5f},
        {"mixtureBSlider", "mixtureBLabel", "Blue", "ChannelMixerMixture02", 200, 2.0f},
        {"constantSlider", "constantRLabel", "Constant", "ChannelMixerMixture03", -20, -0.2f}},
       {{"IRSwapButton", "IR Swap", "ChannelMixerMixture02", 1.0f},
        {"BWInfraredButton", "BW Infrared", "ChannelMixerMixture11", 1.6f},
        {"VividBlueButton", "Vivid Blue", "ChannelMixerMixture22", 1.25f}},
       "QVCoreStackPaneChannelMixer"},
      {"color_balance",
       "QVCoreFilterColorBalance",
       "ColorBalance",
       [] { return new QVCoreStackPaneColorBalance(); },
       {},
       {{"hueSlider", "hueLabel", "Hue", "ColorBalanceSettings00", 90, 0.25f, "Highlights Hue"},
        {"saturationSlider", "saturationLabel", "Amount", "ColorBalanceSettings01", 40, 0.4f, "Highlights Amount"},
        {"brightnessSlider", "brightnessLabel", "Brightness", "ColorBalanceSettings02", -30, -0.3f,
         "Highlights Brightness"}},
       {{"warmCoolButton", "Warm Cool", "ColorBalanceSettings21", 0.35f},
        {"watermelonButton", "Watermelon", "ColorBalanceSettings00", 0.95f},
        {"seafoamButton", "Seafoam Shadows", "ColorBalanceSettings20", 0.45f}},
       "QVCoreStackPaneColorBalance"},
      {"vignette",
       "QVCoreFilterVignette",
       "Vignette",
       [] { return new QVCoreStackPaneVignette(); },
       {},
       {{"brightnessSlider", "brightnessLabel", "Brightness", "VignetteBrightness", -40, -0.4f},
        {"sizeSlider", "sizeLabel", "Size", "VignetteMidpoint", 30, 0.3f},
        {"featherSlider", "featherLabel", "Feather", "VignetteFeather", 40, 0.4f},
        {"roundnessSlider", "roundnessLabel", "Roundness", "VignetteRoundness", -60, -0.6f}},
       {{"subtleButton", "Subtle", "VignetteBrightness", -0.3f},
        {"strongButton", "Strong", "VignetteBrightness", -0.8f},
        {"bigSoftyButton", "Big Softy", "VignetteMidpoint", 0.8f},
        {"edgesButton", "Edges", "VignetteRoundness", -0.8f}},
       "QVCoreStackPaneVignette"},
      {"lens_blur",
       "QVCoreFilterLensBlur",
       "Lens Blur",
       [] { return new QVCoreStackPaneLensBlur(); },
       {"apertureGroupLabel"},
       {{"amountSlider", "amountLabel", "Amount", "LensBlurRadius", 30, 30.0f},
        {"opticQualitySlider", "opticQualityLabel", "Optic Quality", "LensBlurOpticQuality", -40, -0.4f},
        {"sidesSlider", "sidesLabel", "Sides", "LensBlurSides", 6, 6.0f},
        {"curvatureSlider", "curvatureLabel", "Curvature", "LensBlurCurvature", 70, 0.7f},
        {"bloomingSlider", "bloomingLabel", "Blooming", "LensBlurBlooming", 250, 2.5f},
        {"brightnessSlider", "brightnessLabel", "Brightness", "LensBlurBrightness", -20, -0.2f},
        {"contrastSlider", "contrastLabel", "Contrast", "LensBlurContrast", 35, 0.35f},
        {"noiseSlider", "noiseLabel", "Noise", "LensBlurGrainAmount", 20, 0.2f}},
       {{"tiltShiftButton", "Tilt Shift", "LensBlurRadius", 12.0f},
        {"sidesButton", "Sides", "LensBlurSides", 6.0f},
        {"roundButton", "Round", "LensBlurCurvature", 1.0f}},
       "QVCoreStackPaneLensBlur"},
  };
  return rows;
}

// Holds a stack with an empty effects group and one undo stack, but no bundle or pane. A test adds
// as many bundles as it needs to the same group, and its panes are locals, so they are gone before
// TearDown runs.
class EffectPanesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service is a shared instance, so it is reset before it is initialised with a datastore
    // under the test home. The document is made only after that succeeded.
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation =
        QVQtPath(QString::fromStdString(widgettest::HomePath()) + QStringLiteral("/NDService"));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    doc = panetest::MakeDoc();
    stack = doc->targetStackCtrlr();
    ASSERT_EQ(stack->makeEffectsGroup(effects), 0);
  }
  // Shuts the service down and resets it, so that the next SetUp can initialise the shared
  // instance again.
  void TearDown() override {
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  // Makes a bundle of the kind and appends it to the effects group. The pointer returned is
  // borrowed from the group; callers must not release it. It is null when the bundle could not be
  // made, which is why callers assert on it.
  QVCoreStackBundle* AddBundle(const char* kind) {
    QVCoreStackBundle* bundle = nullptr;
    // EXPECT and not ASSERT: a GoogleTest ASSERT returns without a value, which does not compile
    // in a function that returns one. MakePane has the same limit.
    EXPECT_EQ(stack->createBundleInstance(kind, bundle), 0);
    if (!bundle) return nullptr;
    EXPECT_EQ(stack->insertBundleAtIndex(effects, bundle, -1), 0);
    // Drops the creator's reference once the group has its own. Released before the insert, the
    // bundle could be gone by the time it is inserted.
    bundle->Release();
    return bundle;
  }
  // Makes the row's pane and binds it to the bundle, the stack and the fixture's undo stack. The
  // caller owns the result and the bundle must outlive it.
  QVRef<QVCoreStackPane> MakePane(const PaneRow& row, QVCoreStackBundle* bundle) {
    QVRef<QVCoreStackPane> pane(row.make());
    // The style category comes from the kind's bundle info. The style buttons test relies on it;
    // the tests that fill the parameters by hand leave it unset and do not touch styles.
    const QVCoreStackBundleInfo info = PCStackCtrlr::bundleInfoWithClassIDStatic("effects", row.kind);
    _QVCoreStackPaneParams params;
    params.bundle = bundle;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    params.styleCategoryID = info.styleCategoryID;
    params.styleCategoryName = info.styleCategoryName;
    EXPECT_EQ(pane->initialize(params), 0);
    return pane;
  }

  QVRef<PCStackDocCtrlr> doc;
  // Borrowed from doc, as effects is from the stack, so neither is released here.
  PCStackCtrlr* stack = nullptr;
  QVCoreStackGroup* effects = nullptr;
  // Shared by the panes of a test and never cleared, so the tests note the count first and compare
  // with that, not with fixed numbers.
  KTZUndoStack undo;
};

// For each row, adds a bundle, makes its pane and drags each slider once. Signals are sent by name
// through the meta object, so the test needs no knowledge of the slider's class and the same loop
// serves the plain and the stepped sliders.
TEST_F(EffectPanesTest, EachSliderIsItsKeyAndASettledChangeIsOneStepNamedAfterItsLabel) {
  for (const PaneRow& row : Panes()) {
    SCOPED_TRACE(row.kind);
    QVCoreStackBundle* bundle = AddBundle(row.kind);
    ASSERT_NE(bundle, nullptr);
    QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(row.filter));
    ASSERT_NE(item, nullptr);
    QVRef<QVCoreStackPane> pane = MakePane(row, bundle);
    EXPECT_EQ(pane->windowTitle(), QString::fromLatin1(row.title));
    for (const char* heading : row.headings) {
      auto* label = pane->findChild<ZarvoLabel*>(QString::fromLatin1(heading));
      ASSERT_NE(label, nullptr) << heading;
      EXPECT_EQ(label->labelStyle(), ZarvoLabel::kSectionHeading) << heading;
    }
    for (const SliderRow& s : row.sliders) {
      SCOPED_TRACE(s.slider);
      QWidget* slider = pane->findChild<QWidget*>(QString::fromLatin1(s.slider));
      ASSERT_NE(slider, nullptr);
      auto* label = pane->findChild<ZarvoLabel*>(QString::fromLatin1(s.label));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), QString::fromLatin1(s.text));
      EXPECT_FALSE(slider->toolTip().isEmpty());
      // Read before the drag, because a new bundle's value is not 0 for each key. The undo further
      // down has to come back to exactly this.
      const float before = item->paramFloat(Key(s.key));
      const int steps = undo.count();
      // A drag: moving values write at once and make no step, the settled one makes one.
      ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, s.position / 2)));
      // Halving the position drops the fraction: -25 gives -12, which writes -0.12 where half the
      // value is -0.125. The tolerance of 0.006 lets that 0.005 through and would still catch a
      // moving value that was not written.
      EXPECT_NEAR(item->paramFloat(Key(s.key)), s.value / 2, 0.006f);
      EXPECT_EQ(undo.count(), steps);
      ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanging", Q_ARG(int, s.position)));
      // A release sends the last position once more as valueChanged; that signal ends the drag and
      // makes the step.
      ASSERT_TRUE(QMetaObject::invokeMethod(slider, "valueChanged", Q_ARG(int, s.position)));
      EXPECT_NEAR(item->paramFloat(Key(s.key)), s.value, 1e-6f);
      // An ASSERT, since the next line reads the step at index steps, which exists only if one was
      // added.
      ASSERT_EQ(undo.count(), steps + 1);
      // The step's name: the slider's label, then the value its field shows.
      EXPECT_TRUE(undo.text(steps).startsWith(QString::fromLatin1(s.history ? s.history : s.text) + QLatin1Char(' ')))
          << qPrintable(undo.text(steps));
      undo.undo();
      // Back to the value before the drag, not to the half-way value: the step has to remember
      // where the drag began, although the moving values have already overwritten the key.
      EXPECT_NEAR(item->paramFloat(Key(s.key)), before, 1e-6f);
      // Redone as well, so the step is in force again when the next slider takes its count.
      undo.redo();
      EXPECT_NEAR(item->paramFloat(Key(s.key)), s.value, 1e-6f);
    }
  }
}

// The glow pane's halo is the integer radius itself, and its mode combo stores each item's value
// and shows the item of a stored value.
TEST_F(EffectPanesTest, TheGlowHaloIsItsRadiusAndItsModeComboItsStyle) {
  // Row 2 of the table is the glow. The halo is not in that row, because it writes a whole number
  // and the slider test reads floats.
  const PaneRow& row = Panes()[2];
  QVCoreStackBundle* bundle = AddBundle(row.kind);
  ASSERT_NE(bundle, nullptr);
  QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(row.filter));
  QVRef<QVCoreStackPane> pane = MakePane(row, bundle);
  QWidget* halo = pane->findChild<QWidget*>(QStringLiteral("haloSlider"));
  ASSERT_NE(halo, nullptr);
  const int steps = undo.count();
  ASSERT_TRUE(QMetaObject::invokeMethod(halo, "valueChanging", Q_ARG(int, 45)));
  ASSERT_TRUE(QMetaObject::invokeMethod(halo, "valueChanged", Q_ARG(int, 45)));
  // 45 is stored as 45, read as an int: no division by 100 as with the Amount slider of the same
  // pane.
  EXPECT_EQ(item->paramInt(Key("GlowRadius")), 45);
  EXPECT_EQ(undo.count(), steps + 1);
  auto* mode = pane->findChild<QComboBox*>(QStringLiteral("modeComboBox"));
  ASSERT_NE(mode, nullptr);
  QStringList texts;
  for (int i = 0; i < mode->count(); ++i) texts << mode->itemText(i);
  // The order is part of the check, because the selections below go by index: 3 is Screen, 5
  // Overlay Strong and 7 Softlight Strong.
  EXPECT_EQ(texts, QStringList({"Lighten", "Darken", "Multiply", "Screen", "Overlay", "Overlay Strong", "Softlight",
                                "Softlight Strong"}));
  EXPECT_EQ(mode->currentIndex(), 3) << "a new glow screens";
  // Changing the index in code is enough here: the pane must write the key and make its step from
  // that alone, without the user's signal.
  mode->setCurrentIndex(5);
  EXPECT_EQ(item->paramInt(Key("GlowStyle")), 5);
  EXPECT_EQ(undo.count(), steps + 2);
  EXPECT_TRUE(undo.text(steps + 1).startsWith("Mode ")) << qPrintable(undo.text(steps + 1));
  // Written past the pane, so the combo cannot know of it until the reload. This is the way from
  // the bundle to the widget, where the lines above check the other way.
  item->setParamInt(Key("GlowStyle"), 7);
  pane->reload();
  EXPECT_EQ(mode->currentText(), "Softlight Strong");
}

// The grunge's glow mode is offered only while the glow amount's position is above 0: at once,
// while it is dragged, after it settles and after an undo; another slider leaves it as it is.
TEST_F(EffectPanesTest, TheGrungeGlowModeIsOfferedOnlyWhileTheGlowHasAnAmount) {
  // Row 3 of the table is the grunge.
  const PaneRow& row = Panes()[3];
  QVCoreStackBundle* bundle = AddBundle(row.kind);
  ASSERT_NE(bundle, nullptr);
  QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(row.filter));
  QVRef<QVCoreStackPane> pane = MakePane(row, bundle);
  auto* mode = pane->findChild<QComboBox*>(QStringLiteral("glowModeComboBox"));
  auto* label = pane->findChild<ZarvoLabel*>(QStringLiteral("glowModeLabel"));
  QWidget* glow = pane->findChild<QWidget*>(QStringLiteral("glowAmountSlider"));
  QWidget* detail = pane->findChild<QWidget*>(QStringLiteral("detailSlider"));
  ASSERT_TRUE(mode && label && glow && detail);
  // A new grunge has no glow amount, so the mode and its caption start disabled together.
  EXPECT_FALSE(mode->isEnabled());
  EXPECT_FALSE(label->isEnabled());
  // The cast gives access to the slider's value, which sending the signals by name does not
  // change.
  auto* glowSlider = qobject_cast<ZarvoHSliderEditWidgetBase*>(glow);
  ASSERT_NE(glowSlider, nullptr);
  // Moves the slider without a signal; the signal is then sent by hand. Both are needed: the mode
  // follows the slider's position, and a signal alone would leave that position at 0.
  glowSlider->setValueAndBlockSignals(20);  // where a drag has moved it
  ASSERT_TRUE(QMetaObject::invokeMethod(glow, "valueChanging", Q_ARG(int, 20)));
  EXPECT_TRUE(mode->isEnabled()) << "while dragged";
  EXPECT_TRUE(label->isEnabled());
  ASSERT_TRUE(QMetaObject::invokeMethod(glow, "valueChanged", Q_ARG(int, 20)));
  EXPECT_TRUE(mode->isEnabled());
  // The detail is settled at 0 while the glow stays at 20. If the pane took the position from
  // whichever slider sent the signal, the mode would be switched off here.
  ASSERT_TRUE(QMetaObject::invokeMethod(detail, "valueChanged", Q_ARG(int, 0)));
  EXPECT_TRUE(mode->isEnabled()) << "another slider";
  mode->setCurrentIndex(6);
  EXPECT_EQ(item->paramInt(Key("GrungeGlowStyle")), 6) << "each entry stands for its index";
  undo.undo();     // the mode
  undo.undo();     // the detail
  undo.undo();     // the glow's amount
  pane->reload();  // as the stack's change message makes the column do
  EXPECT_FALSE(mode->isEnabled()) << "after the undo";
  // Again past the pane, and while the combo is disabled: it still has to show the stored mode.
  item->setParamInt(Key("GrungeGlowStyle"), 5);
  pane->reload();
  EXPECT_EQ(mode->currentText(), "Overlay Strong");
}

// The colour enhancer's Auto toggle reads "Auto Off"; with no pixels to read it stays off and
// leaves the temperature, tint and history as they were.
TEST_F(EffectPanesTest, TheColourEnhancersAutoStaysOffWithoutPixels) {
  // The row is looked up by its kind, so the table may be reordered without touching this test.
  const PaneRow* row = nullptr;
  for (const PaneRow& r : Panes())
    if (std::string(r.kind) == "color_enhancer") row = &r;
  ASSERT_NE(row, nullptr);
  QVCoreStackBundle* bundle = AddBundle(row->kind);
  ASSERT_NE(bundle, nullptr);
  QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(row->filter));
  QVRef<QVCoreStackPane> pane = MakePane(*row, bundle);
  auto* autoButton = pane->findChild<QAbstractButton*>(QStringLiteral("btnAutoColor"));
  ASSERT_TRUE(item && autoButton);
  EXPECT_TRUE(autoButton->isCheckable());
  EXPECT_EQ(autoButton->text(), "Auto Off");
  // A value other than the default, so that an Auto which wrote a temperature or reset it would be
  // noticed.
  item->setParamFloat(Key("ColorEnhancerTemp"), 0.3f);
  const int steps = undo.count();
  // A click turns a checkable button on by itself. That it is off afterwards means the pane found
  // nothing to measure and put it back, text included.
  autoButton->click();
  EXPECT_FALSE(autoButton->isChecked());
  EXPECT_EQ(autoButton->text(), "Auto Off");
  EXPECT_FLOAT_EQ(item->paramFloat(Key("ColorEnhancerTemp")), 0.3f);
  EXPECT_EQ(undo.count(), steps);
}

// The colour enhancer's "Reduce Vibrance on Skin" box is its key: a click is one step, undone
// and redone, and a reload shows what the bundle holds.
TEST_F(EffectPanesTest, TheColourEnhancersSkinBoxIsItsKeyAndOneStep) {
  // The box is a bool and has no place in the slider table, so it gets its own test; the row is
  // needed only to make the pane.
  QVCoreStackBundle* bundle = AddBundle("color_enhancer");
  ASSERT_NE(bundle, nullptr);
  QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterColorEnhancer"));
  ASSERT_NE(item, nullptr);
  const PaneRow* row = nullptr;
  for (const PaneRow& r : Panes())
    if (std::string(r.kind) == "color_enhancer") row = &r;
  ASSERT_NE(row, nullptr);
  QVRef<QVCoreStackPane> pane = MakePane(*row, bundle);
  auto* box = pane->findChild<QCheckBox*>(QStringLiteral("cbReduceVibranceOnSkin"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Reduce Vibrance on Skin");
  EXPECT_EQ(box->toolTip(), "Reduce the effect of vibrance on the skin");
  EXPECT_FALSE(box->isChecked());
  const int steps = undo.count();
  // The box and the key start out false, so one click must set the key to true and add one step.
  box->click();
  EXPECT_TRUE(item->paramBool(Key("ColorEnhancerProtectSkin")));
  ASSERT_EQ(undo.count(), steps + 1);
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("ColorEnhancerProtectSkin")));
  undo.redo();
  EXPECT_TRUE(item->paramBool(Key("ColorEnhancerProtectSkin")));
  // Both directions are checked after direct writes. The box was last clicked on, so the first
  // reload has to clear it and the second to set it again; either one alone could pass with a box
  // that never follows.
  item->setParamBool(Key("ColorEnhancerProtectSkin"), false);
  pane->reload();
  EXPECT_FALSE(box->isChecked());
  item->setParamBool(Key("ColorEnhancerProtectSkin"), true);
  pane->reload();
  EXPECT_TRUE(box->isChecked());
}

// Compares each pane's style buttons with its rows, then clicks them in turn. Nothing is undone in
// between, so each style is applied over the one before and its values must be absolute: the glow
// goes to 0.4, 0.6 and then 0.5.
TEST_F(EffectPanesTest, TheStyleButtonsApplyTheStylesTheirTextsName) {
  for (const PaneRow& row : Panes()) {
    SCOPED_TRACE(row.kind);
    QVCoreStackBundle* bundle = AddBundle(row.kind);
    ASSERT_NE(bundle, nullptr);
    QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(row.filter));
    QVRef<QVCoreStackPane> pane = MakePane(row, bundle);
    ZarvoToolButtonGroup* group = pane->styleButtonGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->objectName(), "styleGroupWidget");
    QStringList texts;
    for (ZarvoToolButtonItem* button : group->toolButtons()) texts << button->baseText();
    QStringList expected;
    for (const StyleRow& s : row.styles) expected << QString::fromLatin1(s.text);
    // Each group ends with a "More" button that is no style of its own. It is added to the
    // expected texts here and is not clicked by the loop.
    EXPECT_EQ(texts, expected << "More");
    for (const StyleRow& s : row.styles) {
      SCOPED_TRACE(s.text);
      auto* button = pane->findChild<ZarvoToolButtonItem*>(QString::fromLatin1(s.button));
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isEnabled());
      const int steps = undo.count();
      button->click();
      // One step for the whole style, however many keys it sets, so one undo takes the style back.
      ASSERT_EQ(undo.count(), steps + 1);
      EXPECT_EQ(undo.text(steps), QStringLiteral("Style ") + QString::fromLatin1(s.text));
      EXPECT_NEAR(item->paramFloat(Key(s.key)), s.value, 1e-6f);
    }
  }
}

// Uses the column controller itself and not row.make(), so it checks that the registrations lead
// from a bundle's kind to its pane class.
TEST_F(EffectPanesTest, TheEffectsColumnMakesEachKindItsOwnPane) {
  QVRef<QVCoreStackPaneCtrlr> ctrlr(new QVCoreStackPaneCtrlr());
  ZarvoPanes column;
  // The controller is wired by hand. Its stack, undo stack, group and panes widget are set before
  // the registrations and the first sync, which work on them.
  ctrlr->mStackCtrlr = stack;
  ctrlr->mUndoStack = &undo;
  ctrlr->mGroupID = PCModel::groupClassID(PCModel::kGroupEffects);
  ctrlr->mPanes = &column;
  QVCoreStackPaneRegistrations::registerPanes(ctrlr.get(), QVCoreStackPaneRegistrations::kEffects);
  for (const PaneRow& row : Panes()) {
    SCOPED_TRACE(row.kind);
    QVCoreStackBundle* bundle = AddBundle(row.kind);
    ASSERT_NE(bundle, nullptr);
    // Synced after each added bundle, since paneForBundle can only find a pane the sync has made.
    ctrlr->syncWithStack();
    QVCoreStackPane* pane = ctrlr->paneForBundle(bundle);
    ASSERT_NE(pane, nullptr);
    EXPECT_STREQ(pane->metaObject()->className(), row.metaClass);
  }
  // Locals are destroyed in reverse order, so the column would go before the controller. The panes
  // are taken down here, while the column, the stack and the undo stack still exist.
  ctrlr->destroyPanels();
}

}  // namespace

// The vignette's centre: the points of one drag move it at once and make one step on release,
// a point off the photo is held to its edge, and one undo puts the centre back in the middle.
TEST_F(EffectPanesTest, TheVignetteCentreIsPlacedByOneDragAsOneStep) {
  // The centre is a point and is set by calls on the pane, not by a slider, so the pane is made by
  // hand and kept as its own class.
  QVCoreStackBundle* bundle = AddBundle("vignette");
  ASSERT_NE(bundle, nullptr);
  QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterVignette"));
  ASSERT_NE(item, nullptr);
  QVRef<QVCoreStackPane> made(new QVCoreStackPaneVignette());
  auto* pane = static_cast<QVCoreStackPaneVignette*>(made.get());
  _QVCoreStackPaneParams params;
  params.bundle = bundle;
  params.stackCtrlr = stack;
  params.undoStack = &undo;
  ASSERT_EQ(pane->initialize(params), 0);
  ASSERT_NE(pane->findChild<QWidget*>(QStringLiteral("centerButton")), nullptr);
  // The centre is given in fractions of the photo: 0.5, 0.5 is the middle, and 0 and 1 are the
  // edges.
  const _QVPointF start = item->paramQVPointF(Key("VignetteCenter"));
  EXPECT_FLOAT_EQ(start.x, 0.5f);
  EXPECT_FLOAT_EQ(start.y, 0.5f);
  const int steps = undo.count();
  pane->onCenteringPointChanging(0.3f, 0.6f);
  EXPECT_FLOAT_EQ(item->paramQVPointF(Key("VignetteCenter")).x, 0.3f);
  // Outside on both axes and in both directions: 1.5 is past the far edge and -0.25 before the
  // near one. Still no step, since the drag goes on.
  pane->onCenteringPointChanging(1.5f, -0.25f);
  EXPECT_EQ(undo.count(), steps);
  // The release repeats the last point and makes the step. Each axis is held on its own, so 1.5,
  // -0.25 is stored as 1, 0.
  pane->onCenteringPointChanged(1.5f, -0.25f);
  ASSERT_EQ(undo.count(), steps + 1);
  const _QVPointF placed = item->paramQVPointF(Key("VignetteCenter"));
  EXPECT_FLOAT_EQ(placed.x, 1.0f);
  EXPECT_FLOAT_EQ(placed.y, 0.0f);
  // A release with no point before it leaves no step.
  pane->onCenteringPointChanged(0.2f, 0.2f);
  EXPECT_EQ(undo.count(), steps + 1);
  // One undo passes over both moves of the drag to the middle. It also shows that the stray
  // release above added nothing, or this undo would have taken that back instead.
  undo.undo();
  EXPECT_FLOAT_EQ(item->paramQVPointF(Key("VignetteCenter")).x, 0.5f);
  EXPECT_FLOAT_EQ(item->paramQVPointF(Key("VignetteCenter")).y, 0.5f);
}

// The vignette's type list stores its entries' values (Subtle 3, Soft 2), Highlights is offered only
// for a darkening "Priority" vignette (while Brightness moves, as the type changes and after a
// reload), and Fit to Canvas is its key; each change is one step.
TEST_F(EffectPanesTest, TheVignetteTypeHighlightsAndFitToCanvas) {
  QVCoreStackBundle* bundle = AddBundle("vignette");
  ASSERT_NE(bundle, nullptr);
  QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterVignette"));
  ASSERT_NE(item, nullptr);
  QVRef<QVCoreStackPane> pane(new QVCoreStackPaneVignette());
  _QVCoreStackPaneParams params;
  params.bundle = bundle;
  params.stackCtrlr = stack;
  params.undoStack = &undo;
  ASSERT_EQ(pane->initialize(params), 0);
  auto* type = pane->findChild<QComboBox*>(QStringLiteral("typeComboBox"));
  auto* highlights = pane->findChild<QWidget*>(QStringLiteral("highlightsSlider"));
  // This slider has the stepped base class, unlike the grunge's glow amount, so the lookup has to
  // name that type: findChild gives null for a child of another class.
  auto* brightness = pane->findChild<ZarvoSteppedHSliderEditWidgetBase*>(QStringLiteral("brightnessSlider"));
  auto* fit = pane->findChild<QCheckBox*>(QStringLiteral("cbFitToCanvas"));
  ASSERT_TRUE(type && highlights && brightness && fit);
  QStringList texts;
  for (int i = 0; i < type->count(); ++i) texts << type->itemText(i);
  EXPECT_EQ(texts, QStringList({"Normal", "Subtle", "Soft", "Priority"}));
  EXPECT_EQ(fit->text(), "Fit to Canvas");
  EXPECT_EQ(type->currentIndex(), 0) << "a new vignette is Normal";
  // Highlights needs two things at once, the Priority type and a brightness below 0. Here the
  // brightness is already below 0 and the type is what is missing.
  EXPECT_FALSE(highlights->isEnabled()) << "a darkening Normal vignette";
  const int steps = undo.count();
  // Entry index, stored value and whether Highlights is offered. The two numbers differ: Normal is
  // 0 and stored as 1, Subtle is 1 and stored as 3, Priority is 3 and stored as 4. Writing the
  // index would store the wrong type.
  const struct {
    int index, stored;
    bool offered;  // with the new vignette's darkening brightness
  } rows[] = {{1, 3, false}, {2, 2, false}, {3, 4, true}, {0, 1, false}, {3, 4, true}};
  int made = 0;
  // The list starts at 1 because the combo already stands at 0, and setting the same index sends
  // no signal. Priority comes twice, once after Soft and once after Normal, and last, so the
  // brightness checks below start from it.
  for (const auto& r : rows) {
    type->setCurrentIndex(r.index);
    EXPECT_EQ(item->paramInt(Key("VignetteBlendMode")), r.stored) << r.index;
    EXPECT_EQ(highlights->isEnabled(), r.offered) << r.index;
    EXPECT_EQ(undo.count(), steps + ++made) << r.index;
  }
  // Priority: a lightening Brightness takes Highlights away while it is dragged, and gives it back.
  brightness->setValueAndBlockSignals(30);
  // The slider was moved without a signal just above, so this one signal makes the pane look at
  // the position again. At 30 the vignette lightens, and Highlights must go before the drag has
  // ended.
  ASSERT_TRUE(QMetaObject::invokeMethod(brightness, "valueChanging", Q_ARG(int, 30)));
  EXPECT_FALSE(highlights->isEnabled()) << "while dragged to a lightening";
  ASSERT_TRUE(QMetaObject::invokeMethod(brightness, "valueChanged", Q_ARG(int, 30)));
  EXPECT_FALSE(highlights->isEnabled());
  EXPECT_EQ(undo.count(), steps + ++made);
  // Takes back the brightness step alone. The type is still Priority, so the old brightness below
  // 0 is enough to offer Highlights again.
  undo.undo();
  pane->reload();
  EXPECT_TRUE(highlights->isEnabled()) << "after the undo, darkening again";
  // A stored 2 must come back as Soft, the entry at index 2; Highlights goes with it although the
  // brightness still darkens.
  item->setParamInt(Key("VignetteBlendMode"), 2);
  pane->reload();
  EXPECT_EQ(type->currentText(), "Soft");
  EXPECT_FALSE(highlights->isEnabled());
  // The index is compared here and not the count, because the brightness step was undone above:
  // the index tells how many steps are in force and so grows by one with the click.
  const int before = undo.index();
  fit->click();
  EXPECT_TRUE(item->paramBool(Key("VignetteFitToCanvas")));
  EXPECT_EQ(undo.index(), before + 1);
  undo.undo();
  EXPECT_FALSE(item->paramBool(Key("VignetteFitToCanvas")));
}

// The HDR merge's own HDR look bundle (its mark, kept through the bundle's settings) gets the
// reduced pane: vibrance, highlights and shadows hidden and out of the layout, still bound, and no
// delete or blending-options button; an unmarked bundle gets the whole pane with both buttons.
TEST_F(EffectPanesTest, TheHDRMergesBundleGetsTheReducedHDRLookPane) {
  // Widgets that must be both hidden and out of the layout in the reduced pane. The pane still has
  // them, so the lookups below succeed in both rounds.
  const char* const reducedNames[] = {"vibranceSlider", "highlightsSlider", "shadowsSlider", "line3"};
  // The unmarked round comes first and checks the same widgets with the opposite result, so a pane
  // that hid them for each bundle would fail.
  for (const bool marked : {false, true}) {
    QVCoreStackBundle* bundle = AddBundle("hdr_look");
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(bundle->isHDRMergeBundle()) << "a new HDR look is the effect's own";
    // Marked before the pane is made, because initialize is what decides between the whole and the
    // reduced pane.
    bundle->setHDRMergeBundle(marked);
    // The mark is part of the bundle's settings.
    QVQtCF::Ref<CFDictionaryRef> info(bundle->createInfo());
    // A second bundle that starts unmarked and gets its mark only from the dictionary. It is never
    // added to the stack.
    QVRef<QVCoreStackBundle> copy(QVCoreStackBundle::createWithClassID(QStringLiteral("hdr_look")));
    ASSERT_EQ(copy->reloadInfo(info.get()), 0);
    EXPECT_EQ(copy->isHDRMergeBundle(), marked);
    QVRef<QVCoreStackPane> pane(new QVCoreStackPaneHDRLook());
    _QVCoreStackPaneParams params;
    params.bundle = bundle;
    params.stackCtrlr = stack;
    params.undoStack = &undo;
    ASSERT_EQ(pane->initialize(params), 0);
    // A child of a widget that is not shown is never visible in Qt. Without this the unmarked
    // round would find its sliders hidden too.
    pane->show();
    EXPECT_EQ(pane->hasDeleteButton(), !marked);
    EXPECT_EQ(pane->hasBlendingOptionsButton(), !marked);
    QLayout* layout = pane->layout();
    ASSERT_NE(layout, nullptr);
    for (const char* name : reducedNames) {
      QWidget* w = pane->findChild<QWidget*>(QString::fromLatin1(name));
      ASSERT_NE(w, nullptr) << name;
      EXPECT_EQ(w->isVisible(), !marked) << name;
      // indexOf gives -1 for a widget the layout does not hold. Being hidden is not enough: the
      // item must be out of the layout as well.
      EXPECT_EQ(layout->indexOf(w) >= 0, !marked) << name;
    }
    // The hidden sliders stay bound: a reload shows the stored vibrance.
    QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterHDRLook"));
    ASSERT_NE(item, nullptr);
    // 0.4 is 40 on the slider. The marked round reads it from a hidden slider, which shows that
    // the reduced pane leaves the binding in place.
    item->setParamFloat(Key("HDRLookVibrance"), 0.4f);
    pane->reload();
    auto* vibrance = pane->findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("vibranceSlider"));
    ASSERT_NE(vibrance, nullptr);
    EXPECT_EQ(vibrance->value(), 40);
  }
}

// The channel mixer shows one output channel's row: choosing a channel is no step and shows that
// row; a settled change writes the shown row and is one step named "<input> in <channel>"; a
// double-click gives the identity back; a drag that ends where it began makes no step.
TEST_F(EffectPanesTest, TheChannelMixerEditsTheShownChannelsRow) {
  // The mixture keys end in two digits, the output channel and then the input: 10 is the red
  // input's weight in the green output. The three sliders keep their input and change their output
  // with the channel on show.
  const PaneRow* row = nullptr;
  for (const PaneRow& r : Panes())
    if (std::string(r.kind) == "channel_mixer") row = &r;
  ASSERT_NE(row, nullptr);
  QVCoreStackBundle* bundle = AddBundle(row->kind);
  ASSERT_NE(bundle, nullptr);
  QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterChannelMixer"));
  ASSERT_NE(item, nullptr);
  QVRef<QVCoreStackPane> pane = MakePane(*row, bundle);
  auto* mixer = static_cast<QVCoreStackPaneChannelMixer*>(pane.get());
  auto* green = pane->findChild<QAbstractButton*>(QStringLiteral("channelGButton"));
  auto* red = pane->findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("mixtureRSlider"));
  // The green input's slider. Once the green output is shown, this is that channel's own weight,
  // which is 1.00 in the identity.
  auto* own = pane->findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("mixtureGSlider"));
  ASSERT_TRUE(green && red && own);
  // A new mixer is the identity and shows the red output first, where green has weight 0. After
  // the click the same slider reads 100.
  EXPECT_EQ(own->value(), 0) << "the red output's green weight";
  const int steps = undo.count();
  green->click();
  EXPECT_EQ(mixer->channel(), 1);
  EXPECT_EQ(undo.count(), steps) << "choosing a channel is no step";
  EXPECT_EQ(own->value(), 100) << "the green output's own weight";
  // With the green output shown, the red weight goes to 0.40.
  ASSERT_TRUE(QMetaObject::invokeMethod(red, "valueChanging", Q_ARG(int, 20)));
  ASSERT_TRUE(QMetaObject::invokeMethod(red, "valueChanging", Q_ARG(int, 40)));
  ASSERT_TRUE(QMetaObject::invokeMethod(red, "valueChanged", Q_ARG(int, 40)));
  // The red slider wrote to the green output's key. Key 00, which the same slider writes while the
  // red output is shown, keeps its 1.0.
  EXPECT_NEAR(item->paramFloat(Key("ChannelMixerMixture10")), 0.4f, 1e-6f);
  EXPECT_NEAR(item->paramFloat(Key("ChannelMixerMixture00")), 1.0f, 1e-6f) << "the red output stays";
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), QStringLiteral("Red in Green 40"));
  // A stored 0.999 shows as 99, -0.005 as 0 (truncated toward zero).
  item->setParamFloat(Key("ChannelMixerMixture11"), 0.999f);
  // Both values are set past the pane and are no steps, so the two undos at the end do not count
  // them.
  item->setParamFloat(Key("ChannelMixerMixture12"), -0.005f);
  pane->reload();
  // 0.999 is 99.9 on the slider; rounding would show 100 and hide that the weight is not quite
  // 1.00.
  EXPECT_EQ(own->value(), 99);
  EXPECT_EQ(pane->findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("mixtureBSlider"))->value(), 0);
  // A double-click on the shown channel's own caption gives 1.00 back, one step.
  ASSERT_TRUE(QMetaObject::invokeMethod(own, "labelDoubleClicked"));
  // The caption's default depends on the output: 1.00 for the channel's own input, as here, where
  // a fixed 0 would turn the channel off.
  EXPECT_NEAR(item->paramFloat(Key("ChannelMixerMixture11")), 1.0f, 1e-6f);
  EXPECT_EQ(undo.count(), steps + 2);
  // A drag away and back: no step, the value as it was.
  ASSERT_TRUE(QMetaObject::invokeMethod(own, "valueChanging", Q_ARG(int, 150)));
  // The drag began at 100 and is let go there, so there is nothing to undo, although 150 was sent
  // on the way.
  ASSERT_TRUE(QMetaObject::invokeMethod(own, "valueChanged", Q_ARG(int, 100)));
  EXPECT_EQ(undo.count(), steps + 2);
  // The first undo takes back the double-click, the second the red weight in the green output,
  // which returns to the identity's 0.
  undo.undo();
  undo.undo();
  EXPECT_NEAR(item->paramFloat(Key("ChannelMixerMixture10")), 0.0f, 1e-6f);
  EXPECT_EQ(mixer->channel(), 1) << "undo does not go back to the other channel";
}

// The colour balance shows one tonal range: the range buttons choose it without a step, a
// settled hue is a fraction of the circle, one step named "<range> <setting>"; truncation
// toward zero; a double-click on a caption at 0 already makes no step; the swatch shows the
// range's tint, grey at no amount.
TEST_F(EffectPanesTest, TheColourBalanceEditsTheShownRange) {
  // The settings keys end in two digits, the range and then the setting: 20 is the shadows' hue
  // and 00 the highlights'. The same three sliders serve whichever range is on show.
  const PaneRow* row = nullptr;
  for (const PaneRow& r : Panes())
    if (std::string(r.kind) == "color_balance") row = &r;
  ASSERT_NE(row, nullptr);
  QVCoreStackBundle* bundle = AddBundle(row->kind);
  ASSERT_NE(bundle, nullptr);
  QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterColorBalance"));
  ASSERT_NE(item, nullptr);
  QVRef<QVCoreStackPane> pane = MakePane(*row, bundle);
  auto* balance = static_cast<QVCoreStackPaneColorBalance*>(pane.get());
  auto* hue = pane->findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("hueSlider"));
  auto* brightness = pane->findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("brightnessSlider"));
  auto* shadows = pane->findChild<QAbstractButton*>(QStringLiteral("shadowsButton"));
  ASSERT_TRUE(hue && brightness && shadows);
  // Asked of a new bundle, before a range is chosen: with an amount of 0 the hue has no say in the
  // swatch.
  EXPECT_EQ(balance->swatchColor(), QColor(127, 127, 127)) << "no amount: grey";
  const int steps = undo.count();
  shadows->click();
  EXPECT_EQ(balance->range(), 2);
  EXPECT_EQ(undo.count(), steps);
  ASSERT_TRUE(QMetaObject::invokeMethod(hue, "valueChanging", Q_ARG(int, 45)));
  // Let go at 90 after passing 45, so the settled value is what counts: 90 of 360 degrees is
  // stored as 0.25.
  ASSERT_TRUE(QMetaObject::invokeMethod(hue, "valueChanged", Q_ARG(int, 90)));
  EXPECT_NEAR(item->paramFloat(Key("ColorBalanceSettings20")), 0.25f, 1e-6f);
  EXPECT_NEAR(item->paramFloat(Key("ColorBalanceSettings00")), 0.0f, 1e-6f) << "the highlights stay";
  ASSERT_EQ(undo.count(), steps + 1);
  EXPECT_EQ(undo.text(steps), QStringLiteral("Shadows Hue 90"));
  // Set past the pane to the range now on show. 0.999 of the circle is 359.64 and shows as 359,
  // where rounding would give 360, the same hue as 0. The full amount gives the swatch something
  // to show.
  item->setParamFloat(Key("ColorBalanceSettings20"), 0.999f);
  item->setParamFloat(Key("ColorBalanceSettings21"), 1.0f);
  item->setParamFloat(Key("ColorBalanceSettings22"), -0.005f);
  pane->reload();
  EXPECT_EQ(hue->value(), 359);
  EXPECT_EQ(brightness->value(), 0);
  const QColor tint = balance->swatchColor();
  // A hue just short of the full circle is almost pure red, hence a high red and next to no green.
  // The bounds leave room for the small brightness that was stored.
  EXPECT_GT(tint.red(), 200) << "a full red tint";
  EXPECT_LT(tint.green(), 10);
  // The slider already reads 0, but the stored -0.005 is not 0. The double-click must go by the
  // stored value and clear it.
  ASSERT_TRUE(QMetaObject::invokeMethod(brightness, "labelDoubleClicked"));
  EXPECT_NEAR(item->paramFloat(Key("ColorBalanceSettings22")), 0.0f, 1e-6f);
  // Counted only after the first double-click, so the check does not depend on that one. The hold
  // below is measured against the same count.
  const int before = undo.count();
  ASSERT_TRUE(QMetaObject::invokeMethod(brightness, "labelDoubleClicked"));
  EXPECT_EQ(undo.count(), before) << "already 0: no step";
  // Holding the Amount caption previews no amount and gives it back on release, no step.
  auto* amount = pane->findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("saturationSlider"));
  ASSERT_TRUE(amount);
  // The hold signals come from the caption and not from the slider, so they are sent to its label.
  ASSERT_TRUE(QMetaObject::invokeMethod(amount->label(), "holdLabelPressed"));
  // The preview is written to the bundle itself, so the effect is drawn without its tint while the
  // caption is held, and the slider shows 0 with it.
  EXPECT_NEAR(item->paramFloat(Key("ColorBalanceSettings21")), 0.0f, 1e-6f);
  EXPECT_EQ(amount->value(), 0);
  ASSERT_TRUE(QMetaObject::invokeMethod(amount->label(), "holdLabelReleased"));
  // The amount held back is the full 1.0 set above. It has to be remembered by the pane, since the
  // key was overwritten with 0 in the meantime.
  EXPECT_NEAR(item->paramFloat(Key("ColorBalanceSettings21")), 1.0f, 1e-6f);
  EXPECT_EQ(amount->value(), 100);
  EXPECT_EQ(undo.count(), before);
}

// The develop settings a host hands over, converted into the edit stack: a table of settings in
// and bundle values out (white balance in both modes, global colour, per colour, detail, the
// solved tone), the value mapping, and the payload's readings of bad input.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

#include "HMMigrationStackFactory.h"
#include "LRDataPayload.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVQtCF.h"

namespace {

// Callers ask for a new document per case, so values written by one case can't satisfy the
// expectations of the next.
QVRef<PCStackDocCtrlr> EmptyDoc() {
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  doc->setCanvasRect100(_QVRectF{0, 0, 600, 400});
  doc->initializeWithEmptyLayer();
  return doc;
}

// A value of a bundle's filter; NaN when the bundle, the filter or the key is missing.
float Value(const QVCoreStackBundle* bundle, const char* filter, const char* key) {
  if (!bundle) return NAN;
  QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(filter));
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  // Presence is tested before the value is read, so a key that was never written can't be mistaken
  // for an expected 0.0. EXPECT_NEAR fails on NaN.
  if (!item || !item->hasParam(name.get())) return NAN;
  return item->paramFloat(name.get());
}

// Null is an ordinary answer here: the develop test uses it to check that no colour adjustment was
// made.
QVCoreStackBundle* EffectOfKind(PCStackCtrlr* stack, const char* kind) {
  QVCoreStackGroup* effects = stack->effectsGroup();
  return effects ? effects->bundleWithClassID(QString::fromLatin1(kind)) : nullptr;
}

// Lets a table row spell out its settings inline. The values are variants, so a row can also pass
// a list or a real number in place of text.
LRDataPayload Payload(std::initializer_list<std::pair<const char*, QVariant>> crs) {
  LRDataPayload payload;
  for (const auto& [key, value] : crs) payload.crs.insert(QString::fromLatin1(key), value);
  return payload;
}

constexpr const char* kRaw = "QVCoreFilterRAWDecodeStage2";
constexpr const char* kColour = "QVCoreFilterColorEnhancer";

// One value to find after the conversion, in the model's own scale: mostly -1 to 1, or Kelvin for
// the raw temperature key.
struct Expect {
  const char* bundle;  // "tone" or an effects kind
  const char* filter;
  const char* key;
  float value;
};

// One row of the develop table: the settings and the raw flag go in, and the white balance mode,
// the values and the presence of a colour adjustment are checked.
struct DevelopCase {
  const char* name;
  LRDataPayload payload;
  // Passed on to applyDevelop. It doesn't settle the mode alone: the second row sets it, has no
  // Temperature key, and still expects the relative mode.
  bool rawTier1;
  bool kelvinMode;
  // May be empty. Such a row still checks the white balance, the mode and whether a colour
  // adjustment was made.
  std::vector<Expect> expects;
  bool colourAdjustment;  // whether a colour-adjustment bundle is made
};

}  // namespace

TEST(MigrationFactory, DevelopSettingsBecomeStackValues) {
  // Most amounts are divided by 100, with exceptions the rows pin down: hue is halved as well (100
  // gives 0.5), sharpness runs to 150 (75 gives 0.5) and dehaze changes sign (30 gives -0.3).
  // Results are held to the model's range, so a saturation of 250 gives 1 and 90000 K gives 50000.
  const std::vector<DevelopCase> cases = {
      {"relative temperature from the incremental key",
       Payload({{"IncrementalTemperature", "50"}}),
       false,
       false,
       {{"tone", kRaw, "ColorEnhancerTemp", 0.5f}, {"tone", kRaw, "ColorEnhancerTint", 0.0f}},
       false},
      {"relative tint, and a capital True is not true",
       Payload({{"IncrementalTint", "-25"}, {"isRaw", "True"}}),
       true,
       false,
       {{"tone", kRaw, "ColorEnhancerTint", -0.25f}, {"tone", kRaw, "RAWDecodeTempKelvinKey", 5500.0f}},
       false},
      {"a tier-1 raw takes Kelvin and leaves the tint alone",
       Payload({{"Temperature", "5500"}, {"isRaw", "true"}}),
       true,
       true,
       {{"tone", kRaw, "RAWDecodeTempKelvinKey", 5500.0f}, {"tone", kRaw, "RAWDecodeTintKelvinKey", 0.0f}},
       false},
      {"Kelvin and a tint truncated toward zero",
       Payload({{"Temperature", "3200"}, {"Tint", "-12.7"}}),
       true,
       true,
       {{"tone", kRaw, "RAWDecodeTempKelvinKey", 3200.0f}, {"tone", kRaw, "RAWDecodeTintKelvinKey", -12.0f}},
       false},
      {"Kelvin out of the model's range is clamped",
       Payload({{"Temperature", "90000"}}),
       true,
       true,
       {{"tone", kRaw, "RAWDecodeTempKelvinKey", 50000.0f}},
       false},
      {"absolute values without a reference write no white",
       Payload({{"Temperature", "3200"}, {"Tint", "30"}}),
       false,
       false,
       {{"tone", kRaw, "ColorEnhancerTemp", 0.0f}, {"tone", kRaw, "ColorEnhancerTint", 0.0f},
        {"tone", kRaw, "RAWDecodeTempKelvinKey", 5500.0f}},
       false},
      {"global colour, with dehaze inverted and letters read as 0",
       Payload({{"Saturation", "-40"}, {"Vibrance", "25"}, {"Clarity2012", "abc"}, {"Dehaze", "30"}}),
       false,
       false,
       {{"tone", kRaw, "ColorEnhancerSaturation", -0.4f},
        {"tone", kColour, "ColorEnhancerVibrance", 0.25f},
        {"tone", kRaw, "ToneEnhancerClarity", 0.0f},
        {"tone", kRaw, "RAWDecodeDehaze", -0.3f}},
       false},
      {"values beyond the host's range are clamped to the model's",
       Payload({{"Saturation", "250"}, {"Clarity2012", "-1e30"}, {"Vibrance", "nan"}}),
       false,
       false,
       {{"tone", kRaw, "ColorEnhancerSaturation", 1.0f},
        {"tone", kRaw, "ToneEnhancerClarity", -1.0f},
        {"tone", kColour, "ColorEnhancerVibrance", 0.0f}},
       false},
      {"per colour: hue on half the scale, saturation and luminance whole",
       Payload({{"EnableColorAdjustments", "true"},
                {"HueAdjustmentRed", "100"},
                {"SaturationAdjustmentAqua", "-50"},
                {"LuminanceAdjustmentMagenta", "20"},
                {"HueAdjustmentBlue", "0"}}),
       false,
       false,
       {{"color_adjustment", kColour, "ColorEnhancerHue0", 0.5f},
        {"color_adjustment", kColour, "ColorEnhancerSat4", -0.5f},
        {"color_adjustment", kColour, "ColorEnhancerBrightness7", 0.2f},
        {"color_adjustment", kColour, "ColorEnhancerHue5", 0.0f}},
       true},
      {"per colour all 0 makes no bundle",
       Payload({{"EnableColorAdjustments", "true"}, {"HueAdjustmentRed", "0"}}),
       false,
       false,
       {},
       false},
      {"per colour not enabled makes no bundle",
       Payload({{"EnableColorAdjustments", "True"}, {"HueAdjustmentRed", "60"}}),
       false,
       false,
       {},
       false},
      {"detail when enabled",
       Payload({{"EnableDetail", "true"},
                {"Sharpness", "75"},
                {"SharpenEdgeMasking", "40"},
                {"LuminanceSmoothing", "20"},
                {"LuminanceNoiseReductionDetail", "50"},
                {"ColorNoiseReductionSmoothness", "150"}}),
       false,
       false,
       {{"tone", kRaw, "RAWDecodeSharpnessKey", 0.5f},
        {"tone", kRaw, "RAWDecodeMaskingKey", 0.4f},
        {"tone", kRaw, "RAWDecodeDenoiseLuminanceKey", 0.2f},
        {"tone", kRaw, "RAWDecodeDenoiseLumaRadiusKey", 0.5f},
        {"tone", kRaw, "RAWDecodeDenoiseChromaKey", 1.0f}},
       false},
      {"detail not enabled is not read",
       Payload({{"EnableDetail", "false"}, {"Sharpness", "75"}}),
       false,
       false,
       {{"tone", kRaw, "RAWDecodeSharpnessKey", 0.0f}},
       false},
  };
  for (const DevelopCase& c : cases) {
    SCOPED_TRACE(c.name);
    QVRef<PCStackDocCtrlr> doc = EmptyDoc();
    PCStackCtrlr* stack = doc->targetStackCtrlr();
    // No reference image is passed, so a photo that isn't a tier-1 raw has nothing to turn an
    // absolute temperature into a relative one. Its white values stay at their defaults, and the
    // call still returns 0.
    ASSERT_EQ(HMMigrationStackFactory::applyDevelop(stack, c.payload, c.rawTier1, QImage()), 0);
    QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
    ASSERT_NE(tone, nullptr);
    // Custom is expected in every row, including those that write no white value at all.
    EXPECT_EQ(tone->whiteBalance(), int(QVCoreStackBundleColorTone::kWhiteBalanceCustom));
    EXPECT_EQ(tone->storedUseKelvin(), c.kelvinMode);
    for (const Expect& e : c.expects) {
      // The word "tone" stands for the colour tone bundle. Any other name is looked up among the
      // effects, and a missing one reaches Value as null and comes back as NaN.
      const QVCoreStackBundle* bundle =
          QLatin1String(e.bundle) == QLatin1String("tone") ? tone : EffectOfKind(stack, e.bundle);
      EXPECT_NEAR(Value(bundle, e.filter, e.key), e.value, 1e-5) << e.key;
    }
    // Checked both ways: settings that are all 0 or not enabled must leave no empty bundle behind
    // in the effects.
    EXPECT_EQ(EffectOfKind(stack, "color_adjustment") != nullptr, c.colourAdjustment);
  }
}

TEST(MigrationFactory, TheSolvedToneIsWrittenInStopsAndNoMatchChangesNothing) {
  QVRef<PCStackDocCtrlr> doc = EmptyDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroup* develop = nullptr;
  // applyRawMatch is called here without applyDevelop, so the test makes the develop group itself
  // before it asks for the tone bundle.
  ASSERT_EQ(stack->makeDevelopGroup(develop), 0);
  const QVCoreStackBundleColorTone* tone = stack->colorToneBundle();
  ASSERT_NE(tone, nullptr);
  // A null match means that nothing was solved. That counts as success and has to leave the tone
  // at its defaults.
  ASSERT_EQ(HMMigrationStackFactory::applyRawMatch(stack, nullptr), 0);
  EXPECT_TRUE(tone->isDefault());
  // Each field gets a different value, so two fields swapped on the way to the bundle would show
  // up below.
  HMMigrationStackFactory::ToneMatch match;
  match.exposure = 0.7f;
  match.highlights = -0.3f;
  match.midtones = 0.1f;
  match.shadows = 0.2f;
  match.contrast = 0.15f;
  match.whites = -0.05f;
  match.blacks = 3.0f;  // beyond the range: clamped
  ASSERT_EQ(HMMigrationStackFactory::applyRawMatch(stack, &match), 0);
  // The exposure arrives as the same 0.7 that was put in, with no scaling between the match and
  // the bundle.
  EXPECT_FLOAT_EQ(tone->exposure(), 0.7f);
  EXPECT_FLOAT_EQ(tone->hilites(), -0.3f);
  EXPECT_FLOAT_EQ(tone->midtones(), 0.1f);
  EXPECT_FLOAT_EQ(tone->shadows(), 0.2f);
  EXPECT_FLOAT_EQ(tone->contrast(), 0.15f);
  EXPECT_FLOAT_EQ(tone->whites(), -0.05f);
  // Only the value out of range is changed: 3.0 is cut to 1.0 while the six others come through as
  // given.
  EXPECT_FLOAT_EQ(tone->blacks(), 1.0f);
}

TEST(MigrationFactory, RemapMapsEitherDirectionAndRefusesEmptyRanges) {
  // The result is toA + (v - fromA) / (fromB - fromA) × (toB - toA). For 30 from -100..100 onto
  // 1..-1 this is 1 + 0.65 × -2 = -0.3. An empty range on either side gives -1, which is also an
  // ordinary result (the second row), so callers can't use it to detect an error.
  const struct {
    float v, fromA, fromB, toA, toB, out;
  } rows[] = {
      {50, -100, 100, -1, 1, 0.5f},   {-100, -100, 100, -1, 1, -1},  {75, 0, 150, 0, 1, 0.5f},
      {30, -100, 100, 1, -1, -0.3f},  {150, -100, 100, -1, 1, 1.5f},  // extrapolated
      {25, 100, 0, 0, 1, 0.75f},      {5, 3, 3, 0, 1, -1},            {5, 0, 1, 2, 2, -1},
  };
  for (const auto& r : rows) {
    EXPECT_NEAR(HMMigrationStackFactory::remap(r.v, r.fromA, r.fromB, r.toA, r.toB), r.out, 1e-6)
        << r.v << " " << r.fromA << " " << r.fromB << " " << r.toA << " " << r.toB;
  }
  // Unlike remap, this holds the value to the range and keeps three decimals. NaN becomes 0, so it
  // can't get into the stack.
  EXPECT_FLOAT_EQ(HMMigrationStackFactory::relativeValue(1.7f), 1.0f);
  EXPECT_FLOAT_EQ(HMMigrationStackFactory::relativeValue(0.12345f), 0.123f);
  EXPECT_FLOAT_EQ(HMMigrationStackFactory::relativeValue(-0.12345f), -0.123f);
  EXPECT_FLOAT_EQ(HMMigrationStackFactory::relativeValue(NAN), 0.0f);
}

TEST(MigrationFactory, TheRelativeWhiteFollowsTheHostsKelvinOnTheReference) {
  // A flat grey has no colour of its own, so any shift in the results comes from the temperature
  // and tint passed in.
  QImage neutral(64, 48, QImage::Format_RGB32);
  neutral.fill(qRgb(128, 128, 128));
  float warm = 0, warmTint = 0, cool = 0, coolTint = 0, same = 0, sameTint = 0;
  // 5500 K is the zero point: 3000 lands below it, 9000 above it, and 5500 itself gives about 0.
  ASSERT_EQ(HMMigrationStackFactory::relativeTempTintFromKelvinTempTint(neutral, 3000, 0, warm, warmTint), 0);
  ASSERT_EQ(HMMigrationStackFactory::relativeTempTintFromKelvinTempTint(neutral, 9000, 0.2f, cool, coolTint), 0);
  ASSERT_EQ(HMMigrationStackFactory::relativeTempTintFromKelvinTempTint(neutral, 5500, 0, same, sameTint), 0);
  // A lower host temperature than the photo shows cools it (the host lit it warmer).
  EXPECT_LT(warm, 0.0f);
  EXPECT_GT(cool, 0.0f);
  EXPECT_NEAR(same, 0.0f, 1e-3);
  // The tint passes through nearly unchanged and doesn't depend on the temperature given with it.
  EXPECT_NEAR(coolTint, 0.2f, 1e-3);
  // An exact comparison works because the results are whole thousandths and the check does its
  // arithmetic in float too.
  for (float v : {warm, cool}) EXPECT_EQ(v, std::trunc(v * 1000) / 1000);
  // Starting at 1 makes the reset visible: the 0 found in a afterwards must have been written by
  // the failing call.
  float a = 1, b = 1;
  EXPECT_EQ(HMMigrationStackFactory::relativeTempTintFromKelvinTempTint(QImage(), 3000, 0, a, b), 1005);
  EXPECT_EQ(a, 0.0f);
  // With a reference the non-raw photo gets the relative pair.
  QVRef<PCStackDocCtrlr> doc = EmptyDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  // The payload names no tint, which matches the 0 passed in the direct call above, so the stack
  // must hold exactly the value of warm.
  ASSERT_EQ(HMMigrationStackFactory::applyDevelop(stack, Payload({{"Temperature", "3000"}}), false, neutral), 0);
  EXPECT_FLOAT_EQ(stack->colorToneBundle()->temperature(false), warm);
}

TEST(MigrationFactory, PayloadReadingsOfTemperatureTintOrientationAndBadValues) {
  // Temperature wins over the incremental key. Text that isn't a number, a list, or a number too
  // large for an int reads as 0 and is not clamped. Tints lose their fraction toward zero: -12.7
  // gives -12 and 12.7 gives 12. The corner letters give orientations: AB 1, BC 6, CD 3, DA 8.
  // They are case sensitive, so "bc" falls back to 1.
  const struct {
    std::initializer_list<std::pair<const char*, QVariant>> crs;
    int temperature, tint, rotation;
  } rows[] = {
      {{{"Temperature", "5500"}, {"IncrementalTemperature", "20"}}, 5500, 0, 1},
      {{{"IncrementalTemperature", "-20"}, {"IncrementalTint", "7"}}, -20, 7, 1},
      {{{"Tint", "-12.7"}, {"orientation", "BC"}}, 0, -12, 6},
      {{{"Tint", "12.7"}, {"orientation", "CD"}}, 0, 12, 3},
      {{{"Temperature", "abc"}, {"Tint", "1e30"}, {"orientation", "DA"}}, 0, 0, 8},
      {{{"Temperature", "99999999999"}, {"orientation", "AB"}}, 0, 0, 1},
      {{{"Temperature", QStringList{"5000", "6000"}}, {"orientation", "bc"}}, 0, 0, 1},
      {{{"Temperature", QVariantList{4000, "x"}}, {"Tint", 3}}, 0, 3, 1},
  };
  for (const auto& r : rows) {
    LRDataPayload payload = Payload(r.crs);
    EXPECT_EQ(payload.temperature(), r.temperature);
    EXPECT_EQ(payload.tint(), r.tint);
    EXPECT_EQ(payload.rotation(), r.rotation);
  }
  LRDataPayload empty;
  EXPECT_EQ(empty.temperature(), 0);
  // Without an orientation the photo counts as upright, which is 1 and not 0.
  EXPECT_EQ(empty.rotation(), 1);
  // Only the exact lower-case text counts as true, which is what the rows with "True" above rely
  // on.
  EXPECT_FALSE(Payload({{"isRaw", "True"}}).flag(QStringLiteral("isRaw")));
  EXPECT_TRUE(Payload({{"isRaw", "true"}}).flag(QStringLiteral("isRaw")));
  // "inf" can be parsed as a number, so a successful parse isn't enough: a reading that isn't
  // finite has to become 0 as well.
  EXPECT_FLOAT_EQ(Payload({{"Exposure", "inf"}}).number(QStringLiteral("Exposure")), 0.0f);
}

// Old effects layers converted into the bundles of the edit stack: for each old filter, a table
// of old settings in and the filters' parameters out (single precision), with the old ranges
// clamped first and the layers that are not converted left out.
#include <gtest/gtest.h>

#include <QVariantMap>

#include <variant>

#include "QVCoreStackBundle.h"
#include "QVCoreStackItem.h"
#include "QVPresetConverter.h"
#include "QVQtCF.h"

namespace {

using Expected = std::variant<float, int, bool, const char*>;

// One expected parameter. The literal's type in a table picks the variant alternative and so the
// getter used later: 0.3f compares as a float, 1 as an int, true as a bool. A plain 0.3 is a
// double and does not compile here.
struct Param {
  const char* filter;
  const char* name;
  Expected value;
};

// The out list need not be complete: parameters it leaves out are not checked, so a row names only
// those its point depends on.
struct Case {
  const char* what;
  QVariantMap layer;
  std::vector<Param> out;
};

QVariantMap Color(int r, int g, int b) { return {{"red", r}, {"green", g}, {"blue", b}, {"alpha", 255}}; }

// The one bundle the layer becomes (the caller releases it), or null.
QVCoreStackBundle* ConvertOne(QVPresetConverter& converter, const QVariantMap& layer, QStringList& skipped) {
  // The layer goes in as a list of one. A layer that is not converted gives an empty list and so
  // null, and the reason is then in skipped.
  QList<QVCoreStackBundle*> bundles;
  converter.convertLayers({layer}, bundles, skipped);
  EXPECT_LE(bundles.size(), 1);
  return bundles.isEmpty() ? nullptr : bundles.first();
}

// A void function of its own because ASSERT_ macros return from the function they stand in. A
// failed row therefore ends here, and the loop in the calling test still goes on to the next row.
void ExpectParams(const Case& c) {
  SCOPED_TRACE(c.what);
  QVPresetConverter converter;
  QStringList skipped;
  QVCoreStackBundle* bundle = ConvertOne(converter, c.layer, skipped);
  // The skip reasons are printed with the failure, so a layer that was refused says why no bundle
  // came back.
  ASSERT_TRUE(bundle) << skipped.join(", ").toStdString();
  for (const Param& p : c.out) {
    SCOPED_TRACE(p.name);
    // The item is looked up again for each parameter because one row may span several filters: a
    // black and white layer spreads over the tone, mixer and grain items of a single bundle.
    QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(p.filter));
    ASSERT_TRUE(item) << p.filter;
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromLatin1(p.name)));
    // Presence is tested apart from the value. Otherwise an expected 0 or false could pass on
    // whatever the getter gives for a parameter the item does not have.
    ASSERT_TRUE(item->hasParam(key.get()));
    // Just one of the four get_if calls yields a pointer, so one comparison runs per parameter.
    // EXPECT_FLOAT_EQ allows a few units in the last place, which absorbs rounding in a scaling
    // such as 30 / 100.
    if (const float* f = std::get_if<float>(&p.value)) EXPECT_FLOAT_EQ(item->paramFloat(key.get()), *f);
    if (const int* i = std::get_if<int>(&p.value)) EXPECT_EQ(item->paramInt(key.get()), *i);
    if (const bool* b = std::get_if<bool>(&p.value)) EXPECT_EQ(item->paramBool(key.get()), *b);
    if (const char* const* s = std::get_if<const char*>(&p.value))
      EXPECT_EQ(QVQtCF::toQString(item->paramCFString(key.get())), QString::fromUtf8(*s));
  }
  // The reference handed over by the conversion is given back only here, after the last item has
  // been read, since the items are reached through the bundle.
  bundle->Release();
}

constexpr const char* kSplit = "QVCoreFilterSplitTone";
constexpr const char* kEnhancer = "QVCoreFilterColorEnhancer";
constexpr const char* kMono = "QVCoreFilterBlackAndWhite";
constexpr const char* kMixer = "QVCoreFilterBlackAndWhiteChannelMixer";
constexpr const char* kResponse = "QVCoreFilterBlackAndWhiteColorResponse";
constexpr const char* kGrain = "QVCoreFilterFilmGrain";

// Amounts on the old scale of 0 to 100 end as 0 to 1. The older form has a single strength, so 30
// shows up as 0.3 in both the highlight and the shadow amount, and its midpoint of 70 becomes a
// balance of 0.7.
TEST(LegacyConvert, DuotoneBecomesSplitTone) {
  // Without colours the highlight is white (255) and the shadow black (0). A mode given as a known
  // number selects a blend style, here 5, while the text "over" matches none and leaves style 0.
  // An amount of 10000 is cut to the top of the old range before scaling and so ends at 1.0, not
  // 100.
  const Case cases[] = {
      {"older form: strength and midpoint",
       {{"filterType", "filterDuotone"}, {"duotoneData", QVariantMap{{"strength", 30}, {"midpoint", 70}}}},
       {{kSplit, "SplitToneHiliteAmount", 0.3f}, {kSplit, "SplitToneShadowAmount", 0.3f}, {kSplit, "SplitToneBalance", 0.7f},
        {kSplit, "SplitToneBlendStyle", 1}}},
      {"current form without colours: white and black",
       {{"filterType", "filterDuotone"}, {"duotoneVersion", 8}, {"highlightAmount", 80}, {"shadowAmount", 20}, {"balance", 40}},
       {{kSplit, "SplitToneHiliteAmount", 0.8f}, {kSplit, "SplitToneShadowAmount", 0.2f}, {kSplit, "SplitToneBalance", 0.4f},
        {kSplit, "SplitToneHiliteRed", 255}, {kSplit, "SplitToneHiliteBlue", 255}, {kSplit, "SplitToneShadowGreen", 0}}},
      {"colours and screen mode",
       {{"filterType", "filterDuotone"}, {"duotoneVersion", 8}, {"mode", 1935897198},
        {"highlightColor", Color(250, 200, 10)}, {"shadowColor", Color(5, 60, 120)}},
       {{kSplit, "SplitToneBlendStyle", 5}, {kSplit, "SplitToneHiliteRed", 250}, {kSplit, "SplitToneHiliteGreen", 200},
        {kSplit, "SplitToneShadowBlue", 120}}},
      {"an unknown mode leaves the style; amounts over the range clamp",
       {{"filterType", "filterDuotone"}, {"duotoneVersion", 8}, {"mode", "over"}, {"highlightAmount", 10000}},
       {{kSplit, "SplitToneBlendStyle", 0}, {kSplit, "SplitToneHiliteAmount", 1.0f}}},
  };
  for (const Case& c : cases) ExpectParams(c);
}

// Temperature and tint run from -400 to 400 in the old layer, so 200 gives 0.5 and -400 gives
// -1.0. Vibrance, highlights and shadows run to 100, so 50 gives 0.5. The colour range is an index
// and passes through unscaled.
TEST(LegacyConvert, ColorEnhancerOntoTheFiltersRanges) {
  // Old per-range lists have nine entries: 0 to 7 belong to one colour range each and entry 8 to
  // all of them. Here only entry 8 is set, so its 20 must appear as 0.2 in ranges 0, 3 and 7
  // although their own entries are 0.
  const QVariantList hueAll{0, 0, 0, 0, 0, 0, 0, 0, 20};
  // Entry 8 is 0, so the ranges keep their own values: range 3 gets 30 / 100 = 0.3 and its
  // neighbour 2 stays at 0.
  const QVariantList hueOwn{0, 0, 0, 30, 0, 0, 0, 0, 0};
  // Far more entries than the nine that are read. Entries 5 and 8 are both 90, so range 5 ends at
  // 0.9 whichever of the two supplies it.
  QVariantList fifty;
  for (int i = 0; i < 50; ++i) fifty << 90;
  // A list may also be too short: the lightness list holds only -50, which gives range 0 a
  // brightness of -0.5, and range 1, which has no entry, gets 0. A temperature of -9999 is clamped
  // to -400 first and so becomes -1.0.
  const Case cases[] = {
      {"temperature half the old range is half the filter's",
       {{"filterType", "filterColorEnhancer"}, {"temperature", 200}, {"tint", -400}, {"vibrance", 50}, {"highlights", 30},
        {"shadows", 100}, {"protectSkin", true}, {"colorRange", 3}},
       {{kEnhancer, "ColorEnhancerTemp", 0.5f}, {kEnhancer, "ColorEnhancerTint", -1.0f}, {kEnhancer, "ColorEnhancerVibrance", 0.5f},
        {kEnhancer, "ColorEnhancerHilites", 0.3f}, {kEnhancer, "ColorEnhancerShadows", 1.0f},
        {kEnhancer, "ColorEnhancerProtectSkin", true}, {kEnhancer, "ColorEnhancerColorIndex", 3}}},
      {"entry 8 of a list stands for every range",
       {{"filterType", "filterColorEnhancer"}, {"hue", hueAll}},
       {{kEnhancer, "ColorEnhancerHue0", 0.2f}, {kEnhancer, "ColorEnhancerHue3", 0.2f}, {kEnhancer, "ColorEnhancerHue7", 0.2f}}},
      {"with entry 8 at 0 each range its own",
       {{"filterType", "filterColorEnhancer"}, {"hue", hueOwn}, {"lightness", QVariantList{-50}}},
       {{kEnhancer, "ColorEnhancerHue3", 0.3f}, {kEnhancer, "ColorEnhancerHue2", 0.0f},
        {kEnhancer, "ColorEnhancerBrightness0", -0.5f}, {kEnhancer, "ColorEnhancerBrightness1", 0.0f}}},
      {"out of range values clamp and long lists are cut at nine",
       {{"filterType", "filterColorEnhancer"}, {"vibrance", 10000}, {"temperature", -9999}, {"saturation", fifty}},
       {{kEnhancer, "ColorEnhancerVibrance", 1.0f}, {kEnhancer, "ColorEnhancerTemp", -1.0f}, {kEnhancer, "ColorEnhancerSat5", 0.9f}}},
  };
  for (const Case& c : cases) ExpectParams(c);
}

// One black and white layer fills several filters. The mixer is enabled when no conversion mode is
// given, whereas mode 1 turns it off and the colour response filter takes the values instead.
TEST(LegacyConvert, BlackAndWhiteWithTonerAndGrain) {
  // The toner preset nests amounts, balance and colours under the same key names a current duotone
  // layer uses, but its blend mode has a key of its own and comes out as the preserve flag.
  const QVariantMap toner{{"highlightAmount", 60}, {"shadowAmount", 30}, {"balance", 25}, {"tonerBlendMode", 1668246642},
                          {"highlightColor", Color(200, 180, 150)}, {"shadowColor", Color(20, 30, 40)}};
  // Whites of 32 give 0.5 and blacks of -32 also give 0.5, so the sign of blacks is turned round
  // on the way. The grain name loses its ".tif", and the mixer filter value 200 stays as it is. In
  // the older form one strength of 40 and one colour serve highlights and shadows alike, with the
  // balance at 0.5. A blue response of -250 is clamped and gives -1.0, and auto tone is on when
  // the layer does not mention it.
  const Case cases[] = {
      {"levels, grain and a toner preset",
       {{"filterType", "filterBlackWhite"}, {"blackWhiteVersion", 8}, {"whites", 32}, {"blacks", -32}, {"brightness", 20},
        {"contrast", -40}, {"autoContrast", false}, {"grain", "Fine 100.tif"}, {"grainStrength", 40}, {"grainSize", 150},
        {"tonerPreset", toner}, {"filter", 200}},
       {{kMono, "BlackAndWhiteWhites", 0.5f}, {kMono, "BlackAndWhiteBlacks", 0.5f}, {kMono, "BlackAndWhiteBrightness", 0.2f},
        {kMono, "BlackAndWhiteContrast", -0.4f}, {kMono, "BlackAndWhiteAutoTone", false},
        {kMono, "BlackAndWhiteHiliteAmount", 0.6f}, {kMono, "BlackAndWhiteShadowAmount", 0.3f},
        {kMono, "BlackAndWhiteTonerBalance", 0.25f}, {kMono, "BlackAndWhiteTonerPreserve", true},
        {kMono, "BlackAndWhiteHiliteRed", 200}, {kMono, "BlackAndWhiteShadowBlue", 40},
        {kGrain, "FilmGrainName", "Fine 100"}, {kGrain, "FilmGrainAmount", 0.4f}, {kGrain, "FilmGrainSize", 1.0f},
        {kMixer, "BlackAndWhiteChannelMixerFilter", 200}, {kMixer, "BlackAndWhiteChannelMixerEnabled", true}}},
      {"older form: one toner strength and colour",
       {{"filterType", "filterBlackWhite"}, {"blackWhiteVersion", 7}, {"tonerStrength", 40}, {"tonerColor", Color(120, 90, 60)}},
       {{kMono, "BlackAndWhiteHiliteAmount", 0.4f}, {kMono, "BlackAndWhiteShadowAmount", 0.4f},
        {kMono, "BlackAndWhiteTonerBalance", 0.5f}, {kMono, "BlackAndWhiteTonerPreserve", true},
        {kMono, "BlackAndWhiteHiliteGreen", 90}, {kMono, "BlackAndWhiteShadowRed", 120}}},
      {"colour response mode and no grain",
       {{"filterType", "filterBlackWhite"}, {"conversionMode", 1}, {"colorResponseRed", 50}, {"colorResponseBlue", -250},
        {"colorResponseAutoMix", true}},
       {{kMixer, "BlackAndWhiteChannelMixerEnabled", false}, {kResponse, "BlackAndWhiteColorResponseRed", 0.5f},
        {kResponse, "BlackAndWhiteColorResponseBlue", -1.0f}, {kResponse, "BlackAndWhiteAutoColorResponse", true},
        {kMono, "BlackAndWhiteAutoTone", true}, {kGrain, "FilmGrainAmount", 0.0f}, {kGrain, "FilmGrainName", ""}}},
  };
  for (const Case& c : cases) ExpectParams(c);
}

TEST(LegacyConvert, FilmLooks) {
  // The antique colours come as a nested map, like the black and white toner. Its amounts are
  // scaled by 100, while the colour components stay 0 to 255.
  const QVariantMap antiqueColor{{"highlightAmount", 100}, {"shadowAmount", 40}, {"balance", 50},
                                 {"highlightColor", Color(250, 240, 200)}, {"shadowColor", Color(30, 20, 10)}};
  // The rows without keys pin the defaults, which differ by filter: vintage starts at 0, cross
  // process at 0.5, and a bleach bypass tint without a colour is 148, 82, 0. A change of default
  // would alter the look of old layers that never stored the value.
  const Case cases[] = {
      {"vintage without keys", {{"filterType", "filterVintage"}}, {{"QVCoreFilterVintage", "VintageAmount", 0.0f}}},
      {"vintage amount", {{"filterType", "filterVintage"}, {"vintageAmount", 65}}, {{"QVCoreFilterVintage", "VintageAmount", 0.65f}}},
      {"cross process without amount", {{"filterType", "filterCrossProcess"}},
       {{"QVCoreFilterCrossProcess", "CrossProcessAmount", 0.5f}}},
      {"bleach bypass without tint",
       {{"filterType", "filterBleachBypass"}, {"amount", 80}, {"contrast", -20}, {"tintAmount", 30}},
       {{"QVCoreFilterBleachBypass", "BleachBypassAmount", 0.8f}, {"QVCoreFilterBleachBypass", "BleachBypassContrast", -0.2f},
        {"QVCoreFilterBleachBypass", "BleachBypassTintRed", 148}, {"QVCoreFilterBleachBypass", "BleachBypassTintGreen", 82},
        {"QVCoreFilterBleachBypass", "BleachBypassTintBlue", 0}, {"QVCoreFilterBleachBypass", "BleachBypassTintAmount", 0.3f}}},
      {"antique with its colour preset",
       {{"filterType", "filterAntique"}, {"antiqueHaze", 40}, {"antiqueBrightness", -10}, {"antiqueFilmGrainAmount", 25},
        {"antiqueFilmGrainSize", 50}, {"antiqueColor", antiqueColor}},
       {{"QVCoreFilterAntique", "AntiqueHaze", 0.4f}, {"QVCoreFilterAntique", "AntiqueBrightness", -0.1f},
        {"QVCoreFilterAntique", "AntiqueGrainAmount", 0.25f}, {"QVCoreFilterAntique", "AntiqueGrainSize", 0.5f},
        {"QVCoreFilterAntique", "AntiqueHiliteAmount", 1.0f}, {"QVCoreFilterAntique", "AntiqueShadowAmount", 0.4f},
        {"QVCoreFilterAntique", "AntiqueBalance", 0.5f}, {"QVCoreFilterAntique", "AntiqueHiliteRed", 250},
        {"QVCoreFilterAntique", "AntiqueShadowGreen", 20}}},
  };
  for (const Case& c : cases) ExpectParams(c);
}

// Two kinds of refusal are told apart: a type name that is not in the table, which includes a
// known name in another case, and a known type that has no conversion.
TEST(LegacyConvert, LayersNotConvertedAreLeftOutWithTheirReason) {
  QVPresetConverter converter;
  // The two layers that convert stand first and last, so the check also covers that refused layers
  // in between neither stop the run nor leave null entries in the result.
  const QVariantList layers{
      QVariantMap{{"filterType", "filterVintage"}},
      QVariantMap{{"filterType", "filterGroup"}},
      QVariantMap{{"filterType", "filterduotone"}},
      QVariantMap{{"filterType", "filterMasterOpacity"}},
      QVariantMap{{"filterType", "filterGlow"}},
      QVariantMap{{"presetName", "no type"}},
      QVariantMap{{"filterType", "filterDuotone"}},
  };
  QList<QVCoreStackBundle*> bundles;
  QStringList skipped;
  converter.convertLayers(layers, bundles, skipped);
  // This has to be an ASSERT, since at(0) and at(1) below need both bundles to be there.
  ASSERT_EQ(bundles.size(), 2);
  EXPECT_EQ(bundles.at(0)->classID(), QStringLiteral("vintage"));
  EXPECT_EQ(bundles.at(1)->classID(), QStringLiteral("split_tone"));
  for (QVCoreStackBundle* bundle : bundles) bundle->Release();
  // The reasons keep the order of the layers. The extra parentheses stop the macro from splitting
  // the braced list at its commas.
  EXPECT_EQ(skipped, (QStringList{"unsupported filter type 'filterGroup'", "unsupported filter type 'filterduotone'",
                                  "'filterMasterOpacity' not converted yet", "'filterGlow' not converted yet",
                                  "a layer without a filter type"}));
}

}  // namespace

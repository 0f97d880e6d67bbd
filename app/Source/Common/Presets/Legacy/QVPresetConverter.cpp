// The old filter types and the bundles they become; the common range mapping.
#include "QVPresetConverter.h"

#include <algorithm>
#include <array>


namespace {

// Answers lookups from the ids of the old filter types to their type strings, bundle class ids and
// preset names, and maps numbers linearly between ranges. One constant table feeds all the
// lookups: each scans it from the start, by id or by type string, and nothing is kept between
// calls. A row's position is not its id (kAntique is 2 yet stands first, kMasterOpacity is 1000
// and stands last), so the table must be searched and not indexed.
struct PresetConverterTypeRow {
  int id;
  const char* type;    // the old "filterType"; null for ids never read from a file
  const char* bundle;  // the bundle class id
  const char* name;    // the old filter's preset name
};

// In the order of the old filter list.
constexpr std::array<PresetConverterTypeRow, 26> kPresetConverterTypes{{
    {QVPresetConverter::kAntique, "filterAntique", "antique", "Antique"},
    {QVPresetConverter::kBlackWhite, "filterBlackWhite", "effects_black_and_white", "Black & White"},
    {QVPresetConverter::kBleachBypass, "filterBleachBypass", "bleach_bypass", "Bleach Bypass"},
    {QVPresetConverter::kBlur, "filterBlur", "blur", "Blur"},
    {QVPresetConverter::kBorders, "filterBorders", "borders", "Borders"},
    {QVPresetConverter::kChannelMixer, nullptr, "channel_mixer", "Channel Mixer"},
    {QVPresetConverter::kColorBalance, nullptr, "color_balance", "Color Balance"},
    {QVPresetConverter::kColorEnhancer, "filterColorEnhancer", "color_enhancer", "Color Enhancer"},
    {QVPresetConverter::kCrossProcess, "filterCrossProcess", "cross_process", "Cross Process"},
    {QVPresetConverter::kClarity, "filterClarity", "dynamic_contrast", "Dynamic Contrast"},
    {QVPresetConverter::kGlow, "filterGlow", "glow", "Glow"},
    {QVPresetConverter::kGrunge, "filterGrunge", "grunge", "Grunge"},
    {QVPresetConverter::kHDRLook, "filterHDRLook", "hdr_look", "HDR Look"},
    {QVPresetConverter::kLensBlur, "filterLensBlur", "lens_blur", "Lens Blur"},
    {QVPresetConverter::kLensFlare, "filterLensFlare", "lens_flare", "Lens Flare"},
    {QVPresetConverter::kNoiseReduction, "filterNoiseReduction", "noise_reduction", "Noise Reduction"},
    {QVPresetConverter::kPhotoFilter, "filterPhotoFilter", "photo_filter", "Photo Filter"},
    {QVPresetConverter::kPortraitEnhancer, "filterPortraitEnhancer", "skin_retouching", "Portrait Enhancer"},
    {QVPresetConverter::kSharpening, "filterSharpening", "sharpening", "Sharpening"},
    {QVPresetConverter::kDuotone, "filterDuotone", "split_tone", "Split Tone"},
    {QVPresetConverter::kSunshine, "filterSunshine", "sunshine", "Sunshine"},
    {QVPresetConverter::kTexturizer, "filterTexturizer", "textures", "Texturizer"},
    {QVPresetConverter::kToneEnhancer, "filterToneEnhancer", "tone_enhancer", "Tone Enhancer"},
    {QVPresetConverter::kVignette, "filterVignette", "vignette", "Vignette"},
    {QVPresetConverter::kVintage, "filterVintage", "vintage", "Vintage"},
    {QVPresetConverter::kMasterOpacity, "filterMasterOpacity", "overall_settings", "Master Opacity"},
}};

// The result points into the constant table, so it stays valid and is not the caller's to free. An
// id without a row, such as kAdjustableGradient (0) or kFactoryPreset (1001), gives null, which
// the callers turn into an empty string.
const PresetConverterTypeRow* PresetConverterRowOf(int typeID) {
  for (const PresetConverterTypeRow& row : kPresetConverterTypes)
    if (row.id == typeID) return &row;
  return nullptr;
}

}  // namespace

const QString QVPresetConverter::kLayerListKey = QStringLiteral("layerList");
const QString QVPresetConverter::kFilterTypeKey = QStringLiteral("filterType");

QString QVPresetConverter::filterTypeString(int typeID) {
  const PresetConverterTypeRow* row = PresetConverterRowOf(typeID);
  // Two cases end in an empty string: no row at all, and a row whose type is null, as for
  // kChannelMixer.
  return row && row->type ? QString::fromLatin1(row->type) : QString();
}

int QVPresetConverter::filterTypeID(const QString& type) {
  for (const PresetConverterTypeRow& row : kPresetConverterTypes)
    if (row.type && type == QLatin1String(row.type)) return row.id;
  // 0 could not mean "unknown", since it is the value of kAdjustableGradient.
  return -1;
}

QString QVPresetConverter::bundleClassID(int typeID) {
  const PresetConverterTypeRow* row = PresetConverterRowOf(typeID);
  return row ? QString::fromLatin1(row->bundle) : QString();
}

QString QVPresetConverter::filterPresetName(int typeID) {
  const PresetConverterTypeRow* row = PresetConverterRowOf(typeID);
  return row ? QString::fromLatin1(row->name) : QString();
}

// Rows with a null type are left out, so this list is shorter than bundleTypeIDs() and the two
// must not be paired by index.
QStringList QVPresetConverter::filterTypeStrings() {
  QStringList types;
  for (const PresetConverterTypeRow& row : kPresetConverterTypes)
    if (row.type) types << QString::fromLatin1(row.type);
  return types;
}

QList<int> QVPresetConverter::bundleTypeIDs() {
  QList<int> ids;
  for (const PresetConverterTypeRow& row : kPresetConverterTypes) ids << row.id;
  return ids;
}

float QVPresetConverter::remap(float v, float a, float b, float c, float d) {
  // Equal a and b would divide by zero below. A range that contains -1 can give the same value as
  // a regular result, so it does not prove that a range was empty.
  if (a == b || c == d) return -1.0f;
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  const float outLo = std::min(c, d);
  const float outHi = std::max(c, d);
  // t is how far v lies from b, counted towards a, whichever of the two is larger.
  const float t = a == lo ? hi - v : v - lo;
  const float s = t * (outHi - outLo) / (hi - lo);
  // s is the same distance in the output range, counted from d. For remap(100, -400, 400, -1, 1),
  // t is 300, s is 300 · 2 / 800 = 0.75 and the result 1 - 0.75 = 0.25.
  return c == outLo ? outHi - s : outLo + s;
}

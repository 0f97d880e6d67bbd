// Values of the outside edit-stack model.
#include "QVCoreStatics.h"


namespace {
// Borrowed pointer: nothing here retains or deletes the object, so whoever sets it must keep it
// alive while readers may use it. The atomic covers the exchange of the pointer, not calls made
// through it. It is null until the first set.
std::atomic<IQVHostConfig*> sUnsupportedSource{nullptr};
}  // namespace

void PCModel::setUnsupportedBundles(IQVHostConfig* hostConfig) { sUnsupportedSource.store(hostConfig); }
IQVHostConfig* PCModel::unsupportedBundlesSource() { return sUnsupportedSource.load(); }

// The effect filters an edition offers, as bundle class ids of the effects group.
const QStringList PCModel::kEffectsFilterList = {
    "glow",         "noise_reduction", "sharpening", "vignette",      "skin_retouching", "split_tone",
    "hdr_look",     "dynamic_contrast", "sunshine",  "blur",          "grunge",          "bleach_bypass",
    "color_enhancer", "tone_enhancer", "textures",   "weather",       "borders",         "vintage",
    "cross_process", "antique",        "effects_black_and_white",     "film_grain",      "lens_blur",
    "lens_flare",   "photo_filter",    "color_table", "curves",       "color_adjustment", "channel_mixer",
    "color_balance", "sun_flare",      "replace_color"};
// Not a subset of the full list: "effects_hdr" does not appear there, so code that searches one
// list will not find the other's entry.
const QStringList PCModel::kEffectsFilterListHDR = {"effects_hdr"};

// These strings are objects with static storage, and C++ leaves their initialisation order
// relative to statics in other source files open. Read them from running code, not from another
// file's static initialiser.
const QString PCModel::kBundleColorTone = QStringLiteral("color_tone");
const QString PCModel::kBundleOverallSettings = QStringLiteral("overall_settings");
const QString PCModel::kBundleCrop = QStringLiteral("crop");
const QString PCModel::kBundleTransform = QStringLiteral("transform");
// The same text stands as a literal in kEffectsFilterList, as do those of antique, blur and
// sharpening. A change of spelling has to be made in both places or comparisons between them stop
// matching.
const QString PCModel::kBundleCurves = QStringLiteral("curves");
const QString PCModel::kBundleQuickMaskOverlay = QStringLiteral("quick_mask_overlay");
const QString PCModel::kBundleDetails = QStringLiteral("details");
const QString PCModel::kBundleLensCorrection = QStringLiteral("lens_correction");
const QString PCModel::kBundleEmpty = QStringLiteral("empty");
const QString PCModel::kBundleAntique = QStringLiteral("antique");
// This text is also a group's class id in the table below, as are "adjustment", "sky", "transform"
// and "overall_settings". The text alone therefore does not tell a bundle from a group.
const QString PCModel::kBundlePortrait = QStringLiteral("portrait");
const QString PCModel::kBundleAdjustment = QStringLiteral("adjustment");
const QString PCModel::kBundleAdjustmentRaw = QStringLiteral("adjustment_raw");
const QString PCModel::kBundleAdjustmentNew = QStringLiteral("adjustment_new");
const QString PCModel::kBundleRetouchFill = QStringLiteral("retouch_fill");
const QString PCModel::kBundleRetouchHeal = QStringLiteral("retouch_heal");
const QString PCModel::kBundleRetouchBlemish = QStringLiteral("retouch_blemish");
const QString PCModel::kBundleRetouchClone = QStringLiteral("retouch_clone");
const QString PCModel::kBundleRetouchErase = QStringLiteral("retouch_erase");
const QString PCModel::kBundleLiquifyPush = QStringLiteral("liquify_push");
const QString PCModel::kBundleLiquifyTwirl = QStringLiteral("liquify_twirl");
const QString PCModel::kBundleLiquifyRestore = QStringLiteral("liquify_restore");
const QString PCModel::kBundleLiquifyPinch = QStringLiteral("liquify_pinch");
const QString PCModel::kBundleLiquifyBloat = QStringLiteral("liquify_bloat");
const QString PCModel::kBundleSky = QStringLiteral("sky");
const QString PCModel::kBundleBlur = QStringLiteral("blur");
const QString PCModel::kBundleSharpening = QStringLiteral("sharpening");

namespace {
// The class ids by group value (index = PCModel::Group); archives keep these texts.
const char* const kPCModelGroupClassIDs[] = {
    "",        "develop",          "effects",   "portrait",      "adjustment", "sky",  "denoise",
    "retouch", "overall_settings", "transform", "healing_brush", "denoise_ai", "layer"};
// Taken from the table, so it follows added entries: 13 texts now, for the values 0 to 12. A new
// Group value needs its text at the same index.
constexpr int kPCModelGroupCount = int(sizeof kPCModelGroupClassIDs / sizeof kPCModelGroupClassIDs[0]);
}  // namespace

QString PCModel::groupClassID(int group) {
  // The bounds are tested before the table is indexed, so any int may be passed: 0, -1 and 13 give
  // an empty string, while 7 gives "retouch".
  if (group <= kGroupNone || group >= kPCModelGroupCount) return QString();
  return QString::fromLatin1(kPCModelGroupClassIDs[group]);
}

int PCModel::groupWithClassID(const QString& classID) {
  // The inverse of groupClassID by linear search, exact and case-sensitive: "sky" gives 5, "Sky"
  // gives kGroupNone. Starting after kGroupNone skips the empty placeholder, so an empty id falls
  // through to the final return.
  for (int group = kGroupNone + 1; group < kPCModelGroupCount; ++group)
    if (classID == QLatin1String(kPCModelGroupClassIDs[group])) return group;
  return kGroupNone;
}

// Each flag is atomic by itself; reading two of them gives no common snapshot.
std::atomic<bool> QVCoreContext::sShowGpuPreferences{false};
std::atomic<bool> QVCoreContext::sGPUCompatibilityMode{false};
std::atomic<int> QVCoreStackBundleDenoiseAI::sDefaultStyle{0};


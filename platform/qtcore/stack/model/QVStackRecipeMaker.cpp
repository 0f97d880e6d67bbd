// The recipe of a render: the develop settings of the stack, its crop and orientation, and the
// request's size and output.
#include "model/QVStackRecipeMaker.h"

#include <algorithm>
#include <utility>
#include <vector>
#include <array>
#include <cmath>
#include <memory>

#include "QVCameraProfileFiles.h"
#include "QVCoreFilterColorEnhancer.h"
#include "QVCoreFilterBorders.h"
#include "QVCoreFilterLensFlare.h"
#include "QVCoreFilterSunFlare.h"
#include "QVCoreFilterWeather.h"
#include "QVCoreFilterColorTable.h"
#include "QVCoreFilterTexturizer.h"
#include "QVCoreFilterFilmGrain.h"
#include "QVCoreFilterMgr.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreFilterSky.h"
#include "QVCoreStackBundleAdjustmentRaw.h"
#include "QVCoreStackBundleBlur.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackBundleDenoiseAIInfo.h"
#include "QVCoreStackBundleQuickMaskOverlay.h"
#include "QVCoreStackBundleNoiseReduction.h"
#include "QVCoreStackBundleSharpening.h"
#include "QVCoreStackBundleTransform.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreStatics.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "model/QVCoreFilterDesc.h"
#include "model/QVStackCtrlrPixels.h"
#include "render/QVStackColour.h"
#include "render/QVStackSky.h"

namespace {

// The tone and colour bundle that renders: the develop group's, both switched on.
const QVCoreStackBundleColorTone* RenderedColorTone(const QVCoreStackCtrlr& stack) {
  // A missing group, a group or bundle switched off and a bundle of another type all come back as
  // null. FillDevelop then leaves the recipe at its defaults, and FillCurves goes on with the
  // effects' curves alone.
  QVCoreStackGroup* develop = stack.groupWithClassID(int(PCModel::kGroupDevelop));
  if (!develop || !develop->enabled()) return nullptr;
  auto* tone = dynamic_cast<QVCoreStackBundleColorTone*>(develop->bundleWithClassID(PCModel::kBundleColorTone));
  return (tone && tone->enabled()) ? tone : nullptr;
}

// A null item reads as 0, so callers may pass on the answer of stackItemWithClassID without a
// test. In FillTransform, for instance, a bundle without its rotation filter gives a rotation of
// 0.
float Param(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item ? item->paramFloat(name.get()) : 0.0f;
}
// Null reads as 0 here too, which the result cannot tell from a stored 0; where the difference
// matters, callers test the item first.
int ParamInt(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item ? item->paramInt(name.get()) : 0;
}

// The split tone's colour keys, red, green and blue (0..255 each).
const char* const kSplitToneHilite[] = {"SplitToneHiliteRed", "SplitToneHiliteGreen", "SplitToneHiliteBlue"};
// Both lists run red, green, blue because FillEffectsLooks uses one index for the key and for the
// place in the recipe's colour: entry 1 fills hiliteColour[1] and shadowColour[1].
const char* const kSplitToneShadow[] = {"SplitToneShadowRed", "SplitToneShadowGreen", "SplitToneShadowBlue"};

// The "blending_options" item's values (model units).
void FillBlending(const QVCoreStackItem* item, QVStackRecipe::Blending& out) {
  // The item is used without a null test, unlike in Param, so the callers look it up and test it
  // first. The values are copied as stored, with no clamping here.
  QVQtCF::Ref<CFStringRef> opacity(QVQtCF::createString(QStringLiteral("BlendingOptionsOpacity")));
  QVQtCF::Ref<CFStringRef> range(QVQtCF::createString(QStringLiteral("BlendingOptionsApplyRange")));
  QVQtCF::Ref<CFStringRef> skin(QVQtCF::createString(QStringLiteral("BlendingOptionsProtectSkin")));
  out.opacity = item->paramFloat(opacity.get());
  out.mode = uint32_t(ParamInt(item, "BlendingOptionsBlendMode"));
  out.applyType = ParamInt(item, "BlendingOptionsApplyType");
  out.applyRange = item->paramFloat(range.get());
  out.protectHighlights = ParamInt(item, "BlendingOptionsProtectHighlights");
  out.protectShadows = ParamInt(item, "BlendingOptionsProtectShadows");
  out.protectSkin = item->paramFloat(skin.get());
  QVQtCF::Ref<CFStringRef> colour(QVQtCF::createString(QStringLiteral("BlendingOptionsApplyColor")));
  const _QVVec3F c = item->paramQVVec3F(colour.get());
  out.applyColor = {c.x, c.y, c.z};
}

// The overall-settings bundle when its group and the bundle are switched on.
const QVCoreStackBundle* OverallBundle(const QVCoreStackCtrlr& stack) {
  // The overall mask in fill and the overall blending in FillCurves both come through here, so
  // switching off the group or the bundle takes the two away together.
  QVCoreStackGroup* group = stack.groupWithClassID(int(PCModel::kGroupOverallSettings));
  QVCoreStackBundle* bundle =
      group && group->enabled() ? group->bundleWithClassID(PCModel::kBundleOverallSettings) : nullptr;
  return bundle && bundle->enabled() ? bundle : nullptr;
}

// Its "blending_options" then.
const QVCoreStackItem* OverallBlending(const QVCoreStackCtrlr& stack) {
  // Null means either that the overall settings are off or that the bundle has no such item.
  // FillCurves treats both alike and leaves recipe.overall at its initial values.
  const QVCoreStackBundle* bundle = OverallBundle(stack);
  return bundle ? bundle->stackItemWithClassID(QStringLiteral("blending_options")) : nullptr;
}

// Whether a render is an on-screen preview: the views' own requests ("view N") and the previewers'.
bool IsOnScreenPreview(const QVCoreStackCreateImageParams& params) {
  // The answer gates what belongs on the screen and not in a finished picture: the quick mask
  // overlay, the mask views, the dust view, the liquify mesh and the liquify stroke under way. The
  // space after "view" counts: "view" and "view 2" match, "viewer" does not.
  const QString& id = params.renderID();
  // The views' requests share the render id "view" (a view's own road names its "view N").
  return id == QLatin1String("view") || id.startsWith(QLatin1String("view ")) ||
         id.startsWith(QLatin1String("Previewer"));
}

// Linear ProPhoto of a display sRGB colour (0..1), the working space the overlay tints in.
std::array<float, 3> WorkingOfSRGB(_QVVec3F c) {
  // Undoes the sRGB curve after clamping, so a stored share outside 0..1 counts as the nearest
  // end. Near black the curve is a straight line; above that, 0.5 gives ((0.5 + 0.055) / 1.055) to
  // the power 2.4, about 0.214.
  const auto linear = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  // The product works from the right: sRGB to XYZ under D65, the Bradford adaptation from D65 to
  // D50, then XYZ to ProPhoto, whose white is D50. Without the middle step a neutral colour would
  // come out tinted.
  const stackcolour::Mat3 m = QVLumoraMatrix3Multiply(
      stackcolour::kXYZToProPhoto,
      QVLumoraMatrix3Multiply(stackcolour::Bradford(stackcolour::kD65, stackcolour::kD50), stackcolour::kSRGBToXYZ));
  const stackcolour::Vec3 v = stackcolour::Apply(m, {linear(c.x), linear(c.y), linear(c.z)});
  std::array<float, 3> out{};
  for (int i = 0; i < 3; ++i) out[size_t(i)] = float(v[size_t(i)]);
  return out;
}

// The quick mask's overlay of an on-screen preview, from the overall group's overlay bundle.
void FillOverlay(const QVCoreStackCtrlr& stack, const QVCoreStackCreateImageParams& params, QVStackRecipe& recipe) {
  // Any other render leaves recipe.overlay null, so the tint over the marks cannot get into an
  // exported picture.
  if (!IsOnScreenPreview(params)) return;
  QVCoreStackGroup* group = stack.groupWithClassID(int(PCModel::kGroupOverallSettings));
  // The group is only the way to the bundle here: its own switch is not asked, unlike in
  // OverallBundle. The cast gives null for a bundle of another type, which the next test catches.
  auto* bundle =
      group
          ? dynamic_cast<QVCoreStackBundleQuickMaskOverlay*>(group->bundleWithClassID(PCModel::kBundleQuickMaskOverlay))
          : nullptr;
  if (!bundle || !bundle->enabled() || !bundle->marks()) return;
  auto overlay = std::make_shared<QVStackOverlay>();
  overlay->marks = bundle->marks();
  overlay->width = bundle->marksWidth();
  overlay->height = bundle->marksHeight();
  // The two tint colours are converted once here, so the overlay already holds them in the working
  // space in which they are mixed with the photo.
  overlay->keep = WorkingOfSRGB(bundle->keepColor());
  overlay->drop = WorkingOfSRGB(bundle->dropColor());
  overlay->opacity = std::clamp(bundle->opacity(), 0.0f, 1.0f);
  // The overlay is handed over only when it reports itself active; otherwise recipe.overlay stays
  // null and the new object goes away with this function.
  if (overlay->active()) recipe.overlay = std::move(overlay);
}

// A mask record as the render's weight: the window only with the colour range in force, the
// feather on its painted pixels only.
void FillMask(const QVCoreStackMaskGroup* mask, QVStackRecipe::Mask& m) {
  // A bundle without a mask leaves m as it was constructed. Callers rely on this and pass
  // maskGroup() on untested.
  if (!mask) return;
  m.colour = mask->hasColorRange();
  // The colour flag is read first because effectsSettings takes it as an argument: it decides
  // whether the settings carry the colour window.
  m.settings = mask->effectsSettings(1.0f, m.colour);
  // The feather is taken out of the settings and carried in pixelsFeather instead, so it cannot
  // count twice. A mask without painted pixels thus has no feather at all, whatever its record
  // stores.
  m.settings.featherRadius = 0.0f;
  m.pixels = mask->renderPixels();
  // The stored feather is brought into 0..1000 before it is used: -5 reads as 0 and 1500 as 1000.
  if (m.pixels) m.pixelsFeather = float(std::clamp(mask->feather(), 0, 1000));
  int red = 0, green = 0, blue = 0, alpha = 0;
  mask->colorRangeColor(red, green, blue, alpha);
  // Channels go from 0..255 to shares of 1, clamped first: 128 becomes about 0.502, and a stored
  // 300 becomes 1. They stay sRGB values; nothing is linearized here.
  m.colourSRGB = {float(std::clamp(red, 0, 255)) / 255.0f, float(std::clamp(green, 0, 255)) / 255.0f,
                  float(std::clamp(blue, 0, 255)) / 255.0f};
  m.tolerance = mask->colorRangeTolerance();
}

// The curves that render: the tone and colour bundle's, then those of an enabled curves bundle of
// the effects, then the enabled cross process, vintage and lens flare (its tint) bundles' by their amounts; each applied to the
// output of those before.
void FillCurves(const QVCoreStackCtrlr& stack, const QVCoreStackBundleColorTone* tone, QVStackRecipe& recipe) {
  // Place 0 is for the tone and colour bundle, place 1 for the effects' curves. The order matters
  // because sampling chains them, the second reading the output of the first; a null place is
  // passed over.
  const QVCoreStackBundleCurvesData* sets[2] = {nullptr, nullptr};
  const QVCoreStackItem* blending = nullptr;
  // The blending and the mask are set together with sets[1], from the same bundle, so they always
  // belong to the curves that were chosen.
  const QVCoreStackMaskGroup* mask = nullptr;
  // The cross process and vintage bundles' curves, each mixed over its input by its amount, after the others.
  std::vector<std::pair<const QVCoreStackBundleCurvesData*, float>> looks;
  // Identity curves are left out rather than sampled. With nothing else set either, the function
  // can return early and the recipe carries no curves.
  if (tone && !tone->curvesAreIdentity()) sets[0] = tone;
  if (QVCoreStackGroup* effects = stack.groupWithClassID(int(PCModel::kGroupEffects)); effects && effects->enabled())
    for (int i = 0; i < effects->numBundles(); ++i) {
      QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
      // The looks made of curves: their bundle, filter and amount key.
      static const struct {
        // A look is known by its bundle, but its amount is read from a filter inside it. That is
        // why "lens_flare" can share the cross process filter and key and still be a look of its
        // own.
        const char* bundle;
        const char* filter;
        const char* amount;
      } kLooks[] = {{"cross_process", "QVCoreFilterCrossProcess", "CrossProcessAmount"},
                    {"vintage", "QVCoreFilterVintage", "VintageAmount"},
                    {"lens_flare", "QVCoreFilterCrossProcess", "CrossProcessAmount"}};
      // Set as soon as the class matches, before the switch and the amount are asked. A look that
      // is off or at 0 is therefore still recognized and never tried as a curves bundle further
      // down.
      bool isLook = false;
      for (const auto& look : kLooks) {
        if (bundle->classID() != QLatin1String(look.bundle)) continue;
        isLook = true;
        const QVCoreStackBundleCurvesData* data = bundle->curvesData();
        // A bundle without the filter gives 0 through Param, and the test for an amount above 0
        // then drops the look. Stored amounts above 1 count as 1.
        const float amount = std::clamp(
            Param(bundle->stackItemWithClassID(QString::fromLatin1(look.filter)), look.amount), 0.0f, 1.0f);
        if (bundle->enabled() && data && !data->curvesAreIdentity() && amount > 0.0f) looks.push_back({data, amount});
      }
      if (isLook) continue;
      // The curves of the first enabled curves or tone enhancer bundle.
      if (sets[1] || !bundle->enabled() ||
          (bundle->classID() != PCModel::kBundleCurves && bundle->classID() != QLatin1String("tone_enhancer")))
        continue;
      // An enabled bundle with identity curves does not take the place: sets[1] stays null and a
      // later curves or tone enhancer bundle can still fill it.
      if (const QVCoreStackBundleCurvesData* data = bundle->curvesData(); data && !data->curvesAreIdentity()) {
        sets[1] = data;
        blending = bundle->stackItemWithClassID(QStringLiteral("blending_options"));
        mask = bundle->maskGroup();
      }
    }
  // Returning here leaves the curves empty and the blending, the mask and the overall blending at
  // their initial values; they have no meaning without curves to act on.
  if (!sets[0] && !sets[1] && looks.empty()) return;
  // Samples the chain into four tables, one for each curve type. A count of 2 takes both sets and
  // the looks; a count of 1 takes the tone and colour bundle's curves alone, which is the input
  // the effects curves are blended with.
  const auto sample = [&](int count, std::array<std::vector<QVStackCurvePoint>, 4>& out) {
    for (int type = 0; type < QVCoreStackBundleCurvesData::kCurveCount; ++type) {
      std::vector<QVStackCurvePoint>& points = out[size_t(type)];
      points.resize(QVStackRecipeMaker::kCurveSamples);
      for (int i = 0; i < QVStackRecipeMaker::kCurveSamples; ++i) {
        // Dividing by the number of samples less one puts the first sample at exactly 0 and the
        // last at exactly 1, so the tables cover the whole range.
        const float x = float(i) / float(QVStackRecipeMaker::kCurveSamples - 1);
        float y = x;
        for (int s = 0; s < count; ++s)
          if (sets[s]) y = sets[s]->curveValue(type, y);
        // Each look is mixed over the result so far by its amount. If y is 0.5, the look maps it
        // to 0.7 and the amount is 0.25, y becomes 0.55, and the next look starts from 0.55.
        if (count == 2)
          for (const auto& [look, amount] : looks) y += amount * (look->curveValue(type, y) - y);
        points[size_t(i)] = {x, y};
      }
    }
  };
  sample(2, recipe.curves);
  if (blending) FillBlending(blending, recipe.blending);
  // The mask is null when the curves came without one or there are no effects curves; blendingMask
  // then keeps its initial state.
  FillMask(mask, recipe.blendingMask);
  // The overall settings blend the effects as a whole: only where an effect renders.
  if (sets[1])
    if (const QVCoreStackItem* overall = OverallBlending(stack)) FillBlending(overall, recipe.overall);
  // Tells the effects' own curves from a table filled by the tone and colour bundle or by the
  // looks, which fill the same recipe.curves.
  recipe.effectsCurves = sets[1] != nullptr;
  // Blended, the effects curves need their input: the tone and colour bundle's curves alone.
  if ((recipe.blending.active() || recipe.overall.active() || recipe.blendingMask.active() ||
       recipe.blendingMask.painted() || (sets[1] && (recipe.overallMask.active() || recipe.overallMask.painted()))) &&
      sets[0])
    sample(1, recipe.curvesBelow);
}

// A null item reads as false, so a missing filter counts as a switch that is off.
bool ParamBool(const QVCoreStackItem* item, const char* key) {
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
  return item && item->paramBool(name.get());
}

void FillDevelop(const QVCoreStackBundleColorTone* tone, QVStackRecipe& recipe) {
  // A null tone makes raw null as well, so the return below covers both cases and tone can be used
  // freely after it. The colour filter gets no such test: without it, vibrance, skin protection
  // and purity read as 0 or false.
  const QVCoreStackItem* raw = tone ? tone->stackItemWithClassID(QVCoreFilterRAWDecodeStage2::kFilterID) : nullptr;
  const QVCoreStackItem* color = tone ? tone->colorFilter() : nullptr;
  if (!raw) return;  // the defaults: the colorimetric scene, as shot
  recipe.exposure = Param(raw, "ToneEnhancerExposure");
  recipe.contrast = Param(raw, "ToneEnhancerContrast");
  recipe.highlights = Param(raw, "ToneEnhancerHilites");
  recipe.midtones = Param(raw, "ToneEnhancerMidtones");
  recipe.shadows = Param(raw, "ToneEnhancerShadows");
  recipe.whites = Param(raw, "ToneEnhancerWhites");
  recipe.blacks = Param(raw, "ToneEnhancerBlacks");
  recipe.saturation = Param(raw, "ColorEnhancerSaturation");
  recipe.sharpness = Param(raw, "RAWDecodeSharpnessKey");
  recipe.masking = Param(raw, "RAWDecodeMaskingKey");
  recipe.denoiseLuminance = Param(raw, "RAWDecodeDenoiseLuminanceKey");
  recipe.denoiseLumaRadius = Param(raw, "RAWDecodeDenoiseLumaRadiusKey");
  recipe.denoiseChroma = Param(raw, "RAWDecodeDenoiseChromaKey");
  recipe.denoiseChromaRadius = Param(raw, "RAWDecodeDenoiseChromaRadiusKey");
  // The version is a whole number read as a float. It is rounded, not cut, so a value stored as
  // 1.9999 is version 2 and not 1.
  recipe.denoiseVersion = int32_t(std::lround(Param(raw, "RAWDecodeDenoiseVersionKey")));
  recipe.vibrance = Param(color, "ColorEnhancerVibrance");
  recipe.protectSkin = ParamBool(color, "ColorEnhancerProtectSkin");
  recipe.recoverHighlightHue = ParamBool(raw, "RAWDecodeHighlightRecoveryV2Key");
  // This switch goes to the source object and not to the recipe, so the recipe must have its
  // source before this function runs. The lens profile below is asked of the same source.
  if (recipe.source) recipe.source->setRemoveHotPixels(ParamBool(raw, "RAWDecodeRemoveHotPixelsKey"));
  using Preview = QVStackRecipe::DetailPreview;
  // Only one preview can be shown. If several switches are on, luminance wins over chroma and
  // chroma over edges.
  recipe.detailPreview = tone->showLumaOnly()     ? Preview::kLuminance
                         : tone->showChromaOnly() ? Preview::kChroma
                         : tone->showEdgesOnly()  ? Preview::kEdges
                                                  : Preview::kNone;
  recipe.structure = Param(raw, "ToneEnhancerClarity");
  recipe.dehaze = Param(raw, "RAWDecodeDehaze");
  recipe.distortion = Param(raw, "RAWDecodeDistortionKey");
  recipe.vignette = Param(raw, "RAWDecodeVignetteKey");
  recipe.vignetteMidpoint = Param(raw, "RAWDecodeVignetteMidPointKey");
  recipe.defringe = Param(raw, "RAWDecodeDefringeExStrengthKey");
  // Without a lens model no profile is looked up and recipe.lensProfile keeps its initial value;
  // the maker's name alone is not enough.
  if (recipe.source && !tone->lensModel().isEmpty())
    recipe.lensProfile = recipe.source->lensProfile(tone->lensMaker(), tone->lensModel());
  recipe.purityHighlights = Param(color, "ColorEnhancerHilites");
  recipe.purityShadows = Param(color, "ColorEnhancerShadows");

  // White balance.
  const bool picked = ParamBool(raw, "RAWDecodePickKey");
  // "Custom" needs a picked point to mean anything. Without one the base preset takes its place,
  // and all the tests below, the lookup of the fixed presets included, work with that one.
  int preset = tone->whiteBalance();
  if (preset == QVCoreStackBundleColorTone::kWhiteBalanceCustom && !picked) preset = tone->whiteBalanceBase();
  recipe.temperature = Param(raw, "ColorEnhancerTemp");
  recipe.tint = Param(raw, "ColorEnhancerTint");
  recipe.kelvinTemperature = Param(raw, "RAWDecodeTempKelvinKey");
  recipe.kelvinTint = Param(raw, "RAWDecodeTintKelvinKey");
  recipe.useKelvin = tone->useKelvin();
  // "Auto" and a grey point keep their own white in Kelvin mode until a Kelvin key moves.
  const bool ownWhite = preset == QVCoreStackBundleColorTone::kWhiteBalanceAuto ||
                        (preset == QVCoreStackBundleColorTone::kWhiteBalanceCustom && picked);
  // All three conditions are needed: Kelvin mode, a white found from the picture and Kelvin keys
  // not yet moved. The recipe then leaves Kelvin mode with both shifts at 0; once a key moves, the
  // Kelvin pair read above stays in force.
  if (recipe.useKelvin && ownWhite && tone->kelvinKeysAtMark()) {
    recipe.useKelvin = false;
    recipe.temperature = 0.0f;
    recipe.tint = 0.0f;
  }
  // "As Shot" keeps the camera's own white in Kelvin mode until a Kelvin key moves from the pair
  // that shows it: a white outside the keys' range is shown at the nearest Kelvin and tint.
  if (recipe.useKelvin && preset == QVCoreStackBundleColorTone::kWhiteBalanceAsShot && tone->kelvinKeysAtAsShot()) {
    // Only the recipe's copies are cleared. The stack keeps the pair it shows, so a later move of
    // a key starts from the shown values.
    recipe.kelvinTemperature = 0.0f;
    recipe.kelvinTint = 0.0f;
  }
  recipe.whiteBalance = preset;
  // A picked point stays stored when another preset is chosen, so both conditions are asked;
  // otherwise the old point would override the new preset.
  recipe.pick = picked && preset == QVCoreStackBundleColorTone::kWhiteBalanceCustom;
  if (recipe.pick) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QStringLiteral("RAWDecodePickPointKey")));
    recipe.customGreyPoint = raw->paramQVPointF(key.get());
  }
  // An imported profile (a name the folder of imported profiles holds); any other name, the
  // linear rendering's among them, renders as the standard one.
  if (const QString profile = tone->cameraProfile(); !profile.isEmpty())
    recipe.cameraProfile =
        QVCameraProfileFiles::cameraToXYZ(profile, recipe.cameraProfileToXYZ, &recipe.cameraProfileTable);
  // Presets that are not marked as fixed, and an id the manager has no preset for, leave
  // presetTemperature and presetTint at the recipe's initial values.
  if (const QVCoreWhiteBalancePreset* fixed = QVCoreFilterMgr::sharedInstance()->whiteBalancePreset(preset);
      fixed && fixed->fixed) {
    recipe.presetTemperature = fixed->kelvin;
    recipe.presetTint = fixed->tint;
  }
}

// The transform bundle's keys (model units) and its keystone corners when its group and the
// bundle are switched on.
void FillTransform(const QVCoreStackCtrlr& stack, QVStackRecipe::Transform& out, QVStackRecipe::Keystone& keystone) {
  // On either early return both outputs keep what they had, which for a fresh recipe means no
  // transform and no keystone.
  QVCoreStackGroup* group = stack.groupWithClassID(int(PCModel::kGroupTransform));
  QVCoreStackBundle* bundle = group && group->enabled() ? group->bundleWithClassID(PCModel::kBundleTransform) : nullptr;
  if (!bundle || !bundle->enabled()) return;
  // Either filter may be missing, since Param reads null as 0; the other one's keys still count.
  const QVCoreStackItem* perspective = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterPerspectiveTransform"));
  const QVCoreStackItem* rotation = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterRotationTransform"));
  out.vertical = Param(perspective, "PerspectiveTransformVerticalAmount");
  out.horizontal = Param(perspective, "PerspectiveTransformHorizontalAmount");
  out.scale = Param(perspective, "PerspectiveTransformScale");
  out.aspect = Param(perspective, "PerspectiveTransformAspect");
  out.shift = Param(perspective, "PerspectiveTransformShift");
  out.rise = Param(perspective, "PerspectiveTransformRise");
  out.rotation = Param(rotation, "RotationAngle");
  // The corners are stored clockwise from the top left: top left, top right, bottom right, bottom
  // left. Code that pairs them with the frame's corners by index depends on this order. Without a
  // defined keystone, the corners are not touched.
  if (const auto* transform = dynamic_cast<const QVCoreStackBundleTransform*>(bundle);
      transform && transform->isKeystoneDefined()) {
    keystone.defined = true;
    keystone.corners[0] = transform->topLeft();
    keystone.corners[1] = transform->topRight();
    keystone.corners[2] = transform->bottomRight();
    keystone.corners[3] = transform->bottomLeft();
  }
}

// The document's canvas about this layer's output at 100 %: the bottom layer's photo has the
// canvas's own corner; a layer above lies on the canvas at its origin. Left empty outside a
// document.
template <class Fitted>
void CanvasOfLayer(const QVCoreStackCtrlr& stack, Fitted& fitted) {
  // A template because the vignette and the texture records are separate types that share the four
  // canvas fields. On failure the fields stay as constructed. Callers ask for it only when the
  // effect is fitted to the canvas.
  _QVRectF canvas{0, 0, 0, 0};
  if (!QVStackRecipeMaker::canvasOfLayer(stack, canvas)) return;
  fitted.canvasX = canvas.x, fitted.canvasY = canvas.y;
  fitted.canvasWidth = canvas.width, fitted.canvasHeight = canvas.height;
}

// A texture's or border's tone keys: brightness, saturation, hue shift, invert, colourize, its
// colour (three shares 0..1) and amount.
struct ToneKeys {
  // The names point at string literals, so the tables need no storage of their own. They let
  // FillTone serve several filters that differ in nothing but the spelling of their keys.
  const char *brightness, *saturation, *hue, *invert, *colorize, *color, *amount;
};
// Filled by position, so the entries must follow the order of ToneKeys. The sun flare uses this
// table too, since its filter keeps its tone under the texturizer's keys.
const ToneKeys kTexturizerTone = {"TexturizerBrightness",    "TexturizerSaturation",      "TexturizerHue",
                                  "TexturizerTextureInvert", "TexturizerTextureColorize", "TexturizerColorizeColor",
                                  "TexturizerColorizeAmount"};
const ToneKeys kBordersTone = {"BordersBrightness", "BordersSaturation",    "BordersHue",           "BordersInvert",
                               "BordersColorize",   "BordersColorizeColor", "BordersColorizeAmount"};

// The item is used directly for the colour and must not be null; callers come here only after they
// have it.
void FillTone(const QVCoreStackItem* item, const ToneKeys& keys, QVStackRecipe::EffectsTexture& into) {
  QVQtCF::Ref<CFStringRef> color(QVQtCF::createString(QString::fromLatin1(keys.color)));
  const std::array<float, 3> working = WorkingOfSRGB(item->paramQVVec3F(color.get()));
  // With colourize off, the amount passed is 0 whatever is stored, so a colour and an amount left
  // from earlier do not act.
  into.tone = stacktexture::MakeTone(Param(item, keys.brightness), Param(item, keys.saturation), Param(item, keys.hue),
                                     ParamBool(item, keys.invert),
                                     ParamBool(item, keys.colorize) ? Param(item, keys.amount) : 0.0f, working.data());
}

// The effects' enabled vignette bundles, in stack order, while the effects group is switched on.
void FillEffectsVignettes(const QVCoreStackCtrlr& stack, QVStackRecipe& recipe) {
  // Each vignette becomes an entry of its own, so two enabled bundles give two vignettes instead
  // of one with summed settings.
  QVCoreStackGroup* effects = stack.groupWithClassID(int(PCModel::kGroupEffects));
  if (!effects || !effects->enabled()) return;
  for (int i = 0; i < effects->numBundles(); ++i) {
    QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
    if (!bundle || !bundle->enabled() || bundle->classID() != QLatin1String("vignette")) continue;
    const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterVignette"));
    if (!item) continue;
    // The entry is added only after the last test that can skip the bundle, so no half-filled
    // vignette is left in the list. The reference holds until the vector grows again, which does
    // not happen before the next round.
    QVStackRecipe::EffectsVignette& vignette = recipe.effectsVignettes.emplace_back();
    vignette.amount = Param(item, "VignetteBrightness");
    vignette.midpoint = Param(item, "VignetteMidpoint");
    vignette.feather = Param(item, "VignetteFeather");
    vignette.roundness = Param(item, "VignetteRoundness");
    QVQtCF::Ref<CFStringRef> center(QVQtCF::createString(QStringLiteral("VignetteCenter")));
    const _QVPointF at = item->paramQVPointF(center.get());
    vignette.centerX = at.x;
    vignette.centerY = at.y;
    vignette.blend = ParamInt(item, "VignetteBlendMode");
    vignette.highlights = Param(item, "VignetteHighlights");
    vignette.fitToCanvas = ParamBool(item, "VignetteFitToCanvas");
    // The canvas is looked up only for a vignette that fits to it; otherwise its canvas fields
    // stay as they were constructed.
    if (vignette.fitToCanvas) CanvasOfLayer(stack, vignette);
    FillMask(bundle->maskGroup(), vignette.mask);
  }
}

// One film grain of a bundle's grain item; its seed is its place among the recipe's grains, so two
// grains never repeat each other.
void AddFilmGrain(const QVCoreStackBundle& bundle, const QVCoreStackItem& item, QVStackRecipe& recipe) {
  // The count is read before the new grain is added: the first grain gets 0x5eed0001, the second
  // 0x5eed0002. Reading it after emplace_back would shift the numbers, and with them the grain of
  // every stored edit.
  const uint32_t seed = 0x5eed0001u + uint32_t(recipe.effectsFilmGrains.size());
  const QString name = QVQtCF::toQString(item.paramCFString(CFSTR("FilmGrainName")));
  QVStackRecipe::EffectsFilmGrain& grain = recipe.effectsFilmGrains.emplace_back();
  grain.amount = Param(&item, "FilmGrainAmount");
  grain.size = Param(&item, "FilmGrainSize");
  grain.seed = seed;
  // The picture is loaded by the stored name, while the seed is set whatever the load gives.
  grain.picture = QVCoreFilterFilmGrain::loadGrainPicture(name);
  FillMask(bundle.maskGroup(), grain.mask);
}

// The effects' enabled film-grain bundles, in stack order, while the effects group is switched on;
// each bundle's seed is its place among them, so two grains never repeat each other.
void FillEffectsFilmGrains(const QVCoreStackCtrlr& stack, QVStackRecipe& recipe) {
  // Runs after FillEffectsLooks, which may already have added grains for antique and black and
  // white bundles. The seeds here go on from those, so swapping the two calls in fill would change
  // the look of the grain.
  QVCoreStackGroup* effects = stack.groupWithClassID(int(PCModel::kGroupEffects));
  if (!effects || !effects->enabled()) return;
  for (int i = 0; i < effects->numBundles(); ++i) {
    QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
    if (!bundle || !bundle->enabled() || bundle->classID() != QLatin1String("film_grain")) continue;
    const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterFilmGrain"));
    if (!item) continue;
    AddFilmGrain(*bundle, *item, recipe);
  }
}

// The effects' enabled dynamic-contrast bundles, while the effects group is switched on: their
// local contrast at three sizes added (each at most 1 in size), their tone and vibrance added to
// the develop's (at most 1 in size); then the tone enhancers' exposure, tone and clarity and the
// HDR look bundles' tone and vibrance, added the same way.
void FillEffectsDynamicContrast(const QVCoreStackCtrlr& stack, QVStackRecipe& recipe) {
  // Adds to values that FillDevelop has already written, so it must run after it. Before it, the
  // sums would be overwritten by the develop settings.
  QVCoreStackGroup* effects = stack.groupWithClassID(int(PCModel::kGroupEffects));
  if (!effects || !effects->enabled()) return;
  // The total is clamped at each step and not at the end, so the order counts: 0.8 plus 0.5 stops
  // at 1, and -0.3 then gives 0.7, although the plain sum would be 1.
  const auto add = [](float& total, float amount) { total = std::clamp(total + amount, -1.0f, 1.0f); };
  for (int i = 0; i < effects->numBundles(); ++i) {
    QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
    if (!bundle || !bundle->enabled() || bundle->classID() != QLatin1String("dynamic_contrast")) continue;
    const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterDynamicContrast"));
    if (!item) continue;
    // Place 0 holds the small size, 1 the medium and 2 the large. Several bundles add up in the
    // same three places.
    add(recipe.effectsLocalContrast[0], Param(item, "DynamicContrastSmall"));
    add(recipe.effectsLocalContrast[1], Param(item, "DynamicContrastMedium"));
    add(recipe.effectsLocalContrast[2], Param(item, "DynamicContrastLarge"));
    add(recipe.highlights, Param(item, "DynamicContrastHilites"));
    add(recipe.shadows, Param(item, "DynamicContrastShadows"));
    add(recipe.whites, Param(item, "DynamicContrastWhites"));
    add(recipe.blacks, Param(item, "DynamicContrastBlacks"));
    add(recipe.vibrance, Param(item, "DynamicContrastVibrance"));
  }
  // The tone enhancers' tone, added to the develop's the same way (the exposure up to 5 stops).
  // Their compression (0..2) brings the highlights down and the shadows up by half of it each;
  // their detail adds half of itself to the structure, as a finer share of the clarity.
  for (int i = 0; i < effects->numBundles(); ++i) {
    // A second pass over the same bundles. All dynamic contrast is added before any tone enhancer,
    // and the HDR looks come last, whatever their order in the stack; with the clamping, that
    // order is part of the result.
    QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
    if (!bundle || !bundle->enabled() || bundle->classID() != QLatin1String("tone_enhancer")) continue;
    const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterToneEnhancer"));
    if (!item) continue;
    recipe.exposure = std::clamp(recipe.exposure + Param(item, "ToneEnhancerExposure"), -5.0f, 5.0f);
    add(recipe.contrast, Param(item, "ToneEnhancerContrast"));
    add(recipe.highlights, Param(item, "ToneEnhancerHilites"));
    add(recipe.shadows, Param(item, "ToneEnhancerShadows"));
    add(recipe.whites, Param(item, "ToneEnhancerWhites"));
    add(recipe.blacks, Param(item, "ToneEnhancerBlacks"));
    add(recipe.structure, Param(item, "ToneEnhancerClarity"));
    // Clamped to 0..2 and halved, so the move is at most 1. A compression of 1 gives 0.5: the
    // highlights go down by 0.5 and the shadows up by 0.5, each still held within -1..1 by add.
    const float compression = 0.5f * std::clamp(Param(item, "ToneEnhancerCompression"), 0.0f, 2.0f);
    add(recipe.highlights, -compression);
    add(recipe.shadows, compression);
    // A detail of 0.6 adds 0.3 to the structure, on top of the clarity added above.
    add(recipe.structure, 0.5f * std::clamp(Param(item, "ToneEnhancerDetail"), -1.0f, 1.0f));
  }
  for (int i = 0; i < effects->numBundles(); ++i) {
    QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
    if (!bundle || !bundle->enabled() || bundle->classID() != QLatin1String("hdr_look")) continue;
    const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterHDRLook"));
    if (!item) continue;
    // Filled by position: compression, detail, clarity, glow, grunge. These stay with each look,
    // while its highlights, shadows and vibrance go into the shared totals below and can no longer
    // be told apart.
    recipe.effectsHDRLooks.push_back({Param(item, "HDRLookCompression"), Param(item, "HDRLookDetail"),
                                      Param(item, "HDRLookClarity"), Param(item, "HDRLookGlow"),
                                      Param(item, "HDRLookGrunge")});
    add(recipe.highlights, Param(item, "HDRLookHilights"));
    add(recipe.shadows, Param(item, "HDRLookShadows"));
    add(recipe.vibrance, Param(item, "HDRLookVibrance"));
  }
}

// A sharpening bundle's kind that is switched on, with its settings and its protect colours; none
// switched on adds no sharpening.
void FillEffectsSharpening(const QVCoreStackBundleSharpening& bundle, QVStackRecipe& recipe) {
  // Finds the lowest kind that is switched on; further kinds that are on are ignored. Running
  // through to kKinds means that none is, and the return below then keeps the invalid index away
  // from filterClassID.
  int kind = 0;
  while (kind < QVCoreStackBundleSharpening::kKinds && !bundle.isFilterEnabled(kind)) ++kind;
  if (kind == QVCoreStackBundleSharpening::kKinds) return;
  const QVCoreStackItem* item =
      bundle.stackItemWithClassID(QLatin1String(QVCoreStackBundleSharpening::filterClassID(kind)));
  if (!item) return;
  // Added only once the kind and its item are known. Settings the kind does not have stay at the
  // record's initial values, such as the radius of a progressive sharpening.
  QVStackRecipe::EffectsSharpening& sharpen = recipe.effectsSharpenings.emplace_back();
  sharpen.kind = kind;
  if (kind == QVCoreStackBundleSharpening::kHighPass) {
    sharpen.amount = Param(item, "SharpenHighPassAmount");
    sharpen.radius = float(ParamInt(item, "SharpenHighPassRadius"));
  } else if (kind == QVCoreStackBundleSharpening::kProgressive) {
    sharpen.amount = Param(item, "SharpenProgressiveAmount");
    sharpen.detail = Param(item, "SharpenProgressiveDetail");
    // The progressive kind has no threshold of its own: its smoothing travels in that field, so a
    // reader must look at kind before using threshold.
    sharpen.threshold = ParamInt(item, "SharpenProgressiveSmoothing");
  } else {
    sharpen.amount = Param(item, "UnsharpMaskStrength");
    sharpen.radius = Param(item, "UnsharpMaskRadius");
    sharpen.threshold = ParamInt(item, "UnsharpMaskThreshold");
  }
  // The protect colours are a separate filter shared by all kinds. Without it, the three
  // protections keep their initial values.
  if (const QVCoreStackItem* protect = bundle.stackItemWithClassID(QStringLiteral("QVCoreFilterProtectColors"))) {
    sharpen.darks = Param(protect, "ProtectColorsProtectDarks");
    sharpen.lights = Param(protect, "ProtectColorsProtectLites");
    sharpen.skin = Param(protect, "ProtectColorsProtectSkin");
  }
}

// A blur bundle's kind that is switched on, with its settings; none switched on adds no blur.
void FillEffectsBlur(const QVCoreStackBundleBlur& bundle, QVStackRecipe& recipe) {
  // The same search as for the sharpening: the first kind switched on is the one that renders, and
  // the index equals kKinds when there is none.
  int kind = 0;
  while (kind < QVCoreStackBundleBlur::kKinds && !bundle.isFilterEnabled(kind)) ++kind;
  if (kind == QVCoreStackBundleBlur::kKinds) return;
  const QVCoreStackItem* item = bundle.stackItemWithClassID(QLatin1String(QVCoreStackBundleBlur::filterClassID(kind)));
  if (!item) return;
  QVStackRecipe::EffectsBlur& blur = recipe.effectsBlurs.emplace_back();
  blur.kind = kind;
  // The fields mean different things by kind, and those a kind does not use keep their initial
  // values. The radius, for example, holds the distance of a motion blur.
  switch (kind) {
    case QVCoreStackBundleBlur::kGaussian:
      blur.radius = ParamInt(item, "GaussianBlurRadius");
      break;
    case QVCoreStackBundleBlur::kMotion:
      blur.radius = ParamInt(item, "MotionBlurDistance");
      blur.angle = ParamInt(item, "MotionBlurAngle");
      blur.smoothing = ParamInt(item, "MotionBlurSmoothing");
      break;
    case QVCoreStackBundleBlur::kRadial: {
      blur.zoom = Param(item, "RadialBlurZooming");
      blur.quality = ParamInt(item, "RadialBlurQuality");
      blur.smoothing = ParamInt(item, "RadialBlurSmoothing");
      // The centre comes from the bundle's own accessor and not from the item's keys, unlike the
      // other settings of this kind.
      const _QVPointF at = bundle.radialBlurCenterPoint();
      blur.centerX = at.x;
      blur.centerY = at.y;
      break;
    }
    case QVCoreStackBundleBlur::kSurface:
      blur.radius = ParamInt(item, "SurfaceBlurRadius");
      blur.threshold = Param(item, "SurfaceBlurThreshold");
      break;
    // Takes whatever kind is left and reads the box blur's key, so a kind added to the bundle
    // needs its own case above this one.
    default:
      blur.radius = ParamInt(item, "BoxBlurRadius");
      break;
  }
}

// The effects' enabled sunshine, split tone, photo filter, bleach bypass, channel mixer, colour balance, colour table, glow, grunge and black and white bundles, in stack order, while the effects group is
// switched on.
void FillEffectsLooks(const QVCoreStackCtrlr& stack, QVStackRecipe& recipe) {
  // Each branch appends to the list of its own kind, so stack order holds within a list but not
  // between lists. Textures, borders, sun flares, lens flares and weather share effectsTextures
  // and therefore keep their order among themselves. An unknown class falls through without
  // effect.
  QVCoreStackGroup* effects = stack.groupWithClassID(int(PCModel::kGroupEffects));
  if (!effects || !effects->enabled()) return;
  for (int i = 0; i < effects->numBundles(); ++i) {
    QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
    if (!bundle || !bundle->enabled()) continue;
    if (bundle->classID() == QLatin1String("sunshine")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterSunshine"));
      if (!item) continue;
      // Filled by position, so amount, warmth, saturation and glow must stay in the order of the
      // record's fields.
      recipe.effectsSunshines.push_back({Param(item, "SunshineAmount"), Param(item, "SunshineWarmth"),
                                         Param(item, "SunshineSaturation"), Param(item, "SunshineGlow")});
    } else if (bundle->classID() == QLatin1String("split_tone")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterSplitTone"));
      if (!item) continue;
      // The hues and the colours are both passed on; byColour, set below, tells the render which
      // of them to go by.
      QVStackRecipe::EffectsSplitTone tone{float(ParamInt(item, "SplitToneHiliteHue")),
                                           Param(item, "SplitToneHiliteAmount"),
                                           float(ParamInt(item, "SplitToneShadowHue")),
                                           Param(item, "SplitToneShadowAmount"), Param(item, "SplitToneBalance")};
      tone.blendStyle = ParamInt(item, "SplitToneBlendStyle");
      tone.byColour = true;  // a form stored with hues only was given their colours when read
      for (int c = 0; c < 3; ++c) {
        tone.hiliteColour[size_t(c)] = float(ParamInt(item, kSplitToneHilite[c])) / 255.0f;
        tone.shadowColour[size_t(c)] = float(ParamInt(item, kSplitToneShadow[c])) / 255.0f;
      }
      recipe.effectsSplitTones.push_back(tone);
    } else if (bundle->classID() == QLatin1String("skin_retouching")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterPortraitEnhancer"));
      if (!item) continue;
      QVStackRecipe::EffectsSkinRetouch& skin = recipe.effectsSkinRetouches.emplace_back();
      // Clamped to 0..255 before the division, so each share ends within 0..1.
      skin.skinColour = {std::clamp(ParamInt(item, "PortraitEnhancerSkinRed"), 0, 255) / 255.0f,
                         std::clamp(ParamInt(item, "PortraitEnhancerSkinGreen"), 0, 255) / 255.0f,
                         std::clamp(ParamInt(item, "PortraitEnhancerSkinBlue"), 0, 255) / 255.0f};
      skin.range = Param(item, "PortraitEnhancerSkinRange");
      skin.smoothing = Param(item, "PortraitEnhancerSmoothing");
      skin.blemishes = Param(item, "PortraitEnhancerBlemishes");
      skin.shine = Param(item, "PortraitEnhancerShine");
      skin.evenness = Param(item, "PortraitEnhancerEvenness");
      skin.showSkin = ParamBool(item, "PortraitEnhancerShowSkin");
    } else if (bundle->classID() == QLatin1String("antique")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterAntique"));
      if (!item) continue;
      QVStackRecipe::EffectsAntique& antique = recipe.effectsAntiques.emplace_back();
      antique.toning.balance = Param(item, "AntiqueBalance");
      antique.toning.hiliteAmount = Param(item, "AntiqueHiliteAmount");
      antique.toning.shadowAmount = Param(item, "AntiqueShadowAmount");
      // These colours stay whole numbers as stored, unlike the split tone's, which are divided by
      // 255.
      antique.toning.hiliteColour = {ParamInt(item, "AntiqueHiliteRed"), ParamInt(item, "AntiqueHiliteGreen"),
                                     ParamInt(item, "AntiqueHiliteBlue")};
      antique.toning.shadowColour = {ParamInt(item, "AntiqueShadowRed"), ParamInt(item, "AntiqueShadowGreen"),
                                     ParamInt(item, "AntiqueShadowBlue")};
      antique.saturation = Param(item, "AntiqueSaturation");
      antique.brightness = Param(item, "AntiqueBrightness");
      antique.fade = Param(item, "AntiqueHaze");
      // Its grain, the seeded one, whenever it has an amount.
      if (Param(item, "AntiqueGrainAmount") > 0.0f) {
        // Uses the same base and count as AddFilmGrain, so the antique's grain takes its number
        // from the one sequence of all grains. No picture is set on it, so the grain comes from
        // the seed.
        const uint32_t seed = 0x5eed0001u + uint32_t(recipe.effectsFilmGrains.size());
        QVStackRecipe::EffectsFilmGrain& grain = recipe.effectsFilmGrains.emplace_back();
        grain.amount = Param(item, "AntiqueGrainAmount");
        grain.size = Param(item, "AntiqueGrainSize");
        grain.seed = seed;
        FillMask(bundle->maskGroup(), grain.mask);
      }
    } else if (bundle->classID() == QLatin1String("replace_color")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterReplaceColor"));
      if (!item) continue;
      QVStackRecipe::EffectsReplaceColor& replace = recipe.effectsReplaceColors.emplace_back();
      // The source and the destination are read as whole numbers; how far the replacement reaches
      // around the source is left to range.
      replace.source = {ParamInt(item, "ReplaceColorSourceRed"), ParamInt(item, "ReplaceColorSourceGreen"),
                        ParamInt(item, "ReplaceColorSourceBlue")};
      replace.dest = {ParamInt(item, "ReplaceColorDestRed"), ParamInt(item, "ReplaceColorDestGreen"),
                      ParamInt(item, "ReplaceColorDestBlue")};
      replace.range = Param(item, "ReplaceColorSourceColorRange");
      replace.amount = Param(item, "ReplaceColorAmount");
    } else if (bundle->classID() == QLatin1String("photo_filter")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterPhoto"));
      if (!item) continue;
      QVStackRecipe::EffectsPhotoFilter& filter = recipe.effectsPhotoFilters.emplace_back();
      // Settings for all gradient types are copied whatever the type is, so the render must choose
      // by type and not by which values are set.
      filter.type = ParamInt(item, "PhotoGradientType");
      filter.color1 = {ParamInt(item, "PhotoColor1Red"), ParamInt(item, "PhotoColor1Green"),
                       ParamInt(item, "PhotoColor1Blue")};
      filter.color2 = {ParamInt(item, "PhotoColor2Red"), ParamInt(item, "PhotoColor2Green"),
                       ParamInt(item, "PhotoColor2Blue")};
      filter.amount1 = Param(item, "PhotoColor1Amount");
      filter.amount2 = Param(item, "PhotoColor2Amount");
      filter.saturation = Param(item, "PhotoSaturationAmount");
      filter.mode = ParamInt(item, "PhotoBlendMode");
      filter.rotation = float(ParamInt(item, "PhotoRotationAngle"));
      filter.distance = Param(item, "PhotoDistance");
      filter.transition = Param(item, "PhotoTransitionAmount");
      filter.size = Param(item, "PhotoRadialSize");
      filter.direction = ParamInt(item, "PhotoRadialDirection");
    } else if (bundle->classID() == QLatin1String("bleach_bypass")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBleachBypass"));
      if (!item) continue;
      // Filled by position, with the tint's three channels as a nested value between the
      // saturation and the tint amount.
      recipe.effectsBleachBypasses.push_back(
          {Param(item, "BleachBypassAmount"), Param(item, "BleachBypassBrightness"), Param(item, "BleachBypassContrast"),
           Param(item, "BleachBypassSaturation"),
           {ParamInt(item, "BleachBypassTintRed"), ParamInt(item, "BleachBypassTintGreen"),
            ParamInt(item, "BleachBypassTintBlue")},
           Param(item, "BleachBypassTintAmount")});
    } else if (bundle->classID() == QLatin1String("channel_mixer")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterChannelMixer"));
      if (!item) continue;
      QVStackRecipe::EffectsChannelMixer& mixer = recipe.effectsChannelMixers.emplace_back();
      // Three rows of four, stored row after row: row 1, column 2 is read from
      // "ChannelMixerMixture12" and goes to place 4 * 1 + 2 = 6.
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
          mixer.mixture[size_t(4 * r + c)] = Param(item, QStringLiteral("ChannelMixerMixture%1%2").arg(r).arg(c).toLatin1().constData());
    } else if (bundle->classID() == QLatin1String("color_balance")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterColorBalance"));
      if (!item) continue;
      QVStackRecipe::EffectsColorBalance& balance = recipe.effectsColorBalances.emplace_back();
      // Three rows of three: "ColorBalanceSettings21" goes to place 3 * 2 + 1 = 7.
      for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s)
          balance.settings[size_t(3 * r + s)] =
              Param(item, QStringLiteral("ColorBalanceSettings%1%2").arg(r).arg(s).toLatin1().constData());
    } else if (bundle->classID() == QLatin1String("color_table")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterColorTable::kFilterID));
      std::shared_ptr<const QVStackColorTable> table;
      // A table that cannot be had (gone from the extras, refused) renders as none.
      if (!item || QVCoreFilterColorTable::loadTable(item, table) != 0 || !table) continue;
      // The table is held by a shared pointer, so the recipe keeps it alive for the render even if
      // the stack changes meanwhile.
      recipe.effectsColorTables.push_back({table, Param(item, "ColorTableContrast"), Param(item, "ColorTableSaturation")});
    } else if (bundle->classID() == QLatin1String("textures")) {
      const QVCoreStackItem* item =
          bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterTexturizer::kFilterID));
      // A texture that cannot be had (gone from the extras, refused) renders as none.
      std::shared_ptr<const QVStackTexture> picture = item ? QVCoreFilterTexturizer::loadTexture(item) : nullptr;
      // The picture is null for a missing item as well as for a failed load, so this one test also
      // lets the item be used below it.
      if (!picture) continue;
      QVStackRecipe::EffectsTexture& texture = recipe.effectsTextures.emplace_back(QVStackRecipe::EffectsTexture{
          std::move(picture), QVCoreFilterTexturizer::blendOfMode(ParamInt(item, "TexturizerMode")),
          Param(item, "TexturizerOpacity"), Param(item, "TexturizerScale"), ParamInt(item, "TexturizerRotation"),
          ParamBool(item, "TexturizerFlipHorizontal"), ParamBool(item, "TexturizerFlipVertical"), true});
      FillTone(item, kTexturizerTone, texture);
      texture.fitToCanvas = ParamBool(item, "TexturizerFitToCanvas");
      if (texture.fitToCanvas) CanvasOfLayer(stack, texture);
    } else if (bundle->classID() == QLatin1String("borders")) {
      const QVCoreStackItem* item =
          bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterBorders::kFilterID));
      std::shared_ptr<const QVStackTexture> picture = item ? QVCoreFilterBorders::loadBorder(item) : nullptr;
      if (!picture) continue;
      // Filled by position like a texture, with two differences: the scale is worked out from the
      // border's thickness, and the last flag is false.
      QVStackRecipe::EffectsTexture& border = recipe.effectsTextures.emplace_back(QVStackRecipe::EffectsTexture{
          std::move(picture), QVCoreFilterBorders::blendOfMode(ParamInt(item, "BordersMode")),
          Param(item, "BordersOpacity"), QVCoreFilterBorders::scaleOfThickness(Param(item, "BordersThickness")),
          ParamInt(item, "BordersRotation"), ParamBool(item, "BordersFlipHorizontal"),
          ParamBool(item, "BordersFlipVertical"), false});
      FillTone(item, kBordersTone, border);
      border.fitToCanvas = ParamBool(item, "BordersFitToCanvas");
      if (border.fitToCanvas) CanvasOfLayer(stack, border);
      // The first border that fits the image under it sets how much smaller the photo is shown.
      const float fit = QVCoreFilterBorders::scaleOfFitImage(Param(item, "BordersFitImage"));
      // 1 stands for "not set yet". A border with a fit of 1 thus leaves the place open: with fits
      // of 1, 0.9 and 0.8 in stack order, the recipe ends at 0.9.
      if (recipe.fitImage == 1.0f) recipe.fitImage = fit;
    } else if (bundle->classID() == QLatin1String("sun_flare")) {
      const QVCoreStackItem* item =
          bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterSunFlare::kFilterID));
      std::shared_ptr<const QVStackTexture> picture = item ? QVCoreFilterSunFlare::loadFlare(item) : nullptr;
      if (!picture) continue;
      // The flare is light over the photo: screened, so its black leaves the photo as it is.
      QVStackRecipe::EffectsTexture& flare = recipe.effectsTextures.emplace_back();
      // The picture is moved into the record and the local pointer is empty from here on, so the
      // null test has to come before it.
      flare.picture = std::move(picture);
      flare.blend = kQVEffectsBlendScreen;
      flare.opacity = Param(item, "TexturizerOpacity");
      flare.scale = Param(item, "TexturizerScale");
      flare.rotation = ParamInt(item, "TexturizerRotation");
      flare.flipHorizontal = ParamBool(item, "TexturizerFlipHorizontal");
      flare.flipVertical = ParamBool(item, "TexturizerFlipVertical");
      flare.repeat = false;
      // The centre is written straight into the record. It is a position that the canvas fields
      // filled below give a scale to when the flare is fitted.
      QVCoreFilterSunFlare::center(item, flare.centerX, flare.centerY);
      // Its tone on the texturizer's keys (it has no invert or colourize).
      FillTone(item, kTexturizerTone, flare);
      // Fitted to the canvas, its centre is a share of the canvas's sides.
      flare.fitToCanvas = ParamBool(item, "TexturizerFitToCanvas");
      if (flare.fitToCanvas) CanvasOfLayer(stack, flare);
      // Its sunshine, fading away from it.
      if (const QVCoreStackItem* sunshine =
              bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterSunFlare::kSunshineFilterID))) {
        // The sunshine filter is optional; without it these four keep their initial values and the
        // flare is its picture alone.
        flare.sunshineAmount = Param(sunshine, "SunshineAmount");
        flare.sunshineWarmth = Param(sunshine, "SunshineWarmth");
        flare.sunshineSaturation = Param(sunshine, "SunshineSaturation");
        flare.sunshineFade = Param(sunshine, "SunshineFade");
      }
    } else if (bundle->classID() == QLatin1String("lens_flare")) {
      const QVCoreStackItem* item =
          bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterLensFlare::kFilterID));
      if (!item) continue;
      // The flare is light over the photo: screened, drawn over the frame from its light source.
      QVStackRecipe::EffectsTexture& flare = recipe.effectsTextures.emplace_back();
      flare.blend = kQVEffectsBlendScreen;
      flare.opacity = Param(item, "LensFlareIntensity");
      // This entry has no picture: lensFlare marks it as one to be drawn from its parameters.
      // Readers of effectsTextures must therefore check the flag before relying on picture. The
      // bundle's tint is not here but among the curves, put there by FillCurves.
      flare.lensFlare = true;
      flare.flare = QVCoreFilterLensFlare::flare(
          item, bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterLensFlare::kVibranceFilterID)));
    } else if (bundle->classID() == QLatin1String("lens_blur")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterLensBlur"));
      if (!item) continue;
      // Filled by position, the radius and the number of sides as whole numbers and the rest as
      // floats.
      recipe.effectsLensBlurs.push_back({ParamInt(item, "LensBlurRadius"), ParamInt(item, "LensBlurSides"),
                                         Param(item, "LensBlurCurvature"), Param(item, "LensBlurOpticQuality"),
                                         Param(item, "LensBlurBlooming"), Param(item, "LensBlurBrightness"),
                                         Param(item, "LensBlurContrast"), Param(item, "LensBlurGrainAmount")});
    } else if (bundle->classID() == QLatin1String("weather")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterWeather::kFilterID));
      if (!item) continue;
      // Rain or snow is light over the photo: screened and repeated over the frame.
      QVStackRecipe::EffectsTexture weather;
      // The picture may be null: fog alone is a valid weather. The record is therefore built aside
      // and its place in the list decided at the end.
      weather.picture = QVCoreFilterWeather::loadPrecipitation(item);
      weather.blend = kQVEffectsBlendScreen;
      weather.opacity = Param(item, "WeatherOpacity");
      weather.scale = Param(item, "WeatherScale");
      weather.rotation = ParamInt(item, "WeatherRotation");
      weather.flipHorizontal = ParamBool(item, "WeatherFlipHorizontal");
      weather.flipVertical = ParamBool(item, "WeatherFlipVertical");
      weather.fogAmount = Param(item, "WeatherFogAmount");
      weather.fogRotation = float(ParamInt(item, "WeatherFogRotation"));
      weather.fogDistance = Param(item, "WeatherFogDistance");
      weather.fogTransition = Param(item, "WeatherFogTransition");
      weather.fitToCanvas = ParamBool(item, "WeatherFitToCanvas");
      if (weather.fitToCanvas) CanvasOfLayer(stack, weather);
      // Neither a picture nor fog means nothing to draw, so no entry is made. With fog only, an
      // entry with a null picture goes in, which the render has to expect.
      if (weather.picture || weather.fogAmount > 0.0f) recipe.effectsTextures.push_back(std::move(weather));
    } else if (bundle->classID() == QLatin1String("glow")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterGlow"));
      if (!item) continue;
      recipe.effectsGlows.push_back(
          {Param(item, "GlowAmount"), ParamInt(item, "GlowRadius"), ParamInt(item, "GlowStyle")});
    } else if (const auto* blur = dynamic_cast<const QVCoreStackBundleBlur*>(bundle)) {
      // Blur bundles are told by their type and not by a class name. The cast stands as one more
      // link in the chain, so a class named earlier never reaches it.
      FillEffectsBlur(*blur, recipe);
    } else if (bundle->classID() == QLatin1String("grunge")) {
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterGrunge"));
      if (!item) continue;
      // Each grunge's grain has its own seed, as the film grains' do.
      const uint32_t seed = 0x6a0d0001u + uint32_t(recipe.effectsGrunges.size());
      // The seed was read before this entry was added: 0x6a0d0001 for the first grunge, 0x6a0d0002
      // for the second. The base differs from the film grains', so the two sequences start apart.
      recipe.effectsGrunges.push_back({Param(item, "GrungeAmount"), Param(item, "GrungeBrightness"),
                                       Param(item, "GrungeSaturation"), Param(item, "GrungeDetail"),
                                       Param(item, "GrungeGlowAmount"), ParamInt(item, "GrungeGlowStyle"),
                                       Param(item, "GrungeGrainAmount"), Param(item, "GrungeGrainSize"), seed});
    } else if (bundle->classID() == QLatin1String("effects_black_and_white")) {
      const QVCoreStackItem* response =
          bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteColorResponse"));
      const QVCoreStackItem* tone = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhite"));
      if (!response || !tone) continue;
      QVStackRecipe::EffectsBlackAndWhite bw;
      static const char* const kResponses[6] = {"BlackAndWhiteColorResponseRed",  "BlackAndWhiteColorResponseYellow",
                                                "BlackAndWhiteColorResponseGreen", "BlackAndWhiteColorResponseAqua",
                                                "BlackAndWhiteColorResponseBlue",  "BlackAndWhiteColorResponseMagenta"};
      // The places follow the order of kResponses, red, yellow, green, aqua, blue, magenta;
      // changing the list would send a response to the wrong colour.
      for (size_t b = 0; b < 6; ++b) bw.responses[b] = Param(response, kResponses[b]);
      if (const QVCoreStackItem* mixer =
              bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterBlackAndWhiteChannelMixer"))) {
        // The channel mixer is optional, unlike the two items tested above. Without it,
        // channelMixer and filterHue keep their initial values.
        bw.channelMixer = ParamBool(mixer, "BlackAndWhiteChannelMixerEnabled");
        bw.filterHue = ParamInt(mixer, "BlackAndWhiteChannelMixerFilter");
      }
      bw.brightness = Param(tone, "BlackAndWhiteBrightness");
      bw.contrast = Param(tone, "BlackAndWhiteContrast");
      bw.tones = {Param(tone, "BlackAndWhiteHilites"), Param(tone, "BlackAndWhiteShadows"),
                  Param(tone, "BlackAndWhiteWhites"), Param(tone, "BlackAndWhiteBlacks")};
      bw.detail = Param(tone, "BlackAndWhiteDetail");
      QVStackBlackAndWhiteToning& toning = bw.toning;
      toning.hiliteAmount = Param(tone, "BlackAndWhiteHiliteAmount");
      toning.shadowAmount = Param(tone, "BlackAndWhiteShadowAmount");
      toning.balance = Param(tone, "BlackAndWhiteTonerBalance");
      toning.preserve = ParamBool(tone, "BlackAndWhiteTonerPreserve");
      toning.hiliteColour = {ParamInt(tone, "BlackAndWhiteHiliteRed"), ParamInt(tone, "BlackAndWhiteHiliteGreen"),
                             ParamInt(tone, "BlackAndWhiteHiliteBlue")};
      toning.shadowColour = {ParamInt(tone, "BlackAndWhiteShadowRed"), ParamInt(tone, "BlackAndWhiteShadowGreen"),
                             ParamInt(tone, "BlackAndWhiteShadowBlue")};
      recipe.effectsBlackAndWhites.push_back(bw);
      // Its film grain only once a film is chosen ("None" is no grain).
      const QVCoreStackItem* grain = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterFilmGrain"));
      // The name is tested here because AddFilmGrain itself does not: it would add a grain for an
      // empty name too. Being called from here, before FillEffectsFilmGrains, this grain takes the
      // earlier seed.
      if (grain && !QVQtCF::toQString(grain->paramCFString(CFSTR("FilmGrainName"))).isEmpty())
        AddFilmGrain(*bundle, *grain, recipe);
    }
  }
}

// The effects' enabled sharpening and noise-reduction bundles, while the effects group is switched
// on: one pass of their amounts together (each at most 1) and the largest threshold.
void FillEffectsDetail(const QVCoreStackCtrlr& stack, QVStackRecipe& recipe) {
  // Negative amounts count as nothing and the total stops at 1: 0.7 plus 0.6 gives 1, and adding
  // -0.2 changes nothing.
  const auto add = [](float& total, float amount) { total = std::min(1.0f, total + std::max(0.0f, amount)); };
  // The AI noise reduction and deblur: the first enabled bundle with a model on.
  if (QVCoreStackGroup* denoise = stack.groupWithClassID(int(PCModel::kGroupDenoiseAI)); denoise && denoise->enabled())
    for (int i = 0; i < denoise->numBundles() && !recipe.aiDetail.on; ++i) {
      QVCoreStackBundle* bundle = denoise->bundleAtIndex(i);
      if (!bundle || !bundle->enabled() || !QVCoreStackBundleDenoiseAIInfo::isDenoiseAI(bundle)) continue;
      const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterDenoiseAI"));
      const int denoiseModel = QVCoreStackBundleDenoiseAIInfo::denoiseModelID(bundle);
      const int deblurModel = QVCoreStackBundleDenoiseAIInfo::deblurModelID(bundle);
      // A bundle with both models at 0 is passed over without setting on, so the loop goes on to
      // the next one.
      if (!item || (denoiseModel == 0 && deblurModel == 0)) continue;
      QVStackRecipe::AIDetail& ai = recipe.aiDetail;
      ai.on = true;
      ai.original = denoiseModel == 1;
      // The three amounts belong to the noise model and the deblur amount to the deblur model.
      // Each is read only when its model is chosen, so an amount left from earlier does not act;
      // micro is read with either.
      if (denoiseModel != 0) {
        ai.luminance = Param(item, "LumaAmount");
        ai.detail = Param(item, "DetailAmount");
        ai.color = Param(item, "ColorAmount");
      }
      if (deblurModel != 0) ai.deblur = Param(item, "DeblurAmount");
      ai.micro = Param(item, "MicroSharpenAmount");
    }
  QVCoreStackGroup* effects = stack.groupWithClassID(int(PCModel::kGroupEffects));
  // This return comes after the AI block on purpose of order: that block reads another group, so
  // switching off the effects does not switch off the AI noise reduction.
  if (!effects || !effects->enabled()) return;
  // Runs parallel to recipe.effectsDenoiseRanges, which starts empty in a fresh recipe. Both grow
  // by one for each bundle, after the same null test; a skip between the two would pair details
  // with the wrong ranges.
  std::vector<float> denoiseDetails;  // each noise-reduction bundle's, beside its range
  for (int i = 0; i < effects->numBundles(); ++i) {
    QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
    if (!bundle || !bundle->enabled()) continue;
    if (const auto* sharpening = dynamic_cast<const QVCoreStackBundleSharpening*>(bundle)) {
      FillEffectsSharpening(*sharpening, recipe);
    } else if (const auto* noise = dynamic_cast<const QVCoreStackBundleNoiseReduction*>(bundle)) {
      const QVCoreStackItem* item = noise->noiseReductionItem();
      if (!item) continue;
      const float luminance = std::clamp(Param(item, "NoiseReductionLumaAmount"), 0.0f, 1.0f);
      const float chroma = std::clamp(Param(item, "NoiseReductionColorAmount"), 0.0f, 1.0f);
      add(recipe.effectsDenoiseLuminance, luminance);
      add(recipe.effectsDenoiseChroma, chroma);
      QVStackRecipe::EffectsDenoiseRange& range = recipe.effectsDenoiseRanges.emplace_back();
      // The luminance and colour amounts, each within 0..1, make a weight of 0..2 for this bundle,
      // used for the mean of the details below.
      range.amount = luminance + chroma;
      if (const QVCoreStackItem* blending = noise->blendingItem()) FillBlending(blending, range.blending);
      denoiseDetails.push_back(std::clamp(Param(item, "NoiseReductionDetailAmount"), 0.0f, 1.0f));
      using Preview = QVStackRecipe::DetailPreview;
      // Later bundles overwrite earlier ones, and within a bundle the edges win over the
      // luminance. With no switch on, the preview is left as it was.
      if (noise->showLumaOnly()) recipe.effectsDenoisePreview = Preview::kLuminance;
      if (noise->showEdgesOnly()) recipe.effectsDenoisePreview = Preview::kEdges;
    }
  }
  // The detail is the bundles' mean by their amounts.
  float amounts = 0.0f, details = 0.0f;
  for (const QVStackRecipe::EffectsDenoiseRange& range : recipe.effectsDenoiseRanges) amounts += range.amount;
  // Example: an amount of 0.5 with detail 0.2 and an amount of 1.5 with detail 0.6 give (0.1 +
  // 0.9) / 2 = 0.5. With all amounts at 0 the division is skipped and the detail keeps its initial
  // value.
  if (amounts > 0.0f) {
    for (size_t i = 0; i < recipe.effectsDenoiseRanges.size(); ++i)
      details += recipe.effectsDenoiseRanges[i].amount * denoiseDetails[i];
    recipe.effectsDenoiseDetail = std::clamp(details / amounts, 0.0f, 1.0f);
  }
}

// The develop moves of a raw adjustment bundle (its one filter's "AdjustmentRaw..." keys) or of
// an older one (its tone and colour enhancers; its "Structure" is the tone enhancer's detail, and
// it has no haze); false for a bundle of neither kind.
bool FillLocalMoves(const QVCoreStackBundleAdjustment& bundle, QVStackRecipe::Local& local) {
  // The raw kind is tested first because it is an adjustment bundle too and would otherwise be
  // read through the older enhancers.
  if (const auto* raw = dynamic_cast<const QVCoreStackBundleAdjustmentRaw*>(&bundle)) {
    const QVCoreStackItem* item = raw->adjustmentItem();
    if (!item) return false;
    local.exposure = Param(item, "AdjustmentRawExposure");
    local.contrast = Param(item, "AdjustmentRawContrast");
    local.highlights = Param(item, "AdjustmentRawHilites");
    local.midtones = Param(item, "AdjustmentRawMidtones");
    local.shadows = Param(item, "AdjustmentRawShadows");
    local.whites = Param(item, "AdjustmentRawWhites");
    local.blacks = Param(item, "AdjustmentRawBlacks");
    local.temperature = Param(item, "AdjustmentRawTemp");
    local.tint = Param(item, "AdjustmentRawTint");
    local.saturation = Param(item, "AdjustmentRawSaturation");
    local.vibrance = Param(item, "AdjustmentRawVibrance");
    local.structure = Param(item, "AdjustmentRawStructure");
    local.dehaze = Param(item, "AdjustmentRawDehaze");
    local.noise = Param(item, "AdjustmentRawNoise");
    local.paint = ParamBool(item, "AdjustmentRawPaintOpacity");
    local.paintMode = ParamInt(item, "AdjustmentRawPaintMode");
    return true;
  }
  // Both enhancers are required. Midtones, whites and blacks have no key in this older form, so
  // like the haze they keep their initial values.
  const QVCoreStackItem* tone = bundle.toneEnhancer();
  const QVCoreStackItem* colour = bundle.colorEnhancer();
  if (!tone || !colour) return false;
  local.exposure = Param(tone, "ToneEnhancerExposure");
  local.contrast = Param(tone, "ToneEnhancerContrast");
  local.highlights = Param(tone, "ToneEnhancerHilites");
  local.shadows = Param(tone, "ToneEnhancerShadows");
  local.temperature = Param(colour, "ColorEnhancerTemp");
  local.tint = Param(colour, "ColorEnhancerTint");
  local.saturation = Param(colour, "ColorEnhancerSaturation");
  local.vibrance = Param(colour, "ColorEnhancerVibrance");
  local.structure = Param(tone, "ToneEnhancerDetail");
  local.noise = Param(tone, "ToneEnhancerNoise");
  local.paint = ParamBool(colour, "ColorEnhancerPaintOpacity");
  local.paintMode = ParamInt(colour, "ColorEnhancerPaintMode");
  return true;
}

// The local adjustments: the enabled adjustment bundles of the adjustment group, in stack order,
// while the group is switched on. On the screen the target's mask shows while the document shows
// masks.
void FillLocals(const QVCoreStackCtrlr& stack, const QVCoreStackCreateImageParams& params, QVStackRecipe& recipe) {
  // Fills the first part of recipe.locals. FillEffectsColorEnhancers and FillEffectsMaskView
  // append to the same list later, which is what puts their entries after these.
  QVCoreStackGroup* group = stack.groupWithClassID(int(PCModel::kGroupAdjustment));
  if (!group || !group->enabled()) return;
  const bool onScreen = IsOnScreenPreview(params);
  // A stack without a document, or a render not meant for the screen, has no view; the 0 then maps
  // to no shown mask below.
  const uint32_t view = onScreen && stack.docCtrlr() ? stack.docCtrlr()->maskView() : 0;
  // Turns the document's view code into the recipe's small number: 1 for the grey mask, 2 for the
  // overlay and 0 for any other value.
  const int32_t shown = view == kQVEffectsMaskViewGrey ? 1 : view == kQVEffectsMaskViewOverlay ? 2 : 0;
  for (int i = 0; i < group->numBundles(); ++i) {
    auto* bundle = dynamic_cast<QVCoreStackBundleAdjustment*>(group->bundleAtIndex(i));
    if (!bundle || !bundle->enabled()) continue;
    QVStackRecipe::Local local;
    // The local is a fresh object each round, so a bundle refused here leaves nothing behind for
    // the next one.
    if (!FillLocalMoves(*bundle, local)) continue;
    const QVColor colour = bundle->paintColor();
    // A channel stored past 255 means no colour: nothing is painted.
    if (colour.red() > 255 || colour.green() > 255 || colour.blue() > 255) local.paint = false;
    // Clamped and divided by 255 even when the paint was just switched off, so the fields hold
    // valid shares either way.
    local.paintSRGB = {float(std::clamp(colour.red(), 0, 255)) / 255.0f,
                       float(std::clamp(colour.green(), 0, 255)) / 255.0f,
                       float(std::clamp(colour.blue(), 0, 255)) / 255.0f};
    // Of the blending options only the opacity is used for an adjustment. Without the item, the
    // opacity keeps its initial value.
    if (const QVCoreStackItem* blending = bundle->stackItemWithClassID(QStringLiteral("blending_options"))) {
      QVQtCF::Ref<CFStringRef> opacity(QVQtCF::createString(QStringLiteral("BlendingOptionsOpacity")));
      local.opacity = blending->paramFloat(opacity.get());
    }
    FillMask(bundle->maskGroup(), local.mask);
    if (const QVCoreStackMaskGroup* mask = bundle->maskGroup()) {
      // The painted pixels and their feather go into the local itself besides its mask, so changes
      // to how a mask is read must be made in both places.
      local.pixels = mask->renderPixels();
      if (local.pixels) local.pixelsFeather = float(std::clamp(mask->feather(), 0, 1000));
    }
    // The view is set on the target bundle alone, and only if it has a mask; the other adjustments
    // keep the initial view.
    if (bundle == stack.targetBundle() && bundle->maskGroup()) local.view = shown;
    recipe.locals.push_back(local);
  }
}

// The effects' enabled colour enhancers, in stack order, while the effects group is switched on:
// each a local adjustment over the whole photo of its temperature, tint, saturation and vibrance,
// after the adjustment group's.
void FillEffectsColorEnhancers(const QVCoreStackCtrlr& stack, QVStackRecipe& recipe) {
  QVCoreStackGroup* effects = stack.groupWithClassID(int(PCModel::kGroupEffects));
  if (!effects || !effects->enabled()) return;
  for (int i = 0; i < effects->numBundles(); ++i) {
    QVCoreStackBundle* bundle = effects->bundleAtIndex(i);
    if (!bundle || !bundle->enabled()) continue;
    // Told apart once here: both classes share the filter and the colour targets, and the flag
    // decides below whether a local adjustment is made as well.
    const bool enhancer = bundle->classID() == QLatin1String("color_enhancer");
    if (!enhancer && bundle->classID() != QLatin1String("color_adjustment")) continue;
    const QVCoreStackItem* item = bundle->stackItemWithClassID(QStringLiteral("QVCoreFilterColorEnhancer"));
    if (!item) continue;
    // Both kinds have the colour targets; the colour adjustment has nothing else.
    QVStackRecipe::EffectsColorTargets& targets = recipe.effectsColorTargets.emplace_back();
    for (size_t t = 0; t < 8; ++t) {
      // Builds the key with the target's number at its end: target 3 reads "ColorEnhancerRange3",
      // "ColorEnhancerHue3" and so on. The temporary byte array behind constData() lives until the
      // end of the full expression, so it must be made inside the call to Param.
      const auto key = [t](const char* name) { return QStringLiteral("%1%2").arg(QLatin1String(name)).arg(t); };
      targets.range[t] = Param(item, key("ColorEnhancerRange").toLatin1().constData());
      targets.hue[t] = Param(item, key("ColorEnhancerHue").toLatin1().constData());
      targets.saturation[t] = Param(item, key("ColorEnhancerSat").toLatin1().constData());
      targets.brightness[t] = Param(item, key("ColorEnhancerBrightness").toLatin1().constData());
    }
    // A colour adjustment is done at this point; a local for it would only be an entry without
    // moves.
    if (!enhancer) continue;
    QVStackRecipe::Local local;
    // Clamped to -1..1 here, while FillLocalMoves passes its values on as stored. No mask is set
    // on this local, so it works over the whole photo.
    local.temperature = std::clamp(Param(item, "ColorEnhancerTemp"), -1.0f, 1.0f);
    local.tint = std::clamp(Param(item, "ColorEnhancerTint"), -1.0f, 1.0f);
    local.saturation = std::clamp(Param(item, "ColorEnhancerSaturation"), -1.0f, 1.0f);
    local.vibrance = std::clamp(Param(item, "ColorEnhancerVibrance"), -1.0f, 1.0f);
    local.protectSkin = ParamBool(item, "ColorEnhancerProtectSkin");
    local.purityHighlights = std::clamp(Param(item, "ColorEnhancerHilites"), -1.0f, 1.0f);
    local.purityShadows = std::clamp(Param(item, "ColorEnhancerShadows"), -1.0f, 1.0f);
    recipe.locals.push_back(local);
  }
}

// On the screen, while the document shows masks, an effect or the overall settings as the target
// show that mask: as a local adjustment that moves nothing and shows the view of the mask.
void FillEffectsMaskView(const QVCoreStackCtrlr& stack, const QVCoreStackCreateImageParams& params,
                         QVStackRecipe& recipe) {
  // The same test as in FillLocals: no screen or no document means no view, so the target is not
  // even looked up.
  const uint32_t view = IsOnScreenPreview(params) && stack.docCtrlr() ? stack.docCtrlr()->maskView() : 0;
  const int32_t shown = view == kQVEffectsMaskViewGrey ? 1 : view == kQVEffectsMaskViewOverlay ? 2 : 0;
  QVCoreStackBundle* bundle = shown ? stack.targetBundle() : nullptr;
  // A local adjustment shows its own view among the adjustments.
  if (!bundle || !bundle->maskKeepsPixels() || dynamic_cast<QVCoreStackBundleAdjustment*>(bundle)) return;
  QVStackRecipe::Local local;
  // No move is set, so this entry changes no pixel by itself. It is added last in fill, after the
  // entries that do change the picture.
  FillMask(bundle->maskGroup(), local.mask);
  // Copied from the mask just filled, so the local and its mask share the same pixels and feather.
  local.pixels = local.mask.pixels;
  local.pixelsFeather = local.mask.pixelsFeather;
  local.view = shown;
  recipe.locals.push_back(local);
}

// The retouch group's enabled strokes in stack order, while the group is switched on; on the
// screen's previews the liquify stroke under way after them.
void FillRetouch(const QVCoreStackCtrlr& stack, bool onScreen, QVStackRecipe& recipe) {
  // Sorts the strokes by what they do: heal, clone and erase go into recipe.retouch, while the
  // liquify strokes are gathered into one field at the end.
  QVCoreStackGroup* group = stack.groupWithClassID(int(PCModel::kGroupRetouch));
  const std::shared_ptr<const stackliquify::Stroke> underWay = onScreen ? stack.liquifyStrokeUnderWay() : nullptr;
  // A stroke under way is shown even with the group missing or switched off, so the return needs
  // both to be absent. The loop below repeats the group's test for the same reason.
  if ((!group || !group->enabled()) && !underWay) return;
  std::vector<stackliquify::Stroke> warps;
  for (int i = 0; group && group->enabled() && i < group->numBundles(); ++i) {
    const QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    // Both records are made anew for each bundle, so nothing set by a refused attempt carries over
    // to the next stroke.
    stackretouch::Stroke stroke;
    stackliquify::Stroke warp;
    if (bundle && bundle->enabled() && QVStackRecipeMaker::retouchStroke(*bundle, stroke))
      recipe.retouch.push_back(std::move(stroke));
    else if (bundle && bundle->enabled() && QVStackRecipeMaker::liquifyStroke(*bundle, warp))
      warps.push_back(std::move(warp));
  }
  if (warps.size() > stackliquify::kMaxStrokes)
    QVLogUTF8("liquify: %zu strokes stored, the first %zu kept", warps.size(), stackliquify::kMaxStrokes);
  if (underWay) {
    // Room for one is made before the stroke under way is added: with a limit of n, at most n - 1
    // stored strokes stay. Added past the limit, the stroke being drawn would be the one to drop
    // out.
    warps.resize(std::min(warps.size(), stackliquify::kMaxStrokes - 1));
    warps.push_back(*underWay);
  }
  // Called for an empty list as well, so recipe.liquify is whatever make gives for no strokes, not
  // a leftover.
  recipe.liquify = stackliquify::Field::make(warps);
}

// The sky group's first enabled sky bundle with a picture the collection holds, while the group
// is switched on.
void FillSky(const QVCoreStackCtrlr& stack, QVStackRecipe& recipe) {
  // Tries the bundles in order and stops at the first whose picture loads; there is one sky in the
  // recipe, not a list.
  QVCoreStackGroup* group = stack.groupWithClassID(int(PCModel::kGroupSky));
  if (!group || !group->enabled()) return;
  for (int i = 0; i < group->numBundles(); ++i) {
    QVCoreStackBundle* bundle = group->bundleAtIndex(i);
    if (!bundle || !bundle->enabled() || bundle->classID() != PCModel::kBundleSky) continue;
    const QVCoreStackItem* item = bundle->stackItemWithClassID(QString::fromLatin1(QVCoreFilterSky::kFilterID));
    const QVCoreSkyChoice choice = QVCoreFilterSky::choice(item);
    if (choice.path.isEmpty()) continue;
    stacksky::Settings& s = recipe.sky;
    // The blur and its angle are part of loading the texture, so they have no field in the
    // settings; a change of either asks for another texture.
    s.texture = stacksky::LoadTexture(choice.path, Param(item, "SkyBlurAmount"), ParamInt(item, "SkyBlurAngle"));
    // A picture that cannot be loaded passes the turn to the next bundle. The other settings are
    // written only after this test, so a failed try leaves them untouched.
    if (!s.texture) continue;
    s.method = ParamInt(item, "SkyMaskMethod");
    s.opacity = Param(item, "SkyOpacity");
    s.shiftHorizon = Param(item, "SkyShiftHorizon");
    s.scale = Param(item, "SkyScale");
    s.level = float(ParamInt(item, "SkyLevel"));
    s.flip = ParamInt(item, "SkyFlipHorizontal") != 0;
    s.warmth = Param(item, "SkyWarmth");
    s.brightness = Param(item, "SkyBrightness");
    s.haze = Param(item, "SkyHaze");
    s.lighting = item->paramBool(CFSTR("SkyLightingEnable"));
    s.lightingMode = ParamInt(item, "SkyLightingMode");
    const _QVVec3F light = item->paramQVVec3F(CFSTR("SkyLightingColor"));
    s.lightingColor = {light.x, light.y, light.z};
    s.lightingAmount = Param(item, "SkyLightingAmount");
    s.lightingEdges = Param(item, "SkyLightingEdges");
    s.lightingDistance = Param(item, "SkyLightingDistance");
    s.reflection = item->paramBool(CFSTR("SkyReflectionEnable"));
    s.reflectionMode = ParamInt(item, "SkyReflectionMode");
    s.reflectionAmount = Param(item, "SkyReflectionAmount");
    s.reflectionShift = Param(item, "SkyReflectionShift");
    // Only the edge's fade and shift are taken from the mask here; without a mask, both keep their
    // initial values.
    if (const QVCoreStackMaskGroup* mask = bundle->maskGroup()) {
      s.fadeEdge = mask->fadeEdge();
      s.shiftEdge = mask->shiftEdge();
    }
    // Ends the search, so a second enabled sky cannot overwrite the first.
    return;
  }
}

}  // namespace

// Gives the canvas in the layer's own coordinates at 100 %. False, with out untouched, when the
// stack has no document or no layer.
bool QVStackRecipeMaker::canvasOfLayer(const QVCoreStackCtrlr& stack, _QVRectF& out) {
  const QVCoreStackDocCtrlr* doc = stack.docCtrlr();
  const QVCoreStackLayer* layer = stack.layer();
  if (!doc || !layer) return false;
  const _QVRectF canvas = doc->canvasRect100();
  const bool bottom = doc->numLayers() > 0 && doc->layerAtIndex(0) == layer;
  // For a layer above the bottom one, the canvas corner is the layer's origin with its sign
  // turned: a layer at (200, 100) sees the canvas begin at (-200, -100). The size is the canvas's
  // own in both cases.
  const _QVPointF origin = bottom ? _QVPointF{canvas.x, canvas.y} : _QVPointF{-layer->origin().x, -layer->origin().y};
  out = _QVRectF{origin.x, origin.y, canvas.width, canvas.height};
  return true;
}

int QVStackRecipeMaker::fill(const QVCoreStackCtrlr& stack, const QVCoreStackCreateImageParams& params,
                             QVStackRecipe& recipe) {
  // The steps below append to lists and add to totals, so a recipe used before has to be emptied
  // first, or its effects would pile up.
  recipe = QVStackRecipe();
  const QVStackCtrlrPixels* pixels = stack.pixels();
  if (!pixels || !pixels->source) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // Set before FillDevelop, which hands the hot pixel switch to the source and asks it for the
  // lens profile.
  recipe.source = pixels->source;
  const QVCoreStackBundleColorTone* tone = RenderedColorTone(stack);
  FillDevelop(tone, recipe);
  // The overall mask first: blended through it, the effects curves need their input.
  if (const QVCoreStackBundle* overall = OverallBundle(stack)) FillMask(overall->maskGroup(), recipe.overallMask);
  FillCurves(stack, tone, recipe);
  // Has to follow FillDevelop, since it adds to the tone values written there.
  FillEffectsDynamicContrast(stack, recipe);
  // Comes before FillEffectsFilmGrains because both draw their seeds from one count; the order of
  // these calls fixes which grain gets which seed.
  FillEffectsLooks(stack, recipe);
  FillEffectsVignettes(stack, recipe);
  FillEffectsFilmGrains(stack, recipe);
  FillEffectsDetail(stack, recipe);
  // The next three calls fill one list, and their order is its order: the adjustments, the
  // effects' colour enhancers, then the entry that shows a mask.
  FillLocals(stack, params, recipe);
  FillEffectsColorEnhancers(stack, recipe);
  FillEffectsMaskView(stack, params, recipe);
  FillRetouch(stack, IsOnScreenPreview(params), recipe);
  FillSky(stack, recipe);

  FillTransform(stack, recipe.transform, recipe.keystone);
  FillOverlay(stack, params, recipe);
  recipe.dustView = IsOnScreenPreview(params) && stack.docCtrlr() && stack.docCtrlr()->visualizeDust();
  recipe.liquifyMesh = IsOnScreenPreview(params) && stack.docCtrlr() && stack.docCtrlr()->showLiquifyMesh();

  QVCoreStackCropInfo crop;
  stack.cropInfo(crop);
  // An empty crop counts as none even when it is marked as applied. The angle and the rectangle
  // are copied regardless, so readers must ask applied first.
  recipe.crop.applied = crop.applied && !crop.isEmpty();
  recipe.crop.angle = crop.angle;
  recipe.crop.rect = crop.rect;
  // Filling what the picture does not cover is passed on only together with a crop in force.
  recipe.cropFilled = recipe.crop.applied && stack.fillsUncovered();
  recipe.orientation = stack.orientation();

  recipe.scale = params.outputScaleFactor();
  // The box needs both sides above 0; otherwise it keeps its initial value and only the scale
  // speaks for the size.
  if (params.fitBox.width > 0 && params.fitBox.height > 0) recipe.box = params.fitBox;
  recipe.viewRegion = params.region;
  recipe.depth = params.outputDepth;
  // Three outcomes: a named display profile, a linear output that leaves recipe.profile unset, or
  // the output profile with a standard one in its place. The display comes first, so it wins even
  // when a linear output is asked for.
  if (params.applyDisplayProfile && !params.displayProfileName.isEmpty()) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(params.displayProfileName));
    QVColorProfileRef display = nullptr;
    if (QVColorProfileCreateWithName(name.get(), &display) != 0 || !display) {
      QV_LOG_EVENT(1062);
      return 1062;
    }
    // The profile is handed to the recipe before this function gives up its own reference. The
    // other way round, the recipe could take hold of a profile already gone.
    recipe.profile = QVStackRecipe::holdProfile(display);
    QVColorProfileRelease(display);
    recipe.toDisplay = true;
    // Replaces the depth set from the request above: an image for the display is 8 bits whatever
    // was asked.
    recipe.depth = 8;
  } else if (!params.linearOutput) {
    QVColorProfileRef profile = params.outputProfile();
    // The standard profile is made only when the request has none. So just one of the two is set,
    // and only the one made here is released below; the request's profile is not this function's
    // to release.
    QVColorProfileRef standard = profile ? nullptr : QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
    if (!profile && !standard) {
      QV_LOG_EVENT(1062);
      return 1062;
    }
    recipe.profile = QVStackRecipe::holdProfile(profile ? profile : standard);
    if (standard) QVColorProfileRelease(standard);
  }
  recipe.generation = stack.generation();
  if (const QVCoreStackDocCtrlr* doc = stack.docCtrlr()) {
    // Without a document the two input marks keep their initial values, while the generation is
    // always the stack's.
    recipe.inputSerial = doc->inputSerial();
    recipe.inputNs = doc->inputNs();
  }
  // Checked last, when every field has its value. On an error the recipe stays filled, so callers
  // must go by the returned code.
  if (int err = recipe.validate()) {
    QV_LOG_EVENT(err);
    return err;
  }
  return 0;
}

bool QVStackRecipeMaker::liquifyStroke(const QVCoreStackBundle& bundle, stackliquify::Stroke& out) {
  // Every class not named here gives false, which lets FillRetouch offer each bundle to both
  // readers. The kind may already be written when a missing item turns the answer to false, so out
  // counts only on true.
  const QString& kind = bundle.classID();
  if (kind == PCModel::kBundleLiquifyPush)
    out.kind = stackliquify::Stroke::Kind::kPush;
  else if (kind == PCModel::kBundleLiquifyTwirl)
    out.kind = stackliquify::Stroke::Kind::kTwirl;
  else if (kind == PCModel::kBundleLiquifyRestore)
    out.kind = stackliquify::Stroke::Kind::kRestore;
  else if (kind == PCModel::kBundleLiquifyPinch)
    out.kind = stackliquify::Stroke::Kind::kPinch;
  else if (kind == PCModel::kBundleLiquifyBloat)
    out.kind = stackliquify::Stroke::Kind::kBloat;
  else
    return false;
  // Liquify strokes share the retouch strokes' filter and keys; only the class of the bundle tells
  // them apart.
  const QVCoreStackItem* item = bundle.stackItemWithClassID(QStringLiteral("QVCoreFilterRetouchStroke"));
  if (!item) return false;
  QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(QStringLiteral("RetouchPath")));
  out.path = item->paramPath(path.get());
  out.radius = Param(item, "RetouchRadius");
  // The strength is stored under the opacity key, which retouch strokes read as their opacity.
  out.strength = Param(item, "RetouchOpacity");
  // A stroke of one point or no radius moves nothing; it stays in the record all the same.
  return true;
}

bool QVStackRecipeMaker::retouchStroke(const QVCoreStackBundle& bundle, stackretouch::Stroke& out) {
  // A blemish is a heal stroke from here on; the two part again only at the mode, below.
  const QString& kind = bundle.classID();
  if (kind == PCModel::kBundleRetouchHeal || kind == PCModel::kBundleRetouchBlemish)
    out.kind = stackretouch::Stroke::Kind::kHeal;
  else if (kind == PCModel::kBundleRetouchClone)
    out.kind = stackretouch::Stroke::Kind::kClone;
  else if (kind == PCModel::kBundleRetouchErase)
    out.kind = stackretouch::Stroke::Kind::kErase;
  else
    return false;
  const QVCoreStackItem* item = bundle.stackItemWithClassID(QStringLiteral("QVCoreFilterRetouchStroke"));
  if (!item) return false;
  QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(QStringLiteral("RetouchPath")));
  QVQtCF::Ref<CFStringRef> offset(QVQtCF::createString(QStringLiteral("RetouchSourceOffset")));
  out.path = item->paramPath(path.get());
  // Unlike a liquify stroke, one without a path is refused here and never gets into the recipe.
  if (out.path.empty()) return false;
  out.radius = Param(item, "RetouchRadius");
  // A pen's stroke: (radius, pressure) at each point of the path; a list of another length than
  // the path's is not the path's and is left out.
  QVQtCF::Ref<CFStringRef> penKey(QVQtCF::createString(QStringLiteral("RetouchPenRadii")));
  const std::vector<float> pen = item->paramPath(penKey.get());
  // The list holds two numbers per point, so every second one is taken: a path of 3 points has 6
  // numbers and gives 3 radii, and the pressures are left out. Radii are held between 0.5 and the
  // stroke's own; the inner max keeps that upper bound from falling below 0.5, which std::clamp
  // does not allow.
  if (!pen.empty() && pen.size() == out.path.size())
    for (size_t i = 0; i < pen.size(); i += 2) out.radii.push_back(std::clamp(pen[i], 0.5f, std::max(0.5f, out.radius)));
  out.feather = Param(item, "RetouchFeather");
  out.opacity = Param(item, "RetouchOpacity");
  const _QVPointF from = item->paramQVPointF(offset.get());
  // The source offset is kept as a distance from the stroke, and for an erase it is copied too,
  // though its flip, scale and turn are not read.
  out.dx = from.x;
  out.dy = from.y;
  // The mask binds before the choice, so it applies to the stored number: only its two lowest bits
  // pass, and a stored 6 reads as 2. An erase has no flip.
  out.flip = kind == PCModel::kBundleRetouchErase ? 0 : ParamInt(item, "RetouchSourceFlip") & 3;
  if (kind != PCModel::kBundleRetouchErase) {
    // The source's scale and turn; an edit stored without them (or with a value that cannot be a
    // scale) reads the source as it lies.
    QVQtCF::Ref<CFStringRef> scaleKey(QVQtCF::createString(QStringLiteral("RetouchSourceScale")));
    const _QVPointF scale = item->paramQVPointF(scaleKey.get());
    // Zero, negative and non-finite values become 1, the source at its own size. Others are held
    // within 0.05..20, so 50 reads as 20 and 0.01 as 0.05.
    auto side = [](float v) { return std::isfinite(v) && v > 0.0f ? std::clamp(v, 0.05f, 20.0f) : 1.0f; };
    out.scaleX = side(scale.x);
    out.scaleY = side(scale.y);
    const float angle = Param(item, "RetouchSourceAngle");
    // Full turns are dropped and the sign is kept: 725 gives 5 and -450 gives -90. The test comes
    // first because fmod of an infinite angle is not a number.
    out.angle = std::isfinite(angle) ? std::fmod(angle, 360.0f) : 0.0f;
  }
  // A blemish always heals; a stored mode out of range is read as a heal.
  const int mode = kind == PCModel::kBundleRetouchHeal ? ParamInt(item, "RetouchHealMode") : 0;
  // The range is checked before the cast, so no value outside the known modes 0..3 gets into the
  // enum; a stored 5 becomes kHeal.
  out.mode = mode >= 0 && mode <= 3 ? stackretouch::Stroke::Mode(mode) : stackretouch::Stroke::Mode::kHeal;
  // The && binds before the choice: 0 comes only from an erase whose stored type is 0, and every
  // other stroke gets 1.
  out.inpaint = kind == PCModel::kBundleRetouchErase && ParamInt(item, "kInpaintFilterType") == 0 ? 0 : 1;
  return true;
}

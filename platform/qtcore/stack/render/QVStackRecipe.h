// What one develop render is made from: the decoded source and every rendered setting, copied
// out of the model on the main thread, so a render on other threads never sees a later edit.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVCoreTypes.h"
#include "QVEffects.h"
#include "QVStackBlackAndWhiteToning.h"
#include "QVStackColorTable.h"
#include "QVStackTexture.h"
#include "QVStackFilmGrain.h"
#include "QVStackLensFlare.h"
#include "QVStackLiquify.h"
#include "QVStackMaskPixels.h"
#include "QVStackOverlay.h"
#include "QVStackProfileTable.h"
#include "QVStackRetouch.h"
#include "QVStackSky.h"
#include "QVStackSource.h"

class QVStackLensProfile;

// A point of a tone curve: input level and output level, both 0..1.
struct QVStackCurvePoint {
  float x = 0.0f;
  float y = 0.0f;
};

// The colour-tone bundle's white-balance presets ("As Shot" ... "Custom").
enum QVStackWhiteBalance : int32_t {
  kQVStackWBAsShot = 0,
  kQVStackWBAuto = 1,
  kQVStackWBDaylight = 2,
  kQVStackWBCloudy = 3,
  kQVStackWBShade = 4,
  kQVStackWBTungsten = 5,
  kQVStackWBFluorescent = 6,
  kQVStackWBFlash = 7,
  kQVStackWBCustom = 8
};

// The curves of a bundle's curves data, in their index order.
enum QVStackCurve : int32_t {
  kQVStackCurveComposite = 0,
  kQVStackCurveRed = 1,
  kQVStackCurveGreen = 2,
  kQVStackCurveBlue = 3
};

// A plain copyable record; every value in model units (the filter registry's). Defaults render
// the source's colorimetric scene at 100 %, as shot, uncropped, into linear ProPhoto floats.
struct QVStackRecipe {
  // The decoded photo (counted; shared by every recipe of the document).
  QVRef<QVStackSource> source;

  // --- "QVCoreFilterRAWDecodeStage2" ---
  float exposure = 0.0f;             // "ToneEnhancerExposure", EV -5..5
  float contrast = 0.0f;             // "ToneEnhancerContrast", -1..1 (pivot at scene-linear 0.18)
  float highlights = 0.0f;           // "ToneEnhancerHilites", -1..1
  float midtones = 0.0f;             // "ToneEnhancerMidtones", -1..1
  float shadows = 0.0f;              // "ToneEnhancerShadows", -1..1
  float whites = 0.0f;               // "ToneEnhancerWhites", -1..1
  float blacks = 0.0f;               // "ToneEnhancerBlacks", -1..1
  float temperature = 0.0f;          // "ColorEnhancerTemp", relative, -4..4 (positive warmer)
  float tint = 0.0f;                 // "ColorEnhancerTint", relative, -4..4 (positive more magenta)
  float kelvinTemperature = 0.0f;    // "RAWDecodeTempKelvinKey", kelvin (0: the source's as-shot)
  float kelvinTint = 0.0f;           // "RAWDecodeTintKelvinKey", -150..150
  float saturation = 0.0f;           // "ColorEnhancerSaturation", -1..1 (-1 grey)
  bool pick = false;                 // "RAWDecodePickKey": the white comes from a grey point
  float sharpness = 0.0f;            // "RAWDecodeSharpnessKey", 0..1
  float masking = 0.0f;              // "RAWDecodeMaskingKey", 0..1 (1: only edges are sharpened)
  float denoiseLuminance = 0.0f;     // "RAWDecodeDenoiseLuminanceKey", 0..1
  float denoiseLumaRadius = 0.5f;    // "RAWDecodeDenoiseLumaRadiusKey", 0..1
  float denoiseChroma = 0.0f;        // "RAWDecodeDenoiseChromaKey", 0..1
  float denoiseChromaRadius = 0.5f;  // "RAWDecodeDenoiseChromaRadiusKey", 0..1
  // "RAWDecodeDenoiseVersionKey": the luminance filter, 0 "2017" (a bilateral filter), any
  // other value "2020" (the edge-preserving guided filter).
  int32_t denoiseVersion = 0;
  // The details' preview while a slider is dragged with Alt: the photo as grey of its luminance,
  // of its chroma (the opponent channels' size) or of the sharpening's edge mask.
  enum class DetailPreview : int32_t { kNone = 0, kLuminance = 1, kChroma = 2, kEdges = 3 };
  DetailPreview detailPreview = DetailPreview::kNone;
  bool recoverHighlightHue = false;  // "RAWDecodeHighlightRecoveryV2Key": clipped channels keep the hue
  float structure = 0.0f;            // "ToneEnhancerClarity", -1..1: local contrast of log luminance
  float dehaze = 0.0f;               // "RAWDecodeDehaze", -1..1 (negative adds haze)

  // --- "QVCoreFilterColorEnhancer" ---
  float vibrance = 0.0f;          // "ColorEnhancerVibrance", -1..1
  bool protectSkin = false;       // "ColorEnhancerProtectSkin": vibrance spares skin hues
  float purityHighlights = 0.0f;  // "ColorEnhancerHilites", -1..1 (1: the highlights' chroma halved)
  float purityShadows = 0.0f;     // "ColorEnhancerShadows", -1..1 (1: the shadows' chroma halved)

  // --- white balance of the colour-tone bundle ---
  // The preset (QVStackWhiteBalance). Relative mode: the white of the preset (as shot; the
  // grey-world estimate; presetTemperature/presetTint; the custom grey point), then moved by
  // temperature and tint. Kelvin mode (useKelvin on a source that supports it): the white is
  // kelvinTemperature/kelvinTint whatever the preset (the model writes a preset's, Auto's or a
  // grey point's pair into them; QVStackSource converts whites to pairs).
  int32_t whiteBalance = kQVStackWBAsShot;
  bool useKelvin = false;
  float presetTemperature = 5500.0f;  // presets 2-7: the registry's pair of the preset
  float presetTint = 0.0f;
  // Preset 8: the grey point at 100 % in the oriented original (x, y < 0: none, as shot).
  _QVPointF customGreyPoint{-1.0f, -1.0f};

  // --- camera profile of the colour-tone bundle ---
  // An imported ICC input profile in force: its matrix (row-major) from white-balanced camera RGB
  // to XYZ under D50 takes the place of the source's camera matrix and its adaptation. Off: the
  // standard rendering (and "Linear Raw", which renders alike).
  bool cameraProfile = false;
  std::array<double, 9> cameraProfileToXYZ{1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The profile's whole transform when it is more than that matrix (its curves or tables): the
  // develop reads each pixel through it; null for a plain matrix profile.
  std::shared_ptr<const QVStackProfileTable> cameraProfileTable;

  // --- curves data: composite (on luminance), red, green, blue; empty: the identity ---
  std::array<std::vector<QVStackCurvePoint>, 4> curves;

  // --- the effects curves bundle's "blending_options" ---
  // How that bundle's curves meet what lies under them: their result mixed over their input in
  // the mode (a four-character code, the effects blend's modes; others as normal), at the opacity,
  // weighted per pixel by the Apply To range and the protections (stackblend::Weight). At its
  // defaults the curves apply whole, the same bytes as without the item.
  struct Blending {
    float opacity = 1.0f;               // "BlendingOptionsOpacity", 0..1
    uint32_t mode = 0x6e6f726d;         // "BlendingOptionsBlendMode", 'norm'
    int32_t applyType = 0;              // "BlendingOptionsApplyType", 0..13
    float applyRange = 0.5f;            // "BlendingOptionsApplyRange", 0..1
    int32_t protectHighlights = 0;      // "BlendingOptionsProtectHighlights", 0..100
    int32_t protectShadows = 0;         // "BlendingOptionsProtectShadows", 0..100
    float protectSkin = 0.0f;           // "BlendingOptionsProtectSkin", 0..1
    std::array<float, 3> applyColor{};  // "BlendingOptionsApplyColor", sRGB 0..1
    bool active() const {
      return opacity < 1.0f || mode != 0x6e6f726d || applyType != 0 || protectHighlights > 0 || protectShadows > 0 ||
             protectSkin > 0.0f;
    }
  } blending;
  // That bundle's mask record: a weight on the same mix (stackblend::MaskWeight) from its settings,
  // the colour range's colour (display-encoded sRGB 0..1) and tolerance, over the pixels painted
  // into it. At the record's defaults and without pixels the same bytes as without it.
  struct Mask {
    QVEffectsMaskSettings settings;  // the record's, the window only with the colour range in force
    bool colour = false;             // the colour range in force
    std::array<float, 3> colourSRGB{};
    int32_t tolerance = 40;
    // The pixels painted into it (effects bundles; the local adjustments keep theirs beside it),
    // over the photo as oriented, and the feather on them in pixels of the photo at 100 %; none:
    // the whole photo.
    std::shared_ptr<const QVStackMaskPixels> pixels;
    float pixelsFeather = 0.0f;
    bool active() const { return colour || !QVEffectsMaskSettingsAreIdentity(settings); }
    bool painted() const { return pixels && pixels->valid(); }
  } blendingMask;
  // The stack's overall settings (the overall-settings bundle's "blending_options": the master
  // opacity and blending of the combined effects): the effects' result, after their own blending
  // above, mixed over the effects' input the same way. At its defaults, or with no effect that
  // renders, it changes nothing.
  Blending overall;
  // The overall settings bundle's mask record: every effect (the effects curves, the effects'
  // noise reduction and sharpening, the vignettes and the film grains) limited by its weight at
  // each pixel, over the pixels painted into it. Inactive without pixels and at its defaults.
  Mask overallMask;
  // Whether an effects curves bundle renders (the overall mask limits those curves, not the tone
  // and colour bundle's).
  bool effectsCurves = false;
  // The local adjustments: the adjustment group's enabled raw bundles, in stack order, each applied
  // after the develop through its opacity and mask record (QVStackLocal.h).
  struct Local {
    float exposure = 0.0f;  // EV
    float contrast = 0.0f, highlights = 0.0f, midtones = 0.0f, shadows = 0.0f, whites = 0.0f, blacks = 0.0f;
    float temperature = 0.0f, tint = 0.0f;  // -1..1
    float saturation = 0.0f, vibrance = 0.0f;
    // The vibrance spares skin hues, as the develop's "ColorEnhancerProtectSkin".
    bool protectSkin = false;
    // The purity of the highlights and of the shadows, -1..1, as the develop's.
    float purityHighlights = 0.0f, purityShadows = 0.0f;
    // The neighbourhood moves, -1..1: structure and haze as the develop's ("ToneEnhancerClarity",
    // "RAWDecodeDehaze"); noise below 0 reduces the luminance and colour noise by its size, above
    // 0 adds the effects' film grain.
    float structure = 0.0f, dehaze = 0.0f, noise = 0.0f;
    bool paint = false;
    int32_t paintMode = 0;                    // 0 solid, 1 replace colour, 2 classic
    std::array<float, 3> paintSRGB{1, 1, 1};  // display-encoded sRGB 0..1
    float opacity = 1.0f;                     // the bundle's "BlendingOptionsOpacity"
    Mask mask;
    // The pixels painted into its mask, over the photo as oriented; none: the whole photo.
    std::shared_ptr<const QVStackMaskPixels> pixels;
    // The mask's feather on those pixels: a Gaussian's standard deviation in pixels of the photo
    // at 100 % (0 none).
    float pixelsFeather = 0.0f;
    // An on-screen view of its mask over the result (the target's while the mask is shown):
    // 0 none, 1 the mask as grey, 2 a red overlay at half strength where the mask holds.
    int32_t view = 0;
  };
  std::vector<Local> locals;
  // An on-screen preview's quick-mask overlay (none in every other render).
  std::shared_ptr<const QVStackOverlay> overlay;
  // An on-screen preview shown for spotting sensor dust (QVStackDust.h; off in every other render).
  bool dustView = false;
  // An on-screen preview with the liquify tools' mesh over it (QVStackMesh.h; off in every other render).
  bool liquifyMesh = false;
  // While either blending is active: the curves under the effects' (the tone and colour bundle's
  // alone; empty: the identity), the input they are blended over.
  std::array<std::vector<QVStackCurvePoint>, 4> curvesBelow;

  // --- the retouch group's enabled strokes, in stack order ---
  // Laid over the photo's own pixels before anything else (QVStackRetouch.h); none: the photo's
  // pixels as decoded.
  std::vector<stackretouch::Stroke> retouch;
  // The group's liquify strokes as the field they make (null: none moves anything), a geometry
  // stage between the output's map and the lens corrections.
  std::shared_ptr<const stackliquify::Field> liquify;

  // --- the sky group's first enabled sky bundle ("QVCoreFilterSky" and its mask's edges) ---
  // Its picture laid into the sky the photo shows (QVStackSky.h), after the develop and before the
  // effects' vignettes; without a picture, or at opacity 0, nothing changes.
  stacksky::Settings sky;

  // --- geometry ---
  // "RAWDecodeDistortionKey", -1..1: the lens's barrel (positive) or pincushion (negative)
  // corrected by hand. A point of the corrected sensor frame at radius r (1 at the corners)
  // comes from radius r (1 - 0.1 d r^2) of the recorded one.
  float distortion = 0.0f;
  // "RAWDecodeVignetteKey", -1..1: the lens's fall-off removed (positive brightens towards the
  // corners, up to one stop there) or added; "RAWDecodeVignetteMidPointKey", -1..1: where it starts,
  // from two thirds of the way out (-1) to the centre (1).
  float vignette = 0.0f;
  float vignetteMidpoint = 0.0f;
  // The effects' enabled vignette bundles, in stack order: each a fall-off of the output frame
  // after the develop ("VignetteBrightness", -1..1 stops at the corners, negative darker;
  // "VignetteMidpoint", -1..1 as the lens's midpoint; "VignetteFeather", 0..1 the share of the way
  // out the fall-off takes; "VignetteRoundness", -1 rectangular, 0 round, 1 the frame's ellipse;
  // "VignetteCenter", the fall-off's centre as shares of the frame's sides, (0.5, 0.5) its middle;
  // "VignetteBlendMode" and "VignetteHighlights" as QVStackVignetteBlend.h; with
  // "VignetteFitToCanvas" the frame is the document's canvas, `canvas`, given in this layer's
  // pixels at 100 % about its output's corner, instead of the layer's own output).
  struct EffectsVignette {
    float amount = 0.0f;
    float midpoint = 0.0f;
    Mask mask;  // its bundle's mask record: where, and how much, the fall-off applies
    float centerX = 0.5f, centerY = 0.5f;
    float feather = 1.0f;
    float roundness = 0.0f;
    int blend = 1;
    float highlights = 0.0f;
    bool fitToCanvas = false;
    float canvasX = 0.0f, canvasY = 0.0f, canvasWidth = 0.0f, canvasHeight = 0.0f;  // empty: the layer
  };
  std::vector<EffectsVignette> effectsVignettes;
  // The effects' enabled film-grain bundles, in stack order, after the vignettes: a grain fixed to
  // the photo's pixels ("FilmGrainAmount" 0..1, "FilmGrainSize" 0..1), each with its own seed, or
  // the grain of the film's picture ("FilmGrainName"; shared, read-only; null: the seeded grain).
  struct EffectsFilmGrain {
    float amount = 0.0f;
    float size = 0.0f;
    uint32_t seed = 0;
    std::shared_ptr<const stackfilmgrain::Picture> picture;
    Mask mask;  // its bundle's mask record: where, and how much, the grain applies
  };
  std::vector<EffectsFilmGrain> effectsFilmGrains;
  // The effects' enabled dynamic-contrast bundles ("QVCoreFilterDynamicContrast"): the local
  // contrast of log luminance over small, medium and large areas ("DynamicContrastSmall" 0..1,
  // "DynamicContrastMedium" and "DynamicContrastLarge" -1..1), each bundle's amounts added (at
  // most 1 in all); their tone and vibrance are added to the develop's above.
  std::array<float, 3> effectsLocalContrast{};
  // The effects' enabled sunshine bundles ("QVCoreFilterSunshine"), in stack order: a warm lift
  // of the light and midtones ("SunshineAmount" 0..1, "SunshineWarmth" and "SunshineSaturation"
  // -1..1) and a glow ("SunshineGlow" 0..1); QVStackSunshine.h.
  struct EffectsSunshine {
    float amount = 0.0f, warmth = 0.0f, saturation = 0.0f, glow = 0.0f;
  };
  std::vector<EffectsSunshine> effectsSunshines;
  // The effects' enabled split tone bundles ("QVCoreFilterSplitTone"), in stack order: the
  // highlights' and the shadows' colours (three sRGB 0..1 values each, or, without colours, hues
  // in degrees at full saturation and brightness) and amounts ("SplitToneHiliteAmount",
  // "SplitToneShadowAmount" 0..1) about a balance ("SplitToneBalance" -1..1), blended in one of
  // seven modes ("SplitToneBlendStyle" 0..6); QVStackSplitTone.h.
  struct EffectsSplitTone {
    float hiliteHue = 0.0f, hiliteAmount = 0.0f, shadowHue = 0.0f, shadowAmount = 0.0f, balance = 0.0f;
    int blendStyle = 0;
    bool byColour = false;
    std::array<float, 3> hiliteColour{}, shadowColour{};
  };
  std::vector<EffectsSplitTone> effectsSplitTones;
  // The colour targets of the enabled colour enhancer and colour adjustment bundles, in stack
  // order: per target (red, orange, yellow, green, aqua, blue, purple, magenta) its
  // "ColorEnhancerRange<t>", "ColorEnhancerHue<t>", "ColorEnhancerSat<t>" and
  // "ColorEnhancerBrightness<t>" (-1..1); QVStackColorTargets.h.
  struct EffectsColorTargets {
    std::array<float, 8> range{}, hue{}, saturation{}, brightness{};
  };
  std::vector<EffectsColorTargets> effectsColorTargets;
  // The enabled replace colour bundles, in stack order: the source and destination colours
  // ("ReplaceColorSource<Red|Green|Blue>", "ReplaceColorDest..." 0..255), the range
  // ("ReplaceColorSourceColorRange" 0..1) and the amount ("ReplaceColorAmount" 0..1);
  // QVStackReplaceColor.h.
  struct EffectsReplaceColor {
    std::array<int, 3> source{}, dest{};
    float range = 0.0f, amount = 0.0f;
  };
  std::vector<EffectsReplaceColor> effectsReplaceColors;
  // The enabled antique bundles, in stack order: the toning ("AntiqueBalance", "AntiqueHiliteAmount",
  // "AntiqueShadowAmount" 0..1, the colours' 0..255 keys), "AntiqueSaturation" and
  // "AntiqueBrightness" (-1..1) and "AntiqueHaze" (the fade, 0..1); QVStackAntique.h. Their grain
  // joins the film grains.
  struct EffectsAntique {
    QVStackBlackAndWhiteToning toning;
    float saturation = 0.0f, brightness = 0.0f, fade = 0.0f;
  };
  std::vector<EffectsAntique> effectsAntiques;
  // Skin retouchings, in stack order: the skin colour ("PortraitEnhancerSkinColor", encoded sRGB
  // 0..1), its range ("PortraitEnhancerSkinRange" 0..2), "PortraitEnhancerSmoothing",
  // "PortraitEnhancerBlemishes", "PortraitEnhancerShine", "PortraitEnhancerEvenness" (0..1) and the
  // skin mask view ("PortraitEnhancerShowSkin"); QVStackSkinRetouch.h.
  struct EffectsSkinRetouch {
    std::array<float, 3> skinColour{0.85f, 0.64f, 0.52f};
    float range = 1.0f, smoothing = 0.0f, blemishes = 0.0f, shine = 0.0f, evenness = 0.0f;
    bool showSkin = false;
  };
  std::vector<EffectsSkinRetouch> effectsSkinRetouches;
  // The effects' enabled photo filter bundles ("QVCoreFilterPhoto"), in stack order: the type
  // ("PhotoGradientType" 0, 1, 2, 4), the two colours ("PhotoColor1Red" … "PhotoColor2Blue",
  // 0..255) and amounts ("PhotoColor1Amount", "PhotoColor2Amount" 0..1), the saturation
  // ("PhotoSaturationAmount" -1..1), the mode ("PhotoBlendMode" 0..3), the gradient's rotation
  // ("PhotoRotationAngle" degrees), distance ("PhotoDistance" -1..1) and transition
  // ("PhotoTransitionAmount" 0..1), the centre's size ("PhotoRadialSize" 0..1) and side
  // ("PhotoRadialDirection" 1 centre, 0 edges); QVStackPhotoFilter.h.
  struct EffectsPhotoFilter {
    int type = 0;
    std::array<int, 3> color1{236, 138, 0}, color2{0, 110, 236};
    float amount1 = 0.0f, amount2 = 0.0f, saturation = 0.0f;
    int mode = 0;
    float rotation = -90.0f, distance = 0.0f, transition = 0.05f, size = 0.5f;
    int direction = 1;
  };
  std::vector<EffectsPhotoFilter> effectsPhotoFilters;
  // The effects' enabled bleach bypass bundles ("QVCoreFilterBleachBypass"), in stack order: the
  // amount ("BleachBypassAmount" 0..1), brightness, contrast and saturation
  // ("BleachBypassBrightness", "BleachBypassContrast", "BleachBypassSaturation" -1..1), the tint
  // ("BleachBypassTintRed" … "BleachBypassTintBlue" 0..255) and its amount
  // ("BleachBypassTintAmount" 0..1); QVStackBleachBypass.h.
  struct EffectsBleachBypass {
    float amount = 0.0f, brightness = 0.0f, contrast = 0.0f, saturation = 0.0f;
    std::array<int, 3> tint{255, 255, 255};
    float tintAmount = 0.0f;
  };
  std::vector<EffectsBleachBypass> effectsBleachBypasses;
  // The effects' enabled channel mixer bundles ("QVCoreFilterChannelMixer"), in stack order: row r
  // of the mixture ("ChannelMixerMixture<r><c>") is output channel r's red, green and blue
  // weights and its constant (-2..2 each); QVStackChannelMixer.h.
  struct EffectsChannelMixer {
    std::array<float, 12> mixture{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  };
  std::vector<EffectsChannelMixer> effectsChannelMixers;
  // The effects' enabled colour balance bundles ("QVCoreFilterColorBalance"), in stack order: per
  // tonal range (highlights, midtones, shadows) its hue (a fraction of the circle), amount (0..1)
  // and brightness (-1..1), "ColorBalanceSettings<range><setting>"; QVStackColorBalance.h.
  struct EffectsColorBalance {
    std::array<float, 9> settings{};
  };
  std::vector<EffectsColorBalance> effectsColorBalances;
  // The effects' enabled colour table bundles ("QVCoreFilterColorTable") whose table was read, in
  // stack order: the table, its contrast and saturation ("ColorTableContrast",
  // "ColorTableSaturation", -1..1); QVStackColorTable.h.
  struct EffectsColorTable {
    std::shared_ptr<const QVStackColorTable> table;
    float contrast = 0.0f, saturation = 0.0f;
  };
  std::vector<EffectsColorTable> effectsColorTables;
  // The effects' enabled texture, border, sun flare, weather and lens flare bundles ("QVCoreFilterTexturizer",
  // "QVCoreFilterBorders", "QVCoreFilterSunFlare", "QVCoreFilterWeather", "QVCoreFilterLensFlare") whose picture was read
  // (or, for a weather, that has a fog), in stack order, over the frame after the
  // vignettes: the picture, its blend (a mode of QVEffects.h or QVStackTexture.h), opacity 0..1,
  // scale 0.1..4, quarter turns 0..3, flips, and whether it repeats (a texture) or is transparent
  // outside itself (a border); QVStackTexture.h.
  struct EffectsTexture {
    std::shared_ptr<const QVStackTexture> picture;
    uint32_t blend = kQVEffectsBlendNormal;
    float opacity = 0.5f, scale = 1.0f;
    int32_t rotation = 0;
    bool flipHorizontal = false, flipVertical = false;
    bool repeat = true;
    // Where the picture's centre stands on the frame (shares of its sides): the middle for a
    // texture or border, the placed centre of a sun flare ("QVCoreFilterSunFlare").
    float centerX = 0.5f, centerY = 0.5f;
    // A weather's fog ("QVCoreFilterWeather"), laid before its picture: white over the frame by
    // the amount (0..1) times a straight gradient's coverage (the photo filter's: rotation in
    // degrees, distance -1..1, transition 0..1); QVStackTexture.h. No picture: the fog alone.
    float fogAmount = 0.0f, fogRotation = 90.0f, fogDistance = 0.0f, fogTransition = 0.05f;
    // A lens flare ("QVCoreFilterLensFlare"): its light drawn over the frame instead of a picture,
    // screened at the opacity; QVStackLensFlare.h.
    bool lensFlare = false;
    stacklensflare::Flare flare = {};
    // A weather's, texture's or border's fit to canvas ("WeatherFitToCanvas", "TexturizerFitToCanvas",
    // "BordersFitToCanvas"): its picture laid over the document's canvas (given as the
    // vignettes' is, in this layer's pixels at 100 % about its output's corner) instead of the
    // layer's own output; empty, or off: the layer's.
    bool fitToCanvas = false;
    float canvasX = 0.0f, canvasY = 0.0f, canvasWidth = 0.0f, canvasHeight = 0.0f;
    // A texture's, border's or sun flare's tone and colourize ("TexturizerBrightness" … "TexturizerColorizeAmount",
    // "BordersBrightness" …) on the picture's values before the blend; QVStackTexture.h.
    stacktexture::Tone tone = {};
    // A sun flare's sunshine ("QVCoreFilterSunshineDefaultNone"): the sunshine's lift, warmth and
    // saturation ("SunshineAmount" 0..1, "SunshineWarmth", "SunshineSaturation" -1..1;
    // QVStackSunshine.h) over the frame before its picture, weighted from 1 at the flare's centre
    // to 1 - fade ("SunshineFade" 0..1) at the frame's corner farthest from it. None at amount 0
    // and saturation 0.
    float sunshineAmount = 0.0f, sunshineWarmth = 0.0f, sunshineSaturation = 0.0f, sunshineFade = 0.0f;
  };
  std::vector<EffectsTexture> effectsTextures;
  // The effects' enabled glow bundles ("QVCoreFilterGlow"), in stack order, after the sunshines:
  // the photo blurred ("GlowRadius", pixels at 100 %) laid over itself in a mode ("GlowStyle"
  // 0..7) by its amount ("GlowAmount" 0..1); QVStackGlow.h.
  struct EffectsGlow {
    float amount = 0.0f;
    int32_t radius = 0;
    int32_t style = 0;
  };
  std::vector<EffectsGlow> effectsGlows;
  // The effects' enabled blur bundles ("blur"), in stack order, after the glows: the one kind
  // whose filter is switched on (none: no blur) with its settings; QVStackBlur.h.
  struct EffectsBlur {
    int32_t kind = 0;  // 0 Gaussian, 1 motion, 2 radial, 3 surface, 4 box
    // "GaussianBlurRadius", "MotionBlurDistance", "SurfaceBlurRadius", "BoxBlurRadius": pixels at 100 %
    int32_t radius = 0;
    int32_t angle = 0;         // "MotionBlurAngle", degrees
    int32_t smoothing = 0;     // "MotionBlurSmoothing", "RadialBlurSmoothing" 0..100
    float zoom = 0.0f;         // "RadialBlurZooming" 0..1
    int32_t quality = 0;       // "RadialBlurQuality" 1..100
    float centerX = 0.5f, centerY = 0.5f;  // "RadialBlurCenter", shares of the output frame's sides
    float threshold = 0.0f;    // "SurfaceBlurThreshold" 0..1
  };
  std::vector<EffectsBlur> effectsBlurs;
  // The effects' enabled lens blur bundles ("QVCoreFilterLensBlur"), in stack order, after the
  // blurs: the radius ("LensBlurRadius", pixels at 100 %), blades ("LensBlurSides" 3..11), their
  // curvature and the optic quality (-1..1), blooming (0..10), brightness and contrast (-1..1) and
  // grain (0..1); QVStackLensBlur.h.
  struct EffectsLensBlur {
    int32_t radius = 0, sides = 9;
    float curvature = 0.0f, quality = 0.0f, blooming = 1.0f, brightness = 0.0f, contrast = 0.0f, grain = 0.0f;
  };
  std::vector<EffectsLensBlur> effectsLensBlurs;
  // The effects' enabled sharpening bundles ("sharpening"), in stack order, after the blurs: the
  // one kind whose filter is switched on (none: no sharpening) with its settings and the bundle's
  // protect-colours filter; QVStackSharpen.h.
  struct EffectsSharpening {
    int32_t kind = 0;      // 0 high pass, 1 progressive, 2 unsharp mask
    float amount = 0.0f;   // "SharpenHighPassAmount", "SharpenProgressiveAmount", "UnsharpMaskStrength" 0..1
    float radius = 0.0f;   // "SharpenHighPassRadius", "UnsharpMaskRadius": pixels at 100 %
    float detail = 0.0f;   // "SharpenProgressiveDetail" 0..1
    int32_t threshold = 0;  // "SharpenProgressiveSmoothing" 0..64, "UnsharpMaskThreshold" 0..255: levels
    // "ProtectColorsProtectDarks", "ProtectColorsProtectLites": levels 0..64; "ProtectColorsProtectSkin" 0..1
    float darks = 0.0f, lights = 0.0f, skin = 0.0f;
  };
  std::vector<EffectsSharpening> effectsSharpenings;
  // The effects' enabled grunge bundles ("QVCoreFilterGrunge"), in stack order, after the glow
  // bundles: grit ("GrungeAmount" 0..1, "GrungeDetail" 0..1), tone ("GrungeBrightness",
  // "GrungeSaturation" -1..1), a glow ("GrungeGlowAmount" 0..1 in the mode of "GrungeGlowStyle"
  // 0..7) and grain ("GrungeGrainAmount" 0..1, "GrungeGrainSize" 0.5..2); QVStackGrunge.h.
  struct EffectsGrunge {
    float amount = 0.0f, brightness = 0.0f, saturation = 0.0f, detail = 0.0f;
    float glowAmount = 0.0f;
    int32_t glowStyle = 0;
    float grainAmount = 0.0f, grainSize = 1.0f;
    uint32_t seed = 0;
  };
  std::vector<EffectsGrunge> effectsGrunges;
  // The effects' enabled HDR look bundles ("QVCoreFilterHDRLook"), in stack order: the tonal
  // scale compressed ("HDRLookCompression" 0..1) and the detail raised ("HDRLookDetail" -1..1) by
  // a base and detail split of log luminance, clarity ("HDRLookClarity" -1..1: medium-sized local
  // contrast), a glow and grunge ("HDRLookGlow", "HDRLookGrunge" -1..1); their highlights, shadows
  // and vibrance ("HDRLookHilights", "HDRLookShadows", "HDRLookVibrance") are added to the
  // develop's above.
  struct EffectsHDRLook {
    float compression = 0.0f, detail = 0.0f, clarity = 0.0f, glow = 0.0f, grunge = 0.0f;
  };
  std::vector<EffectsHDRLook> effectsHDRLooks;
  // The effects' enabled black and white bundles, in stack order, after the grunges: the six colour
  // responses ("BlackAndWhiteColorResponseRed" ... "Magenta", -1..1), "BlackAndWhiteBrightness" and
  // "BlackAndWhiteContrast" (-1..1), the tone's "BlackAndWhiteHilites", "BlackAndWhiteShadows",
  // "BlackAndWhiteWhites", "BlackAndWhiteBlacks" and "BlackAndWhiteDetail" (-1..1);
  // QVStackBlackAndWhite.h.
  struct EffectsBlackAndWhite {
    std::array<float, 6> responses{};
    float brightness = 0.0f, contrast = 0.0f;
    // The toner ("BlackAndWhiteHiliteAmount", "BlackAndWhiteShadowAmount", "BlackAndWhiteTonerBalance"
    // 0..1, "BlackAndWhiteTonerPreserve", the two colours' 0..255 keys).
    QVStackBlackAndWhiteToning toning;
    // The conversion: the colour responses, or ("BlackAndWhiteChannelMixerEnabled") the channel
    // mixer behind a colour filter of hue filterHue ("BlackAndWhiteChannelMixerFilter", 0..359).
    bool channelMixer = false;
    int32_t filterHue = 0;
    std::array<float, 4> tones{};  // highlights, shadows, whites, blacks
    float detail = 0.0f;
  };
  std::vector<EffectsBlackAndWhite> effectsBlackAndWhites;
  // The effects' enabled sharpening bundles, as one unsharp mask after the develop's details: the
  // amounts added ("SharpeningAmount", 0..1 each, at most 1 in all), the largest threshold
  // ("SharpeningThreshold", 0..1: 1 sharpens only edges).
  float effectsSharpen = 0.0f;
  float effectsSharpenThreshold = 0.0f;
  // The effects' enabled noise-reduction bundles ("QVCoreFilterNoiseReduction"), in the same pass
  // before that mask: luminance ("NoiseReductionLumaAmount") and colour ("NoiseReductionColorAmount")
  // noise, 0..1 each, added (at most 1); the detail kept ("NoiseReductionDetailAmount", 0..1: a
  // higher detail smooths less across edges), the bundles' mean by their amounts.
  float effectsDenoiseLuminance = 0.0f;
  float effectsDenoiseChroma = 0.0f;
  float effectsDenoiseDetail = 0.5f;
  // Each of those bundles' share of the amounts and its blending options' Apply To range: the pass
  // is mixed over its input at each pixel by the shares' weights there (stackblend::Weight, judged
  // on the input). Empty, or every range "All": the pass applies whole.
  struct EffectsDenoiseRange {
    float amount = 0.0f;  // its luminance and colour amounts added
    Blending blending;
  };
  std::vector<EffectsDenoiseRange> effectsDenoiseRanges;
  // A noise-reduction bundle's inspection view while its slider is dragged with Alt held (never
  // saved): the pass's luminance alone, or the edges its detail keeps, in place of the photo.
  DetailPreview effectsDenoisePreview = DetailPreview::kNone;
  // The AI noise reduction and deblur of "QVCoreFilterDenoiseAI" while its bundle is on: in place
  // of the develop's own noise reduction and sharpening, the same filters by the bundle's amounts
  // (0..1 each). "Original" (model 1) reduces luminance noise with the bilateral filter, "High
  // Detail" (model 2) with the edge-preserving guided one; "Enhance Detail" narrows the filter and
  // tightens its edge threshold; the deblur is an unsharp mask of a wide radius, the micro
  // sharpening one of a narrow radius, mixed into one mask by their amounts.
  struct AIDetail {
    bool on = false;
    bool original = false;   // "DenoiseAIModel" 1
    float luminance = 0.0f;  // "LumaAmount" (0 with no noise-reduction model)
    float detail = 0.0f;     // "DetailAmount"
    float color = 0.0f;      // "ColorAmount"
    float deblur = 0.0f;     // "DeblurAmount" (0 with no deblur model)
    float micro = 0.0f;      // "MicroSharpenAmount"
  };
  AIDetail aiDetail;
  // "RAWDecodeDefringeExStrengthKey", 0..1: the chroma of purple and green fringes next to
  // high-contrast edges pulled toward neutral (QVStackDefringe.h).
  float defringe = 0.0f;
  // The lens profile that corrects the photo's lens (its distortion and colour fringes), made
  // for the source's sensor frame; none: no profile applies. Shared, read-only.
  std::shared_ptr<const QVStackLensProfile> lensProfile;
  // The transform bundle, in model units, applied to the oriented photo about its centre before
  // the crop: the perspective ("PerspectiveTransformVerticalAmount", "…HorizontalAmount", -1..1:
  // the plane tilted so that positive values widen the top, or the left, which straightens lines
  // that converge there), "RotationAngle" (degrees, positive turns the picture counter-clockwise),
  // "PerspectiveTransformScale" (-1..1: a zoom of 1 + s, 1 / (1 - s) below 0), "…Aspect" (-1..1: a
  // vertical stretch of 1 + a above 0, a horizontal one of 1 - a below), "…Shift" and "…Rise"
  // (the picture moved right and up by that share of its width and height). Where the moved
  // picture leaves the frame the output is black.
  struct Transform {
    float vertical = 0.0f, horizontal = 0.0f, rotation = 0.0f;
    float scale = 0.0f, aspect = 0.0f, shift = 0.0f, rise = 0.0f;
    bool identity() const {
      return vertical == 0 && horizontal == 0 && rotation == 0 && scale == 0 && aspect == 0 && shift == 0 && rise == 0;
    }
  } transform;
  // The keystone correction: four corners (top-left, top-right, bottom-right, bottom-left) in
  // pixels of the frame at 100 % as the transform and the crop show it, the quadrilateral they
  // span made the rectangle around it (QVCoreStackKeystone.h) after the transform; corners it
  // refuses, or a rectangle already, change nothing.
  struct Keystone {
    bool defined = false;
    _QVPointF corners[4]{};
  } keystone;
  // The crop record: applied flag, angle in degrees, the rectangle in pixels of the oriented
  // original at 100 %. Applied: the output frame is the rectangle's size (sides swapped for an
  // odd number of quarter turns in the angle), centred on the rectangle's centre and turned by
  // the angle; unapplied or empty rectangle: the whole image.
  struct Crop {
    bool applied = false;
    float angle = 0.0f;
    _QVRectF rect{0, 0, 0, 0};
  } crop;
  // A filled crop: its rectangle may reach past the image, and what of the output lies outside
  // the image is filled from the image's edges (Telea's inpainting) rather than left black.
  bool cropFilled = false;
  // EXIF orientation of the document (1..8): how the sensor's frame is turned for display.
  // 0 takes the source's own.
  int32_t orientation = 0;
  // Output size: the cropped image times scale (0 < scale <= 1 up to 16); a box (both sides
  // above 0) instead fits it proportionally into box, never enlarging. The view region (not
  // empty) renders only that rectangle of the scaled output.
  float scale = 1.0f;
  _QVSize box{0, 0};
  // A border's "BordersFitImage" (the first rendered border bundle with one): the photo shown
  // smaller by this factor, 0.5..1, about the output's centre, within an output of the same size;
  // the margin it leaves is the border's white mat, laid before the effects' textures. Every
  // position taken back to the photo (masks, retouch, the tools' points) goes through the same
  // map.
  float fitImage = 1.0f;
  _QVRect viewRegion{0, 0, 0, 0};

  // --- output ---
  // Destination profile: null is linear ProPhoto; a standard profile ('pp22', 'srgb', ...) or
  // any RGB ICC profile is reached through the matrix and tables or Little CMS; the display
  // profile the same way, in 8 bits. Shared, read-only.
  std::shared_ptr<__QVColorProfile> profile;
  bool toDisplay = false;  // the screen: the profile is the display's, 8 bits
  int32_t depth = 32;      // 8, 16 or 32 (float: linear ProPhoto only, unclipped)
  QVColorProfileRenderIntent intent = kQVColorProfileRenderIntentRelative;

  // Newer requests of one view carry higher generations; a result of an older one is dropped.
  uint64_t generation = 0;
  // The newest control input the model held when the recipe was made (test tooling: the view's
  // latency trace), with its steady-clock nanoseconds.
  uint64_t inputSerial = 0;
  int64_t inputNs = 0;

  // The shared holder of a profile (retained; released with the last recipe holding it).
  static std::shared_ptr<__QVColorProfile> holdProfile(QVColorProfileRef profile);
  // 1005 when a value is not finite or the record cannot be rendered (depth, scale, box); 0.
  int validate() const;
};

// The blending options of a filter rendered as a weight per pixel on its result: the Apply To
// range (tones, colour families, skin, vivid and neutral colours, a custom colour) and the
// protections of highlights, shadows and skin, judged on the filter's input; and the filter's
// mask record, which holds no pixels, judged on the same input.
#pragma once

#include <array>
#include <cstdint>

#include "QVEffects.h"

namespace stackblend {

// The Apply To entries in the options widget's order; 13 is the custom colour.
enum ApplyType : int32_t {
  kApplyAll = 0,
  kApplyHighlights = 1,
  kApplyMidtones = 2,
  kApplyShadows = 3,
  kApplyReds = 4,
  kApplyGreens = 5,
  kApplyBlues = 6,
  kApplyMagentas = 7,
  kApplyCyans = 8,
  kApplyYellows = 9,
  kApplyFleshColors = 10,
  kApplyVividColors = 11,
  kApplyNeutrals = 12,
  kApplyCustomColor = 13,
};

// What the weight is made from (the "blending_options" item in model units).
struct WeightPlan {
  int32_t applyType = kApplyAll;
  float range = 0.5f;                // 0..1: widens the chosen band
  float protectHighlights = 0.0f;    // 0..1 (the item's 0..100 / 100)
  float protectShadows = 0.0f;       // 0..1
  float protectSkin = 0.0f;          // 0..1
  std::array<float, 3> customLab{};  // the custom colour as CIE Lab (D50)
  std::array<float, 9> toSRGB{};     // linear ProPhoto to linear sRGB, where skin hues are judged
  // Whether every pixel weighs 1 ("All" and no protection).
  bool whole() const;
};

// A plan of the item's values; the custom colour is display-encoded sRGB 0..1.
WeightPlan MakeWeightPlan(int32_t applyType, float range, int32_t protectHighlights, int32_t protectShadows,
                          float protectSkin, const std::array<float, 3>& customSRGB);

// A filter's mask record as a weight: the mask shows all of the filter, or with the colour range
// in force the colours near its colour; then inverted, and the effects' levels, window (on the
// input's display luminance, only with the colour range in force) and density. The feather has no
// pixels to soften. At the record's defaults every pixel weighs 1.
struct MaskPlan {
  bool active = false;
  bool invert = false;
  bool colour = false;
  std::array<float, 3> colourLab{};  // the colour range's colour as CIE Lab (D50)
  float reach = 40.0f;               // the colour range's CIE76 distance where the weight reaches 0
  QVEffectsMaskTone tone;
};

// A plan of the record (its effects settings, the colour range's colour as display-encoded sRGB
// 0..1 and its tolerance 1..100, or no colour).
MaskPlan MakeMaskPlan(const QVEffectsMaskSettings& settings, bool colour, const std::array<float, 3>& colourSRGB,
                      int32_t tolerance);
// base: the mask's own value at the pixel (its painted pixels; 1 without any), which the colour
// range, the invert and the tone steps then shape.
float MaskWeight(const MaskPlan& plan, float r, float g, float b, float base = 1.0f);

// The weight (0..1) of a pixel of the filter's input, linear ProPhoto:
//  - tones on display luminance (the luminance to the power 1/2.2): shadows below 0.25,
//    midtones around 0.5, highlights above 0.75, each band's soft edge widened by the range;
//  - colour families on CIE LCh (D50): the hues nearer the family's centre (the hue of the sRGB
//    primary or secondary) than the neighbours', with a soft edge, times a chroma weight, so
//    greys belong to none; flesh colours the skin-hue band of the develop's vibrance protection
//    times chroma; vivid colours high chroma, neutrals low chroma, each threshold moved by the
//    range; the custom colour a band of CIE76 distance around it, widened by the range;
//  - protect highlights and shadows fade the weight out over the bright (display luminance
//    above 0.6) and dark (below 0.4) tones by their amount; protect skin lowers it in the skin
//    band by its amount.
float Weight(const WeightPlan& plan, float r, float g, float b);

}  // namespace stackblend

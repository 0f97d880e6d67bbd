// The local adjustments of a render: each a set of develop moves (exposure, the tone sliders,
// temperature and tint, saturation and vibrance) or a paint colour, mixed over the developed
// pixels by its opacity and its mask record's weight, one after the other in stack order.
//   Exposure multiplies linear light by 2^ev; the tone sliders are the develop's tone table on
//   luminance; temperature and tint move the white by 4 develop units per slider unit (100 mired,
//   100 tint units at +-1), applied as a Bradford shift; saturation, vibrance (with its skin
//   protection) and purity as the develop's.
//   Paint: "Solid Paint" (0) puts the colour itself, "Replace Color" (1) the colour at the pixel's
//   own luminance, "Classic" (2) the pixel tinted: its luminance kept, half its own chroma and half
//   the colour's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "QVStackBlendWeight.h"
#include "QVStackPaintedMask.h"
#include "QVStackRecipe.h"
#include "QVStackTone.h"

struct QVStackLocalPlan {
  float exposureGain = 1.0f;
  stacktone::GainTable luminance;
  bool white = false;
  std::array<float, 9> whiteShift{1, 0, 0, 0, 1, 0, 0, 0, 1};  // linear ProPhoto to itself
  float saturation = 0.0f, vibrance = 0.0f;
  // The vibrance spares skin hues, judged in linear sRGB through toSRGB (from linear ProPhoto).
  bool protectSkin = false;
  std::array<float, 9> toSRGB{};
  float purityHighlights = 0.0f, purityShadows = 0.0f;
  bool paint = false;
  int32_t paintMode = 0;
  std::array<float, 3> paintColour{};  // linear ProPhoto
  float opacity = 1.0f;
  stackblend::MaskPlan mask;
  // The pixels painted into its mask, placed over the photo.
  QVStackPaintedMask painted;
  // The view of its mask (the recipe's Local::view) and the overlay's red, linear ProPhoto.
  int32_t view = 0;
  std::array<float, 3> viewRed{};
};

namespace stacklocal {

// Temperature and tint (-1..1, 4 develop units a slider unit) as the Bradford shift of linear
// ProPhoto that the local adjustments apply (row-major 3 x 3).
std::array<float, 9> WhiteShift(float temperature, float tint);

// The plan of one adjustment; false when it changes nothing (every move at 0, no paint, or no
// opacity) and shows no view of its mask, so that a photo whose adjustments are all at rest
// renders the same bytes as without.
bool MakePlan(const QVStackRecipe::Local& local, QVStackLocalPlan& out);
// n pixels of linear ProPhoto through every plan, in place. pixelWeights: null, or one entry per
// plan, null or the n values (0..1) of that plan's painted mask at these pixels.
void ApplyRow(const std::vector<QVStackLocalPlan>& plans, float* pixels, int32_t n,
              const float* const* pixelWeights = nullptr);
// The same through count plans from plans.
void ApplyRow(const QVStackLocalPlan* plans, size_t count, float* pixels, int32_t n,
              const float* const* pixelWeights = nullptr);

// How much of a plan's result a pixel takes (0..1), judged on the pixel it receives (linear
// ProPhoto) and the plan's painted mask there (1 where it has none).
inline float Weight(const QVStackLocalPlan& p, float r, float g, float b, float painted = 1.0f) {
  float w = p.opacity;
  if (p.mask.active)
    w *= stackblend::MaskWeight(p.mask, r, g, b, painted);
  else
    w *= painted;
  return w;
}

}  // namespace stacklocal

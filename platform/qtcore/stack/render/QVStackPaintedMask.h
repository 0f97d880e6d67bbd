// A bundle's painted mask placed for a render: its pixels (feathered) over the photo as oriented,
// read where each output pixel lies in the photo, so a crop, a view region or a band keeps its place.
#pragma once

#include <cstdint>
#include <memory>

#include "QVStackBlendWeight.h"
#include "QVStackMaskPixels.h"
#include "QVStackRecipe.h"

struct QVStackGeometry;

struct QVStackPaintedMask {
  std::shared_ptr<const QVStackMaskPixels> pixels;
  double orientedWidth = 0, orientedHeight = 0;
  double fromSensor[6] = {1, 0, 0, 0, 1, 0};  // oriented = (m0 sx + m1 sy + m2, m3 sx + m4 sy + m5)

  // Whether it holds pixels placed over a photo.
  bool active() const { return pixels && pixels->valid() && orientedWidth > 0 && orientedHeight > 0; }
  // These pixels (none: not active) feathered by feather pixels of the photo at 100 %, over the
  // photo of this orientation (1..8) and sensor size.
  void place(const std::shared_ptr<const QVStackMaskPixels>& painted, double feather, int32_t orientation,
             double sensorWidth, double sensorHeight);
  // The mask (0..1) at the region's pixels of its row y (the region's rows counted from its top),
  // into out (the region's width values), 0 where a pixel lies outside the photo; false, and out
  // untouched, when not active.
  bool row(const QVStackGeometry& g, int32_t y, float* out) const;
  // The same for the rows first..last of a band of the region's width, into out.
  bool rows(const QVStackGeometry& g, int32_t first, int32_t last, float* out) const;
};

// An effect bundle's mask record for a render: its settings' weight (stackblend::MaskWeight) over
// its painted pixels. Inactive at the record's defaults without pixels: the effect applies whole.
struct QVStackBundleMaskPlan {
  stackblend::MaskPlan mask;
  QVStackPaintedMask painted;

  bool active() const { return mask.active || painted.active(); }
  // The plan of the recipe's record, over the photo of this orientation (1..8) and sensor size.
  void make(const QVStackRecipe::Mask& record, int32_t orientation, double sensorWidth, double sensorHeight);
  // The share (0..1) of the effect a pixel takes, judged on the pixel it receives (linear ProPhoto)
  // and the painted mask there (1 without pixels).
  float weight(float r, float g, float b, float paintedValue) const {
    return stackblend::MaskWeight(mask, r, g, b, paintedValue);
  }
};

namespace stackpainted {

// The pixels blurred by a Gaussian of this standard deviation in their own pixels (three box
// passes each way, edges held); the pixels themselves below a tenth of a pixel. The last answer
// is kept for the next render of the same pixels.
std::shared_ptr<const QVStackMaskPixels> Feathered(const std::shared_ptr<const QVStackMaskPixels>& pixels,
                                                   double sigma);

}  // namespace stackpainted

// The effects' skin retouching: skin of a picked colour smoothed, its spots lifted, its shine
// taken down and its hue evened, everything else left as it is.
//   The mask m of a pixel (linear floats) is (1 - (d / w)^2)^2 where d is the distance of its
//   chromaticity (r, g over r + g + b) from the skin colour's and w = 0.02 + 0.06 range (range
//   0..2), 0 beyond w and for a pixel or skin colour without light (their chromaticity is then a
//   grey's). For each channel c, b is c blurred by a box of the plan's radius applied twice in each
//   direction (fixed point, as the glow's); the smoothing s adds s m (b - c) / (1 + ((b - c) /
//   0.05)^2), so edges keep; blemishes lift what lies below its surroundings by m max(0, b - c),
//   shine takes down what lies above by m max(0, c - b). The evenness e moves the pixel towards
//   the skin colour at the pixel's own luminance by 0.5 e m. With the skin shown every pixel
//   becomes the grey m instead.
#pragma once

#include <array>
#include <cstdint>

#include "QVStackBoxBlur.h"

// One skin retouching in its render's terms.
struct QVStackSkinRetouchPlan {
  std::array<float, 3> skin{};  // the skin colour, linear
  float width = 0.08f;          // w, the chromaticity distance the mask reaches
  float smoothing = 0, blemishes = 0, shine = 0, evenness = 0;
  int32_t radius = 0;  // the blur's, in output pixels
  bool showSkin = false;
  bool active() const { return showSkin || smoothing > 0 || blemishes > 0 || shine > 0 || evenness > 0; }
  int32_t halo() const { return active() && !showSkin && radius > 0 ? 2 * radius : 0; }
};

namespace stackskinretouch {

// The plan of the settings: the skin colour as the filter's 0..1 encoded sRGB values, the range
// 0..2 and the amounts 0..1 (clamped; NaN as 0), the blur's radius in output pixels.
QVStackSkinRetouchPlan MakePlan(const std::array<float, 3>& skinColour, float range, float smoothing,
                                float blemishes, float shine, float evenness, bool showSkin, int32_t radius);

// The mask of one pixel (three linear floats) for the plan, 0..1.
float Mask(const QVStackSkinRetouchPlan& plan, const float* px);

using Scratch = stackboxblur::Scratch;

// rows holds the rows [first, last) of an image `width` pixels wide (three floats a pixel,
// packed); changes them in place. Rows [first + halo, last - halo) (or to the image's edge) come
// out as a render of the whole image gives them. scratch: the working values, or null.
void Apply(const QVStackSkinRetouchPlan& plan, int32_t width, int32_t first, int32_t last, float* rows,
           Scratch* scratch = nullptr);

}  // namespace stackskinretouch

// The effects' glow stage: the photo blurred and laid back over itself in a blend mode.
//   For each channel c of a pixel (linear floats, clamped to 0..1 for the blend): b = c blurred by
//   a box of the plan's radius applied twice in each direction (rows beyond the image repeat its
//   edge; the blurred values in fixed point, so the bytes never depend on the band);
//   g = Blend(mode, c, b), twice over for a strong mode (the blend applied to its own result);
//   out = c + amount (g - c). Values above 1 keep what lies above 1 unchanged by the blend.
#pragma once

#include <cstdint>

#include "QVStackBoxBlur.h"

// One glow: its amount (0..1), its radius in output pixels, its blend mode (the effects'
// four-character codes) and whether it is blended twice over.
struct QVStackGlowPlan {
  float amount = 0;
  int32_t radius = 0;
  uint32_t mode = 0;
  bool strong = false;
  bool active() const { return amount > 0 && radius > 0; }
  int32_t halo() const { return active() ? 2 * radius : 0; }
};

namespace stackglow {

// The blend mode and strength of a glow style (the glow pane's "GlowStyle" 0..7: lighten,
// darken, multiply, screen, overlay, overlay strong, soft light, soft light strong); another
// value is screen.
void StyleMode(int32_t style, uint32_t& mode, bool& strong);

// The stage's working values for one band (shared with the structure stage).
using Scratch = stackboxblur::Scratch;

// rows holds the rows [first, last) of an image `width` pixels wide (three floats a pixel,
// packed); changes them in place. Rows [first + halo, last - halo) (or to the image's edge) come
// out as a render of the whole image gives them. scratch: the working values, or null.
void ApplyGlow(const QVStackGlowPlan& plan, int32_t width, int32_t first, int32_t last, float* rows,
               Scratch* scratch = nullptr);

}  // namespace stackglow

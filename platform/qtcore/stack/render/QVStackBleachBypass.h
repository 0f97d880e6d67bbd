// The effects' bleach bypass: a black and white copy of the photo laid over it in overlay, for a
// muted, hard look, with brightness, contrast, saturation and a tint.
//   Over the pixel's display values c = max(p, 0)^(1/2.2) and its grey g = y^(1/2.2) (y its
//   luminance): each channel becomes c + a (o - c) for o the overlay of c by g (2 c g below one
//   half, 1 - 2 (1 - c)(1 - g) above) and the amount a (0..1); then its saturation about the
//   grey is scaled by 1 + s, its contrast about one half by 1 + k, and it is scaled by 1 + b/2
//   (s, k, b -1..1); back in linear the tint t (an sRGB colour at unit luminance, as the photo
//   filter's) multiplies it by 1 + w (t - 1) for the tint amount w (0..1).
#pragma once

#include <array>

struct QVStackBleachBypassPlan {
  float amount = 0, brightness = 0, contrast = 0, saturation = 0;
  std::array<float, 3> tint{1, 1, 1};
  float tintAmount = 0;
  bool active() const {
    return amount > 0 || brightness != 0 || contrast != 0 || saturation != 0 || tintAmount > 0;
  }
};

namespace stackbleachbypass {

// The plan's bleach bypass on one pixel (three linear floats), in place.
void Apply(const QVStackBleachBypassPlan& plan, float* px);

}  // namespace stackbleachbypass

// The bleach bypass on one pixel: the overlay of its grey, then brightness, contrast, saturation
// and the tint.
#include "QVStackBleachBypass.h"

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"

namespace stackbleachbypass {

// Holds the pixel's display values in c and writes px only in the last loop, so each channel is
// mixed from the same untouched input.
void Apply(const QVStackBleachBypassPlan& plan, float* px) {
  const float y = std::max(0.0f, stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2]);
  const float g = std::pow(y, 1.0f / 2.2f);
  float c[3];
  for (int k = 0; k < 3; ++k) {
    const float v = std::pow(std::max(px[k], 0.0f), 1.0f / 2.2f);
    const float o = v < 0.5f ? 2.0f * v * g : 1.0f - 2.0f * (1.0f - v) * (1.0f - g);
    c[k] = v + plan.amount * (o - v);
  }
  // Taken afresh from the overlaid channels, so saturation turns about their own grey and not
  // about g.
  const float grey = stackcolour::kLumaR * c[0] + stackcolour::kLumaG * c[1] + stackcolour::kLumaB * c[2];
  for (int k = 0; k < 3; ++k) {
    float v = grey + (c[k] - grey) * (1.0f + plan.saturation);
    v = 0.5f + (v - 0.5f) * (1.0f + plan.contrast);
    v *= 1.0f + 0.5f * plan.brightness;
    // Strong contrast can push v below zero (0.1 at contrast 1 gives -0.3), and a negative base
    // would make this power NaN.
    px[k] = std::pow(std::max(v, 0.0f), 2.2f) * (1.0f + plan.tintAmount * (plan.tint[size_t(k)] - 1.0f));
  }
}

}  // namespace stackbleachbypass

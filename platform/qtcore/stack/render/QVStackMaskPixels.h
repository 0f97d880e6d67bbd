// The painted pixels of a bundle's mask as the renderer reads them: 8-bit grey over the oriented
// photo (0 none of the bundle, 255 all of it), read bilinearly at any scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct QVStackMaskPixels {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> grey;  // width x height, row by row

  bool valid() const { return width > 0 && height > 0 && grey.size() == size_t(width) * size_t(height); }
  // The mask (0..1) at (u, v) of the oriented photo, 0..1 on both sides; edge pixels held
  // outside.
  float at(double u, double v) const {
    const double x = std::clamp(u * width - 0.5, 0.0, double(width - 1));
    const double y = std::clamp(v * height - 0.5, 0.0, double(height - 1));
    const int32_t x0 = int32_t(x), y0 = int32_t(y);
    const int32_t x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const float fx = float(x - x0), fy = float(y - y0);
    const uint8_t* r0 = grey.data() + size_t(y0) * size_t(width);
    const uint8_t* r1 = grey.data() + size_t(y1) * size_t(width);
    const float top = float(r0[x0]) + fx * (float(r0[x1]) - float(r0[x0]));
    const float bottom = float(r1[x0]) + fx * (float(r1[x1]) - float(r1[x0]));
    return (top + fy * (bottom - top)) * (1.0f / 255.0f);
  }
};

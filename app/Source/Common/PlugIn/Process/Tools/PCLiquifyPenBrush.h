// The liquify brush under a pen: its size and strength scaled by the pen's pressure where the
// bar's switches say so (the strongest pressure of the stroke, a stroke having one of each).
#pragma once

#include <algorithm>
#include <cmath>

struct PCLiquifyPenBrush {
  int size = 0;
  int strength = 0;

  // The bar's size and strength for a pressure 0..1 (clamped): the size scaled by it when
  // pressureSize, never under 1; the strength by its cube when pressureStrength, never under 1;
  // neither above the bar's own.
  static PCLiquifyPenBrush scaled(int size, int strength, double pressure, bool pressureSize, bool pressureStrength) {
    const double p = std::clamp(std::isfinite(pressure) ? pressure : 1.0, 0.0, 1.0);
    PCLiquifyPenBrush brush{size, strength};
    if (pressureSize) brush.size = std::clamp(int(p * double(size)), 1, std::max(1, size));
    if (pressureStrength)
      brush.strength = std::clamp(int(std::lround(p * p * p * double(strength))), 1, std::max(1, strength));
    return brush;
  }
};

// The percentile of a tool's or benchmark's measurements: the value at or below which that share
// of them lies (nearest rank), 0 for none.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace zelktools {

inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(p * double(values.size()));
  return values[std::min(values.size() - 1, size_t(std::max(1.0, rank)) - 1)];
}

}  // namespace zelktools

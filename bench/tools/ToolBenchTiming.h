// The tool benchmarks' timing: a steady clock, milliseconds between two of its points, and a
// percentile of a list of times (the nearest rank; 0 for none).
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace toolbench {
using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(std::lround(p * double(v.size() - 1))))];
}
}  // namespace toolbench

// The measurement of one time-lapse frame: its brightness level, how much it differs from the
// frame before it, the flicker factor that brings it back to the steady level, and the shake mark.
#pragma once

#include <cstdint>

struct QVFrameMeasure {
  int32_t index = 0;
  // A frame that differs from its predecessor much more than the others do (camera shake).
  bool skipped = false;
  // The gain that brings the frame to the last steady level (1 until analysed).
  float flicker = 1.0f;
  // The smallest luma at or below which 80 percent of the frame's pixels lie.
  int32_t level = 0;
  // The frame's squared luma difference from the previous frame, relative to its level.
  float discrepancy = 0.0f;
};

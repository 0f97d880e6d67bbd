// The wing bridge's rectangle: top, left, bottom and right as 64-bit integers (the core's own
// rectangle is 32-bit), its width right - left and its height bottom - top.
#pragma once

#include <cstdint>

struct YBRect64 {
  int64_t top = 0, left = 0, bottom = 0, right = 0;
  int64_t width() const { return right - left; }
  int64_t height() const { return bottom - top; }
};

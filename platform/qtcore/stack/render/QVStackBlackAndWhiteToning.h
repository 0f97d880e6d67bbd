// The toning a black and white is asked for: the two toner colours (8-bit sRGB), their amounts
// (0..1), the balance (0..1) and whether whites and blacks keep no toner.
#pragma once

#include <array>

struct QVStackBlackAndWhiteToning {
  std::array<int, 3> hiliteColour{146, 148, 134}, shadowColour{39, 48, 51};
  float hiliteAmount = 0, shadowAmount = 0, balance = 0.5f;
  bool preserve = false;
};

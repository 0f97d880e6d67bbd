// The effects' grunge tone: a muted, darker or lighter photo over linear floats.
//   Each pixel is scaled by 2^brightness (-1..1: a stop darker to a stop lighter) and its chroma
//   about the luminance by max(0, (1 - 0.6 amount) (1 + saturation)) (amount 0..1). The grunge's
//   grit is the structure stage at the develop's radius by amount (0.4 + 0.6 detail), its glow the
//   glow stage in the mode of its style, its grain the film-grain stage.
#pragma once

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"

struct QVStackGrungePlan {
  float gain = 1;    // 2^brightness
  float chroma = 1;  // the chroma's factor
  bool active() const { return gain != 1 || chroma != 1; }
};

namespace stackgrunge {

// The plan of a grunge's amount (0..1), brightness and saturation (-1..1).
inline QVStackGrungePlan MakePlan(float amount, float brightness, float saturation) {
  QVStackGrungePlan plan;
  plan.gain = std::exp2(std::clamp(brightness, -1.0f, 1.0f));
  plan.chroma =
      std::max(0.0f, (1.0f - 0.6f * std::clamp(amount, 0.0f, 1.0f)) * (1.0f + std::clamp(saturation, -1.0f, 1.0f)));
  return plan;
}

// The plan's tone on one pixel (three linear floats), in place.
inline void Apply(const QVStackGrungePlan& plan, float* px) {
  const float y = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
  for (int c = 0; c < 3; ++c) px[c] = plan.gain * (y + plan.chroma * (px[c] - y));
}

}  // namespace stackgrunge

// The glow stage.
#include "QVStackGlow.h"

#include <algorithm>
#include <cmath>

#include "QVEffects.h"

namespace stackglow {

namespace {
// Channel values 0..1 in fixed point: box sums are exact integers.
constexpr float kFixed = 65536.0f;
}  // namespace

void StyleMode(int32_t style, uint32_t& mode, bool& strong) {
  // Styles 4 and 5 share the overlay code, and 6 and 7 share soft light. Only the strong flag
  // tells each pair apart, so the order here and the test for 5 and 7 must change together.
  static constexpr uint32_t kModes[8] = {kQVEffectsBlendLighten,   kQVEffectsBlendDarken,   kQVEffectsBlendMultiply,
                                         kQVEffectsBlendScreen,    kQVEffectsBlendOverlay,  kQVEffectsBlendOverlay,
                                         kQVEffectsBlendSoftLight, kQVEffectsBlendSoftLight};
  const bool known = style >= 0 && style < 8;
  mode = known ? kModes[style] : kQVEffectsBlendScreen;
  strong = style == 5 || style == 7;
}

void ApplyGlow(const QVStackGlowPlan& plan, int32_t width, int32_t first, int32_t last, float* rows, Scratch* scratch) {
  if (!plan.active() || width <= 0 || last <= first) return;
  const int32_t n = last - first;
  const size_t count = size_t(width) * size_t(n);
  Scratch own;
  const stackboxblur::Planes planes = stackboxblur::Take(scratch ? *scratch : own, count, width);
  int32_t* const level = planes.level;
  int32_t* const blur = planes.blur;
  const float amount = std::min(plan.amount, 1.0f);
  // The channels are blurred one after another through the same planes, so each pass overwrites
  // the last one's values.
  for (int c = 0; c < 3; ++c) {
    for (size_t i = 0; i < count; ++i)
      level[i] = stackboxblur::RoundHalfAway(std::clamp(rows[3 * i + size_t(c)], 0.0f, 1.0f) * kFixed);
    stackboxblur::BlurTwice(level, blur, planes.tmp, width, n, plan.radius, planes.sums);
    for (size_t i = 0; i < count; ++i) {
      float& v = rows[3 * i + size_t(c)];
      const float below = std::clamp(v, 0.0f, 1.0f);
      const float blurred = float(blur[i]) / kFixed;
      float glow = QVEffectsBlendSample(plan.mode, below, blurred);
      if (plan.strong) glow = QVEffectsBlendSample(plan.mode, glow, blurred);
      // The blend sees the clamped value, but its change is added to the unclamped one. With v =
      // 1.5, glow = 0.8 and amount 0.5, below is 1 and v becomes 1.5 + 0.5 (0.8 - 1) = 1.4, so the
      // 0.5 above white survives.
      v += amount * (glow - below);
    }
  }
}

}  // namespace stackglow

// The colour balance's plan: each range's hue turned into its tint, amounts and brightnesses held
// to their ranges.
#include "QVStackColorBalance.h"

#include <algorithm>

#include "QVStackSplitTone.h"

namespace stackcolorbalance {

bool MakePlan(const std::array<float, 9>& settings, QVStackColorBalancePlan& plan) {
  bool active = false;
  for (size_t r = 0; r < 3; ++r) {
    const float hue = settings[3 * r], amount = settings[3 * r + 1], brightness = settings[3 * r + 2];
    plan.tints[r] = stacksplittone::Tint(std::isfinite(hue) ? hue * 360.0f : 0.0f);
    plan.amounts[r] = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    plan.brightness[r] = std::isfinite(brightness) ? std::clamp(brightness, -1.0f, 1.0f) : 0.0f;
    if (plan.amounts[r] != 0.0f || plan.brightness[r] != 0.0f) active = true;
  }
  return active;
}

}  // namespace stackcolorbalance

// The channel mixer's plan: the weights and constants carried from linear sRGB onto the develop's
// linear ProPhoto.
#include "QVStackChannelMixer.h"

#include <algorithm>

#include "QVStackColour.h"

namespace stackchannelmixer {

bool MakePlan(const std::array<float, 12>& mixture, QVStackChannelMixerPlan& plan) {
  bool identity = true;
  stackcolour::Mat3 weights{};
  stackcolour::Vec3 constants{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Each value inside the sliders' -2..2; the recipe refuses one that is not finite.
      const float v = std::clamp(mixture[size_t(4 * r + c)], -2.0f, 2.0f);
      if (v != (r == c ? 1.0f : 0.0f)) identity = false;
      if (c < 3)
        weights[size_t(3 * r + c)] = v;
      else
        constants[size_t(r)] = v;
    }
  }
  if (identity) return false;
  const stackcolour::Mat3 m = QVLumoraMatrix3Multiply(
      stackcolour::kSRGBToProPhoto, QVLumoraMatrix3Multiply(weights, stackcolour::kProPhotoToSRGB));
  const stackcolour::Vec3 offset = stackcolour::Apply(stackcolour::kSRGBToProPhoto, constants);
  for (size_t i = 0; i < 9; ++i) plan.matrix[i] = float(m[i]);
  for (size_t i = 0; i < 3; ++i) plan.offset[i] = float(offset[i]);
  return true;
}

}  // namespace stackchannelmixer

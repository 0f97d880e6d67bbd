// The effects vignette's blend types and highlights (formulas in the header).
#include "QVStackVignetteBlend.h"

#include <algorithm>
#include <cmath>

#include "QVEffects.h"

namespace stackvignette {

double BlendFactor(double y, double gain, int blend, float highlights) {
  if (gain == 1.0 || blend == kBlendNormal) return gain;
  const double stops = std::log2(gain);
  const double e = std::sqrt(std::clamp(y, 0.0, 1.0));
  if (blend == kBlendPriority) {
    const double u = std::clamp((e - 0.45) / 0.5, 0.0, 1.0);
    const double keep = stops < 0 ? 0.5 + 0.5 * double(std::clamp(highlights, 0.0f, 1.0f)) : 0.5;
    // With gain 0.5, y 0.49 and highlights 1: e is 0.7, u 0.5, the smoothstep 0.5, so half the
    // stop remains and the factor is 2^-0.5, about 0.71.
    return std::exp2(stops * (1.0 - keep * u * u * (3.0 - 2.0 * u)));
  }
  if (blend != kBlendSoft && blend != kBlendSubtle) return gain;
  if (e <= 0.0) return 1.0;
  // The layer saturates at one stop either way: -1 stop gives 0, no change 0.5, +1 stop 1.
  const float layer = float(std::clamp(0.5 + 0.5 * stops, 0.0, 1.0));
  double moved = double(QVEffectsBlendSample(kQVEffectsBlendSoftLight, float(e), layer));
  if (blend == kBlendSubtle) moved = e + 0.5 * (moved - e);
  const double ratio = moved / e;
  // Squared because the tone is a square root of the luminance, while the caller scales linear
  // values.
  return ratio * ratio;
}

}  // namespace stackvignette

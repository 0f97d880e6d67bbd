// The textures' and borders' blend of one pixel: the effects' modes, hard light and colour.
#include "QVStackTexture.h"

#include "QVStackColour.h"

namespace stacktexture {

void Blend(float* px, const float* t, uint32_t mode, float opacity) {
  float top[3], below[3];
  for (int c = 0; c < 3; ++c) below[c] = std::clamp(px[c], 0.0f, 1.0f), top[c] = std::clamp(t[c], 0.0f, 1.0f);
  float blended[3];
  if (mode == kBlendColor) {
    const auto luma = [](const float* p) {
      return stackcolour::kLumaR * p[0] + stackcolour::kLumaG * p[1] + stackcolour::kLumaB * p[2];
    };
    const float shift = luma(below) - luma(top);
    for (int c = 0; c < 3; ++c) blended[c] = std::clamp(top[c] + shift, 0.0f, 1.0f);
  } else {
    for (int c = 0; c < 3; ++c)
      blended[c] = mode == kBlendHardLight ? QVEffectsBlendSample(kQVEffectsBlendOverlay, top[c], below[c])
                                           : QVEffectsBlendSample(mode, below[c], top[c]);
  }
  for (int c = 0; c < 3; ++c) px[c] = below[c] + opacity * (blended[c] - below[c]);
}

}  // namespace stacktexture

// The textures' and borders' blend of one pixel: the effects' modes, hard light and colour.
#include "QVStackTexture.h"

#include <numbers>

#include "QVStackColour.h"

namespace stacktexture {

namespace {
float Luma(const float* p) {
  return stackcolour::kLumaR * p[0] + stackcolour::kLumaG * p[1] + stackcolour::kLumaB * p[2];
}
// A NaN would pass through clamp unchanged, so values that are not finite become 0, which leaves
// the picture as it is.
float Held(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

Tone MakeTone(float brightness, float saturation, float hueShift, bool invert, float colorizeAmount,
              const float color[3]) {
  Tone tone;
  tone.brightness = Held(brightness);
  tone.saturation = Held(saturation);
  const double angle = double(Held(hueShift)) * std::numbers::pi;
  // A zero angle leaves the flag off, and ApplyTone then skips the matrix.
  tone.hue = angle != 0.0;
  // The turn about the axis (1, 1, 1) / sqrt 3: a on the diagonal, b and c about it.
  const double cosine = std::cos(angle), sine = std::sin(angle);
  // The three terms add up to 1, so greys stay grey. A shift of 1 is half a turn and gives -1/3,
  // 2/3, 2/3, which takes pure red to (0, 2/3, 2/3) after the clamp.
  tone.turn[0] = float(cosine + (1.0 - cosine) / 3.0);
  tone.turn[1] = float((1.0 - cosine) / 3.0 - sine / std::numbers::sqrt3);
  tone.turn[2] = float((1.0 - cosine) / 3.0 + sine / std::numbers::sqrt3);
  tone.invert = invert;
  tone.colorize = std::isfinite(colorizeAmount) ? std::clamp(colorizeAmount, 0.0f, 1.0f) : 0.0f;
  for (int c = 0; c < 3; ++c) tone.color[c] = std::isfinite(color[c]) ? std::clamp(color[c], 0.0f, 1.0f) : 0.0f;
  return tone;
}

// The order of the moves matters, as each works on the result of the one before: colourize, for
// example, takes its luminance after the inversion.
void ApplyTone(const Tone& tone, float* t) {
  for (int c = 0; c < 3; ++c) t[c] = std::clamp(t[c], 0.0f, 1.0f);
  // From 0.5, a brightness of 0.5 gives 0.75 and one of -0.5 gives 0.25.
  if (tone.brightness > 0.0f)
    for (int c = 0; c < 3; ++c) t[c] += tone.brightness * (1.0f - t[c]);
  else if (tone.brightness < 0.0f)
    for (int c = 0; c < 3; ++c) t[c] *= 1.0f + tone.brightness;
  if (tone.saturation != 0.0f) {
    const float y = Luma(t);
    for (int c = 0; c < 3; ++c) t[c] = std::clamp(y + (1.0f + tone.saturation) * (t[c] - y), 0.0f, 1.0f);
  }
  if (tone.hue) {
    const float a = tone.turn[0], b = tone.turn[1], d = tone.turn[2];
    // Copies, because all three sums need the values from before the turn.
    const float r = t[0], g = t[1], bl = t[2];
    t[0] = std::clamp(a * r + b * g + d * bl, 0.0f, 1.0f);
    t[1] = std::clamp(d * r + a * g + b * bl, 0.0f, 1.0f);
    t[2] = std::clamp(b * r + d * g + a * bl, 0.0f, 1.0f);
  }
  if (tone.invert)
    for (int c = 0; c < 3; ++c) t[c] = 1.0f - t[c];
  if (tone.colorize > 0.0f) {
    const float shift = Luma(t) - Luma(tone.color);
    for (int c = 0; c < 3; ++c) t[c] += tone.colorize * (std::clamp(tone.color[c] + shift, 0.0f, 1.0f) - t[c]);
  }
}

// Both sides are clamped first, so px comes out held to 0..1 even at opacity 0.
void Blend(float* px, const float* t, uint32_t mode, float opacity) {
  float top[3], below[3];
  for (int c = 0; c < 3; ++c) below[c] = std::clamp(px[c], 0.0f, 1.0f), top[c] = std::clamp(t[c], 0.0f, 1.0f);
  float blended[3];
  if (mode == kBlendColor) {
    const auto luma = [](const float* p) {
      return stackcolour::kLumaR * p[0] + stackcolour::kLumaG * p[1] + stackcolour::kLumaB * p[2];
    };
    // With luminances of 0.5 below and 0.2 on top, 0.3 is added to each channel of the top. Where
    // the clamp cuts a channel, the luminance is met only roughly.
    const float shift = luma(below) - luma(top);
    for (int c = 0; c < 3; ++c) blended[c] = std::clamp(top[c] + shift, 0.0f, 1.0f);
  } else {
    // QVEffectsBlendSample takes the lower side first, so handing it the top first turns overlay
    // into hard light.
    for (int c = 0; c < 3; ++c)
      blended[c] = mode == kBlendHardLight ? QVEffectsBlendSample(kQVEffectsBlendOverlay, top[c], below[c])
                                           : QVEffectsBlendSample(mode, below[c], top[c]);
  }
  for (int c = 0; c < 3; ++c) px[c] = below[c] + opacity * (blended[c] - below[c]);
}

}  // namespace stacktexture

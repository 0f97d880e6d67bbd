// The per-pixel develop: one matrix, neutral clipped pixels, tone and colour.
#include "QVStackDevelop.h"

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"

namespace stackdevelop {

namespace {
using stackcolour::kLumaB;
using stackcolour::kLumaG;
using stackcolour::kLumaR;

inline float Luma(float r, float g, float b) { return kLumaR * r + kLumaG * g + kLumaB * b; }

// How much a colour (linear sRGB) is a skin hue (red above green above blue, green a third or
// so of the way from blue to red): 1 at the middle of the band, 0 outside it.
inline float SkinWeight(const float* m, float pr, float pg, float pb) {
  const float r = m[0] * pr + m[1] * pg + m[2] * pb, g = m[3] * pr + m[4] * pg + m[5] * pb,
              b = m[6] * pr + m[7] * pg + m[8] * pb;
  if (!(r > g && g >= b) || r <= 0.0f) return 0.0f;
  const float h = (g - b) / (r - b);
  const float t = (h - 0.35f) / 0.3f;
  if (t <= -1.0f || t >= 1.0f) return 0.0f;
  const float u = 1.0f - t * t;
  return u * u;
}
}  // namespace

void DevelopRow(const QVStackDevelopPlan& p, const float* in, float* out, int32_t n) {
  const float* m = p.matrix.data();
  const bool tone = !p.luminance.identity;
  const bool colour = p.saturation != 0.0f || p.vibrance != 0.0f;
  const bool purity = p.purityHighlights != 0.0f || p.purityShadows != 0.0f;
  const float* air = p.airlight.data();
  for (int32_t i = 0; i < n; ++i) {
    const float sr = in[3 * i], sg = in[3 * i + 1], sb = in[3 * i + 2];
    float r = m[0] * sr + m[1] * sg + m[2] * sb;
    float g = m[3] * sr + m[4] * sg + m[5] * sb;
    float b = m[6] * sr + m[7] * sg + m[8] * sb;
    const float clip = ClipWeight(p.recoverHue ? std::min(sr, std::min(sg, sb)) : std::max(sr, std::max(sg, sb)));
    if (clip > 0.0f) {
      const float y = Luma(r, g, b);
      r += clip * (y - r);
      g += clip * (y - g);
      b += clip * (y - b);
    }
    if (p.dehaze > 0.0f) {
      const float t = std::max(0.1f, 1.0f - 0.95f * p.dehaze * p.hazeFloor);
      r = (r - air[0]) / t + air[0];
      g = (g - air[1]) / t + air[1];
      b = (b - air[2]) / t + air[2];
    } else if (p.dehaze < 0.0f) {
      const float k = -0.5f * p.dehaze;
      r += k * (air[0] - r);
      g += k * (air[1] - g);
      b += k * (air[2] - b);
    }
    if (tone) {
      const float gain = p.luminance.At(Luma(r, g, b));
      r *= gain;
      g *= gain;
      b *= gain;
    }
    if (p.channelCurves) {
      if (r > 0.0f) r *= p.channels[0].At(r);
      if (g > 0.0f) g *= p.channels[1].At(g);
      if (b > 0.0f) b *= p.channels[2].At(b);
    }
    if (colour) {
      const float y = Luma(r, g, b);
      float k = 1.0f + p.saturation;
      if (p.vibrance != 0.0f) {
        const float hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
        const float chroma = hi > 0.0f ? std::clamp((hi - lo) / hi, 0.0f, 1.0f) : 0.0f;
        float v = p.vibrance * (1.0f - chroma);
        if (p.protectSkin) v *= 1.0f - 0.7f * SkinWeight(p.toSRGB.data(), r, g, b);
        k *= 1.0f + v;
      }
      r = y + k * (r - y);
      g = y + k * (g - y);
      b = y + k * (b - y);
    }
    if (purity) {
      const float y = Luma(r, g, b);
      const float l = std::sqrt(std::clamp(y, 0.0f, 1.0f));
      const float k = (1.0f - 0.5f * p.purityHighlights * Smoothstep(0.5f, 0.85f, l)) *
                      (1.0f - 0.5f * p.purityShadows * (1.0f - Smoothstep(0.2f, 0.5f, l)));
      r = y + k * (r - y);
      g = y + k * (g - y);
      b = y + k * (b - y);
    }
    out[3 * i] = r;
    out[3 * i + 1] = g;
    out[3 * i + 2] = b;
  }
}

}  // namespace stackdevelop

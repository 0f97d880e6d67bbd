// The per-pixel develop: one matrix, neutral clipped pixels, tone, the blended curves and colour.
#include "QVStackDevelop.h"

#include <algorithm>
#include <cmath>

#include "QVEffects.h"
#include "QVStackColour.h"

namespace stackdevelop {

namespace {
using stackcolour::kLumaB;
using stackcolour::kLumaG;
using stackcolour::kLumaR;

inline float Luma(float r, float g, float b) { return kLumaR * r + kLumaG * g + kLumaB * b; }

// One blending of a result over its input: by the mode, the opacity and the weight of the input.
inline void BlendOver(uint32_t mode, float w, float br, float bg, float bb, float& r, float& g, float& b) {
  const bool normal = mode == 0x6e6f726d;
  auto one = [&](float below, float result) {
    const float top =
        normal ? result : QVEffectsBlendSample(mode, std::clamp(below, 0.0f, 1.0f), std::clamp(result, 0.0f, 1.0f));
    return below + w * (top - below);
  };
  r = one(br, r);
  g = one(bg, g);
  b = one(bb, b);
}

// The blended curves bundle: its result (r, g, b) over its input (the tables below it applied to
// the pixel before the tone, tr, tg, tb), by the mode, the opacity, the pixel's weight and its
// mask record's over its painted value there; then,
// with the overall settings, that result over the same input by theirs.
inline void BlendCurves(const QVStackDevelopPlan& p, float tr, float tg, float tb, float painted, float overallPainted,
                        float& r, float& g, float& b) {
  float br = tr, bg = tg, bb = tb;
  if (!p.luminanceBelow.identity) {
    const float gain = p.luminanceBelow.At(Luma(br, bg, bb));
    br *= gain;
    bg *= gain;
    bb *= gain;
  }
  if (br > 0.0f && !p.channelsBelow[0].identity) br *= p.channelsBelow[0].At(br);
  if (bg > 0.0f && !p.channelsBelow[1].identity) bg *= p.channelsBelow[1].At(bg);
  if (bb > 0.0f && !p.channelsBelow[2].identity) bb *= p.channelsBelow[2].At(bb);
  float w = p.blendOpacity * stackblend::Weight(p.weight, br, bg, bb);
  if (p.mask.active)
    w *= stackblend::MaskWeight(p.mask, br, bg, bb, painted);
  else if (painted < 1.0f)
    w *= painted;
  BlendOver(p.blendMode, w, br, bg, bb, r, g, b);
  if (p.blendOverall)
    BlendOver(p.overallMode, p.overallOpacity * stackblend::Weight(p.overallWeight, br, bg, bb), br, bg, bb, r, g, b);
  // The overall settings' mask keeps the input where it holds none of the effects.
  if (p.overallMask.active()) {
    const float m = p.overallMask.weight(br, bg, bb, overallPainted);
    r = br + m * (r - br);
    g = bg + m * (g - bg);
    b = bb + m * (b - bb);
  }
}

}  // namespace

void DevelopRow(const QVStackDevelopPlan& p, const float* in, float* out, int32_t n, const float* painted,
                const float* overallPainted) {
  const float* m = p.matrix.data();
  const bool tone = !p.luminance.identity;
  const bool colour = p.saturation != 0.0f || p.vibrance != 0.0f;
  const bool purity = p.purityHighlights != 0.0f || p.purityShadows != 0.0f;
  const float* air = p.airlight.data();
  for (int32_t i = 0; i < n; ++i) {
    const float sr = in[3 * i], sg = in[3 * i + 1], sb = in[3 * i + 2];
    float r, g, b;
    if (p.profileTable) {
      const float balanced[3] = {p.profileGains[0] * sr, p.profileGains[1] * sg, p.profileGains[2] * sb};
      float xyz[3];
      p.profileTable->apply(balanced, xyz);
      const float* t = p.profileMatrix.data();
      r = t[0] * xyz[0] + t[1] * xyz[1] + t[2] * xyz[2];
      g = t[3] * xyz[0] + t[4] * xyz[1] + t[5] * xyz[2];
      b = t[6] * xyz[0] + t[7] * xyz[1] + t[8] * xyz[2];
    } else {
      r = m[0] * sr + m[1] * sg + m[2] * sb;
      g = m[3] * sr + m[4] * sg + m[5] * sb;
      b = m[6] * sr + m[7] * sg + m[8] * sb;
    }
    const float clip =
        p.neutralClip ? ClipWeight(p.recoverHue ? std::min(sr, std::min(sg, sb)) : std::max(sr, std::max(sg, sb)))
                      : 0.0f;
    if (clip > 0.0f) {
      const float y = Luma(r, g, b);
      r += clip * (y - r);
      g += clip * (y - g);
      b += clip * (y - b);
    }
    Dehaze(p.dehaze, air, p.hazeFloor, r, g, b);
    const float tr = r, tg = g, tb = b;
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
    if (p.blend)
      BlendCurves(p, tr, tg, tb, painted ? painted[i] : 1.0f, overallPainted ? overallPainted[i] : 1.0f, r, g, b);
    if (colour) {
      const float y = Luma(r, g, b);
      float k = 1.0f + p.saturation;
      if (p.vibrance != 0.0f) k *= VibranceGain(p.vibrance, p.protectSkin, p.toSRGB.data(), r, g, b);
      r = y + k * (r - y);
      g = y + k * (g - y);
      b = y + k * (b - y);
    }
    if (purity) {
      const float y = Luma(r, g, b);
      const float k = PurityGain(p.purityHighlights, p.purityShadows, y);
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

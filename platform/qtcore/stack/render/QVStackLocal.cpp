// The local adjustments' per-pixel pass.
#include "QVStackLocal.h"

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"
#include "QVStackDevelop.h"

namespace stacklocal {

namespace {
using stackcolour::kLumaB;
using stackcolour::kLumaG;
using stackcolour::kLumaR;

inline float LocalLuma(float r, float g, float b) { return kLumaR * r + kLumaG * g + kLumaB * b; }

// Display-encoded sRGB 0..1 to linear ProPhoto (D50).
std::array<float, 3> ProPhotoOfSRGB(const std::array<float, 3>& srgb) {
  // The matrices below expect linear light, so the sRGB curve is undone first. The clamp keeps
  // each channel within the curve's 0..1 domain; an encoded 0.5 becomes about 0.214.
  stackcolour::Vec3 linear{};
  for (size_t c = 0; c < 3; ++c) {
    const double v = std::clamp(double(srgb[c]), 0.0, 1.0);
    linear[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  }
  // Read from the inside out: linear sRGB to XYZ under D65, then adapted to D50, the white that
  // ProPhoto is defined at.
  const stackcolour::Vec3 xyz = stackcolour::Apply(stackcolour::Bradford(stackcolour::kD65, stackcolour::kD50),
                                                   stackcolour::Apply(stackcolour::kSRGBToXYZ, linear));
  const stackcolour::Vec3 p = stackcolour::Apply(stackcolour::kXYZToProPhoto, xyz);
  return {float(p[0]), float(p[1]), float(p[2])};
}

}  // namespace

// Temperature and tint units (4 develop units a slider unit) as a shift of linear ProPhoto.
std::array<float, 9> WhiteShift(float temperature, float tint) {
  constexpr double kBaseKelvin = 5000.0;
  double kelvin = kBaseKelvin, moved = 0.0;
  // MoveWhite answers through kelvin and moved. A slider at 0.5 asks for 2 develop units.
  stackcolour::MoveWhite(kBaseKelvin, 0.0, 4.0 * double(temperature), 4.0 * double(tint), kelvin, moved);
  // The render warms as the white it adapts from turns bluer.
  const stackcolour::Mat3 shift =
      stackcolour::Bradford(stackcolour::WhiteXYZ(kelvin, moved), stackcolour::WhiteXYZ(kBaseKelvin, 0.0));
  // Rightmost first: ProPhoto to XYZ, the white shift, then back to ProPhoto. Folding the three
  // into one matrix leaves ApplyRow a single 3 x 3 product per pixel.
  const stackcolour::Mat3 m =
      QVLumoraMatrix3Multiply(stackcolour::kXYZToProPhoto, QVLumoraMatrix3Multiply(shift, stackcolour::kProPhotoToXYZ));
  std::array<float, 9> out{};
  for (size_t i = 0; i < 9; ++i) out[i] = float(m[i]);
  return out;
}

namespace {

inline float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

// The view of the mask m (0..1) at a pixel of the result: grey as the display shows m, or the
// result under red at half strength where the mask holds.
inline void ShowMask(const QVStackLocalPlan& p, float m, float* px) {
  m = std::clamp(m, 0.0f, 1.0f);
  if (p.view == 1) {
    // The pixels are linear, so the mask value is raised to 2.2 to look right once encoded for
    // display: 0.5 is stored as about 0.218 and shows as roughly half grey.
    const float grey = std::pow(m, 2.2f);
    px[0] = px[1] = px[2] = grey;
    return;
  }
  for (size_t c = 0; c < 3; ++c) px[c] = px[c] * (1.0f - 0.5f * m) + p.viewRed[c] * 0.5f * m;
}
}  // namespace

bool MakePlan(const QVStackRecipe::Local& local, QVStackLocalPlan& out) {
  out = QVStackLocalPlan();
  out.opacity = std::clamp(local.opacity, 0.0f, 1.0f);
  out.view = local.view == 1 || local.view == 2 ? local.view : 0;
  if (out.view) out.viewRed = ProPhotoOfSRGB({1.0f, 0.0f, 0.0f});
  // Made before the opacity exit below, because a view shows the mask even when the adjustment
  // itself has no opacity.
  if (local.mask.active())
    out.mask =
        stackblend::MakeMaskPlan(local.mask.settings, local.mask.colour, local.mask.colourSRGB, local.mask.tolerance);
  // At no opacity the moves stay at their resting defaults; the plan is still wanted when a view
  // has to be drawn.
  if (!(out.opacity > 0.0f)) return out.view != 0;
  const float exposure = std::clamp(local.exposure, -5.0f, 5.0f);
  out.exposureGain = std::exp2(exposure);
  // A scratch recipe carrying just the six tone sliders, so the table reflects this adjustment and
  // none of the photo's own develop settings.
  QVStackRecipe tone;
  tone.contrast = Clamp1(local.contrast);
  tone.highlights = Clamp1(local.highlights);
  tone.midtones = Clamp1(local.midtones);
  tone.shadows = Clamp1(local.shadows);
  tone.whites = Clamp1(local.whites);
  tone.blacks = Clamp1(local.blacks);
  out.luminance = stacktone::MakeLuminanceTable(tone);
  const float temperature = Clamp1(local.temperature), tint = Clamp1(local.tint);
  // With both sliders at 0 the matrix step is skipped altogether, which spares the pixels the
  // rounding of a round trip through XYZ.
  out.white = temperature != 0.0f || tint != 0.0f;
  if (out.white) out.whiteShift = WhiteShift(temperature, tint);
  out.saturation = Clamp1(local.saturation);
  out.vibrance = Clamp1(local.vibrance);
  out.protectSkin = local.protectSkin;
  if (out.protectSkin)
    for (size_t i = 0; i < 9; ++i) out.toSRGB[i] = float(stackcolour::kProPhotoToSRGB[i]);
  out.purityHighlights = Clamp1(local.purityHighlights);
  out.purityShadows = Clamp1(local.purityShadows);
  out.paint = local.paint;
  out.paintMode = std::clamp(local.paintMode, 0, 2);
  if (out.paint) out.paintColour = ProPhotoOfSRGB(local.paintSRGB);
  // Skin protection is not counted as a move: it only alters how vibrance acts. A new move has to
  // be added to this test, or a plan holding it alone is reported as changing nothing.
  return out.view != 0 || out.paint || exposure != 0.0f || !out.luminance.identity || out.white ||
         out.saturation != 0.0f || out.vibrance != 0.0f || out.purityHighlights != 0.0f || out.purityShadows != 0.0f;
}

void ApplyRow(const std::vector<QVStackLocalPlan>& plans, float* pixels, int32_t n, const float* const* pixelWeights) {
  ApplyRow(plans.data(), plans.size(), pixels, n, pixelWeights);
}

// Plans run one after the other over the whole row, so each one judges its mask on the pixels the
// previous one left.
void ApplyRow(const QVStackLocalPlan* plans, size_t count, float* pixels, int32_t n, const float* const* pixelWeights) {
  for (size_t k = 0; k < count; ++k) {
    const QVStackLocalPlan& p = plans[k];
    const float* painted = pixelWeights ? pixelWeights[k] : nullptr;
    const float* s = p.whiteShift.data();
    const float paintY = LocalLuma(p.paintColour[0], p.paintColour[1], p.paintColour[2]);
    for (int32_t i = 0; i < n; ++i) {
      float* px = pixels + 3 * size_t(i);
      const float ir = px[0], ig = px[1], ib = px[2];
      const float base = painted ? painted[i] : 1.0f;
      // The mask is judged on the incoming pixel, before any move. It is kept apart from the
      // opacity so that a view shows the mask itself: at mask 1 and opacity 0.5, w is 0.5 but the
      // view draws 1.
      const float m = p.mask.active ? stackblend::MaskWeight(p.mask, ir, ig, ib, base) : base;
      const float w = p.opacity * m;
      if (!(w > 0.0f)) {
        if (p.view) ShowMask(p, m, px);
        continue;
      }
      float r = ir * p.exposureGain, g = ig * p.exposureGain, b = ib * p.exposureGain;
      // The table is read at the luminance after exposure, and one gain for the three channels
      // keeps their ratios.
      if (!p.luminance.identity) {
        const float gain = p.luminance.At(LocalLuma(r, g, b));
        r *= gain;
        g *= gain;
        b *= gain;
      }
      if (p.white) {
        const float wr = s[0] * r + s[1] * g + s[2] * b, wg = s[3] * r + s[4] * g + s[5] * b,
                    wb = s[6] * r + s[7] * g + s[8] * b;
        r = wr, g = wg, b = wb;
      }
      // Both moves scale each channel's distance from the luminance. Saturation 0.5 gives k = 1.5,
      // so a channel of 0.4 at luminance 0.2 becomes 0.5; saturation -1 gives grey.
      if (p.saturation != 0.0f || p.vibrance != 0.0f) {
        const float y = LocalLuma(r, g, b);
        float k = 1.0f + p.saturation;
        if (p.vibrance != 0.0f)
          k *= stackdevelop::VibranceGain(p.vibrance, p.protectSkin, p.toSRGB.data(), r, g, b);
        r = y + k * (r - y);
        g = y + k * (g - y);
        b = y + k * (b - y);
      }
      if (p.purityHighlights != 0.0f || p.purityShadows != 0.0f) {
        const float y = LocalLuma(r, g, b);
        const float k = stackdevelop::PurityGain(p.purityHighlights, p.purityShadows, y);
        r = y + k * (r - y);
        g = y + k * (g - y);
        b = y + k * (b - y);
      }
      if (p.paint) {
        const float y = LocalLuma(r, g, b);
        // Brings the paint to the pixel's luminance: y 0.3 with a paint of 0.6 scales by 0.5.
        // Black paint has no luminance to divide by and scales to 0.
        const float scale = paintY > 0.0f ? y / paintY : 0.0f;
        const float* c = p.paintColour.data();
        // Mode 0 discards the moves computed above; the other two depend on them through y, and
        // the last also through the pixel's colour.
        if (p.paintMode == 0) {
          r = c[0], g = c[1], b = c[2];
        } else if (p.paintMode == 1) {
          r = c[0] * scale, g = c[1] * scale, b = c[2] * scale;
        } else {
          r = 0.5f * (r + c[0] * scale), g = 0.5f * (g + c[1] * scale), b = 0.5f * (b + c[2] * scale);
        }
      }
      // Full weight stores the result directly, free of the rounding that the mix would add.
      if (w >= 1.0f) {
        px[0] = r, px[1] = g, px[2] = b;
      } else {
        px[0] = ir + w * (r - ir);
        px[1] = ig + w * (g - ig);
        px[2] = ib + w * (b - ib);
      }
      if (p.view) ShowMask(p, m, px);
    }
  }
}

}  // namespace stacklocal

// The Apply To weight of a pixel: tonal bands, hue families in CIE LCh, skin, chroma, a custom
// colour's distance, and the protections.
#include "QVStackBlendWeight.h"

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"
#include "QVStackDevelop.h"

namespace stackblend {

namespace {

// Weighs a linear ProPhoto pixel in two stages: a plan is made once per filter, then read for each
// pixel. MakeWeightPlan and MakeMaskPlan clamp the settings and convert the reference colours to
// Lab, so the pixel functions measure distances without converting those again. Weight picks one
// band by the apply type and multiplies the protections onto it, while MaskWeight shapes a value
// handed in. Both take their soft edges from Smooth, which divides by edge1 - edge0 and so needs
// two different edges.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The straight piece replaces the cube root near zero, where the root is too steep, and also takes
// negative input. Both pieces meet at e with 6/29, and t = 0 gives 16/116, which makes L come out
// as 0.
float LabF(double t) {
  constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
  return float(t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0);
}

// CIE Lab (D50) of XYZ (D50).
std::array<float, 3> Lab(const stackcolour::Vec3& xyz) {
  const float fx = LabF(xyz[0] / stackcolour::kD50[0]), fy = LabF(xyz[1]), fz = LabF(xyz[2] / stackcolour::kD50[2]);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

std::array<float, 3> LabOfProPhoto(float r, float g, float b) {
  return Lab(stackcolour::Apply(stackcolour::kProPhotoToXYZ, {double(r), double(g), double(b)}));
}

// Linear sRGB (D65) to XYZ adapted to D50.
stackcolour::Mat3 SRGBToXYZ50() {
  return QVLumoraMatrix3Multiply(stackcolour::Bradford(stackcolour::kD65, stackcolour::kD50), stackcolour::kSRGBToXYZ);
}

double Linearise(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

std::array<float, 3> LabOfSRGB(const std::array<float, 3>& encoded) {
  static const stackcolour::Mat3 m = SRGBToXYZ50();
  return Lab(stackcolour::Apply(m, {Linearise(encoded[0]), Linearise(encoded[1]), Linearise(encoded[2])}));
}

// Wraps atan2's negative half, so -30 becomes 330. An exact grey has no direction and gets 0,
// hence the chroma factor wherever a hue decides the weight.
float HueOf(const std::array<float, 3>& lab) {
  const float h = std::atan2(lab[2], lab[1]) * float(180.0 / M_PI);
  return h < 0.0f ? h + 360.0f : h;
}

// Takes the shorter way round the circle: 350 and 10 differ by 340, which becomes 20. Both hues
// must already lie in 0..360.
float HueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return d > 180.0f ? 360.0f - d : d;
}

// The families' centres: the LCh hues of the sRGB primaries and secondaries, in the order of
// the Apply To entries from "Reds".
const std::array<float, 6>& FamilyHues() {
  static const std::array<float, 6> hues = [] {
    const std::array<std::array<float, 3>, 6> colours = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}}};
    std::array<float, 6> out{};
    for (size_t i = 0; i < 6; ++i) out[i] = HueOf(LabOfSRGB(colours[i]));
    return out;
  }();
  return hues;
}

float Chroma(const std::array<float, 3>& lab) { return std::hypot(lab[1], lab[2]); }

}  // namespace

bool WeightPlan::whole() const {
  return applyType == kApplyAll && protectHighlights <= 0.0f && protectShadows <= 0.0f && protectSkin <= 0.0f;
}

WeightPlan MakeWeightPlan(int32_t applyType, float range, int32_t protectHighlights, int32_t protectShadows,
                          float protectSkin, const std::array<float, 3>& customSRGB) {
  WeightPlan plan;
  // A type past the end becomes the custom colour, a negative one becomes All.
  plan.applyType = std::clamp(applyType, 0, 13);
  // The finite test comes first because std::clamp lets a NaN through.
  plan.range = std::clamp(std::isfinite(range) ? range : 0.5f, 0.0f, 1.0f);
  plan.protectHighlights = float(std::clamp(protectHighlights, 0, 100)) / 100.0f;
  plan.protectShadows = float(std::clamp(protectShadows, 0, 100)) / 100.0f;
  plan.protectSkin = std::clamp(std::isfinite(protectSkin) ? protectSkin : 0.0f, 0.0f, 1.0f);
  std::array<float, 3> c{};
  for (size_t i = 0; i < 3; ++i) c[i] = std::clamp(std::isfinite(customSRGB[i]) ? customSRGB[i] : 0.0f, 0.0f, 1.0f);
  plan.customLab = LabOfSRGB(c);
  // Reads from the inside out: ProPhoto to XYZ at D50, adapted to D65, then through the inverse of
  // the sRGB matrix.
  const stackcolour::Mat3 m = QVLumoraMatrix3Multiply(
      [] {
        stackcolour::Mat3 inverse{};
        QVLumoraMatrix3Invert(stackcolour::kSRGBToXYZ, &inverse);
        return inverse;
      }(),
      QVLumoraMatrix3Multiply(stackcolour::Bradford(stackcolour::kD50, stackcolour::kD65),
                              stackcolour::kProPhotoToXYZ));
  for (size_t i = 0; i < 9; ++i) plan.toSRGB[i] = float(m[i]);
  return plan;
}

float Weight(const WeightPlan& plan, float r, float g, float b) {
  if (plan.whole()) return 1.0f;
  const float luminance = std::max(0.0f, stackcolour::kLumaR * r + stackcolour::kLumaG * g + stackcolour::kLumaB * b);
  // Luminance above 1 counts as white, so overbright pixels stay in the highlight band.
  const float display = std::pow(std::min(luminance, 1.0f), 1.0f / 2.2f);
  // Runs from 0.05 to 0.25. At range 0.5 it is 0.15, so highlights fade in between 0.60 and 0.75.
  const float soft = 0.05f + 0.2f * plan.range;
  float w = 1.0f;
  const int32_t type = plan.applyType;
  if (type == kApplyHighlights) {
    w = Smooth(0.75f - soft, 0.75f, display);
  } else if (type == kApplyShadows) {
    w = 1.0f - Smooth(0.25f, 0.25f + soft, display);
  } else if (type == kApplyMidtones) {
    // Full weight from 0.4 to 0.6. At range 0.5 it falls to nothing at 0.25 and 0.75.
    w = 1.0f - Smooth(0.1f, 0.1f + soft, std::fabs(display - 0.5f));
  } else if (type >= kApplyReds) {
    const std::array<float, 3> lab = LabOfProPhoto(r, g, b);
    const float chroma = Chroma(lab);
    if (type <= kApplyYellows) {
      const std::array<float, 6>& hues = FamilyHues();
      const size_t family = size_t(type - kApplyReds);
      const float hue = HueOf(lab), own = HueDistance(hue, hues[family]);
      // Nearer the family's centre than any other's, with a soft edge across the boundary.
      float nearestOther = 360.0f;
      for (size_t i = 0; i < 6; ++i)
        if (i != family) nearestOther = std::min(nearestOther, HueDistance(hue, hues[i]));
      const float edge = 4.0f + 8.0f * plan.range;
      // On the boundary between two families the distances are equal and the first factor is 0.5,
      // so the two share the pixel evenly. The second factor removes near-greys, whose hue is
      // unstable.
      w = Smooth(-edge, edge, nearestOther - own) * Smooth(4.0f, 12.0f, chroma);
    } else if (type == kApplyFleshColors) {
      w = stackdevelop::SkinWeight(plan.toSRGB.data(), r, g, b) * Smooth(4.0f, 12.0f, chroma);
    } else if (type == kApplyVividColors) {
      // A wider range admits paler colours: the ramp is 50..70 at range 0 and 20..40 at range 1.
      const float from = 50.0f - 30.0f * plan.range;
      w = Smooth(from, from + 20.0f, chroma);
    } else if (type == kApplyNeutrals) {
      // At range 0.5 this is 16: full weight up to chroma 8, none from 16.
      const float to = 6.0f + 20.0f * plan.range;
      w = 1.0f - Smooth(to * 0.5f, to, chroma);
    } else {
      // Only the custom colour is left here, as the plan's type stops at 13. At range 0.5 the
      // reach is 30, with full weight within a distance of 15.
      const float distance = std::sqrt((lab[0] - plan.customLab[0]) * (lab[0] - plan.customLab[0]) +
                                       (lab[1] - plan.customLab[1]) * (lab[1] - plan.customLab[1]) +
                                       (lab[2] - plan.customLab[2]) * (lab[2] - plan.customLab[2]));
      const float reach = 10.0f + 40.0f * plan.range;
      w = 1.0f - Smooth(reach * 0.5f, reach, distance);
    }
  }
  // The protections multiply, so they can only lower the band's weight, and they also act on All,
  // which arrives here with w = 1. An amount of 0.5 halves the weight of a pixel at display 0.9 or
  // above.
  if (plan.protectHighlights > 0.0f) w *= 1.0f - plan.protectHighlights * Smooth(0.6f, 0.9f, display);
  if (plan.protectShadows > 0.0f) w *= 1.0f - plan.protectShadows * (1.0f - Smooth(0.1f, 0.4f, display));
  if (plan.protectSkin > 0.0f) w *= 1.0f - plan.protectSkin * stackdevelop::SkinWeight(plan.toSRGB.data(), r, g, b);
  return std::clamp(w, 0.0f, 1.0f);
}

MaskPlan MakeMaskPlan(const QVEffectsMaskSettings& settings, bool colour, const std::array<float, 3>& colourSRGB,
                      int32_t tolerance) {
  MaskPlan plan;
  plan.invert = settings.invert;
  plan.colour = colour;
  plan.colourLab = LabOfSRGB(colourSRGB);
  // The lower bound of 1 keeps the two edges of the distance ramp apart in MaskWeight.
  plan.reach = float(std::clamp(tolerance, 1, 100));
  // The window holds where the colour range does (a mask with no luminosity of its own).
  plan.tone = QVEffectsMaskTone(settings, colour);
  // Any setting that can change the base value must be counted here, because MaskWeight returns
  // the base as it is when this is false.
  plan.active = colour || settings.invert || plan.tone.levels || plan.tone.window || plan.tone.density < 1.0f;
  return plan;
}

float MaskWeight(const MaskPlan& plan, float r, float g, float b, float base) {
  if (!plan.active) return base;
  float m = base;
  if (plan.colour) {
    const std::array<float, 3> lab = LabOfProPhoto(r, g, b);
    const float distance = std::sqrt((lab[0] - plan.colourLab[0]) * (lab[0] - plan.colourLab[0]) +
                                     (lab[1] - plan.colourLab[1]) * (lab[1] - plan.colourLab[1]) +
                                     (lab[2] - plan.colourLab[2]) * (lab[2] - plan.colourLab[2]));
    m *= 1.0f - Smooth(plan.reach * 0.5f, plan.reach, distance);
  }
  // Comes after the colour range and before the tone steps: with base 1, a pixel far from the
  // colour goes from 0 to 1 here, and levels, window and density then act on that 1.
  if (plan.invert) m = 1.0f - m;
  const float luminance = std::max(0.0f, stackcolour::kLumaR * r + stackcolour::kLumaG * g + stackcolour::kLumaB * b);
  const float display = std::pow(std::min(luminance, 1.0f), 1.0f / 2.2f);
  return std::clamp(plan.tone.apply(m, display), 0.0f, 1.0f);
}

}  // namespace stackblend

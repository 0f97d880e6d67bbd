// The split toning's colours and tints: a hue's or an sRGB colour carried into the develop's
// linear ProPhoto, and scaled to unit luminance for its tint.
#include "QVStackSplitTone.h"

#include <algorithm>
#include <cmath>

namespace stacksplittone {

stackcolour::Vec3 HueColour(float hueDegrees) {
  // fmod keeps the sign, so -30 becomes 330 two lines down; an infinite or NaN hue yields NaN and
  // falls back to 0, red.
  double h = std::fmod(double(hueDegrees), 360.0);
  if (!std::isfinite(h)) h = 0;
  if (h < 0) h += 360.0;
  const double s = h / 60.0, f = s - std::floor(s);
  // For 90 degrees s = 1.5 and f = 0.5, giving (0.5, 1, 0). A tiny negative hue can round to
  // exactly 360 when wrapped; % 6 brings it back to red.
  switch (int(s) % 6) {
    case 0: return {1, f, 0};
    case 1: return {1 - f, 1, 0};
    case 2: return {0, 1, f};
    case 3: return {0, 1 - f, 1};
    case 4: return {f, 0, 1};
    default: return {1, 0, 1 - f};
  }
}

std::array<float, 3> Tint(float hueDegrees) { return TintOfColour(HueColour(hueDegrees)); }

namespace {
stackcolour::Vec3 ProPhotoOf(stackcolour::Vec3 rgb) {
  // Finiteness is tested first because clamp would pass a NaN through.
  for (double& v : rgb) v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
  for (double& v : rgb) v = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  // The inner step gives XYZ under D65; Bradford then adapts it to ProPhoto's D50, keeping sRGB
  // white neutral.
  const stackcolour::Vec3 xyz =
      stackcolour::Apply(stackcolour::Bradford(stackcolour::kD65, stackcolour::kD50),
                         stackcolour::Apply(stackcolour::kSRGBToXYZ, rgb));
  return stackcolour::Apply(stackcolour::kXYZToProPhoto, xyz);
}
}  // namespace

std::array<float, 3> LinearColour(stackcolour::Vec3 rgb) {
  const stackcolour::Vec3 pro = ProPhotoOf(rgb);
  return {float(pro[0]), float(pro[1]), float(pro[2])};
}

std::array<float, 3> TintOfColour(stackcolour::Vec3 rgb) {
  const stackcolour::Vec3 pro = ProPhotoOf(rgb);
  const double y = stackcolour::kLumaR * pro[0] + stackcolour::kLumaG * pro[1] + stackcolour::kLumaB * pro[2];
  // Avoids dividing by almost nothing; a tint of 1 makes mode 0's t - 1 zero.
  if (!(y > 1e-6)) return {1, 1, 1};
  return {float(pro[0] / y), float(pro[1] / y), float(pro[2] / y)};
}

}  // namespace stacksplittone

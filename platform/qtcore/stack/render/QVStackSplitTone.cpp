// The split toning's tints: a hue's colour carried from sRGB into the develop's linear ProPhoto
// and scaled to unit luminance.
#include "QVStackSplitTone.h"

#include <algorithm>
#include <cmath>

namespace stacksplittone {

std::array<float, 3> Tint(float hueDegrees) {
  double h = std::fmod(double(hueDegrees), 360.0);
  if (!std::isfinite(h)) h = 0;
  if (h < 0) h += 360.0;
  const double s = h / 60.0, f = s - std::floor(s);
  stackcolour::Vec3 rgb{};
  switch (int(s) % 6) {
    case 0: rgb = {1, f, 0}; break;
    case 1: rgb = {1 - f, 1, 0}; break;
    case 2: rgb = {0, 1, f}; break;
    case 3: rgb = {0, 1 - f, 1}; break;
    case 4: rgb = {f, 0, 1}; break;
    default: rgb = {1, 0, 1 - f}; break;
  }
  return TintOfColour(rgb);
}

std::array<float, 3> TintOfColour(stackcolour::Vec3 rgb) {
  for (double& v : rgb) v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
  for (double& v : rgb) v = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  const stackcolour::Vec3 xyz =
      stackcolour::Apply(stackcolour::Bradford(stackcolour::kD65, stackcolour::kD50),
                         stackcolour::Apply(stackcolour::kSRGBToXYZ, rgb));
  const stackcolour::Vec3 pro = stackcolour::Apply(stackcolour::kXYZToProPhoto, xyz);
  const double y = stackcolour::kLumaR * pro[0] + stackcolour::kLumaG * pro[1] + stackcolour::kLumaB * pro[2];
  if (!(y > 1e-6)) return {1, 1, 1};
  return {float(pro[0] / y), float(pro[1] / y), float(pro[2] / y)};
}

}  // namespace stacksplittone

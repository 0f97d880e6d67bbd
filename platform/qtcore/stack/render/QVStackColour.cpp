// Locus, temperature and adaptation formulas of the develop's white balance.
#include "QVStackColour.h"

#include <algorithm>
#include <cmath>

namespace stackcolour {

// The rows sum to 0.96422, 1 and 0.82521, the D50 white, so equal ProPhoto channels are neutral at
// D50.
const Mat3 kProPhotoToXYZ = {0.7976749, 0.1351917, 0.0313534, 0.2880402, 0.7118741, 0.0000857,
                             0.0,       0.0,       0.8252100};
// Constants of one source file are initialised in the order they are defined, so each matrix must
// stay below those it is computed from.
const Mat3 kXYZToProPhoto = [] {
  Mat3 inverse{};
  QVLumoraMatrix3Invert(kProPhotoToXYZ, &inverse);
  return inverse;
}();
const Mat3 kSRGBToXYZ = {0.412453, 0.357580, 0.180423, 0.212671, 0.715160, 0.072169, 0.019334, 0.119193, 0.950227};

// Read from right to left: ProPhoto to XYZ at D50, adaptation to D65, then XYZ to linear sRGB.
const Mat3 kProPhotoToSRGB = [] {
  Mat3 fromXYZ{};
  QVLumoraMatrix3Invert(kSRGBToXYZ, &fromXYZ);
  return QVLumoraMatrix3Multiply(fromXYZ, QVLumoraMatrix3Multiply(Bradford(kD50, kD65), kProPhotoToXYZ));
}();
// Inverting the finished matrix, instead of composing the way back separately, makes a round trip
// cancel up to rounding.
const Mat3 kSRGBToProPhoto = [] {
  Mat3 inverse{};
  QVLumoraMatrix3Invert(kProPhotoToSRGB, &inverse);
  return inverse;
}();

namespace {
constexpr double kDaylightFrom = 4000.0;

// A chromaticity in the CIE 1960 diagram, where distances from the locus and the tint are
// measured.
struct UV {
  double u, v;
};

// For x = 0.3127, y = 0.3290 the divisor is 6.3226, giving u = 0.1978 and v = 0.3122. XYOfUV
// undoes this.
UV UVOfXY(double x, double y) {
  const double d = -2.0 * x + 12.0 * y + 3.0;
  return {4.0 * x / d, 6.0 * y / d};
}

void XYOfUV(const UV& uv, double& x, double& y) {
  const double d = 2.0 * uv.u - 8.0 * uv.v + 4.0;
  x = 3.0 * uv.u / d;
  y = 2.0 * uv.v / d;
}

// CIE daylight at and above 4000 K (the 25000 K formula carried on above it); below, the
// Planckian locus (Kim et al.'s cubic fits).
void LocusXY(double t, double& x, double& y) {
  if (t >= kDaylightFrom) {
    // The fits are polynomials in 1000 / t, so 5000 K enters as 0.2.
    const double t1 = 1e3 / t, t2 = t1 * t1, t3 = t2 * t1;
    x = t <= 7000.0 ? -4.6070 * t3 + 2.9678 * t2 + 0.09911 * t1 + 0.244063
                    : -2.0064 * t3 + 1.9018 * t2 + 0.24748 * t1 + 0.237040;
    y = -3.0 * x * x + 2.870 * x - 0.275;
    return;
  }
  const double t1 = 1e3 / t, t2 = t1 * t1, t3 = t2 * t1;
  x = t <= 4000.0 ? -0.2661239 * t3 - 0.2343589 * t2 + 0.8776956 * t1 + 0.179910
                  : -3.0258469 * t3 + 2.1070379 * t2 + 0.2226347 * t1 + 0.240390;
  const double x2 = x * x, x3 = x2 * x;
  y = t <= 2222.0 ? -1.1063814 * x3 - 1.34811020 * x2 + 2.18555832 * x - 0.20219683
                  : -0.9549476 * x3 - 1.37418593 * x2 + 2.09137015 * x - 0.16748867;
}

UV LocusUV(double t) {
  double x, y;
  LocusXY(t, x, y);
  return UVOfXY(x, y);
}

// The unit normal of the locus at t in uv, pointing away from magenta (towards +v), from the
// tangent over a small mired step on the same branch.
UV LocusNormal(double t) {
  const double mired = 1e6 / t, step = 0.5;
  double a = 1e6 / (mired + step), b = 1e6 / (mired - step);
  // These two limits keep both sample points on t's side of 4000 K. Across it the locus jumps, and
  // the difference would measure the jump instead of the tangent.
  if (t >= kDaylightFrom) a = std::max(a, kDaylightFrom);
  if (t < kDaylightFrom) b = std::min(b, kDaylightFrom - 1e-6);
  const UV p = LocusUV(a), q = LocusUV(b);
  double du = q.u - p.u, dv = q.v - p.v;
  const double length = std::hypot(du, dv);
  du /= length;
  dv /= length;
  // The tangent turned by a quarter; the sign is then chosen by v, so a positive tint means the
  // same direction at each temperature.
  UV n{-dv, du};
  if (n.v < 0) n = {-n.u, -n.v};
  return n;
}

double ClampKelvin(double t) { return std::clamp(t, kKelvinMin, kKelvinMax); }
}  // namespace

Vec3 Apply(const Mat3& m, const Vec3& v) {
  return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
          m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

Mat3 Diagonal(const Vec3& d) { return {d[0], 0, 0, 0, d[1], 0, 0, 0, d[2]}; }

Mat3 Bradford(const Vec3& from, const Vec3& to) {
  // Being local to the function, this matrix is ready even when Bradford is called while the
  // constants above are initialised.
  static const Mat3 kCone = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
  Mat3 inverse{};
  QVLumoraMatrix3Invert(kCone, &inverse);
  const Vec3 a = Apply(kCone, from), b = Apply(kCone, to);
  // Scaling each cone response by the ratio of the two whites takes the white from exactly onto
  // to, up to rounding.
  const Mat3 scale = Diagonal({b[0] / a[0], b[1] / a[1], b[2] / a[2]});
  return QVLumoraMatrix3Multiply(inverse, QVLumoraMatrix3Multiply(scale, kCone));
}

Vec3 XYZFromXY(double x, double y) {
  // The negated test also catches NaN; D50 stands in, as there is no luminance to divide by.
  if (!(y > 0)) return kD50;
  return {x / y, 1.0, (1.0 - x - y) / y};
}

Vec3 WhiteXYZ(double kelvin, double tint) {
  const double t = ClampKelvin(kelvin);
  const UV p = LocusUV(t), n = LocusNormal(t);
  // Steps off the locus along its normal, so tint 0 is on the locus and a positive tint moves away
  // from magenta. The tint is not limited here.
  const UV w{p.u + n.u * tint * kUVPerTint, p.v + n.v * tint * kUVPerTint};
  double x, y;
  XYOfUV(w, x, y);
  return XYZFromXY(x, y);
}

bool KelvinOf(const Vec3& xyz, double& kelvin, double& tint) {
  const double sum = xyz[0] + xyz[1] + xyz[2];
  // On false, kelvin and tint are left unwritten, so the caller must check the result.
  if (!(sum > 0) || !std::isfinite(sum)) return false;
  const UV w = UVOfXY(xyz[0] / sum, xyz[1] / sum);
  // The nearest locus point by mired: a coarse scan, then a golden-section refinement on each
  // side of the best sample (the locus has a step at 4000 K, so each branch is refined alone).
  auto distance = [&](double mired) {
    const UV p = LocusUV(1e6 / mired);
    return std::hypot(w.u - p.u, w.v - p.v);
  };
  const double lo = 1e6 / kKelvinMax, hi = 1e6 / kKelvinMin, split = 1e6 / kDaylightFrom;
  double best = lo, bestDistance = distance(lo);
  // A scan over the whole locus comes first because golden-section search finds a local minimum
  // and needs a window around the right one.
  for (double m = lo; m <= hi; m += 2.0) {
    const double d = distance(m);
    if (d < bestDistance) best = m, bestDistance = d;
  }
  double a = std::max(lo, best - 2.0), b = std::min(hi, best + 2.0);
  // 4000 K is 250 mired and belongs to the daylight branch, which has the lower mireds. A best
  // sample of 249 is thus refined within 247..250 and not up to 251.
  if (best <= split) b = std::min(b, split);
  if (best > split) a = std::max(a, split + 1e-9);
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  // Each round keeps about 0.618 of the window, so 60 rounds shrink 4 mired to around 1e-12.
  for (int i = 0; i < 60; ++i) {
    const double c = b - g * (b - a), d = a + g * (b - a);
    if (distance(c) < distance(d))
      b = d;
    else
      a = c;
  }
  const double mired = (a + b) / 2.0;
  kelvin = 1e6 / mired;
  const UV p = LocusUV(kelvin), n = LocusNormal(kelvin);
  // The offset from the locus projected on the same normal and divided by the same scale that
  // WhiteXYZ uses, so the two functions undo each other within the kelvin limits.
  tint = ((w.u - p.u) * n.u + (w.v - p.v) * n.v) / kUVPerTint;
  return true;
}

void MoveWhite(double kelvin, double tint, double temperatureUnits, double tintUnits, double& outKelvin,
               double& outTint) {
  // Temperature moves in mired because equal mired steps look about equally large at warm and cool
  // whites, unlike equal kelvin steps.
  const double mired = 1e6 / ClampKelvin(kelvin) - temperatureUnits * kMiredPerTempUnit;
  // The floor on the mired comes before the division: a large move could bring it to zero or
  // below, as 100 - 120 = -20, which would turn into a negative kelvin and clamp to the wrong end.
  outKelvin = ClampKelvin(1e6 / std::max(mired, 1e6 / kKelvinMax));
  outTint = tint + tintUnits * kTintPerTintUnit;
}

}  // namespace stackcolour

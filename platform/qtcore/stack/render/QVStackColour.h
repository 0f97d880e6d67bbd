// The colour science of the develop: the white of a temperature and tint (the daylight locus
// from 4000 K, the Planckian below), its inverse, Bradford adaptation and the ProPhoto matrices.
#pragma once

#include <array>

#include "QVLumoraMatrix3.h"

namespace stackcolour {

using Vec3 = std::array<double, 3>;
using Mat3 = QVLumoraMatrix3;

// Kelvin keys' range (the model's "RAWDecodeTempKelvinKey" minimum and maximum) and the relative
// steps: one unit of "ColorEnhancerTemp" moves the white by 25 mired, one of "ColorEnhancerTint"
// by 25 tint units; a tint unit is 1/3000 of a CIE 1960 uv distance across the locus.
constexpr double kKelvinMin = 2000.0;
constexpr double kKelvinMax = 50000.0;
constexpr double kMiredPerTempUnit = 25.0;
constexpr double kTintPerTintUnit = 25.0;
constexpr double kUVPerTint = 1.0 / 3000.0;

// White points (Y = 1).
constexpr Vec3 kD50 = {0.9642, 1.0, 0.8249};
constexpr Vec3 kD65 = {0.95047, 1.0, 1.08883};
// Linear ProPhoto (ROMM primaries, D50) to XYZ and back; linear sRGB (D65) to XYZ.
extern const Mat3 kProPhotoToXYZ;
extern const Mat3 kXYZToProPhoto;
extern const Mat3 kSRGBToXYZ;
// Linear ProPhoto to linear sRGB (D50 to D65 by Bradford), and back: the effects that work on
// display primaries (the channel mixer, colour tables) take the photo there and back.
extern const Mat3 kProPhotoToSRGB;
extern const Mat3 kSRGBToProPhoto;
// Luminance weights of linear ProPhoto (its matrix's middle row).
constexpr float kLumaR = 0.2880402f, kLumaG = 0.7118741f, kLumaB = 0.0000857f;

Vec3 Apply(const Mat3& m, const Vec3& v);
Mat3 Diagonal(const Vec3& d);
// Bradford adaptation from one white (XYZ) to another.
Mat3 Bradford(const Vec3& from, const Vec3& to);
// XYZ of chromaticity x, y at Y = 1 (y of 0 gives the D50 white).
Vec3 XYZFromXY(double x, double y);
// The white of a temperature (clamped to 2000..50000 K) and tint: on the locus at tint 0,
// tint units across it (positive: towards green, which renders more magenta), as XYZ at Y = 1.
Vec3 WhiteXYZ(double kelvin, double tint);
// The temperature and tint whose white has the chromaticity of xyz (the nearest locus point);
// a white outside the range gives the nearest end. False for a white without chromaticity.
bool KelvinOf(const Vec3& xyz, double& kelvin, double& tint);
// A relative move from a white's temperature and tint: temperature units in mired (positive:
// a bluer white, a warmer render), tint units across the locus.
void MoveWhite(double kelvin, double tint, double temperatureUnits, double tintUnits, double& outKelvin,
               double& outTint);

}  // namespace stackcolour

// The crop's unit conversions: sides between pixels and the bar's units, the resolution between
// its two units, and a resolution change that keeps a locked size's length.
#include "HMCropUnits.h"

#include <cmath>

namespace {
// Inches per centimetre and per millimetre, and centimetres per inch.
constexpr float kCropInchesPerCentimetre = 0.39370078f;
constexpr float kCropInchesPerMillimetre = 0.039370079f;
constexpr float kCropCentimetresPerInch = 2.54f;
}  // namespace

void HMCropUnits::setDimensionUnits(int units) {
  switch (units) {
    case kKTZCropUnitsInches:
    case kKTZCropUnitsCentimeters:
    case kKTZCropUnitsMillimeters:
    case kKTZCropUnitsPercent:
      fUnits = units;
      break;
    default:
      fUnits = kKTZCropUnitsPixels;
  }
}

// At 300 pixels per inch, 600 pixels give 2 inches, 5.08 centimetres or 50.8 millimetres. Percent
// of a photo side that is not above 0 gives 0 instead of dividing by it.
float HMCropUnits::toUnits(float pixels, float base) const {
  const float r = float(fResolution);
  switch (fUnits) {
    case kKTZCropUnitsInches:
      return pixels / r;
    case kKTZCropUnitsCentimeters:
      return pixels / (r * kCropInchesPerCentimetre);
    case kKTZCropUnitsMillimeters:
      return pixels / (r * kCropInchesPerMillimetre);
    case kKTZCropUnitsPercent:
      return base > 0.0f ? pixels / base * 100.0f : 0.0f;
    default:
      // Whole pixels are shown by cutting, not rounding: 3.7 shows as 3 unless the sizes are of a
      // ratio.
      return fRatio ? pixels : std::trunc(pixels);
  }
}

float HMCropUnits::fromUnits(float value, float base) const {
  const float r = float(fResolution);
  switch (fUnits) {
    case kKTZCropUnitsInches:
      return value * r;
    case kKTZCropUnitsCentimeters:
      return value * r * kCropInchesPerCentimetre;
    case kKTZCropUnitsMillimeters:
      return value * r * kCropInchesPerMillimetre;
    case kKTZCropUnitsPercent:
      return value * base / 100.0f;
    default:
      return value;
  }
}

float HMCropUnits::toResolutionUnits(float perInch) const {
  return fResolutionUnits == kPerCentimetre ? perInch / kCropCentimetresPerInch : perInch;
}

float HMCropUnits::fromResolutionUnits(float value) const {
  return fResolutionUnits == kPerCentimetre ? value * kCropCentimetresPerInch : value;
}

bool HMCropUnits::setResolution(float value, QSizeF* lockSize) {
  if (!std::isfinite(value) || !(value > 0.0f)) return false;
  // The resolution is held as a whole number per inch, so the fraction is cut after conversion and
  // before the range check: 0.9 per inch becomes 0 and is refused.
  const float perInch = std::trunc(fromResolutionUnits(value));
  if (!(perInch >= 1.0f) || perInch > float(kLargestResolution)) return false;
  // Taken before fResolution is overwritten. From 300 to 150 the factor is 0.5, and a locked 601
  // by 400 becomes 301 by 200, since adding 0.5 before the cut rounds 300.5 up.
  const double factor = double(perInch) / double(fResolution);
  fResolution = int(perInch);
  if (lockSize)
    *lockSize = QSizeF(std::trunc(lockSize->width() * factor + 0.5), std::trunc(lockSize->height() * factor + 0.5));
  return true;
}

bool HMCropUnits::acceptsSide(float value, float base) const {
  if (!std::isfinite(value) || !(value > 0.0f)) return false;
  const float pixels = fromUnits(value, base);
  // Checked in pixels whatever the units are: 50 percent of 4000 is 2000 and passes, while any
  // percent of a base of 0 is 0 and fails.
  return std::isfinite(pixels) && pixels >= 1.0f && pixels <= kLargestSide;
}

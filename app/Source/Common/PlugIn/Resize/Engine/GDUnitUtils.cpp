// Unit conversions of the resize engine: physical lengths directly, pixels through the resolution
// per unit, percent through the reference length, and percent to a physical unit through pixels.
#include "GDUnitUtils.h"

namespace {
// These units reach pixels only through a resolution; percent goes through the reference length
// instead.
bool Physical(DimUnits u) { return u == kDimInches || u == kDimCentimetres || u == kDimMillimetres; }
}  // namespace

// Equal units pass straight through, none included, while none paired with a real unit fails and
// leaves out untouched. 300 per inch times 0.3937 gives about 118.11 per centimetre.
bool GDUnitUtils::convertResolutionUnits(double resolution, QVDensityUnits from, double& out, QVDensityUnits to) {
  if (from == to) {
    out = resolution;
    return true;
  }
  if (from == kQVDensityPerInch && to == kQVDensityPerCentimetre) {
    out = resolution * kPerInchToPerCentimetre;
    return true;
  }
  if (from == kQVDensityPerCentimetre && to == kQVDensityPerInch) {
    out = resolution * kInchToCentimetre;
    return true;
  }
  return false;
}

// Rescales pixels per inch or per centimetre to pixels per the unit asked for: 300 per inch is 300
// / 2.54 = 118.11 per centimetre and 11.811 per millimetre. With no density unit the number comes
// back unchanged, so convertUnits checks the density before it relies on this.
double GDUnitUtils::convertResolutionForDimUnits(double resolution, QVDensityUnits units, DimUnits dimension) {
  const bool perInch = units == kQVDensityPerInch, perCm = units == kQVDensityPerCentimetre;
  switch (dimension) {
    case kDimInches:
      return perCm ? resolution / kPerInchToPerCentimetre : resolution;
    case kDimCentimetres:
      return perInch ? resolution / kInchToCentimetre : resolution;
    case kDimMillimetres:
      return perInch ? resolution / kInchToCentimetre / 10.0 : perCm ? resolution / 10.0 : resolution;
    default:
      return resolution;
  }
}

// Only the two mixed pairs need a factor. Pixels and percent have no physical length, so they
// return the resolution as it came.
double GDUnitUtils::convertResolutionForDimUnits(double resolution, QVDensityUnits units, TileUnits dimension) {
  if (dimension == kTileInches && units == kQVDensityPerCentimetre) return resolution * kInchToCentimetre;
  if (dimension == kTileCentimetres && units == kQVDensityPerInch) return resolution * kPerInchToPerCentimetre;
  return resolution;
}

bool GDUnitUtils::convertUnits(double resolution, QVDensityUnits density, double reference, double value, DimUnits from,
                               double& out, DimUnits to) {
  // Unit 7, the unknown one, is refused here even when both sides are 7, because this test comes
  // before the equality test.
  if (from < 0 || to < 0 || from > 6 || to > 6) return false;
  if (from == to) {
    out = value;
    return true;
  }
  // Coming after the equality test, this refuses the reserved units only when they are paired with
  // another unit; 5 to 5 has already copied its value.
  if (from == kDimReserved5 || from == kDimReserved6 || to == kDimReserved5 || to == kDimReserved6) return false;
  // The two factors are multiplied in turn, so inches to millimetres is 10 times 2.54, and 2
  // inches give 50.8.
  struct Direct {
    DimUnits from, to;
    double factor, then;
  };
  static constexpr Direct kDirect[] = {{kDimMillimetres, kDimCentimetres, 0.1, 1.0},
                                       {kDimCentimetres, kDimMillimetres, 10.0, 1.0},
                                       {kDimInches, kDimCentimetres, kInchToCentimetre, 1.0},
                                       {kDimCentimetres, kDimInches, kPerInchToPerCentimetre, 1.0},
                                       {kDimInches, kDimMillimetres, 10.0, kInchToCentimetre},
                                       {kDimMillimetres, kDimInches, kPerInchToPerCentimetre, 0.1}};
  // Physical pairs are settled before any resolution or reference is looked at, so they convert
  // even when both are zero.
  for (const Direct& d : kDirect)
    if (d.from == from && d.to == to) {
      out = value * d.factor * d.then;
      return true;
    }
  if (from == kDimPixels && to == kDimPercent) {
    // Written as a negated comparison so that NaN fails along with zero and negative lengths. With
    // a reference of 4000, 3000 pixels are 75 percent.
    if (!(reference > 0)) return false;
    out = value * 100.0 / reference;
    return true;
  }
  if (from == kDimPercent && to == kDimPixels) {
    if (!(reference > 0)) return false;
    out = reference * value / 100.0;
    return true;
  }
  const bool resolved = density != kQVDensityNone && resolution > 0;
  if (from == kDimPixels && Physical(to)) {
    if (!resolved) return false;
    // 3000 pixels at 300 per inch are 10 inches; the branch below multiplies by the same figure to
    // come back.
    out = value / convertResolutionForDimUnits(resolution, density, to);
    return true;
  }
  if (Physical(from) && to == kDimPixels) {
    if (!resolved) return false;
    out = value * convertResolutionForDimUnits(resolution, density, from);
    return true;
  }
  // Only percent paired with a physical unit gets here. Both halves have pixels on one side and
  // end in a branch above, so the recursion is one level deep. It needs a resolution and a
  // positive reference: 50 percent of 6000 is 3000 pixels, or 10 inches at 300 per inch. The local
  // keeps out untouched if the first half fails.
  double pixels = 0;
  if (!convertUnits(resolution, density, reference, value, from, pixels, kDimPixels)) return false;
  return convertUnits(resolution, density, reference, pixels, kDimPixels, out, to);
}

bool GDUnitUtils::convertUnits(double resolution, QVDensityUnits density, double reference, double value,
                               TileUnits from, double& out, TileUnits to) {
  if (from < 0 || to < 0 || from > 3 || to > 3) return false;
  if (from == to) {
    out = value;
    return true;
  }
  if (from == kTileInches && to == kTileCentimetres) {
    out = value * kInchToCentimetre;
    return true;
  }
  if (from == kTileCentimetres && to == kTileInches) {
    out = value * kPerInchToPerCentimetre;
    return true;
  }
  if ((from == kTilePixels && to == kTilePercent) || (from == kTilePercent && to == kTilePixels)) {
    if (!(reference > 0)) return false;
    out = from == kTilePixels ? value * 100.0 / reference : reference * value / 100.0;
    return true;
  }
  const bool resolved = density != kQVDensityNone && resolution > 0;
  // Pixels with percent was handled above, so the other unit here is inches or centimetres.
  if (from == kTilePixels || to == kTilePixels) {
    if (!resolved) return false;
    const TileUnits physical = from == kTilePixels ? to : from;
    const double perUnit = convertResolutionForDimUnits(resolution, density, physical);
    out = from == kTilePixels ? value / perUnit : value * perUnit;
    return true;
  }
  // What remains is percent with inches or centimetres, taken through pixels as for the output
  // sizes.
  double pixels = 0;
  if (!convertUnits(resolution, density, reference, value, from, pixels, kTilePixels)) return false;
  return convertUnits(resolution, density, reference, pixels, kTilePixels, out, to);
}

DimUnits GDUnitUtils::convertCropDimensionUnitToDimUnit(int32_t units) {
  switch (units) {
    case kKTZCropUnitsPixels:
      return kDimPixels;
    case kKTZCropUnitsInches:
      return kDimInches;
    case kKTZCropUnitsCentimeters:
      return kDimCentimetres;
    case kKTZCropUnitsMillimeters:
      return kDimMillimetres;
    case kKTZCropUnitsPercent:
      return kDimPercent;
    default:
      return kDimUnknown;
  }
}

int32_t GDUnitUtils::convertDimUnitToCropDimensionUnit(DimUnits units) {
  // Indexed by DimUnits, so the order must follow that enum. The reserved units give -1, while
  // unknown (7) gives 100, the code for pixels; a code that was not recognised therefore does not
  // come back as itself.
  static constexpr int32_t kTable[] = {100, 200, 300, 350, 400, -1, -1, 100};
  return units >= 0 && units <= 7 ? kTable[units] : -1;
}

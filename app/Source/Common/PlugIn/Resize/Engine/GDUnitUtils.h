// The resize engine's units (output sizes, tile sizes, resolutions, crop presets' units) and the
// stateless conversions between them at a resolution; an output is written only on success.
#pragma once

#include <cstdint>

#include "KTZCropDimensionUnits.h"
#include "KTZHostTypes.h"

// Resolution units (QVDensityUnits): none, per inch, per centimetre.
constexpr QVDensityUnits kQVDensityNone = 0;
constexpr QVDensityUnits kQVDensityPerInch = 1;
constexpr QVDensityUnits kQVDensityPerCentimetre = 2;

// Units of an output size: 5 and 6 are reserved (no conversion), 7 an unknown crop-preset unit.
enum DimUnits : int32_t {
  kDimPixels = 0,
  kDimInches = 1,
  kDimCentimetres = 2,
  kDimMillimetres = 3,
  kDimPercent = 4,
  kDimReserved5 = 5,
  kDimReserved6 = 6,
  kDimUnknown = 7
};

// Units of tile sizes, tile overlap and gallery-wrap thickness.
enum TileUnits : int32_t { kTilePixels = 0, kTilePercent = 1, kTileInches = 2, kTileCentimetres = 3 };

class GDUnitUtils {
 public:
  static constexpr double kInchToCentimetre = 2.54;
  static constexpr double kPerInchToPerCentimetre = 0.39370078740157477;

  static bool convertResolutionUnits(double resolution, QVDensityUnits from, double& out, QVDensityUnits to);
  // The resolution expressed per the unit (per inch for inches, per millimetre for millimetres ...).
  static double convertResolutionForDimUnits(double resolution, QVDensityUnits units, DimUnits dimension);
  static double convertResolutionForDimUnits(double resolution, QVDensityUnits units, TileUnits dimension);
  // A length between units; reference is the length in pixels that 100 percent stands for.
  static bool convertUnits(double resolution, QVDensityUnits density, double reference, double value, DimUnits from,
                           double& out, DimUnits to);
  static bool convertUnits(double resolution, QVDensityUnits density, double reference, double value, TileUnits from,
                           double& out, TileUnits to);
  // The crop presets' units (100 pixels ... 400 percent, -1 none) and back.
  static DimUnits convertCropDimensionUnitToDimUnit(int32_t units);
  static int32_t convertDimUnitToCropDimensionUnit(DimUnits units);
};

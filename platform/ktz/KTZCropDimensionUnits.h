// The dimension unit codes of crop and document-size presets, and the contexts in which a
// preset list is edited (the aspect-ratio presets, document sizes, the export resize pane).
#pragma once

enum KTZCropDimensionUnits {
  kKTZCropUnitsPixels = 100,
  kKTZCropUnitsInches = 200,
  kKTZCropUnitsCentimeters = 300,
  kKTZCropUnitsMillimeters = 350,
  kKTZCropUnitsPercent = 400,
  kKTZCropUnitsRatio = 500,  // the unit shown for custom aspect-ratio presets
};

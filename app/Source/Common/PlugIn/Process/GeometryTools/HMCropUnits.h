// The crop's sizes as its bar shows them: pixels, inches, centimetres, millimetres or percent of the
// photo at a resolution held in pixels per inch, shown in pixels per inch or per centimetre.
#pragma once

#include <QSizeF>

#include "KTZCropDimensionUnits.h"

class HMCropUnits {
 public:
  // Resolution units: pixels per inch, pixels per centimetre.
  enum ResolutionUnits { kPerInch = 1, kPerCentimetre = 2 };
  static constexpr int kDefaultResolution = 300;
  // The largest resolution and the largest side (pixels) a field takes.
  static constexpr int kLargestResolution = 100000;
  static constexpr float kLargestSide = 300000.0f;

  int dimensionUnits() const { return fUnits; }
  // A code of no unit is taken as pixels.
  void setDimensionUnits(int units);
  // Held in pixels per inch.
  int resolution() const { return fResolution; }
  int resolutionUnits() const { return fResolutionUnits; }
  void setResolutionUnits(int units) { fResolutionUnits = units == kPerCentimetre ? kPerCentimetre : kPerInch; }
  // Whether the sizes are of a ratio: pixels are then shown unrounded.
  void setRatioMode(bool ratio) { fRatio = ratio; }

  // Pixels in the units and back; base is the photo's side in the same direction (for percent).
  float toUnits(float pixels, float base) const;
  float fromUnits(float value, float base) const;
  // Pixels per inch in the resolution units and back.
  float toResolutionUnits(float perInch) const;
  float fromResolutionUnits(float value) const;
  // A resolution typed in the resolution units: a size locked in pixels is scaled with it so that
  // it keeps its length in inches. False and nothing changed for one of no use (not above 0, above
  // the largest, not a number).
  bool setResolution(float value, QSizeF* lockSize);
  // Whether a typed side (in the units) gives a usable crop of a photo whose side is base: above
  // 0, a number, no longer than the largest side.
  bool acceptsSide(float value, float base) const;

 private:
  int fUnits = kKTZCropUnitsPixels;
  int fResolution = kDefaultResolution;
  int fResolutionUnits = kPerInch;
  bool fRatio = false;
};

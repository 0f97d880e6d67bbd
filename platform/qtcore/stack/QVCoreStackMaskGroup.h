// A bundle's mask record as the panes store it: density, feather, levels, window, the colour
// range's tolerance and colour (alpha 255 in force, above 255 none), invert; integers as the
// options widget passes them. Kept, archived and copied with the bundle's settings.
#pragma once

#include "QVCoreFilter.h"
#include "QVEffects.h"

class QVCoreStackMaskGroup : public QVCoreFilter {
 public:
  static constexpr const char* kFilterID = "QVCoreStackMaskGroup";
  // The alpha that means "no colour range".
  static constexpr int kNoColorAlpha = 2147483647;

  explicit QVCoreStackMaskGroup(const QVCoreFilterDesc* desc);
  QVCoreStackItem* createCopy() const override;

  int density() const;
  int feather() const;
  int levelsLow() const;
  int levelsMid() const;
  int levelsHigh() const;
  int windowLow() const;
  int windowHigh() const;
  int colorRangeTolerance() const;
  bool invert() const;
  // The edge of a sky's blend: its shift (-100..100, 0 as found) and its fade (-100..200, 100 as found).
  int shiftEdge() const;
  int fadeEdge() const;
  // The colour range's colour (red, green, blue 0-255 and alpha); in force while alpha < 256.
  void colorRangeColor(int& red, int& green, int& blue, int& alpha) const;
  bool hasColorRange() const;
  // The record as the effects' mask settings: density and levels as fractions (the middle
  // handle kept inside 1 to 99), the feather's radius at 100 % times the view's scale, the
  // window only where it applies (a mask colour in force or a luminosity mask: windowApplies).
  // At the record's defaults the settings leave a mask as it is.
  QVEffectsMaskSettings effectsSettings(float viewScale, bool windowApplies) const;
  // Each setter answers whether the value changed (kept inside its range).
  bool setDensity(int value);
  bool setFeather(int value);
  bool setLevels(int low, int mid, int high);
  bool setWindow(int low, int high);
  bool setColorRangeTolerance(int value);
  bool setColorRangeColor(int red, int green, int blue, int alpha);
  bool setInvert(bool invert);
  bool setShiftEdge(int value);
  bool setFadeEdge(int value);

 protected:
  QVCoreStackMaskGroup(const QVCoreStackMaskGroup& other) = default;
  ~QVCoreStackMaskGroup() override;
};

// The corrections of one lens at one focal length for one frame, from the database's
// calibrations: its distortion (poly3, poly5 or PTLens) and its lateral colour fringes (linear or
// poly3), as a map from the corrected frame to the recorded one in the database's coordinates.
#pragma once

#include <lensfun.h>

#include <cstdint>

class LumoraLensModel {
 public:
  // False when the lens has neither calibration at this focal length.
  bool set(const lfLens& lens, float cropFactor, float focalLength, int32_t width, int32_t height);
  // Where the corrected point (x, y) (pixel centres at +0.5) was recorded: red, green, blue.
  void map(double x, double y, float out[6]) const;

 private:
  // The recorded radius over the corrected one, for the squared corrected radius (normalised).
  double distortion(double r2) const;
  // The fringe's radius factor of red (0) or blue (1) at a recorded green radius.
  double fringe(int channel, double r) const;

  lfLensCalibDistortion fDistortion{};
  lfLensCalibTCA fFringe{};
  bool fHasDistortion = false, fHasFringe = false;
  // Pixels to the normalised coordinates (the shorter half-side 1, scaled for the calibration's
  // sensor) and back: the scale of each side, the frame's middle and the lens's centre shift.
  double fScaleX = 1, fScaleY = 1, fMidX = 0, fMidY = 0, fShiftX = 0, fShiftY = 0;
};

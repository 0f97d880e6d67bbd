// A scene of the scaler's tiles: a rectangle in source pixels with a scale per axis; its pixels
// are its coordinates times the scale, rounded half away from zero.
#pragma once

#include "QVImage.h"

struct YBScene {
  double scaleX = 1.0, scaleY = 1.0;
  double x = 0.0, y = 0.0, width = 0.0, height = 0.0;

  // The scene's rectangle in scaled pixels.
  _QVRect pixelRect() const;
  bool sameScale(const YBScene& other) const { return scaleX == other.scaleX && scaleY == other.scaleY; }
};

// The crop filter of the document-size bundle: the crop rectangle at 100 percent ("CropRect"),
// infinite until set, and the same rectangle at the stack's scale.
#pragma once

#include "QVCoreTypes.h"

class GDFilterCrop {
 public:
  static constexpr const char* kClassID = "GDFilterCrop";
  // The rectangle that cuts nothing.
  static constexpr _QVRectF kInfinite{-500000.0f, -500000.0f, 1000000.0f, 1000000.0f};

  _QVRectF cropRect100() const { return fRect; }
  void setCropRect(_QVRectF rect) { fRect = rect; }
  // The rectangle at the filter's scale factor.
  _QVRectF cropRect() const {
    return {float(fRect.x * fScale), float(fRect.y * fScale), float(fRect.width * fScale),
            float(fRect.height * fScale)};
  }
  double scaleFactor() const { return fScale; }
  void setScaleFactor(double scale) { fScale = scale; }
  bool isInfinite() const {
    return fRect.x == kInfinite.x && fRect.y == kInfinite.y && fRect.width == kInfinite.width &&
           fRect.height == kInfinite.height;
  }

 private:
  _QVRectF fRect = kInfinite;
  double fScale = 1.0;
};

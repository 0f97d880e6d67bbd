// Copies pixels between the scaler's buffers of interleaved planes: a rectangle of one to a
// rectangle of another, as it is or resampled (bilinear) to the destination's size, mirrored
// left-right, top-bottom or both.
#pragma once

#include <cstdint>

#include "QVImage.h"

enum BlitMode : int32_t { kBlitModeCopy = 0, kBlitModeResample = 1 };

class YBBlitter {
 public:
  // The mirror codes: 0 none, 1 left-right, 2 top-bottom, 3 both.
  static constexpr int kMirrorNone = 0, kMirrorLeftRight = 1, kMirrorTopBottom = 2, kMirrorBoth = 3;

  // Each buffer points at its first row; a rectangle's x and y are where it lies in its buffer
  // (pixels), its size what is read or written. 0; 1005 for null buffers, an empty rectangle,
  // row bytes too small for a rectangle's right edge, plane bytes other than 1 or 2, planes
  // outside 1-4, a mirror code outside 0-3, or a copy of two sizes.
  static int blit(uint8_t* destination, _QVRect destinationRect, int destinationRowBytes, const uint8_t* source,
                  _QVRect sourceRect, int sourceRowBytes, int planeBytes, int planes, BlitMode mode, int mirror);
};

// A region of an image scaled through the scaler calls, the pixels beyond the image's edges read
// mirrored: what the resize filter and the AI resize engine render with.
#pragma once

#include "QVImage.h"
#include "QVProgress.h"
#include "STScaler.h"
#include "YBImageTile.h"

class STRegion {
 public:
  // Fills rect of destination (its coordinates) from input scaled by scale with the control's
  // settings; the progress's cancel stops it with 1007. within: the part of input that is scaled
  // (its origin is the destination's; beyond its edges pixels are read mirrored, as beyond the
  // image's); empty: the whole input. 0; 1004 for pixels other than 8- or 16-bit RGB of 3 or 4
  // channels; 1005 for bad arguments (a part not inside the input among them); the scaler's or
  // the image's code.
  static int scale(const STScaleControlStruct& control, QVImageRef input, QVImageRef destination, _QVRect rect,
                   double scale, QVProgressRef progress, _QVRect within = {0, 0, 0, 0});
  // The pixels of rect (source pixels; it may reach beyond the image) into a new tile of that scene
  // at scale 1: the part inside the image read from it, the rest mirrored from it at its edges
  // (as STEnlarger::mirror reads), however far beyond them. 0; 1005 for an empty rectangle or
  // image, a rectangle that does not meet the image, or samples other than 8 or 16 bits; the
  // tile's or the image's code.
  // within: the part of the image read as if it were the whole (empty: the whole image).
  static int readMirrored(QVImageRef image, _QVRect rect, YBImageTile& outTile, _QVRect within = {0, 0, 0, 0});
  // The rectangles' intersection (empty: all 0).
  static _QVRect intersect(_QVRect a, _QVRect b);
};

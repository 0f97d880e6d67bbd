// The tile grid drawn over a screen render of a picture that prints in tiles: each tile's outline a
// light line with a dark edge on both sides, so that it shows on any photo, neighbouring outlines
// the overlap apart. Only renders for the screen carry it; exports and prints never do.
#pragma once

#include <cstdint>
#include <vector>

#include "QVCoreTypes.h"
#include "QVImage.h"

class QVCoreFilterTileGridOverlay {
 public:
  // The picture's rectangle in the render: the grid starts at its corner and is cut to it.
  _QVRectF imageRect{0, 0, 0, 0};
  // One tile's size, the overlap included, and the overlap, in the render's pixels.
  float tileWidth = 0.0f, tileHeight = 0.0f, tileOverlap = 0.0f;
  int32_t rows = 1, columns = 1;
  // The light line's width and the stroke's (drawOutlines), in the render's pixels: the screen's
  // device pixel ratio times 2 and times 3.
  float lineWidth = 2.0f, strokeWidth = 3.0f;

  // The tiles' rectangles in the render, row by row, each cut to the picture; a tile wholly
  // outside is left out. None for an empty tile size or picture.
  std::vector<_QVRectF> tileRects() const;
  // The input with the grid drawn (one reference in outImage). 0; 1005 for a missing input or a
  // sample size other than 8 or 16 bits; 1002 when the picture cannot be made; the reads' and
  // writes' codes.
  int outputImage(QVImageRef input, QVImageRef* outImage) const;

  // The light line's and the stroke's widths on a screen of devicePixelRatio: 2 and 3 times it
  // (a ratio that is not a positive number counts as 1).
  static float lineWidthFor(double devicePixelRatio);
  static float strokeWidthFor(double devicePixelRatio);
  // The outlines of rects drawn over a copy of input as the grid draws its tiles' (the gallery
  // wrap's fold line is drawn so too): a light line lineWidth wide centred on each edge, dark
  // pixels of (strokeWidth - lineWidth) beside it on both sides, all cut to the picture. The
  // codes of outputImage.
  static int drawOutlines(QVImageRef input, const std::vector<_QVRectF>& rects, float lineWidth, float strokeWidth,
                          QVImageRef* outImage);
};

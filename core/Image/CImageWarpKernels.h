// Row kernels of the affine warp: for each destination pixel of a row, the source position
// through the inverse transform, the nearest, bilinear or Catmull-Rom sample, and its
// conversion to the destination's sample type.
#pragma once

#include <cstdint>

#include "QVAffineTransform.h"
#include "QVCoreTypes.h"

struct CImageWarpRow {
  QVAffineTransform inverse;  // destination to source coordinates
  _QVRect box;                // whole-pixel bounds of the source area the destination comes from
  const uint8_t* area;        // the read pixels: box grown by the filter's reach, clipped to the source
  int64_t areaRowBytes;
  int32_t areaX, areaY;
  int32_t planes;     // source planes
  int32_t dstPlanes;  // the source's, or one more (set opaque)
  // First taps of a sample are held to these (inclusive) before the read pixels are indexed:
  // a sample whose taps all lie beyond a source edge reads the same values from the taps
  // just beyond it, by the edge rule, so what lies further out is never read.
  int32_t tapLeft, tapRight, tapTop, tapBottom;
};

// Fills width destination pixels of row y starting at x; out holds them packed.
using CImageWarpRowFn = void (*)(const CImageWarpRow& w, int32_t y, int32_t x, int32_t width, void* out);

// The kernel for the method (1 nearest, 2 bilinear, 3 bicubic) and the source and
// destination depths (8, 16, 32); null for any other combination.
CImageWarpRowFn CImageWarpGetRowFn(int32_t method, int32_t srcDepth, int32_t dstDepth, int32_t planes);

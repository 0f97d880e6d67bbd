// Row kernels of the affine warp: for each destination pixel of a row, the source position
// through the inverse transform, the nearest, bilinear or Catmull-Rom sample, and its
// conversion to the destination's sample type.
#pragma once

#include <cstdint>

#include "QVAffineTransform.h"
#include "QVCoreTypes.h"

// A destination column's source position along x for a transform without rotation or shear:
// its first tap and fraction as a row kernel computes them (the fraction of the held index).
struct CImageWarpColumn {
  int32_t first;
  double fraction;
};

struct CImageWarpRow {
  QVAffineTransform inverse;  // destination to source coordinates
  _QVRect box;                // whole-pixel bounds of the source area the destination comes from
  const uint8_t* area;        // the read pixels: box grown by the filter's reach, clipped to the source
  int64_t areaRowBytes;
  int32_t areaX, areaY;
  int32_t planes;     // source planes
  int32_t dstPlanes;  // the source's, or one more (set opaque)
  // Tap c of a sample (0 its first) is held to [tapLeft + c * tapShift, tapRight + c * tapShift]
  // (and likewise in y) before the read pixels are indexed. Shift 1: the read pixels hold the
  // edge rule's values beyond the source, and a sample whose taps all lie beyond an edge reads
  // the same values from the taps just beyond it, so what lies further out is never read.
  // Shift 0: the read pixels are the source's own and the range its edge pixels, so that
  // holding each tap applies the replicating edge rule without a copy of the source.
  int32_t tapLeft, tapRight, tapTop, tapBottom;
  int32_t tapShift;
  // Non-null for a transform without rotation or shear (methods 2 and 3): each destination
  // column's position from the rectangle's left edge, the same for every row.
  const CImageWarpColumn* columns;
  int32_t columnsX;  // the destination column of columns[0]
};

// Fills width destination pixels of row y starting at x; out holds them packed.
using CImageWarpRowFn = void (*)(const CImageWarpRow& w, int32_t y, int32_t x, int32_t width, void* out);

// The kernel for the method (1 nearest, 2 bilinear, 3 bicubic) and the source and
// destination depths (8, 16, 32); null for any other combination.
CImageWarpRowFn CImageWarpGetRowFn(int32_t method, int32_t srcDepth, int32_t dstDepth, int32_t planes);

// True when the inverse transform has neither rotation nor shear, so that a destination
// column maps to one source column whatever the row.
bool CImageWarpIsAxisAligned(const QVAffineTransform& inverse);

// Fills columns[i] for destination columns x .. x + width - 1 (method 2 or 3, an axis-aligned
// inverse), as the row kernels compute each pixel's position.
void CImageWarpFillColumns(const CImageWarpRow& w, int32_t method, int32_t x, int32_t width, CImageWarpColumn* columns);

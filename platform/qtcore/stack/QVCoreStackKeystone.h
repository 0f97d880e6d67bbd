// The keystone correction's map: the four corners dragged on the preview and the homography that
// makes the quadrilateral they span the rectangle around them.
#pragma once

#include <array>

#include "QVCoreTypes.h"

namespace QVCoreStackKeystone {
// Row-major 3 x 3, (x', y', w) = m (x, y, 1).
using Matrix = std::array<double, 9>;

// The rectangle the corners become: their bounding box (x, y, width, height).
_QVRectF rectangleOf(const _QVPointF corners[4]);
// The map from a point of that rectangle to the point of the quadrilateral it shows (the inverse
// of the correction), for corners top-left, top-right, bottom-right, bottom-left in one picture's
// pixels; scaled so that w is positive inside the rectangle. False, and m untouched, for corners
// that are not finite, not a convex quadrilateral in that order (crossed, folded, mirrored) or
// with a side or the rectangle shorter than a pixel: such corners are refused.
bool rectangleToQuad(const _QVPointF corners[4], Matrix& m);
// Whether corners are refused (as above) or change nothing (a rectangle in that order).
bool refused(const _QVPointF corners[4]);
bool isIdentity(const _QVPointF corners[4]);
// Where the correction sends a point of the picture (the forward map); false past its horizon.
bool correct(const _QVPointF corners[4], _QVPointF at, _QVPointF& to);
}  // namespace QVCoreStackKeystone

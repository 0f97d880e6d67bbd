// The arithmetic of the transform tool: how one drag step of a grip moves, sizes or turns a
// layer, how a release lands it on whole pixels, and the scale that makes it cover the canvas.
#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>

#include "KTZPreviewerToolName.h"
#include "QVCoreTypes.h"

namespace HMTransformGeometry {

// The grips of the layer's box, by four-character code; 0 is none.
enum Gripper : uint32_t {
  kNoGripper = 0,
  kTopLeft = KTZToolCode("grTL"),
  kTop = KTZToolCode("grTC"),
  kTopRight = KTZToolCode("grTR"),
  kLeft = KTZToolCode("grCL"),
  kRight = KTZToolCode("grCR"),
  kBottomLeft = KTZToolCode("grBL"),
  kBottom = KTZToolCode("grBC"),
  kBottomRight = KTZToolCode("grBR"),
  kRotate = KTZToolCode("grRO"),
  kBody = KTZToolCode("grBO"),
};

// One step of a drag of a grip from `start` to `current` (canvas pixels at 100 %) over a layer
// of `size` (its untransformed pixels at 100 %) under `transform`, the layer turned and scaled
// about its middle. An edge or corner sizes the layer with the opposite side staying put (about
// the middle with `option`); `shift` keeps the ratio of the box; the body moves it; the rotation
// grip turns it about its middle (`middle`: where the middle lies on the canvas untransformed).
// A size that passes through zero mirrors the layer.
QVOrientation dragStep(const QVOrientation& transform, QSizeF size, QPointF middle, uint32_t gripper, QPointF start,
                       QPointF current, bool shift, bool option);

// The transform landed on whole pixels: the move floored, the shown width and height rounded
// (halves away from zero), the flips kept.
QVOrientation snapped(const QVOrientation& transform, QSizeF size);

// The transform scaled evenly (flips kept) to the least scale that covers the canvas under the
// layer's turn, its middle on the canvas's middle; `origin` is where the layer's own top-left
// corner lies untransformed.
QVOrientation filled(const QVOrientation& transform, QSizeF size, QPointF origin, QRectF canvas);

// The point turned by degrees (positive from x towards y) about the origin.
QPointF turned(QPointF p, double degrees);

}  // namespace HMTransformGeometry

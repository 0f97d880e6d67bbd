// A layer's transform applied to its render and its mask: the picture turned, scaled and moved
// about its middle inside its own rectangle, transparent (or hidden) where it no longer reaches.
#pragma once

#include <QImage>

#include "QVCoreTypes.h"
#include "QVImage.h"

// A new RGBA image of the render's bounds, depth and colour space: the render (RGB or RGBA, 8
// or 16 bits) under the transform at the render's scale (its translation in canvas pixels at
// 100 %), bilinear. 0; 1005 for another depth; 1003 when the image cannot be made; read codes.
int QVStackWarpLayerImage(QVImageRef image, const QVOrientation& transform, float scale, QVImageRef* outImage);
// The mask (8-bit grey of the render's size) under the same transform, 0 where it no longer reaches.
QImage QVStackWarpLayerMask(const QImage& mask, const QVOrientation& transform, float scale);
// The part `target` of a layer's transformed output (in output pixels at the render's scale): the
// render of the part of the output beginning at `from` (its extent) under the transform about the
// middle of the whole output (`whole`, at that scale); a new RGBA image of target's size at the
// origin. Codes as QVStackWarpLayerImage.
int QVStackWarpLayerPart(QVImageRef image, const QVOrientation& transform, float scale, _QVSizeF whole, _QVPointF from,
                         _QVRect target, QVImageRef* outImage);
// The mask under such a render (of the render's size) as the same part of the transformed output.
QImage QVStackWarpLayerMaskPart(const QImage& mask, const QVOrientation& transform, float scale, _QVSizeF whole,
                                _QVPointF from, _QVRect target);

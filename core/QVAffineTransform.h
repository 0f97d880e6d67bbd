/* The 2-D affine matrix: construction from placements and fits, products,
   inverses and the mapping of points and rectangles. */
#ifndef QVCORE_QVAFFINETRANSFORM_H
#define QVCORE_QVAFFINETRANSFORM_H

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* A point (x, y) maps to (a x + b y + tx, c x + d y + ty). */
typedef struct QVAffineTransform {
  float a, b, c, d, tx, ty;
} QVAffineTransform;

QV_EXPORT QVAffineTransform QVAffineTransformIdentity(void);
/* Rotation by angleDegrees and scale about (centerX, centerY), then the translation. */
QV_EXPORT QVAffineTransform QVAffineTransformMake(float angleDegrees, float scaleX, float scaleY, float centerX,
                                                  float centerY, float translationX, float translationY);
/* Flips and turns src and fits the bounding box of the result onto dst. */
QV_EXPORT QVAffineTransform QVAffineTransformMakeResizeF(bool flipHorizontal, bool flipVertical, int32_t angleDegrees,
                                                         bool uniform, _QVRectF src, _QVRectF dst, float factorX,
                                                         float factorY);
QV_EXPORT QVAffineTransform QVAffineTransformMakeResize(_QVRect src, _QVRect dst, bool flipHorizontal, float factorX,
                                                        float factorY, bool flipVertical, int32_t angleDegrees,
                                                        bool uniform);
/* A x B: applying the result applies B first, then A. */
QV_EXPORT QVAffineTransform QVAffineTransformConcat(QVAffineTransform a, QVAffineTransform b);
/* The inverse; a singular matrix gives infinite or undefined entries. */
QV_EXPORT QVAffineTransform QVAffineTransformInvert(QVAffineTransform m);
QV_EXPORT _QVPointF QVAffineTransformTransformPointF(_QVPointF p, QVAffineTransform m);
QV_EXPORT _QVRectF QVAffineTransformTransformRectF(_QVRectF r, QVAffineTransform m);
/* Bounding box snapped outward to whole pixels, ignoring overhangs below 1/256 pixel. */
QV_EXPORT _QVRect QVAffineTransformTransformRect(_QVRect r, QVAffineTransform m);

QV_EXTERN_C_END

#endif

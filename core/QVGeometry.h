/* Geometry values: constructors, edges, set operations, conversions and
   vector arithmetic on the integer and float rectangles, points and sizes. */
#ifndef QVCORE_QVGEOMETRY_H
#define QVCORE_QVGEOMETRY_H

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* Constructors. */
QV_EXPORT _QVPoint QVPointMake(int32_t x, int32_t y);
QV_EXPORT _QVPointF QVPointFMake(float x, float y);
QV_EXPORT _QVRect QVRectMake(int32_t x, int32_t y, int32_t width, int32_t height);
QV_EXPORT _QVRectF QVRectFMake(float x, float y, float width, float height);
QV_EXPORT _QVRectF QVRectFMakeWithBounds(float left, float top, float right, float bottom);
QV_EXPORT _QVPoint QVVec2Make(int32_t x, int32_t y);
QV_EXPORT _QVPointF QVVec2FMake(float x, float y);
QV_EXPORT _QVVec3 QVVec3Make(int32_t x, int32_t y, int32_t z);
QV_EXPORT _QVVec3F QVVec3FMake(float x, float y, float z);
QV_EXPORT _QVVec4 QVVec4Make(int32_t x, int32_t y, int32_t z, int32_t w);
QV_EXPORT _QVVec4F QVVec4FMake(float x, float y, float z, float w);
QV_EXPORT _QVTriangle QVTriangleMake(_QVPoint p1, _QVPoint p2, _QVPoint p3);
QV_EXPORT _QVTriangleF QVTriangleFMake(_QVPointF p1, _QVPointF p2, _QVPointF p3);
QV_EXPORT QVOrientation QVOrientationIdentity(void);
QV_EXPORT QVPreviewScene QVPreviewSceneIdentity(void);
QV_EXPORT _QVVec4F QVRectFToQVVec4F(_QVRectF r);

/* Edges and corners: integer right/bottom edges are inclusive, float ones exclusive. */
QV_EXPORT int32_t QVRectGetMinX(_QVRect r);
QV_EXPORT int32_t QVRectGetMinY(_QVRect r);
QV_EXPORT int32_t QVRectGetMaxX(_QVRect r);
QV_EXPORT int32_t QVRectGetMaxY(_QVRect r);
QV_EXPORT int32_t QVRectLeft(_QVRect r);
QV_EXPORT int32_t QVRectTop(_QVRect r);
QV_EXPORT int32_t QVRectRight(_QVRect r);
QV_EXPORT int32_t QVRectBottom(_QVRect r);
QV_EXPORT float QVRectFGetMinX(_QVRectF r);
QV_EXPORT float QVRectFGetMinY(_QVRectF r);
QV_EXPORT float QVRectFGetMaxX(_QVRectF r);
QV_EXPORT float QVRectFGetMaxY(_QVRectF r);
QV_EXPORT float QVRectFLeft(_QVRectF r);
QV_EXPORT float QVRectFTop(_QVRectF r);
QV_EXPORT float QVRectFRight(_QVRectF r);
QV_EXPORT float QVRectFBottom(_QVRectF r);
QV_EXPORT _QVPoint QVRectTopLeft(_QVRect r);
QV_EXPORT _QVPoint QVRectTopRight(_QVRect r);
QV_EXPORT _QVPoint QVRectBottomRight(_QVRect r);
QV_EXPORT _QVPoint QVRectBottomLeft(_QVRect r);
QV_EXPORT _QVPointF QVRectFTopLeft(_QVRectF r);
QV_EXPORT _QVPointF QVRectFTopRight(_QVRectF r);
QV_EXPORT _QVPointF QVRectFBottomRight(_QVRectF r);
QV_EXPORT _QVPointF QVRectFBottomLeft(_QVRectF r);
QV_EXPORT _QVPoint QVRectGetCenter(_QVRect r);
QV_EXPORT _QVPointF QVRectFCenter(_QVRectF r);
QV_EXPORT _QVQuad QVRectFToQVQuad(_QVRectF r);

/* Set operations and tests. */
QV_EXPORT _QVRect QVRectIntersect(_QVRect a, _QVRect b);
QV_EXPORT _QVRectF QVRectFIntersect(_QVRectF a, _QVRectF b);
QV_EXPORT _QVRect QVRectSupersect(_QVRect a, _QVRect b);
QV_EXPORT _QVRectF QVRectFSupersect(_QVRectF a, _QVRectF b);
QV_EXPORT _QVRectF QVRectFSupersectWithPointF(_QVRectF r, _QVPointF p);
QV_EXPORT bool QVRectEmpty(_QVRect r);
QV_EXPORT bool QVRectFEmpty(_QVRectF r);
QV_EXPORT bool QVRectEqual(_QVRect a, _QVRect b);
QV_EXPORT bool QVRectFEqual(_QVRectF a, _QVRectF b);
QV_EXPORT bool QVRectFEqual2(_QVRectF a, _QVRectF b, float tolerance);
QV_EXPORT bool QVRectInRect(_QVRect a, _QVRect b);
QV_EXPORT bool QVRectFInRect(_QVRectF a, _QVRectF b);
QV_EXPORT uint32_t QVRectFOutcode(_QVRectF a, _QVRectF b);
QV_EXPORT bool QVRectFIsInfinite(_QVRectF r);
QV_EXPORT bool QVRectFIsAtInfinity(_QVRectF r);
QV_EXPORT bool QVSizeEqual(_QVSize a, _QVSize b);
QV_EXPORT bool QVPointEqual(_QVPoint a, _QVPoint b);
QV_EXPORT bool QVFloatsEqual(float a, float b, float tolerance);
QV_EXPORT bool QVOrientationEqual(const QVOrientation* a, const QVOrientation* b);
QV_EXPORT bool QVPreviewSceneIsEqual(const QVPreviewScene* a, const QVPreviewScene* b);

/* Changing a rectangle. */
QV_EXPORT _QVRect QVRectInset(_QVRect r, int32_t left, int32_t top, int32_t right, int32_t bottom);
QV_EXPORT _QVRectF QVRectFInset(_QVRectF r, float left, float top, float right, float bottom);
QV_EXPORT _QVRect QVRectOutset(_QVRect r, int32_t n);
QV_EXPORT _QVRectF QVRectFOutset(_QVRectF r, float n);
QV_EXPORT _QVRect QVRectScale(_QVRect r, float s);
QV_EXPORT _QVRectF QVRectFScale(_QVRectF r, float s);
QV_EXPORT _QVRectF QVRectFScaleD(_QVRectF r, double s);
QV_EXPORT _QVRectF QVRectFZoom(_QVRectF r, float from, float to);
QV_EXPORT _QVPointF QVPointFZoom(_QVPointF p, float from, float to);
QV_EXPORT _QVSizeF QVSizeFZoom(_QVSizeF s, float from, float to);

/* Fitting and scale factors (sizes only; results have origin (0, 0)). */
QV_EXPORT _QVRect QVRectFitInRectProportional(_QVRect src, _QVRect dst);
QV_EXPORT _QVRectF QVRectFFitInRectProportional(_QVRectF src, _QVRectF dst);
QV_EXPORT float QVRectFCalcScaleFactor(_QVRectF a, _QVRectF b);
QV_EXPORT float QVRectCalcScaleFactor(_QVRect a, _QVRect b);
QV_EXPORT float QVRectFCalcScaleFactorNoClamp(_QVRectF a, _QVRectF b);

/* Conversions; ISQ snaps to the pixel grid by flooring both edges. */
QV_EXPORT _QVRectF QVRectToQVRectF(_QVRect r);
QV_EXPORT _QVPointF QVPointToQVPointF(_QVPoint p);
QV_EXPORT _QVRect QVRectFToQVRectISQ(_QVRectF r);
QV_EXPORT _QVRectF QVRectFToQVRectFISQ(_QVRectF r);
QV_EXPORT _QVPoint QVPointFToQVPointISQ(_QVPointF p);
QV_EXPORT _QVPointF QVPointFToQVPointFISQ(_QVPointF p);
QV_EXPORT _QVSize QVSizeFToQVSize(_QVSizeF s);

/* Relative and mapped coordinates. */
QV_EXPORT _QVRectF QVRectFCreateResIndependent(_QVRectF ref, _QVRectF r);
QV_EXPORT _QVRectF QVRectFFromResIndependent(_QVRectF ref, _QVRectF rel);
QV_EXPORT _QVPointF QVPointFCreateResIndependent(_QVPointF p, _QVRectF ref);
QV_EXPORT _QVPointF QVPointFCreateMappedPoint(_QVPointF p, _QVRectF from, _QVRectF to);
QV_EXPORT _QVRectF QVRectFCreateMappedRectF(_QVRectF r, _QVRectF from, _QVRectF to);

/* Points and vectors. */
QV_EXPORT _QVPoint QVPointAdd(_QVPoint a, _QVPoint b);
QV_EXPORT _QVPoint QVPointSub(_QVPoint a, _QVPoint b);
QV_EXPORT _QVPoint QVPointMul(_QVPoint a, _QVPoint b);
QV_EXPORT _QVPoint QVPointDiv(_QVPoint a, _QVPoint b);
QV_EXPORT _QVPoint QVVec2Add(_QVPoint a, _QVPoint b);
QV_EXPORT _QVPoint QVVec2Sub(_QVPoint a, _QVPoint b);
QV_EXPORT _QVPoint QVVec2Mul(_QVPoint a, _QVPoint b);
QV_EXPORT _QVPoint QVVec2Div(_QVPoint a, _QVPoint b);
QV_EXPORT _QVPointF QVPointFAdd(_QVPointF a, _QVPointF b);
QV_EXPORT _QVPointF QVPointFSub(_QVPointF a, _QVPointF b);
QV_EXPORT _QVPointF QVPointFMul(_QVPointF a, _QVPointF b);
QV_EXPORT _QVPointF QVPointFDiv(_QVPointF a, _QVPointF b);
QV_EXPORT _QVPointF QVVec2FAdd(_QVPointF a, _QVPointF b);
QV_EXPORT _QVPointF QVVec2FSub(_QVPointF a, _QVPointF b);
QV_EXPORT _QVPointF QVVec2FMul(_QVPointF a, _QVPointF b);
QV_EXPORT _QVPointF QVVec2FDiv(_QVPointF a, _QVPointF b);
QV_EXPORT _QVPointF QVPointFScale(_QVPointF p, float s);
QV_EXPORT _QVPointF QVPointFMidPoint(_QVPointF a, _QVPointF b);
QV_EXPORT float QVPointDistance(_QVPoint a, _QVPoint b);
QV_EXPORT float QVPointFDistance(_QVPointF a, _QVPointF b);
QV_EXPORT float QVPointFDistance2(_QVPointF a, _QVPointF b);
QV_EXPORT bool QVPointInRect(_QVPoint p, _QVRect r);
QV_EXPORT bool QVPointFInRectF(_QVPointF p, _QVRectF r);
QV_EXPORT bool QVPointFInRectFArea(_QVPointF p, _QVRectF r, float tolerance);
QV_EXPORT bool QVPointFEqual(_QVPointF a, _QVPointF b);
QV_EXPORT bool QVPointOnLine(_QVPoint p, _QVPoint a, _QVPoint b);
QV_EXPORT bool QVPointFOnLineF(_QVPointF p, _QVPointF a, _QVPointF b);
QV_EXPORT int32_t QVVec2Determinant(_QVPoint a, _QVPoint b);
QV_EXPORT float QVVec2FDeterminant(_QVPointF a, _QVPointF b);
QV_EXPORT float QVVec2FCross(_QVPointF a, _QVPointF b);
QV_EXPORT float QVVec2FDot(_QVPointF a, _QVPointF b);
QV_EXPORT float QVVec2FLength(_QVPointF v);
QV_EXPORT _QVPointF QVVec2FNorm(_QVPointF v);
QV_EXPORT bool QVVec2FIsZero(_QVPointF v);
QV_EXPORT bool QVVec2FIsInfinite(_QVPointF v);
QV_EXPORT _QVPoint QVLineVec2Make(_QVPoint a, _QVPoint b);
QV_EXPORT _QVPointF QVLineVec2FMake(_QVPointF a, _QVPointF b);
QV_EXPORT _QVPointF QVLineVec2FNormal(_QVPointF v);

/* Triangles. */
QV_EXPORT int32_t QVTriangleArea(_QVPoint p1, _QVPoint p2, _QVPoint p3);
QV_EXPORT float QVTriangleFArea(_QVPointF p1, _QVPointF p2, _QVPointF p3);
QV_EXPORT bool QVTriangleIsEmpty(_QVTriangle t);
QV_EXPORT bool QVTriangleFIsEmpty(_QVTriangleF t);
QV_EXPORT bool QVPointFInTriangle(_QVPointF p, _QVTriangleF t);

/* Distance from p to the segment from a to b. */
QV_EXPORT float QVPointFDistanceFromPointToLine(_QVPointF a, _QVPointF b, _QVPointF p);

/* Preview scenes (read and changed through their address). */
QV_EXPORT void QVPreviewSceneSetMag(QVPreviewScene* scene, float magnification);
QV_EXPORT void QVPreviewSceneNormalizeToMag(QVPreviewScene* scene, float magnificationX, float magnificationY);
QV_EXPORT int32_t QVPreviewSceneGetLeftCol(const QVPreviewScene* scene);
QV_EXPORT int32_t QVPreviewSceneGetRightCol(const QVPreviewScene* scene);
QV_EXPORT int32_t QVPreviewSceneGetTopRow(const QVPreviewScene* scene);
QV_EXPORT int32_t QVPreviewSceneGetBottomRow(const QVPreviewScene* scene);
QV_EXPORT int32_t QVPreviewSceneGetNumCols(const QVPreviewScene* scene);
QV_EXPORT int32_t QVPreviewSceneGetNumRows(const QVPreviewScene* scene);
QV_EXPORT _QVRect QVPreviewSceneGetQVRect(const QVPreviewScene* scene);

QV_EXTERN_C_END

#endif

/* Colour cubes: a lookup table sampling the conversion from one RGB colour profile to another
   on a regular grid, for consumers that convert pixels by table lookup. */
#ifndef QVCORE_QVCOLORCUBE_H
#define QVCORE_QVCOLORCUBE_H

#include "QVColorProfile.h"

QV_EXTERN_C_BEGIN

typedef struct __QVColorCube* QVColorCubeRef;

/* The data holds grid^3 entries of three floats (red, green, blue, nominally 0..1) in the
   target's RGB space; entry (r, g, b) lies at float index 3 * ((b * grid + g) * grid + r) and
   holds the conversion of (r, g, b) / (grid - 1). None of these functions logs anything. */

/* Mode 0, grid size 32, no data; one reference for the caller. */
QV_EXPORT QVColorCubeRef QVColorCubeCreate(void);
/* A cube built from source to target (relative colorimetric, black-point compensation);
   null when either profile is missing or has nothing open, or the space is not RGB. */
QV_EXPORT QVColorCubeRef QVColorCubeCreateFromProfiles(QVColorProfileRef source, QVColorProfileRef target,
                                                       QVColorSpaceType space);
/* Add and drop a reference; null is ignored. */
QV_EXPORT void QVColorCubeRetain(QVColorCubeRef cube);
QV_EXPORT void QVColorCubeRelease(QVColorCubeRef cube);
/* The data's bytes, or null (also for a null cube). */
QV_EXPORT const void* QVColorCubeGetDataPtr(QVColorCubeRef cube);
/* The data (borrowed), or null. */
QV_EXPORT CFDataRef QVColorCubeGetDataRef(QVColorCubeRef cube);
QV_EXPORT void QVColorCubeSetData(QVColorCubeRef cube, CFDataRef data);
/* A new grid size takes effect at the next build. */
QV_EXPORT int32_t QVColorCubeGetGridSize(QVColorCubeRef cube);
QV_EXPORT void QVColorCubeSetGridSize(QVColorCubeRef cube, int32_t size);
/* Kept for the consumer; the cube does not use it. */
QV_EXPORT uint32_t QVColorCubeGetMode(QVColorCubeRef cube);
QV_EXPORT void QVColorCubeSetMode(QVColorCubeRef cube, uint32_t mode);
/* Converts the whole image in place from the source to the target profile; 1005 for a null
   cube or image, 1003 for a cube without profiles. */
QV_EXPORT int QVColorCubeApplyToImage(QVColorCubeRef cube, struct __QVImage* image);

QV_EXTERN_C_END

#endif

/* The process-wide bound on the pixel count of images made from sizes given by callers or
   read from files: creation beyond it is refused with 1002 before any memory is asked for. */
#ifndef QVCORE_QVIMAGELIMITS_H
#define QVCORE_QVIMAGELIMITS_H

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* The default bound: 2^32 pixels (a 65536 x 65536 image). */
#define kQVImageDefaultPixelLimit ((int64_t)1 << 32)

/* The current bound in pixels (width x height). */
QV_EXPORT int64_t QVImageGetPixelLimit(void);

/* Sets the bound for images made from now on; a count below 1 is refused with 1005 (logged). */
QV_EXPORT int QVImageSetPixelLimit(int64_t pixels);

QV_EXTERN_C_END

#endif

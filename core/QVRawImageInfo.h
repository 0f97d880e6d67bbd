/* Raw image infos: the sensor image of a raw layer with its colour filter pattern,
   orientation and hot-pixel flag, and the linear data of a proxy, each with a format version. */
#ifndef QVCORE_QVRAWIMAGEINFO_H
#define QVCORE_QVRAWIMAGEINFO_H

#include <CoreFoundation/CFData.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVCFAImageInfo* QVCFAImageInfoRef;
typedef struct __QVLinearImageInfo* QVLinearImageInfoRef;

/* Sensor image infos: orientation 0, version 2, pattern 0, fix hot pixels true, no image.
   Callers that need other starting values set them: a new info is not upright (orientation 0,
   not the EXIF value 1) and fixes hot pixels until told otherwise. Readers of stored infos
   set every field they read.
   A null handle is logged as 1005 and gives 0, null or false. */
QV_EXPORT QVCFAImageInfoRef QVCFAImageInfoCreate(void);
QV_EXPORT void QVCFAImageInfoRetain(QVCFAImageInfoRef info);
QV_EXPORT void QVCFAImageInfoRelease(QVCFAImageInfoRef info);
QV_EXPORT int32_t QVCFAImageInfoGetCurrentVersion(void);
QV_EXPORT int32_t QVCFAImageInfoGetVersion(QVCFAImageInfoRef info);
QV_EXPORT void QVCFAImageInfoSetVersion(QVCFAImageInfoRef info, int32_t version);
QV_EXPORT int32_t QVCFAImageInfoGetPattern(QVCFAImageInfoRef info);
QV_EXPORT void QVCFAImageInfoSetPattern(QVCFAImageInfoRef info, int32_t pattern);
QV_EXPORT int32_t QVCFAImageInfoGetOrientation(QVCFAImageInfoRef info);
QV_EXPORT void QVCFAImageInfoSetOrientation(QVCFAImageInfoRef info, int32_t orientation);
QV_EXPORT bool QVCFAImageInfoGetFixHotPixels(QVCFAImageInfoRef info);
QV_EXPORT void QVCFAImageInfoSetFixHotPixels(QVCFAImageInfoRef info, bool fix);
/* Borrowed. */
QV_EXPORT struct __QVImage* QVCFAImageInfoGetImage(QVCFAImageInfoRef info);
QV_EXPORT void QVCFAImageInfoSetImage(QVCFAImageInfoRef info, struct __QVImage* image);
/* True when an image is set; false for a null handle. */
QV_EXPORT bool QVCFAImageInfoIsValid(QVCFAImageInfoRef info);
/* A copy of the fields; the image shared (one more reference) or copied. */
QV_EXPORT int QVCFAImageInfoCreateCopy(QVCFAImageInfoRef info, bool shareImage, QVCFAImageInfoRef* outInfo);

/* Linear image infos: version 3, no proxy data. A null handle as above. */
QV_EXPORT QVLinearImageInfoRef QVLinearImageInfoCreate(void);
QV_EXPORT void QVLinearImageInfoRetain(QVLinearImageInfoRef info);
QV_EXPORT void QVLinearImageInfoRelease(QVLinearImageInfoRef info);
QV_EXPORT int32_t QVLinearImageInfoGetCurrentVersion(void);
QV_EXPORT int32_t QVLinearImageInfoGetVersion(QVLinearImageInfoRef info);
QV_EXPORT void QVLinearImageInfoSetVersion(QVLinearImageInfoRef info, int32_t version);
/* Borrowed. */
QV_EXPORT CFDataRef QVLinearImageInfoGetProxyData(QVLinearImageInfoRef info);
QV_EXPORT void QVLinearImageInfoSetProxyData(QVLinearImageInfoRef info, CFDataRef data);
/* A copy with the same version; the data shared or copied byte for byte. */
QV_EXPORT int QVLinearImageInfoCreateCopy(QVLinearImageInfoRef info, bool shareData, QVLinearImageInfoRef* outInfo);

/* A raw decoder's turn of the sensor image as an EXIF orientation. LibRaw's flip is three bits:
   1 mirrors left to right, 2 top to bottom, 4 swaps the axes first (3 half a turn, 5 a quarter
   counter-clockwise, 6 a quarter clockwise; 1, 2, 4 and 7 the mirrored orientations 2, 4, 5 and
   7); 1 for any other value. */
static inline int32_t QVRawFlipToOrientation(int flip) {
  static const int32_t kOrientations[8] = {1, 2, 4, 3, 5, 8, 6, 7};
  return flip >= 0 && flip < 8 ? kOrientations[flip] : 1;
}

QV_EXTERN_C_END

#endif

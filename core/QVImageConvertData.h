/* Buffer conversions between integer samples (8 or 16 bits) and half- or single-precision
   floats, as the images' reads and writes with conversion use them. */
#ifndef QVCORE_QVIMAGECONVERTDATA_H
#define QVCORE_QVIMAGECONVERTDATA_H

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* Each converts rows x pixelsPerRow pixels; row r starts at buffer + r x row bytes on both
   sides. depth (8 or 16, else 1025 unlogged) is the depth of the integer side: the source
   of ToFloat16, the destination of the From functions. Per pixel the first
   min(source channels, destination channels) samples are converted; 3 source channels into
   4 destination channels append a full-scale sample (1.0, 255 or 0xFFFF), 4 into 3 skip
   the fourth; other pairs advance both sides by the smaller count.
   To half: v x (1/255) or v x (1/65535) in single precision, rounded to the nearest half
   (ties to even). From floats: t(f x 255) or t(f x 65535) in single precision, truncated
   toward zero, with values outside 0..1 clamped to 0 and full scale. */
QV_EXPORT int QVImageConvertDataToFloat16(int32_t depth, const void* source, int64_t sourceRowBytes,
                                          int32_t sourceChannels, void* destination, int64_t destinationRowBytes,
                                          int32_t destinationChannels, int32_t rows, int32_t pixelsPerRow);
QV_EXPORT int QVImageConvertDataFromFloat16(int32_t depth, const void* source, int64_t sourceRowBytes,
                                            int32_t sourceChannels, void* destination, int64_t destinationRowBytes,
                                            int32_t destinationChannels, int32_t rows, int32_t pixelsPerRow);
QV_EXPORT int QVImageConvertDataFromFloat32(int32_t depth, const void* source, int64_t sourceRowBytes,
                                            int32_t sourceChannels, void* destination, int64_t destinationRowBytes,
                                            int32_t destinationChannels, int32_t rows, int32_t pixelsPerRow);

QV_EXTERN_C_END

#endif

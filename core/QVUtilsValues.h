/* Small value functions of the image and metadata code: channel scales, tiles, levels,
   rationals, exposure times, patterns, alpha, PackBits and zlib packing, resources. */
#ifndef QVCORE_QVUTILSVALUES_H
#define QVCORE_QVUTILSVALUES_H

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include <stddef.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* The rational of EXIF and TIFF values. */
typedef struct QVRational {
  int32_t numerator;
  int32_t denominator;
} QVRational;

/* A GPS latitude or longitude magnitude: degrees, minutes, seconds. */
typedef struct _QVGPSCoordinate {
  QVRational degrees;
  QVRational minutes;
  QVRational seconds;
} _QVGPSCoordinate;

/* Channel scales: 8-bit 0..255, "8000" 0..32768 (file formats), "FFFF" 0..65535 (records). */
QV_EXPORT uint8_t QVUtilsConvertChannel16To8(uint16_t value);       /* 0..32768 -> 0..255 */
QV_EXPORT uint16_t QVUtilsConvertChannel8To16(uint8_t value);       /* 0..255 -> 0..32768 */
QV_EXPORT uint16_t QVUtilsConvertChannelFFFFto8000(uint16_t value); /* 0..65535 -> 0..32768 */
QV_EXPORT uint16_t QVUtilsConvertChannel8000toFFFF(uint16_t value); /* 0..32768 -> 0..65535 */

/* Tile grids (tile size in pixels; a size below 1 gives no tiles). */
/* Tile rows and columns covering the rectangle's height and width; 0 or 1005. */
QV_EXPORT int QVUtilsCalcTileDimensions(_QVRect rect, int32_t tileSize, int32_t* outRows, int32_t* outColumns);
/* In tile units: first column, first row, number of columns and rows touched. */
QV_EXPORT _QVRect QVUtilsCalcTileRange(_QVRect rect, int32_t tileSize);
/* The pixel rectangle of the touched tiles. */
QV_EXPORT _QVRect QVUtilsCalcTileBoundingRectangle(_QVRect rect, int32_t tileSize);

/* Pyramid levels: magnification 1 / 2^level, and the level of the largest such
   magnification not below m. */
QV_EXPORT float QVUtilsLevelToMag(int32_t level);
QV_EXPORT int32_t QVUtilsMagToLevel(float magnification);

/* Rationals. FloatToRational writes a signed numerator; RationalToFloat reads both
   fields as unsigned. */
QV_EXPORT QVRational QVUtilsFloatToRational(float value);
QV_EXPORT float QVUtilsRationalToFloat(QVRational rational);
/* Degrees, minutes and whole seconds of a magnitude in degrees; 0 or 1005. */
QV_EXPORT int QVUtilsCreateQVGPSCoordinateFromDegrees(_QVGPSCoordinate* outCoordinate, double degrees);
/* The largest standard exposure time not above seconds; 0/0 below 1/8000 s, at or
   above 2000 s, or for NaN. */
QV_EXPORT QVRational QVUtilsGetRationalForExposureTime(float seconds);
/* New string "%f" of that standard time's value (caller releases), or null. */
QV_EXPORT CFStringRef QVUtilsCreateExposureTimeDisplayString(float seconds);

/* Numbers and memory. */
/* Bytes that pad length to a multiple of alignment (0 when aligned or alignment < 1). */
QV_EXPORT uint32_t QVUtilsGetPadCount(uint32_t length, uint32_t alignment);
QV_EXPORT bool QVUtilsIsFloatEqual(float a, float b, float tolerance);
/* New random UUID string, upper-case 8-4-4-4-12 (caller releases). */
QV_EXPORT CFStringRef QVUtilsCreateUniqueIDString(void);
/* Whether buffer is pattern repeated (an empty buffer is); false when the length is not
   a multiple of the pattern's. */
QV_EXPORT bool QVUtilsMemComparePattern(const void* pattern, size_t patternLength, const void* buffer,
                                        size_t bufferLength);
/* Fills buffer with pattern: 0, or 1005 (not logged, nothing written) when the length
   is not a multiple of the pattern's. */
QV_EXPORT int QVUtilsMemFillPattern(const void* pattern, size_t patternLength, void* buffer, size_t bufferLength);

/* Alpha channels. */
/* In place: pixelCount three-channel pixels become four-channel pixels with a full
   alpha; the buffer has room for the larger form. 0, 1005 (null buffer) or 1025
   (channels other than 3, bytes per channel other than 1 or 2). */
QV_EXPORT int QVUtilsAddTransparency(void* buffer, int32_t pixelCount, int32_t channels, int32_t bytesPerChannel);
/* 8-bit RGBA source pixels, sourceStride bytes apart, flattened onto white into packed
   three-byte destination pixels. 0, or 1005 (null buffer, channels other than 3). */
QV_EXPORT int QVUtilsRemoveTransparency(const void* source, void* destination, int32_t pixelCount, int32_t sourceStride,
                                        int32_t channels);

/* PackBits. The destination must hold sourceLength + 1 byte for every started 128
   bytes; returns the bytes written (0 for an empty or null source). */
QV_EXPORT int32_t QVUtilsRLECompress(const void* source, void* destination, int32_t sourceLength);
/* Decodes packets until the source ends or a packet would read past the source or
   write past destinationSize; never touches memory outside either buffer. */
QV_EXPORT void QVUtilsRLEDecompress(const void* source, int32_t sourceLength, void* destination,
                                    int32_t destinationSize);

/* zlib ("LZW") packing: a plain zlib stream (deflate level 1, zlib header and Adler-32
   trailer) without framing of its own; the caller records the compressed length.
   Compress writes the stream of length bytes to output: 0, -1 (zlib failure) or the
   output stream's error code. */
QV_EXPORT int QVUtilsLZWCompress(const void* bytes, size_t length, struct __QVStream* output);
/* The same stream of bytes handed in pieces, so no caller has to hold all of them: next is
   asked for each piece in turn (*outBytes and *outLength, valid until the next call; a length
   of 0 ends the data) and answers 0, or a code that stops the compression and is answered. */
typedef int (*QVUtilsLZWPieceCallback)(void* refCon, const void** outBytes, size_t* outLength);
QV_EXPORT int QVUtilsLZWCompressPieces(QVUtilsLZWPieceCallback next, void* refCon, struct __QVStream* output);
/* Reads compressedLength bytes from input and inflates them into destination: 0 at the
   end of the zlib stream; -1 for damaged or truncated data or a destination too small;
   or the input stream's error code. */
QV_EXPORT int QVUtilsLZWDecompress(struct __QVStream* input, uint64_t compressedLength, void* destination,
                                   size_t destinationSize);

/* Reads the whole file resourceName in the resources folder of the bundle with the
   given identifier (null: the main bundle) into new data (caller releases). 0; 1005 for
   a null, empty or absolute name or one with a ".." part; ENOENT (2) when the bundle
   has no resources folder; or the read's system error number. */
QV_EXPORT int QVUtilsGetBlobResourceCopy(CFStringRef bundleIdentifier, void* unused, CFStringRef resourceName,
                                         CFDataRef* outData);

QV_EXTERN_C_END

#endif

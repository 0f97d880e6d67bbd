/* The image handle: creation of images of each storage kind, their properties, pixel reads
   and writes, blits, fills, the tile cache, derived images and conversions, and the warp. */
#ifndef QVCORE_QVIMAGE_H
#define QVCORE_QVIMAGE_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include "QVAffineTransform.h"
#include "QVCoreTypes.h"
#include "QVImageRecordTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVImage* QVImageRef;

/* What an image is made of: QVImageGetCreateParams fills it, QVImageCreateWithParams3 reads it. */
typedef struct _QVImageCreateParams {
  _QVRect bounds;
  int32_t depth;          /* bits per sample: 8, 16 or 32 (float); 1 for a bit mask */
  int32_t channels;       /* samples per pixel */
  int32_t colorSpaceType; /* QVColorSpaceType */
  int32_t transparency;   /* 1 when the last channel is alpha */
  int32_t dataSourceType; /* QVImageDataSourceType: 0 and 2 paged, 1 memory, 3 solid fill */
} _QVImageCreateParams;

/* Called once with a caller-supplied pixel buffer when its memory image is destroyed. */
typedef void (*QVImageFreeCallback)(void* buffer);

/* Receives the rows of a row sink as they are finished, top to bottom: band is a memory image of
   those rows (its bounds: the sink's x and width, the rows' y and count), lent for the call only;
   sink gives the whole image's bounds and format. An answer other than 0 fails the write that
   finished the rows (a consumer's write error or a cancel reaches the decoder so). */
typedef int (*QVImageRowSinkCallback)(QVImageRef sink, QVImageRef band, void* refCon);

/* All functions answer 1005 (logged) for a null handle or required pointer, and plain getters
   their neutral value; creation functions set the out-parameter to null first and hand out one
   reference. Failures of the records are passed up unchanged. */

/* ---- creation and lifetime ---- */
/* A new memory image that is not initialised yet (its record interface initialises it). */
QV_EXPORT QVImageRef QVImageCreate(void);
/* Storage kind 1 memory, 3 solid fill, 0 and 2 paged (reads 2 afterwards); any other kind
   is refused with 1005. The storage is allocated (never-written pixels read as zero). */
QV_EXPORT int QVImageCreateWithParams2(_QVRect bounds, int32_t depth, int32_t channels, QVColorSpaceType colorSpace,
                                       int32_t transparency, QVImageDataSourceType kind, QVImageRef* outImage);
/* Colour space 0, transparency 0, kind 0 (paged). */
QV_EXPORT int QVImageCreateWithParams(_QVRect bounds, int32_t depth, int32_t channels, QVImageRef* outImage);
QV_EXPORT int QVImageCreateWithParams3(const _QVImageCreateParams* params, QVImageRef* outImage);
QV_EXPORT int QVImageGetCreateParams(QVImageRef image, _QVImageCreateParams* outParams);
/* A memory image over the caller's buffer (rows of width x channels x depth / 8 bytes), not
   freed by the image unless a free callback is set. A null buffer answers 1026 and leaves
   *outImage untouched. */
QV_EXPORT int QVImageCreateMemory(_QVRect bounds, int32_t depth, int32_t channels, QVColorSpaceType colorSpace,
                                  int32_t transparency, void* buffer, QVImageRef* outImage);
/* Memory images only (else 1005); a null image answers 1026. */
QV_EXPORT int QVImageSetFreeCB(QVImageRef image, QVImageFreeCallback callback);
/* A row sink (kind 4): an image that holds only the rows being written. Its writer writes each
   sample once, top to bottom (a band of rows at a time, in any order within the band); a row is
   handed to the callback as soon as all its samples are written. Rows handed on cannot be read or
   written again (1025); pixel buffers, fills, blits and copies are refused (1025). A null
   callback answers 1005. */
QV_EXPORT int QVImageCreateRowSink(_QVRect bounds, int32_t depth, int32_t channels, QVColorSpaceType colorSpace,
                                   int32_t transparency, QVImageRowSinkCallback callback, void* refCon,
                                   QVImageRef* outImage);
/* A row sink hands on every row it has not handed yet, written or not (never-written samples
   are zero, as in a new image); later writes are refused. The callback's answer, or 0; other
   images answer 0 and are left alone. */
QV_EXPORT int QVImageFinishRows(QVImageRef image);
/* A paged image read from the paged stream form; unused is not consulted. */
QV_EXPORT int QVImageCreateFromStream(struct __QVStream* stream, void* unused, QVImageRef* outImage);
/* The paged stream form (other kinds answer 1025); a null image answers 0. */
QV_EXPORT int QVImageSaveToStream(QVImageRef image, struct __QVStream* stream);
QV_EXPORT int QVImageCreateCopy(QVImageRef image, QVImageRef* outImage);
/* Null: 1005 logged, nothing else. Retain returns the image. */
QV_EXPORT QVImageRef QVImageRetain(QVImageRef image);
QV_EXPORT void QVImageRelease(QVImageRef image);

/* ---- properties ---- */
QV_EXPORT _QVRect QVImageGetBounds(QVImageRef image);
/* New bounds and planes lo..hi; sizes and storage follow. */
QV_EXPORT int QVImageAdjustBounds(QVImageRef image, _QVRect bounds, int32_t lo, int32_t hi);
QV_EXPORT void QVImageAdjustOrigin(QVImageRef image, _QVPoint origin);
QV_EXPORT int32_t QVImageGetWidth(QVImageRef image);
QV_EXPORT int32_t QVImageGetHeight(QVImageRef image);
QV_EXPORT int32_t QVImageGetLoPlane(QVImageRef image);
QV_EXPORT int32_t QVImageGetHiPlane(QVImageRef image);
QV_EXPORT int32_t QVImageGetNumPlanes(QVImageRef image);
QV_EXPORT int32_t QVImageGetPlaneBytes(QVImageRef image);
/* Plane bytes 1, 2 or 4 (else 1005): depth, column bytes and row bytes follow. Refused with
   1025 while the image holds storage (a pixel buffer or a tile grid). */
QV_EXPORT int QVImageSetPlaneBytes(QVImageRef image, int32_t planeBytes);
QV_EXPORT int32_t QVImageGetColBytes(QVImageRef image);
QV_EXPORT int32_t QVImageGetRowBytes(QVImageRef image);
QV_EXPORT int32_t QVImageGetSize(QVImageRef image);
QV_EXPORT int32_t QVImageGetDepth(QVImageRef image);
QV_EXPORT double QVImageGetRate(QVImageRef image);
QV_EXPORT void QVImageSetRate(QVImageRef image, double rate);
QV_EXPORT int16_t QVImageGetPadding(QVImageRef image);
QV_EXPORT void QVImageSetPadding(QVImageRef image, int16_t padding);
QV_EXPORT int32_t QVImageGetType(QVImageRef image);
QV_EXPORT void QVImageSetType(QVImageRef image, int32_t type);
QV_EXPORT QVColorSpaceType QVImageGetColorSpaceType(QVImageRef image);
QV_EXPORT void QVImageSetColorSpaceType(QVImageRef image, QVColorSpaceType colorSpace);
QV_EXPORT int32_t QVImageGetTransparency(QVImageRef image);
QV_EXPORT void QVImageSetTransparency(QVImageRef image, int32_t transparency);
QV_EXPORT QVImageDataSourceType QVImageGetDataSourceType(QVImageRef image);
/* Null image: -1. */
QV_EXPORT int32_t QVImageGetID(QVImageRef image);
QV_EXPORT void QVImageSetID(QVImageRef image, int32_t identifier);
QV_EXPORT int32_t QVImageGetInternalID(QVImageRef image);
QV_EXPORT void* QVImageGetRefCon(QVImageRef image);
QV_EXPORT void QVImageSetRefCon(QVImageRef image, void* refCon);
QV_EXPORT int32_t QVImageGetRefCon2(QVImageRef image);
QV_EXPORT void QVImageSetRefCon2(QVImageRef image, int32_t refCon);
QV_EXPORT int32_t QVImageGetMipLevel(QVImageRef image);
QV_EXPORT void QVImageSetMipLevel(QVImageRef image, int32_t level);
/* Borrowed; a null image gives null without logging. */
QV_EXPORT CFStringRef QVImageGetName(QVImageRef image);
QV_EXPORT void QVImageSetName(QVImageRef image, CFStringRef name);
/* 0; a null image leaves *outBurned as it is. */
QV_EXPORT int QVImageGetLensCorrectionBurned(QVImageRef image, bool* outBurned);
QV_EXPORT int QVImageSetLensCorrectionBurned(QVImageRef image, bool burned);
/* The records' pixel comparison (same bounds, format and bytes); false for null. */
QV_EXPORT bool QVImageEqual(QVImageRef a, QVImageRef b);

/* ---- pixels ----
   lo..hi select channels (hi -1: through the last); row bytes below 1 mean packed rows. */
/* Contiguous pixel storage or null; pair with QVImageUnlockBuffer. */
QV_EXPORT void* QVImageLockBuffer(QVImageRef image);
QV_EXPORT void QVImageUnlockBuffer(QVImageRef image);
QV_EXPORT bool QVImageIsContiguous(QVImageRef image);
/* The rectangle is clipped to the bounds (a clip is reported with a backtrace and the read goes
   on with the clipped rectangle, whose first row starts at the buffer's first byte); an empty
   clip reads nothing and answers 0. */
QV_EXPORT int QVImageRead2(QVImageRef image, _QVRect rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes,
                           QVImageIOFlags flags);
/* Unclipped: a rectangle outside the bounds is refused by the image with 1005. */
QV_EXPORT int QVImageRead(QVImageRef image, _QVRect rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes);
/* Clipped like QVImageRead2, flags 0. */
QV_EXPORT int QVImageWrite(QVImageRef image, _QVRect rect, int32_t lo, int32_t hi, const void* buffer,
                           int64_t rowBytes);
/* Unclipped, with flags. */
QV_EXPORT int QVImageWrite2(QVImageRef image, _QVRect rect, int32_t lo, int32_t hi, const void* buffer,
                            int64_t rowBytes, QVImageIOFlags flags);
QV_EXPORT int QVImageReadWithConversion(QVImageRef image, _QVRect rect, const _QVImageConvertDesc* desc, void* buffer);
QV_EXPORT int QVImageWriteWithConversion(QVImageRef image, _QVRect rect, const _QVImageConvertDesc* desc,
                                         const void* buffer);
/* The tile's own rectangle into or out of its storage (all channels, or lo..hi with flags). */
QV_EXPORT int QVImageGetImageTile(QVImageRef image, struct __QVTile* tile);
QV_EXPORT int QVImageSetImageTile(QVImageRef image, struct __QVTile* tile);
QV_EXPORT int QVImageGetImageTile2(QVImageRef image, struct __QVTile* tile, int32_t lo, int32_t hi,
                                   QVImageIOFlags flags);
QV_EXPORT int QVImageSetImageTile2(QVImageRef image, struct __QVTile* tile, int32_t lo, int32_t hi,
                                   QVImageIOFlags flags);
/* The rectangle of pixels into the same rectangle of destination. */
QV_EXPORT int QVImageGetImage(QVImageRef image, _QVRect rect, QVImageRef destination);
/* A paged image's tile with its use lock held: end the use with QVTileReleaseUse, whatever
   the result. */
QV_EXPORT int QVImageGetNativeTile(QVImageRef image, int32_t row, int32_t column, struct __QVTile** outTile);
QV_EXPORT int QVImageGetNativeTile2(QVImageRef image, int32_t row, int32_t column, QVImageNativeTileFlags flags,
                                    struct __QVTile** outTile);
QV_EXPORT bool QVImageIsTileBacked(QVImageRef image);
QV_EXPORT bool QVImageGetTileLoaded(QVImageRef image, int32_t row, int32_t column);
QV_EXPORT bool QVImageTileInUse(QVImageRef image);
/* True when the image accepted the setting (paged images bring every tile in and keep it). */
QV_EXPORT bool QVImageSetKeepResident(QVImageRef image, int32_t keep);
QV_EXPORT int QVImagePurge(QVImageRef image);

/* "Bounds check failure - r x:.. y:.. w:.. h:.. bounds x:.. y:.. w:.. h:.." as the title of
   a backtrace in the log; the second form reports a blit's four rectangles. */
QV_EXPORT void QVImageLogBoundsFail(_QVRect rect, _QVRect bounds);
QV_EXPORT void QVImageLogBoundsFail2(_QVRect srcRect, _QVRect srcBounds, _QVRect dstRect, _QVRect dstBounds);

/* ---- copies, fills and blits ---- */
/* Copies when the clipped rectangles have the same size, else resamples by mode (1 nearest,
   3 affine, 0 and 2 bilinear; memory and paged destinations also 4). */
QV_EXPORT int QVImageBlit(QVImageRef source, _QVRect srcRect, QVImageRef destination, _QVRect dstRect, QVBlitMode mode);
QV_EXPORT int QVImageBlit2(QVImageRef source, _QVRect srcRect, QVImageRef destination, _QVRect dstRect, QVBlitMode mode,
                           struct __QVProgress* progress);
QV_EXPORT int QVImageBlit3(QVImageRef source, _QVRect srcRect, QVImageRef destination, _QVRect dstRect, int32_t option,
                           QVBlitMode mode, struct __QVProgress* progress);
QV_EXPORT int QVImageResize(QVImageRef image, _QVRect rect, QVResizeMode mode);
QV_EXPORT int QVImageCreateCrop(QVImageRef image, _QVRect rect, QVImageRef* outImage);
QV_EXPORT int QVImageCreateCopyAddingChannels(QVImageRef image, int32_t channels, QVImageRef* outImage);
QV_EXPORT int QVImageFill(QVImageRef image, uint8_t value);
QV_EXPORT int QVImageFillColor(QVImageRef image, const float* values, int32_t lo, int32_t hi);
QV_EXPORT int QVImageFillTransparent(QVImageRef image);
QV_EXPORT int QVImageFillCheckerboard(QVImageRef image, int32_t size, float red, float green, float blue);
QV_EXPORT int QVImageConvertToPremultipliedAlpha(QVImageRef image);
QV_EXPORT int QVImageConvertToMask(QVImageRef image);
QV_EXPORT int QVImageConvert8000ToFFFF(QVImageRef image);
QV_EXPORT int QVImageConvertFFFFTo8000(QVImageRef image);

/* ---- diagnostics and tracking ---- */
QV_EXPORT void QVImageDump(QVImageRef image, CFStringRef name, CFURLRef folder);
/* Without a folder path: the "+raw" folder in the home folder. */
QV_EXPORT void QVImageDumpPath(QVImageRef image, CFStringRef name, CFStringRef folderPath);
QV_EXPORT void QVImageDumpPathUTF8(QVImageRef image, const char* name, const char* folderPath);
QV_EXPORT void QVImageDumpCoherenceStateTileMap(QVImageRef image);
QV_EXPORT int64_t QVImageGetTotalImages(void);
QV_EXPORT void QVImageDumpImageReport(void);
QV_EXPORT void QVImageResetImageTracking(void);

/* ---- the tile cache of paged images ---- */
QV_EXPORT void QVImageSetCacheMemPercent(double percent);
QV_EXPORT void QVImageSetCacheMemAbsolute(double bytes);
/* The budget in bytes, and what the resident tiles of every paged image hold now: what other
   users of large image memory (compositors, decoders) size their working memory by. */
QV_EXPORT int64_t QVImageGetCacheMem(void);
QV_EXPORT int64_t QVImageGetCacheMemUsed(void);
/* Gives the memory blocks that released images (their tiles, their buffers) left waiting for
   their next user back to the system now; the few the pool keeps for good stay. For a step
   that is about to make large buffers of other sizes, which could not reuse them, so that they
   do not add to its peak. */
QV_EXPORT void QVImageReleaseWaitingMemory(void);
/* What the paged images' store may still take on its disk (half its volume's free space): pixels
   past the budget and past this cannot be held. 0 without a store, -1 when the volume does not
   tell. */
QV_EXPORT int64_t QVImageGetScratchStoreRoom(void);
QV_EXPORT void QVImageSetCacheFolderPath(CFURLRef folder);
QV_EXPORT void QVImageSetTileStoreType(int32_t type);
QV_EXPORT int32_t QVImageGetDumpPurgeInfo(void);
QV_EXPORT void QVImageSetDumpPurgeInfo(int32_t on);
QV_EXPORT void QVImageDumpCacheInfo(void);
/* Drops the scratch store of the process. */
QV_EXPORT int QVImageShutdown(void);
/* The bytes the scratch store of paged images has written and read so far, and its folder
   (a new reference, set to null first; null without a store). 1005 for a null argument. */
QV_EXPORT int QVImageGetScratchInfo(uint64_t* outBytesWritten, uint64_t* outBytesRead, CFStringRef* outFolderPath);
QV_EXPORT int QVImageRegisterMsgListener(QVImageMsgCallback callback, void* refCon);
QV_EXPORT int QVImageUnRegisterMsgListener(QVImageMsgCallback callback);

/* ---- derived images and conversions ----
   A function that may answer with the image itself stores it in the out-parameter with one
   more reference, so the caller releases what it receives in every case. */
/* 8 <-> 16 bits (v x 257, v >> 8) into a paged image; same depth: the image itself; other
   pairs 1020. */
QV_EXPORT int QVImageConvertToDepth(QVImageRef image, int32_t depth, QVImageRef* outImage);
/* Four channels with transparency at the target depth (8 or 16); alpha from a fourth source
   channel or opaque. Three- or four-channel sources only (else 1020). */
QV_EXPORT int QVImageConvertToDepthWithTransparency(QVImageRef image, int32_t depth, QVImageRef* outImage);
/* Tone curve on the first three channels of a 16-bit image in place: 0 x^(1/2.2), 1 x^2.2,
   2 sRGB encode, 3 sRGB decode (other indices 1005). Needs three channels or more (else 1020). */
QV_EXPORT int QVImageApplyGamma(QVImageRef image, int32_t curve);
/* Quarter and half turns and mirror images into an image of the given storage kind. */
QV_EXPORT int QVImageRotate90CW(QVImageRef image, QVImageDataSourceType kind, QVImageRef* outImage);
QV_EXPORT int QVImageRotate90CCW(QVImageRef image, QVImageDataSourceType kind, QVImageRef* outImage);
QV_EXPORT int QVImageFlipHorizontal(QVImageRef image, QVImageDataSourceType kind, QVImageRef* outImage);
QV_EXPORT int QVImageRotate180(QVImageRef image, QVImageDataSourceType kind, QVImageRef* outImage);
/* 2 clockwise, 3 counter-clockwise, 4 half turn; other codes the image itself. Null: 1026. */
QV_EXPORT int QVImageCreateRotatedImage(QVImageRef image, int32_t code, QVImageRef* outImage);
QV_EXPORT int QVImageCreateMaskImageFromImage(QVImageRef image, QVImageRef* outImage);
QV_EXPORT int QVImageCreateRGBMaskImage(QVImageRef image, QVImageRef* outImage);
QV_EXPORT int QVImageCreateCopyRemoveTransparency(QVImageRef image, QVImageRef* outImage);
QV_EXPORT int QVImageCreateMemImageFromImage(QVImageRef image, QVImageRef* outImage);
QV_EXPORT int QVImageCreatFileImageFromImage(QVImageRef image, QVImageRef* outImage);
QV_EXPORT int QVImageCreateSubImageFromImage(QVImageRef image, _QVRect rect, QVImageRef* outImage);
/* The rectangle scaled and snapped to whole pixels (a zero side becomes 1); within one pixel
   of the old size the old size is kept. */
QV_EXPORT _QVRect QVImageCreateScaledR(_QVRect rect, float scale);
QV_EXPORT int QVImageCreateScaledImage2(QVImageRef image, int32_t option, QVBlitMode mode, QVImageRef* outImage,
                                        float scale);
QV_EXPORT int QVImageCreateScaledImage(QVImageRef image, QVImageRef* outImage, float scale);
/* Both origins must be (0, 0) (else 1006). */
QV_EXPORT int QVImageCreateScaledImageToBounds(QVImageRef image, _QVRect bounds, QVBlitMode mode, QVImageRef* outImage);
/* Level n: 1 / 2^n of the size (rounded), at least 1 x 1, origin (0, 0), bilinear. */
QV_EXPORT int QVImageCreateOneMip(QVImageRef image, int32_t level, QVImageRef* outImage);
/* The image and its levels 1, 2 ... while both sides stay non-zero (at most 19), each made
   from the full image; the array is handed out even when a level fails. */
QV_EXPORT int QVImageCreateMips(QVImageRef image, CFMutableArrayRef* outMips);
/* Swaps *width and *height (answering false) when their proportion lies on the other side of
   square from the image's. */
QV_EXPORT bool QVImageCorrectApsectRatio(QVImageRef image, int32_t* width, int32_t* height);
/* Same depth, bounds and channel count. */
QV_EXPORT bool QVImageEqual2(QVImageRef a, QVImageRef b);
typedef int (*QVImageSharpenPixelsCallback)(QVImageRef image, int32_t parameter, bool flag, QVImageRef* outImage);
QV_EXPORT void QVImageSetSharpenPixelsCB(QVImageSharpenPixelsCallback callback);
/* The sharpening callback's image; without a callback the image itself. Null: 1026. */
QV_EXPORT int QVImageCreateSharpendImage(QVImageRef image, int32_t parameter, bool flag, QVImageRef* outImage);

/* ---- affine warp ----
   Fills destRect of the destination with the source seen through transform (source to
   destination coordinates), converting between 8-bit, 16-bit and float samples. The
   destination has the source's channels or one more (set opaque). edges: null repeats the
   nearest edge pixel's colour with alpha 0; kReplicatingEdges repeats it whole; any other
   pointer is a background colour (one float 0..1 per colour channel) with alpha 0. */
QV_EXPORT extern const float kReplicatingEdges[4];
/* Bilinear. */
QV_EXPORT int QVImageTransformImage(QVImageRef source, QVImageRef destination, _QVRect destRect,
                                    QVAffineTransform transform, const float* edges);
/* method 1 nearest neighbour, 2 bilinear, 3 bicubic (Catmull-Rom); other methods 1005. */
QV_EXPORT int QVImageTransformImageWithMethod(QVImageRef source, QVImageRef destination, _QVRect destRect,
                                              QVAffineTransform transform, const float* edges, int32_t method);
QV_EXPORT int QVImageTransformImageWithMethodReplicatingEdges(QVImageRef source, QVImageRef destination,
                                                              _QVRect destRect, QVAffineTransform transform,
                                                              int32_t method);

QV_EXTERN_C_END

#endif

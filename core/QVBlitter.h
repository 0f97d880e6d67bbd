/* Resampling blitters: a blitter is made once for a pair of image sizes and
   then fills destination regions from source buffers with a separable filter. */
#ifndef QVCORE_QVBLITTER_H
#define QVCORE_QVBLITTER_H

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* The resampling filter (32 bits). Nearest neighbour is served only by the IPP blitter. */
typedef uint32_t QVAccelerateBlitMode;
enum {
  kQVAccelerateBlitModeNearest = 0,
  kQVAccelerateBlitModeLinear = 1,
  kQVAccelerateBlitModeCubic = 2, /* Mitchell-Netravali, B = C = 1/2 */
  kQVAccelerateBlitModeLanczos3 = 3
};

/* The filter an image blit's mode resamples with (QVImageBlit's modes 1 to 4 in that order:
   nearest, linear, bicubic, Lanczos-3; any other mode linear). */
static inline QVAccelerateBlitMode QVBlitterModeForImageBlit(int32_t blitMode) {
  return blitMode >= 1 && blitMode <= 4 ? (QVAccelerateBlitMode)(blitMode - 1) : kQVAccelerateBlitModeLinear;
}

typedef struct __QVBlitter* QVBlitterRef;

/* Whether QVBlitterCreate can serve the mode, channel count and depth in bits. */
QV_EXPORT bool QVBlitterSupported(QVAccelerateBlitMode mode, uint32_t channels, uint32_t depth);
/* Both rectangles start at (0, 0). On success *outBlitter holds one reference. */
QV_EXPORT int QVBlitterCreate(_QVRect source, _QVRect destination, uint32_t channels, uint32_t depth,
                              QVAccelerateBlitMode mode, QVBlitterRef* outBlitter);
/* The source area a destination region maps onto (core) and the area the filter
   reads (filter: the core grown by the kernel's reach, clipped to the source). */
QV_EXPORT int QVBlitterGetSourceROI(QVBlitterRef blitter, _QVRect destination, _QVRect* outCore, _QVRect* outFilter);
/* Fills the destination region. source addresses the top-left pixel of sourceBuffer
   (the filter rectangle of QVBlitterGetSourceROI or a larger one), destination the
   top-left pixel of the destination region. Samples are interleaved, native endian. */
QV_EXPORT int QVBlitterBlit(QVBlitterRef blitter, const void* source, uint32_t sourceRowBytes, _QVRect coreSource,
                            _QVRect sourceBuffer, void* destination, uint32_t destinationRowBytes,
                            _QVRect destinationRect);
/* The whole destination from source rows handed in order, top to bottom, a few at a time: rows
   holds count rows from source row firstRow on (sourceRowBytes apart, each the source's whole
   width); firstRow 0 starts the blit, every later call continues where the last one ended.
   Each destination row is written into destination (the whole destination's buffer, its row 0
   first) as soon as the source rows it reads have come; *outRowsDone counts the rows written so
   far, all of them once the last source row came. The samples are those of one QVBlitterBlit of
   the whole destination. Only the rows the vertical filter still reads are kept, after the
   horizontal pass: a shrink holds a few dozen rows of the destination's width, never the source.
   One blit at a time per blitter; rows out of order answer 1005. The nearest-neighbour blitter
   serves none (1025). */
QV_EXPORT int QVBlitterBlitRows(QVBlitterRef blitter, const void* rows, uint32_t sourceRowBytes, int32_t firstRow,
                                int32_t count, void* destination, uint32_t destinationRowBytes,
                                int32_t* outRowsDone);
QV_EXPORT QVBlitterRef QVBlitterRetain(QVBlitterRef blitter);
QV_EXPORT void QVBlitterRelease(QVBlitterRef blitter);

QV_EXTERN_C_END

#endif

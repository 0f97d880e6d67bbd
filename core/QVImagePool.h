/* Image pools: ready-made paged images of one size and format, kept in memory and filled
   with 0xFF bytes, handed out one at a time and topped up ahead of use. */
#ifndef QVCORE_QVIMAGEPOOL_H
#define QVCORE_QVIMAGEPOOL_H

#include "QVCoreTypes.h"
#include "QVImageRecordTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVImagePool* QVImagePoolRef;

/* A new empty pool (one reference). */
QV_EXPORT int QVImagePoolCreate(QVImagePoolRef* outPool);
QV_EXPORT void QVImagePoolRetain(QVImagePoolRef pool);
/* The last release releases the pooled images. */
QV_EXPORT void QVImagePoolRelease(QVImagePoolRef pool);
/* Other parameters than the pool's drop the pooled images; then images are made (kept
   resident, every byte 0xFF) until the pool holds count. A failed image is returned at once,
   the images made so far stay. */
QV_EXPORT int QVImagePoolUpdate(QVImagePoolRef pool, int32_t count, _QVRect rect, int32_t depth, int32_t planes,
                                QVColorSpaceType colorSpace, int32_t transparency);
/* The next pooled image (no longer kept resident), or, from an empty pool, a fresh image of
   the pool's parameters that is neither filled nor kept resident. One reference for the caller. */
QV_EXPORT int QVImagePoolAcquire(QVImagePoolRef pool, struct __QVImage** outImage);

QV_EXTERN_C_END

#endif

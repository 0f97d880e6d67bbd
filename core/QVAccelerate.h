/* Process-wide vector support: the processor capability mask, the vector
   alignment, aligned zero-filled blocks and the chosen dot-product routines. */
#ifndef QVCORE_QVACCELERATE_H
#define QVCORE_QVACCELERATE_H

#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* Capability mask bits read by the core itself. */
enum {
  kQVCPUCapabilitySSE2 = 1u << 2,
  kQVCPUCapabilityAVX = 1u << 8,
  kQVCPUCapabilityAVX2 = 1u << 9,
  kQVCPUCapabilityFMA = 1u << 19
};

typedef float (*QVAccelerateDotProc)(const float* a, const float* b, int32_t count);
typedef void (*QVAccelerateDot4Proc)(const float* a, const float* const* b, float* out, int32_t count);

/* Reads the processor features, fixes the alignment, picks the dot products and
   switches the IPP blitter on when it is available. May run more than once. */
QV_EXPORT int QVAccelerateInit(void);
/* Switches the IPP blitter off; everything else stays as it is. */
QV_EXPORT int QVAccelerateShutdown(void);
QV_EXPORT uint64_t QVAccelerateCPUCapabilities(void);
/* 16, or 32 once QVAccelerateInit has seen AVX. */
QV_EXPORT uint32_t QVAccelerateAlignment(void);
QV_EXPORT uint64_t QVAccelerateAlignBytes(uint64_t size);
/* A zero-filled block of QVAccelerateAlignBytes(size) bytes, aligned to the alignment, or null. */
QV_EXPORT void* QVAccelerateAlloc(uint64_t size);
QV_EXPORT void QVAccelerateFree(void* block);
QV_EXPORT int QVAccelerateDSPInit(void);
/* Threads one blit or warp may use, the calling thread included; 0 restores the default
   (the machine's hardware threads). */
QV_EXPORT void QVAccelerateSetBlitThreads(int32_t threads);

/* Sum of a[i] * b[i]. The vector forms expect 16-byte aligned arrays. */
QV_EXPORT extern QVAccelerateDotProc QVAccelerateDot;
/* out[k] = sum of a[i] * b[k][i] for k = 0..3. */
QV_EXPORT extern QVAccelerateDot4Proc QVAccelerateDot4;

QV_EXTERN_C_END

#endif

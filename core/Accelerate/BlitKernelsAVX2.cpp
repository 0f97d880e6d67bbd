// The AVX2 build of the blitters' inner loops. Its loops carry a function-level
// AVX2 target (see BlitKernelsImpl.h) and are entered only when the processor
// and the operating system support AVX2.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "BlitKernels.h"

#define BLIT_KERNELS_AVX2 1
#include "BlitKernelsImpl.h"

template <class T, int C>
BlitKernels<T, C> BlitKernelsAVX2() {
  return MakeKernels<T, C>();
}

template BlitKernels<uint8_t, 1> BlitKernelsAVX2<uint8_t, 1>();
template BlitKernels<uint8_t, 2> BlitKernelsAVX2<uint8_t, 2>();
template BlitKernels<uint8_t, 3> BlitKernelsAVX2<uint8_t, 3>();
template BlitKernels<uint8_t, 4> BlitKernelsAVX2<uint8_t, 4>();
template BlitKernels<uint16_t, 1> BlitKernelsAVX2<uint16_t, 1>();
template BlitKernels<uint16_t, 2> BlitKernelsAVX2<uint16_t, 2>();
template BlitKernels<uint16_t, 3> BlitKernelsAVX2<uint16_t, 3>();
template BlitKernels<uint16_t, 4> BlitKernelsAVX2<uint16_t, 4>();

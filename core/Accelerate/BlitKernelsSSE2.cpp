// The SSE2 build of the blitters' inner loops (the x86-64 baseline).
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "BlitKernels.h"

// Builds the shared kernel templates with the AVX2 switch at 0 and hands them out through
// BlitKernelsSSE2. The define must stay above the include of BlitKernelsImpl.h, or the header
// would not see it.
#define BLIT_KERNELS_AVX2 0
#include "BlitKernelsImpl.h"

template <class T, int C>
BlitKernels<T, C> BlitKernelsSSE2() {
  return MakeKernels<T, C>();
}

// The template body exists only in this source, so callers elsewhere link against these
// instantiations.
template BlitKernels<uint8_t, 1> BlitKernelsSSE2<uint8_t, 1>();
template BlitKernels<uint8_t, 2> BlitKernelsSSE2<uint8_t, 2>();
template BlitKernels<uint8_t, 3> BlitKernelsSSE2<uint8_t, 3>();
template BlitKernels<uint8_t, 4> BlitKernelsSSE2<uint8_t, 4>();
template BlitKernels<uint16_t, 1> BlitKernelsSSE2<uint16_t, 1>();
template BlitKernels<uint16_t, 2> BlitKernelsSSE2<uint16_t, 2>();
template BlitKernels<uint16_t, 3> BlitKernelsSSE2<uint16_t, 3>();
template BlitKernels<uint16_t, 4> BlitKernelsSSE2<uint16_t, 4>();

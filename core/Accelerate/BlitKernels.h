// Vectorised inner loops of the own blitters (an SSE2 and an AVX2 build chosen
// at run time) and the argument blocks they read.
#pragma once

#include <cstdint>

enum class BlitISA { kSSE2 = 0, kAVX2 = 1 };

// Float lanes of an accumulator for the instruction set.
inline int BlitLanes(BlitISA isa) { return isa == BlitISA::kAVX2 ? 8 : 4; }

// Samples the vector loops handle per block; rows they read must hold this
// many readable samples past the last one used.
inline int BlitBlock(BlitISA isa) { return 4 * BlitLanes(isa); }

// Tap rows times weight rows: out[s] = clamp-truncate(sum over t, in order, of
// weights[t x weightStride + s] x rows[t x rowStride + s]) for s below samples.
// Rows and weights are read up to one block past `samples`; exactly `samples`
// samples are written.
template <class T>
using BlitAccumulateFn = void (*)(const T* rows, int64_t rowStride, const float* weights, int64_t weightStride,
                                  int32_t taps, T* out, int64_t samples);

// One output row: out[s] = clamp-truncate(sum over t, in order, of
// weights[t] x rows[t][s]) for s below samples; read and written like the above.
template <class T>
using BlitVerticalFn = void (*)(const T* const* rows, const float* weights, int32_t taps, T* out, int64_t samples);

template <class T, int C>
struct BlitKernels {
  BlitISA isa;
  int lanes;
  BlitAccumulateFn<T> accumulate;
  BlitVerticalFn<T> vertical;
};

// Defined once per instruction set; GetBlitKernels picks one.
template <class T, int C>
BlitKernels<T, C> BlitKernelsSSE2();
template <class T, int C>
BlitKernels<T, C> BlitKernelsAVX2();

template <class T, int C>
BlitKernels<T, C> GetBlitKernels(BlitISA isa) {
  return isa == BlitISA::kAVX2 ? BlitKernelsAVX2<T, C>() : BlitKernelsSSE2<T, C>();
}

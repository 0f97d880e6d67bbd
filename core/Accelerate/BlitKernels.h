// Vectorised inner loops of the own blitters (an SSE2 and an AVX2 build chosen
// at run time) and the argument blocks they read.
#pragma once

#include <cstdint>

enum class BlitISA { kSSE2 = 0, kAVX2 = 1 };

// Float lanes of an accumulator for the instruction set.
inline int BlitLanes(BlitISA isa) { return isa == BlitISA::kAVX2 ? 8 : 4; }

// Taps one vector group holds: the whole pixels that fit in the lanes. The
// lanes past taps x channels carry zero weights.
inline int BlitGroupTaps(int lanes, int channels) { return channels == 3 ? lanes / 4 : lanes / channels; }

// A run of output pixels whose taps read consecutive source pixels. Pixel k
// reads groups[k] vector groups starting at source sample start[k]; group g
// loads `lanes` samples at start[k] + g x taps-per-group x C and multiplies
// them by weights[k x groupStride + g x lanes ...]. The result is clamped,
// truncated and written to out + k x C; up to 4 - C samples after each pixel
// are overwritten with scratch values (the next pixel or the buffer's padding).
template <class T>
struct BlitHorizontalRun {
  const T* row;           // the source row
  int64_t bias;           // source sample offset that row[0] holds
  const int64_t* start;   // per pixel, absolute source sample offset
  const int32_t* groups;  // per pixel
  const float* weights;   // per pixel, groupStride floats
  int64_t groupStride;
  T* out;
  int64_t count;
};

template <class T>
using BlitHorizontalFn = void (*)(const BlitHorizontalRun<T>& run);

// One output row: out[s] = clamp-truncate(sum over t of weights[t] x rows[t][s])
// for s below samples. The rows may be read up to 4 x lanes samples past
// `samples`; exactly `samples` samples are written.
template <class T>
using BlitVerticalFn = void (*)(const T* const* rows, const float* weights, int32_t taps, T* out, int64_t samples);

template <class T, int C>
struct BlitKernels {
  BlitISA isa;
  int lanes;
  BlitHorizontalFn<T> horizontal;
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

// Vectorised inner loops of the own blitters (an SSE2 and an AVX2 build chosen
// at run time) and the layouts they share with the blitter.
#pragma once

#include <cstdint>

enum class BlitISA { kSSE2 = 0, kAVX2 = 1 };

// How the horizontal pass lays out its work. A vector holds `lanes` floats:
// `rowsPerGroup` source rows side by side, each with `lanesPerPixel` samples
// of one pixel (the channels, padded to a power of two; the pad lane of
// three-channel pixels holds 0). Such interleaved columns let one multiply-add
// per tap serve every lane, without per-tap gathering: the taps of an output
// pixel are consecutive columns. The pass filters `groups` groups of rows at
// once, which share each weight.
//
// Every output sample is the sum of weight x sample over its taps in tap order,
// each product rounded to float and then added, starting from 0: the exact
// sequence of float operations of the plain two-pass resampler. Lanes hold
// independent samples, so nothing is reordered within one sample's sum.
struct BlitLayout {
  int lanes;          // floats per vector: 8 (AVX2) or 4 (SSE2)
  int lanesPerPixel;  // 1, 2 or 4
  int rowsPerGroup;   // lanes / lanesPerPixel
  int groups;         // groups of rows per horizontal pass
  int pixelBlock;     // output pixels the horizontal loop writes at once
  int verticalBlock;  // samples the vertical loop reads at once
  int rows() const { return rowsPerGroup * groups; }
};

template <class T>
struct BlitHorizontalArgs {
  // Interleaved source columns x0 .. of each group (column x of group g at
  // g x groupStride + (x - x0) x lanes), made by `interleave`.
  const float* columns;
  int64_t groupStride;
  int64_t x0;
  // Per output pixel k (count of them, a multiple of pixelBlock): its first
  // tap's column starts[k] and its weights weights[k x taps + t].
  const int64_t* starts;
  const float* weights;
  int32_t taps;
  int64_t count;
  // Output rows, one per source row of the pass (group by group); pixel k's C
  // floats at (outFirst + k) x C. Each value is the sum rounded to the nearest
  // whole number (half up) and clamped (stored as float). Three-channel rows take one float of
  // scratch past the last pixel.
  int64_t outFirst;
  float* const* out;
};

// Makes interleaved columns x0 .. x1 - 1 of `rows` source rows (rows[g] points
// at pixel 0 of a row of `width` pixels; columns outside 0 .. width - 1 read
// the nearest edge pixel) into out, (x1 - x0) x lanes floats.
template <class T>
using BlitInterleaveFn = void (*)(const T* const* rows, int64_t width, int64_t x0, int64_t x1, float* out);

template <class T>
using BlitHorizontalFn = void (*)(const BlitHorizontalArgs<T>& args);

// One output row: out[s] = clamp(round(sum over t, in order, of
// weights[t] x rows[t][s])) for s below samples (taps at least 1), rounding to
// the nearest value, half up. Rows are
// read up to `samples` rounded up to verticalBlock; exactly `samples` are
// written. With `stream` the row may be written past the caches (for
// destinations far larger than the caches); it is complete when the call
// returns.
template <class T>
using BlitVerticalFn = void (*)(const float* const* rows, const float* weights, int32_t taps, T* out, int64_t samples,
                                bool stream);

template <class T, int C>
struct BlitKernels {
  BlitISA isa;
  BlitLayout layout;
  BlitInterleaveFn<T> interleave;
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

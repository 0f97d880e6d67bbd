// The own resampling blitters: a separable filter over 8-bit or 16-bit
// interleaved pixels of one to four channels, horizontal pass then vertical.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "BlitArray.h"
#include "BlitKernels.h"
#include "CBlitter.h"

// The vector flavour of a blitter; only the 128-bit flavour is named (the
// inner loops pick SSE2 or AVX2 at run time).
enum class SIMD { kVector128 = 1 };

// Scratch of one thread working on a blit: gather rows and accumulator of the
// general filter, the intermediate rows of a tile, row pointers of the vertical pass.
template <class T>
struct BlitScratch {
  BlitArray<T> gather;
  BlitArray<float> accum;
  BlitArray<T> intermediate;
  std::vector<const T*> rows;
};

// The filter of a run of output pixels: gathers the samples of taps first ..
// last through the index table (absolute sample offsets; source[0] holds
// offset `bias`) into tap rows, then adds tap rows times weight rows in tap
// order in float, clamps, truncates and writes the pixels side by side.
template <class T, int C, SIMD S>
class BlitFilter {
 public:
  static void filter(BlitScratch<T>& scratch, BlitAccumulateFn<T> accumulate, int64_t block, const T* source,
                     int64_t bias, T* out, int64_t count, const float* weights, int64_t weightStride,
                     const int64_t* indices, int64_t window, int64_t first, int64_t last);

 protected:
  BlitScratch<T> fScratch;  // the calling thread's scratch
};

// Weight and index tables of one direction, and the plans the vector loops run from.
struct BlitDirection {
  float scale = 0, filterScale = 0, support = 0;
  int64_t window = 0;
  int64_t outLength = 0, inLength = 0;
  BlitArray<float> weights;  // tap j, output sample s at j x stride + s
  int64_t stride = 0;        // floats per tap row
  BlitArray<int64_t> indices;  // output pixel i, tap j at i x window + j: source pixel x C
  // Per output pixel, its taps without the weight-0 ones at either end.
  std::vector<int32_t> firstTap, tapCount;
};

// The vertical plan: per output row its taps' weights, contiguous.
struct BlitVerticalPlan {
  BlitArray<float> weights;  // output row i, tap j at i x window + j
};

template <class T, int C, class Filter>
class BaseBlitter : public CBlitter, private Filter {
 public:
  int setup(const _QVRect& source, const _QVRect& destination, uint32_t channels, uint32_t depth,
            QVAccelerateBlitMode mode) override;
  int getROI(const _QVRect& destination, _QVRect* outCore, _QVRect* outFilter) override;
  int blit(const uint8_t* source, uint32_t sourceRowBytes, const _QVRect& coreSource, const _QVRect& sourceBuffer,
           uint8_t* destination, uint32_t destinationRowBytes, const _QVRect& destinationRect) override;

  // Read access for tests and tools.
  const BlitDirection& horizontal() const { return fH; }
  const BlitDirection& vertical() const { return fV; }
  BlitISA isa() const { return fKernels.isa; }
  // Chooses the vector loops (after setup); for comparing the builds.
  void useISA(BlitISA isa);

 protected:
  ~BaseBlitter() override { end(); }

 private:
  struct Target;

  int begin(int64_t sw, int64_t sh, int64_t dw, int64_t dh, QVAccelerateBlitMode mode);
  void end();
  static void filterContributions(float (*kernel)(float), BlitDirection& d, int64_t step);
  void sourceROI(int64_t x, int64_t y, int64_t w, int64_t h, _QVRect* core, _QVRect* filter) const;
  void buildPlans();
  int resizeFast(const Target& target, int64_t x, int64_t y, int64_t w, int64_t h);
  void resize(const Target& target, int64_t x, int64_t y, int64_t w, int64_t h, BlitScratch<T>& scratch) const;

  BlitDirection fH, fV;
  int64_t fSourceWidth = 0, fSourceHeight = 0;
  BlitVerticalPlan fVPlan;
  BlitKernels<T, C> fKernels{};
};

template <class T, int C, SIMD S>
class SIMDBlitter final : public BaseBlitter<T, C, BlitFilter<T, C, S>> {
 public:
  SIMDBlitter() = default;
};

// Makes the own blitter for the depth (8 or 16) and channels (1 to 4), or null.
CBlitter* CreateSIMDBlitter(uint32_t depth, uint32_t channels);

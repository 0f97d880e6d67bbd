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
  BlitArray<T> edgeRow;  // a padded copy of a row's last samples
  std::vector<const T*> rows;
};

// The general filter: for `count` output pixels, gathers the samples of every
// tap through the index table (absolute sample offsets; source[0] holds offset
// `bias`), accumulates tap rows times weight rows in float, clamps, truncates
// and writes each pixel at out + k x outStep.
template <class T, int C, SIMD S>
class BlitFilter {
 public:
  static void filter(BlitScratch<T>& scratch, const T* source, int64_t bias, T* out, int64_t count,
                     int64_t outStep, const float* weights, int64_t weightStride, const int64_t* indices,
                     int64_t window);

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
  // Taps with weight 0 at either end of a pixel's window dropped.
  std::vector<int32_t> firstTap, tapCount;
};

// The horizontal plan: pixels whose remaining taps read consecutive source
// pixels run in the vector loop (fastStart >= 0); the others use the general filter.
struct BlitHorizontalPlan {
  std::vector<int64_t> fastStart, loadEnd;
  std::vector<int32_t> groups;
  BlitArray<float> weights;  // per pixel, groupStride floats
  int64_t groupStride = 0;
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
  BlitHorizontalPlan fHPlan;
  BlitVerticalPlan fVPlan;
  BlitKernels<T, C> fKernels{};
  std::vector<std::unique_ptr<BlitScratch<T>>> fWorkerScratch;
};

template <class T, int C, SIMD S>
class SIMDBlitter final : public BaseBlitter<T, C, BlitFilter<T, C, S>> {
 public:
  SIMDBlitter() = default;
};

// Makes the own blitter for the depth (8 or 16) and channels (1 to 4), or null.
CBlitter* CreateSIMDBlitter(uint32_t depth, uint32_t channels);

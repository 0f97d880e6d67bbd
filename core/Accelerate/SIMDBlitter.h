// The own resampling blitters: a separable filter over 8-bit or 16-bit
// interleaved pixels of one to four channels, horizontal pass then vertical.
#pragma once

#include <mutex>
#include <cstdint>
#include <vector>

#include "BlitArray.h"
#include "BlitKernels.h"
#include "CBlitter.h"

// The vector flavour of a blitter; only the 128-bit flavour is named (the
// inner loops pick SSE2 or AVX2 at run time).
enum class SIMD { kVector128 = 1 };

// A run of output pixels of a strip and the source columns its taps read.
struct BlitChunk {
  int64_t pixel0, pixel1;    // output pixels, from the strip's first
  int64_t column0, column1;  // source columns
};

// Scratch of one thread working on a blit: the strip's chunks, interleaved
// source columns, the ring of intermediate rows, and row pointers for both passes.
template <class T>
struct BlitScratch {
  std::vector<BlitChunk> chunks;
  BlitArray<float> columns;
  BlitArray<float> ring;
  std::vector<const float*> rows;
  std::vector<const T*> sourceRows;
  std::vector<float*> outRows;
};

// The state of a blit fed source rows in order (blitRows): the ring of intermediate rows the
// vertical filter still reads (as wide as the whole destination), the group of source rows
// waiting for the horizontal pass when a group straddles two calls, and where each pass is.
template <class T>
struct BlitRowStream {
  BlitScratch<T> scratch;
  BlitArray<T> held;  // up to a group of source rows, copied
  int64_t heldRows = 0;
  int64_t rowFirst = 0, rowLast = -1;  // source rows the destination reads
  int64_t ringRows = 0, rowFloats = 0, groupStride = 0, count = 0;
  int64_t next = 0;     // the next source row of the horizontal pass
  int64_t arrived = 0;  // the next source row expected from the caller
  int64_t out = 0;      // the next destination row
};

// The horizontal filter of a group of source rows: interleaves the columns
// the output pixels read (see BlitLayout) and sums each pixel's taps in tap
// order in float, rounds to the nearest value and clamps. Weights sum to one and
// the rounding is to the nearest, so a constant image stays that constant (a
// truncation would turn the float error of the sum into one level less). The vertical pass runs the same way
// over intermediate rows (BlitKernels::vertical).
template <class T, int C, SIMD S>
class BlitFilter {
 public:
  // rows: the pass's source rows (layout.rows() of them) at pixel 0 of a
  // buffer `width` pixels wide whose pixel 0 is source column bufferX; the
  // interleaved columns args.x0 .. x1 - 1 are made here, then filtered.
  static void filter(const BlitKernels<T, C>& kernels, const T* const* rows, int64_t width, int64_t bufferX, int64_t x1,
                     const BlitHorizontalArgs<T>& args);

 protected:
  // The calling thread's scratch while fScratchLock is held; a caller that finds it held (the
  // same blitter used on another thread at once) works on a scratch of its own.
  BlitScratch<T> fScratch;
  std::mutex fScratchLock;
};

// Weight and index tables of one direction, and what the vector loops run from.
struct BlitDirection {
  float scale = 0, filterScale = 0, support = 0;
  int64_t window = 0;
  int64_t outLength = 0, inLength = 0;
  BlitArray<float> weights;    // tap j, output sample s at j x stride + s
  int64_t stride = 0;          // floats per tap row
  BlitArray<int64_t> indices;  // output pixel i, tap j at i x window + j: source pixel x C
  // Per output pixel, its taps without the weight-0 ones at either end, and
  // the source position of the first of them before clamping to the edge.
  std::vector<int32_t> firstTap, tapCount;
  std::vector<int64_t> firstSource;
};

// The horizontal plan: every output pixel with the same number of taps (the
// longest trimmed window; shorter ones end in weight-0 taps), its weights
// contiguous. Padded with weight-0 pixels so whole pixel blocks can run.
struct BlitHorizontalPlan {
  int32_t taps = 0;
  BlitArray<int64_t> starts;  // output pixel k: source column of its first tap (may lie outside)
  BlitArray<float> weights;   // output pixel k, tap t at k x taps + t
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
  // The same samples as one blit of the whole destination, from source rows handed in order
  // (firstRow 0 starts again); only the rows the vertical filter still reads are kept, after
  // the horizontal pass.
  int blitRows(const uint8_t* rows, uint32_t rowBytes, int32_t firstRow, int32_t count, uint8_t* destination,
               uint32_t destinationRowBytes, int32_t* outRowsDone) override;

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
  void sourceROI(int64_t x, int64_t y, int64_t w, int64_t h, _QVRect* core, _QVRect* filter) const;
  int resizeFast(const Target& target, int64_t x, int64_t y, int64_t w, int64_t h);
  // blitRows' steps: the stream's ring and plans; one horizontal group from source rows of the
  // whole width; the destination rows whose source rows have all passed.
  void startRows();
  void horizontalGroup(const T* const* rows);
  void verticalRows(uint8_t* destination, int64_t destinationRowBytes);
  void resize(const Target& target, int64_t x, int64_t y, int64_t w, int64_t h, BlitScratch<T>& scratch) const;

  BlitDirection fH, fV;
  int64_t fSourceWidth = 0, fSourceHeight = 0;
  BlitHorizontalPlan fHPlan;
  BlitVerticalPlan fVPlan;
  BlitKernels<T, C> fKernels{};
  BlitRowStream<T> fRows;
};

template <class T, int C, SIMD S>
class SIMDBlitter final : public BaseBlitter<T, C, BlitFilter<T, C, S>> {
 public:
  SIMDBlitter() = default;
};

// Makes the own blitter for the depth (8 or 16) and channels (1 to 4), or null.
CBlitter* CreateSIMDBlitter(uint32_t depth, uint32_t channels);

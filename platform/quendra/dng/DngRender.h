// Rendering a DNG's pixels into a new memory image: bands of rows shared out among threads, each
// written straight into the image's buffer, and the tables that turn samples into output values.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DngHandle.h"
#include "QVLumoraRows.h"

namespace quendra {

// The output of a render: 8- or 16-bit RGB, with an opaque alpha plane when asked.
struct RenderShape {
  uint32_t width = 0, height = 0;
  int32_t depth = 8;
  bool alpha = false;
  uint32_t Planes() const { return alpha ? 4 : 3; }
};

// Where the rows of a render go.
class RenderRows {
 public:
  RenderRows(uint8_t* base, int64_t rowBytes) : fBase(base), fRowBytes(rowBytes) {}
  template <class T>
  T* Row(uint32_t y) const {
    return reinterpret_cast<T*>(fBase + int64_t{y} * fRowBytes);
  }

 private:
  uint8_t* fBase;
  int64_t fRowBytes;
};

// One output value: v in [0, 1] (clamped) scaled to the output's range and rounded.
template <class T>
T OutputValue(double v) {
  constexpr double full = sizeof(T) == 2 ? 65535.0 : 255.0;
  return static_cast<T>(std::lround(std::clamp(v, 0.0, 1.0) * full));
}

// Output values of every sample value of `bits` bits read as v / full.
template <class T>
std::vector<T> ScaleTable(uint32_t bits) {
  const uint32_t count = 1u << bits;
  const double full = double(count - 1);
  std::vector<T> table(count);
  for (uint32_t v = 0; v < count; ++v) table[v] = OutputValue<T>(v / full);
  return table;
}

// The image's buffer or, where the image keeps none, a scratch copy written to it at the end.
class RenderTarget {
 public:
  int Create(const RenderShape& shape);
  ~RenderTarget();
  RenderRows Rows() const { return RenderRows(fBase, fRowBytes); }
  // Hands the finished image over (0), or answers the write's failure.
  int Finish(QVImageRef* outImage);

 private:
  QVImageRef fImage = nullptr;
  uint8_t* fBase = nullptr;
  int64_t fRowBytes = 0;
  bool fLocked = false;
  std::vector<uint8_t> fScratch;
};

// Creates the image and calls fill(firstBand, endBand, rows, check) for ranges of the image's
// bands of `bandRows` rows on up to `threads` threads. fill answers 0 or a result code, and
// asks check() before each band: nonzero (1007 when the caller cancelled, which the calling
// thread watches, -1 when another range failed) means stop and answer it. The ranges split the
// bands, never a band, so each band is read and written by one thread.
template <class Fill>
int DngRender(const RenderShape& shape, int32_t threads, QVProgressRef progress, uint32_t bandRows, Fill&& fill,
              QVImageRef* outImage) {
  RenderTarget target;
  if (int err = target.Create(shape)) return err;
  const RenderRows rows = target.Rows();
  const int64_t bands = (int64_t{shape.height} + bandRows - 1) / bandRows;
  std::atomic<int> failure{0};
  LumoraForEachRows(threads, bands, [&](int64_t first, int64_t end) {
    const bool caller = first == 0;
    auto check = [&]() -> int {
      if (caller && DngCancelled(progress)) return 1007;
      return failure.load(std::memory_order_relaxed) ? -1 : 0;
    };
    const int err = fill(static_cast<uint32_t>(first), static_cast<uint32_t>(end), rows, check);
    if (err > 0) {
      int none = 0;
      failure.compare_exchange_strong(none, err, std::memory_order_relaxed);
    }
  });
  if (int err = failure.load(std::memory_order_relaxed)) return err;
  return target.Finish(outImage);
}

}  // namespace quendra

// The own resampling blitters: contribution tables, source regions, tiling of
// the destination, the two filter passes and the split over worker threads.
#include "SIMDBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <atomic>
#include <functional>

#include "BlitFilters.h"
#include "BlitThreads.h"
#include "QVAccelerateDot.h"
#include "QVLog.h"

namespace {

constexpr int64_t kTileSize = 128;
// Extra samples behind the intermediate rows: the vector loops read up to one
// block past a row and the pixel stores write up to four samples.
constexpr int64_t kIntermediatePad = 64;
constexpr int64_t kWeightPad = 64;
// Below this many multiply-adds a blit stays on the calling thread.
constexpr int64_t kParallelWork = int64_t{1} << 21;

template <class T>
constexpr float SampleMax() {
  return sizeof(T) == 1 ? 255.0f : 65535.0f;
}

template <class T>
inline T ClampTruncate(float v) {
  v = std::min(std::max(v, 0.0f), SampleMax<T>());
  return static_cast<T>(v);
}

inline int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

inline bool Contains(const _QVRect& outer, const _QVRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         int64_t{inner.x} + inner.width <= int64_t{outer.x} + outer.width &&
         int64_t{inner.y} + inner.height <= int64_t{outer.y} + outer.height;
}

}  // namespace

// ---------------------------------------------------------------------------
// BlitFilter

template <class T, int C, SIMD S>
void BlitFilter<T, C, S>::filter(BlitScratch<T>& scratch, BlitAccumulateFn<T> accumulate, int64_t block,
                                 const T* source, int64_t bias, T* out, int64_t count, const float* weights,
                                 int64_t weightStride, const int64_t* indices, int64_t window, int64_t first,
                                 int64_t last) {
  if (count <= 0 || last < first) return;
  const int64_t taps = last - first + 1;
  const int64_t samples = count * C;
  const int64_t rowStride = (samples + block - 1) / block * block + block;
  scratch.gather.reserve(taps * rowStride);
  T* gather = scratch.gather.data();
  // Gather: tap row t holds the samples each output pixel reads through tap first + t.
  for (int64_t k = 0; k < count; ++k) {
    const int64_t* idx = indices + k * window + first;
    T* dst = gather + k * C;
    if (idx[taps - 1] - idx[0] == (taps - 1) * C) {
      // Consecutive source pixels (no clamped or spare tap in between).
      const T* src = source + (idx[0] - bias);
      for (int64_t t = 0; t < taps; ++t, dst += rowStride, src += C) std::memcpy(dst, src, sizeof(T) * C);
    } else {
      for (int64_t t = 0; t < taps; ++t, dst += rowStride) std::memcpy(dst, source + (idx[t] - bias), sizeof(T) * C);
    }
  }
  accumulate(gather, rowStride, weights + first * weightStride, weightStride, static_cast<int32_t>(taps), out,
             samples);
}

// ---------------------------------------------------------------------------
// BaseBlitter: set-up

template <class T, int C, class Filter>
int BaseBlitter<T, C, Filter>::setup(const _QVRect& source, const _QVRect& destination, uint32_t channels,
                                     uint32_t depth, QVAccelerateBlitMode mode) {
  if (channels != C || depth != sizeof(T) * 8 || source.x != 0 || source.y != 0 || destination.x != 0 ||
      destination.y != 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const int err = begin(source.width, source.height, destination.width, destination.height, mode);
  QV_LOG_EVENT(err);
  return err;
}

template <class T, int C, class Filter>
int BaseBlitter<T, C, Filter>::begin(int64_t sw, int64_t sh, int64_t dw, int64_t dh, QVAccelerateBlitMode mode) {
  end();
  float (*kernel)(float) = nullptr;
  float radius = 0;
  switch (mode) {
    case kQVAccelerateBlitModeLinear: kernel = linearFilter; radius = 1; break;
    case kQVAccelerateBlitModeCubic: kernel = cubicFilter; radius = 2; break;
    case kQVAccelerateBlitModeLanczos3: kernel = lanczos3Filter; radius = 3; break;
    default:
      QV_LOG_EVENT(kQVResultBadParam);
      return kQVResultBadParam;
  }
  // An empty source or destination has no scale to filter with.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  constexpr int64_t kRound = sizeof(T) == 1 ? 16 : 8;
  auto prepare = [&](BlitDirection& d, int64_t out, int64_t in) {
    d.scale = static_cast<float>(out) / static_cast<float>(in);
    d.filterScale = d.scale < 1.0f ? 1.0f / d.scale : 1.0f;
    d.support = d.filterScale * radius;
    d.window = static_cast<int64_t>(std::ceil(2.0f * d.support + 1.0f));
    d.outLength = out;
    d.inLength = in;
    d.stride = (out * C + kRound - 1) / kRound * kRound;
    d.weights.assign(d.stride * d.window + kWeightPad, 0.0f);  // the vector loops read past a row's end
    d.indices.assign(out * d.window, -1);
  };
  fSourceWidth = sw;
  fSourceHeight = sh;
  prepare(fH, dw, sw);
  prepare(fV, dh, sh);
  filterContributions(kernel, fH, C);
  filterContributions(kernel, fV, C);
  fKernels = GetBlitKernels<T, C>(QVAccelerateCanUseAVX2() ? BlitISA::kAVX2 : BlitISA::kSSE2);
  buildPlans();
  return 0;
}

template <class T, int C, class Filter>
void BaseBlitter<T, C, Filter>::end() {
  for (BlitDirection* d : {&fH, &fV}) {
    d->weights.clear();
    d->indices.clear();
    d->firstTap.clear();
    d->tapCount.clear();
  }
  fVPlan.weights.clear();
  this->fScratch.intermediate.clear();
}

template <class T, int C, class Filter>
void BaseBlitter<T, C, Filter>::filterContributions(float (*kernel)(float), BlitDirection& d, int64_t step) {
  const int64_t n = d.window, L = d.inLength;
  for (int64_t i = 0; i < d.outLength; ++i) {
    const float c = (static_cast<float>(i) + 0.5f) / d.scale - 0.5f;
    const int64_t lo = static_cast<int64_t>(std::floor(c - d.support));
    int64_t hi = static_cast<int64_t>(std::ceil(c + d.support));
    hi = std::min(hi, lo + n);  // the window always holds every tap
    int64_t* idx = d.indices.data() + i * n;
    float sum = 0.0f;
    for (int64_t m = lo; m < hi; ++m) {
      const int64_t j = m - lo;
      const float w = kernel((c - static_cast<float>(m)) / d.filterScale);
      idx[j] = Clamp64(m, 0, L - 1) * step;
      for (int64_t s = 0; s < step; ++s) d.weights[j * d.stride + i * step + s] = w;
      sum += w;
    }
    const float factor = sum > 0.0f ? 1.0f / sum : 0.0f;
    const int64_t lowest = Clamp64(lo, 0, L - 1) * step;
    for (int64_t j = 0; j < n; ++j) {
      for (int64_t s = 0; s < step; ++s) d.weights[j * d.stride + i * step + s] *= factor;
      if (idx[j] < lowest) idx[j] = lowest;
    }
  }
  // Zero-weight taps at either end of a window add nothing; the vector loops skip them.
  d.firstTap.assign(d.outLength, 0);
  d.tapCount.assign(d.outLength, 0);
  for (int64_t i = 0; i < d.outLength; ++i) {
    int64_t first = 0, last = n - 1;
    while (first < n && d.weights[first * d.stride + i * step] == 0.0f) ++first;
    while (last >= first && d.weights[last * d.stride + i * step] == 0.0f) --last;
    d.firstTap[i] = static_cast<int32_t>(first < n ? first : 0);
    d.tapCount[i] = static_cast<int32_t>(first < n ? last - first + 1 : 0);
  }
}

template <class T, int C, class Filter>
void BaseBlitter<T, C, Filter>::buildPlans() {
  // Vertical: the weights of each output row side by side.
  const int64_t nv = fV.window, dh = fV.outLength;
  fVPlan.weights.assign(dh * nv, 0.0f);
  for (int64_t i = 0; i < dh; ++i)
    for (int64_t j = 0; j < nv; ++j) fVPlan.weights[i * nv + j] = fV.weights[j * fV.stride + i * C];
}

template <class T, int C, class Filter>
void BaseBlitter<T, C, Filter>::useISA(BlitISA isa) {
  if (isa == BlitISA::kAVX2 && !QVAccelerateCanUseAVX2()) return;
  fKernels = GetBlitKernels<T, C>(isa);
}

// ---------------------------------------------------------------------------
// Source regions

template <class T, int C, class Filter>
void BaseBlitter<T, C, Filter>::sourceROI(int64_t x, int64_t y, int64_t w, int64_t h, _QVRect* core,
                                          _QVRect* filter) const {
  auto axis = [](const BlitDirection& d, int64_t at, int64_t len, int32_t* cs, int32_t* cl, int32_t* fs,
                 int32_t* fl) {
    const float c0 = (static_cast<float>(at) + 0.5f) / d.scale - 0.5f;
    const float c1 = (static_cast<float>(at + len) + 0.5f) / d.scale - 0.5f;
    const int64_t L = d.inLength;
    const int64_t coreStart = std::max<int64_t>(0, static_cast<int64_t>(std::floor(c0)));
    const int64_t coreEnd = std::min<int64_t>(L - 1, static_cast<int64_t>(std::ceil(c1)));
    const int64_t filterStart = std::max<int64_t>(0, static_cast<int64_t>(std::floor(c0 - d.support)));
    const int64_t filterEnd = std::min<int64_t>(L - 1, static_cast<int64_t>(std::ceil(c1 + d.support)));
    *cs = static_cast<int32_t>(coreStart);
    *cl = static_cast<int32_t>(coreEnd - coreStart + 1);
    *fs = static_cast<int32_t>(filterStart);
    *fl = static_cast<int32_t>(filterEnd - filterStart + 1);
  };
  axis(fH, x, w, &core->x, &core->width, &filter->x, &filter->width);
  axis(fV, y, h, &core->y, &core->height, &filter->y, &filter->height);
}

template <class T, int C, class Filter>
int BaseBlitter<T, C, Filter>::getROI(const _QVRect& destination, _QVRect* outCore, _QVRect* outFilter) {
  sourceROI(destination.x, destination.y, destination.width, destination.height, outCore, outFilter);
  return 0;
}

// ---------------------------------------------------------------------------
// Blitting

template <class T, int C, class Filter>
struct BaseBlitter<T, C, Filter>::Target {
  const uint8_t* source;     // top-left pixel of the source buffer
  int64_t sourceRowBytes;
  _QVRect buffer;            // the buffer's rectangle in source coordinates
  uint8_t* destination;      // top-left pixel of the destination rectangle
  int64_t destinationRowBytes;
  _QVRect rect;              // the destination rectangle
};

template <class T, int C, class Filter>
int BaseBlitter<T, C, Filter>::blit(const uint8_t* source, uint32_t sourceRowBytes, const _QVRect&,
                                    const _QVRect& sourceBuffer, uint8_t* destination,
                                    uint32_t destinationRowBytes, const _QVRect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return 0;
  // The caller's buffers must hold what the rectangles promise: the
  // destination rectangle inside the destination, the filter region inside
  // the source buffer, rows at least as long as the regions they hold.
  _QVRect core, filter;
  const bool inside = rect.x >= 0 && rect.y >= 0 && int64_t{rect.x} + rect.width <= fH.outLength &&
                      int64_t{rect.y} + rect.height <= fV.outLength;
  if (inside) sourceROI(rect.x, rect.y, rect.width, rect.height, &core, &filter);
  const int64_t pixelBytes = int64_t{C} * sizeof(T);
  const bool aligned = sizeof(T) == 1 || ((sourceRowBytes | destinationRowBytes) % 2 == 0 &&
                                          reinterpret_cast<uintptr_t>(source) % 2 == 0 &&
                                          reinterpret_cast<uintptr_t>(destination) % 2 == 0);
  if (!inside || !Contains(sourceBuffer, filter) || !aligned ||
      (sourceBuffer.height > 1 && sourceRowBytes < sourceBuffer.width * pixelBytes) ||
      (rect.height > 1 && destinationRowBytes < rect.width * pixelBytes)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const Target target{source, sourceRowBytes, sourceBuffer, destination, destinationRowBytes, rect};
  return resizeFast(target, rect.x, rect.y, rect.width, rect.height);
}

template <class T, int C, class Filter>
int BaseBlitter<T, C, Filter>::resizeFast(const Target& target, int64_t x, int64_t y, int64_t w, int64_t h) {
  if (w <= 0 || h <= 0) return 0;
  const int64_t tilesX = (w + kTileSize - 1) / kTileSize, tilesY = (h + kTileSize - 1) / kTileSize;
  const int64_t tiles = tilesX * tilesY;
  const int64_t work = static_cast<int64_t>(static_cast<float>(w * C) * (static_cast<float>(h * fV.window) + static_cast<float>(h) / fV.scale * static_cast<float>(fH.window)));
  const int threads = work >= kParallelWork && tiles > 1 ? BlitThreadsGetLimit() : 1;
  if (threads <= 1) {
    // Tiles of 128 x 128 destination pixels, rows of tiles from the top.
    for (int64_t ty = 0; ty < tilesY; ++ty)
      for (int64_t tx = 0; tx < tilesX; ++tx) {
        const int64_t x0 = x + tx * kTileSize, y0 = y + ty * kTileSize;
        resize(target, x0, y0, std::min(kTileSize, x + w - x0), std::min(kTileSize, y + h - y0), this->fScratch);
      }
    return 0;
  }
  // Several threads: each takes whole tiles, or narrower columns of a tile when
  // there are few tiles (the vertical pass reads only its own columns, so
  // splitting the width repeats no horizontal work). Values do not depend on
  // the split.
  const int64_t split = std::clamp<int64_t>((4 * threads + tiles - 1) / tiles, 1, 8);
  const int64_t items = tiles * split;
  std::atomic<int> failure{0};
  BlitParallelFor(items, threads, [&](int64_t item, int slot) {
    const int64_t tile = item / split, part = item % split;
    const int64_t x0 = x + (tile % tilesX) * kTileSize, y0 = y + (tile / tilesX) * kTileSize;
    const int64_t tw = std::min(kTileSize, x + w - x0), th = std::min(kTileSize, y + h - y0);
    const int64_t px0 = tw * part / split, px1 = tw * (part + 1) / split;
    if (px1 <= px0) return;
    // Worker threads keep their scratch for the life of the thread, so
    // repeated blits do not allocate and fault in fresh pages each time.
    thread_local BlitScratch<T> workerScratch;
    BlitScratch<T>& scratch = slot == 0 ? this->fScratch : workerScratch;
    try {
      resize(target, x0 + px0, y0, px1 - px0, th, scratch);
    } catch (const std::bad_alloc&) {
      failure.store(kQVResultNoMemory);
    } catch (...) {
      failure.store(kQVResultUnhandled);
    }
  });
  const int err = failure.load();
  if (err == kQVResultNoMemory) throw std::bad_alloc();
  QV_LOG_EVENT(err);
  return err;
}

template <class T, int C, class Filter>
void BaseBlitter<T, C, Filter>::resize(const Target& target, int64_t x, int64_t y, int64_t w, int64_t h,
                                       BlitScratch<T>& scratch) const {
  // Source rows the tile's output rows read (the filter rows without the
  // zero-weight ends of the windows).
  const int64_t nv = fV.window, nh = fH.window;
  int64_t rowLo = INT64_MAX, rowHi = INT64_MIN;
  for (int64_t r = y; r < y + h; ++r) {
    const int64_t* idx = fV.indices.data() + r * nv + fV.firstTap[r];
    for (int32_t t = 0; t < fV.tapCount[r]; ++t) {
      rowLo = std::min(rowLo, idx[t] / C);
      rowHi = std::max(rowHi, idx[t] / C);
    }
  }
  if (rowLo > rowHi) rowLo = rowHi = target.buffer.y;  // no taps at all: every output is 0
  const int64_t rows = rowHi - rowLo + 1, rowSamples = w * C;
  scratch.intermediate.reserve(rows * rowSamples + kIntermediatePad);
  T* inter = scratch.intermediate.data();

  // Horizontal pass over the tile's columns, taps from the first used by any
  // of its pixels to the last.
  int64_t first = INT64_MAX, last = -1;
  for (int64_t i = x; i < x + w; ++i)
    if (fH.tapCount[i] > 0) {
      first = std::min<int64_t>(first, fH.firstTap[i]);
      last = std::max<int64_t>(last, fH.firstTap[i] + fH.tapCount[i] - 1);
    }
  const int64_t bufStart = int64_t{target.buffer.x} * C;
  const int64_t block = BlitBlock(fKernels.isa);
  for (int64_t r = 0; r < rows; ++r) {
    const T* row = reinterpret_cast<const T*>(target.source +
                                              (rowLo + r - target.buffer.y) * target.sourceRowBytes);
    T* out = inter + r * rowSamples;
    if (last < first) {
      std::fill(out, out + rowSamples, T(0));
      continue;
    }
    Filter::filter(scratch, fKernels.accumulate, block, row, bufStart, out, w, fH.weights.data() + x * C, fH.stride,
                   fH.indices.data() + x * nh, nh, first, last);
  }

  // Vertical pass, one output row at a time across the tile's width.
  scratch.rows.resize(static_cast<size_t>(nv));
  for (int64_t r = y; r < y + h; ++r) {
    const int32_t first = fV.firstTap[r], taps = fV.tapCount[r];
    const int64_t* idx = fV.indices.data() + r * nv + first;
    for (int32_t t = 0; t < taps; ++t) scratch.rows[t] = inter + (idx[t] / C - rowLo) * rowSamples;
    T* out = reinterpret_cast<T*>(target.destination + (r - target.rect.y) * target.destinationRowBytes +
                                  (x - target.rect.x) * C * int64_t{sizeof(T)});
    fKernels.vertical(scratch.rows.data(), fVPlan.weights.data() + r * nv + first, taps, out, rowSamples);
  }
}

// ---------------------------------------------------------------------------

template class BlitFilter<uint8_t, 1, SIMD::kVector128>;
template class BlitFilter<uint8_t, 2, SIMD::kVector128>;
template class BlitFilter<uint8_t, 3, SIMD::kVector128>;
template class BlitFilter<uint8_t, 4, SIMD::kVector128>;
template class BlitFilter<uint16_t, 1, SIMD::kVector128>;
template class BlitFilter<uint16_t, 2, SIMD::kVector128>;
template class BlitFilter<uint16_t, 3, SIMD::kVector128>;
template class BlitFilter<uint16_t, 4, SIMD::kVector128>;
template class BaseBlitter<uint8_t, 1, BlitFilter<uint8_t, 1, SIMD::kVector128>>;
template class BaseBlitter<uint8_t, 2, BlitFilter<uint8_t, 2, SIMD::kVector128>>;
template class BaseBlitter<uint8_t, 3, BlitFilter<uint8_t, 3, SIMD::kVector128>>;
template class BaseBlitter<uint8_t, 4, BlitFilter<uint8_t, 4, SIMD::kVector128>>;
template class BaseBlitter<uint16_t, 1, BlitFilter<uint16_t, 1, SIMD::kVector128>>;
template class BaseBlitter<uint16_t, 2, BlitFilter<uint16_t, 2, SIMD::kVector128>>;
template class BaseBlitter<uint16_t, 3, BlitFilter<uint16_t, 3, SIMD::kVector128>>;
template class BaseBlitter<uint16_t, 4, BlitFilter<uint16_t, 4, SIMD::kVector128>>;

CBlitter* CreateSIMDBlitter(uint32_t depth, uint32_t channels) {
  constexpr SIMD V = SIMD::kVector128;
  if (depth == 8) {
    switch (channels) {
      case 1: return new SIMDBlitter<uint8_t, 1, V>();
      case 2: return new SIMDBlitter<uint8_t, 2, V>();
      case 3: return new SIMDBlitter<uint8_t, 3, V>();
      case 4: return new SIMDBlitter<uint8_t, 4, V>();
    }
  } else if (depth == 16) {
    switch (channels) {
      case 1: return new SIMDBlitter<uint16_t, 1, V>();
      case 2: return new SIMDBlitter<uint16_t, 2, V>();
      case 3: return new SIMDBlitter<uint16_t, 3, V>();
      case 4: return new SIMDBlitter<uint16_t, 4, V>();
    }
  }
  return nullptr;
}

// The own resampling blitters: contribution tables, source regions, strips
// and bands of the destination, the two filter passes and the worker threads.
#include "SIMDBlitter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "BlitFilters.h"
#include "BlitThreads.h"
#include "QVAccelerateDot.h"
#include "QVLog.h"

namespace {

constexpr int64_t kWeightPad = 64;
// Output pixels past the end of a row the horizontal plan holds (weight 0),
// so the last pixel block of a row runs whole.
constexpr int64_t kPlanPad = 16;
// Working-set targets: the interleaved source columns of a chunk of pixels
// stay in the first-level cache, the ring of intermediate rows in the second.
constexpr int64_t kColumnBytes = 24 * 1024;
constexpr int64_t kRingBytes = 192 * 1024;
// Destinations at least this large are written past the caches: they cannot
// stay cached anyway, and the processor need not read them first.
constexpr int64_t kStreamBytes = int64_t{32} << 20;
// Below this many multiply-adds a blit stays on the calling thread.
constexpr int64_t kParallelWork = int64_t{1} << 21;

inline int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

inline bool Contains(const _QVRect& outer, const _QVRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && int64_t{inner.x} + inner.width <= int64_t{outer.x} + outer.width &&
         int64_t{inner.y} + inner.height <= int64_t{outer.y} + outer.height;
}

// The pieces of set-up that depend on neither the sample type nor the channel
// count but as a number: one copy serves every member.

// The weights and source indices of direction d (step: samples per pixel).
void FilterContributions(float (*kernel)(float), BlitDirection& d, int64_t step) {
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
  d.firstSource.assign(d.outLength, 0);
  for (int64_t i = 0; i < d.outLength; ++i) {
    int64_t first = 0, last = n - 1;
    while (first < n && d.weights[first * d.stride + i * step] == 0.0f) ++first;
    while (last >= first && d.weights[last * d.stride + i * step] == 0.0f) --last;
    d.firstTap[i] = static_cast<int32_t>(first < n ? first : 0);
    d.tapCount[i] = static_cast<int32_t>(first < n ? last - first + 1 : 0);
    const float c = (static_cast<float>(i) + 0.5f) / d.scale - 0.5f;
    d.firstSource[i] = static_cast<int64_t>(std::floor(c - d.support)) + d.firstTap[i];
  }
}

// The plans of the vector loops from the weight tables of both directions (channels:
// samples per pixel).
void BuildPlans(const BlitDirection& h, const BlitDirection& v, int64_t channels, BlitHorizontalPlan& hPlan,
                BlitVerticalPlan& vPlan) {
  // Horizontal: the same number of taps for every pixel, weights side by side.
  const int64_t dw = h.outLength;
  int32_t taps = 1;
  for (int64_t i = 0; i < dw; ++i) taps = std::max(taps, h.tapCount[i]);
  hPlan.taps = taps;
  hPlan.starts.assign(dw + kPlanPad, 0);
  hPlan.weights.assign((dw + kPlanPad) * taps, 0.0f);
  for (int64_t i = 0; i < dw + kPlanPad; ++i) {
    const int64_t p = std::min(i, dw - 1);
    hPlan.starts[i] = h.firstSource[p];
    if (i >= dw) continue;
    for (int32_t t = 0; t < h.tapCount[i]; ++t)
      hPlan.weights[i * taps + t] = h.weights[(h.firstTap[i] + t) * h.stride + i * channels];
  }
  // Vertical: the weights of each output row side by side.
  const int64_t nv = v.window, dh = v.outLength;
  vPlan.weights.assign(dh * nv, 0.0f);
  for (int64_t i = 0; i < dh; ++i)
    for (int64_t j = 0; j < nv; ++j) vPlan.weights[i * nv + j] = v.weights[j * v.stride + i * channels];
}

// The tables of one resampling (both directions' weights and the plans of the vector loops),
// kept for the last few geometries: a grid of thumbnails resizes picture after picture from one
// size to another, and the tables, a kernel evaluation per tap and output sample, cost more than
// a small picture's vertical pass.
struct BlitTablesKey {
  int64_t sw = 0, sh = 0, dw = 0, dh = 0;
  int mode = 0, channels = 0, sampleBytes = 0;
  bool operator==(const BlitTablesKey&) const = default;
};

struct BlitTables {
  BlitDirection h, v;
  BlitHorizontalPlan hPlan;
  BlitVerticalPlan vPlan;
};

void CopyDirection(const BlitDirection& from, BlitDirection& to) {
  to.scale = from.scale;
  to.filterScale = from.filterScale;
  to.support = from.support;
  to.window = from.window;
  to.outLength = from.outLength;
  to.inLength = from.inLength;
  to.stride = from.stride;
  to.weights.copyFrom(from.weights, from.weights.capacity());
  to.indices.copyFrom(from.indices, from.indices.capacity());
  to.firstTap = from.firstTap;
  to.tapCount = from.tapCount;
  to.firstSource = from.firstSource;
}

void CopyTables(const BlitDirection& h, const BlitDirection& v, const BlitHorizontalPlan& hPlan,
                const BlitVerticalPlan& vPlan, BlitTables& to) {
  CopyDirection(h, to.h);
  CopyDirection(v, to.v);
  to.hPlan.taps = hPlan.taps;
  to.hPlan.starts.copyFrom(hPlan.starts, hPlan.starts.capacity());
  to.hPlan.weights.copyFrom(hPlan.weights, hPlan.weights.capacity());
  to.vPlan.weights.copyFrom(vPlan.weights, vPlan.weights.capacity());
}

int64_t TablesBytes(const BlitDirection& h, const BlitDirection& v, const BlitHorizontalPlan& hPlan,
                    const BlitVerticalPlan& vPlan) {
  int64_t bytes = 0;
  for (const BlitDirection* d : {&h, &v})
    bytes += d->weights.capacity() * 4 + d->indices.capacity() * 8 + d->outLength * 16;
  return bytes + hPlan.starts.capacity() * 8 + hPlan.weights.capacity() * 4 + vPlan.weights.capacity() * 4;
}

class BlitTablesCache {
 public:
  // Tables larger than this are made each time: they belong to large resizes, whose passes
  // dwarf them.
  static constexpr int64_t kMostBytes = int64_t{1} << 20;
  // The kept tables of key into the arrays given, or false.
  bool find(const BlitTablesKey& key, BlitDirection& h, BlitDirection& v, BlitHorizontalPlan& hPlan,
            BlitVerticalPlan& vPlan) {
    std::lock_guard<std::mutex> hold(fLock);
    for (Entry& e : fEntries) {
      if (!e.tables || !(e.key == key)) continue;
      e.used = ++fClock;
      const BlitTables& t = *e.tables;
      CopyDirection(t.h, h);
      CopyDirection(t.v, v);
      hPlan.taps = t.hPlan.taps;
      hPlan.starts.copyFrom(t.hPlan.starts, t.hPlan.starts.capacity());
      hPlan.weights.copyFrom(t.hPlan.weights, t.hPlan.weights.capacity());
      vPlan.weights.copyFrom(t.vPlan.weights, t.vPlan.weights.capacity());
      return true;
    }
    return false;
  }
  void keep(const BlitTablesKey& key, const BlitDirection& h, const BlitDirection& v, const BlitHorizontalPlan& hPlan,
            const BlitVerticalPlan& vPlan) {
    if (TablesBytes(h, v, hPlan, vPlan) > kMostBytes) return;
    auto tables = std::make_unique<BlitTables>();
    CopyTables(h, v, hPlan, vPlan, *tables);
    std::lock_guard<std::mutex> hold(fLock);
    Entry* oldest = &fEntries[0];
    for (Entry& e : fEntries) {
      if (e.tables && e.key == key) return;  // another thread kept them meanwhile
      if (e.used < oldest->used) oldest = &e;
    }
    oldest->key = key;
    oldest->tables = std::move(tables);
    oldest->used = ++fClock;
  }

 private:
  struct Entry {
    BlitTablesKey key;
    std::unique_ptr<BlitTables> tables;
    uint64_t used = 0;
  };
  std::mutex fLock;
  Entry fEntries[4];
  uint64_t fClock = 0;
};

BlitTablesCache& TablesCache() {
  static BlitTablesCache* cache = new BlitTablesCache;  // never destroyed: blits may run at exit
  return *cache;
}

// The source rows or columns that output pixels at .. at + len - 1 of direction d read:
// the core (the pixels their centres fall between) and the filter's whole reach.
void SourceAxis(const BlitDirection& d, int64_t at, int64_t len, int32_t* cs, int32_t* cl, int32_t* fs, int32_t* fl) {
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
}

// The pixels of a strip (count of them from output pixel x) in chunks whose
// interleaved source columns stay in the first-level cache; neighbouring
// chunks share the columns of their overlap. Returns the widest chunk's columns.
int64_t PlanChunks(const BlitLayout& layout, const BlitHorizontalPlan& plan, float scale, int64_t x, int64_t count,
                   std::vector<BlitChunk>& chunks) {
  const int64_t N = layout.lanes, P = layout.pixelBlock;
  const int32_t taps = plan.taps;
  const int64_t chunkColumns =
      std::max<int64_t>(kColumnBytes / (layout.groups * N * static_cast<int64_t>(sizeof(float))), 2 * taps);
  const int64_t chunkPixels =
      std::max<int64_t>(P, static_cast<int64_t>(static_cast<double>(chunkColumns - taps) * scale) / P * P);
  chunks.clear();
  int64_t widestChunk = 0;
  for (int64_t k0 = 0; k0 < count; k0 += chunkPixels) {
    const int64_t k1 = std::min(count, k0 + chunkPixels);
    int64_t c0 = INT64_MAX, c1 = INT64_MIN;
    for (int64_t k = x + k0; k < x + k1; ++k) {
      c0 = std::min(c0, plan.starts[k]);
      c1 = std::max(c1, plan.starts[k] + taps);
    }
    chunks.push_back({k0, k1, c0, c1});
    widestChunk = std::max(widestChunk, c1 - c0);
  }
  return widestChunk;
}

// Source rows the output rows y .. y + h - 1 read (first to last), and the most
// the ring of intermediate rows must hold at once (span).
struct BlitRows {
  int64_t first, last, span;
};
BlitRows PlanRows(const BlitDirection& v, int64_t sourceHeight, int64_t y, int64_t h) {
  // Windows move down with the output rows, so the ring only has to hold one
  // window (and the group made ahead of it); should a window ever start above
  // an earlier one, the ring holds every row of the band instead.
  const int64_t L = sourceHeight;
  int64_t rowFirst = INT64_MAX, rowLast = INT64_MIN, span = 1, previous = INT64_MIN;
  bool moving = true;
  for (int64_t r = y; r < y + h; ++r) {
    if (v.tapCount[r] == 0) continue;
    const int64_t a = Clamp64(v.firstSource[r], 0, L - 1);
    const int64_t b = Clamp64(v.firstSource[r] + v.tapCount[r] - 1, 0, L - 1);
    moving = moving && a >= previous;
    previous = a;
    rowFirst = std::min(rowFirst, a);
    rowLast = std::max(rowLast, b);
    span = std::max(span, b - a + 1);
  }
  if (!moving) span = rowLast - rowFirst + 1;
  return {rowFirst, rowLast, span};
}

}  // namespace

// ---------------------------------------------------------------------------
// BlitFilter

template <class T, int C, SIMD S>
void BlitFilter<T, C, S>::filter(const BlitKernels<T, C>& kernels, const T* const* rows, int64_t width, int64_t bufferX,
                                 int64_t x1, const BlitHorizontalArgs<T>& args) {
  const BlitLayout& layout = kernels.layout;
  for (int g = 0; g < layout.groups; ++g)
    kernels.interleave(rows + g * layout.rowsPerGroup, width, args.x0 - bufferX, x1 - bufferX,
                       const_cast<float*>(args.columns) + g * args.groupStride);
  kernels.horizontal(args);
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
    case kQVAccelerateBlitModeLinear:
      kernel = linearFilter;
      radius = 1;
      break;
    case kQVAccelerateBlitModeCubic:
      kernel = cubicFilter;
      radius = 2;
      break;
    case kQVAccelerateBlitModeLanczos3:
      kernel = lanczos3Filter;
      radius = 3;
      break;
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
  fKernels = GetBlitKernels<T, C>(QVAccelerateCanUseAVX2() ? BlitISA::kAVX2 : BlitISA::kSSE2);
  const BlitTablesKey key{sw, sh, dw, dh, static_cast<int>(mode), C, static_cast<int>(sizeof(T))};
  if (TablesCache().find(key, fH, fV, fHPlan, fVPlan)) return 0;
  prepare(fH, dw, sw);
  prepare(fV, dh, sh);
  FilterContributions(kernel, fH, C);
  FilterContributions(kernel, fV, C);
  BuildPlans(fH, fV, C, fHPlan, fVPlan);
  TablesCache().keep(key, fH, fV, fHPlan, fVPlan);
  return 0;
}

template <class T, int C, class Filter>
void BaseBlitter<T, C, Filter>::end() {
  for (BlitDirection* d : {&fH, &fV}) {
    d->weights.clear();
    d->indices.clear();
    d->firstTap.clear();
    d->tapCount.clear();
    d->firstSource.clear();
  }
  fHPlan.starts.clear();
  fHPlan.weights.clear();
  fVPlan.weights.clear();
  this->fScratch.columns.clear();
  this->fScratch.ring.clear();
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
  SourceAxis(fH, x, w, &core->x, &core->width, &filter->x, &filter->width);
  SourceAxis(fV, y, h, &core->y, &core->height, &filter->y, &filter->height);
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
  const uint8_t* source;  // top-left pixel of the source buffer
  int64_t sourceRowBytes;
  _QVRect buffer;        // the buffer's rectangle in source coordinates
  uint8_t* destination;  // top-left pixel of the destination rectangle
  int64_t destinationRowBytes;
  _QVRect rect;  // the destination rectangle
  bool stream;   // write the destination past the caches
};

template <class T, int C, class Filter>
int BaseBlitter<T, C, Filter>::blit(const uint8_t* source, uint32_t sourceRowBytes, const _QVRect&,
                                    const _QVRect& sourceBuffer, uint8_t* destination, uint32_t destinationRowBytes,
                                    const _QVRect& rect) {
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
  const bool stream = int64_t{rect.width} * rect.height * pixelBytes >= kStreamBytes;
  const Target target{source, sourceRowBytes, sourceBuffer, destination, destinationRowBytes, rect, stream};
  return resizeFast(target, rect.x, rect.y, rect.width, rect.height);
}

template <class T, int C, class Filter>
int BaseBlitter<T, C, Filter>::resizeFast(const Target& target, int64_t x, int64_t y, int64_t w, int64_t h) {
  if (w <= 0 || h <= 0) return 0;
  const BlitLayout& layout = fKernels.layout;
  // Strips of destination columns, as wide as the ring of intermediate rows
  // (the longest vertical window plus a group of rows) allows in the
  // second-level cache. Wide strips read the source in long runs.
  int64_t spanV = 1;
  for (int64_t r = y; r < y + h; ++r) spanV = std::max<int64_t>(spanV, fV.tapCount[r]);
  const int64_t widest =
      std::max<int64_t>(64, kRingBytes / ((spanV + layout.rows()) * C * static_cast<int64_t>(sizeof(float))) / 16 * 16);
  const int64_t strips = (w + widest - 1) / widest;
  const int64_t block = layout.pixelBlock;
  const int64_t stripWidth = ((w + strips - 1) / strips + block - 1) / block * block;

  // Bands of destination rows for more threads: each band refills the ring,
  // repeating up to a window of horizontal rows, so bands stay tall enough for
  // that to cost little.
  // Multiply-adds of the blit: vertical taps per output row, horizontal taps
  // per source row.
  const double work =
      static_cast<double>(w * C) * (static_cast<double>(h * spanV) + static_cast<double>(h) / fV.scale * fHPlan.taps);
  const int threads = work >= static_cast<double>(kParallelWork) ? BlitThreadsGetLimit() : 1;
  int64_t bands = 1;
  if (threads > 1) {
    const int64_t minBand = std::max<int64_t>(8, static_cast<int64_t>(std::ceil(5.0f * spanV * fV.scale)));
    bands = std::clamp<int64_t>((3 * threads + strips - 1) / strips, 1, std::max<int64_t>(1, h / minBand));
  }
  const int64_t items = strips * bands;
  // The blitter's own scratch serves one caller at a time: another thread blitting with the same
  // blitter at once takes a scratch of its own for the call.
  std::unique_lock<std::mutex> owned(this->fScratchLock, std::try_to_lock);
  BlitScratch<T> borrowed;
  BlitScratch<T>& callerScratch = owned.owns_lock() ? this->fScratch : borrowed;
  auto run = [&](int64_t item, BlitScratch<T>& scratch) {
    const int64_t strip = item % strips, band = item / strips;
    const int64_t x0 = x + strip * stripWidth, y0 = y + h * band / bands, y1 = y + h * (band + 1) / bands;
    const int64_t x1 = std::min(x + w, x0 + stripWidth);
    if (x1 > x0 && y1 > y0) resize(target, x0, y0, x1 - x0, y1 - y0, scratch);
  };
  if (threads <= 1 || items <= 1) {
    for (int64_t i = 0; i < items; ++i) run(i, callerScratch);
    return 0;
  }
  // Values do not depend on the split: every output sample is computed from
  // the same source samples in the same order whatever strip or band holds it.
  std::atomic<int> failure{0};
  BlitParallelFor(items, threads, [&](int64_t item, int slot) {
    // Worker threads keep their scratch from blit to blit (the pool holds it), so
    // repeated blits do not allocate and fault in fresh pages each time.
    try {
      BlitScratch<T>* kept = slot == 0 ? &callerScratch : BlitWorkerKeep<BlitScratch<T>>();
      if (kept == nullptr) throw std::logic_error("a blit's worker slot on a thread of no worker");
      run(item, *kept);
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
  const BlitLayout& layout = fKernels.layout;
  const int64_t G = layout.rows(), N = layout.lanes, L = fSourceHeight, P = layout.pixelBlock;
  const int64_t count = (w + P - 1) / P * P;
  const int32_t taps = fHPlan.taps;

  const int64_t widestChunk = PlanChunks(layout, fHPlan, fH.scale, x, count, scratch.chunks);
  const BlitRows rows = PlanRows(fV, L, y, h);
  const int64_t rowFirst = rows.first, rowLast = rows.last, span = rows.span;

  // Ring of intermediate rows (float, each a whole number from the rounding and
  // clamp), one extra row taking the results of rows past the band.
  const int64_t block = layout.verticalBlock;
  const int64_t rowFloats = (std::max(count * C + 1, (w * C + block - 1) / block * block) + 15) / 16 * 16;
  const int64_t ringRows = span + G;
  scratch.ring.reserve((ringRows + 1) * rowFloats);
  const int64_t groupStride = (widestChunk * N + 15) / 16 * 16;
  scratch.columns.reserve(layout.groups * groupStride);
  float* ring = scratch.ring.data();
  float* junk = ring + ringRows * rowFloats;
  auto ringRow = [&](int64_t m) { return ring + ((m - rowFirst) % ringRows) * rowFloats; };
  scratch.sourceRows.resize(static_cast<size_t>(G));
  scratch.outRows.resize(static_cast<size_t>(G));
  scratch.rows.resize(static_cast<size_t>(std::max<int64_t>(fV.window, 1)));
  auto sourceRow = [&](int64_t m) {
    return reinterpret_cast<const T*>(target.source + (m - target.buffer.y) * target.sourceRowBytes);
  };

  const int64_t nv = fV.window;
  int64_t next = rowFirst;  // the next source row the horizontal pass makes
  for (int64_t r = y; r < y + h; ++r) {
    T* out = reinterpret_cast<T*>(target.destination + (r - target.rect.y) * target.destinationRowBytes +
                                  (x - target.rect.x) * C * int64_t{sizeof(T)});
    const int32_t n = fV.tapCount[r];
    if (n == 0) {
      std::fill(out, out + w * C, T(0));
      continue;
    }
    const int64_t first = fV.firstSource[r];
    const int64_t need = Clamp64(first + n - 1, 0, L - 1);
    while (next <= need) {
      // Horizontal pass of G rows at once; rows past the band repeat its last
      // row into the spare ring row.
      for (int64_t g = 0; g < G; ++g) {
        const int64_t m = next + g;
        scratch.sourceRows[g] = sourceRow(std::min(m, rowLast));
        scratch.outRows[g] = m <= rowLast ? ringRow(m) : junk;
      }
      for (const BlitChunk& c : scratch.chunks) {
        const BlitHorizontalArgs<T> args{scratch.columns.data(),
                                         groupStride,
                                         c.column0,
                                         fHPlan.starts.data() + x + c.pixel0,
                                         fHPlan.weights.data() + (x + c.pixel0) * taps,
                                         taps,
                                         c.pixel1 - c.pixel0,
                                         c.pixel0,
                                         scratch.outRows.data()};
        Filter::filter(fKernels, scratch.sourceRows.data(), target.buffer.width, target.buffer.x, c.column1, args);
      }
      next += G;
    }
    for (int32_t t = 0; t < n; ++t) scratch.rows[t] = ringRow(Clamp64(first + t, 0, L - 1));
    fKernels.vertical(scratch.rows.data(), fVPlan.weights.data() + r * nv + fV.firstTap[r], n, out, w * C,
                      target.stream);
  }
}

// ---------------------------------------------------------------------------
// Rows handed in order

template <class T, int C, class Filter>
void BaseBlitter<T, C, Filter>::startRows() {
  BlitRowStream<T>& s = fRows;
  const BlitLayout& layout = fKernels.layout;
  const int64_t G = layout.rows(), N = layout.lanes, P = layout.pixelBlock;
  const int64_t w = fH.outLength;
  // One strip as wide as the destination and one band as tall: the ring holds every column,
  // and each source row passes the horizontal filter once, as it arrives.
  s.count = (w + P - 1) / P * P;
  const int64_t widestChunk = PlanChunks(layout, fHPlan, fH.scale, 0, s.count, s.scratch.chunks);
  const BlitRows rows = PlanRows(fV, fSourceHeight, 0, fV.outLength);
  s.rowFirst = rows.first;
  s.rowLast = rows.last;
  const int64_t block = layout.verticalBlock;
  s.rowFloats = (std::max(s.count * C + 1, (w * C + block - 1) / block * block) + 15) / 16 * 16;
  s.ringRows = rows.span + G;
  s.scratch.ring.reserve((s.ringRows + 1) * s.rowFloats);
  s.groupStride = (widestChunk * N + 15) / 16 * 16;
  s.scratch.columns.reserve(layout.groups * s.groupStride);
  s.scratch.sourceRows.resize(static_cast<size_t>(G));
  s.scratch.outRows.resize(static_cast<size_t>(G));
  s.scratch.rows.resize(static_cast<size_t>(std::max<int64_t>(fV.window, 1)));
  s.held.reserve(G * fSourceWidth * C);
  s.heldRows = 0;
  s.next = s.rowFirst;
  s.arrived = 0;
  s.out = 0;
}

template <class T, int C, class Filter>
void BaseBlitter<T, C, Filter>::horizontalGroup(const T* const* rows) {
  BlitRowStream<T>& s = fRows;
  const BlitLayout& layout = fKernels.layout;
  const int64_t G = layout.rows();
  const int32_t taps = fHPlan.taps;
  float* ring = s.scratch.ring.data();
  float* junk = ring + s.ringRows * s.rowFloats;
  for (int64_t g = 0; g < G; ++g) {
    const int64_t m = s.next + g;
    s.scratch.sourceRows[g] = rows[g];
    s.scratch.outRows[g] = m <= s.rowLast ? ring + ((m - s.rowFirst) % s.ringRows) * s.rowFloats : junk;
  }
  for (const BlitChunk& c : s.scratch.chunks) {
    const BlitHorizontalArgs<T> args{s.scratch.columns.data(),
                                     s.groupStride,
                                     c.column0,
                                     fHPlan.starts.data() + c.pixel0,
                                     fHPlan.weights.data() + c.pixel0 * taps,
                                     taps,
                                     c.pixel1 - c.pixel0,
                                     c.pixel0,
                                     s.scratch.outRows.data()};
    Filter::filter(fKernels, s.scratch.sourceRows.data(), fSourceWidth, 0, c.column1, args);
  }
  s.next += G;
}

template <class T, int C, class Filter>
void BaseBlitter<T, C, Filter>::verticalRows(uint8_t* destination, int64_t destinationRowBytes) {
  BlitRowStream<T>& s = fRows;
  const int64_t w = fH.outLength, h = fV.outLength, L = fSourceHeight, nv = fV.window;
  const bool stream = w * h * C * int64_t{sizeof(T)} >= kStreamBytes;
  const float* ring = s.scratch.ring.data();
  for (; s.out < h; ++s.out) {
    const int64_t r = s.out;
    T* out = reinterpret_cast<T*>(destination + r * destinationRowBytes);
    const int32_t n = fV.tapCount[r];
    if (n == 0) {
      std::fill(out, out + w * C, T(0));
      continue;
    }
    const int64_t first = fV.firstSource[r];
    if (Clamp64(first + n - 1, 0, L - 1) >= s.next) return;  // a row it reads has not passed yet
    for (int32_t t = 0; t < n; ++t)
      s.scratch.rows[t] = ring + ((Clamp64(first + t, 0, L - 1) - s.rowFirst) % s.ringRows) * s.rowFloats;
    fKernels.vertical(s.scratch.rows.data(), fVPlan.weights.data() + r * nv + fV.firstTap[r], n, out, w * C, stream);
  }
}

template <class T, int C, class Filter>
int BaseBlitter<T, C, Filter>::blitRows(const uint8_t* rows, uint32_t rowBytes, int32_t firstRow, int32_t count,
                                        uint8_t* destination, uint32_t destinationRowBytes, int32_t* outRowsDone) {
  const int64_t pixelBytes = int64_t{C} * sizeof(T);
  const bool aligned = sizeof(T) == 1 || ((rowBytes | destinationRowBytes) % 2 == 0 &&
                                          reinterpret_cast<uintptr_t>(rows) % 2 == 0 &&
                                          reinterpret_cast<uintptr_t>(destination) % 2 == 0);
  if (!outRowsDone || !destination || (count > 0 && !rows) || count < 0 || firstRow < 0 ||
      int64_t{firstRow} + count > fSourceHeight || !aligned || (count > 1 && rowBytes < fSourceWidth * pixelBytes) ||
      (fV.outLength > 1 && destinationRowBytes < fH.outLength * pixelBytes) ||
      (firstRow != 0 && firstRow != fRows.arrived)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  BlitRowStream<T>& s = fRows;
  const int64_t G = fKernels.layout.rows();
  constexpr int64_t kMostGroupRows = 32;
  if (G > kMostGroupRows) return kQVResultUnsupported;
  if (firstRow == 0) startRows();
  const int64_t rowElements = fSourceWidth * C;
  const int64_t end = int64_t{firstRow} + count;
  verticalRows(destination, destinationRowBytes);
  for (int64_t m = firstRow; m < end;) {
    const T* row = reinterpret_cast<const T*>(rows + (m - firstRow) * int64_t{rowBytes});
    if (m < s.next || m > s.rowLast) {
      ++m;  // a row no destination row reads
      continue;
    }
    const int64_t groupLast = std::min(s.next + G - 1, s.rowLast);
    const T* group[kMostGroupRows];
    if (s.heldRows == 0 && m == s.next && groupLast < end) {
      // The whole group lies in this call's rows: filtered where it lies.
      for (int64_t g = 0; g < G; ++g)
        group[g] = reinterpret_cast<const T*>(rows + (std::min(s.next + g, groupLast) - firstRow) * int64_t{rowBytes});
      m = groupLast + 1;
    } else {
      // A group cut by the end of a call waits in copies of its rows.
      std::memcpy(s.held.data() + s.heldRows * rowElements, row, size_t(rowElements) * sizeof(T));
      ++s.heldRows;
      ++m;
      if (m - 1 < groupLast) continue;
      for (int64_t g = 0; g < G; ++g) group[g] = s.held.data() + std::min(g, s.heldRows - 1) * rowElements;
      s.heldRows = 0;
    }
    horizontalGroup(group);
    verticalRows(destination, destinationRowBytes);
  }
  s.arrived = end;
  *outRowsDone = static_cast<int32_t>(s.out);
  return 0;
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
      case 1:
        return new SIMDBlitter<uint8_t, 1, V>();
      case 2:
        return new SIMDBlitter<uint8_t, 2, V>();
      case 3:
        return new SIMDBlitter<uint8_t, 3, V>();
      case 4:
        return new SIMDBlitter<uint8_t, 4, V>();
    }
  } else if (depth == 16) {
    switch (channels) {
      case 1:
        return new SIMDBlitter<uint16_t, 1, V>();
      case 2:
        return new SIMDBlitter<uint16_t, 2, V>();
      case 3:
        return new SIMDBlitter<uint16_t, 3, V>();
      case 4:
        return new SIMDBlitter<uint16_t, 4, V>();
    }
  }
  return nullptr;
}

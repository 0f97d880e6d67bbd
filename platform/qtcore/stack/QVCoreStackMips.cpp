// The mip stack: level 0 and its 2 x 2 means down to 256 pixels, built at once or on demand.
#include "QVCoreStackMips.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "QVCoreImage.h"
#include "QVCoreViewDataProvider.h"
#include "QVLog.h"

namespace {
// Builds an image's chain of half-size levels and picks the one to serve a magnification. Loading
// takes a reference to the image as level 0, fixes the number of levels from its size and leaves
// the other slots null; buildTo then fills them from the top down, at once or when a level is
// first asked for. Each level comes from createNewEntry, which halves the level above straight
// between the two buffers where their storage allows and otherwise in bands of rows read and
// written back. One recursive lock guards the slots and the base image.
constexpr int32_t kMipRowsPerRead = 64;  // destination rows made from one read of the source

// Each destination row y averages source rows 2y and 2y + 1 (the last alone at an odd edge).
template <class T>
void HalveRows(const T* src, int64_t srcRowSamples, int32_t srcRows, int32_t srcWidth, T* dst, int64_t dstRowSamples,
               int32_t dstRows, int32_t dstWidth, int32_t channels) {
  for (int32_t y = 0; y < dstRows; ++y) {
    const T* r0 = src + int64_t(2 * y) * srcRowSamples;
    const T* r1 = 2 * y + 1 < srcRows ? r0 + srcRowSamples : r0;
    T* out = dst + int64_t(y) * dstRowSamples;
    for (int32_t x = 0; x < dstWidth; ++x) {
      // At an odd width the last column pairs with itself, so the divisor stays four: from 5
      // columns, destination column 2 takes x0 = 4 and x1 = min(5, 4) = 4.
      const int32_t x0 = 2 * x, x1 = std::min(2 * x + 1, srcWidth - 1);
      for (int32_t c = 0; c < channels; ++c) {
        if constexpr (std::is_floating_point_v<T>) {
          const double sum = double(r0[x0 * channels + c]) + double(r0[x1 * channels + c]) +
                             double(r1[x0 * channels + c]) + double(r1[x1 * channels + c]);
          out[x * channels + c] = T(sum * 0.25);
        } else {
          // The mean rounded half up, in integers: four 16-bit samples and the 2 fit 32 bits.
          const uint32_t sum =
              uint32_t(r0[x0 * channels + c]) + r0[x1 * channels + c] + r1[x0 * channels + c] + r1[x1 * channels + c];
          // Samples 1, 1, 2 and 2 sum to 6; with the 2 added, the shift gives 2 for a mean of 1.5.
          out[x * channels + c] = T((sum + 2u) >> 2);
        }
      }
    }
  }
}

// Both images' samples as contiguous rows of all their planes (the viewer's pictures and the
// levels made of them): the level is made straight from the source's rows into its own, with no
// band copies. False, with nothing written, where either is stored otherwise.
bool HalveFromRows(QVImageRef source, QVImageRef level, const _QVRect& src, const _QVRect& dst, int32_t channels,
                   int32_t sampleBytes) {
  // Interleaved samples without gaps inside a pixel. Rows may be padded, but by whole samples,
  // since the row step is passed on as a count of samples.
  const auto whole = [&](QVImageRef image, int32_t width) {
    return QVImageIsContiguous(image) && QVImageGetLoPlane(image) == 0 && QVImageGetNumPlanes(image) == channels &&
           QVImageGetColBytes(image) == channels * sampleBytes &&
           int64_t(QVImageGetRowBytes(image)) >= int64_t(width) * channels * sampleBytes &&
           QVImageGetRowBytes(image) % sampleBytes == 0;
  };
  if (!whole(source, src.width) || !whole(level, dst.width)) return false;
  const auto* from = static_cast<const uint8_t*>(QVImageLockBuffer(source));
  if (!from) return false;
  auto* to = static_cast<uint8_t*>(QVImageLockBuffer(level));
  if (!to) {
    QVImageUnlockBuffer(source);
    return false;
  }
  const int64_t fromRow = QVImageGetRowBytes(source) / sampleBytes, toRow = QVImageGetRowBytes(level) / sampleBytes;
  // Any size but 1 is taken as 16-bit here, so the caller must ask only for samples of 1 or 2
  // bytes.
  if (sampleBytes == 1)
    HalveRows(from, fromRow, src.height, src.width, to, toRow, dst.height, dst.width, channels);
  else
    HalveRows(reinterpret_cast<const uint16_t*>(from), fromRow, src.height, src.width, reinterpret_cast<uint16_t*>(to),
              toRow, dst.height, dst.width, channels);
  QVImageUnlockBuffer(level);
  QVImageUnlockBuffer(source);
  return true;
}

}  // namespace

QVCoreStackMips::QVCoreStackMips() = default;

QVCoreStackMips::~QVCoreStackMips() { clear(); }

// Worked out from level 0's side, not the level above, so rounding does not add up: a side of 1029
// gives 515 and then 257, where halving 515 would give 258.
int32_t QVCoreStackMips::levelSide(int32_t side, int32_t level) {
  const double scaled = double(side) * std::ldexp(1.0, -level) + 0.5;
  return std::max<int32_t>(1, int32_t(scaled));
}

int QVCoreStackMips::load(QVImageRef image) { return loadLevels(image, false); }

int QVCoreStackMips::loadLazily(QVImageRef image) { return loadLevels(image, true); }

// The reference taken here passes to slot 0, so clear() or the failure path below gives it back.
int QVCoreStackMips::loadLevels(QVImageRef image, bool lazily) {
  if (!image) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  QVImageRetain(image);  // first: loading the image already held is safe
  clear();
  std::lock_guard<std::recursive_mutex> guard(fLock);
  const _QVRect bounds = QVImageGetBounds(image);
  int32_t count = 1;
  // Counts until the last level fits: 1000 x 600 goes through 1000, 500 and 250, which makes three
  // levels.
  while (std::max(levelSide(bounds.width, count - 1), levelSide(bounds.height, count - 1)) > kSmallestSide &&
         count < 32)
    ++count;
  fLevels.assign(size_t(count), nullptr);
  fLevels[0] = image;
  fBaseBounds = bounds;
  fBase = new QVCoreImage(image);
  if (lazily) return 0;
  if (int err = buildTo(count - 1)) {
    for (QVImageRef& level : fLevels)
      if (level) QVImageRelease(level);
    fLevels.clear();
    fBase->Release();
    fBase = nullptr;
    return err;
  }
  return 0;
}

// Images handed out by levelImage carry their own reference and outlive this; the pointer from
// baseImage does not, and must not be used after a clear or a new load.
void QVCoreStackMips::clear() {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  for (QVImageRef level : fLevels)
    if (level) QVImageRelease(level);
  fLevels.clear();
  if (fBase) fBase->Release();
  fBase = nullptr;
}

bool QVCoreStackMips::isLoaded() const {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  return !fLevels.empty();
}

QVCoreImage* QVCoreStackMips::baseImage() const {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  return fBase;
}

int32_t QVCoreStackMips::levelCount() const {
  std::lock_guard<std::recursive_mutex> guard(fLock);
  return int32_t(fLevels.size());
}

// Goes upwards from 1 because each level needs the one before it. Levels made before a failure
// stay in their slots, so a later request on a lazily loaded stack resumes there. The level must
// be below the size of fLevels.
int QVCoreStackMips::buildTo(int32_t level) {
  for (int32_t l = 1; l <= level; ++l) {
    if (fLevels[size_t(l)]) continue;
    QVCoreViewDataProvider::noteHeavyWork("building a mip level");
    QVImageRef made = nullptr;
    if (int err = createNewEntry(fLevels[size_t(l - 1)], l, made)) return err;
    fLevels[size_t(l)] = made;
  }
  return 0;
}

int QVCoreStackMips::levelImage(int32_t level, QVImageRef& image) {
  image = nullptr;
  std::lock_guard<std::recursive_mutex> guard(fLock);
  if (fLevels.empty()) return kQVResultInvalidRequest;
  if (level < 0 || level >= int32_t(fLevels.size())) return kQVResultBadParam;
  if (int err = buildTo(level)) return err;
  image = QVImageRetain(fLevels[size_t(level)]);
  return 0;
}

int QVCoreStackMips::imageForMag(const QString& /*renderID*/, float mag, QVCoreImage*& image, bool& built) {
  image = nullptr;
  built = false;
  // Written as a negated comparison so that NaN is refused too.
  if (!(mag > 0.0f) || !std::isfinite(mag)) return kQVResultBadParam;
  std::lock_guard<std::recursive_mutex> guard(fLock);
  if (fLevels.empty()) return kQVResultInvalidRequest;
  const _QVRect bounds = QVImageGetBounds(fLevels[0]);
  int32_t level = 0;
  for (int32_t l = 1; l < int32_t(fLevels.size()); ++l) {
    const double w = levelSide(bounds.width, l), h = levelSide(bounds.height, l);
    // Sides shrink with the level, so the first one too small ends the search. For 1000 x 600 at
    // 0.3, level 1 (500 x 300) covers 300 x 180 and level 2 (250 x 150) does not, so level 1
    // serves; at 0.25 level 2 does.
    if (w < double(mag) * bounds.width - 1e-6 || h < double(mag) * bounds.height - 1e-6) break;
    level = l;
  }
  // Has to be read before buildTo, which fills the slot.
  built = fLevels[size_t(level)] == nullptr;
  if (int err = buildTo(level)) return err;
  QVImageRef pixels = fLevels[size_t(level)];
  auto* result = new QVCoreImage(pixels);
  // Taken from the level's real width, not a power of two: 501 pixels made from 1001 give about
  // 0.5005.
  result->setScale(float(QVImageGetWidth(pixels)) / float(std::max(1, bounds.width)));
  image = result;
  return 0;
}

int QVCoreStackMips::createNewEntry(QVImageRef previous, int32_t level, QVImageRef& outLevel) {
  outLevel = nullptr;
  if (!previous) return kQVResultBadParam;
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(previous, &params)) return err;
  const _QVRect src = QVImageGetBounds(previous);
  // The second bound is half the previous level's side rounded up, which keeps source row and
  // column 2n inside it for each destination index n, even if that level is smaller than expected.
  params.bounds = {0, 0, std::min(levelSide(fBaseBounds.width, level), levelSide(src.width, 1)),
                   std::min(levelSide(fBaseBounds.height, level), levelSide(src.height, 1))};
  // Samples are written into the new level below, so it gets memory storage even when the previous
  // one is a solid fill.
  if (params.dataSourceType == kQVImageDataSourceSolidFill) params.dataSourceType = kQVImageDataSourceMemory;
  QVImageRef made = nullptr;
  if (int err = QVImageCreateWithParams3(&params, &made)) return err;
  const int32_t channels = QVImageGetNumPlanes(previous), sampleBytes = QVImageGetPlaneBytes(previous);
  const int64_t srcRowBytes = int64_t(src.width) * channels * sampleBytes;
  const int64_t dstRowBytes = int64_t(params.bounds.width) * channels * sampleBytes;
  if (sampleBytes == 1 || sampleBytes == 2) {
    // A false return has written nothing, so the band loop can still fill the same image.
    if (HalveFromRows(previous, made, src, params.bounds, channels, sampleBytes)) {
      outLevel = made;
      return 0;
    }
  }
  std::vector<uint8_t> in, out;
  int err = 0;
  for (int32_t y = 0; y < params.bounds.height && !err; y += kMipRowsPerRead) {
    const int32_t rows = std::min(kMipRowsPerRead, params.bounds.height - y);
    // Bands start on even source rows, so no pair is split between two reads. With 515 source rows
    // and 258 to make, the last band starts at y = 256 and reads 3 rows from 512; its second row
    // averages row 514 with itself.
    const int32_t srcY = 2 * y, srcRows = std::min(2 * rows, src.height - srcY);
    in.resize(size_t(srcRowBytes) * size_t(srcRows));
    out.resize(size_t(dstRowBytes) * size_t(rows));
    err = QVImageRead(previous, _QVRect{src.x, src.y + srcY, src.width, srcRows}, 0, -1, in.data(), srcRowBytes);
    if (err) break;
    const int64_t srcSamples = int64_t(src.width) * channels, dstSamples = int64_t(params.bounds.width) * channels;
    switch (sampleBytes) {
      case 1:
        HalveRows(in.data(), srcSamples, srcRows, src.width, out.data(), dstSamples, rows, params.bounds.width,
                  channels);
        break;
      case 2:
        HalveRows(reinterpret_cast<const uint16_t*>(in.data()), srcSamples, srcRows, src.width,
                  reinterpret_cast<uint16_t*>(out.data()), dstSamples, rows, params.bounds.width, channels);
        break;
      // Samples of 4 bytes are averaged as floats and come only this way, not through the direct
      // path.
      case 4:
        HalveRows(reinterpret_cast<const float*>(in.data()), srcSamples, srcRows, src.width,
                  reinterpret_cast<float*>(out.data()), dstSamples, rows, params.bounds.width, channels);
        break;
      default:
        err = kQVResultUnsupportedFormat;
        break;
    }
    if (!err) err = QVImageWrite2(made, _QVRect{0, y, params.bounds.width, rows}, 0, -1, out.data(), dstRowBytes, 0);
  }
  // A level filled only in part is released, not handed out; outLevel stays null.
  if (err) {
    QVImageRelease(made);
    return err;
  }
  outLevel = made;
  return 0;
}

// The look-alike fingerprint: a 32 x 32 brightness picture, its cosine transform, and one bit per
// low frequency above their median.
#include "BRFindSimilarFingerprint.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

// Turns a picture into 64 bits by shrinking it to a small brightness grid, taking its low cosine
// frequencies and comparing each with their median. Callers compare two fingerprints with distance
// and accept the pair when the result is no larger than maxDistance for their level.
constexpr int kFingerprintSide = 32;
// 8 x 8 frequencies give 64 values, just what fits the uint64_t; a larger side would shift bits
// out of range.
constexpr int kFingerprintLow = 8;

}  // namespace

bool BRFindSimilarFingerprint::of(const QImage& picture, uint64_t* out) {
  if (picture.isNull() || picture.width() < 1 || picture.height() < 1) return false;
  // RGB32 lets each scan line be read as QRgb values. The aspect ratio is ignored so that any
  // picture fills the whole grid.
  const QImage small = picture.convertToFormat(QImage::Format_RGB32)
                           .scaled(kFingerprintSide, kFingerprintSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  std::array<double, kFingerprintSide * kFingerprintSide> luma{};
  for (int y = 0; y < kFingerprintSide; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(small.constScanLine(y));
    for (int x = 0; x < kFingerprintSide; ++x)
      luma[size_t(y * kFingerprintSide + x)] = 0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]);
  }
  // The table is built once, on first use, and serves both passes because the grid is square.
  static const auto cosines = [] {
    std::array<double, kFingerprintLow * kFingerprintSide> table{};
    for (int u = 0; u < kFingerprintLow; ++u)
      for (int x = 0; x < kFingerprintSide; ++x)
        table[size_t(u * kFingerprintSide + x)] = std::cos((2 * x + 1) * u * M_PI / (2.0 * kFingerprintSide));
    return table;
  }();
  // Rows first, then columns, keeping only the low 8 x 8 frequencies.
  std::array<double, kFingerprintSide * kFingerprintLow> rows{};
  // Splitting the transform takes 32*8*32 + 8*8*32 = 10240 multiplications, against 65536 for
  // summing all 1024 pixels per frequency.
  for (int y = 0; y < kFingerprintSide; ++y)
    for (int u = 0; u < kFingerprintLow; ++u) {
      double sum = 0;
      for (int x = 0; x < kFingerprintSide; ++x) sum += luma[size_t(y * kFingerprintSide + x)] * cosines[size_t(u * kFingerprintSide + x)];
      rows[size_t(y * kFingerprintLow + u)] = sum;
    }
  std::array<double, kFingerprintLow * kFingerprintLow> low{};
  for (int v = 0; v < kFingerprintLow; ++v)
    for (int u = 0; u < kFingerprintLow; ++u) {
      double sum = 0;
      for (int y = 0; y < kFingerprintSide; ++y) sum += rows[size_t(y * kFingerprintLow + u)] * cosines[size_t(v * kFingerprintSide + y)];
      low[size_t(v * kFingerprintLow + u)] = sum;
    }
  // The median of the frequencies without the mean brightness, so an overall brightness shift
  // changes no bit.
  std::array<double, kFingerprintLow * kFingerprintLow - 1> ac{};
  std::copy(low.begin() + 1, low.end(), ac.begin());
  // With 63 values the median is element 31. nth_element reorders ac only; low keeps its order,
  // which fixes the bit positions.
  std::nth_element(ac.begin(), ac.begin() + ac.size() / 2, ac.end());
  const double median = ac[ac.size() / 2];
  uint64_t bits = 0;
  // Bit 0, the mean brightness, is never set, and since the test is strict at most 31 bits are.
  for (size_t index = 0; index < low.size(); ++index)
    if (index > 0 && low[index] > median) bits |= uint64_t(1) << index;
  *out = bits;
  return true;
}

int BRFindSimilarFingerprint::distance(uint64_t a, uint64_t b) { return std::popcount(a ^ b); }

// Each level down allows two more bits: level 7 gives 0, level 6 gives 2, level 1 gives 12. No
// distance is as small as -1, so that value refuses all pairs.
int BRFindSimilarFingerprint::maxDistance(int32_t matchLevel) {
  if (matchLevel <= 0 || matchLevel >= 8) return -1;
  return 2 * (7 - matchLevel);
}

// The median test over the eight same-colour neighbours of each site.
#include "LumoraHotPixels.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

// Scans the requested area, clipped to the mosaic, and notes a median for each hot site; the notes
// are written back only after the scan, so a mended value never counts as a neighbour in a later
// test. Unusable sizes or a white level not above black change nothing and return 0.
int64_t LumoraRemoveHotPixels(uint16_t* mosaic, int32_t pitch, int32_t rows, int32_t left, int32_t top, int32_t width,
                              int32_t height, int32_t black, int32_t white) {
  if (!mosaic || pitch <= 0 || rows <= 0 || width <= 0 || height <= 0 || white <= black) return 0;
  const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
  const int32_t x1 = std::min(left + width, pitch), y1 = std::min(top + height, rows);
  // With black 512 and white 16383 the margin is 15871 / 16 = 991; it is at least 1 for tiny
  // ranges.
  const int32_t margin = std::max(1, (white - black) / 16);
  constexpr int32_t kOffsets[8][2] = {{-2, -2}, {0, -2}, {2, -2}, {-2, 0}, {2, 0}, {-2, 2}, {0, 2}, {2, 2}};
  std::vector<std::pair<int64_t, uint16_t>> mends;
  std::array<int32_t, 8> around{};
  for (int32_t y = y0; y < y1; ++y) {
    const uint16_t* row = mosaic + int64_t(y) * pitch;
    for (int32_t x = x0; x < x1; ++x) {
      const int32_t v = row[x];
      if (v - black <= margin) continue;
      int32_t count = 0, brightest = 0;
      for (const auto& o : kOffsets) {
        const int32_t nx = x + o[0], ny = y + o[1];
        // Neighbours off the mosaic are left out, so a corner site has three: two across, two down
        // and the diagonal.
        if (nx < 0 || ny < 0 || nx >= pitch || ny >= rows) continue;
        const int32_t n = mosaic[int64_t(ny) * pitch + nx];
        around[size_t(count++)] = n;
        brightest = std::max(brightest, n);
      }
      if (count < 3) continue;
      // With black 512, margin 991 and brightest neighbour 600, a site of 2000 is hot: 1488
      // exceeds 2 * 88 and 1400 exceeds 991. Neighbours below black count as black in the first
      // test.
      if (v - black <= 2 * std::max(0, brightest - black) || v - brightest <= margin) continue;
      std::sort(around.begin(), around.begin() + count);
      // An even count takes the mean of the middle two, rounded up at a half.
      const int32_t median = count % 2 ? around[size_t(count / 2)] : (around[size_t(count / 2 - 1)] + around[size_t(count / 2)] + 1) / 2;
      mends.emplace_back(int64_t(y) * pitch + x, uint16_t(median));
    }
  }
  for (const auto& [index, value] : mends) mosaic[index] = value;
  return int64_t(mends.size());
}

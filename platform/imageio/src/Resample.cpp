// Box-averaged reduction of an RGB bitmap into the four-byte thumbnail layout.
#include "Resample.h"

#include <algorithm>
#include <cmath>

namespace imageio {

// Shrinks an RGB bitmap so its longer side fits maxPixelSize, averaging for each target pixel the
// block of source pixels it covers. The input's format and buffer size are checked first, as the
// loops index the rows directly. The bound must be at least 1, which Source::CreateThumbnail
// ensures.
bool ResampleToXRGB(const Bitmap& rgb, int32_t maxPixelSize, Bitmap* out) {
  if (rgb.bitsPerComponent != 8 || rgb.componentsPerPixel != 3 || rgb.width < 1 || rgb.height < 1 ||
      rgb.bytesPerRow < size_t(rgb.width) * 3 || rgb.data.size() < rgb.bytesPerRow * size_t(rgb.height))
    return false;
  int32_t longer = std::max(rgb.width, rgb.height);
  // Never enlarges: a bitmap within the bound keeps its size.
  double scale = longer > maxPixelSize ? double(maxPixelSize) / longer : 1.0;
  // The lower limit keeps a thin image from vanishing: 1000 x 1 bounded to 100 would round to a
  // height of 0.
  int32_t width = std::clamp(int32_t(std::lround(rgb.width * scale)), 1, maxPixelSize);
  int32_t height = std::clamp(int32_t(std::lround(rgb.height * scale)), 1, maxPixelSize);
  out->width = width;
  out->height = height;
  out->bitsPerComponent = 8;
  out->componentsPerPixel = 4;
  out->bytesPerRow = size_t(width) * 4;
  out->data.assign(out->bytesPerRow * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    // Neighbouring blocks meet without gap or overlap: 5 rows into 2 gives rows 0-1 and 2-4. The
    // 64-bit product cannot overflow.
    int32_t y0 = int32_t(int64_t(y) * rgb.height / height), y1 = int32_t(int64_t(y + 1) * rgb.height / height);
    y1 = std::max(y1, y0 + 1);
    for (int32_t x = 0; x < width; ++x) {
      int32_t x0 = int32_t(int64_t(x) * rgb.width / width), x1 = int32_t(int64_t(x + 1) * rgb.width / width);
      x1 = std::max(x1, x0 + 1);
      uint64_t sum[3] = {0, 0, 0};
      for (int32_t sy = y0; sy < y1; ++sy) {
        const uint8_t* row = rgb.data.data() + size_t(sy) * rgb.bytesPerRow;
        for (int32_t sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c) sum[c] += row[size_t(sx) * 3 + c];
      }
      uint64_t count = uint64_t(y1 - y0) * uint64_t(x1 - x0);
      uint8_t* pixel = out->data.data() + size_t(y) * out->bytesPerRow + size_t(x) * 4;
      pixel[0] = 0xFF;
      // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 3.
      for (int c = 0; c < 3; ++c) pixel[1 + c] = uint8_t((sum[c] + count / 2) / count);
    }
  }
  return true;
}

}  // namespace imageio

// Helpers of the layered document's tests: core images made in code and pixel reads of a
// rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "QVGeometry.h"
#include "QVImage.h"

namespace layereddoc {

// A paged image of that description; null when the core refuses it.
inline QVImageRef MakeImage(int32_t width, int32_t height, int32_t depth = 8, int32_t planes = 4,
                            int32_t colorSpace = kQVColorSpaceRGB, int32_t transparency = 1) {
  QVImageRef image = nullptr;
  QVImageCreateWithParams2(QVRectMake(0, 0, width, height), depth, planes, colorSpace, transparency,
                           kQVImageDataSourceTiled, &image);
  return image;
}

// A deterministic pattern of every channel: bytes (x * 7 + y * 13 + c * 31 + seed) & 0xFF.
inline void PaintPattern(QVImageRef image, _QVRect rect, int seed) {
  const int32_t planes = QVImageGetNumPlanes(image);
  const int32_t bytes = QVImageGetDepth(image) / 8;
  std::vector<uint8_t> row(static_cast<size_t>(rect.width) * planes * bytes);
  for (int32_t y = 0; y < rect.height; ++y) {
    for (int32_t x = 0; x < rect.width; ++x) {
      for (int32_t c = 0; c < planes * bytes; ++c) {
        row[(static_cast<size_t>(x) * planes * bytes) + c] =
            static_cast<uint8_t>(((rect.x + x) * 7 + (rect.y + y) * 13 + c * 31 + seed) & 0xFF);
      }
    }
    QVImageWrite(image, QVRectMake(rect.x, rect.y + y, rect.width, 1), 0, -1, row.data(), 0);
  }
}

// The bytes of a rectangle, all channels, packed rows.
inline std::vector<uint8_t> ReadRect(QVImageRef image, _QVRect rect) {
  const size_t size =
      static_cast<size_t>(rect.width) * rect.height * QVImageGetNumPlanes(image) * (QVImageGetDepth(image) / 8);
  std::vector<uint8_t> bytes(size);
  QVImageRead(image, rect, 0, -1, bytes.data(), 0);
  return bytes;
}

}  // namespace layereddoc

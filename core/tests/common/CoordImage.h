// A test picture whose pixels name their coordinates (8-bit RGB, in memory), and the reading of a
// pixel back into the coordinates it names.
#pragma once

#include <QPoint>
#include <QRgb>

#include <cstdint>
#include <vector>

#include "QVImage.h"

namespace zelktest {

// Red x % 256, green y % 256, blue (x / 256) + 16 (y / 256); null when it cannot be made.
inline QVImageRef MakeCoordImage(int width, int height) {
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2({0, 0, width, height}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image))
    return nullptr;
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      row[size_t(x) * 3] = uint8_t(x % 256);
      row[size_t(x) * 3 + 1] = uint8_t(y % 256);
      row[size_t(x) * 3 + 2] = uint8_t((x / 256) + 16 * (y / 256));
    }
    QVImageWrite(image, {0, y, width, 1}, 0, 2, row.data(), int64_t(row.size()));
  }
  return image;
}

// The coordinates a pixel of such a picture names.
inline QPoint CoordOf(QRgb pixel) {
  return QPoint(qRed(pixel) + 256 * (qBlue(pixel) % 16), qGreen(pixel) + 256 * (qBlue(pixel) / 16));
}

}  // namespace zelktest

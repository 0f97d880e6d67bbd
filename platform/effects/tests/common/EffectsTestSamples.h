// The effects tests' reading of an image back: every sample, 0 to 1, of an 8- or 16-bit image, in
// the image's own order (rows, then pixels, then planes).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QVEffects.h"

namespace effectstest {

inline std::vector<float> Samples(QVImageRef image) {
  const _QVRect r = QVImageGetBounds(image);
  const int depth = QVImageGetDepth(image);
  const size_t n = size_t(r.width) * r.height * QVImageGetNumPlanes(image);
  std::vector<uint8_t> bytes(n * (depth / 8));
  EXPECT_EQ(QVImageRead(image, r, 0, -1, bytes.data(), 0), 0);
  std::vector<float> out;
  for (size_t i = 0; i < n; ++i)
    out.push_back(depth == 8 ? bytes[i] / 255.0f : reinterpret_cast<const uint16_t*>(bytes.data())[i] / 65535.0f);
  return out;
}

}  // namespace effectstest

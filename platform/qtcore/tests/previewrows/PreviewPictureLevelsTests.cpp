// A 16-bit image made into an 8-bit picture: every level rounded to the nearest of 255 steps of
// its full scale (levels above it white), the same for a small picture and a large one; an image
// with transparency shown over black, each colour weighed by its coverage.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "QVImage.h"
#include "QVPreviewPicture.h"

namespace {

TEST(PreviewPictureLevels, SixteenBitLevelsRoundToTheNearestEighthBitStep) {
  struct Case {
    int32_t width, height, planes;
    uint32_t fullScale;
  };
  // Small pictures and ones of more samples than there are levels; RGB and gray; the full
  // 16-bit scale, a 15-bit one and a 12-bit one (levels above it clip).
  const Case cases[] = {{16, 16, 3, 65535},  {512, 256, 3, 65535}, {512, 256, 3, 32768},
                        {300, 300, 1, 4095}, {8, 8, 1, 4095},      {700, 100, 3, 4095}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " planes " + std::to_string(c.planes) +
                 " scale " + std::to_string(c.fullScale));
    const size_t count = size_t(c.width) * size_t(c.height) * size_t(c.planes);
    std::vector<uint16_t> samples(count);
    // Every level appears (a large picture holds each one at least once), in a scattered order.
    for (size_t i = 0; i < count; ++i) samples[i] = uint16_t((i * 40503u + 7u) & 0xFFFFu);
    QVImageRef image = nullptr;
    ASSERT_EQ(QVImageCreateWithParams2({0, 0, c.width, c.height}, 16, c.planes,
                                       c.planes == 1 ? kQVColorSpaceGray : kQVColorSpaceRGB, 0,
                                       kQVImageDataSourceMemory, &image),
              0);
    ASSERT_EQ(QVImageWrite(image, {0, 0, c.width, c.height}, 0, -1, samples.data(), int64_t(c.width) * c.planes * 2),
              0);
    QImage picture;
    const int err = QVPreviewPicture::fromImage(image, &picture, c.fullScale);
    QVImageRelease(image);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(picture.width(), c.width);
    ASSERT_EQ(picture.height(), c.height);
    int wrong = 0;
    for (int32_t y = 0; y < c.height; ++y) {
      const uchar* row = picture.constScanLine(y);
      for (int32_t x = 0; x < c.width; ++x)
        for (int32_t k = 0; k < 3; ++k) {
          const uint32_t level =
              samples[(size_t(y) * size_t(c.width) + size_t(x)) * size_t(c.planes) + size_t(c.planes == 1 ? 0 : k)];
          const double exact = double(std::min(level, c.fullScale)) * 255.0 / double(c.fullScale);
          const int expected = int(exact + 0.5);  // half-way (only at the 15-bit scale) rounds up
          if (row[x * 3 + k] != expected && ++wrong <= 5)
            ADD_FAILURE() << "level " << level << " at " << x << "," << y << " gave " << int(row[x * 3 + k])
                          << ", expected " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
  }
}


// A soft edge over nothing (a layer's mask on the only layer): the colours fall off with the
// coverage instead of staying whole until it is none; opaque pixels and images without
// transparency are as they were.
TEST(PreviewPictureLevels, TransparentPixelsAreShownOverBlackByTheirCoverage) {
  struct Case {
    const char* what;
    int32_t depth, planes, transparency;
    std::vector<uint32_t> pixel;  // the samples of one pixel at the depth's full scale
    std::vector<int> expected;    // the picture's R, G, B
  };
  const Case cases[] = {
      {"8-bit RGB, half covered", 8, 4, 1, {200, 100, 50, 128}, {100, 50, 25}},
      {"8-bit RGB, opaque", 8, 4, 1, {200, 100, 50, 255}, {200, 100, 50}},
      {"8-bit RGB, not covered", 8, 4, 1, {200, 100, 50, 0}, {0, 0, 0}},
      {"16-bit RGB, a quarter covered", 16, 4, 1, {65535, 32768, 0, 16384}, {64, 32, 0}},
      {"8-bit grey, half covered", 8, 2, 1, {90, 128}, {45, 45, 45}},
      {"8-bit RGB, a fourth plane that is no alpha", 8, 4, 0, {200, 100, 50, 0}, {200, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    constexpr int32_t kSide = 3;
    const int32_t bytes = c.depth / 8;
    std::vector<uint8_t> samples(size_t(kSide * kSide * c.planes * bytes));
    for (int32_t p = 0; p < kSide * kSide; ++p)
      for (int32_t k = 0; k < c.planes; ++k) {
        const uint32_t v = c.pixel[size_t(k)];
        if (bytes == 1)
          samples[size_t(p * c.planes + k)] = uint8_t(v);
        else
          std::memcpy(&samples[size_t(p * c.planes + k) * 2], &v, 2);  // little-endian machine
      }
    QVImageRef image = nullptr;
    ASSERT_EQ(QVImageCreateWithParams2({0, 0, kSide, kSide}, c.depth, c.planes,
                                       c.planes == 2 ? kQVColorSpaceGray : kQVColorSpaceRGB, c.transparency,
                                       kQVImageDataSourceMemory, &image),
              0);
    ASSERT_EQ(QVImageWrite(image, {0, 0, kSide, kSide}, 0, -1, samples.data(), int64_t(kSide) * c.planes * bytes), 0);
    QImage picture;
    const int err = QVPreviewPicture::fromImage(image, &picture);
    QVImageRelease(image);
    ASSERT_EQ(err, 0);
    const QColor got = picture.pixelColor(1, 1);
    EXPECT_NEAR(got.red(), c.expected[0], 1);
    EXPECT_NEAR(got.green(), c.expected[1], 1);
    EXPECT_NEAR(got.blue(), c.expected[2], 1);
  }
}

}  // namespace

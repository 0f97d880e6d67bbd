// A 16-bit image made into an 8-bit picture: every level rounded to the nearest of 255 steps of
// its full scale (levels above it white), the same for a small picture and a large one.
#include <gtest/gtest.h>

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

}  // namespace

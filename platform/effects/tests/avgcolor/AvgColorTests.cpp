// The mean colour of a spot: at each depth and in grey, weighted by alpha and by a mask, clipped
// to the image, and the requests it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "QVEffects.h"
#include "QVGeometry.h"

namespace {

// A 2 x 1 image of the given samples (both pixels, every plane, as fractions).
QVImageRef Made(int depth, int planes, int space, bool alpha, const std::vector<float>& samples) {
  QVImageRef image = nullptr;
  EXPECT_EQ(0, QVImageCreateWithParams2(QVRectMake(0, 0, 2, 1), depth, planes, space, alpha ? 1 : 0, 1, &image));
  std::vector<uint8_t> bytes;
  for (float v : samples) {
    if (depth == 8) {
      bytes.push_back(uint8_t(v * 255.0f + 0.5f));
    } else if (depth == 16) {
      const uint16_t wide = uint16_t(v * 65535.0f + 0.5f);
      bytes.resize(bytes.size() + 2);
      std::memcpy(bytes.data() + bytes.size() - 2, &wide, 2);
    } else {
      bytes.resize(bytes.size() + 4);
      std::memcpy(bytes.data() + bytes.size() - 4, &v, 4);
    }
  }
  EXPECT_EQ(0, QVImageWrite(image, QVImageGetBounds(image), 0, -1, bytes.data(), 0));
  return image;
}

TEST(AvgColor, TheMeanOfTheSpotWeightedByWhatIsSeen) {
  const struct {
    const char* name;
    int depth, planes, space;
    bool alpha;
    std::vector<float> samples;
    float red, green, blue, coverage;
  } cases[] = {
      {"white", 8, 3, kQVColorSpaceRGB, false, {1, 1, 1, 1, 1, 1}, 1, 1, 1, 1},
      {"two colours", 8, 3, kQVColorSpaceRGB, false, {1, 0, 0, 0, 0, 1}, 0.5f, 0, 0.5f, 1},
      {"16 bits", 16, 3, kQVColorSpaceRGB, false, {0.25f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f}, 0.25f, 0.5f, 0.75f, 1},
      {"floats", 32, 3, kQVColorSpaceRGB, false, {0.2f, 0.4f, 0.6f, 0.4f, 0.6f, 0.8f}, 0.3f, 0.5f, 0.7f, 1},
      {"grey", 8, 1, kQVColorSpaceGray, false, {0.4f, 0.6f}, 0.5f, 0.5f, 0.5f, 1},
      // A transparent pixel counts for nothing; a half-seen one for half.
      {"alpha", 8, 4, kQVColorSpaceRGB, true, {1, 0, 0, 0, 0, 0, 1, 1}, 0, 0, 1, 0.5f},
      {"half alpha", 16, 4, kQVColorSpaceRGB, true, {1, 1, 1, 0.5f, 0, 0, 0, 1}, 1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 0.75f},
      {"nothing seen", 8, 4, kQVColorSpaceRGB, true, {1, 1, 1, 0, 1, 1, 1, 0}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVImageRef image = Made(c.depth, c.planes, c.space, c.alpha, c.samples);
    float rgb[3] = {-1, -1, -1}, coverage = -1;
    ASSERT_EQ(0, QVEffectsGetAvgColor(image, nullptr, QVImageGetBounds(image), rgb, &coverage));
    EXPECT_NEAR(rgb[0], c.red, 0.003f);
    EXPECT_NEAR(rgb[1], c.green, 0.003f);
    EXPECT_NEAR(rgb[2], c.blue, 0.003f);
    EXPECT_NEAR(coverage, c.coverage, 0.003f);
    QVImageRelease(image);
  }
}

TEST(AvgColor, AMaskWeighsThePixelsAndTheSpotIsClippedToTheImage) {
  QVImageRef image = Made(8, 3, kQVColorSpaceRGB, false, {1, 1, 1, 0, 0, 0});
  QVImageRef mask = Made(8, 1, kQVColorSpaceGray, false, {1, 0});
  float rgb[3], coverage;
  ASSERT_EQ(0, QVEffectsGetAvgColor(image, mask, QVImageGetBounds(image), rgb, &coverage));
  EXPECT_NEAR(rgb[0], 1.0f, 0.003f);
  EXPECT_NEAR(coverage, 0.5f, 0.003f);
  // Only the second pixel lies inside; a rectangle beside the image covers nothing.
  ASSERT_EQ(0, QVEffectsGetAvgColor(image, nullptr, QVRectMake(1, -1, 3, 3), rgb, &coverage));
  EXPECT_NEAR(rgb[0], 0.0f, 0.003f);
  EXPECT_NEAR(coverage, 1.0f, 0.003f);
  ASSERT_EQ(0, QVEffectsGetAvgColor(image, nullptr, QVRectMake(5, 5, 3, 3), rgb, &coverage));
  EXPECT_EQ(coverage, 0.0f);
  // Refused: no image, no outputs, a mask of another size.
  QVImageRef wide = nullptr;
  ASSERT_EQ(0, QVImageCreateWithParams2(QVRectMake(0, 0, 3, 1), 8, 1, kQVColorSpaceGray, 0, 1, &wide));
  EXPECT_EQ(1005, QVEffectsGetAvgColor(nullptr, nullptr, QVRectMake(0, 0, 1, 1), rgb, &coverage));
  EXPECT_EQ(1005, QVEffectsGetAvgColor(image, nullptr, QVRectMake(0, 0, 1, 1), rgb, nullptr));
  EXPECT_EQ(1005, QVEffectsGetAvgColor(image, wide, QVImageGetBounds(image), rgb, &coverage));
  QVImageRelease(wide);
  QVImageRelease(mask);
  QVImageRelease(image);
}

}  // namespace

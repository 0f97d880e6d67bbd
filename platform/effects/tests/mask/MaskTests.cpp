// A mask's settings: the feather's Gaussian profile across a hard edge, density, levels (the black
// and white points, the middle handle's bend), the window over the layer below, invert, the
// defaults leaving the mask as it is; and the mask views (none, grey, red overlay).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "EffectsTestSamples.h"
#include "QVEffects.h"

namespace {

using effectstest::Samples;

// A one-plane width x height mask of the depth whose sample (x, y) is value(x, y) (0 to 1).
template <class Value>
QVImageRef Mask(int depth, int width, int height, Value value) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, width, height}, depth, 1, kQVColorSpaceGray, 0,
                                     kQVImageDataSourceMemory, &image),
            0);
  const float full = depth == 8 ? 255.0f : 65535.0f;
  std::vector<uint8_t> narrow;
  std::vector<uint16_t> wide;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const long v = std::lround(value(x, y) * full);
      narrow.push_back(uint8_t(v));
      wide.push_back(uint16_t(v));
    }
  const void* data = depth == 8 ? static_cast<const void*>(narrow.data()) : static_cast<const void*>(wide.data());
  EXPECT_EQ(QVImageWrite(image, QVImageGetBounds(image), 0, -1, data, 0), 0);
  return image;
}

std::vector<float> Adjusted(QVImageRef mask, const QVEffectsMaskSettings& settings, QVImageRef below = nullptr) {
  QVImageRef out = nullptr;
  EXPECT_EQ(QVEffectsAdjustMask(mask, settings, below, &out), 0);
  if (!out) return {};
  std::vector<float> samples = Samples(out);
  QVImageRelease(out);
  return samples;
}

TEST(EffectsMask, FeatherOfAHardEdgeIsTheGaussianProfile) {
  // Black left of x = 60, white from it; the blurred sample at the pixel centre x + 0.5 is the
  // normal distribution's cumulative at (x + 0.5 - 60) / r.
  for (const float radius : {2.0f, 5.0f, 12.5f}) {
    QVImageRef mask = Mask(16, 120, 3, [](int x, int) { return x >= 60 ? 1.0f : 0.0f; });
    QVEffectsMaskSettings s;
    s.featherRadius = radius;
    const std::vector<float> got = Adjusted(mask, s);
    ASSERT_EQ(got.size(), 360u);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 120; ++x) {
        const double want = 0.5 * std::erfc(-(x + 0.5 - 60) / (radius * std::sqrt(2.0)));
        EXPECT_NEAR(got[size_t(y) * 120 + x], want, 0.01) << "radius " << radius << " x " << x;
      }
    QVImageRelease(mask);
  }
}

TEST(EffectsMask, DensityScalesTheMaskTowardsWhite) {
  const struct {
    float density, sample, want;
  } cases[] = {{1, 0, 0}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0.75f}, {0, 0, 1}, {0, 0.3f, 1}, {0.25f, 1, 1}};
  for (const auto& c : cases) {
    QVImageRef mask = Mask(16, 2, 1, [&](int, int) { return c.sample; });
    QVEffectsMaskSettings s;
    s.density = c.density;
    const std::vector<float> got = Adjusted(mask, s);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], c.want, 1.0f / 65535) << c.density << " " << c.sample;
    QVImageRelease(mask);
  }
}

TEST(EffectsMask, LevelsMapTheBlackAndWhitePointsAndBendAtTheMiddle) {
  // A ramp of 101 samples 0, 0.01 ... 1.
  QVImageRef ramp = Mask(16, 101, 1, [](int x, int) { return x / 100.0f; });
  QVEffectsMaskSettings points;
  points.levelsLow = 0.2f;
  points.levelsHigh = 0.8f;
  std::vector<float> got = Adjusted(ramp, points);
  ASSERT_EQ(got.size(), 101u);
  EXPECT_NEAR(got[10], 0.0f, 1e-4);
  EXPECT_NEAR(got[20], 0.0f, 1e-4);
  EXPECT_NEAR(got[50], 0.5f, 1e-4);
  EXPECT_NEAR(got[80], 1.0f, 1e-4);
  EXPECT_NEAR(got[95], 1.0f, 1e-4);
  EXPECT_NEAR(got[35], 0.25f, 1e-4);

  // The middle handle: 0.25 bends the mask down, 0.75 up, both monotonic, the ends kept, the
  // half-way sample landing on the handle.
  for (const float mid : {0.25f, 0.75f}) {
    QVEffectsMaskSettings bend;
    bend.levelsMid = mid;
    got = Adjusted(ramp, bend);
    ASSERT_EQ(got.size(), 101u);
    EXPECT_NEAR(got[0], 0.0f, 1e-4);
    EXPECT_NEAR(got[100], 1.0f, 1e-4);
    EXPECT_NEAR(got[50], mid, 1e-3);
    for (int x = 1; x < 100; ++x) {
      EXPECT_GE(got[size_t(x)], got[size_t(x - 1)]) << mid << " " << x;
      if (mid < 0.5f)
        EXPECT_LT(got[size_t(x)], x / 100.0f) << x;
      else
        EXPECT_GT(got[size_t(x)], x / 100.0f) << x;
    }
  }
  QVImageRelease(ramp);
}

TEST(EffectsMask, DefaultsLeaveTheMaskItselfAndInvertTurnsItOver) {
  QVImageRef mask = Mask(8, 16, 2, [](int x, int y) { return (x * 16 + y * 3) / 255.0f; });
  QVImageRef out = nullptr;
  ASSERT_EQ(QVEffectsAdjustMask(mask, QVEffectsMaskSettings{}, nullptr, &out), 0);
  EXPECT_EQ(out, mask);
  QVImageRelease(out);
  // A window over the whole range is the defaults too, with or without a layer below.
  QVImageRef below = Mask(8, 16, 2, [](int x, int) { return x / 15.0f; });
  ASSERT_EQ(QVEffectsAdjustMask(mask, QVEffectsMaskSettings{}, below, &out), 0);
  EXPECT_EQ(out, mask);
  QVImageRelease(out);

  QVEffectsMaskSettings inverted;
  inverted.invert = true;
  const std::vector<float> before = Samples(mask), after = Adjusted(mask, inverted);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], 1.0f - before[i], 0.5f / 255) << i;
  QVImageRelease(below);
  QVImageRelease(mask);
}

TEST(EffectsMask, WindowHoldsTheMaskOverALuminanceRangeOfTheLayerBelow) {
  // Below: a grey ramp 0 ... 1 over 101 pixels; the mask white; window 0.3 to 0.6.
  QVImageRef mask = Mask(16, 101, 1, [](int, int) { return 1.0f; });
  QVImageRef below = Mask(16, 101, 1, [](int x, int) { return x / 100.0f; });
  QVEffectsMaskSettings s;
  s.windowLow = 0.3f;
  s.windowHigh = 0.6f;
  const std::vector<float> got = Adjusted(mask, s, below);
  ASSERT_EQ(got.size(), 101u);
  for (int x = 30; x <= 60; ++x) EXPECT_NEAR(got[size_t(x)], 1.0f, 1e-4) << x;
  for (int x = 0; x <= 24; ++x) EXPECT_NEAR(got[size_t(x)], 0.0f, 1e-4) << x;
  for (int x = 66; x <= 100; ++x) EXPECT_NEAR(got[size_t(x)], 0.0f, 1e-4) << x;
  // The soft edges fall steadily.
  for (int x = 61; x <= 66; ++x) EXPECT_LE(got[size_t(x)], got[size_t(x - 1)]) << x;
  EXPECT_GT(got[27], 0.1f);
  EXPECT_LT(got[27], 0.9f);
  // Without a layer below (the bottom layer) the window is ignored.
  const std::vector<float> alone = Adjusted(mask, s, nullptr);
  for (float v : alone) EXPECT_EQ(v, 1.0f);
  QVImageRelease(mask);
  QVImageRelease(below);
}

TEST(EffectsMask, RefusedSettingsAndImages) {
  QVImageRef mask = Mask(8, 4, 4, [](int, int) { return 0.5f; });
  QVImageRef other = Mask(8, 5, 4, [](int, int) { return 0.5f; });
  QVEffectsMaskSettings density, levels, window, mid;
  density.density = 1.5f;
  levels.levelsLow = 0.8f;
  levels.levelsHigh = 0.2f;
  window.windowLow = 0.2f;
  mid.levelsMid = 0.0f;
  QVImageRef out = nullptr;
  for (const QVEffectsMaskSettings& s : {density, levels, mid}) {
    EXPECT_EQ(QVEffectsAdjustMask(mask, s, nullptr, &out), 1005);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(QVEffectsAdjustMask(mask, window, other, &out), 1005);  // a layer below of another size
  EXPECT_EQ(QVEffectsAdjustMask(nullptr, window, nullptr, &out), 1005);
  EXPECT_EQ(QVEffectsAdjustMask(mask, window, nullptr, nullptr), 1005);
  QVImageRelease(mask);
  QVImageRelease(other);
}

// A 3 x 1 RGBA picture of the depth with the given colours, opaque.
QVImageRef Picture(int depth, const std::vector<std::array<float, 3>>& colours) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, int(colours.size()), 1}, depth, 4, kQVColorSpaceRGB, 1,
                                     kQVImageDataSourceMemory, &image),
            0);
  const float full = depth == 8 ? 255.0f : 65535.0f;
  std::vector<uint8_t> narrow;
  std::vector<uint16_t> wide;
  for (const auto& c : colours)
    for (float s : {c[0], c[1], c[2], 1.0f}) {
      narrow.push_back(uint8_t(std::lround(s * full)));
      wide.push_back(uint16_t(std::lround(s * full)));
    }
  const void* data = depth == 8 ? static_cast<const void*>(narrow.data()) : static_cast<const void*>(wide.data());
  EXPECT_EQ(QVImageWrite(image, QVImageGetBounds(image), 0, -1, data, 0), 0);
  return image;
}

TEST(EffectsMask, MaskViews) {
  // Three pixels: mask 0, 0.5, 1 over grey 0.4, blue, white.
  const std::vector<std::array<float, 3>> colours = {{0.4f, 0.4f, 0.4f}, {0, 0, 1}, {1, 1, 1}};
  struct Case {
    uint32_t view;
    std::vector<float> want;  // RGBA of the three pixels
  };
  const Case cases[] = {
      {kQVEffectsMaskViewNone, {0.4f, 0.4f, 0.4f, 1, 0, 0, 1, 1, 1, 1, 1, 1}},
      {kQVEffectsMaskViewGrey, {0, 0, 0, 1, 0.5f, 0.5f, 0.5f, 1, 1, 1, 1, 1}},
      // Where the mask is 0 the picture; at 1 half red; at 0.5 a quarter red.
      {kQVEffectsMaskViewOverlay, {0.4f, 0.4f, 0.4f, 1, 0.25f, 0, 0.75f, 1, 1, 0.5f, 0.5f, 1}},
  };
  for (const int depth : {8, 16}) {
    QVImageRef mask = Mask(depth, 3, 1, [](int x, int) { return x / 2.0f; });
    for (const Case& c : cases) {
      QVImageRef picture = Picture(depth, colours);
      ASSERT_EQ(QVEffectsMaskView(picture, mask, c.view, picture), 0);
      const std::vector<float> got = Samples(picture);
      ASSERT_EQ(got.size(), c.want.size());
      for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], c.want[i], depth == 8 ? 1.0f / 255 : 1.0f / 65535) << std::hex << c.view << " " << i;
      QVImageRelease(picture);
    }
    QVImageRef picture = Picture(depth, colours);
    EXPECT_EQ(QVEffectsMaskView(picture, mask, 0x636d5358, picture), 1025);  // 'cmSX'
    QVImageRef wide = Mask(depth, 4, 1, [](int, int) { return 1.0f; });
    EXPECT_EQ(QVEffectsMaskView(picture, wide, kQVEffectsMaskViewGrey, picture), 1005);
    for (QVImageRef image : {picture, wide, mask}) QVImageRelease(image);
  }
}

}  // namespace

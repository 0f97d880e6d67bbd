// The quick mask's segmentation on made pictures: the sky over the ground and everything but it,
// green grass apart from bare soil, no sky where there is none, and the refined masks at a larger
// copy with their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>

#include <QImage>
#include <memory>
#include <vector>

#include "QVAIQuickMask.h"

namespace {
constexpr int kQmW = 240, kQmH = 160;

// Where the ground starts in column x of a picture k times the base size.
int QmGroundTop(int x, int k = 1) { return k * 70 + int(std::lround(k * 10.0 * std::sin(x / (13.0 * k)))); }

// Linear RGB, k times the base size: a blue gradient sky over the ground (none when withSky is
// false), grass on the left half of the ground and bare soil on the right, both with grain.
std::vector<float> QmLandscape(bool withSky, int k = 1) {
  const int w = kQmW * k, h = kQmH * k;
  std::vector<float> rgb(size_t(w) * size_t(h) * 3);
  std::mt19937 noise(11);
  std::uniform_real_distribution<float> grain(-0.03f, 0.03f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float* p = rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
      const float g = grain(noise);
      if (withSky && y < QmGroundTop(x, k)) {
        const float t = float(y) / float(h);
        p[0] = 0.12f + 0.3f * t, p[1] = 0.25f + 0.3f * t, p[2] = 0.65f + 0.2f * t;
      } else if (x < w / 2) {
        p[0] = std::max(0.0f, 0.05f + g), p[1] = std::max(0.0f, 0.16f + g), p[2] = std::max(0.0f, 0.04f + g / 2);
      } else {
        p[0] = std::max(0.0f, 0.14f + g), p[1] = std::max(0.0f, 0.10f + g), p[2] = std::max(0.0f, 0.07f + g / 2);
      }
    }
  return rgb;
}

// The share of a mask's pixels (k times the base size) that say the truth at half strength.
template <typename Truth>
double QmAccuracy(const QImage& mask, Truth truth) {
  int right = 0;
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) right += (mask.constScanLine(y)[x] >= 128) == truth(x, y);
  return double(right) / (double(mask.width()) * mask.height());
}
}  // namespace

TEST(AIQuickMask, FindsTheSkyEverythingButItAndTheGrass) {
  const std::vector<float> picture = QmLandscape(true);
  std::shared_ptr<const QVAIQuickMask> mask = QVAIQuickMask::build(picture.data(), kQmW, kQmH);
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->availableCategories(),
            (std::vector<uint32_t>{QVAIQuickMask::kCategorySky, QVAIQuickMask::kCategoryForeground,
                                   QVAIQuickMask::kCategoryVegetation}));
  const auto sky = [](int x, int y) { return y < QmGroundTop(x); };
  const auto grass = [](int x, int y) { return y >= QmGroundTop(x) && x < kQmW / 2; };
  const struct {
    QVAIQuickMaskSelection selection;
    std::function<bool(int, int)> truth;
    const char* what;
  } cases[] = {
      {QVAIQuickMask::bit(QVAIQuickMask::kCategorySky), sky, "sky"},
      {QVAIQuickMask::bit(QVAIQuickMask::kCategoryForeground), [&](int x, int y) { return !sky(x, y); }, "ground"},
      {QVAIQuickMask::bit(QVAIQuickMask::kCategoryVegetation), grass, "grass"},
      {QVAIQuickMask::bit(QVAIQuickMask::kCategorySky) | QVAIQuickMask::bit(QVAIQuickMask::kCategoryVegetation),
       [&](int x, int y) { return sky(x, y) || grass(x, y); }, "sky and grass"},
  };
  for (const auto& c : cases) EXPECT_GE(QmAccuracy(mask->mask(c.selection), c.truth), 0.95) << c.what;
  EXPECT_EQ(mask->buildNameFromCategories(QVAIQuickMask::bit(QVAIQuickMask::kCategoryVegetation) |
                                          QVAIQuickMask::bit(QVAIQuickMask::kCategorySky)),
            QStringLiteral("Sky, Vegetation"));
}

TEST(AIQuickMask, APictureWithoutSkyHasNoSkyCategory) {
  const std::vector<float> picture = QmLandscape(false);
  std::shared_ptr<const QVAIQuickMask> mask = QVAIQuickMask::build(picture.data(), kQmW, kQmH);
  ASSERT_TRUE(mask);
  EXPECT_FALSE(mask->available() & QVAIQuickMask::bit(QVAIQuickMask::kCategorySky));
  EXPECT_EQ(mask->share(QVAIQuickMask::kCategorySky), 0.0);
  EXPECT_EQ(mask->filterUnavailableCategories(QVAIQuickMask::bit(QVAIQuickMask::kCategorySky)), 0u);
  // Everything but the sky is the whole picture.
  EXPECT_GE(
      QmAccuracy(mask->mask(QVAIQuickMask::bit(QVAIQuickMask::kCategoryForeground)), [](int, int) { return true; }),
      0.999);
  // Asking for the sky alone refines to nothing: an empty selection.
  QImage refined;
  EXPECT_EQ(mask->refine(QVAIQuickMask::bit(QVAIQuickMask::kCategorySky), picture.data(), kQmW, kQmH, false, nullptr,
                         refined),
            1006);
  EXPECT_TRUE(refined.isNull());
}

TEST(AIQuickMask, RefinesAtALargerCopyAndRefusesWhatItCannotDo) {
  const std::vector<float> small = QmLandscape(true), large = QmLandscape(true, 3);
  std::shared_ptr<const QVAIQuickMask> mask = QVAIQuickMask::build(small.data(), kQmW, kQmH);
  ASSERT_TRUE(mask);
  const QVAIQuickMaskSelection sky = QVAIQuickMask::bit(QVAIQuickMask::kCategorySky);
  QImage refined;
  ASSERT_EQ(mask->refine(sky, large.data(), kQmW * 3, kQmH * 3, false, nullptr, refined), 0);
  ASSERT_EQ(refined.size(), QSize(kQmW * 3, kQmH * 3));
  EXPECT_GE(QmAccuracy(refined, [](int x, int y) { return y < QmGroundTop(x, 3); }), 0.98);
  QImage inverted;
  ASSERT_EQ(mask->refine(sky, large.data(), kQmW * 3, kQmH * 3, true, nullptr, inverted), 0);
  EXPECT_EQ(inverted.constScanLine(0)[0], 255 - refined.constScanLine(0)[0]);
  EXPECT_EQ(inverted.constScanLine(kQmH * 3 - 1)[0], 255 - refined.constScanLine(kQmH * 3 - 1)[0]);
  std::atomic<bool> cancel{true};
  QImage none;
  EXPECT_EQ(mask->refine(sky, large.data(), kQmW * 3, kQmH * 3, false, &cancel, none), 1007);
  EXPECT_EQ(mask->refine(0, large.data(), kQmW * 3, kQmH * 3, false, nullptr, none), 1006);
  EXPECT_EQ(mask->refine(sky, large.data(), kQmW * 3, kQmH * 2, false, nullptr, none), 1005) << "another shape";
  EXPECT_TRUE(none.isNull());
  // Pictures it does not segment.
  EXPECT_FALSE(QVAIQuickMask::build(nullptr, kQmW, kQmH));
  const std::vector<float> past = QmLandscape(true, 5);
  EXPECT_FALSE(QVAIQuickMask::build(past.data(), kQmW * 5, kQmH * 5)) << "past the optimal side";
  EXPECT_FALSE(QVAIQuickMask::build(small.data(), kQmW, kQmH, &cancel));
}

namespace {
// Linear RGB 120 x 80: a grey ground, a red disc on the left, a yellow one on the right, a second
// red disc below the first (apart from it), and a red speck of 3 x 3 too small to be a part.
std::vector<float> QmDiscs() {
  const int w = 120, h = 80;
  std::vector<float> rgb(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float* p = rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
      const auto in = [&](int cx, int cy, int r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
      const bool speck = x >= 100 && x < 103 && y >= 70 && y < 73;
      if (in(30, 25, 15) || in(30, 62, 10) || speck)
        p[0] = 0.6f, p[1] = 0.03f, p[2] = 0.02f;
      else if (in(85, 30, 18))
        p[0] = 0.7f, p[1] = 0.6f, p[2] = 0.05f;
      else
        p[0] = p[1] = p[2] = 0.2f;
    }
  return rgb;
}
}  // namespace

TEST(AIQuickMask, SegmentsAreConnectedPartsOfLikeColourAndTheirMaskIsThePartsPicked) {
  const std::vector<float> rgb = QmDiscs();
  const std::shared_ptr<const QVAIQuickMask> made = QVAIQuickMask::build(rgb.data(), 120, 80);
  ASSERT_TRUE(made);
  const uint16_t red = made->segmentAt(30, 25), lowerRed = made->segmentAt(30, 62), yellow = made->segmentAt(85, 30),
                 ground = made->segmentAt(5, 5);
  for (uint16_t s : {red, lowerRed, yellow, ground}) EXPECT_GT(s, 0);
  EXPECT_NE(red, yellow);
  EXPECT_NE(red, ground);
  EXPECT_NE(red, lowerRed) << "one colour apart is two parts";
  EXPECT_EQ(made->segmentAt(101, 71), ground) << "a speck too small to pick joins its neighbour";
  EXPECT_EQ(made->segmentAt(60, 75), ground) << "the ground is one part around the discs";
  EXPECT_EQ(made->segmentCount(), 4);
  EXPECT_EQ(made->segmentAt(-1, 0), 0);
  EXPECT_EQ(made->segmentAt(120, 0), 0);
  // A point of a picture of the same view at another size reads the part under it there.
  const struct {
    double x, y;
    int32_t w, h;
    uint16_t want;
  } under[] = {{60, 50, 240, 160, red},  {42.5, 15, 60, 40, yellow}, {2.5, 2.5, 60, 40, ground},
               {-0.5, 10, 60, 40, 0},    {60, 10, 60, 40, 0},       {10, 10, 0, 40, 0}};
  for (const auto& u : under) EXPECT_EQ(made->segmentUnder(u.x, u.y, u.w, u.h), u.want) << u.x << " " << u.y;

  const QImage mask = made->segmentsMask({red, yellow, 999});
  ASSERT_EQ(mask.size(), QSize(120, 80));
  EXPECT_EQ(mask.pixelColor(30, 25).red(), 255);
  EXPECT_EQ(mask.pixelColor(85, 30).red(), 255);
  EXPECT_EQ(mask.pixelColor(30, 62).red(), 0) << "the part not picked";
  EXPECT_EQ(mask.pixelColor(5, 5).red(), 0);
  EXPECT_EQ(made->segmentsMask({}).pixelColor(30, 25).red(), 0);
  // The same picture gives the same parts.
  const std::shared_ptr<const QVAIQuickMask> again = QVAIQuickMask::build(rgb.data(), 120, 80);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->segmentAt(85, 30), yellow);
}

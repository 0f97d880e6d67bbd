// The sky replacement: the sky found in a picture of a blue sky over a textured ground with a
// jagged horizon (both methods), none found in a picture without sky, the blend's edge weights,
// and a render that lays a sky picture into the sky and leaves the ground as it was, turned
// photos included.
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <random>

#include "QVStackSky.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {
constexpr int kSkyW = 240, kSkyH = 160;

// Where the ground starts in column x of a picture k times the base size: hills between a half
// and seven tenths of the height.
int GroundTop(int x, int k = 1) { return k * 95 + int(std::lround(k * 14.0 * std::sin(x / (17.0 * k)))); }

// Linear RGB, k times the base size: a sky from deep to pale blue above the hills, green-brown
// ground with grain below.
std::vector<float> Landscape(bool withSky, int k = 1) {
  const int w = kSkyW * k, h = kSkyH * k;
  std::vector<float> rgb(size_t(w) * size_t(h) * 3);
  std::mt19937 noise(7);
  std::uniform_real_distribution<float> grain(-0.04f, 0.04f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float* p = rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
      if (withSky && y < GroundTop(x, k)) {
        const float t = float(y) / float(h);
        p[0] = 0.10f + 0.25f * t, p[1] = 0.22f + 0.25f * t, p[2] = 0.60f + 0.2f * t;
      } else {
        const float g = grain(noise);
        p[0] = std::max(0.0f, 0.05f + g), p[1] = std::max(0.0f, 0.10f + g), p[2] = std::max(0.0f, 0.03f + g / 2);
      }
    }
  return rgb;
}

// The share of the pixels of a picture k times the base size that the mask calls right, and the
// share along the horizon (within two pixels of it) it leaves between sky and ground (0.1..0.9).
double SkyAccuracy(const stacksky::Mask& mask, int k = 1, double* undecided = nullptr) {
  const int w = kSkyW * k, h = kSkyH * k;
  int right = 0, border = 0, open = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float m = mask.skyAt((x + 0.5) / w, (y + 0.5) / h);
      right += (m > 0.5f) == (y < GroundTop(x, k));
      if (std::abs(y - GroundTop(x, k)) <= 2) {
        ++border;
        open += m > 0.1f && m < 0.9f;
      }
    }
  if (undecided) *undecided = double(open) / std::max(1, border);
  return double(right) / (double(w) * h);
}

TEST(StackSky, FindsTheSkyAboveAJaggedHorizonWithEitherMethod) {
  const std::vector<float> picture = Landscape(true);
  for (int method : {0, 1}) {
    std::shared_ptr<const stacksky::Mask> mask = stacksky::FindSky(picture.data(), kSkyW, kSkyH, method);
    ASSERT_TRUE(mask);
    EXPECT_GT(SkyAccuracy(*mask), 0.97) << "method " << method;
    // The horizon lies among the hills.
    EXPECT_GT(mask->horizon, 80.0f / kSkyH) << method;
    EXPECT_LT(mask->horizon, 112.0f / kSkyH) << method;
  }
}

TEST(StackSky, ALargerCopyDrawsTheBorderAgainSharply) {
  const std::vector<float> small = Landscape(true), large = Landscape(true, 4);
  std::shared_ptr<const stacksky::Mask> found = stacksky::FindSky(small.data(), kSkyW, kSkyH, 0);
  std::shared_ptr<const stacksky::Mask> refined = stacksky::RefineSky(found, large.data(), kSkyW * 4, kSkyH * 4);
  ASSERT_NE(refined, found);
  EXPECT_EQ(refined->width, kSkyW * 4);
  EXPECT_EQ(refined->horizon, found->horizon);
  double foundOpen = 0, refinedOpen = 0;
  const double foundRight = SkyAccuracy(*found, 4, &foundOpen), refinedRight = SkyAccuracy(*refined, 4, &refinedOpen);
  EXPECT_GT(refinedRight, 0.995);
  EXPECT_GE(refinedRight, foundRight);
  EXPECT_LT(refinedOpen, foundOpen / 2) << "a narrower blend along the horizon";
  // A copy of another shape is not the same picture: the found mask comes back.
  EXPECT_EQ(stacksky::RefineSky(found, large.data(), kSkyW * 4, kSkyH * 2), found);
}

TEST(StackSky, FindsNoSkyWhereThereIsNoneOrNoPicture) {
  const std::vector<float> ground = Landscape(false);
  std::shared_ptr<const stacksky::Mask> mask = stacksky::FindSky(ground.data(), kSkyW, kSkyH, 0);
  EXPECT_EQ(mask->horizon, 0.0f);
  EXPECT_EQ(stacksky::FindSky(nullptr, kSkyW, kSkyH, 0)->horizon, 0.0f);
  EXPECT_EQ(stacksky::FindSky(ground.data(), 1, 1, 0)->width, 0);
  EXPECT_EQ(stacksky::FindSky(ground.data(), 5000, 2, 0)->width, 0);
}

TEST(StackSky, EdgeWeightFollowsTheFadeAndShiftOfTheEdge) {
  struct Case {
    float mask;
    int fade, shift;
    float weight;
  };
  const Case cases[] = {
      {0.5f, 100, 0, 0.5f},     // the middle of the found ramp
      {0.6f, 100, 0, 0.7f},     // twice as steep
      {0.6f, 0, 0, 1.0f},       // a hard edge
      {0.4f, 0, 0, 0.0f},       //
      {0.3f, 100, 100, 0.9f},   // shifted towards the foreground: more sky
      {0.7f, 100, -100, 0.1f},  // towards the sky: less
      {0.5f, 200, 0, 0.5f},     // the widest blend: the ramp as found
      {0.9f, 200, 0, 0.9f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(stacksky::EdgeWeight(c.mask, c.fade, c.shift), c.weight, 1e-5)
        << c.mask << " " << c.fade << " " << c.shift;
}

// A file of the landscape (display sRGB) and a sky picture of one colour, in a folder of the test.
struct SkyFiles {
  QTemporaryDir dir;
  QString photo, sky;
  SkyFiles() {
    const std::vector<float> linear = Landscape(true);
    QImage image(kSkyW, kSkyH, QImage::Format_RGB888);
    const auto encode = [](float v) {
      v = std::clamp(v, 0.0f, 1.0f);
      return int(std::lround(255.0 * (v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f)));
    };
    for (int y = 0; y < kSkyH; ++y)
      for (int x = 0; x < kSkyW; ++x) {
        const float* p = linear.data() + (size_t(y) * kSkyW + size_t(x)) * 3;
        image.setPixel(x, y, qRgb(encode(p[0]), encode(p[1]), encode(p[2])));
      }
    photo = dir.path() + QStringLiteral("/landscape.png");
    EXPECT_TRUE(image.save(photo));
    QImage red(64, 32, QImage::Format_RGB888);
    red.fill(QColor(230, 40, 30));
    sky = dir.path() + QStringLiteral("/red.png");
    EXPECT_TRUE(red.save(sky));
  }
};

TEST(StackSky, ARenderLaysTheSkyPictureIntoTheSkyOnly) {
  SkyFiles files;
  QVRef<QVStackSource> source = Open(files.photo);
  QVStackRecipe plain = RecipeFor(source);
  plain.depth = 8;
  plain.profile = QVStackRecipe::holdProfile(QVColorProfileCreateStandard(kQVColorProfileStandardSRGB));
  const Picture before = Render(plain);
  QVStackRecipe swapped = plain;
  swapped.sky.texture = stacksky::LoadTexture(files.sky, 0.0f, 0);
  ASSERT_TRUE(swapped.sky.texture);
  swapped.sky.lighting = false;
  const Picture after = Render(swapped);
  ASSERT_EQ(after.width, kSkyW);
  // High in the sky: the picture's red; deep in the ground: the same bytes as before.
  const double* top = after.at(kSkyW / 2, 10);
  EXPECT_NEAR(top[0], 230 / 255.0, 0.03);
  EXPECT_NEAR(top[1], 40 / 255.0, 0.03);
  for (int y = 120; y < kSkyH; y += 7)
    for (int x = 0; x < kSkyW; x += 11)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(after.at(x, y)[c], before.at(x, y)[c]) << x << "," << y;
  // At opacity 0 nothing changes.
  swapped.sky.opacity = 0.0f;
  EXPECT_EQ(Render(swapped).values, before.values);
}

TEST(StackSky, ATurnedPhotoFindsItsSkyAtTheTopAsShown) {
  SkyFiles files;
  QVRef<QVStackSource> source = Open(files.photo);
  QVStackRecipe recipe = RecipeFor(source);
  recipe.depth = 8;
  recipe.profile = QVStackRecipe::holdProfile(QVColorProfileCreateStandard(kQVColorProfileStandardSRGB));
  // Shown a half turn round, the ground is at the top: no sky there to replace.
  recipe.orientation = 3;
  const Picture before = Render(recipe);
  recipe.sky.texture = stacksky::LoadTexture(files.sky, 0.0f, 0);
  recipe.sky.lighting = false;
  EXPECT_EQ(Render(recipe).values, before.values);
}

}  // namespace

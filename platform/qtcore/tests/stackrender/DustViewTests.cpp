// The dust view of a preview: a smooth grey sky with two faint dark spots shows mid-grey with the
// spots dark; off, the render is the photo's bytes; any band gives the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

constexpr int kWidth = 300, kHeight = 200;

// A sky brightening slowly left to right (16-bit sRGB), with two soft spots 4 % darker of
// radius 6 at (90, 60) and (210, 140).
QVRef<QVStackSource> DustySky() {
  std::vector<uint16_t> pixels(size_t(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      double v = 0.55 + 0.15 * x / kWidth;
      for (const auto& [cx, cy] : {std::pair{90, 60}, std::pair{210, 140}}) {
        const double d2 = double((x - cx) * (x - cx) + (y - cy) * (y - cy));
        v *= 1.0 - 0.04 * std::exp(-d2 / (2.0 * 6.0 * 6.0));
      }
      for (int c = 0; c < 3; ++c) pixels[(size_t(y) * kWidth + size_t(x)) * 3 + size_t(c)] = uint16_t(v * 65535);
    }
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateMemory({0, 0, kWidth, kHeight}, 16, 3, kQVColorSpaceRGB, 0, pixels.data(), &image), 0);
  QVStackSource* made = nullptr;
  EXPECT_EQ(QVStackSource::createFromImage(image, nullptr, made), 0);
  QVImageRelease(image);
  return QVRef<QVStackSource>(made);
}

TEST(DustView, TheSpotsShowDarkOnMidGreyAndOffTheBytesAreThePhotos) {
  const QVRef<QVStackSource> sky = DustySky();
  QVStackRecipe recipe = RecipeFor(sky);
  // As the screen shows it: display-encoded 8 bits.
  recipe.profile = QVStackRecipe::holdProfile(QVColorProfileCreateStandard(kQVColorProfileStandardSRGB));
  recipe.depth = 8;
  const Picture plain = Render(recipe);
  recipe.dustView = true;
  const Picture dust = Render(recipe);
  ASSERT_EQ(dust.width, plain.width);
  ASSERT_EQ(dust.height, plain.height);
  EXPECT_NE(dust.values, plain.values);
  const int sx = dust.width * 90 / kWidth, sy = dust.height * 60 / kHeight;
  const int cx = dust.width * 150 / kWidth, cy = dust.height * 100 / kHeight;
  // Grey everywhere; the clear sky mid-grey; each spot far darker than the sky about it, though
  // the photo itself differs by 4 % there.
  for (int y = 0; y < dust.height; ++y)
    for (int x = 0; x < dust.width; ++x) ASSERT_NEAR(dust.at(x, y)[0], dust.at(x, y)[1], 1.5 / 255) << x << "," << y;
  EXPECT_NEAR(dust.at(cx, cy)[0], 0.5, 0.06) << "clear sky";
  EXPECT_LT(dust.at(sx, sy)[0], 0.5 - 0.2) << "spot";
  EXPECT_LT(plain.at(cx, cy)[0] - plain.at(sx, sy)[0], 0.08) << "faint in the photo";
  recipe.dustView = false;
  EXPECT_EQ(Render(recipe).values, plain.values);
  recipe.dustView = true;
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

// The effects' film grain in the develop render: none at amount 0, a grain that keeps a patch's
// mean and grows with the amount, a larger grain that varies slower, the same pixels in any band
// and view region, seeds of their own, a film's picture repeated as the grain, and a grain that
// never goes below black.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "QVStackFilmGrain.h"
#include "QVStackPlan.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// The mean and deviation of the green values in a rectangle.
struct Spread {
  double mean = 0, deviation = 0;
};
Spread GreenSpread(const Picture& p, int x0, int y0, int w, int h) {
  double sum = 0, squares = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const double v = p.at(x, y)[1];
      sum += v, squares += v * v;
    }
  const double n = double(w) * h;
  const double mean = sum / n;
  return {mean, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}

// The chart's patch nearest a mid grey.
Patch MidPatch() {
  const Fixture& chart = Chart();
  Patch best;
  double bestDistance = 1e9;
  for (const Patch& p : chart.patches) {
    const double d = std::fabs(p.camera[1] - 0.2);
    if (d < bestDistance) bestDistance = d, best = p;
  }
  return best;
}

// The chart at 8 bits with one film grain.
QVStackRecipe Grained(float amount, float size, uint32_t seed = 7) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.depth = 8;
  if (amount != 0 || size != 0) recipe.effectsFilmGrains.push_back({amount, size, seed, nullptr, {}});
  return recipe;
}

TEST(FilmGrain, TheGrainGrowsWithItsAmountAndKeepsThePatchMean) {
  ASSERT_FALSE(Chart().patches.isEmpty());
  const Patch patch = MidPatch();
  const int x0 = patch.x + patch.w / 5, y0 = patch.y + patch.h / 5, w = patch.w * 3 / 5, h = patch.h * 3 / 5;
  const Picture plain = Render(Grained(0, 0));
  EXPECT_EQ(Render(Grained(0.0f, 0.5f)).values, plain.values) << "amount 0 is no grain";
  const Spread base = GreenSpread(plain, x0, y0, w, h);
  double last = base.deviation;
  for (float amount : {0.25f, 0.5f, 1.0f}) {
    const Spread s = GreenSpread(Render(Grained(amount, 0.3f)), x0, y0, w, h);
    EXPECT_GT(s.deviation, last + 0.002) << "amount " << amount;
    EXPECT_NEAR(s.mean, base.mean, 0.02) << "amount " << amount << ": the patch keeps its tone";
    last = s.deviation;
  }
}

TEST(FilmGrain, ALargerGrainIsSmootherFromPixelToPixel) {
  // The mean difference of neighbouring pixels against the spread: larger grains vary slower.
  auto roughness = [](const Picture& p) {
    double steps = 0, n = 0;
    for (int y = 10; y < p.height - 10; y += 3)
      for (int x = 10; x < p.width - 11; x += 3) {
        steps += std::fabs(p.at(x + 1, y)[1] - p.at(x, y)[1]);
        ++n;
      }
    return steps / n;
  };
  EXPECT_GT(roughness(Render(Grained(1.0f, 0.0f))), 1.5 * roughness(Render(Grained(1.0f, 1.0f))));
}

TEST(FilmGrain, TheGrainIsTheSameInAnyBandRegionAndSeed) {
  const QVStackRecipe whole = Grained(0.8f, 0.2f);
  ExpectSameBytesForAnyThreadsAndBands(whole);
  const Picture all = Render(whole);
  // A view region shows the same pixels as the whole frame there.
  QVStackRecipe part = whole;
  part.viewRegion = {200, 100, 120, 80};
  const Picture region = Render(part);
  ASSERT_EQ(region.width, 120);
  for (int y = 0; y < 80; y += 7)
    for (int x = 0; x < 120; x += 7)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(region.at(x, y)[c], all.at(200 + x, 100 + y)[c]) << x << "," << y;
  // The same seed again is the same grain; another seed another.
  EXPECT_EQ(Render(Grained(0.8f, 0.2f)).values, all.values);
  EXPECT_NE(Render(Grained(0.8f, 0.2f, 8)).values, all.values);
  // Two grains one after the other are more than either.
  QVStackRecipe two = whole;
  two.effectsFilmGrains.push_back({0.8f, 0.2f, 9, nullptr, {}});
  const Patch patch = MidPatch();
  EXPECT_GT(GreenSpread(Render(two), patch.x + 4, patch.y + 4, patch.w - 8, patch.h - 8).deviation,
            GreenSpread(all, patch.x + 4, patch.y + 4, patch.w - 8, patch.h - 8).deviation);
}

TEST(FilmGrain, AFilmsPictureIsTheGrainRepeatedOverThePhoto) {
  // Stripes two pixels wide: the grain brightens the even pairs of columns and darkens the odd.
  auto picture = std::make_shared<stackfilmgrain::Picture>();
  picture->width = 4, picture->height = 1;
  picture->values = {1.0f, 1.0f, -1.0f, -1.0f};
  QVStackRecipe recipe = Grained(0, 0);
  const Picture plain = Render(recipe);
  recipe.effectsFilmGrains.push_back({1.0f, 0.25f, 7, picture, {}});
  const Picture striped = Render(recipe);
  const Patch patch = MidPatch();
  int lighter = 0, darker = 0;
  for (int y = patch.y + 4; y < patch.y + patch.h - 4; y += 5)
    for (int x = patch.x + 4; x < patch.x + patch.w - 4; ++x) {
      const double before = plain.at(x, y)[1], after = striped.at(x, y)[1];
      if ((x / 2) % 2 == 0)
        lighter += after > before;
      else
        darker += after < before;
    }
  const int half = ((patch.h - 8 + 4) / 5) * (patch.w - 8) / 2;
  EXPECT_GT(lighter, half * 9 / 10);
  EXPECT_GT(darker, half * 9 / 10);
}

TEST(FilmGrain, TheNoiseIsBoundedAndNeverGoesBelowBlack) {
  // The noise is a function of the photo's point and the seed alone, within -1..1.
  const double side = stackfilmgrain::GrainSide(0.5f);
  for (double x : {0.5, 10.25, 333.0})
    for (double y : {0.5, 77.75}) {
      const double n = stackfilmgrain::Noise(x, y, side, 3);
      EXPECT_GE(n, -1.0);
      EXPECT_LE(n, 1.0);
      EXPECT_EQ(stackfilmgrain::Noise(x, y, side, 3), n);
    }
  // Grain never makes a value negative, and black stays black.
  EXPECT_EQ(stackfilmgrain::Apply(0.0f, -1.0, 1.0f), 0.0f);
  EXPECT_GE(stackfilmgrain::Apply(0.001f, -1.0, 1.0f), 0.0f);
  // A recipe with a grain that is not a number is refused.
  QVStackRecipe bad = Grained(NAN, 0.2f);
  QVStackPlan plan;
  EXPECT_NE(QVStackPlan::make(bad, plan), 0);
}

}  // namespace

// The effects' black and white: every pixel grey, a colour's response moves that colour's grey
// and leaves a neutral patch and other colours, brightness and contrast move the grey, a stored
// value outside its range is clamped, and the bytes do not depend on threads or bands.
#include <cmath>

#include "QVStackBlackAndWhite.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

Picture RenderBlackAndWhite(const Fixture& chart, const QVStackRecipe::EffectsBlackAndWhite& bw) {
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsBlackAndWhites.push_back(bw);
  return Render(recipe);
}

TEST(EffectsBlackAndWhite, EveryPixelIsGrey) {
  const Fixture& chart = Chart();
  const Picture grey = RenderBlackAndWhite(chart, {});
  double worst = 0;
  for (size_t i = 0; i < grey.values.size(); i += 3)
    worst = std::max({worst, std::abs(grey.values[i] - grey.values[i + 1]), std::abs(grey.values[i + 1] - grey.values[i + 2])});
  EXPECT_LT(worst, 1.5 / 255.0);
}

// Band index (red 0 ... magenta 5), response, and which way the red and the green patch's grey move
// against the plain black and white (+1 lighter, -1 darker, 0 within a level).
struct ResponseCase {
  size_t band;
  float response;
  int red, green;
};

TEST(EffectsBlackAndWhite, AColoursResponseMovesThatColoursGrey) {
  const Fixture& chart = Chart();
  const Picture plain = RenderBlackAndWhite(chart, {});
  const double red0 = PatchStats(plain, chart.patches["red"]).mean[1];
  const double green0 = PatchStats(plain, chart.patches["green"]).mean[1];
  const double grey0 = PatchStats(plain, chart.patches["grey40"]).mean[1];
  const ResponseCase cases[] = {
      {0, 0.5f, +1, 0}, {0, -0.5f, -1, 0}, {2, 0.5f, 0, +1}, {2, -1.0f, 0, -1}, {4, 1.0f, 0, 0},
  };
  for (const ResponseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "band " << c.band << " response " << c.response);
    QVStackRecipe::EffectsBlackAndWhite bw;
    bw.responses[c.band] = c.response;
    const Picture p = RenderBlackAndWhite(chart, bw);
    const double red = PatchStats(p, chart.patches["red"]).mean[1] - red0;
    const double green = PatchStats(p, chart.patches["green"]).mean[1] - green0;
    for (auto [moved, way] : {std::pair{red, c.red}, std::pair{green, c.green}}) {
      if (way == 0) EXPECT_NEAR(moved, 0.0, 1.5 / 255.0);
      if (way > 0) EXPECT_GT(moved, 10.0 / 255.0);
      if (way < 0) EXPECT_LT(moved, -10.0 / 255.0);
    }
    EXPECT_NEAR(PatchStats(p, chart.patches["grey40"]).mean[1], grey0, 0.5 / 255.0) << "a neutral patch stays";
  }
}

TEST(EffectsBlackAndWhite, BrightnessAndContrastMoveTheGrey) {
  const Fixture& chart = Chart();
  const double grey0 = PatchStats(RenderBlackAndWhite(chart, {}), chart.patches["grey40"]).mean[1];
  const double dark0 = PatchStats(RenderBlackAndWhite(chart, {}), chart.patches["grey05"]).mean[1];
  QVStackRecipe::EffectsBlackAndWhite bw;
  bw.brightness = 1.0f;
  EXPECT_GT(PatchStats(RenderBlackAndWhite(chart, bw), chart.patches["grey40"]).mean[1], grey0 + 0.1);
  bw.brightness = -1.0f;
  EXPECT_LT(PatchStats(RenderBlackAndWhite(chart, bw), chart.patches["grey40"]).mean[1], grey0 - 0.1);
  bw.brightness = 0.0f;
  bw.contrast = 1.0f;
  EXPECT_LT(PatchStats(RenderBlackAndWhite(chart, bw), chart.patches["grey05"]).mean[1], dark0 - 0.02)
      << "more contrast darkens the shadows";
}

TEST(EffectsBlackAndWhite, AStoredValueOutsideItsRangeIsClampedAndANaNRefused) {
  const Fixture& chart = Chart();
  QVStackRecipe::EffectsBlackAndWhite one, beyond;
  one.responses[0] = 1.0f;
  beyond.responses[0] = 7.0f;
  EXPECT_EQ(RenderBlackAndWhite(chart, beyond).values, RenderBlackAndWhite(chart, one).values);
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsBlackAndWhites.push_back({});
  recipe.effectsBlackAndWhites[0].responses[3] = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsBlackAndWhite, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsBlackAndWhites.push_back({{0.4f, -0.2f, 0.3f, 0.1f, -0.6f, 0.2f}, 0.2f, 0.3f});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

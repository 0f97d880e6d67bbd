// Automatic colour: the temperature and tint it finds, applied as the colour enhancer applies
// them, bring the photo's mean to neutral; a grey point on grey asks for almost nothing and one on
// a clipped patch or outside the photo for nothing; no source, no answer.
#include <cmath>

#include "QVStackAutoTone.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// The largest log ratio of the picture's mean red or blue to its mean green.
double MeanCast(const Picture& p) {
  double m[3] = {0, 0, 0};
  for (size_t i = 0; i < p.values.size(); i += 3)
    for (size_t c = 0; c < 3; ++c) m[c] += p.values[i + c];
  return std::max(std::abs(std::log(m[0] / m[1])), std::abs(std::log(m[2] / m[1])));
}

TEST(AutoColour, TheFoundWhiteShiftMakesTheMeanNeutral) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  // A warm cast of its own first, as a local adjustment over the whole photo.
  QVStackRecipe::Local warm;
  warm.temperature = 0.5f;
  warm.tint = 0.2f;
  recipe.locals.push_back(warm);
  const double before = MeanCast(Render(recipe));
  recipe.locals.clear();
  float temperature = 0, tint = 0;
  ASSERT_EQ(stackautotone::EstimateColour(recipe, temperature, tint), 0);
  QVStackRecipe::Local fixed;
  fixed.temperature = temperature;
  fixed.tint = tint;
  QVStackRecipe neutral = RecipeFor(Shared(chart));
  neutral.locals.push_back(fixed);
  EXPECT_LT(MeanCast(Render(neutral)), 0.5 * before);
  EXPECT_LT(MeanCast(Render(neutral)), MeanCast(Render(RecipeFor(Shared(chart)))) + 1e-9)
      << "no more cast than the plain photo";
}

// A grey point on a grey patch asks for almost nothing; on a clipped patch or outside the photo it
// gives no answer and leaves the values as they were.
TEST(AutoColour, AGreyPointOnAClippedPatchOrOutsideGivesNoAnswer) {
  const Fixture& chart = Chart();
  const QVStackRecipe recipe = RecipeFor(Shared(chart));
  auto centre = [&](const char* name, float& x, float& y) {
    const Patch& p = chart.patches[QString::fromLatin1(name)];
    x = (float(p.x) + 0.5f * float(p.w)) / float(chart.width);
    y = (float(p.y) + 0.5f * float(p.h)) / float(chart.height);
  };
  float x = 0, y = 0, temperature = 0.7f, tint = 0.7f;
  centre("grey40", x, y);
  ASSERT_EQ(stackautotone::EstimateGreyPoint(recipe, x, y, temperature, tint), 0);
  EXPECT_LT(std::abs(temperature), 0.1f);
  EXPECT_LT(std::abs(tint), 0.1f);
  temperature = tint = 0.7f;
  centre("clipped", x, y);
  EXPECT_EQ(stackautotone::EstimateGreyPoint(recipe, x, y, temperature, tint), 1005);
  EXPECT_EQ(stackautotone::EstimateGreyPoint(recipe, 1.5f, 0.5f, temperature, tint), 1005);
  EXPECT_FLOAT_EQ(temperature, 0.7f);
  EXPECT_FLOAT_EQ(tint, 0.7f);
}

TEST(AutoColour, WithoutASourceThereIsNoAnswer) {
  QVStackRecipe recipe;
  float temperature = 0.3f, tint = 0.3f;
  EXPECT_EQ(stackautotone::EstimateColour(recipe, temperature, tint), 1026);
}

}  // namespace

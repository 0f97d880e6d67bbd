// The effects' colour balance: zero amounts and brightnesses change no value, each tonal range
// takes its own hue where it lies (the light highlights', the dark shadows') and keeps its
// luminance, a range's brightness moves its own tones most, a NaN is refused, and the bytes do
// not depend on threads or bands.
#include <cmath>

#include "QVStackColorBalance.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

using Settings = std::array<float, 9>;  // per range: hue (fraction), amount, brightness

double RedOverBlue(const Stats& s) { return s.mean[0] / s.mean[2]; }

TEST(EffectsColorBalance, ZeroAmountsChangeNoValueAndANaNIsRefused) {
  QVStackColorBalancePlan plan;
  EXPECT_FALSE(stackcolorbalance::MakePlan({0.3f, 0, 0, 0.6f, 0, 0, 0.9f, 0, 0}, plan));
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsColorBalances.push_back({{0.3f, 0, 0, 0.6f, 0, 0, 0.9f, 0, 0}});
  EXPECT_EQ(Render(recipe).values, plain.values);
  recipe.effectsColorBalances[0].settings[4] = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsColorBalance, EachRangeTakesItsHueWhereItLiesAndKeepsItsLuminance) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  struct Case {
    const char* what;
    Settings settings;
    const char* patch;
    double atLeast, atMost;  // the toned patch's red over blue against the plain one's
  };
  const Case cases[] = {
      {"orange highlights warm a light grey", {30.0f / 360, 1, 0, 0, 0, 0, 0, 0, 0}, "grey8", 1.15, 10},
      {"orange highlights leave a dark grey", {30.0f / 360, 1, 0, 0, 0, 0, 0, 0, 0}, "grey1", 0.97, 1.03},
      {"blue shadows cool a dark grey", {0, 0, 0, 0, 0, 0, 220.0f / 360, 1, 0}, "grey2", 0, 0.87},
      {"blue shadows barely touch a light grey", {0, 0, 0, 0, 0, 0, 220.0f / 360, 1, 0}, "grey9", 0.95, 1.05},
      {"red midtones warm a middle grey", {0, 0, 0, 0, 1, 0, 0, 0, 0}, "grey5", 1.15, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.effectsColorBalances.push_back({c.settings});
    const Picture toned = Render(recipe);
    const Stats a = PatchStats(plain, chart.patches[c.patch]), b = PatchStats(toned, chart.patches[c.patch]);
    EXPECT_GE(RedOverBlue(b) / RedOverBlue(a), c.atLeast);
    EXPECT_LE(RedOverBlue(b) / RedOverBlue(a), c.atMost);
    EXPECT_NEAR(b.luma(), a.luma(), 0.01 * a.luma() + 1e-4) << "the luminance stays";
  }
}

TEST(EffectsColorBalance, ARangesBrightnessMovesItsOwnTonesMost) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsColorBalances.push_back({{0, 0, 0, 0, 0, 0, 0, 0, 1}});  // brighter shadows
  const Picture bright = Render(recipe);
  const auto gain = [&](const char* patch) {
    return PatchStats(bright, chart.patches[patch]).luma() / PatchStats(plain, chart.patches[patch]).luma();
  };
  EXPECT_GT(gain("grey1"), 1.5);
  EXPECT_GT(gain("grey1"), gain("grey5"));
  EXPECT_GT(gain("grey5"), gain("grey9"));
  EXPECT_LT(gain("grey9"), 1.1);
}

TEST(EffectsColorBalance, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsColorBalances.push_back({{0.1f, 0.5f, 0.2f, 0.5f, 0.3f, -0.1f, 0.6f, 0.7f, 0.3f}});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

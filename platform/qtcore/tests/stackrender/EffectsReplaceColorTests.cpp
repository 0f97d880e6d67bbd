// The effects' replace colour: the source colour's patch turned to the destination colour while
// other colours and the greys stay, the range widening the colours taken, the amount mixing the
// change, nothing done at amount 0 or with the destination equal to the source, a NaN refused, and
// the bytes not depending on threads or bands.
#include <cmath>

#include "QVStackReplaceColor.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

Picture RenderReplace(const QVStackRecipe::EffectsReplaceColor& replace) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsReplaceColors.push_back(replace);
  return Render(recipe);
}

// The chart's red patch's sRGB colour, the source of most cases.
constexpr std::array<int, 3> kSourceRed{170, 68, 62};
constexpr std::array<int, 3> kDestBlue{50, 70, 200};

TEST(EffectsReplaceColor, ASourceColoursPixelIsWeighedFullyAndAFarOneNotAtAll) {
  const QVStackReplaceColorPlan plan = stackreplacecolor::MakePlan(kSourceRed, kDestBlue, 0.5f, 1.0f);
  const struct {
    float h, s, e, least, most;
  } rows[] = {
      {plan.source[0], plan.source[1], plan.source[2], 1, 1},  // the source itself
      {plan.source[0] + 10, plan.source[1], plan.source[2], 0.5f, 0.99f},
      {plan.source[0] + 120, plan.source[1], plan.source[2], 0, 0},  // green
      {0, 0, plan.source[2], 0, 0},                                  // a grey
  };
  for (const auto& r : rows)
    EXPECT_TRUE(stackreplacecolor::Weight(plan, r.h, r.s, r.e) >= r.least &&
                stackreplacecolor::Weight(plan, r.h, r.s, r.e) <= r.most)
        << "hue " << r.h << " saturation " << r.s << ": " << stackreplacecolor::Weight(plan, r.h, r.s, r.e);
}

double BlueLessRed(const Stats& s) { return s.mean[2] - s.mean[0]; }

TEST(EffectsReplaceColor, TheSourcesPatchTakesTheDestinationAndOtherColoursStay) {
  const Fixture& chart = Chart();
  const Picture plain = RenderReplace({});
  const Stats red0 = PatchStats(plain, chart.patches["red"]);
  // Amount and range; the red patch's blue less red at full amount must be above 0.05 (blue), and
  // at half amount between the untouched patch's and the full change's.
  const struct {
    const char* what;
    float amount, range;
  } cases[] = {
      {"all of it", 1.0f, 0.5f},
      {"a narrow range still takes the source itself", 1.0f, 0.0f},
      {"half of it", 0.5f, 0.5f},
  };
  double full = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture p = RenderReplace({kSourceRed, kDestBlue, c.range, c.amount});
    const double blue = BlueLessRed(PatchStats(p, chart.patches["red"]));
    if (c.amount == 1.0f) {
      EXPECT_GT(blue, 0.05) << "the red patch turns blue";
      full = blue;
    } else {
      EXPECT_GT(blue, BlueLessRed(red0) + 0.02);
      EXPECT_LT(blue, full - 0.02);
    }
    for (const char* kept : {"green", "yellow", "grey40", "grey8"}) {
      const Stats k0 = PatchStats(plain, chart.patches[kept]), k1 = PatchStats(p, chart.patches[kept]);
      for (size_t ch = 0; ch < 3; ++ch) EXPECT_NEAR(k1.mean[ch], k0.mean[ch], 1.0 / 255.0) << kept;
    }
  }
  // A narrow range about orange leaves the red patch; a wide one takes it.
  const std::array<int, 3> orange{220, 120, 40};
  const double narrow = BlueLessRed(PatchStats(RenderReplace({orange, kDestBlue, 0.0f, 1.0f}), chart.patches["red"]));
  const double wide = BlueLessRed(PatchStats(RenderReplace({orange, kDestBlue, 1.0f, 1.0f}), chart.patches["red"]));
  EXPECT_NEAR(narrow, BlueLessRed(red0), 1.0 / 255.0);
  EXPECT_GT(wide, BlueLessRed(red0) + 0.02);
}

TEST(EffectsReplaceColor, NoAmountOrTheSameColourChangesNothingAndANaNIsRefused) {
  const Picture plain = RenderReplace({});
  EXPECT_EQ(RenderReplace({kSourceRed, kDestBlue, 0.5f, 0.0f}).values, plain.values);
  EXPECT_EQ(RenderReplace({kSourceRed, kSourceRed, 0.5f, 1.0f}).values, plain.values);
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsReplaceColors.push_back({kSourceRed, kDestBlue, std::nanf(""), 1.0f});
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsReplaceColor, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsReplaceColors.push_back({kSourceRed, kDestBlue, 0.7f, 0.8f});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

// The effects' split toning: zero amounts change no value, the highlights take the highlights'
// hue and the shadows the shadows', every grey keeps its luminance, the balance moves the split,
// and the bytes do not depend on threads or bands.
#include <cmath>

#include "QVStackSplitTone.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// A warm (orange) highlight and a blue shadow.
QVStackRecipe::EffectsSplitTone WarmOverBlue(float amount) { return {30.0f, amount, 220.0f, amount, 0.0f}; }

// Red over blue of a patch: above 1 warmer, below 1 cooler.
double Warmth(const Stats& s) { return s.mean[0] / s.mean[2]; }

TEST(EffectsSplitTone, ZeroAmountsChangeNoValueAndANaNIsRefused) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsSplitTones.push_back({300.0f, 0.0f, 120.0f, 0.0f, 0.8f});
  EXPECT_EQ(Render(recipe).values, plain.values);
  recipe.effectsSplitTones[0].shadowHue = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsSplitTone, HighlightsTakeTheirHueShadowsTheirsAndEachGreyKeepsItsLuminance) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsSplitTones.push_back(WarmOverBlue(1.0f));
  const Picture toned = Render(recipe);
  struct Case {
    const char* patch;
    double warmthAtLeast, warmthAtMost;  // the toned patch's red over blue against the plain one's
  };
  const Case cases[] = {
      {"grey8", 1.15, 10.0},  // light: orange
      {"grey2", 0.0, 0.87},   // dark: blue
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    const Stats a = PatchStats(plain, chart.patches[c.patch]), b = PatchStats(toned, chart.patches[c.patch]);
    EXPECT_GE(Warmth(b) / Warmth(a), c.warmthAtLeast);
    EXPECT_LE(Warmth(b) / Warmth(a), c.warmthAtMost);
  }
  for (const char* grey : {"grey2", "grey5", "grey8", "grey18", "grey40"}) {
    SCOPED_TRACE(grey);
    const double a = PatchStats(plain, chart.patches[grey]).luma(), b = PatchStats(toned, chart.patches[grey]).luma();
    EXPECT_NEAR(b, a, 0.01 * a + 1e-4) << "the luminance stays";
  }
}

TEST(EffectsSplitTone, TheBalanceMovesTheSplit) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsSplitTones.push_back(WarmOverBlue(1.0f));
  recipe.effectsSplitTones[0].balance = 1.0f;
  const double towardsHighlights = Warmth(PatchStats(Render(recipe), chart.patches["grey5"]));
  recipe.effectsSplitTones[0].balance = -1.0f;
  const double towardsShadows = Warmth(PatchStats(Render(recipe), chart.patches["grey5"]));
  EXPECT_GT(towardsHighlights, 1.1 * towardsShadows) << "a middle grey warm on one side, blue on the other";
}

TEST(EffectsSplitTone, ATintHasUnitLuminanceAndTheHueItSays) {
  struct Case {
    float hue;
    int strongest;  // the channel of the tint that is largest
  };
  for (const Case& c : {Case{0.0f, 0}, Case{120.0f, 1}, Case{240.0f, 2}, Case{360.0f, 0}, Case{-120.0f, 2}}) {
    SCOPED_TRACE(c.hue);
    const std::array<float, 3> t = stacksplittone::Tint(c.hue);
    EXPECT_NEAR(stackcolour::kLumaR * t[0] + stackcolour::kLumaG * t[1] + stackcolour::kLumaB * t[2], 1.0, 1e-4);
    for (int k = 0; k < 3; ++k)
      if (k != c.strongest) EXPECT_GT(t[c.strongest], t[k]);
  }
}

TEST(EffectsSplitTone, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsSplitTones.push_back({45.0f, 0.6f, 200.0f, 0.4f, -0.3f});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

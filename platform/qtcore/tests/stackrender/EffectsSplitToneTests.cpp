// The effects' split toning: zero amounts change no value, the highlights take the highlights'
// hue and the shadows the shadows', every grey keeps its luminance, the balance moves the split,
// a colour draws as its hue does at full saturation and weaker when paler, each blend mode moves a
// pixel its own way, and the bytes do not depend on threads or bands.
#include <algorithm>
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

TEST(EffectsSplitTone, AColourDrawsAsItsHueAtFullSaturationAndAPalerOneTintsLess) {
  const Fixture& chart = Chart();
  QVStackRecipe byHue = RecipeFor(Shared(chart));
  byHue.effectsSplitTones.push_back(WarmOverBlue(1.0f));
  QVStackRecipe byColour = byHue;
  QVStackRecipe::EffectsSplitTone& tone = byColour.effectsSplitTones[0];
  tone.byColour = true;
  tone.hiliteColour = {1.0f, 0.5f, 0.0f};  // hue 30
  tone.shadowColour = {0.0f, 1.0f / 3.0f, 1.0f};  // hue 220
  const Picture hue = Render(byHue), colour = Render(byColour);
  ASSERT_EQ(colour.values.size(), hue.values.size());
  double worst = 0;
  for (size_t i = 0; i < hue.values.size(); ++i) worst = std::max(worst, double(std::fabs(colour.values[i] - hue.values[i])));
  EXPECT_LT(worst, 1e-4) << "the same tint, to the float's rounding of a third";
  tone.hiliteColour = {1.0f, 0.75f, 0.5f};  // the same hue, half the saturation
  const double full = Warmth(PatchStats(hue, chart.patches["grey8"]));
  const double pale = Warmth(PatchStats(Render(byColour), chart.patches["grey8"]));
  const double none = Warmth(PatchStats(Render(RecipeFor(Shared(chart))), chart.patches["grey8"]));
  EXPECT_GT(pale, none * 1.03);
  EXPECT_LT(pale, full * 0.97);
}

TEST(EffectsSplitTone, EachBlendModeMovesAPixelItsOwnWay) {
  // A light grey under a full highlight amount of an orange: the blend of each mode.
  QVStackSplitTonePlan plan;
  plan.hiliteAmount = 1.0f;
  plan.shadowAmount = 0.0f;
  const stackcolour::Vec3 orange{1.0, 0.5, 0.0};
  plan.hiliteColour = stacksplittone::LinearColour(orange);
  plan.hiliteTint = stacksplittone::TintOfColour(orange);
  const float grey = 0.6f;
  const auto luma = [](const float* p) {
    return stackcolour::kLumaR * p[0] + stackcolour::kLumaG * p[1] + stackcolour::kLumaB * p[2];
  };
  struct Case {
    int mode;
    bool keepsLuminance, noneDown, noneUp;
  };
  const Case cases[] = {{0, true, false, false}, {1, true, false, false}, {2, false, true, false},
                        {3, false, false, true}, {4, false, false, true}, {5, false, true, false},
                        {6, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    plan.mode = c.mode;
    float px[3] = {grey, grey, grey};
    stacksplittone::Apply(plan, px);
    EXPECT_GT(px[0], px[2]) << "warmer: red above blue";
    if (c.keepsLuminance) EXPECT_NEAR(luma(px), grey, 0.01f);
    for (float v : px) {
      if (c.noneDown) EXPECT_GE(v, grey - 1e-6f);
      if (c.noneUp) EXPECT_LE(v, grey + 1e-6f);
    }
    plan.hiliteAmount = 0.0f;
    float same[3] = {grey, grey, grey};
    stacksplittone::Apply(plan, same);
    EXPECT_EQ(same[0], grey) << "no amount, no change";
    EXPECT_EQ(same[2], grey);
    plan.hiliteAmount = 1.0f;
  }
}

TEST(EffectsSplitTone, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsSplitTones.push_back({45.0f, 0.6f, 200.0f, 0.4f, -0.3f});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsSplitTones[0].blendStyle = 5;
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

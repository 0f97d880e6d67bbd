// The effects' channel mixer: the identity is no stage, each output channel is the weighted sum
// of the input channels and its constant in linear sRGB, a sum far above one is kept (clipped only
// at the output), a NaN is refused, and the bytes do not depend on threads or bands.
#include <cmath>

#include "QVStackChannelMixer.h"
#include "QVStackColour.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

using Mixture = std::array<float, 12>;
// Three rows of four, one for each output: the weights of red, green and blue, then the constant.
// Weight i of output r is at 4 * r + i, which puts the ones at 0, 5 and 10.
constexpr Mixture kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};


TEST(EffectsChannelMixer, TheIdentityIsNoStageAndANaNIsRefused) {
  QVStackChannelMixerPlan plan;
  EXPECT_FALSE(stackchannelmixer::MakePlan(kIdentity, plan));
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsChannelMixers.push_back({kIdentity});
  EXPECT_EQ(Render(recipe).values, plain.values);
  // Index 5 is 4 * 1 + 1, green's weight in the green output.
  recipe.effectsChannelMixers[0].mixture[5] = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsChannelMixer, EachOutputIsItsWeightedSumInLinearSRGB) {
  struct Case {
    const char* what;
    Mixture mixture;
  };
  // "Twice over" turns (0.4, 0.06, 0.05) into red 2 * 0.4 + 2 * 0.06 = 0.92 and blue -0.4 + 0.1 -
  // 0.5 = -0.8, so negative results must survive too.
  const Case cases[] = {
      {"red from blue", {0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
      {"red and blue swapped", {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
      {"a constant on green", {1, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1, 0}},
      {"a grey of the three", {0.3f, 0.6f, 0.1f, 0, 0.3f, 0.6f, 0.1f, 0, 0.3f, 0.6f, 0.1f, 0}},
      {"twice over (allowed)", {2, 2, 0, 0, 0, 1, 0, 0, -1, 0, 2, -0.5f}},
      {"held to -2..2", {5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
  };
  // The last input starts above one; "twice over" takes its red to 5.0, which fails if the stage
  // clips.
  const std::array<double, 3> inputs[] = {{0.4, 0.06, 0.05}, {0.05, 0.08, 0.4}, {0.18, 0.18, 0.18}, {2.0, 0.5, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVStackChannelMixerPlan plan;
    ASSERT_TRUE(stackchannelmixer::MakePlan(c.mixture, plan));
    for (const std::array<double, 3>& srgb : inputs) {
      // The stage works on ProPhoto pixels though its weights are meant for linear sRGB, so the
      // input is converted first and the result converted back before comparing.
      const std::array<double, 3> pro = stackcolour::Apply(stackcolour::kSRGBToProPhoto, srgb);
      float px[3] = {float(pro[0]), float(pro[1]), float(pro[2])};
      stackchannelmixer::Apply(plan, px);
      const std::array<double, 3> out = SRGBOf({px[0], px[1], px[2]});
      for (int r = 0; r < 3; ++r) {
        // The limit applies to each coefficient, never to the sum: a weight of 5 counts as 2, so a
        // red of 0.4 gives 0.8.
        double expected = std::clamp(double(c.mixture[size_t(4 * r + 3)]), -2.0, 2.0);
        for (int i = 0; i < 3; ++i) expected += std::clamp(double(c.mixture[size_t(4 * r + i)]), -2.0, 2.0) * srgb[size_t(i)];
        EXPECT_NEAR(out[size_t(r)], expected, 1e-4) << "output " << r;
      }
    }
  }
}

TEST(EffectsChannelMixer, TheRedOutputFromBlueLeavesGreenAndBlueOnTheChart) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsChannelMixers.push_back({{0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0}});
  const Picture mixed = Render(recipe);
  for (const char* patch : {"red", "green", "blue", "cyan", "magenta", "yellow", "grey18", "skin"}) {
    SCOPED_TRACE(patch);
    // The mix is linear, so what holds for each pixel holds for a patch's mean.
    const std::array<double, 3> a = SRGBOf(PatchStats(plain, chart.patches[patch]).mean);
    const std::array<double, 3> b = SRGBOf(PatchStats(mixed, chart.patches[patch]).mean);
    EXPECT_NEAR(b[0], a[2], 1e-3 + 1e-3 * a[2]);
    EXPECT_NEAR(b[1], a[1], 1e-3 + 1e-3 * a[1]);
    EXPECT_NEAR(b[2], a[2], 1e-3 + 1e-3 * a[2]);
  }
}

TEST(EffectsChannelMixer, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  // Negative weights, and constants of both signs, take part here.
  recipe.effectsChannelMixers.push_back({{0.8f, 0.3f, -0.1f, 0.02f, 0.1f, 0.9f, 0, 0, 0, 0.4f, 0.7f, -0.05f}});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

// The effects' colour targets: each target's weight on the hue circle and its range, a target's
// hue, saturation and brightness moving its own colour and leaving the others and the greys, all-
// zero settings changing nothing, a NaN refused, and the bytes not depending on threads or bands.
#include <cmath>

#include "QVStackColorTargets.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

enum Target { kRed, kOrange, kYellow, kGreen, kAqua, kBlue, kPurple, kMagenta };

TEST(EffectsColorTargets, ATargetsWeightFallsToItsNeighboursAndItsRangeWidensIt) {
  const struct {
    int target;
    float hue, range, weight;
  } rows[] = {
      {kRed, 0, 0, 1},       {kRed, 15, 0, 0.5f},     {kRed, 15, -1, 0},        {kRed, 345, 0, 0.75f},
      {kRed, 30, 0, 0},      {kRed, 20, 1, 1 - 20.0f / 52.5f}, {kGreen, 90, 0, 0.5f}, {kGreen, 150, 0, 0.5f},
      {kMagenta, 330, 0, 0.5f}, {kPurple, 300, 0, 0},  {kBlue, 240, -1, 1},
  };
  for (const auto& r : rows)
    EXPECT_NEAR(stackcolortargets::Weight(r.target, r.hue, r.range), r.weight, 1e-5)
        << "target " << r.target << " hue " << r.hue << " range " << r.range;
}

Picture RenderTargets(const QVStackRecipe::EffectsColorTargets& targets) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsColorTargets.push_back(targets);
  return Render(recipe);
}

// A target's setting, the patch it must move (and how: its luminance up or down, its
// saturation gone, or its blue against its red) and a patch it must leave.
struct SettingCase {
  const char* what;
  int target;
  float hue, saturation, brightness;
  const char* moved;
  const char* kept;
};

double TargetSpread(const Stats& s) { return std::max({s.mean[0], s.mean[1], s.mean[2]}) - std::min({s.mean[0], s.mean[1], s.mean[2]}); }

TEST(EffectsColorTargets, ATargetMovesItsOwnColourAndLeavesTheOthersAndTheGreys) {
  const Fixture& chart = Chart();
  const Picture plain = RenderTargets({});
  const SettingCase cases[] = {
      {"red desaturated", kRed, 0, -1, 0, "red", "green"},
      {"blue brightened", kBlue, 0, 0, 1, "blue", "red"},
      {"green darkened", kGreen, 0, 0, -1, "green", "blue"},
      {"blue turned towards purple", kBlue, 1, 0, 0, "blue", "yellow"},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    QVStackRecipe::EffectsColorTargets targets;
    targets.hue[size_t(c.target)] = c.hue;
    targets.saturation[size_t(c.target)] = c.saturation;
    targets.brightness[size_t(c.target)] = c.brightness;
    const Picture p = RenderTargets(targets);
    const Stats before = PatchStats(plain, chart.patches[c.moved]), after = PatchStats(p, chart.patches[c.moved]);
    if (c.saturation < 0) {
      EXPECT_LT(TargetSpread(after), 0.1 * TargetSpread(before)) << "grey";
      EXPECT_NEAR(after.luma(), before.luma(), 0.03 * before.luma()) << "at its own luminance";
    }
    if (c.brightness > 0) EXPECT_GT(after.luma(), 1.3 * before.luma());
    if (c.brightness < 0) EXPECT_LT(after.luma(), 0.8 * before.luma());
    if (c.hue > 0) EXPECT_GT(after.mean[0] - before.mean[0], 0.02) << "more red in the blue";
    for (const char* kept : {c.kept, "grey40", "grey8"}) {
      const Stats k0 = PatchStats(plain, chart.patches[kept]), k1 = PatchStats(p, chart.patches[kept]);
      for (size_t ch = 0; ch < 3; ++ch) EXPECT_NEAR(k1.mean[ch], k0.mean[ch], 1.0 / 255.0) << kept;
    }
  }
}

TEST(EffectsColorTargets, ZeroSettingsChangeNothingAndANaNIsRefused) {
  QVStackRecipe::EffectsColorTargets ranged;
  ranged.range = {1, -1, 0.5f, 0, 0, 0, 0, 0};  // a range alone moves no colour
  EXPECT_EQ(RenderTargets(ranged).values, RenderTargets({}).values);
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsColorTargets.push_back({});
  EXPECT_EQ(recipe.validate(), 0);
  recipe.effectsColorTargets[0].saturation[4] = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsColorTargets, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  QVStackRecipe::EffectsColorTargets& t = recipe.effectsColorTargets.emplace_back();
  t.hue = {0.3f, -0.2f, 0, 0.5f, 0, -0.4f, 0, 0.1f};
  t.saturation = {0.5f, 0, -0.3f, 0, 0.4f, 0, 0, 0};
  t.brightness = {0, 0.2f, 0, -0.5f, 0, 0.6f, 0, 0};
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

// The effects' bleach bypass: a zero look changes no value, the amount hardens the greys' contrast
// and the saturation mutes the colours, the tint warms a grey, and the bytes do not depend on
// threads or bands.
#include <cmath>

#include "QVStackBleachBypass.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// The spread between the largest and smallest channel mean, 0 for a neutral patch; means of 0.30,
// 0.10 and 0.05 give 0.25. It grows with brightness, so renders of different lightness are
// compared after dividing by luma.
double BleachChroma(const Stats& s) {
  return std::max({s.mean[0], s.mean[1], s.mean[2]}) - std::min({s.mean[0], s.mean[1], s.mean[2]});
}

TEST(EffectsBleachBypass, AZeroLookChangesNoValueAndANaNIsRefused) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  // Every strength is zero but the colour is far from neutral, so a tint that ignored its strength
  // would break the exact equality below.
  recipe.effectsBleachBypasses.push_back({0, 0, 0, 0, {200, 100, 50}, 0});
  EXPECT_EQ(Render(recipe).values, plain.values);
  recipe.effectsBleachBypasses[0].contrast = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsBleachBypass, TheLookHardensTheGreysMutesTheColoursAndTheTintWarms) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsBleachBypasses.push_back({1.0f, 0, 0, -0.6f, {255, 255, 255}, 0});
  const Picture bleached = Render(recipe);
  const double dark0 = PatchStats(plain, chart.patches["grey2"]).luma(),
               dark1 = PatchStats(bleached, chart.patches["grey2"]).luma();
  const double light0 = PatchStats(plain, chart.patches["grey40"]).luma(),
               light1 = PatchStats(bleached, chart.patches["grey40"]).luma();
  EXPECT_LT(dark1, dark0) << "the shadows darker";
  // Darkening everything alike would leave this ratio unchanged; a plain ratio of 10 has to become
  // more than 12.
  EXPECT_GT(light1 / dark1, 1.2 * light0 / dark0) << "more contrast";
  for (const auto& [name, patch] : chart.patches.asKeyValueRange()) {
    if (name.startsWith(QStringLiteral("grey"))) continue;
    SCOPED_TRACE(name.toStdString());
    const Stats a = PatchStats(plain, patch), b = PatchStats(bleached, patch);
    // Near-neutral patches are skipped, as their ratio says little, and the 1e-4 floor keeps a
    // black patch from dividing by zero.
    if (BleachChroma(a) > 0.02) EXPECT_LT(BleachChroma(b) / std::max(b.luma(), 1e-4), BleachChroma(a) / std::max(a.luma(), 1e-4));
  }
  // The whole entry is replaced, so the tint acts alone. A neutral grey's red to blue ratio of
  // about 1 must pass 2 while its luma stays within about 1 %.
  recipe.effectsBleachBypasses[0] = {0, 0, 0, 0, {236, 138, 0}, 1.0f};
  const Stats a = PatchStats(plain, chart.patches["grey18"]), b = PatchStats(Render(recipe), chart.patches["grey18"]);
  EXPECT_GT(b.mean[0] / b.mean[2], 2 * a.mean[0] / a.mean[2]) << "warm";
  EXPECT_NEAR(b.luma(), a.luma(), 0.01 * a.luma() + 1e-4);
}

TEST(EffectsBleachBypass, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsBleachBypasses.push_back({0.7f, 0.1f, 0.3f, -0.4f, {222, 196, 150}, 0.5f});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

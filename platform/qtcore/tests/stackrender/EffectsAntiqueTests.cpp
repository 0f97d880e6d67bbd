// The effects' antique: most of the colour taken away (all of it at saturation -1), the toner's
// highlight and shadow colours on the light and dark greys, the fade lifting the blacks and
// dimming the whites, a NaN refused, and the bytes not depending on threads or bands.
#include <cmath>

#include "QVStackAntique.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

Picture RenderAntique(const QVStackRecipe::EffectsAntique& antique) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsAntiques.push_back(antique);
  return Render(recipe);
}

double AntiqueChroma(const Stats& s) {
  return std::max({s.mean[0], s.mean[1], s.mean[2]}) - std::min({s.mean[0], s.mean[1], s.mean[2]});
}

TEST(EffectsAntique, MostColourGoesAndAllOfItAtNoSaturation) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  const struct {
    float saturation;
    double least, most;  // the red patch's chroma as a share of the photo's
  } rows[] = {{0.0f, 0.2, 0.5}, {-1.0f, 0.0, 0.01}, {1.0f, 0.55, 0.85}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.saturation);
    QVStackRecipe::EffectsAntique antique;
    antique.saturation = r.saturation;
    const Picture p = RenderAntique(antique);
    const double share = AntiqueChroma(PatchStats(p, chart.patches["red"])) / AntiqueChroma(PatchStats(plain, chart.patches["red"]));
    EXPECT_GE(share, r.least);
    EXPECT_LE(share, r.most);
    EXPECT_NEAR(PatchStats(p, chart.patches["red"]).luma(), PatchStats(plain, chart.patches["red"]).luma(),
                0.03 * PatchStats(plain, chart.patches["red"]).luma())
        << "the luminance stays";
  }
}

TEST(EffectsAntique, TheTonerColoursTheGreysAndTheFadeLiftsBlacksAndDimsWhites) {
  const Fixture& chart = Chart();
  QVStackRecipe::EffectsAntique plain;
  const Picture untoned = RenderAntique(plain);
  QVStackRecipe::EffectsAntique athens;
  athens.toning = {{254, 247, 188}, {10, 47, 50}, 0.35f, 0.45f, 0.16f, false};
  const Picture toned = RenderAntique(athens);
  const Stats light = PatchStats(toned, chart.patches["grey8"]), dark = PatchStats(toned, chart.patches["grey2"]);
  EXPECT_GT(light.mean[0] - light.mean[2], 0.02 * light.mean[1]) << "cream highlights";
  EXPECT_GT(dark.mean[2] - dark.mean[0], 0.02 * dark.mean[1]) << "teal shadows";
  QVStackRecipe::EffectsAntique faded;
  faded.fade = 1.0f;
  const Picture f = RenderAntique(faded);
  EXPECT_GT(PatchStats(f, chart.patches["grey1"]).mean[1], PatchStats(untoned, chart.patches["grey1"]).mean[1] + 0.02);
  EXPECT_LT(PatchStats(f, chart.patches["grey10"]).mean[1], PatchStats(untoned, chart.patches["grey10"]).mean[1] - 0.05);
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsAntiques.push_back(athens);
  recipe.effectsAntiques[0].fade = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsAntique, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsAntiques.push_back({{{252, 246, 230}, {26, 29, 29}, 0.68f, 0.6f, 0.8f, false}, 0.3f, 0.2f, 0.4f});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

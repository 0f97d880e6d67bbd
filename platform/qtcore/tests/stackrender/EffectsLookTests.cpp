// The effects' sunshine, glow, grunge and HDR look: sunshine lifts and warms the midtones and
// leaves black, a glow in screen brightens and in multiply darkens a patch while darken keeps a
// flat one, the glow styles' modes, grunge raises texture, mutes colour, moves brightness and adds
// grain, the HDR look shortens the scale and raises the detail, zero changes no value, and the
// bytes do not depend on threads or bands.
#include <cmath>

#include "QVEffects.h"
#include "QVStackGlow.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

TEST(EffectsLook, SunshineLiftsAndWarmsTheMidtonesAndLeavesBlack) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  // Warmth stays at 0 here, yet the patch must already turn warmer: 0 is the effect's ordinary
  // warmth, and the setting adds to it or, at -1, takes it away.
  recipe.effectsSunshines.push_back({1.0f, 0.0f, 0.0f, 0.0f});
  const Picture sunny = Render(recipe);
  const Stats a = PatchStats(plain, chart.patches["grey40"]), b = PatchStats(sunny, chart.patches["grey40"]);
  EXPECT_GT(b.luma(), 1.15 * a.luma());
  // Red over blue does not change when all channels are lifted by the same factor, so this tells
  // warming apart from the brightening checked above.
  EXPECT_GT(b.mean[0] / b.mean[2], 1.1 * (a.mean[0] / a.mean[2])) << "warmer: more red than blue";
  // More warmth, warmer still; at -1 none.
  recipe.effectsSunshines[0].warmth = 1.0f;
  const Stats warmer = PatchStats(Render(recipe), chart.patches["grey40"]);
  EXPECT_GT(warmer.mean[0] / warmer.mean[2], b.mean[0] / b.mean[2]);
  recipe.effectsSunshines[0].warmth = -1.0f;
  const Stats neutral = PatchStats(Render(recipe), chart.patches["grey40"]);
  EXPECT_NEAR(neutral.mean[0] / neutral.mean[2], a.mean[0] / a.mean[2], 0.01);
  // The sunny picture was rendered before the warmth was edited, so dark1 and b belong to the same
  // settings. The check compares differences, not ratios: a dark patch may gain as large a share
  // of its own level and still move less.
  const double dark0 = PatchStats(plain, chart.patches["grey05"]).luma();
  const double dark1 = PatchStats(sunny, chart.patches["grey05"]).luma();
  EXPECT_LT(dark1 - dark0, b.luma() - a.luma()) << "the shadows move less than the midtones";
}

TEST(EffectsLook, SunshineSaturationMovesChromaAboutLuminance) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  const Stats plain = PatchStats(Render(recipe), chart.patches["red"]);
  auto spread = [](const Stats& s) { return s.mean[0] - s.mean[1]; };
  // The first setting is 0, so saturation has to work without the sunshine itself. The plain patch
  // was measured before this entry was added.
  recipe.effectsSunshines.push_back({0.0f, 0.0f, -1.0f, 0.0f});
  const Stats muted = PatchStats(Render(recipe), chart.patches["red"]);
  EXPECT_LT(spread(muted), 0.7 * spread(plain));
  recipe.effectsSunshines[0].saturation = 1.0f;
  EXPECT_GT(spread(PatchStats(Render(recipe), chart.patches["red"])), 1.2 * spread(plain));
}

TEST(EffectsLook, AGlowBrightensInScreenDarkensInMultiplyAndDarkenKeepsAFlatPatch) {
  const Fixture& chart = Chart();
  const double plain = PatchStats(Render(RecipeFor(Shared(chart))), chart.patches["grey40"]).luma();
  // Renders one glow at full amount in the given style, with the same second setting for each
  // style, so the results differ by mode alone. Blending a value with itself shows what to expect
  // on a flat patch: at 0.4, screen gives 1 - 0.6 * 0.6 = 0.64, multiply 0.16 and darken 0.4.
  auto glowed = [&](int32_t style) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.effectsGlows.push_back({1.0f, 4, style});
    return PatchStats(Render(recipe), chart.patches["grey40"]).luma();
  };
  EXPECT_GT(glowed(3), 1.1 * plain) << "screen";
  EXPECT_LT(glowed(2), 0.9 * plain) << "multiply";
  EXPECT_NEAR(glowed(1), plain, 0.01 * plain) << "darken";
  // A strong mode blends twice over: further from the photo than its plain mode.
  EXPECT_GT(std::fabs(glowed(5) - plain), 1.2 * std::fabs(glowed(4) - plain)) << "overlay strong";
  // Distances are taken without sign because these modes can go either way: overlay of a value
  // with itself takes 0.4 down to 0.32 but 0.6 up to 0.68.
  EXPECT_GT(std::fabs(glowed(7) - plain), 1.2 * std::fabs(glowed(6) - plain)) << "soft light strong";
}

TEST(EffectsLook, TheGlowStylesModes) {
  const struct {
    int32_t style;
    uint32_t mode;
    bool strong;
  } rows[] = {{0, kQVEffectsBlendLighten, false},   {1, kQVEffectsBlendDarken, false},
              {2, kQVEffectsBlendMultiply, false},  {3, kQVEffectsBlendScreen, false},
              {4, kQVEffectsBlendOverlay, false},   {5, kQVEffectsBlendOverlay, true},
              {6, kQVEffectsBlendSoftLight, false}, {7, kQVEffectsBlendSoftLight, true},
              {8, kQVEffectsBlendScreen, false},    {-1, kQVEffectsBlendScreen, false}};
  for (const auto& row : rows) {
    uint32_t mode = 0;
    // Starts as true, so the rows that expect false pass only if StyleMode writes the flag. The
    // styles 8 and -1 lie outside 0 to 7 and must fall back to plain screen.
    bool strong = true;
    stackglow::StyleMode(row.style, mode, strong);
    EXPECT_EQ(mode, row.mode) << row.style;
    EXPECT_EQ(strong, row.strong) << row.style;
  }
}

TEST(EffectsLook, GrungeRaisesTextureMutesColourAndAddsGrain) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  auto grunged = [&](const QVStackRecipe::EffectsGrunge& g) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.effectsGrunges.push_back(g);
    return Render(recipe);
  };
  const Picture gritty = grunged({1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0, 0.0f, 1.0f, 1});
  // The deviation of the noise patch measures texture: stronger local differences spread its
  // values further around the mean.
  EXPECT_GT(PatchStats(gritty, chart.patches["noise"]).deviation[1],
            1.2 * PatchStats(plain, chart.patches["noise"]).deviation[1]);
  auto spread = [&](const Picture& p) {
    const Stats s = PatchStats(p, chart.patches["red"]);
    return s.mean[0] - s.mean[1];
  };
  EXPECT_LT(spread(gritty), 0.6 * spread(plain)) << "the amount mutes the colour";
  const double grey = PatchStats(plain, chart.patches["grey40"]).luma();
  // The first setting is 0, so the brightness must act without it. A stop doubles or halves the
  // light, so the ideal factors are 2 and 0.5, and the bounds of 1.8 and 0.6 leave some room.
  EXPECT_GT(PatchStats(grunged({0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f, 1.0f, 1}), chart.patches["grey40"]).luma(),
            1.8 * grey)
      << "a stop lighter";
  EXPECT_LT(PatchStats(grunged({0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f, 1.0f, 1}), chart.patches["grey40"]).luma(),
            0.6 * grey)
      << "a stop darker";
  const Picture grainy = grunged({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 1.0f, 1.0f, 1});
  // An absolute margin, because a flat patch has next to no deviation of its own and a ratio to it
  // would say little.
  EXPECT_GT(PatchStats(grainy, chart.patches["grey40"]).deviation[1],
            PatchStats(plain, chart.patches["grey40"]).deviation[1] + 0.005)
      << "grain on a flat patch";
  // The 3 is a glow style with the numbering tested in TheGlowStylesModes, where 3 is screen.
  const Picture glowing = grunged({0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 3, 0.0f, 1.0f, 1});
  EXPECT_GT(PatchStats(glowing, chart.patches["grey40"]).luma(), 1.1 * grey) << "a screen glow";
}

// The HDR look's compression draws the light and dark patches towards middle grey, its detail
// raises texture (below 0 it softens).
TEST(EffectsLook, TheHDRLookCompressesTheScaleAndRaisesTheDetail) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  auto looked = [&](const QVStackRecipe::EffectsHDRLook& h) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.effectsHDRLooks.push_back(h);
    return Render(recipe);
  };
  const Picture compressed = looked({1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  const double light0 = PatchStats(plain, chart.patches["grey40"]).luma();
  const double dark0 = PatchStats(plain, chart.patches["grey05"]).luma();
  const double light1 = PatchStats(compressed, chart.patches["grey40"]).luma();
  const double dark1 = PatchStats(compressed, chart.patches["grey05"]).luma();
  // The scale is the light patch over the dark one: from 0.4 and 0.05, a ratio of 8, it would have
  // to fall below 6.4. Darkening the light patch alone could do that, so the next check also asks
  // the dark patch to rise.
  EXPECT_LT(light1 / dark1, 0.8 * (light0 / dark0)) << "a shorter scale";
  EXPECT_GT(dark1, dark0) << "the dark patch lifted";
  const double noise0 = PatchStats(plain, chart.patches["noise"]).deviation[1];
  EXPECT_GT(PatchStats(looked({0.0f, 1.0f, 0.0f, 0.0f, 0.0f}), chart.patches["noise"]).deviation[1], 1.1 * noise0);
  EXPECT_LT(PatchStats(looked({0.0f, -1.0f, 0.0f, 0.0f, 0.0f}), chart.patches["noise"]).deviation[1], noise0);
  EXPECT_GT(PatchStats(looked({0.0f, 0.0f, 1.0f, 0.0f, 0.0f}), chart.patches["noise"]).deviation[1], 1.1 * noise0)
      << "clarity";
  // The sign of this setting picks the kind of glow: above 0 it lightens the flat patch, below 0
  // it darkens it.
  EXPECT_GT(PatchStats(looked({0.0f, 0.0f, 0.0f, 1.0f, 0.0f}), chart.patches["grey40"]).luma(), 1.1 * light0)
      << "a bright glow";
  EXPECT_LT(PatchStats(looked({0.0f, 0.0f, 0.0f, -1.0f, 0.0f}), chart.patches["grey40"]).luma(), 0.9 * light0)
      << "a dark glow";
}

TEST(EffectsLook, ZeroAmountsChangeNoValue) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  // Settings such as the 0.7 here and the glow's 30 and style 3 stay set on purpose: they only
  // shape an effect, and must do nothing while its amounts are 0.
  recipe.effectsSunshines.push_back({0.0f, 0.7f, 0.0f, 0.0f});
  recipe.effectsGlows.push_back({0.0f, 30, 3});
  recipe.effectsGrunges.push_back({0.0f, 0.0f, 0.0f, 0.7f, 0.0f, 5, 0.0f, 1.5f, 1});
  recipe.effectsHDRLooks.push_back({0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  // Exact equality, so even a rounding difference from a needless pass through the colour steps
  // would fail.
  EXPECT_EQ(Render(recipe).values, plain.values);
  // A NaN needs a check of its own kind: each ordered comparison with it is false, so a test for
  // "below the least or above the most" lets it through.
  recipe.effectsGlows[0].amount = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsLook, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  // All these effects run in one recipe, so each also gets the others' output. A glow draws on
  // neighbouring pixels, which may lie in another band, and grain has to come out the same
  // whichever thread draws it.
  recipe.effectsSunshines.push_back({0.7f, 0.3f, 0.2f, 0.8f});
  recipe.effectsGlows.push_back({0.6f, 12, 7});
  recipe.effectsLocalContrast = {0.0f, 0.5f, 0.0f};
  recipe.effectsGrunges.push_back({0.6f, -0.2f, 0.3f, 0.5f, 0.4f, 6, 0.5f, 1.2f, 7});
  recipe.effectsHDRLooks.push_back({0.7f, 0.5f, 0.3f, -0.4f, 0.2f});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

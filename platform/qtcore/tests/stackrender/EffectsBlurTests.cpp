// The effects' blur in its five kinds: Gaussian and box soften the edge's step, motion blur softens
// only across its direction, the surface blur calms noise and keeps a strong step, a zoom blur
// spares its centre and streaks what lies away from it, zero changes no value, and the bytes do
// not depend on threads or bands.
#include <cmath>

#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

using Blur = QVStackRecipe::EffectsBlur;

Blur BlurOf(int32_t kind, int32_t radius) {
  Blur b;
  b.kind = kind;
  b.radius = radius;
  return b;
}

// Along the edge patch's middle row: how far from the flat sides the values two pixels either side
// of the step lie (0 for a sharp step, towards 1 as the step spreads).
double StepSpread(const Picture& p, const Patch& edge) {
  const int y = edge.y + edge.h / 2, mid = edge.x + edge.w / 2;
  const double high = p.at(mid + edge.w / 4, y)[1], low = p.at(mid - edge.w / 4, y)[1];
  const double left = p.at(mid - 3, y)[1], right = p.at(mid + 2, y)[1];
  return ((left - low) + (high - right)) / (high - low);
}

TEST(EffectsBlur, EachKindSoftensTheStepItShould) {
  const Fixture& chart = Chart();
  const Patch& edge = chart.patches["edge"];
  const double plain = StepSpread(Render(RecipeFor(Shared(chart))), edge);
  Blur across = BlurOf(1, 20);  // motion along the rows: across the upright step
  across.smoothing = 100;
  Blur along = across;  // motion down the columns: along the step
  along.angle = 90;
  Blur surface = BlurOf(3, 10);  // a step far stronger than its threshold
  surface.threshold = 0.05f;
  const struct {
    const char* name;
    Blur blur;
    bool softens;
  } rows[] = {{"Gaussian", BlurOf(0, 12), true},
              {"box", BlurOf(4, 6), true},
              {"motion across", across, true},
              {"motion along", along, false},
              {"surface", surface, false}};
  for (const auto& row : rows) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.effectsBlurs.push_back(row.blur);
    const double spread = StepSpread(Render(recipe), edge);
    if (row.softens)
      EXPECT_GT(spread, plain + 0.2) << row.name;
    else
      EXPECT_LT(spread, plain + 0.05) << row.name;
  }
}

TEST(EffectsBlur, TheBlursCalmNoiseAndKeepAFlatPatchsLevel) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  const Stats noisy = PatchStats(plain, chart.patches["noise"]);
  Blur surface = BlurOf(3, 6);
  surface.threshold = 1.0f;
  for (const Blur& blur : {BlurOf(0, 9), BlurOf(4, 4), surface}) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.effectsBlurs.push_back(blur);
    const Picture soft = Render(recipe);
    const Stats calm = PatchStats(soft, chart.patches["noise"]);
    EXPECT_LT(calm.deviation[1], 0.5 * noisy.deviation[1]) << blur.kind;
    EXPECT_NEAR(calm.mean[1], noisy.mean[1], 0.02 * noisy.mean[1]) << blur.kind;
    const Stats grey = PatchStats(plain, chart.patches["grey40"]), kept = PatchStats(soft, chart.patches["grey40"]);
    EXPECT_NEAR(kept.luma(), grey.luma(), 0.005 * grey.luma()) << blur.kind;
  }
}

TEST(EffectsBlur, AZoomBlurSparesItsCentreAndStreaksFurtherOut) {
  const Fixture& chart = Chart();
  const Patch& noise = chart.patches["noise"];
  const Picture plain = Render(RecipeFor(Shared(chart)));
  // The mean absolute change over a small square about the noise patch's middle.
  auto change = [&](const Picture& p) {
    const int cx = noise.x + noise.w / 2, cy = noise.y + noise.h / 2;
    double sum = 0;
    int n = 0;
    for (int y = cy - 3; y <= cy + 3; ++y)
      for (int x = cx - 3; x <= cx + 3; ++x, ++n) sum += std::fabs(p.at(x, y)[1] - plain.at(x, y)[1]);
    return sum / n;
  };
  auto zoomed = [&](float cx, float cy) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    Blur b;
    b.kind = 2;
    b.zoom = 1.0f;
    b.quality = 100;
    b.smoothing = 50;
    b.centerX = cx;
    b.centerY = cy;
    recipe.effectsBlurs.push_back(b);
    return Render(recipe);
  };
  const double atCentre = change(zoomed(float(noise.x + noise.w / 2 + 0.5) / float(plain.width),
                                        float(noise.y + noise.h / 2 + 0.5) / float(plain.height)));
  const double far = change(zoomed(0.0f, 0.0f));
  EXPECT_GT(far, 4 * atCentre) << "about the centre the photo stays; away from it the zoom streaks";
  // A centre off the photo is held to its edge: the same as the corner.
  EXPECT_EQ(zoomed(-3.0f, -1.0f).values, zoomed(0.0f, 0.0f).values);
}

TEST(EffectsBlur, ZeroChangesNoValueAndNaNIsRefused) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  for (int32_t kind : {0, 1, 3, 4}) recipe.effectsBlurs.push_back(BlurOf(kind, 0));
  Blur radial;
  radial.kind = 2;
  radial.quality = 50;
  recipe.effectsBlurs.push_back(radial);  // zoom 0
  EXPECT_EQ(Render(recipe).values, plain.values);
  recipe.effectsBlurs[4].zoom = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsBlur, TheSameBytesForAnyThreadsAndBands) {
  Blur motion = BlurOf(1, 30);
  motion.angle = 35;
  motion.smoothing = 70;
  Blur radial;
  radial.kind = 2;
  radial.zoom = 0.6f;
  radial.quality = 40;
  radial.smoothing = 80;
  radial.centerX = 0.3f;
  radial.centerY = 0.7f;
  Blur surface = BlurOf(3, 8);
  surface.threshold = 0.3f;
  for (const Blur& blur : {BlurOf(0, 20), motion, radial, surface, BlurOf(4, 7)}) {
    QVStackRecipe recipe = RecipeFor(Shared(Chart()));
    recipe.effectsBlurs.push_back(blur);
    SCOPED_TRACE(blur.kind);
    ExpectSameBytesForAnyThreadsAndBands(recipe);
  }
}

}  // namespace

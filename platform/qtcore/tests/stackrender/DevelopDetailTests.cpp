// Noise reduction and sharpening: the noisy grey calmed with its mean kept, an edge sharpened with
// flat areas left alone, and the same bytes whatever the band height (the halo).
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// Standard deviations of luminance and of the two opponent channels over a patch.
std::array<double, 3> Deviations(const Picture& p, const Patch& patch) {
  const int m = std::min(patch.w, patch.h) / 5;
  std::array<double, 3> sum{}, squares{};
  int n = 0;
  for (int y = patch.y + m; y < patch.y + patch.h - m; ++y)
    for (int x = patch.x + m; x < patch.x + patch.w - m; ++x, ++n) {
      const double* v = p.at(x, y);
      const double luma = 0.2880402 * v[0] + 0.7118741 * v[1] + 0.0000857 * v[2];
      const double values[3] = {luma, v[0] - luma, v[2] - luma};
      for (int c = 0; c < 3; ++c) sum[size_t(c)] += values[c], squares[size_t(c)] += values[c] * values[c];
    }
  std::array<double, 3> out{};
  for (int c = 0; c < 3; ++c) out[size_t(c)] = std::sqrt(squares[size_t(c)] / n - std::pow(sum[size_t(c)] / n, 2));
  return out;
}

// Both luminance filters ("2017" the bilateral, "2020" the guided one) calm the noisy grey,
// keep its mean and keep the step of the edge patch.
TEST(DevelopDetail, NoiseReductionCalmsNoiseAndKeepsTheMean) {
  const Fixture& chart = Chart();
  const Patch& noise = chart.patches["noise"];
  const Patch& edge = chart.patches["edge"];
  const Picture before = Render(RecipeFor(Shared(chart)));
  auto step = [&](const Picture& p) {
    const int y = edge.y + edge.h / 2, mid = edge.x + edge.w / 2;
    return p.at(mid + edge.w / 4, y)[1] - p.at(mid - edge.w / 4, y)[1];
  };
  std::array<Picture, 2> versions;
  for (int version : {0, 1}) {
    SCOPED_TRACE(version == 0 ? "2017" : "2020");
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.denoiseLuminance = 0.8f;
    recipe.denoiseChroma = 0.8f;
    recipe.denoiseVersion = version;
    const Picture after = Render(recipe);
    const auto a = Deviations(before, noise), b = Deviations(after, noise);
    for (int c = 0; c < 3; ++c) EXPECT_LE(b[size_t(c)], a[size_t(c)] * 2.0 / 3.0) << "channel " << c;
    const Stats sa = PatchStats(before, noise), sb = PatchStats(after, noise);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(sb.mean[size_t(c)], sa.mean[size_t(c)], 0.01 * sa.mean[size_t(c)]);
    EXPECT_NEAR(step(after), step(before), 0.02 * std::fabs(step(before)));
    versions[size_t(version)] = after;
  }
  // They are two filters, not one.
  double difference = 0;
  for (int y = noise.y; y < noise.y + noise.h; ++y)
    for (int x = noise.x; x < noise.x + noise.w; ++x)
      difference = std::max(difference, std::fabs(versions[0].at(x, y)[1] - versions[1].at(x, y)[1]));
  EXPECT_GT(difference, 1e-4);
}

TEST(DevelopDetail, SharpeningRaisesTheOvershootAndLeavesFlatAreas) {
  const Fixture& chart = Chart();
  const Patch& edge = chart.patches["edge"];
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.sharpness = 1.0f;
  const Picture sharp = Render(recipe);
  // Along the middle row: the brightest and darkest values near the step against the flat sides.
  auto overshoot = [&](const Picture& p) {
    const int y = edge.y + edge.h / 2, mid = edge.x + edge.w / 2;
    const double high = p.at(mid + edge.w / 4, y)[1], low = p.at(mid - edge.w / 4, y)[1];
    double top = 0, bottom = 1;
    for (int x = mid - 4; x < mid + 4; ++x)
      top = std::max(top, p.at(x, y)[1]), bottom = std::min(bottom, p.at(x, y)[1]);
    return (top - high) + (low - bottom);
  };
  EXPECT_GT(overshoot(sharp), overshoot(plain) + 0.01);
  for (const char* name : {"grey18", "grey40", "grey05"}) {
    const Stats a = PatchStats(plain, chart.patches[name]), b = PatchStats(sharp, chart.patches[name]);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(b.mean[size_t(c)], a.mean[size_t(c)], 0.005 * a.mean[size_t(c)]) << name;
  }
}

// The Alt previews: every pixel one grey; luminance keeps a grey patch's level, the chroma mask is
// dark on greys and bright on a saturated patch, the edge mask is black on flat patches and white on
// the edge's step at the highest threshold.
TEST(DevelopDetail, ThePreviewsShowLuminanceChromaOrTheEdgeMask) {
  using Preview = QVStackRecipe::DetailPreview;
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  auto preview = [&](Preview which) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.detailPreview = which;
    recipe.masking = 1.0f;
    const Picture p = Render(recipe);
    for (size_t i = 0; i < p.values.size(); i += 3) {
      EXPECT_EQ(p.values[i], p.values[i + 1]);
      EXPECT_EQ(p.values[i], p.values[i + 2]);
    }
    return p;
  };
  const Patch& grey = chart.patches["grey40"];
  const Patch& edge = chart.patches["edge"];
  const Picture luminance = preview(Preview::kLuminance);
  EXPECT_NEAR(PatchStats(luminance, grey).mean[0], PatchStats(plain, grey).mean[1],
              0.02 * PatchStats(plain, grey).mean[1]);
  const Picture chroma = preview(Preview::kChroma);
  EXPECT_LT(PatchStats(chroma, grey).mean[0], 0.02);
  double saturated = 0;
  for (const Patch& patch : chart.patches) saturated = std::max(saturated, PatchStats(chroma, patch).mean[0]);
  EXPECT_GT(saturated, 0.2);
  const Picture mask = preview(Preview::kEdges);
  EXPECT_EQ(PatchStats(mask, grey).mean[0], 0.0);
  const int y = edge.y + edge.h / 2, mid = edge.x + edge.w / 2;
  double step = 0;
  for (int x = mid - 3; x <= mid + 3; ++x) step = std::max(step, mask.at(x, y)[0]);
  EXPECT_EQ(step, 1.0);
}

TEST(DevelopDetail, BandsAndThreadsNeverShow) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.denoiseLuminance = 0.6f;
  recipe.denoiseChroma = 0.7f;
  recipe.sharpness = 0.8f;
  recipe.masking = 0.3f;
  // One thread in small bands against eight in large ones, for each luminance filter.
  QVStackRenderOptions small, large;
  small.threads = 1;
  small.bandHeight = 16;
  large.threads = 8;
  large.bandHeight = 256;
  for (int version : {0, 1}) {
    recipe.denoiseVersion = version;
    EXPECT_EQ(Render(recipe, small).values, Render(recipe, large).values) << (version == 0 ? "2017" : "2020");
  }
}

// The AI noise reduction and deblur take the place of the develop's own details: with only their
// noise reduction on, the classic settings change nothing; each model calms the noisy grey the
// more the higher Luminance, "Original" and "High Detail" are the two luminance filters, Enhance
// Detail keeps more of the noise, and the deblur raises the edge's overshoot.
TEST(DevelopDetail, TheAIDetailsReplaceTheDevelopsOwnByTheirAmounts) {
  const Fixture& chart = Chart();
  const Patch& noise = chart.patches["noise"];
  const Patch& edge = chart.patches["edge"];
  auto ai = [&](bool original, float luminance, float detail, float deblur) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.aiDetail.on = true;
    recipe.aiDetail.original = original;
    recipe.aiDetail.luminance = luminance;
    recipe.aiDetail.detail = detail;
    recipe.aiDetail.color = 1.0f;
    recipe.aiDetail.deblur = deblur;
    return recipe;
  };
  const double plain = Deviations(Render(RecipeFor(Shared(chart))), noise)[0];
  // The classic details under the AI ones change nothing.
  QVStackRecipe classicUnder = ai(false, 0.5f, 0.5f, 0.0f);
  classicUnder.sharpness = 0.9f;
  classicUnder.denoiseLuminance = 0.9f;
  classicUnder.denoiseVersion = 0;
  EXPECT_EQ(Render(classicUnder).values, Render(ai(false, 0.5f, 0.5f, 0.0f)).values);
  for (bool original : {false, true}) {
    SCOPED_TRACE(original ? "Original" : "High Detail");
    double last = plain;
    for (float luminance : {0.3f, 0.6f, 1.0f}) {
      const double spread = Deviations(Render(ai(original, luminance, 0.0f, 0.0f)), noise)[0];
      EXPECT_LT(spread, last * 0.95) << "luminance " << luminance;
      last = spread;
    }
    EXPECT_GT(Deviations(Render(ai(original, 1.0f, 1.0f, 0.0f)), noise)[0], last * 1.05) << "enhance detail";
  }
  const Picture guided = Render(ai(false, 1.0f, 0.0f, 0.0f)), bilateral = Render(ai(true, 1.0f, 0.0f, 0.0f));
  EXPECT_NE(guided.values, bilateral.values);
  // The deblur: a higher overshoot at the edge.
  const int y = edge.y + edge.h / 2, mid = edge.x + edge.w / 2;
  auto top = [&](const Picture& p) {
    double t = 0;
    for (int x = mid - 4; x < mid + 4; ++x) t = std::max(t, p.at(x, y)[1]);
    return t;
  };
  EXPECT_GT(top(Render(ai(false, 0.0f, 0.0f, 1.0f))), top(Render(ai(false, 0.0f, 0.0f, 0.0f))) + 0.005);
  ExpectSameBytesForAnyThreadsAndBands(ai(true, 0.7f, 0.4f, 0.6f));
}

}  // namespace

// The effects' sharpening and noise reduction: the same filters once more over the developed
// photo. Alone each is the develop's of that amount (the same bytes); over the develop's details
// the mask sharpens further; none renders as without it; bands and threads never show.
TEST(DevelopDetail, TheEffectsSharpeningIsAFurtherMaskOverTheDetails) {
  const Fixture& chart = Chart();
  const Patch& edge = chart.patches["edge"];
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe develop = RecipeFor(Shared(chart)), effects = RecipeFor(Shared(chart));
  develop.sharpness = 0.6f;
  develop.masking = 0.2f;
  effects.effectsSharpen = 0.6f;
  effects.effectsSharpenThreshold = 0.2f;
  EXPECT_EQ(Render(effects).values, Render(develop).values);
  QVStackRecipe both = develop;
  both.effectsSharpen = 0.6f;
  const Picture once = Render(develop), twice = Render(both);
  const int y = edge.y + edge.h / 2, mid = edge.x + edge.w / 2;
  double onceTop = 0, twiceTop = 0;
  for (int x = mid - 4; x < mid + 4; ++x)
    onceTop = std::max(onceTop, once.at(x, y)[1]), twiceTop = std::max(twiceTop, twice.at(x, y)[1]);
  EXPECT_GT(twiceTop, onceTop + 0.005) << "a second mask raises the overshoot";
  for (const char* name : {"grey18", "grey40"}) {
    const Stats a = PatchStats(plain, chart.patches[name]), b = PatchStats(twice, chart.patches[name]);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(b.mean[size_t(c)], a.mean[size_t(c)], 0.005 * a.mean[size_t(c)]) << name;
  }
  QVStackRecipe none = RecipeFor(Shared(chart));
  none.effectsSharpenThreshold = 0.7f;
  EXPECT_EQ(Render(none).values, plain.values);
  ExpectSameBytesForAnyThreadsAndBands(effects);
  // The effects' noise reduction alone is the develop's at the middle radii with the newer filter.
  QVStackRecipe developNoise = RecipeFor(Shared(chart)), effectsNoise = RecipeFor(Shared(chart));
  developNoise.denoiseLuminance = effectsNoise.effectsDenoiseLuminance = 0.7f;
  developNoise.denoiseChroma = effectsNoise.effectsDenoiseChroma = 0.6f;
  developNoise.denoiseLumaRadius = developNoise.denoiseChromaRadius = 0.5f;
  developNoise.denoiseVersion = 1;
  EXPECT_EQ(Render(effectsNoise).values, Render(developNoise).values);
  both.effectsDenoiseLuminance = 0.4f;
  both.denoiseLuminance = 0.5f;
  both.denoiseChroma = 0.5f;
  ExpectSameBytesForAnyThreadsAndBands(both);
}

namespace {
// A linear ProPhoto colour as display-encoded sRGB 0..1, as a picked colour is stored.
std::array<float, 3> PickedSRGB(const std::array<double, 3>& pro) {
  const std::array<double, 3> linear = SRGBOf(pro);
  std::array<float, 3> out{};
  for (int c = 0; c < 3; ++c) {
    const double v = std::clamp(linear[size_t(c)], 0.0, 1.0);
    out[size_t(c)] = float(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
  }
  return out;
}
}  // namespace

// The effects' noise reduction limited to a custom colour range: picked on the noisy grey it
// calms that grey as the whole pass does; picked far from it (a pure blue) it leaves the grey as
// it was; the same bytes for any band. Its luminance view shows one grey per pixel.
TEST(DevelopDetail, TheEffectsNoiseReductionKeepsToItsColourRange) {
  const Fixture& chart = Chart();
  const Patch& noise = chart.patches["noise"];
  const Picture before = Render(RecipeFor(Shared(chart)));
  const Stats grey = PatchStats(before, noise);
  QVStackRecipe whole = RecipeFor(Shared(chart));
  whole.effectsDenoiseLuminance = 0.8f;
  whole.effectsDenoiseChroma = 0.8f;
  whole.effectsDenoiseRanges.push_back({1.6f, {}});
  const Picture all = Render(whole);
  const auto a = Deviations(before, noise), b = Deviations(all, noise);
  EXPECT_LE(b[0], a[0] * 2.0 / 3.0) << "the whole pass calms the grey";
  const struct {
    const char* name;
    std::array<float, 3> picked;
    bool calms;
  } rows[] = {{"the grey itself", PickedSRGB(grey.mean), true}, {"a pure blue", {0.0f, 0.0f, 1.0f}, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QVStackRecipe ranged = whole;
    ranged.effectsDenoiseRanges[0].blending.applyType = 13;
    ranged.effectsDenoiseRanges[0].blending.applyColor = row.picked;
    const Picture limited = Render(ranged);
    const auto c = Deviations(limited, noise);
    if (row.calms)
      EXPECT_LE(c[0], a[0] * 2.0 / 3.0);
    else
      EXPECT_NEAR(c[0], a[0], 0.02 * a[0]) << "outside its range the grey keeps its noise";
    ExpectSameBytesForAnyThreadsAndBands(ranged);
  }
  QVStackRecipe viewed = whole;
  viewed.effectsDenoisePreview = QVStackRecipe::DetailPreview::kLuminance;
  const Picture luma = Render(viewed);
  int coloured = 0;
  for (int y = 0; y < luma.height; ++y)
    for (int x = 0; x < luma.width; ++x)
      coloured += luma.at(x, y)[0] != luma.at(x, y)[1] || luma.at(x, y)[1] != luma.at(x, y)[2];
  EXPECT_EQ(coloured, 0);
  viewed.effectsDenoisePreview = QVStackRecipe::DetailPreview::kEdges;
  EXPECT_NE(Render(viewed).values, luma.values) << "the edges view is another picture";
}

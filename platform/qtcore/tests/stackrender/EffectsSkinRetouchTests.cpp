// The effects' skin retouching: the mask follows the picked colour and its range (a black pixel or
// skin colour masks nothing, never a NaN), the smoothing evens noisy skin but not the other colours
// beside it, the mask view shows the skin, and the bytes do not depend on threads or bands.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "QVStackSkinRetouch.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

QVStackSkinRetouchPlan SkinPlanFor(const std::array<float, 3>& skin, float range, float smoothing) {
  QVStackSkinRetouchPlan plan = stackskinretouch::MakePlan({0.5f, 0.5f, 0.5f}, range, smoothing, 0, 0, 0, false, 2);
  plan.skin = skin;
  return plan;
}

TEST(EffectsSkinRetouch, TheMaskFollowsTheSkinColourAndItsRange) {
  const std::array<float, 3> skin{0.5f, 0.3f, 0.2f};
  const struct {
    std::array<float, 3> px;
    float range;
    double least, most;
  } rows[] = {
      {{0.5f, 0.3f, 0.2f}, 1.0f, 1.0, 1.0},       // the colour itself, at any brightness
      {{0.05f, 0.03f, 0.02f}, 1.0f, 1.0, 1.0},
      {{0.55f, 0.3f, 0.2f}, 1.0f, 0.6, 0.99},     // a little redder: still skin
      {{0.55f, 0.3f, 0.2f}, 0.0f, 0.0, 0.0},      // but not with the narrowest range
      {{0.05f, 0.1f, 0.5f}, 2.0f, 0.0, 0.0},      // blue is never skin
      {{0.3f, 0.3f, 0.3f}, 1.0f, 0.0, 0.0},       // nor a grey
      {{0.0f, 0.0f, 0.0f}, 2.0f, 0.0, 0.0},       // nor black
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.px[0] << "," << r.px[1] << "," << r.px[2] << " range " << r.range);
    const float m = stackskinretouch::Mask(SkinPlanFor(skin, r.range, 1.0f), r.px.data());
    EXPECT_GE(m, r.least);
    EXPECT_LE(m, r.most);
  }
  // A black skin colour centres the range on the greys, with no division by zero.
  const QVStackSkinRetouchPlan black = stackskinretouch::MakePlan({0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, 0, 0, 0, false, 2);
  const float grey[3] = {0.3f, 0.3f, 0.3f};
  EXPECT_FLOAT_EQ(stackskinretouch::Mask(black, grey), 1.0f);
  const QVStackSkinRetouchPlan nan = stackskinretouch::MakePlan({std::nanf(""), 0.5f, 0.5f}, std::nanf(""),
                                                                std::nanf(""), 0, 0, 0, false, 2);
  EXPECT_TRUE(std::isfinite(stackskinretouch::Mask(nan, grey)));
  EXPECT_FALSE(nan.active()) << "a NaN smoothing is none";
}

// Left half noisy skin, right half noisy blue, a checker of +-0.03 over both.
std::vector<float> SkinNoisyHalves(int32_t width, int32_t height) {
  std::vector<float> rows(size_t(width) * size_t(height) * 3);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const float base[2][3] = {{0.5f, 0.3f, 0.2f}, {0.05f, 0.1f, 0.5f}};
      const float n = ((x + y) % 2 ? 0.03f : -0.03f);
      float* px = &rows[(size_t(y) * size_t(width) + size_t(x)) * 3];
      for (size_t c = 0; c < 3; ++c) px[c] = base[x < width / 2 ? 0 : 1][c] + n;
    }
  return rows;
}

// The darkest and the brightest red of the columns [x0, x1).
std::pair<float, float> SkinRedRange(const std::vector<float>& rows, int32_t width, int32_t x0, int32_t x1,
                                     int32_t height) {
  float lo = 1e9f, hi = -1e9f;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      const float v = rows[(size_t(y) * size_t(width) + size_t(x)) * 3];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  return {lo, hi};
}

TEST(EffectsSkinRetouch, SmoothingEvensTheSkinAndLeavesTheRestAsItWas) {
  constexpr int32_t kWidth = 24, kHeight = 12;
  const std::vector<float> before = SkinNoisyHalves(kWidth, kHeight);
  const auto [lo, hi] = SkinRedRange(before, kWidth, 0, 6, kHeight);
  ASSERT_NEAR(hi - lo, 0.06f, 1e-6f);
  const struct {
    float smoothing, blemishes, shine;
    float darkLeast, brightLeast;  // how far the skin's darkest red rises and its brightest falls, at least
    bool darkStays, brightStays;
  } rows[] = {{1.0f, 0.0f, 0.0f, 0.01f, 0.01f, false, false},   // both move in, edges guarded
              {0.0f, 1.0f, 0.0f, 0.02f, 0.0f, false, true},     // the spots lifted
              {0.0f, 0.0f, 1.0f, 0.0f, 0.02f, true, false}};    // the shine taken down
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.smoothing << " " << r.blemishes << " " << r.shine);
    QVStackSkinRetouchPlan plan = stackskinretouch::MakePlan({0.5f, 0.5f, 0.5f}, 1.0f, r.smoothing, r.blemishes,
                                                             r.shine, 0, false, 2);
    plan.skin = {0.5f, 0.3f, 0.2f};
    std::vector<float> after = before;
    stackskinretouch::Apply(plan, kWidth, 0, kHeight, after.data());
    const auto [alo, ahi] = SkinRedRange(after, kWidth, 0, 6, kHeight);
    EXPECT_GE(alo - lo, r.darkLeast);
    EXPECT_GE(hi - ahi, r.brightLeast);
    if (r.darkStays) EXPECT_FLOAT_EQ(alo, lo);
    if (r.brightStays) EXPECT_FLOAT_EQ(ahi, hi);
    for (size_t i = 0; i < after.size(); ++i)
      if ((i / 3) % size_t(kWidth) >= size_t(kWidth / 2)) ASSERT_EQ(after[i], before[i]) << "blue pixel " << i / 3;
  }
}

TEST(EffectsSkinRetouch, TheMaskViewShowsTheSkin) {
  const Fixture& chart = Chart();
  const Stats skin = PatchStats(Render(RecipeFor(Shared(chart))), chart.patches["skin"]);
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  QVStackRecipe::EffectsSkinRetouch view;
  view.skinColour = {float(skin.mean[0]), float(skin.mean[1]), float(skin.mean[2])};
  view.showSkin = true;
  recipe.effectsSkinRetouches.push_back(view);
  const Picture p = Render(recipe);
  EXPECT_GT(PatchStats(p, chart.patches["skin"]).mean[1], 0.6);
  for (const char* other : {"green", "grey40"}) EXPECT_LT(PatchStats(p, chart.patches[other]).mean[1], 0.05) << other;
  recipe.effectsSkinRetouches[0].range = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsSkinRetouch, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  QVStackRecipe::EffectsSkinRetouch skin;
  skin.range = 2.0f;
  skin.smoothing = 1.0f;
  skin.blemishes = 0.5f;
  skin.shine = 0.5f;
  skin.evenness = 0.8f;
  recipe.effectsSkinRetouches.push_back(skin);
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

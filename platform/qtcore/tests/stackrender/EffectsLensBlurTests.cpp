// The effects' lens blur: the aperture's rows for round and straight blades, a flat field left
// flat, a highlight spread into the aperture brighter the more it blooms, the tone's brightness
// and contrast, the grain, and the same bytes for any thread count and band height.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "QVStackLensBlur.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

TEST(EffectsLensBlur, TheApertureIsRoundOrItsBladesStraight) {
  constexpr int32_t kRadius = 10;
  std::vector<int32_t> spans(2 * (2 * kRadius + 1));
  // Round (curvature 1): each row as wide as the circle there.
  stacklensblur::ApertureRows(kRadius, 9, 1.0f, spans.data());
  for (int32_t dy = -kRadius; dy <= kRadius; ++dy) {
    const int32_t half = int32_t(std::floor(std::sqrt(double(kRadius * kRadius - dy * dy)) + 1e-9));
    EXPECT_EQ(spans[size_t(2 * (dy + kRadius))], -half) << dy;
    EXPECT_EQ(spans[size_t(2 * (dy + kRadius) + 1)], half) << dy;
  }
  // Four straight blades: a diamond, its corners left, right, up and down.
  stacklensblur::ApertureRows(kRadius, 4, -1.0f, spans.data());
  for (int32_t dy = -kRadius; dy <= kRadius; ++dy) {
    EXPECT_EQ(spans[size_t(2 * (dy + kRadius))], -(kRadius - std::abs(dy))) << dy;
    EXPECT_EQ(spans[size_t(2 * (dy + kRadius) + 1)], kRadius - std::abs(dy)) << dy;
  }
}

// A dark field 64 x 48 with one bright pixel at (32, 24), blurred at radius 8.
std::vector<float> PointField(float dark, float bright) {
  std::vector<float> rows(64 * 48 * 3, dark);
  for (int k = 0; k < 3; ++k) rows[(24 * 64 + 32) * 3 + size_t(k)] = bright;
  return rows;
}
float At(const std::vector<float>& rows, int x, int y) { return rows[(size_t(y) * 64 + size_t(x)) * 3 + 1]; }

TEST(EffectsLensBlur, AFlatFieldStaysAndAHighlightFillsTheApertureByItsBlooming) {
  QVStackLensBlurPlan plan;
  plan.radius = 8;
  plan.curvature = 1.0f;  // round
  plan.blooming = 5;
  plan.quality = 0.6f;
  std::vector<float> flat(64 * 48 * 3, 0.3f);
  stacklensblur::Apply(plan, 64, 0, 48, flat.data());
  for (float v : flat) ASSERT_NEAR(v, 0.3f, 1e-5f);
  // The highlight's disc: 6 pixels from it (inside the radius) lit, 11 pixels off dark.
  const struct {
    float blooming;
    float least, most;  // the lit pixel's level
  } rows[] = {{0.0f, 0.05f, 0.08f}, {1.0f, 0.15f, 0.5f}, {5.0f, 0.35f, 0.6f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.blooming);
    plan.blooming = row.blooming;
    plan.quality = 0;
    std::vector<float> field = PointField(0.05f, 1.0f);
    stacklensblur::Apply(plan, 64, 0, 48, field.data());
    EXPECT_GT(At(field, 38, 24), row.least);
    EXPECT_LT(At(field, 38, 24), row.most);
    EXPECT_NEAR(At(field, 32, 30), At(field, 38, 24), 1e-3) << "as lit below as beside: round";
    EXPECT_NEAR(At(field, 43, 24), 0.05f, 1e-6) << "beyond the aperture";
  }
}

TEST(EffectsLensBlur, BrightnessContrastAndGrainAct) {
  QVStackLensBlurPlan plan;
  plan.brightness = 1.0f;
  std::vector<float> flat(64 * 48 * 3, 0.1f);
  stacklensblur::Apply(plan, 64, 0, 48, flat.data());
  EXPECT_NEAR(flat[0], 0.2f, 1e-6f) << "a stop brighter";
  plan.brightness = 0;
  plan.contrast = 1.0f;
  std::vector<float> two = {0.09f, 0.09f, 0.09f, 0.36f, 0.36f, 0.36f};
  stacklensblur::Apply(plan, 2, 0, 1, two.data());
  EXPECT_NEAR(two[0], 0.18f * std::pow(0.5f, 1.5f), 1e-6f);
  EXPECT_NEAR(two[3], 0.18f * std::pow(2.0f, 1.5f), 1e-6f);
  plan.contrast = 0;
  plan.grain = 1.0f;
  std::vector<float> grainy(64 * 48 * 3, 0.25f);
  stacklensblur::Apply(plan, 64, 0, 48, grainy.data());
  double sum = 0, spread = 0;
  for (float v : grainy) sum += v, spread += (v - 0.25) * (v - 0.25);
  EXPECT_NEAR(sum / double(grainy.size()), 0.25, 0.005);
  EXPECT_GT(std::sqrt(spread / double(grainy.size())), 0.01);
}

TEST(EffectsLensBlur, TheSameBytesForAnyThreadsAndBandsAndAFaultyValueIsRefused) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsLensBlurs.push_back({6, 6, -0.5f, 0.4f, 2.0f, 0.2f, 0.3f, 0.5f});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsLensBlurs[0].blooming = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

}  // namespace

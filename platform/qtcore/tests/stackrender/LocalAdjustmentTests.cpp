// Local adjustment layers in the render: at rest they leave the bytes alone; exposure +1 doubles
// linear light where the mask holds and leaves the rest byte-identical; the opacity mixes half
// way; paint puts its colour (solid), or its colour at the pixel's luminance (replace); values
// that are not finite are refused.
#include <array>
#include <cmath>
#include <limits>

#include "QVStackColour.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// Display-encoded sRGB of a linear ProPhoto colour.
std::array<float, 3> SRGBOf(const std::array<double, 3>& prophoto) {
  stackcolour::Mat3 toSRGB{};
  QVLumoraMatrix3Invert(stackcolour::kSRGBToXYZ, &toSRGB);
  const stackcolour::Vec3 xyz =
      stackcolour::Apply(stackcolour::Bradford(stackcolour::kD50, stackcolour::kD65),
                         stackcolour::Apply(stackcolour::kProPhotoToXYZ, {prophoto[0], prophoto[1], prophoto[2]}));
  const stackcolour::Vec3 linear = stackcolour::Apply(toSRGB, xyz);
  std::array<float, 3> out{};
  for (size_t c = 0; c < 3; ++c) {
    const double v = std::clamp(linear[c], 0.0, 1.0);
    out[c] = float(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
  }
  return out;
}

// Whether every value of a patch's rectangle is the same in both renders.
bool SameInPatch(const Picture& a, const Picture& b, const Patch& p) {
  for (int y = p.y; y < p.y + p.h; ++y)
    for (int x = p.x; x < p.x + p.w; ++x)
      for (int c = 0; c < 3; ++c)
        if (a.at(x, y)[c] != b.at(x, y)[c]) return false;
  return true;
}

TEST(LocalAdjustment, AtRestTheBytesAreThoseWithoutIt) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.locals.push_back({});
  recipe.locals.back().mask.settings.density = 0.5f;  // a mask alone changes nothing either
  EXPECT_EQ(Render(recipe).values, plain.values);
}

TEST(LocalAdjustment, ExposureDoublesLinearLightWhereTheMaskHoldsOnly) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  QVStackRecipe::Local local;
  local.exposure = 1.0f;
  recipe.locals.push_back(local);
  const Picture whole = Render(recipe);
  for (const char* name : {"grey18", "red", "green", "blue"}) {
    const Stats a = PatchStats(plain, chart.patches[name]), b = PatchStats(whole, chart.patches[name]);
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(b.mean[c], 2.0 * a.mean[c], 1e-5 + 1e-5 * a.mean[c]) << name;
  }
  // The mask's colour range picks the red patch: red doubles, the far colours keep their bytes.
  recipe.locals.back().mask.colour = true;
  recipe.locals.back().mask.colourSRGB = SRGBOf(PatchStats(plain, chart.patches["red"]).mean);
  recipe.locals.back().mask.tolerance = 20;
  const Picture masked = Render(recipe);
  const Stats a = PatchStats(plain, chart.patches["red"]), b = PatchStats(masked, chart.patches["red"]);
  EXPECT_NEAR(b.luma() / a.luma(), 2.0, 0.02) << "inside the mask";
  for (const char* name : {"grey18", "green", "blue", "cyan", "grey70"})
    EXPECT_TRUE(SameInPatch(plain, masked, chart.patches[name])) << name << " lies outside the mask";
}

TEST(LocalAdjustment, OpacityAndPaintModes) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  const Patch& grey = chart.patches["grey40"];
  const double before = PatchStats(plain, grey).luma();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  QVStackRecipe::Local local;
  local.exposure = 1.0f;
  local.opacity = 0.5f;
  recipe.locals.push_back(local);
  EXPECT_NEAR(PatchStats(Render(recipe), grey).luma() / before, 1.5, 1e-3) << "half way to the doubled light";

  // Solid paint: pure sRGB red everywhere, whatever lay under it.
  local = QVStackRecipe::Local();
  local.paint = true;
  local.paintSRGB = {1.0f, 0.0f, 0.0f};
  recipe.locals = {local};
  const Picture solid = Render(recipe);
  const Stats onGrey = PatchStats(solid, grey), onGreen = PatchStats(solid, chart.patches["green"]);
  for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(onGrey.mean[c], onGreen.mean[c], 1e-6);
  const std::array<float, 3> shown = SRGBOf(onGrey.mean);
  EXPECT_NEAR(shown[0], 1.0, 0.01);
  EXPECT_NEAR(shown[1], 0.0, 0.01);
  // Replace: the colour at the pixel's own luminance.
  recipe.locals.back().paintMode = 1;
  const Stats replaced = PatchStats(Render(recipe), grey);
  EXPECT_NEAR(replaced.luma(), before, 1e-4 + 1e-3 * before);
  EXPECT_GT(replaced.mean[0], 2.0 * replaced.mean[1]) << "red now";
}

TEST(LocalAdjustment, ValuesThatAreNotFiniteAreRefused) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  QVStackRecipe::Local local;
  local.tint = std::numeric_limits<float>::quiet_NaN();
  recipe.locals.push_back(local);
  EXPECT_NE(recipe.validate(), 0);
}

}  // namespace

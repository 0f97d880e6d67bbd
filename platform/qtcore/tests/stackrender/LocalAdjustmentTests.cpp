// Local adjustment layers in the render: at rest they leave the bytes alone; exposure +1 doubles
// linear light where the mask holds and leaves the rest byte-identical; the opacity mixes half
// way; paint puts its colour (solid), or its colour at the pixel's luminance (replace); structure,
// haze and noise act where the mask holds only, the same bytes for any band; values that are not
// finite are refused.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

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

// A veiled photo of two textures, red on the left and blue on the right, under a white sky: each
// pixel's colour times its own random brightness (0.7..1.3), all blended with a light grey veil
// (16-bit sRGB).
QVRef<QVStackSource> RedAndBlueTextures() {
  const int w = 240, h = 160, sky = 24;
  std::vector<uint16_t> pixels(size_t(w) * h * 3);
  uint32_t state = 12345u;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 24);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double red[3] = {0.7, 0.05, 0.03}, blue[3] = {0.03, 0.08, 0.7}, white[3] = {1, 1, 1};
      const double* colour = y < sky ? white : (x < w / 2 ? red : blue);
      const double t = y < sky ? 1.0 : 0.7 + 0.6 * next();
      for (int c = 0; c < 3; ++c) {
        const double hazy = 0.75 * std::min(1.0, t * colour[c]) + 0.25 * 0.8;
        const double encoded = hazy <= 0.0031308 ? 12.92 * hazy : 1.055 * std::pow(hazy, 1 / 2.4) - 0.055;
        pixels[(size_t(y) * w + size_t(x)) * 3 + size_t(c)] = uint16_t(std::lround(encoded * 65535));
      }
    }
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateMemory({0, 0, w, h}, 16, 3, kQVColorSpaceRGB, 0, pixels.data(), &image), 0);
  QVStackSource* made = nullptr;
  EXPECT_EQ(QVStackSource::createFromImage(image, nullptr, made), 0);
  QVImageRelease(image);
  return QVRef<QVStackSource>(made);
}

TEST(LocalAdjustment, StructureHazeAndNoiseActInsideTheMaskOnly) {
  const QVRef<QVStackSource> source = RedAndBlueTextures();
  const Patch inside{12, 40, 96, 110, {}}, outside{120, 24, 120, 136, {}};
  const Picture plain = Render(RecipeFor(source));
  const Stats before = PatchStats(plain, inside, 1.0, 0);
  // The mask's colour range picks the red texture; the blue one and the sky lie far outside it.
  QVStackRecipe::Local local;
  local.mask.colour = true;
  local.mask.colourSRGB = SRGBOf(before.mean);
  local.mask.tolerance = 40;
  auto deviation = [](const Stats& s) { return s.deviation[0] + s.deviation[1] + s.deviation[2]; };
  struct Case {
    const char* name;
    float structure, dehaze, noise;
    double deviationRatioMin, deviationRatioMax;  // of the red texture, after over before
    double lumaRatioMin, lumaRatioMax;
  };
  const Case cases[] = {
      {"structure +100", 1, 0, 0, 1.15, 10, 0.9, 1.1},
      {"structure -100", -1, 0, 0, 0, 0.9, 0.9, 1.1},
      {"haze +100", 0, 1, 0, 1.1, 10, 0, 0.9},  // the veil lifted: darker, more contrast
      {"haze -100", 0, -1, 0, 0, 0.9, 1.05, 10},
      {"noise -100", 0, 0, -1, 0, 0.7, 0.95, 1.05},  // the texture is noise to the filter
      {"noise +100", 0, 0, 1, 1.5, 10, 0.9, 1.1},    // grain added
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVStackRecipe recipe = RecipeFor(source);
    local.structure = c.structure, local.dehaze = c.dehaze, local.noise = c.noise;
    recipe.locals = {local};
    const Picture moved = Render(recipe);
    const Stats after = PatchStats(moved, inside, 1.0, 0);
    const double d = deviation(after) / deviation(before), l = after.luma() / before.luma();
    EXPECT_GE(d, c.deviationRatioMin);
    EXPECT_LE(d, c.deviationRatioMax);
    EXPECT_GE(l, c.lumaRatioMin);
    EXPECT_LE(l, c.lumaRatioMax);
    EXPECT_TRUE(SameInPatch(plain, moved, outside)) << "the blue texture lies outside the mask";
    // At no opacity nothing changes anywhere.
    recipe.locals.back().opacity = 0.0f;
    EXPECT_EQ(Render(recipe).values, plain.values);
  }
  // Solid paint covers whatever they would change: the bytes of the paint alone.
  QVStackRecipe painted = RecipeFor(source);
  local.structure = 1.0f, local.dehaze = 1.0f, local.noise = 1.0f;
  local.paint = true;
  local.paintSRGB = {0.2f, 0.6f, 0.3f};
  painted.locals = {local};
  const Picture withMoves = Render(painted);
  painted.locals[0].structure = painted.locals[0].dehaze = painted.locals[0].noise = 0.0f;
  EXPECT_EQ(withMoves.values, Render(painted).values);
  EXPECT_FALSE(SameInPatch(plain, withMoves, inside)) << "painted";
}

TEST(LocalAdjustment, NeighbourhoodMovesGiveTheSameBytesForAnyBand) {
  QVStackRecipe recipe = RecipeFor(RedAndBlueTextures());
  QVStackRecipe::Local local;
  local.exposure = 0.5f;
  local.structure = 0.8f;
  local.dehaze = 0.5f;
  local.noise = -0.6f;
  local.opacity = 0.7f;
  recipe.locals = {local, local};
  recipe.locals.back().noise = 0.5f;
  recipe.structure = 0.5f;  // the develop's own structure after them
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

// Painted mask pixels: all of the adjustment on the photo's left half, none on its right, at a
// quarter of the photo's size (the mask is read bilinearly). However the photo is framed, the
// right half keeps its bytes and the left half doubles its light.
TEST(LocalAdjustment, PaintedPixelsHoldWhereverThePhotoIsShown) {
  const Fixture& chart = Chart();
  auto pixels = std::make_shared<QVStackMaskPixels>();
  pixels->width = chart.width / 4;
  pixels->height = chart.height / 4;
  pixels->grey.assign(size_t(pixels->width) * size_t(pixels->height), 0);
  for (int y = 0; y < pixels->height; ++y)
    for (int x = 0; x < pixels->width / 2; ++x) pixels->grey[size_t(y) * size_t(pixels->width) + size_t(x)] = 255;
  const double half = chart.width / 2.0;
  struct Case {
    const char* name;
    _QVRectF crop;    // applied when not empty
    _QVRect region;   // the view region when not empty
    double leftEdge;  // the photo's x at the output's left edge
  } cases[] = {
      {"whole photo", {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
      {"cropped across the edge", {float(half - 100), 50, 200, 200}, {0, 0, 0, 0}, half - 100},
      {"cropped to the right half",
       {float(half + 10), 0, float(half - 10), float(chart.height)},
       {0, 0, 0, 0},
       half + 10},
      {"a view region across the edge", {0, 0, 0, 0}, {int(half) - 60, 100, 120, 80}, half - 60},
  };
  for (const Case& c : cases) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    if (c.crop.width > 0) recipe.crop = {true, 0.0f, c.crop};
    recipe.viewRegion = c.region;
    const Picture plain = Render(recipe);
    QVStackRecipe::Local local;
    local.exposure = 1.0f;
    local.pixels = pixels;
    recipe.locals.push_back(local);
    const Picture masked = Render(recipe);
    ASSERT_EQ(masked.values.size(), plain.values.size()) << c.name;
    double leftPlain = 0, leftMasked = 0;
    int rightChanged = 0, leftCount = 0;
    for (int y = 0; y < plain.height; ++y)
      for (int x = 0; x < plain.width; ++x) {
        const double at = c.leftEdge + x + 0.5;
        if (at > half + 8) {
          for (int k = 0; k < 3; ++k) rightChanged += plain.at(x, y)[k] != masked.at(x, y)[k];
        } else if (at < half - 8) {
          // Values that doubled could clip are left out.
          for (int k = 0; k < 3; ++k)
            if (plain.at(x, y)[k] < 0.45) ++leftCount, leftPlain += plain.at(x, y)[k], leftMasked += masked.at(x, y)[k];
        }
      }
    EXPECT_EQ(rightChanged, 0) << c.name << ": the unpainted half keeps its bytes";
    if (leftCount > 0) EXPECT_NEAR(leftMasked / leftPlain, 2.0, 0.02) << c.name << ": the painted half doubles";
  }
  // The mask's invert swaps the halves; its density lifts the unpainted half part of the way.
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  const Picture plain = Render(recipe);
  QVStackRecipe::Local local;
  local.exposure = 1.0f;
  local.pixels = pixels;
  local.mask.settings.invert = true;
  recipe.locals.push_back(local);
  const Picture inverted = Render(recipe);
  int leftChanged = 0, doubled = 0, counted = 0;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x)
      for (int k = 0; k < 3; ++k) {
        const double a = plain.at(x, y)[k], b = inverted.at(x, y)[k];
        if (x + 0.5 < half - 8) leftChanged += a != b;
        if (x + 0.5 > half + 8 && a > 0.01 && a < 0.45) ++counted, doubled += std::fabs(b / a - 2.0) < 0.02;
      }
  EXPECT_EQ(leftChanged, 0) << "inverted: the painted half keeps its bytes";
  EXPECT_GT(counted, 0);
  EXPECT_EQ(doubled, counted) << "inverted: the unpainted half doubles";
}

// The mask's feather softens painted pixels by a Gaussian of its radius in pixels of the photo:
// next to the painted edge the adjustment reaches past it, far from it the bytes are kept.
TEST(LocalAdjustment, TheFeatherSoftensPaintedPixels) {
  const Fixture& chart = Chart();
  auto pixels = std::make_shared<QVStackMaskPixels>();
  pixels->width = chart.width / 2;  // half the photo's size: the radius is scaled to it
  pixels->height = chart.height / 2;
  pixels->grey.assign(size_t(pixels->width) * size_t(pixels->height), 0);
  for (int y = 0; y < pixels->height; ++y)
    for (int x = 0; x < pixels->width / 2; ++x) pixels->grey[size_t(y) * size_t(pixels->width) + size_t(x)] = 255;
  const Picture plain = Render(RecipeFor(Shared(chart)));
  const int half = chart.width / 2;
  // The mean ratio to the plain render over a column band at x0..x0+4, values that cannot clip.
  auto ratio = [&](const Picture& p, int x0) {
    double a = 0, b = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = x0; x < x0 + 4; ++x)
        for (int k = 0; k < 3; ++k)
          if (plain.at(x, y)[k] > 0.01 && plain.at(x, y)[k] < 0.45) a += plain.at(x, y)[k], b += p.at(x, y)[k];
    return a > 0 ? b / a : 0.0;
  };
  const struct {
    float feather;
    double nearMin, nearMax;  // 12 pixels right of the painted edge
  } cases[] = {{0.0f, 1.0, 1.0}, {40.0f, 1.1, 1.6}};
  for (const auto& c : cases) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    QVStackRecipe::Local local;
    local.exposure = 1.0f;
    local.pixels = pixels;
    local.pixelsFeather = c.feather;
    recipe.locals.push_back(local);
    const Picture masked = Render(recipe);
    const double near = ratio(masked, half + 12);
    EXPECT_GE(near, c.nearMin - 1e-9) << c.feather;
    EXPECT_LE(near, c.nearMax + 1e-9) << c.feather;
    EXPECT_NEAR(ratio(masked, half + 240), 1.0, 1e-9) << c.feather << ": far right keeps its bytes";
    EXPECT_NEAR(ratio(masked, 20), 2.0, 0.02) << c.feather << ": far left doubles";
  }
}

// The on-screen views of a local adjustment's mask: grey shows the mask itself (white where the
// painted half takes the adjustment, black elsewhere); the overlay reddens the painted half only.
TEST(LocalAdjustment, TheViewsOfItsMask) {
  const Fixture& chart = Chart();
  auto pixels = std::make_shared<QVStackMaskPixels>();
  pixels->width = 2;
  pixels->height = 1;
  pixels->grey = {255, 0};
  const Picture plain = Render(RecipeFor(Shared(chart)));
  const Patch left{30, 150, 60, 60}, right{chart.width - 90, 150, 60, 60};
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  QVStackRecipe::Local local;
  local.pixels = pixels;  // at rest: only the view changes the render
  local.view = 1;
  recipe.locals.push_back(local);
  const Picture grey = Render(recipe);
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(PatchStats(grey, left).mean[c], 1.0, 1e-4);
    EXPECT_NEAR(PatchStats(grey, right).mean[c], 0.0, 1e-4);
  }
  recipe.locals.back().view = 2;
  const Picture overlay = Render(recipe);
  EXPECT_TRUE(SameInPatch(plain, overlay, right));
  const Stats reddened = PatchStats(overlay, left), was = PatchStats(plain, left);
  EXPECT_GT(reddened.mean[0] / reddened.mean[1], 1.5 * was.mean[0] / was.mean[1]);
  EXPECT_LT(reddened.mean[1], was.mean[1]);
  recipe.locals.back().view = 0;
  EXPECT_EQ(Render(recipe).values, plain.values) << "no view: the bytes at rest";
}

TEST(LocalAdjustment, ValuesThatAreNotFiniteAreRefused) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  QVStackRecipe::Local local;
  local.tint = std::numeric_limits<float>::quiet_NaN();
  recipe.locals.push_back(local);
  EXPECT_NE(recipe.validate(), 0);
  for (float QVStackRecipe::Local::*field :
       {&QVStackRecipe::Local::structure, &QVStackRecipe::Local::dehaze, &QVStackRecipe::Local::noise,
        &QVStackRecipe::Local::purityHighlights, &QVStackRecipe::Local::purityShadows}) {
    recipe.locals.back() = QVStackRecipe::Local();
    recipe.locals.back().*field = std::numeric_limits<float>::infinity();
    EXPECT_NE(recipe.validate(), 0);
  }
}

}  // namespace

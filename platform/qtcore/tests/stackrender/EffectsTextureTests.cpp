// The effects' textures and borders in the develop render: a texture at full opacity in the
// normal mode replaces the photo, its quarter turns and flips move it over the frame, the modes
// blend it as their formulas say, a border shows the photo where it is transparent and nothing
// outside itself, a flare screened over the photo lights it where its centre is placed and leaves
// the rest, a weather's fog whitens the side its position covers, a lens flare lights its light source's corner
// and its ghosts the corner across the camera centre and its tone fades, blooms and moves the
// vibrance of the whole frame, opacity 0 changes no value, the bytes do not depend on threads or bands; a
// texture's tone moves its picture's values as its formulas say; and a texture file is read into the develop's linear
// colour (its alpha kept), with what cannot be one refused; a border's Fit Image shows the whole
// photo smaller in a white mat, the map following it; a sun flare's sunshine lifts the photo and
// fades away from the flare.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "QVCoreFilterTexturizer.h"
#include "QVEffects.h"
#include "QVStackLensFlare.h"
#include "QVStackPlan.h"
#include "QVStackSunshine.h"
#include "QVStackTexture.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// A texture of side x side pixels of one linear value, or with its top-left quarter at bright and
// the rest at dark.
std::shared_ptr<const QVStackTexture> Texture(int side, float dark, float bright) {
  auto t = std::make_shared<QVStackTexture>();
  t->width = t->height = side;
  t->values.resize(size_t(side) * size_t(side) * 3);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      for (int c = 0; c < 3; ++c)
        t->values[(size_t(y) * size_t(side) + size_t(x)) * 3 + size_t(c)] =
            x < side / 2 && y < side / 2 ? bright : dark;
  return t;
}
std::shared_ptr<const QVStackTexture> Flat(float value) { return Texture(2, value, value); }

QVStackRecipe WithTexture(const QVStackRecipe::EffectsTexture& texture) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsTextures.push_back(texture);
  return recipe;
}

// The largest difference between two renders' values.
double MaxDifference(const Picture& a, const Picture& b) {
  double most = 0;
  for (size_t i = 0; i < a.values.size() && i < b.values.size(); ++i)
    most = std::max(most, std::abs(a.values[i] - b.values[i]));
  return most;
}

// The green value a tenth of the way in from a corner (0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left).
double Corner(const Picture& p, int corner) {
  const int x = corner == 1 || corner == 2 ? p.width * 9 / 10 : p.width / 10;
  const int y = corner >= 2 ? p.height * 9 / 10 : p.height / 10;
  return p.at(x, y)[1];
}

TEST(EffectsTexture, FullNormalReplacesThePhotoAndOpacityZeroChangesNothing) {
  const Picture plain = Render(RecipeFor(Shared(Chart())));
  const Picture flat = Render(WithTexture({Flat(0.2f), 0, 1.0f, 1.0f, 0, false, false}));
  ASSERT_EQ(flat.values.size(), plain.values.size());
  double lo = flat.values[1], hi = flat.values[1];
  for (size_t i = 1; i < flat.values.size(); i += 3)
    lo = std::min(lo, flat.values[i]), hi = std::max(hi, flat.values[i]);
  EXPECT_LT(hi - lo, 1e-3) << "the chart's patches are gone under the texture";
  EXPECT_EQ(Render(WithTexture({Flat(0.2f), 0, 0.0f, 1.0f, 0, false, false})).values, plain.values);
  EXPECT_EQ(Render(WithTexture({nullptr, 0, 1.0f, 1.0f, 0, false, false})).values, plain.values);
  // Half opacity lies between the photo and the texture.
  const Picture half = Render(WithTexture({Flat(0.2f), 0, 0.5f, 1.0f, 0, false, false}));
  const Patch white = Chart().patches["grey40"];
  const double p = PatchStats(plain, white).mean[1], h = PatchStats(half, white).mean[1],
               f = PatchStats(flat, white).mean[1];
  EXPECT_LT(std::min(p, f) + 0.02, h);
  EXPECT_LT(h, std::max(p, f) - 0.02);
}

TEST(EffectsTexture, TurnsAndFlipsMoveTheBrightQuarter) {
  struct Case {
    int rotation;
    bool flipH, flipV;
    int brightCorner;
  };
  const Case cases[] = {{0, false, false, 0}, {1, false, false, 1}, {2, false, false, 2},
                        {3, false, false, 3}, {4, false, false, 0}, {0, true, false, 1},
                        {0, false, true, 3},  {1, true, false, 2},  {0, true, true, 2}};
  for (const Case& c : cases) {
    const Picture p = Render(WithTexture({Texture(4, 0.05f, 0.8f), 0, 1.0f, 1.0f, c.rotation, c.flipH, c.flipV}));
    for (int corner = 0; corner < 4; ++corner) {
      if (corner == c.brightCorner)
        EXPECT_GT(Corner(p, corner), 0.5) << "rotation " << c.rotation << " flips " << c.flipH << c.flipV;
      else
        EXPECT_LT(Corner(p, corner), 0.4)
            << "rotation " << c.rotation << " flips " << c.flipH << c.flipV << " corner " << corner;
    }
  }
}

TEST(EffectsTexture, TheScaleRepeatsOrEnlargesAboutTheCentre) {
  // Read at ((u - 0.5) / scale + 0.5): the bright quarter (the picture's u, v < 0.5) lies over
  // the frame's points (u, v) where that falls in it, the picture repeated.
  struct Case {
    float scale;
    double u, v;
    bool bright;
  };
  const Case cases[] = {{0.5f, 0.375, 0.375, true}, {0.5f, 0.875, 0.875, true},  {0.5f, 0.875, 0.375, true},
                        {0.5f, 0.1, 0.1, false},    {0.5f, 0.625, 0.375, false}, {2.0f, 0.25, 0.25, true},
                        {2.0f, 0.05, 0.05, true},   {2.0f, 0.95, 0.05, false},   {2.0f, 0.7, 0.7, false}};
  for (const Case& c : cases) {
    const Picture p = Render(WithTexture({Texture(4, 0.05f, 0.8f), 0, 1.0f, c.scale, 0, false, false}));
    const double level = p.at(int(c.u * p.width), int(c.v * p.height))[1];
    if (c.bright)
      EXPECT_GT(level, 0.5) << "scale " << c.scale << " at " << c.u << ", " << c.v;
    else
      EXPECT_LT(level, 0.4) << "scale " << c.scale << " at " << c.u << ", " << c.v;
  }
  // A scale of 0 (a faulty stored bundle) is the smallest, 0.1.
  EXPECT_EQ(Render(WithTexture({Texture(4, 0.05f, 0.8f), 0, 1.0f, 0.0f, 0, false, false})).values,
            Render(WithTexture({Texture(4, 0.05f, 0.8f), 0, 1.0f, 0.1f, 0, false, false})).values);
}

TEST(EffectsTexture, TheModesBlendAsTheirFormulasSay) {
  const Picture plain = Render(RecipeFor(Shared(Chart())));
  struct Case {
    uint32_t blend;
    float value;
    bool keepsPhoto;  // else every pixel at the texture's level
  };
  // Multiply: white keeps the photo, black gives black; screen: black keeps it, white gives white;
  // soft light and overlay keep the photo under a mid grey; hard light (overlay the other way
  // round) gives the grey itself there, and colour keeps a grey photo's levels under a grey.
  const Case cases[] = {{kQVEffectsBlendMultiply, 1.0f, true},      {kQVEffectsBlendMultiply, 0.0f, false},
                        {kQVEffectsBlendScreen, 0.0f, true},        {kQVEffectsBlendScreen, 1.0f, false},
                        {kQVEffectsBlendSoftLight, 0.5f, true},     {kQVEffectsBlendOverlay, 0.5f, true},
                        {kQVEffectsBlendLighten, 0.0f, true},       {kQVEffectsBlendDarken, 1.0f, true},
                        {stacktexture::kBlendHardLight, 0.5f, true}};
  for (const Case& c : cases) {
    const Picture p = Render(WithTexture({Flat(c.value), c.blend, 1.0f, 1.0f, 0, false, false}));
    const Picture level = Render(WithTexture({Flat(c.value), kQVEffectsBlendNormal, 1.0f, 1.0f, 0, false, false}));
    if (c.keepsPhoto)
      EXPECT_LT(MaxDifference(p, plain), 0.02) << std::hex << c.blend << " value " << c.value;
    else
      EXPECT_LT(MaxDifference(p, level), 0.02) << std::hex << c.blend << " value " << c.value;
  }
  // Colour: the photo's luminance under the picture's colour; a grey patch stays as bright.
  const Picture coloured = Render(WithTexture({Flat(0.3f), stacktexture::kBlendColor, 1.0f, 1.0f, 0, false, false}));
  const Patch grey = Chart().patches["grey40"];
  EXPECT_NEAR(PatchStats(coloured, grey).luma(), PatchStats(plain, grey).luma(), 0.01);
}

// A 40 x 40 black frame one pixel wide, its middle transparent.
std::shared_ptr<const QVStackTexture> Frame() {
  auto frame = std::make_shared<QVStackTexture>();
  frame->width = frame->height = 40;
  frame->values.assign(40 * 40 * 3, 0.0f);
  frame->alpha.assign(40 * 40, 0.0f);
  for (int i = 0; i < 40; ++i)
    for (int k : {0, 39}) frame->alpha[size_t(k * 40 + i)] = frame->alpha[size_t(i * 40 + k)] = 1.0f;
  return frame;
}

TEST(EffectsTexture, ABorderIsTransparentWhereItsAlphaIsAndOutsideItself) {
  const Picture plain = Render(RecipeFor(Shared(Chart())));
  QVStackRecipe::EffectsTexture border{Frame(), kQVEffectsBlendNormal, 1.0f, 1.0f, 0, false, false, false};
  const Picture framed = Render(WithTexture(border));
  EXPECT_LT(framed.at(1, framed.height / 2)[1], 0.01) << "the frame's edge is black";
  const Patch grey = Chart().patches["grey40"];
  EXPECT_NEAR(PatchStats(framed, grey).mean[1], PatchStats(plain, grey).mean[1], 1e-6) << "the middle shows the photo";
  // Enlarged, the frame lies outside the photo: nothing of it shows, nor is it repeated.
  border.scale = 1.5f;
  EXPECT_LT(MaxDifference(Render(WithTexture(border)), plain), 1e-6);
}

// A border's Fit Image shows the whole photo smaller about the frame's centre in a white mat
// under the border, and the map takes each position shown back to the photo's pixel there (what
// masks, retouch and the tools' points go through), with a tilt too; any threads and bands give
// the same bytes and a factor that is not a number is refused.
TEST(EffectsTexture, ABordersFitImageShowsTheWholePhotoSmallerInAWhiteMat) {
  const QVStackRecipe plainRecipe = RecipeFor(Shared(Chart()));
  const Picture plain = Render(plainRecipe);
  QVStackRecipe fitted = WithTexture({Frame(), kQVEffectsBlendNormal, 1.0f, 1.0f, 0, false, false, false});
  fitted.fitImage = 0.5f;
  const Picture shown = Render(fitted);
  ASSERT_EQ(shown.width, plain.width);
  ASSERT_EQ(shown.height, plain.height);
  const double cx = plain.width / 2.0, cy = plain.height / 2.0;
  int patches = 0;
  for (auto p = Chart().patches.cbegin(); p != Chart().patches.cend(); ++p, ++patches) {
    SCOPED_TRACE(p.key().toStdString());
    const Patch& at = p.value();
    Patch moved = at;
    moved.x = int(std::lround(cx + (at.x - cx) * 0.5)), moved.y = int(std::lround(cy + (at.y - cy) * 0.5));
    moved.w = at.w / 2, moved.h = at.h / 2;
    const Stats before = PatchStats(plain, at), after = PatchStats(shown, moved, 1.0, std::max(2, moved.w / 4));
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(after.mean[size_t(c)], before.mean[size_t(c)], 0.03 * before.mean[size_t(c)] + 2e-3) << c;
  }
  EXPECT_GT(patches, 4);
  for (const auto& [x, y] : {std::pair{plain.width / 8, plain.height / 2}, std::pair{plain.width / 2, plain.height / 9},
                             std::pair{plain.width * 7 / 8, plain.height * 8 / 9}})
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(shown.at(x, y)[c], 1.0, 1e-6) << "the mat at " << x << ", " << y;
  EXPECT_LT(shown.at(0, plain.height / 2)[1], 0.01) << "the border over the mat";
  // The map: a position shown takes the photo's pixel the whole photo has halfway out from the
  // centre, tilted or not.
  for (bool tilted : {false, true}) {
    SCOPED_TRACE(tilted ? "tilted" : "straight");
    QVStackRecipe whole = plainRecipe, small = fitted;
    if (tilted) whole.transform = small.transform = Tilted(0.4f, -0.3f, 5.0f);
    QVStackPlan a, b;
    ASSERT_EQ(QVStackPlan::make(whole, a), 0);
    ASSERT_EQ(QVStackPlan::make(small, b), 0);
    for (const auto& [x, y] : {std::pair{0.3, 0.4}, std::pair{0.5, 0.5}, std::pair{0.65, 0.35}}) {
      double ax = 0, ay = 0, bx = 0, by = 0;
      const double px = x * plain.width, py = y * plain.height;
      ASSERT_TRUE(a.geometry.placeOf(px, py, ax, ay));
      ASSERT_TRUE(b.geometry.placeOf(cx + (px - cx) * 0.5, cy + (py - cy) * 0.5, bx, by));
      EXPECT_NEAR(bx, ax, 1e-6 * plain.width);
      EXPECT_NEAR(by, ay, 1e-6 * plain.height);
    }
    EXPECT_FALSE(a.geometry.inFitMargin(1, 1));
    EXPECT_TRUE(b.geometry.inFitMargin(1, 1));
  }
  ExpectSameBytesForAnyThreadsAndBands(fitted);
  fitted.fitImage = 1.0f;
  fitted.effectsTextures.clear();
  EXPECT_EQ(Render(fitted).values, plain.values) << "a factor of 1 is the whole photo";
  fitted.fitImage = std::nanf("");
  EXPECT_NE(fitted.validate(), 0);
}

// A sun flare's sunshine lifts and warms every pixel as the sunshine's formula does; with a fade
// its weight falls from the flare's centre to the frame's farthest corner (none there at a fade
// of 1); at amount and saturation 0 it changes nothing.
TEST(EffectsTexture, AFlaresSunshineLiftsThePhotoAndFadesAwayFromItsCentre) {
  const Picture plain = Render(RecipeFor(Shared(Chart())));
  QVStackRecipe::EffectsTexture flare;
  flare.picture = Flat(0.5f);
  flare.blend = kQVEffectsBlendScreen;
  flare.opacity = 0.0f;  // the flare's own light off: its sunshine alone
  flare.repeat = false;
  flare.centerX = 0.0f, flare.centerY = 0.0f;
  EXPECT_EQ(Render(WithTexture(flare)).values, plain.values) << "no sunshine";
  flare.sunshineAmount = 0.8f, flare.sunshineWarmth = 0.5f, flare.sunshineSaturation = 0.2f;
  QVStackSunshinePlan sun;
  sun.amount = 0.8f, sun.warmth = 0.5f, sun.saturation = 0.2f;
  const auto sunlit = [&](int x, int y) {
    float px[3] = {float(plain.at(x, y)[0]), float(plain.at(x, y)[1]), float(plain.at(x, y)[2])};
    stacksunshine::Apply(sun, px);
    return std::array<double, 3>{px[0], px[1], px[2]};
  };
  const Picture even = Render(WithTexture(flare));
  const int w = plain.width, h = plain.height;
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w / 2, h / 2}, std::pair{w - 1, h - 1}}) {
    const std::array<double, 3> expected = sunlit(x, y);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(even.at(x, y)[c], expected[size_t(c)], 1e-5) << x << ", " << y;
  }
  EXPECT_GT(PatchStats(even, Chart().patches["grey40"]).mean[0], PatchStats(plain, Chart().patches["grey40"]).mean[0])
      << "warmer and brighter";
  flare.sunshineFade = 1.0f;
  const Picture faded = Render(WithTexture(flare));
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(faded.at(0, 0)[c], sunlit(0, 0)[size_t(c)], 2e-3) << "whole at the flare's centre";
    EXPECT_NEAR(faded.at(w - 1, h - 1)[c], plain.at(w - 1, h - 1)[c], 2e-3) << "none at the farthest corner";
    const double half = 0.5 * (plain.at(w / 2, h / 2)[c] + sunlit(w / 2, h / 2)[size_t(c)]);
    EXPECT_NEAR(faded.at(w / 2, h / 2)[c], half, 2e-3) << "half way, half the sunshine";
  }
  QVStackRecipe recipe = WithTexture(flare);
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsTextures[0].sunshineFade = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsTexture, AFlareLightsThePhotoAtItsPlacedCentreAndLeavesTheRest) {
  const Picture plain = Render(RecipeFor(Shared(Chart())));
  // A 40 x 40 black picture with a white spot in its middle, laid at half the frame.
  auto spot = std::make_shared<QVStackTexture>();
  spot->width = spot->height = 40;
  spot->values.assign(40 * 40 * 3, 0.0f);
  for (int y = 16; y < 24; ++y)
    for (int x = 16; x < 24; ++x)
      for (int c = 0; c < 3; ++c) spot->values[size_t(y * 40 + x) * 3 + size_t(c)] = 1.0f;
  const struct {
    float x, y;
    int lit, untouched;
  } rows[] = {{0.1f, 0.1f, 0, 2}, {0.9f, 0.1f, 1, 3}, {0.9f, 0.9f, 2, 0}, {0.1f, 0.9f, 3, 1}};
  for (const auto& row : rows) {
    QVStackRecipe::EffectsTexture flare{spot, kQVEffectsBlendScreen, 1.0f, 0.5f, 0, false, false, false, row.x, row.y};
    const Picture lit = Render(WithTexture(flare));
    EXPECT_GT(Corner(lit, row.lit), 0.99) << "the spot at " << row.x << ", " << row.y;
    EXPECT_NEAR(Corner(lit, row.untouched), Corner(plain, row.untouched), 1e-6) << "the opposite corner";
  }
  // Its black screened over the photo leaves the photo's values as they were.
  QVStackRecipe::EffectsTexture black{Flat(0.0f), kQVEffectsBlendScreen, 1.0f, 1.0f, 0, false, false, false, 0.3f, 0.7f};
  const Patch grey = Chart().patches["grey40"];
  EXPECT_NEAR(PatchStats(Render(WithTexture(black)), grey).mean[1], PatchStats(plain, grey).mean[1], 1e-6);
}

// A lens flare drawn from its light source: the corner it stands in is lit; a lens flare's ghosts
// light the corner across the camera centre and leave the two beside; a sun spot throws no ghost;
// its rays light the angles they stand at and not those between; amount 0 changes nothing.
TEST(EffectsTexture, ALensFlareLightsItsSourceAndItsGhostsAcrossTheCameraCentre) {
  const Picture plain = Render(RecipeFor(Shared(Chart())));
  const auto flareAt = [](int style, float x, float y, float amount) {
    QVStackRecipe::EffectsTexture t;
    t.blend = kQVEffectsBlendScreen;
    t.opacity = amount;
    t.lensFlare = true;
    t.flare.style = style;
    t.flare.size = 0.5f;
    t.flare.lightX = x, t.flare.lightY = y;
    return t;
  };
  const struct {
    float x, y;
    int lit, across, beside[2];
  } rows[] = {{0.1f, 0.1f, 0, 2, {1, 3}}, {0.9f, 0.1f, 1, 3, {0, 2}}, {0.9f, 0.9f, 2, 0, {1, 3}}, {0.1f, 0.9f, 3, 1, {0, 2}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "light at " << row.x << ", " << row.y);
    const Picture lens = Render(WithTexture(flareAt(1, row.x, row.y, 1.0f)));
    EXPECT_GT(Corner(lens, row.lit), std::min(0.99, Corner(plain, row.lit) + 0.3));
    EXPECT_GT(Corner(lens, row.across), Corner(plain, row.across) + 0.03) << "a ghost across the camera centre";
    for (int c : row.beside) EXPECT_NEAR(Corner(lens, c), Corner(plain, c), 0.02);
    const Picture spot = Render(WithTexture(flareAt(0, row.x, row.y, 1.0f)));
    EXPECT_GT(Corner(spot, row.lit), std::min(0.99, Corner(plain, row.lit) + 0.3));
    EXPECT_NEAR(Corner(spot, row.across), Corner(plain, row.across), 0.02) << "a sun spot throws no ghost";
  }
  // Four rays from the middle stand left, right, up and down; the diagonals lie between them.
  QVStackRecipe::EffectsTexture rayed = flareAt(0, 0.5f, 0.5f, 1.0f);
  rayed.flare.rays = 4;
  const auto gain = [&](const Picture& p, double dx, double dy) {
    const int x = int((0.5 + dx * p.height / p.width) * p.width), y = int((0.5 + dy) * p.height);
    return p.at(x, y)[1] - plain.at(x, y)[1];
  };
  const Picture rays = Render(WithTexture(rayed));
  EXPECT_GT(gain(rays, 0.3, 0.0), gain(rays, 0.21, 0.21) + 0.1);
  EXPECT_GT(gain(rays, 0.0, -0.3), gain(rays, -0.21, 0.21) + 0.1);
  rayed.flare.rays = 0;
  const Picture none = Render(WithTexture(rayed));
  EXPECT_NEAR(gain(none, 0.3, 0.0), gain(none, 0.21, 0.21), 0.01);
  EXPECT_EQ(Render(WithTexture(flareAt(1, 0.3f, 0.3f, 0.0f))).values, plain.values);
  QVStackRecipe recipe = WithTexture(flareAt(1, 0.3f, 0.3f, 0.8f));
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsTextures[0].flare.lightX = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

// A weather's picture fitted to the canvas covers the canvas: over a layer that is the canvas's
// top-left quarter, the picture's bright top-left quarter covers the whole layer; fitted to the
// layer (or with an empty canvas) only the layer's own top-left quarter.
TEST(EffectsTexture, APictureFittedToTheCanvasCoversTheCanvasNotTheLayer) {
  const Picture plain = Render(RecipeFor(Shared(Chart())));
  QVStackRecipe::EffectsTexture t;
  t.picture = Texture(64, 0.0f, 1.0f);
  t.opacity = 1.0f;
  t.repeat = false;
  const Picture layer = Render(WithTexture(t));
  EXPECT_GT(Corner(layer, 0), 0.99);
  for (int c : {1, 2, 3}) EXPECT_LT(Corner(layer, c), 0.01) << "corner " << c;
  t.fitToCanvas = true;
  EXPECT_EQ(Render(WithTexture(t)).values, layer.values) << "no canvas given: the layer";
  t.canvasWidth = float(plain.width) * 2.0f, t.canvasHeight = float(plain.height) * 2.0f;
  const Picture canvas = Render(WithTexture(t));
  for (int c = 0; c < 4; ++c) EXPECT_GT(Corner(canvas, c), 0.99) << "corner " << c;
  t.fitToCanvas = false;
  EXPECT_EQ(Render(WithTexture(t)).values, layer.values) << "switched off: the layer";
  t.fitToCanvas = true;
  QVStackRecipe recipe = WithTexture(t);
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsTextures[0].canvasWidth = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

// A texture's or border's tone on its picture's values: brightness toward white or black,
// saturation about the luminance, the hue turned about the grey axis, invert, and colourize toward
// a colour at the value's own luminance; at the defaults nothing is toned.
TEST(EffectsTexture, ATexturesToneMovesItsValuesAsTheirFormulasSay) {
  const float red[3] = {0.6f, 0.3f, 0.3f};
  const auto luma = [](const float* p) { return 0.2880402f * p[0] + 0.7118741f * p[1] + 0.0000857f * p[2]; };
  const struct {
    const char* what;
    float brightness, saturation, hue;
    bool invert;
    float colorize;
    float value[3];
    float expected[3];  // a negative entry: checked below, not here
  } cases[] = {
      {"brighter by half", 0.5f, 0, 0, false, 0, {0.2f, 0.2f, 0.2f}, {0.6f, 0.6f, 0.6f}},
      {"brightness 1 is white", 1, 0, 0, false, 0, {0.2f, 0.4f, 0.1f}, {1, 1, 1}},
      {"brightness -1 is black", -1, 0, 0, false, 0, {0.6f, 0.3f, 0.9f}, {0, 0, 0}},
      {"saturation -1 is the luminance", 0, -1, 0, false, 0, {0.6f, 0.2f, 0.2f}, {-1, -1, -1}},
      {"hue turned half round: red to cyan",
       0,
       0,
       1,
       false,
       0,
       {0.6f, 0.2f, 0.2f},
       {0.2f / 3.0f, 1.4f / 3.0f, 1.4f / 3.0f}},
      {"inverted", 0, 0, 0, true, 0, {0.2f, 0.5f, 0.9f}, {0.8f, 0.5f, 0.1f}},
      {"colourized fully", 0, 0, 0, false, 1, {0.4f, 0.4f, 0.4f}, {-1, -1, -1}},
      {"the defaults", 0, 0, 0, false, 0, {0.3f, 0.6f, 0.2f}, {0.3f, 0.6f, 0.2f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const stacktexture::Tone tone =
        stacktexture::MakeTone(c.brightness, c.saturation, c.hue, c.invert, c.colorize, red);
    float v[3] = {c.value[0], c.value[1], c.value[2]};
    stacktexture::ApplyTone(tone, v);
    for (int k = 0; k < 3; ++k)
      if (c.expected[k] >= 0) EXPECT_NEAR(v[k], c.expected[k], 1e-5f) << "channel " << k;
    if (std::string_view(c.what) == "saturation -1 is the luminance") {
      EXPECT_NEAR(v[0], luma(c.value), 1e-5f);
      EXPECT_NEAR(v[1], v[0], 1e-6f);
      EXPECT_NEAR(v[2], v[0], 1e-6f);
    }
    if (std::string_view(c.what) == "colourized fully") {
      EXPECT_NEAR(luma(v), luma(c.value), 1e-4f) << "the value's own luminance";
      EXPECT_NEAR(v[0] - v[1], red[0] - red[1], 1e-5f) << "the colour's hue";
      EXPECT_NEAR(v[1], v[2], 1e-6f);
    }
    EXPECT_EQ(tone.active(), std::string_view(c.what) != "the defaults");
  }
  // Half the colourize amount lies half way; values outside their reach are held to it.
  float half[3] = {0.4f, 0.4f, 0.4f}, full[3] = {0.4f, 0.4f, 0.4f};
  stacktexture::ApplyTone(stacktexture::MakeTone(0, 0, 0, false, 0.5f, red), half);
  stacktexture::ApplyTone(stacktexture::MakeTone(0, 0, 0, false, 1.0f, red), full);
  EXPECT_NEAR(half[0], 0.5f * (0.4f + full[0]), 1e-5f);
  const stacktexture::Tone held = stacktexture::MakeTone(5, -7, std::nanf(""), false, 3, red);
  EXPECT_EQ(held.brightness, 1.0f);
  EXPECT_EQ(held.saturation, -1.0f);
  EXPECT_FALSE(held.hue);
  EXPECT_EQ(held.colorize, 1.0f);

  // In the render: a dark texture inverted at full opacity draws as the light one, the same for any
  // threads and bands; a tone that is no number is refused.
  QVStackRecipe::EffectsTexture t{Flat(0.2f), 0, 1.0f, 1.0f, 0, false, false};
  t.tone = stacktexture::MakeTone(0, 0, 0, true, 0, red);
  QVStackRecipe recipe = WithTexture(t);
  EXPECT_LT(MaxDifference(Render(recipe), Render(WithTexture({Flat(0.8f), 0, 1.0f, 1.0f, 0, false, false}))), 1e-4);
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsTextures[0].tone.brightness = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

// The lens flare pane's tone over the whole frame, flare or none: the fade lifts the darkest values
// and leaves white, the bloom brightens the light values and leaves the dark, the vibrance spreads
// a dull colour from its mean (and gathers it below 0) and leaves a grey; each at 0 changes nothing.
TEST(EffectsTexture, ALensFlaresToneFadesShadowsBloomsHighlightsAndMovesVibrance) {
  const struct {
    const char* what;
    float vibrance, fade, bloom;
    float pixel[3];
    int change[3];  // -1 lower, 0 kept (1e-6), 1 higher
  } cases[] = {
      {"fade on black", 0, 1, 0, {0, 0, 0}, {1, 1, 1}},
      {"fade on white", 0, 1, 0, {1, 1, 1}, {0, 0, 0}},
      {"bloom on a light grey", 0, 0, 1, {0.8f, 0.8f, 0.8f}, {1, 1, 1}},
      {"bloom on a dark grey", 0, 0, 1, {0.2f, 0.2f, 0.2f}, {0, 0, 0}},
      {"vibrance on a dull red", 1, 0, 0, {0.5f, 0.4f, 0.4f}, {1, -1, -1}},
      {"vibrance below 0 on a dull red", -1, 0, 0, {0.5f, 0.4f, 0.4f}, {-1, 1, 1}},
      {"vibrance on a grey", 1, 0, 0, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
      {"all at 0", 0, 0, 0, {0.3f, 0.6f, 0.2f}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stacklensflare::Flare f;
    f.vibrance = c.vibrance, f.fade = c.fade, f.bloom = c.bloom;
    float p[3] = {c.pixel[0], c.pixel[1], c.pixel[2]};
    stacklensflare::Tone(f, p);
    for (int k = 0; k < 3; ++k) {
      if (c.change[k] == 0)
        EXPECT_NEAR(p[k], c.pixel[k], 1e-6f) << "channel " << k;
      else
        EXPECT_GT((p[k] - c.pixel[k]) * float(c.change[k]), 1e-3f) << "channel " << k;
    }
  }
  // In the render: at amount 0 the flare draws no light, but its fade still lifts every pixel, the
  // same for any threads and bands; a fade that is no number is refused.
  const Picture plain = Render(RecipeFor(Shared(Chart())));
  QVStackRecipe::EffectsTexture t;
  t.blend = kQVEffectsBlendScreen;
  t.opacity = 0.0f;
  t.lensFlare = true;
  t.flare.fade = 1.0f;
  QVStackRecipe recipe = WithTexture(t);
  const Picture faded = Render(recipe);
  for (int corner = 0; corner < 4; ++corner) EXPECT_GE(Corner(faded, corner), Corner(plain, corner));
  EXPECT_GT(MaxDifference(faded, plain), 0.01);
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsTextures[0].flare.fade = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

// A weather's fog whitens the side its gradient covers (by its amount) and leaves the other; the
// "All" position covers the whole frame.
TEST(EffectsTexture, AFogWhitensTheSideItsPositionCovers) {
  const Picture plain = Render(RecipeFor(Shared(Chart())));
  const struct {
    float rotation, distance, amount;
    int covered[2], clear[2];  // corners (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left)
  } rows[] = {
      {90, 0, 1, {2, 3}, {0, 1}},     // bottom half
      {-90, 0, 1, {0, 1}, {2, 3}},    // top half
      {180, 0.35f, 1, {0, 3}, {1, 2}},  // left third
      {0, -0.35f, 1, {1, 2}, {0, 3}},   // right two thirds
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rotation);
    QVStackRecipe::EffectsTexture fog;
    fog.picture = nullptr;
    fog.fogAmount = row.amount;
    fog.fogRotation = row.rotation;
    fog.fogDistance = row.distance;
    fog.fogTransition = 0.05f;
    const Picture fogged = Render(WithTexture(fog));
    for (int c : row.covered) EXPECT_GT(Corner(fogged, c), 0.99) << "corner " << c;
    for (int c : row.clear) EXPECT_NEAR(Corner(fogged, c), Corner(plain, c), 1e-6) << "corner " << c;
  }
  // All of the frame at half the amount: every corner half way to white.
  QVStackRecipe::EffectsTexture all;
  all.picture = nullptr;
  all.fogAmount = 0.5f;
  all.fogRotation = -90;
  all.fogDistance = -1;
  const Picture half = Render(WithTexture(all));
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(Corner(half, c), Corner(plain, c) + 0.5 * (1 - Corner(plain, c)), 1e-4) << "corner " << c;
  // No amount: no value changes.
  all.picture = nullptr;
  all.fogAmount = 0;
  EXPECT_EQ(MaxDifference(Render(WithTexture(all)), plain), 0.0);
}

TEST(EffectsTexture, TheSameBytesForAnyThreadsAndBandsAndAFaultyValueIsRefused) {
  QVStackRecipe recipe = WithTexture({Texture(16, 0.1f, 0.7f), kQVEffectsBlendSoftLight, 0.6f, 0.7f, 3, true, false});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsTextures[0].opacity = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
  // A fog under its picture, likewise.
  recipe.effectsTextures[0].opacity = 0.6f;
  recipe.effectsTextures[0].fogAmount = 0.7f;
  recipe.effectsTextures[0].fogRotation = 30;
  recipe.effectsTextures[0].fogTransition = 0.2f;
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsTextures[0].fogDistance = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsTexture, AFileIsReadIntoLinearColourAndWhatIsNoPictureIsRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage white(8, 4, QImage::Format_RGB888);
  white.fill(QColor(255, 255, 255));
  const QString path = dir.filePath("white.png");
  ASSERT_TRUE(white.save(path));
  const std::shared_ptr<const QVStackTexture> read = QVCoreFilterTexturizer::readTexture(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 8);
  EXPECT_EQ(read->height, 4);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(read->values[size_t(c)], 1.0, 0.01) << "sRGB white is the develop's white";
  QImage clear(2, 2, QImage::Format_ARGB32);
  clear.fill(QColor(255, 255, 255, 64));
  ASSERT_TRUE(clear.save(dir.filePath("clear.png")));
  const auto seeThrough = QVCoreFilterTexturizer::readTexture(dir.filePath("clear.png"));
  ASSERT_TRUE(seeThrough);
  ASSERT_EQ(seeThrough->alpha.size(), 4u);
  EXPECT_NEAR(seeThrough->alpha[0], 64 / 255.0, 1e-3);
  EXPECT_NEAR(seeThrough->values[0], 1.0, 0.01) << "the colour is not premultiplied";
  EXPECT_TRUE(read->alpha.empty()) << "a picture without alpha is opaque";
  QImage grey(2, 2, QImage::Format_RGB888);
  grey.fill(QColor(128, 128, 128));
  ASSERT_TRUE(grey.save(dir.filePath("grey.png")));
  const auto mid = QVCoreFilterTexturizer::readTexture(dir.filePath("grey.png"));
  ASSERT_TRUE(mid);
  EXPECT_NEAR(mid->values[1], 0.2158, 0.01) << "level 128 decoded from sRGB";
  QFile text(dir.filePath("notes.png"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  EXPECT_FALSE(QVCoreFilterTexturizer::readTexture(text.fileName()));
  EXPECT_FALSE(QVCoreFilterTexturizer::readTexture(dir.path())) << "a folder";
  EXPECT_FALSE(QVCoreFilterTexturizer::readTexture(dir.filePath("missing.png")));
  QImage wide(QVCoreFilterTexturizer::kMaxSide + 1, 1, QImage::Format_RGB888);
  wide.fill(Qt::gray);
  ASSERT_TRUE(wide.save(dir.filePath("wide.png")));
  EXPECT_FALSE(QVCoreFilterTexturizer::readTexture(dir.filePath("wide.png"))) << "past the side limit";
}

}  // namespace

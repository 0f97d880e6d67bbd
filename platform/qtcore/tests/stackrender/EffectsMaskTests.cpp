// The effects' masks in the render: a vignette, a film grain and the effects curves with painted
// mask pixels act where painted only, however the photo is framed (crops, view regions), the same
// bytes for any band; a mask painted nowhere leaves the photo's bytes, a mask without pixels
// applies the effect whole, and the mask's invert swaps the painted and unpainted parts. The
// overall settings' mask limits every effect at once, and never the develop's own curves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

enum class Effect { kVignette, kGrain, kCurves };

const char* NameOf(Effect e) {
  return e == Effect::kVignette ? "vignette" : e == Effect::kGrain ? "film grain" : "curves";
}

// The effect with this mask record.
void AddEffect(QVStackRecipe& recipe, Effect effect, const QVStackRecipe::Mask& mask) {
  switch (effect) {
    case Effect::kVignette:
      // From the frame's centre outwards, so that any part of the output is darkened.
      recipe.effectsVignettes.push_back({-1.0f, 1.0f, mask});
      break;
    case Effect::kGrain:
      recipe.effectsFilmGrains.push_back({1.0f, 0.3f, 11, nullptr, mask});
      break;
    case Effect::kCurves:
      recipe.curves[kQVStackCurveComposite] = {{0, 0}, {0.25f, 0.5f}, {1, 1}};
      recipe.blendingMask = mask;
      break;
  }
}

// Pixels over the photo at a quarter of its size: every value on the left half, none on the right.
std::shared_ptr<const QVStackMaskPixels> LeftHalf(const Fixture& chart, uint8_t left = 255) {
  auto pixels = std::make_shared<QVStackMaskPixels>();
  pixels->width = chart.width / 4;
  pixels->height = chart.height / 4;
  pixels->grey.assign(size_t(pixels->width) * size_t(pixels->height), 0);
  for (int y = 0; y < pixels->height; ++y)
    for (int x = 0; x < pixels->width / 2; ++x) pixels->grey[size_t(y) * size_t(pixels->width) + size_t(x)] = left;
  return pixels;
}

constexpr Effect kEffects[] = {Effect::kVignette, Effect::kGrain, Effect::kCurves};

TEST(EffectsMask, PaintedPixelsLimitTheEffectWhereverThePhotoIsShown) {
  const Fixture& chart = Chart();
  const double half = chart.width / 2.0;
  QVStackRecipe::Mask painted;
  painted.pixels = LeftHalf(chart);
  struct Framing {
    const char* name;
    _QVRectF crop;    // applied when not empty
    _QVRect region;   // the view region when not empty
    double leftEdge;  // the photo's x at the output's left edge
  } framings[] = {
      {"whole photo", {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
      {"cropped across the edge", {float(half - 100), 50, 200, 200}, {0, 0, 0, 0}, half - 100},
      {"a view region across the edge", {0, 0, 0, 0}, {int(half) - 60, 100, 120, 80}, half - 60},
  };
  for (Effect effect : kEffects)
    for (const Framing& f : framings) {
      const std::string what = std::string(NameOf(effect)) + ", " + f.name;
      QVStackRecipe base = RecipeFor(Shared(chart));
      if (f.crop.width > 0) base.crop = {true, 0.0f, f.crop};
      base.viewRegion = f.region;
      QVStackRecipe whole = base, masked = base;
      AddEffect(whole, effect, {});
      AddEffect(masked, effect, painted);
      const Picture plain = Render(base), all = Render(whole), limited = Render(masked);
      ASSERT_EQ(limited.values.size(), plain.values.size()) << what;
      int rightChanged = 0, leftChanged = 0, leftOff = 0;
      for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
          const double at = f.leftEdge + x + 0.5;
          for (int k = 0; k < 3; ++k) {
            if (at > half + 8) rightChanged += plain.at(x, y)[k] != limited.at(x, y)[k];
            if (at < half - 8) {
              leftChanged += plain.at(x, y)[k] != limited.at(x, y)[k];
              leftOff += std::fabs(all.at(x, y)[k] - limited.at(x, y)[k]) > 1e-5;
            }
          }
        }
      EXPECT_EQ(rightChanged, 0) << what << ": the unpainted half keeps its bytes";
      EXPECT_GT(leftChanged, plain.width * plain.height / 4) << what << ": the painted half takes the effect";
      EXPECT_EQ(leftOff, 0) << what << ": the painted half takes all of it";
    }
}

TEST(EffectsMask, UnpaintedAndWithoutPixelsAndInverted) {
  const Fixture& chart = Chart();
  const double half = chart.width / 2.0;
  for (Effect effect : kEffects) {
    const QVStackRecipe base = RecipeFor(Shared(chart));
    const Picture plain = Render(base);
    QVStackRecipe whole = base, none = base, noPixels = base, inverted = base;
    AddEffect(whole, effect, {});
    QVStackRecipe::Mask nowhere;
    nowhere.pixels = LeftHalf(chart, 0);
    AddEffect(none, effect, nowhere);
    EXPECT_EQ(Render(none).values, plain.values) << NameOf(effect) << ": painted nowhere, the photo's bytes";
    QVStackRecipe::Mask record;
    record.pixels = std::make_shared<QVStackMaskPixels>();  // no pixels: the whole photo
    AddEffect(noPixels, effect, record);
    const Picture all = Render(whole);
    EXPECT_EQ(Render(noPixels).values, all.values) << NameOf(effect) << ": without pixels, the effect whole";
    QVStackRecipe::Mask swapped;
    swapped.pixels = LeftHalf(chart);
    swapped.settings.invert = true;
    AddEffect(inverted, effect, swapped);
    const Picture p = Render(inverted);
    int leftChanged = 0, rightOff = 0;
    for (int y = 0; y < plain.height; ++y)
      for (int x = 0; x < plain.width; ++x)
        for (int k = 0; k < 3; ++k) {
          if (x + 0.5 < half - 8) leftChanged += plain.at(x, y)[k] != p.at(x, y)[k];
          if (x + 0.5 > half + 8) rightOff += std::fabs(all.at(x, y)[k] - p.at(x, y)[k]) > 1e-5;
        }
    EXPECT_EQ(leftChanged, 0) << NameOf(effect) << ", inverted: the painted half keeps its bytes";
    EXPECT_EQ(rightOff, 0) << NameOf(effect) << ", inverted: the unpainted half takes the effect";
  }
}

TEST(EffectsMask, PaintedMasksGiveTheSameBytesForAnyBand) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  QVStackRecipe::Mask painted;
  painted.pixels = LeftHalf(chart, 200);
  painted.pixelsFeather = 6.0f;
  for (Effect effect : kEffects) AddEffect(recipe, effect, painted);
  recipe.crop = {true, 0.0f, {150, 40, 300, 300}};
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

TEST(EffectsMask, TheOverallMaskLimitsEveryEffect) {
  const Fixture& chart = Chart();
  const double half = chart.width / 2.0;
  QVStackRecipe base = RecipeFor(Shared(chart));
  base.crop = {true, 0.0f, {float(half - 150), 40, 300, 300}};
  const double leftEdge = half - 150;
  QVStackRecipe whole = base;
  for (Effect effect : kEffects) AddEffect(whole, effect, {});
  whole.effectsCurves = true;
  whole.effectsSharpen = 0.8f;
  whole.effectsDenoiseLuminance = 0.5f;
  QVStackRecipe masked = whole;
  masked.overallMask.pixels = LeftHalf(chart);
  const Picture plain = Render(base), all = Render(whole), limited = Render(masked);
  int rightChanged = 0, leftChanged = 0, leftOff = 0;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      const double at = leftEdge + x + 0.5;
      for (int k = 0; k < 3; ++k) {
        if (at > half + 12) rightChanged += plain.at(x, y)[k] != limited.at(x, y)[k];
        if (at < half - 12) {
          leftChanged += plain.at(x, y)[k] != limited.at(x, y)[k];
          leftOff += std::fabs(all.at(x, y)[k] - limited.at(x, y)[k]) > 1e-4;
        }
      }
    }
  EXPECT_EQ(rightChanged, 0) << "outside the overall mask no effect applies";
  EXPECT_GT(leftChanged, plain.width * plain.height / 4);
  EXPECT_EQ(leftOff, 0) << "inside it every effect applies whole";
  ExpectSameBytesForAnyThreadsAndBands(masked);
  // The develop's own curves are no effect: the overall mask leaves them alone.
  QVStackRecipe develop = base;
  develop.curves[kQVStackCurveComposite] = {{0, 0}, {0.25f, 0.5f}, {1, 1}};
  const Picture curved = Render(develop);
  develop.overallMask.pixels = LeftHalf(chart);
  EXPECT_EQ(Render(develop).values, curved.values);
}

}  // namespace

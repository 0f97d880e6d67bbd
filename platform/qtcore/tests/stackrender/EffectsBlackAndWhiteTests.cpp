// The effects' black and white: every pixel grey, a colour's response moves that colour's grey
// and leaves a neutral patch and other colours, brightness and contrast move the grey, a stored
// value outside its range is clamped, the channel mixer's filter lightens its own colour, the toner
// colours the highlights and the shadows keeping the grey's luminance, and the bytes do not depend
// on threads or bands.
#include <algorithm>
#include <cmath>

#include "QVStackBlackAndWhite.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

Picture RenderBlackAndWhite(const Fixture& chart, const QVStackRecipe::EffectsBlackAndWhite& bw) {
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsBlackAndWhites.push_back(bw);
  return Render(recipe);
}

TEST(EffectsBlackAndWhite, EveryPixelIsGrey) {
  const Fixture& chart = Chart();
  const Picture grey = RenderBlackAndWhite(chart, {});
  double worst = 0;
  for (size_t i = 0; i < grey.values.size(); i += 3)
    worst = std::max({worst, std::abs(grey.values[i] - grey.values[i + 1]), std::abs(grey.values[i + 1] - grey.values[i + 2])});
  EXPECT_LT(worst, 1.5 / 255.0);
}

// Band index (red 0 ... magenta 5), response, and which way the red and the green patch's grey move
// against the plain black and white (+1 lighter, -1 darker, 0 within a level).
struct ResponseCase {
  size_t band;
  float response;
  int red, green;
};

TEST(EffectsBlackAndWhite, AColoursResponseMovesThatColoursGrey) {
  const Fixture& chart = Chart();
  const Picture plain = RenderBlackAndWhite(chart, {});
  const double red0 = PatchStats(plain, chart.patches["red"]).mean[1];
  const double green0 = PatchStats(plain, chart.patches["green"]).mean[1];
  const double grey0 = PatchStats(plain, chart.patches["grey40"]).mean[1];
  const ResponseCase cases[] = {
      {0, 0.5f, +1, 0}, {0, -0.5f, -1, 0}, {2, 0.5f, 0, +1}, {2, -1.0f, 0, -1}, {4, 1.0f, 0, 0},
  };
  for (const ResponseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "band " << c.band << " response " << c.response);
    QVStackRecipe::EffectsBlackAndWhite bw;
    bw.responses[c.band] = c.response;
    const Picture p = RenderBlackAndWhite(chart, bw);
    const double red = PatchStats(p, chart.patches["red"]).mean[1] - red0;
    const double green = PatchStats(p, chart.patches["green"]).mean[1] - green0;
    for (auto [moved, way] : {std::pair{red, c.red}, std::pair{green, c.green}}) {
      if (way == 0) EXPECT_NEAR(moved, 0.0, 1.5 / 255.0);
      if (way > 0) EXPECT_GT(moved, 10.0 / 255.0);
      if (way < 0) EXPECT_LT(moved, -10.0 / 255.0);
    }
    EXPECT_NEAR(PatchStats(p, chart.patches["grey40"]).mean[1], grey0, 0.5 / 255.0) << "a neutral patch stays";
  }
}

TEST(EffectsBlackAndWhite, BrightnessAndContrastMoveTheGrey) {
  const Fixture& chart = Chart();
  const double grey0 = PatchStats(RenderBlackAndWhite(chart, {}), chart.patches["grey40"]).mean[1];
  const double dark0 = PatchStats(RenderBlackAndWhite(chart, {}), chart.patches["grey05"]).mean[1];
  QVStackRecipe::EffectsBlackAndWhite bw;
  bw.brightness = 1.0f;
  EXPECT_GT(PatchStats(RenderBlackAndWhite(chart, bw), chart.patches["grey40"]).mean[1], grey0 + 0.1);
  bw.brightness = -1.0f;
  EXPECT_LT(PatchStats(RenderBlackAndWhite(chart, bw), chart.patches["grey40"]).mean[1], grey0 - 0.1);
  bw.brightness = 0.0f;
  bw.contrast = 1.0f;
  EXPECT_LT(PatchStats(RenderBlackAndWhite(chart, bw), chart.patches["grey05"]).mean[1], dark0 - 0.02)
      << "more contrast darkens the shadows";
}

TEST(EffectsBlackAndWhite, AStoredValueOutsideItsRangeIsClampedAndANaNRefused) {
  const Fixture& chart = Chart();
  QVStackRecipe::EffectsBlackAndWhite one, beyond;
  one.responses[0] = 1.0f;
  beyond.responses[0] = 7.0f;
  EXPECT_EQ(RenderBlackAndWhite(chart, beyond).values, RenderBlackAndWhite(chart, one).values);
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsBlackAndWhites.push_back({});
  recipe.effectsBlackAndWhites[0].responses[3] = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

// A toning (amounts, balance, preserve), a patch, and how its red and blue must stand against the
// untoned grey: +1 red above blue by more than 2 %, -1 blue above red so, 0 within half a level.
struct ToningCase {
  const char* what;
  QVStackBlackAndWhiteToning toning;
  const char* patch;
  int warmth;
};

TEST(EffectsBlackAndWhite, TheTonerColoursHighlightsAndShadowsKeepingTheirLuminance) {
  const Fixture& chart = Chart();
  const Picture plain = RenderBlackAndWhite(chart, {});
  const std::array<int, 3> cream{255, 244, 208}, brown{182, 78, 5}, navy{6, 23, 68};
  const ToningCase cases[] = {
      {"none", {cream, brown, 0, 0, 0.5f, false}, "grey5", 0},
      {"sepia highlights", {cream, brown, 1, 0, 0.5f, false}, "grey8", +1},
      {"sepia shadows", {cream, brown, 0, 1, 0.5f, false}, "grey2", +1},
      {"blue shadows leave the highlights", {cream, navy, 0, 1, 0.5f, false}, "grey9", 0},
      {"blue shadows", {cream, navy, 0, 1, 0.5f, false}, "grey2", -1},
      {"a high balance makes the light grey a shadow", {cream, navy, 0, 1, 1.0f, false}, "grey7", -1},
      {"toned white", {navy, navy, 1, 1, 0.5f, false}, "grey10", -1},
      {"whites kept", {navy, navy, 1, 1, 0.5f, true}, "grey10", 0},
  };
  for (const ToningCase& c : cases) {
    SCOPED_TRACE(c.what);
    QVStackRecipe::EffectsBlackAndWhite bw;
    bw.toning = c.toning;
    const Picture p = RenderBlackAndWhite(chart, bw);
    const Stats toned = PatchStats(p, chart.patches[c.patch]), grey = PatchStats(plain, chart.patches[c.patch]);
    const double warmth = toned.mean[0] - toned.mean[2];
    if (c.warmth > 0) EXPECT_GT(warmth, 0.02 * grey.mean[1]);
    if (c.warmth < 0) EXPECT_LT(warmth, -0.02 * grey.mean[1]);
    if (c.warmth == 0) EXPECT_NEAR(warmth, 0.0, 0.5 / 255.0);
    EXPECT_NEAR(toned.luma(), grey.luma(), 0.01 * grey.luma() + 0.5 / 255.0) << "the grey's luminance stays";
  }
  // No amount: the very bytes of the plain black and white.
  QVStackRecipe::EffectsBlackAndWhite none;
  none.toning = {navy, brown, 0, 0, 0.2f, true};
  EXPECT_EQ(RenderBlackAndWhite(chart, none).values, plain.values);
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsBlackAndWhites.push_back(none);
  recipe.effectsBlackAndWhites[0].toning.balance = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

// The channel mixer behind a colour filter: a filter lightens its own colour against the filter
// opposite it, every pixel stays grey and a neutral patch keeps its level under any filter.
TEST(EffectsBlackAndWhite, TheChannelMixersFilterLightensItsOwnColour) {
  const Fixture& chart = Chart();
  const Picture plain = RenderBlackAndWhite(chart, {});
  const double grey0 = PatchStats(plain, chart.patches["grey40"]).mean[1];
  const auto behind = [&](int hue) {
    QVStackRecipe::EffectsBlackAndWhite bw;
    bw.responses[0] = 1.0f;  // the responses play no part while the mixer converts
    bw.channelMixer = true;
    bw.filterHue = hue;
    return RenderBlackAndWhite(chart, bw);
  };
  struct Case {
    int hue, opposite;
    const char* patch;
  };
  const Case cases[] = {{0, 180, "red"}, {120, 300, "green"}, {240, 60, "blue"}, {360, 540, "red"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "filter " << c.hue << " against " << c.opposite);
    const Picture own = behind(c.hue), opposite = behind(c.opposite);
    EXPECT_GT(PatchStats(own, chart.patches[c.patch]).mean[1], PatchStats(opposite, chart.patches[c.patch]).mean[1] + 10.0 / 255.0);
    for (const Picture* p : {&own, &opposite}) {
      EXPECT_NEAR(PatchStats(*p, chart.patches["grey40"]).mean[1], grey0, 0.5 / 255.0) << "a neutral patch stays";
      double worst = 0;
      for (size_t i = 0; i < p->values.size(); i += 3)
        worst = std::max({worst, std::abs(p->values[i] - p->values[i + 1]), std::abs(p->values[i + 1] - p->values[i + 2])});
      EXPECT_LT(worst, 1.5 / 255.0);
    }
  }
}

TEST(EffectsBlackAndWhite, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsBlackAndWhites.push_back(
      {{0.4f, -0.2f, 0.3f, 0.1f, -0.6f, 0.2f}, 0.2f, 0.3f, {{255, 244, 208}, {182, 78, 5}, 0.4f, 0.6f, 0.55f, true}});
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsBlackAndWhites[0].channelMixer = true;
  recipe.effectsBlackAndWhites[0].filterHue = 200;
  ExpectSameBytesForAnyThreadsAndBands(recipe);
  recipe.effectsBlackAndWhites[0].tones = {0.5f, -0.4f, 0.3f, -0.2f};
  recipe.effectsBlackAndWhites[0].detail = 0.6f;
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

// The tone sliders move the greys where they reach: highlights the light greys more than the
// dark, shadows the dark more than the light, whites and blacks the ends; the tones keep their
// order at every slider's end, and zero sliders leave the same bytes.
TEST(EffectsBlackAndWhite, TheToneSlidersMoveTheirOwnTones) {
  const Fixture& chart = Chart();
  const Picture plain = RenderBlackAndWhite(chart, {});
  const double dark0 = PatchStats(plain, chart.patches["grey5"]).mean[1];
  const double light0 = PatchStats(plain, chart.patches["grey40"]).mean[1];
  const struct {
    size_t slider;  // highlights, shadows, whites, blacks
    float value;
    int dark, light;  // +1 lighter, -1 darker, by more than the other patch moved
  } cases[] = {{0, 1.0f, 0, +1}, {0, -1.0f, 0, -1}, {1, 1.0f, +1, 0}, {1, -1.0f, -1, 0},
               {2, -1.0f, 0, -1}, {3, -1.0f, -1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slider " << c.slider << " at " << c.value);
    QVStackRecipe::EffectsBlackAndWhite bw;
    bw.tones[c.slider] = c.value;
    const Picture p = RenderBlackAndWhite(chart, bw);
    const double dark = PatchStats(p, chart.patches["grey5"]).mean[1] - dark0;
    const double light = PatchStats(p, chart.patches["grey40"]).mean[1] - light0;
    const double own = c.dark != 0 ? dark : light, other = c.dark != 0 ? light : dark;
    const int way = c.dark != 0 ? c.dark : c.light;
    EXPECT_GT(own * way, 0.01) << "dark " << dark << " light " << light;
    EXPECT_GT(std::fabs(own), std::fabs(other)) << "dark " << dark << " light " << light;
  }
  for (float a : {-1.0f, 1.0f})
    for (size_t k = 0; k < 4; ++k) {
      QVStackBlackAndWhitePlan plan;
      plan.tones[k] = a;
      float before = -1.0f;
      for (int i = 0; i <= 100; ++i) {
        const float g = stackblackandwhite::Tone(plan, std::pow(float(i) / 100.0f, 2.2f));
        EXPECT_GE(g, before) << "slider " << k << " at " << a << ", tone " << i;
        before = g;
      }
    }
  QVStackRecipe::EffectsBlackAndWhite zero;
  zero.tones = {0.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(RenderBlackAndWhite(chart, zero).values, plain.values);
}

// Detail is local contrast: raised, the greys spread further from their neighbourhood's; lowered,
// less far than raised. A NaN is refused.
TEST(EffectsBlackAndWhite, DetailRaisesTheLocalContrast) {
  const Fixture& chart = Chart();
  // How far each grey lies from the greys a few pixels away (the local contrast's size is 8).
  const auto spread = [](const Picture& p) {
    double sum = 0;
    for (int y = 0; y + 4 < p.height; y += 2)
      for (int x = 0; x + 4 < p.width; x += 2)
        sum += std::fabs(p.at(x, y)[1] - p.at(x + 4, y)[1]) + std::fabs(p.at(x, y)[1] - p.at(x, y + 4)[1]);
    return sum;
  };
  const double plain = spread(RenderBlackAndWhite(chart, {}));
  QVStackRecipe::EffectsBlackAndWhite bw;
  bw.detail = 1.0f;
  EXPECT_GT(spread(RenderBlackAndWhite(chart, bw)), plain * 1.05);
  const Picture raised = RenderBlackAndWhite(chart, bw);
  bw.detail = -1.0f;
  const Picture lowered = RenderBlackAndWhite(chart, bw);
  EXPECT_NE(lowered.values, raised.values);
  EXPECT_LT(spread(lowered), spread(raised));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsBlackAndWhites.push_back({});
  recipe.effectsBlackAndWhites[0].detail = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

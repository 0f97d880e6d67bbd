// Structure, haze and purity: local contrast raised on texture and flat areas left alone, haze
// taken away (or added) against the photo's airlight, the chroma of the highlights or shadows
// reduced, the effects' local contrast at three sizes, and the same bytes for any thread count and
// band height.
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "QVStackAutoTone.h"
#include "QVStackColour.h"
#include "QVStackStructure.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

double Luma(const double* v) { return 0.2880402 * v[0] + 0.7118741 * v[1] + 0.0000857 * v[2]; }

// The standard deviation of luminance over a patch's inner part.
double LumaDeviation(const Picture& p, const Patch& patch) {
  const int m = std::min(patch.w, patch.h) / 5;
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = patch.y + m; y < patch.y + patch.h - m; ++y)
    for (int x = patch.x + m; x < patch.x + patch.w - m; ++x, ++n) {
      const double l = Luma(p.at(x, y));
      sum += l, squares += l * l;
    }
  return std::sqrt(squares / n - (sum / n) * (sum / n));
}

double ChannelSpread(const Stats& s) {
  return *std::max_element(s.mean.begin(), s.mean.end()) - *std::min_element(s.mean.begin(), s.mean.end());
}

TEST(DevelopLocal, StructureRaisesLocalContrastOfTextureAndLeavesFlatPatches) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.structure = 1.0f;  // the slider at 100
  const Picture structured = Render(recipe);
  EXPECT_GT(LumaDeviation(structured, chart.patches["noise"]), 1.2 * LumaDeviation(plain, chart.patches["noise"]));
  for (const char* name : {"grey18", "grey40", "grey05", "green"}) {
    const Stats a = PatchStats(plain, chart.patches[name]), b = PatchStats(structured, chart.patches[name]);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(b.mean[size_t(c)], a.mean[size_t(c)], 0.005 * a.mean[size_t(c)] + 1e-6) << name;
  }
  // Negative structure softens the texture.
  recipe.structure = -1.0f;
  EXPECT_LT(LumaDeviation(Render(recipe), chart.patches["noise"]), LumaDeviation(plain, chart.patches["noise"]));
}

// A hazy photo: a dark, a middle and a light patch over a white sky, all blended half way with a
// light grey veil (sRGB values, 16 bits).
QVRef<QVStackSource> HazySource() {
  const int w = 96, h = 64;
  std::vector<uint16_t> pixels(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double level = 1.0;  // the sky
      if (y >= 16) level = x < 32 ? 0.02 : (x < 64 ? 0.2 : 0.6);
      const double hazy = 0.5 * level + 0.5 * 0.8;
      const double encoded = hazy <= 0.0031308 ? 12.92 * hazy : 1.055 * std::pow(hazy, 1 / 2.4) - 0.055;
      for (int c = 0; c < 3; ++c)
        pixels[(size_t(y) * w + size_t(x)) * 3 + size_t(c)] = uint16_t(std::lround(encoded * 65535));
    }
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateMemory({0, 0, w, h}, 16, 3, kQVColorSpaceRGB, 0, pixels.data(), &image), 0);
  QVStackSource* made = nullptr;
  EXPECT_EQ(QVStackSource::createFromImage(image, nullptr, made), 0);
  QVImageRelease(image);
  return QVRef<QVStackSource>(made);
}

TEST(DevelopLocal, HazeRemovalLiftsTheVeilAndRaisesContrast) {
  const QVRef<QVStackSource> source = HazySource();
  const Patch darkPatch{4, 24, 24, 36, {}}, lightPatch{68, 24, 24, 36, {}};
  auto render = [&](float haze) {
    QVStackRecipe recipe = RecipeFor(source);
    recipe.dehaze = haze;
    const Picture p = Render(recipe);
    return std::make_pair(PatchStats(p, darkPatch).luma(), PatchStats(p, lightPatch).luma());
  };
  const auto plain = render(0.0f), clear = render(1.0f), hazy = render(-1.0f);
  // The veil's floor goes: the dark patch much darker, the light one less so; contrast rises.
  EXPECT_LT(clear.first, 0.5 * plain.first);
  auto contrast = [](const std::pair<double, double>& v) { return (v.second - v.first) / (v.second + v.first); };
  EXPECT_GT(contrast(clear), 1.3 * contrast(plain));
  EXPECT_LT(contrast(hazy), 0.8 * contrast(plain));
  EXPECT_GT(hazy.first, plain.first);
}

TEST(DevelopLocal, HazeRemovalBarelyTouchesAClearPhoto) {
  // The chart holds true blacks: no veil to remove.
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.dehaze = 1.0f;
  const Picture clear = Render(recipe);
  for (const char* name : {"grey18", "grey40"}) {
    const double a = PatchStats(plain, chart.patches[name]).luma(), b = PatchStats(clear, chart.patches[name]).luma();
    EXPECT_NEAR(b, a, 0.05 * a) << name;
  }
}

// The develop's purity, and a local adjustment's over the whole photo (the colour enhancer
// effect's), do the same.
TEST(DevelopLocal, PurityHalvesTheChromaOfItsTonesAndLeavesTheOthers) {
  // A bright and a dark saturated colour, each a whole photo, unclipped under the as-shot white.
  const Fixture& bright = MakeDng({"--size", "64x64", "--fill", "flat:0.4,0.6,0.2"});
  const Fixture& dark = MakeDng({"--size", "64x64", "--fill", "flat:0.03,0.02,0.005"});
  const Patch whole{8, 8, 48, 48, {}};
  struct Case {
    const Fixture* fixture;
    float highlights, shadows;
    double ratio, tolerance;  // the chroma after over before
  };
  const Case cases[] = {
      {&bright, 1.0f, 0.0f, 0.5, 0.05},   // the highlights' chroma halved
      {&dark, 1.0f, 0.0f, 1.0, 0.01},     // dark tones untouched by the highlights' purity
      {&dark, 0.0f, 1.0f, 0.5, 0.05},     // the shadows' chroma halved
      {&bright, 0.0f, 1.0f, 1.0, 0.01},   // bright tones untouched by the shadows' purity
      {&bright, -1.0f, 0.0f, 1.5, 0.05},  // negative purity enriches
  };
  for (const Case& c : cases)
    for (const bool local : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.fixture->path.toStdString() << " " << c.highlights << " " << c.shadows
                                      << (local ? " local" : " develop"));
      QVStackRecipe recipe = RecipeFor(Shared(*c.fixture));
      // Exposure puts the bright photo's luminance near 0.8 and the dark one's near 0.02.
      const Stats base = PatchStats(Render(recipe), whole);
      recipe.exposure = float(std::log2((c.fixture == &bright ? 0.8 : 0.02) / base.luma()));
      const Stats before = PatchStats(Render(recipe), whole);
      ASSERT_GT(ChannelSpread(before), 0.2 * before.luma());  // a saturated colour
      if (local) {
        QVStackRecipe::Local l;
        l.purityHighlights = c.highlights;
        l.purityShadows = c.shadows;
        recipe.locals.push_back(l);
      } else {
        recipe.purityHighlights = c.highlights;
        recipe.purityShadows = c.shadows;
      }
      const Stats after = PatchStats(Render(recipe), whole);
      EXPECT_NEAR(ChannelSpread(after) / ChannelSpread(before), c.ratio, c.tolerance);
      EXPECT_NEAR(after.luma(), before.luma(), 0.01 * before.luma());
    }
}

TEST(DevelopLocal, RecoveringTheHighlightHueKeepsAPatchClippedInOneChannelColoured) {
  // Red clipped on the sensor (green and blue well below), and the same colour a stop darker.
  const Fixture& clipped = MakeDng({"--size", "64x64", "--fill", "flat:1.0,0.6,0.3"});
  const Fixture& unclipped = MakeDng({"--size", "64x64", "--fill", "flat:0.45,0.3,0.15"});
  const Patch whole{8, 8, 48, 48, {}};
  auto hue = [](const Stats& s) { return HueDegrees(Lab(s.mean)); };
  const Stats reference = PatchStats(Render(RecipeFor(Shared(unclipped))), whole);
  ASSERT_GT(ChannelSpread(reference), 0.1 * reference.luma());
  QVStackRecipe recipe = RecipeFor(Shared(clipped));
  const Stats neutral = PatchStats(Render(recipe), whole);
  recipe.recoverHighlightHue = true;
  const Stats recovered = PatchStats(Render(recipe), whole);
  // Blended to neutral the patch loses its colour; recovered it keeps a colour of the same family
  // (its clipped red reads less red than the truth, so the hue moves toward yellow a little).
  EXPECT_LT(ChannelSpread(neutral), 0.01 * neutral.luma());
  EXPECT_GT(ChannelSpread(recovered), 0.1 * recovered.luma());
  double delta = std::fabs(hue(recovered) - hue(reference));
  if (delta > 180) delta = 360 - delta;
  EXPECT_LT(delta, 30.0) << hue(recovered) << " " << hue(reference);
}

// The structure stage against its formula summed out window by window: every block shape, a
// radius wider than the block, luminance beyond both clamps, gains beyond both limits.
TEST(DevelopLocal, StructureIsItsFormulaSummedOutForEveryBlock) {
  struct Case {
    int32_t width, rows, radius;
    float amount;
  };
  const Case cases[] = {{1, 1, 1, 0.5f}, {7, 5, 3, 1.0f}, {5, 3, 9, -1.0f}, {64, 40, 6, 0.8f}, {33, 90, 40, -0.4f}};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> stops(-16.0f, 16.0f);
  for (const Case& c : cases) {
    const size_t count = size_t(c.width) * size_t(c.rows);
    std::vector<float> rows(count * 3);
    for (float& v : rows) v = std::exp2(stops(random));
    QVStackStructurePlan plan;
    plan.amount = c.amount;
    plan.radius = c.radius;
    std::vector<float> made = rows;
    stackstructure::ApplyStructure(plan, c.width, c.rows, 0, c.rows, made.data());
    // The reference: log luminance in 1/65536 stops (its square of 1/256 stops), two box passes
    // along then down with the edges repeated, each sum divided with halves away from zero.
    std::vector<int64_t> level(count), square(count);
    auto halfAway = [](int64_t s, int64_t d) { return s >= 0 ? (s + d / 2) / d : -((-s + d / 2) / d); };
    for (size_t i = 0; i < count; ++i) {
      const float y = stackcolour::kLumaR * rows[3 * i] + stackcolour::kLumaG * rows[3 * i + 1] +
                      stackcolour::kLumaB * rows[3 * i + 2];
      level[i] = std::lround(std::log2(std::clamp(y, 1e-4f, 1e4f)) * 65536.0f);
      const int64_t q = halfAway(level[i], 256);
      square[i] = q * q;
    }
    const int64_t taps = 2 * int64_t(c.radius) + 1;
    auto at = [&](const std::vector<int64_t>& v, int32_t x, int32_t y) {
      return v[size_t(std::clamp(y, 0, c.rows - 1)) * size_t(c.width) + size_t(std::clamp(x, 0, c.width - 1))];
    };
    auto blurTwice = [&](std::vector<int64_t> blur) {
      std::vector<int64_t> along(count);
      for (int pass = 0; pass < 2; ++pass) {
        for (int32_t y = 0; y < c.rows; ++y)
          for (int32_t x = 0; x < c.width; ++x) {
            int64_t s = 0;
            for (int32_t k = -c.radius; k <= c.radius; ++k) s += at(blur, x + k, y);
            along[size_t(y) * size_t(c.width) + size_t(x)] = halfAway(s, taps);
          }
        for (int32_t y = 0; y < c.rows; ++y)
          for (int32_t x = 0; x < c.width; ++x) {
            int64_t s = 0;
            for (int32_t k = -c.radius; k <= c.radius; ++k) s += at(along, x, y + k);
            blur[size_t(y) * size_t(c.width) + size_t(x)] = halfAway(s, taps);
          }
      }
      return blur;
    };
    const std::vector<int64_t> mean = blurTwice(level), meanSquare = blurTwice(square);
    const float a = 0.75f * c.amount / 65536.0f;
    int mismatches = 0;
    for (size_t i = 0; i < count; ++i) {
      const double m = double(mean[i]) / 256.0;
      const double variance = std::max(double(meanSquare[i]) - m * m, 0.0);
      const double share = variance / (variance + 96.0 * 96.0);
      const float base = float(share * double(level[i]) + (1.0 - share) * double(mean[i]));
      const float gain = std::exp2(std::clamp(a * (float(level[i]) - base), -2.0f, 2.0f));
      for (size_t k = 0; k < 3; ++k) mismatches += made[3 * i + k] != rows[3 * i + k] * gain;
    }
    EXPECT_EQ(mismatches, 0) << c.width << " x " << c.rows << ", radius " << c.radius;
  }
}

// A bar of pure black, deep shadow or white across a grey field: at full structure the grey beside
// the bar keeps its level (no bright or dark halo runs along the edge), while a fine texture of
// the same field still gains contrast.
TEST(DevelopLocal, StructureLeavesNoHaloBesideAStrongEdge) {
  constexpr int32_t kWidth = 96, kRows = 64, kRadius = 8, kBar0 = 40, kBar1 = 48;
  constexpr float kGrey = 0.18f;
  QVStackStructurePlan plan;
  plan.amount = 1.0f;
  plan.radius = kRadius;
  for (const float bar : {0.0f, 0.002f, 1.0f}) {
    SCOPED_TRACE(bar);
    std::vector<float> rows(size_t(kWidth) * kRows * 3, kGrey);
    for (int32_t y = 0; y < kRows; ++y)
      for (int32_t x = kBar0; x < kBar1; ++x)
        for (int k = 0; k < 3; ++k) rows[(size_t(y) * kWidth + size_t(x)) * 3 + size_t(k)] = bar;
    stackstructure::ApplyStructure(plan, kWidth, kRows, 0, kRows, rows.data());
    double worst = 0;
    for (int32_t y = 0; y < kRows; ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        if (x >= kBar0 && x < kBar1) continue;
        worst = std::max(worst, std::fabs(double(rows[(size_t(y) * kWidth + size_t(x)) * 3 + 1]) / kGrey - 1.0));
      }
    EXPECT_LT(worst, 0.06);
  }
  // The same field with a fine checker of a quarter stop: its contrast is raised.
  std::vector<float> rows(size_t(kWidth) * kRows * 3);
  for (int32_t y = 0; y < kRows; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      for (int k = 0; k < 3; ++k)
        rows[(size_t(y) * kWidth + size_t(x)) * 3 + size_t(k)] = kGrey * ((x + y) % 2 ? 1.19f : 1.0f / 1.19f);
  stackstructure::ApplyStructure(plan, kWidth, kRows, 0, kRows, rows.data());
  const size_t middle = (size_t(kRows / 2) * kWidth + kWidth / 2) * 3;
  EXPECT_GT(std::fabs(std::log2(rows[middle + 1] / rows[middle + 4])), 1.3 * 2 * std::log2(1.19));
}

// The effects' local contrast at three sizes: each size raises (or, below 0, lowers) the
// contrast of texture and leaves flat patches alone; zero changes no value.
TEST(EffectsLocalContrast, EachSizeRaisesTextureContrastAndLeavesFlatPatches) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  const double plainNoise = LumaDeviation(plain, chart.patches["noise"]);
  for (size_t size = 0; size < 3; ++size) {
    SCOPED_TRACE(size);
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.effectsLocalContrast[size] = 1.0f;
    const Picture raised = Render(recipe);
    EXPECT_GT(LumaDeviation(raised, chart.patches["noise"]), 1.1 * plainNoise);
    // The medium size's reach touches the chart's neighbouring patches, the large one's spans
    // them: it moves their levels apart.
    if (size == 2) continue;
    const double share = size == 0 ? 0.01 : 0.02;
    for (const char* name : {"grey18", "grey40", "green"}) {
      const Stats a = PatchStats(plain, chart.patches[name]), b = PatchStats(raised, chart.patches[name]);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(b.mean[size_t(c)], a.mean[size_t(c)], share * a.mean[size_t(c)] + 1e-6) << name;
    }
  }
  // Below 0 the medium and large sizes soften the texture.
  for (size_t size : {size_t(1), size_t(2)}) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.effectsLocalContrast[size] = -1.0f;
    EXPECT_LT(LumaDeviation(Render(recipe), chart.patches["noise"]), plainNoise) << size;
  }
}

TEST(EffectsLocalContrast, ZeroChangesNoValue) {
  const Fixture& chart = Chart();
  const Picture plain = Render(RecipeFor(Shared(chart)));
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.effectsLocalContrast = {0.0f, 0.0f, 0.0f};
  EXPECT_EQ(Render(recipe).values, plain.values);
}

TEST(EffectsLocalContrast, ANonFiniteAmountIsRefused) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsLocalContrast[1] = std::nanf("");
  EXPECT_NE(recipe.validate(), 0);
}

TEST(EffectsLocalContrast, TheSameBytesForAnyThreadsAndBands) {
  QVStackRecipe recipe = RecipeFor(Shared(Chart()));
  recipe.effectsLocalContrast = {0.6f, 0.8f, -0.5f};
  recipe.structure = 0.4f;
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

TEST(DevelopLocal, TheNewStagesGiveTheSameBytesForAnyThreadsAndBands) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.structure = 0.8f;
  recipe.dehaze = 0.6f;
  recipe.purityHighlights = 0.5f;
  recipe.purityShadows = -0.5f;
  recipe.sharpness = 0.5f;
  recipe.recoverHighlightHue = true;
  ExpectSameBytesForAnyThreadsAndBands(recipe);
}

}  // namespace

namespace {

TEST(AutoTone, TheFormulasOverAHistogramTable) {
  struct Case {
    const char* name;
    std::vector<float> luminance;  // sorted
    float exposure, whites, blacks, highlights, shadows;
  };
  // 1000 values spread evenly between a low and a high luminance.
  auto spread = [](float low, float high) {
    std::vector<float> v(1000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = low + (high - low) * float(i) / 999.0f;
    return v;
  };
  // Half the photo at 0.1, a fifth at middle grey, the rest bright at 0.9.
  std::vector<float> skewed(1000, 0.1f);
  std::fill(skewed.begin() + 500, skewed.begin() + 700, 0.18f);
  std::fill(skewed.begin() + 700, skewed.end(), 0.9f);
  const Case cases[] = {
      // Median 0.045: two stops up; the tails then at 0.0018 and 0.358 (whites opened).
      {"dark", spread(0.0f, 0.09f), 2.0f, 0.6f, 0.01f, 0.0f, 0.0f},
      // Median 0.18 already: no exposure; the same tails.
      {"middle", spread(0.0f, 0.36f), 0.0f, 0.6f, 0.01f, 0.0f, 0.0f},
      // Median 0.36: a stop down, the same tails again.
      {"light", spread(0.0f, 0.72f), -1.0f, 0.6f, 0.01f, 0.0f, 0.0f},
      // A bright upper quartile is held back, the whites stay; the raised floor pulls blacks down.
      {"skewed", skewed, 0.0f, 0.0f, -1.0f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const stackautotone::ToneValues v = stackautotone::FromSortedLuminance(c.luminance.data(), c.luminance.size());
    EXPECT_NEAR(v[stackautotone::kExposure], c.exposure, 0.05);
    EXPECT_NEAR(v[stackautotone::kWhites], c.whites, 0.02);
    EXPECT_NEAR(v[stackautotone::kBlacks], c.blacks, 0.02);
    EXPECT_NEAR(v[stackautotone::kHighlights], c.highlights, 0.02);
    EXPECT_NEAR(v[stackautotone::kShadows], c.shadows, 0.02);
    EXPECT_EQ(v[stackautotone::kContrast], 0.0f);
    EXPECT_EQ(v[stackautotone::kMidtones], 0.0f);
  }
  EXPECT_EQ(stackautotone::FromSortedLuminance(nullptr, 0), stackautotone::ToneValues{});
}

// "AI Match" over sorted lists: a preview that is the photo rendered with known values is
// matched (its quantiles within a tenth of a stop), a plain brightening is an exposure alone.
TEST(AutoTone, TheMatchBringsThePhotoOntoAPreviewTable) {
  std::vector<float> scene(1000);
  for (size_t i = 0; i < scene.size(); ++i) scene[i] = float(0.001 * std::pow(500.0, double(i) / 999.0));
  auto rendered = [&](const stackautotone::ToneValues& v) {
    std::vector<float> out;
    for (float s : scene) out.push_back(float(stackautotone::TonedLevel(s, v)));
    std::sort(out.begin(), out.end());
    return out;
  };
  using stackautotone::ToneValues;
  struct Case {
    const char* name;
    ToneValues made;  // blacks, whites, exposure, contrast, shadows, midtones, highlights
    bool exposureAlone;
  } cases[] = {
      {"two stops up", {0, 0, 2.0f, 0, 0, 0, 0}, true},
      {"a stop down", {0, 0, -1.0f, 0, 0, 0, 0}, true},
      {"contrast", {0, 0, 0.5f, 0.5f, 0, 0, 0}, false},
      {"shadows opened, highlights held", {0, 0, 1.0f, 0, 0.6f, 0, -0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> preview = rendered(c.made);
    const ToneValues v =
        stackautotone::MatchSortedLuminance(scene.data(), scene.size(), preview.data(), preview.size());
    const std::vector<float> matched = rendered(v);
    for (size_t i = 10; i < scene.size(); i += 99) {
      if (preview[i] >= 1.0f) continue;  // clipped in both
      EXPECT_NEAR(std::log2(matched[i]), std::log2(preview[i]), 0.1) << "at " << i;
    }
    if (c.exposureAlone) {
      EXPECT_NEAR(v[stackautotone::kExposure], c.made[stackautotone::kExposure], 0.05);
      for (int k : {stackautotone::kBlacks, stackautotone::kWhites, stackautotone::kContrast, stackautotone::kShadows,
                    stackautotone::kMidtones, stackautotone::kHighlights})
        EXPECT_EQ(v[size_t(k)], 0.0f) << k;
    }
    // The same lists give the same values.
    EXPECT_EQ(stackautotone::MatchSortedLuminance(scene.data(), scene.size(), preview.data(), preview.size()), v);
  }
  EXPECT_EQ(stackautotone::MatchSortedLuminance(scene.data(), scene.size(), nullptr, 0), ToneValues{});
}

TEST(AutoTone, APicturesLuminanceIsItsLinearLightSorted) {
  QImage picture(3, 1, QImage::Format_RGB888);
  picture.setPixelColor(0, 0, QColor(255, 255, 255));
  picture.setPixelColor(1, 0, QColor(0, 0, 0));
  picture.setPixelColor(2, 0, QColor(118, 118, 118));  // middle grey in sRGB
  const std::vector<float> y = stackautotone::PictureLuminance(picture);
  ASSERT_EQ(y.size(), 3u);
  EXPECT_FLOAT_EQ(y[0], 0.0f);
  EXPECT_NEAR(y[1], 0.18f, 0.005f);
  EXPECT_NEAR(y[2], 1.0f, 1e-5f);
  EXPECT_TRUE(stackautotone::PictureLuminance(QImage()).empty());
}

TEST(AutoTone, TheEstimatePutsAPhotosMedianAtMiddleGrey) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  recipe.exposure = 1.5f;  // not counted
  stackautotone::ToneValues v{};
  Render(recipe);  // the photo decoded, as the view has it before automatic tone is asked for
  ASSERT_EQ(stackautotone::Estimate(recipe, v), 0);
  // The chart lies mostly on its 0.18 background.
  EXPECT_NEAR(v[stackautotone::kExposure], 0.0, 0.1);
  stackautotone::ToneValues again{};
  ASSERT_EQ(stackautotone::Estimate(recipe, again), 0);
  EXPECT_EQ(again, v);
}

}  // namespace

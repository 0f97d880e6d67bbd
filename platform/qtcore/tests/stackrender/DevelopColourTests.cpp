// The develop's colour: an all-default render is the colorimetric scene (the ramp at its levels,
// the same library's ProPhoto output on greys), exposure scales linear light, white balance as
// shot, relative, in kelvin and from a grey point, clipped highlights stay neutral, the
// screen's bytes are the display profile's 8-bit output, an untouched sRGB chart comes back as it
// was on the screen and in files, and rows of encoded levels equal their samples encoded one by one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "PeerTiffReader.h"
#include "QVColorProfile.h"
#include "QVStackEncode.h"
#include "QVStackOutput.h"
#include "StackRenderTestSupport.h"

using namespace stackrendertest;

namespace {

// Rows of 'pp22' levels at 8 and 16 bits are the samples encoded one at a time: linear values
// across the whole table (every step of the mantissa's top bits, and between them), the deep
// shadows below it, 0, 1, past 1, negatives and NaN, in rows whose length is no multiple of four
// and with the special values among the tabled ones.
TEST(DevelopColour, RowsOfEncodedLevelsAreTheirSamplesEncodedOneByOne) {
  const std::vector<float>& table = stackencode::Table();
  std::vector<float> in;
  for (uint32_t bits = 0x37000000u; bits < 0x3F800000u; bits += 0x1235u) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    in.push_back(v);
  }
  const float special[] = {0.0f,
                           -0.0f,
                           1.0f,
                           1.5f,
                           -0.25f,
                           1e-7f,
                           1.0f / 65536.0f,
                           0.99999994f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  for (size_t i = 0; i < std::size(special); ++i) in.insert(in.begin() + std::ptrdiff_t(i * 37 + 5), special[i]);
  in.push_back(0.5f);
  if (in.size() % 4 == 0) in.push_back(0.25f);
  std::vector<uint8_t> bytes(in.size());
  std::vector<uint16_t> words(in.size());
  stackencode::EncodeBytes(in.data(), bytes.data(), in.size(), table);
  stackencode::EncodeWords(in.data(), words.data(), in.size(), table);
  for (size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(bytes[i], uint8_t(stackencode::Encode(in[i], table) * 255.0f + 0.5f)) << i << " " << in[i];
    ASSERT_EQ(words[i], uint16_t(stackencode::Encode(in[i], table) * 65535.0f + 0.5f)) << i << " " << in[i];
  }
}

// The screen's output is the 8-bit output into the display's profile, byte for byte: through the
// matrix and tables for a matrix-and-curves display (Adobe RGB), through Little CMS for one whose
// curves are tables (ProPhoto); for levels below black, past white, the deep shadows below the
// encoding tables and the edges of the float's range.
TEST(DevelopColour, TheScreensBytesAreTheDisplayProfilesEightBitOutput) {
  for (QVColorProfileStandardProfile standard : {kQVColorProfileStandardAdobeRGB1998, kQVColorProfileStandardProPhoto}) {
    QVColorProfileRef display = QVColorProfileCreateStandard(standard);
    ASSERT_NE(display, nullptr);
    QVStackRecipe screen;
    screen.profile = QVStackRecipe::holdProfile(display);
    screen.toDisplay = true;
    QVStackRecipe file = screen;
    file.toDisplay = false;
    file.depth = 8;
    constexpr int32_t kWidth = 97, kRows = 5;
    std::vector<float> rows(size_t(kWidth) * kRows * 3);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> level(-0.1f, 1.1f), stops(-24.0f, 0.0f);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = i % 5 == 0 ? std::exp2(stops(random)) : level(random);
    // The edges of the encoding, each in a different channel and pixel (among the first pixels and
    // the last, whichever way a row's pixels are grouped): not a number, the infinities, both zeros,
    // the table's end and start, the smallest floats.
    const float edges[] = {std::nanf(""),
                           INFINITY,
                           -INFINITY,
                           0.0f,
                           -0.0f,
                           1.0f,
                           std::nextafter(1.0f, 0.0f),
                           std::ldexp(1.0f, -16),
                           std::nextafter(std::ldexp(1.0f, -16), 0.0f),
                           1e-40f,
                           -1e-40f};
    for (size_t e = 0; e < std::size(edges); ++e) {
      rows[e * 4] = edges[e];
      rows[rows.size() - 1 - e * 4] = edges[e];
    }
    std::vector<uint8_t> made[2];
    for (int road = 0; road < 2; ++road) {
      QVStackOutput output;
      ASSERT_EQ(output.prepare(road == 0 ? screen : file, kWidth, kRows), 0);
      std::vector<float> given = rows;
      ASSERT_EQ(output.writeRows(0, kRows, given.data()), 0);
      ASSERT_EQ(QVImageGetDepth(output.image()), 8);
      made[road].resize(rows.size());
      ASSERT_EQ(QVImageRead(output.image(), {0, 0, kWidth, kRows}, 0, -1, made[road].data(), int64_t(kWidth) * 3), 0);
    }
    EXPECT_EQ(made[0], made[1]) << "display " << standard;
    QVColorProfileRelease(display);
  }
}

TEST(DevelopColour, DefaultsRenderTheRampAtItsLevelsNeutral) {
  const Fixture& chart = Chart();
  const Picture p = Render(RecipeFor(Shared(chart)));
  for (int k = 1; k <= 9; ++k) {
    const Stats s = PatchStats(p, chart.patches[QStringLiteral("grey%1").arg(k)]);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(s.mean[size_t(c)], RampLevel(k), 0.005 * RampLevel(k)) << "step " << k;
  }
}

TEST(DevelopColour, DefaultsEqualTheLibrarysProPhotoOutputOnGreys) {
  if (!QFile::exists(QStringLiteral("/usr/bin/dcraw_emu"))) {
    FAIL() << "dcraw_emu (libraw-bin, in scripts/packages.txt) is not installed";
  }
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  recipe.profile = QVStackRecipe::holdProfile(pp22);
  QVColorProfileRelease(pp22);
  recipe.depth = 16;
  const Picture ours = Render(recipe);
  const QString peer = FixtureFolder().path() + QStringLiteral("/peer.tif");
  ASSERT_TRUE(zelktest::SpawnProgram("/usr/bin/dcraw_emu", {"-w", "-6", "-W", "-o", "4", "-g", "2.2", "0", "-T", "-Z",
                                                            peer.toStdString(), chart.path.toStdString()}));
  Picture theirs;
  ASSERT_TRUE(ReadTiff16(peer, theirs.width, theirs.height, theirs.values));
  ASSERT_EQ(theirs.width, ours.width);
  for (const char* name : {"grey1", "grey3", "grey5", "grey7", "grey9", "grey18", "grey05", "grey01"}) {
    const Stats a = PatchStats(ours, chart.patches[name]), b = PatchStats(theirs, chart.patches[name]);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.mean[size_t(c)], b.mean[size_t(c)], 0.005 * b.mean[size_t(c)]) << name;
  }
}

TEST(DevelopColour, ExposureScalesLinearLight) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  const Picture base = Render(recipe);
  for (float ev : {1.0f, -1.0f}) {
    recipe.exposure = ev;
    const Picture p = Render(recipe);
    for (const char* name : {"grey2", "grey4", "grey6", "skin", "red", "blue", "grey18"}) {
      const Stats a = PatchStats(base, chart.patches[name]), b = PatchStats(p, chart.patches[name]);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(b.mean[size_t(c)], a.mean[size_t(c)] * std::exp2(ev),
                    0.005 * std::fabs(a.mean[size_t(c)]) * std::exp2(ev) + 1e-5)
            << name << " at " << ev;
    }
  }
}

TEST(DevelopColour, AsShotRendersGreysNeutral) {
  const Fixture& chart = Chart();
  const Picture p = Render(RecipeFor(Shared(chart)));
  for (const char* name : {"grey2", "grey5", "grey8", "grey18", "grey40"}) {
    const Stats s = PatchStats(p, chart.patches[name]);
    EXPECT_LT(std::fabs(s.mean[0] - s.mean[1]), 0.005 * s.mean[1]) << name;
    EXPECT_LT(std::fabs(s.mean[2] - s.mean[1]), 0.005 * s.mean[1]) << name;
  }
}

TEST(DevelopColour, RelativeTemperatureAndTintMoveTheirRatiosMonotonically) {
  const Fixture& chart = Chart();
  const Patch& grey = chart.patches[QStringLiteral("grey5")];
  struct Case {
    float QVStackRecipe::*key;
    bool tint;
  };
  for (const Case c : {Case{&QVStackRecipe::temperature, false}, Case{&QVStackRecipe::tint, true}}) {
    double previous = -1;
    for (float v : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) {
      QVStackRecipe recipe = RecipeFor(Shared(chart));
      recipe.*(c.key) = v;
      const Stats s = PatchStats(Render(recipe), grey);
      // Warmer: red over blue rises. More magenta: red and blue over green rise.
      const double ratio = c.tint ? (s.mean[0] + s.mean[2]) / (2 * s.mean[1]) : s.mean[0] / s.mean[2];
      EXPECT_GT(ratio, previous) << (c.tint ? "tint " : "temperature ") << v;
      if (v == 0.0f) {
        EXPECT_NEAR(ratio, 1.0, 0.005);
      }
      previous = ratio;
    }
  }
}

TEST(DevelopColour, KelvinMakesTheDaylightPatchOfItsTemperatureNeutral) {
  const Fixture& chart = Chart();
  for (int kelvin : {4500, 5500, 6500, 8000}) {
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.useKelvin = true;
    recipe.kelvinTemperature = float(kelvin);
    recipe.kelvinTint = 0;
    const Stats s = PatchStats(Render(recipe), chart.patches[QStringLiteral("daylight%1").arg(kelvin)]);
    EXPECT_NEAR(s.mean[0] / s.mean[1], 1.0, 0.01) << kelvin;
    EXPECT_NEAR(s.mean[2] / s.mean[1], 1.0, 0.01) << kelvin;
  }
}

TEST(DevelopColour, KelvinDefaultsToTheAsShotWhite) {
  const Fixture& chart = Chart();
  QVStackRecipe recipe = RecipeFor(Shared(chart));
  const Stats shot = PatchStats(Render(recipe), chart.patches["skin"]);
  float kelvin = 0, tint = 0;
  recipe.source->asShotKelvin(kelvin, tint);
  recipe.useKelvin = true;
  recipe.kelvinTemperature = kelvin;
  recipe.kelvinTint = tint;
  const Stats k = PatchStats(Render(recipe), chart.patches["skin"]);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(k.mean[size_t(c)], shot.mean[size_t(c)], 0.002 * shot.mean[size_t(c)]);
}

TEST(DevelopColour, AGreyPointMakesItsPatchNeutral) {
  const Fixture& chart = Chart();
  for (const char* name : {"pale", "skin", "daylight4500"}) {
    const Patch& patch = chart.patches[name];
    QVStackRecipe recipe = RecipeFor(Shared(chart));
    recipe.whiteBalance = kQVStackWBCustom;
    recipe.pick = true;
    recipe.customGreyPoint = {float(patch.x + patch.w / 2), float(patch.y + patch.h / 2)};
    const Stats s = PatchStats(Render(recipe), patch);
    EXPECT_NEAR(s.mean[0] / s.mean[1], 1.0, 0.01) << name;
    EXPECT_NEAR(s.mean[2] / s.mean[1], 1.0, 0.01) << name;
  }
}

TEST(DevelopColour, AutoMakesAColourCastNeutral) {
  // A scene of one colour: its grey-world estimate is that colour.
  const Fixture& cast = MakeDng({QStringLiteral("--size"), QStringLiteral("200x160"), QStringLiteral("--fill"),
                                 QStringLiteral("flat:0.35,0.5,0.2")});
  QVStackRecipe recipe = RecipeFor(Shared(cast));
  const Stats shot = PatchStats(Render(recipe), cast.patches["flat"]);
  EXPECT_GT(std::fabs(shot.mean[0] / shot.mean[1] - 1.0), 0.05);
  recipe.whiteBalance = kQVStackWBAuto;
  const Stats s = PatchStats(Render(recipe), cast.patches["flat"]);
  EXPECT_NEAR(s.mean[0] / s.mean[1], 1.0, 0.01);
  EXPECT_NEAR(s.mean[2] / s.mean[1], 1.0, 0.01);
}

TEST(DevelopColour, KelvinIsIgnoredWhereTheSourceHasNone) {
  // A non-raw source keeps the relative keys even with the kelvin flag set.
  std::vector<uint8_t> grey(64 * 48 * 3, 128);
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateMemory({0, 0, 64, 48}, 8, 3, kQVColorSpaceRGB, 0, grey.data(), &image), 0);
  QVStackSource* made = nullptr;
  ASSERT_EQ(QVStackSource::createFromImage(image, nullptr, made), 0);
  QVImageRelease(image);
  QVRef<QVStackSource> source(made);
  EXPECT_FALSE(source->supportsKelvin());
  QVStackRecipe relative = RecipeFor(source);
  relative.temperature = 2;
  QVStackRecipe kelvin = relative;
  kelvin.useKelvin = true;
  kelvin.kelvinTemperature = 3000;
  const Picture a = Render(relative), b = Render(kelvin);
  EXPECT_EQ(a.values, b.values);
  EXPECT_GT(a.at(10, 10)[0], a.at(10, 10)[2]);
}

TEST(DevelopColour, ClippedHighlightsStayNeutral) {
  const Fixture& chart = Chart();
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  for (float exposure : {0.0f, -2.0f})
    for (float temperature : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) {
      QVStackRecipe recipe = RecipeFor(Shared(chart));
      recipe.profile = QVStackRecipe::holdProfile(srgb);
      recipe.depth = 8;
      recipe.exposure = exposure;
      recipe.temperature = temperature;
      const Stats s = PatchStats(Render(recipe), chart.patches["clipped"]);
      EXPECT_LE(std::fabs(s.mean[0] - s.mean[1]) * 255, 1.0) << exposure << " " << temperature;
      EXPECT_LE(std::fabs(s.mean[2] - s.mean[1]) * 255, 1.0) << exposure << " " << temperature;
    }
  QVColorProfileRelease(srgb);
}

// An untouched sRGB photo of saturated and everyday colours (the primaries and secondaries, greens,
// blues, oranges, skin tones, greys) comes back as it was: on an sRGB screen within 2 levels of
// the file, in an sRGB file of 8 bits within 1, and for 16 bits within a level of 8 bits scaled.
TEST(DevelopColour, AnUntouchedSRGBChartComesBackAsItWasOnTheScreenAndInAFile) {
  const uint8_t chart[][3] = {{255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {255, 255, 0},   {0, 255, 255},
                              {255, 0, 255},   {44, 219, 72},   {30, 200, 40},   {0, 160, 60},    {100, 230, 20},
                              {20, 120, 240},  {10, 40, 200},   {60, 90, 255},   {255, 140, 0},   {240, 100, 20},
                              {255, 170, 60},  {224, 172, 140}, {198, 134, 100}, {141, 85, 54},   {255, 219, 172},
                              {128, 128, 128}, {20, 20, 20},    {235, 235, 235}, {200, 30, 30},   {120, 20, 160},
                              {1, 254, 3},     {250, 2, 128},   {5, 5, 250},     {0, 0, 0},       {255, 255, 255}};
  constexpr int32_t kSide = 4;
  const int32_t count = int32_t(std::size(chart));
  const int32_t width = count * kSide;
  std::vector<uint8_t> pixels(size_t(width) * kSide * 3);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) pixels[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] = chart[x / kSide][c];
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateMemory({0, 0, width, kSide}, 8, 3, kQVColorSpaceRGB, 0, pixels.data(), &image), 0);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  ASSERT_NE(srgb, nullptr);
  QVStackSource* made = nullptr;
  ASSERT_EQ(QVStackSource::createFromImage(image, srgb, made), 0);
  QVImageRelease(image);
  QVRef<QVStackSource> source(made);
  struct Road {
    const char* name;
    bool toDisplay;
    int32_t depth;
    double levels;  // the most a sample may part from the file's, in 8-bit levels
  };
  for (const Road road : {Road{"screen", true, 8, 2.0}, Road{"file", false, 8, 1.0}, Road{"16-bit file", false, 16, 1.0}}) {
    QVStackRecipe recipe = RecipeFor(source);
    recipe.profile = QVStackRecipe::holdProfile(srgb);
    recipe.toDisplay = road.toDisplay;
    recipe.depth = road.depth;
    const Picture p = Render(recipe);
    ASSERT_EQ(p.width, width) << road.name;
    for (int32_t i = 0; i < count; ++i) {
      const double* got = p.at(i * kSide + kSide / 2, kSide / 2);
      for (int c = 0; c < 3; ++c)
        EXPECT_LE(std::fabs(got[c] * 255.0 - double(chart[i][c])), road.levels)
            << road.name << ": (" << int(chart[i][0]) << ", " << int(chart[i][1]) << ", " << int(chart[i][2])
            << ") channel " << c << " came back as " << got[c] * 255.0;
    }
  }
  QVColorProfileRelease(srgb);
}

}  // namespace

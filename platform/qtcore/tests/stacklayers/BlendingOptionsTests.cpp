// The curves bundle's blending options in the develop: the Apply To weight over a fixture of
// patches (the six hue families, a skin tone, grey, a dark, a mid and a bright patch) for every
// entry and the custom colour, the protections, and the curves' result mixed over their input
// by opacity and mode.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "QVStackBlendWeight.h"
#include "QVStackColour.h"
#include "QVStackDevelop.h"
#include "QVStackPlan.h"
#include "QVStackTone.h"

namespace {

// Builds weight plans with MakeWeightPlan and checks the weights they give to a fixed table of
// named patches, converted from display-encoded values to linear ProPhoto first. The weight tests
// go through WeightOf or call Weight directly, and mostly assert bounds, so the shape of a falloff
// may change as long as its ends hold. The last test goes one step further and puts such a plan
// into a develop plan, runs DevelopRow, and compares the samples with a blend worked out by hand.
// Tests share nothing but the constant table, so their order does not matter.
struct Patch {
  const char* name;
  std::array<float, 3> srgb;  // display-encoded
};
const Patch kPatches[] = {
    {"red", {1, 0, 0}},        {"green", {0, 1, 0}},       {"blue", {0, 0, 1}},
    {"magenta", {1, 0, 1}},    {"cyan", {0, 1, 1}},        {"yellow", {1, 1, 0}},
    {"skin", {0.88f, 0.67f, 0.55f}}, {"grey", {0.5f, 0.5f, 0.5f}}, {"dark", {0.05f, 0.05f, 0.05f}},
    {"mid", {0.46f, 0.46f, 0.46f}}, {"bright", {0.95f, 0.95f, 0.95f}},
};

// A patch as linear ProPhoto, the develop's working space.
std::array<float, 3> ProPhoto(const std::array<float, 3>& srgb) {
  // The sRGB decoding curve: 0.5 becomes about 0.214 and 0.05 about 0.004, so the dark patch is
  // far closer to black in the working space than its table entry suggests.
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  const stackcolour::Vec3 xyz65 = stackcolour::Apply(stackcolour::kSRGBToXYZ, {lin(srgb[0]), lin(srgb[1]), lin(srgb[2])});
  // sRGB is defined against a D65 white and ProPhoto against D50. Without this adaptation the grey
  // patches would pick up a tint and no longer count as neutral.
  const stackcolour::Vec3 xyz50 =
      stackcolour::Apply(stackcolour::Bradford(stackcolour::kD65, stackcolour::kD50), xyz65);
  const stackcolour::Vec3 p = stackcolour::Apply(stackcolour::kXYZToProPhoto, xyz50);
  return {float(p[0]), float(p[1]), float(p[2])};
}

float WeightOf(const stackblend::WeightPlan& plan, const char* patch) {
  for (const Patch& p : kPatches)
    if (std::string(p.name) == patch) {
      const std::array<float, 3> c = ProPhoto(p.srgb);
      return stackblend::Weight(plan, c[0], c[1], c[2]);
    }
  // The failure has to be raised here, because the -1 returned below would satisfy every "less
  // than" check and a misspelt patch name would pass unnoticed.
  ADD_FAILURE() << "no patch " << patch;
  return -1;
}

TEST(BlendingOptions, EachApplyToEntryMovesOnlyItsPatches) {
  struct Entry {
    int type;
    std::vector<const char*> inside, farthest;
  };
  // A patch in neither list is deliberately unchecked for that entry, as it may take a partial
  // weight: grey for the highlights, for example, or yellow and skin for the vivid colours.
  const Entry entries[] = {
      {stackblend::kApplyHighlights, {"bright"}, {"dark", "mid"}},
      {stackblend::kApplyMidtones, {"mid", "grey"}, {"dark", "bright"}},
      {stackblend::kApplyShadows, {"dark"}, {"bright", "mid"}},
      {stackblend::kApplyReds, {"red"}, {"green", "cyan", "blue", "grey"}},
      {stackblend::kApplyGreens, {"green"}, {"red", "magenta", "blue", "grey"}},
      {stackblend::kApplyBlues, {"blue"}, {"yellow", "red", "green", "grey"}},
      {stackblend::kApplyMagentas, {"magenta"}, {"green", "yellow", "cyan", "grey"}},
      {stackblend::kApplyCyans, {"cyan"}, {"red", "magenta", "yellow", "grey"}},
      {stackblend::kApplyYellows, {"yellow"}, {"blue", "magenta", "cyan", "grey"}},
      {stackblend::kApplyFleshColors, {"skin"}, {"blue", "green", "cyan", "grey"}},
      {stackblend::kApplyVividColors, {"red", "green", "blue", "magenta"}, {"grey", "dark", "mid", "bright"}},
      {stackblend::kApplyNeutrals, {"grey", "dark", "mid", "bright"}, {"red", "green", "blue", "magenta"}},
      {stackblend::kApplyCustomColor, {"skin"}, {"blue", "green", "cyan", "grey"}},
  };
  for (const Entry& e : entries) {
    // The last argument is the skin patch's own display-encoded colour, which is why the custom
    // colour row expects skin inside. Every entry receives it.
    const stackblend::WeightPlan plan = stackblend::MakeWeightPlan(e.type, 0.5f, 0, 0, 0, {0.88f, 0.67f, 0.55f});
    for (const char* p : e.inside) EXPECT_GT(WeightOf(plan, p), 0.9f) << "entry " << e.type << " inside " << p;
    for (const char* p : e.farthest) EXPECT_LT(WeightOf(plan, p), 0.1f) << "entry " << e.type << " on " << p;
  }
  // "All" weighs every patch 1.
  const stackblend::WeightPlan all = stackblend::MakeWeightPlan(stackblend::kApplyAll, 0.5f, 0, 0, 0, {});
  EXPECT_TRUE(all.whole());
  for (const Patch& p : kPatches) EXPECT_EQ(WeightOf(all, p.name), 1.0f) << p.name;
}

TEST(BlendingOptions, TheRangeWidensABand) {
  // A light grey between the midtones and the highlights: a wider range reaches it further.
  const stackblend::WeightPlan narrow = stackblend::MakeWeightPlan(stackblend::kApplyHighlights, 0.0f, 0, 0, 0, {});
  const stackblend::WeightPlan wide = stackblend::MakeWeightPlan(stackblend::kApplyHighlights, 1.0f, 0, 0, 0, {});
  // The comparison is strict, so this grey must lie where the two plans differ; a tone weighted 0
  // or 1 by both would fail.
  const std::array<float, 3> c = ProPhoto({0.62f, 0.62f, 0.62f});
  EXPECT_LT(stackblend::Weight(narrow, c[0], c[1], c[2]), stackblend::Weight(wide, c[0], c[1], c[2]));
}

TEST(BlendingOptions, Protections) {
  const stackblend::WeightPlan highlights = stackblend::MakeWeightPlan(stackblend::kApplyAll, 0.5f, 100, 0, 0, {});
  EXPECT_FALSE(highlights.whole());
  // Half of one 8-bit step, about 0.002: even a full-range change under this weight would stay
  // below what rounding to 8 bits can show.
  EXPECT_LT(WeightOf(highlights, "bright"), 0.5f / 255);
  EXPECT_GT(WeightOf(highlights, "dark"), 0.99f);
  const stackblend::WeightPlan half = stackblend::MakeWeightPlan(stackblend::kApplyAll, 0.5f, 50, 0, 0, {});
  EXPECT_NEAR(WeightOf(half, "bright"), 0.5f, 0.05f);
  const stackblend::WeightPlan shadows = stackblend::MakeWeightPlan(stackblend::kApplyAll, 0.5f, 0, 100, 0, {});
  EXPECT_LT(WeightOf(shadows, "dark"), 0.01f);
  EXPECT_GT(WeightOf(shadows, "bright"), 0.99f);
  const stackblend::WeightPlan skin = stackblend::MakeWeightPlan(stackblend::kApplyAll, 0.5f, 0, 0, 1.0f, {});
  EXPECT_LT(WeightOf(skin, "skin"), 0.1f);
  // Exact equality: protecting skin must leave a distant hue at full weight, not merely close to
  // it.
  EXPECT_EQ(WeightOf(skin, "blue"), 1.0f);
}

// A develop plan that only applies a red-channel curve (brightening), optionally blended.
QVStackDevelopPlan CurvePlan() {
  QVStackDevelopPlan plan;
  // The identity matrix hands the input samples to the curves unchanged, so a test can compare
  // output directly with input.
  plan.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  plan.channels[0] = stacktone::MakeChannelTable({{0, 0}, {0.5f, 0.8f}, {1, 1}});
  plan.channels[1] = stacktone::MakeChannelTable({});
  plan.channels[2] = stacktone::MakeChannelTable({});
  plan.channelCurves = true;
  for (auto& table : plan.channelsBelow) table = stacktone::MakeChannelTable({});
  return plan;
}

TEST(BlendingOptions, TheCurvesResultMixesOverItsInputByOpacityAndMode) {
  // Three interleaved RGB pixels; DevelopRow is given the pixel count, not the nine samples.
  const std::vector<float> in = {0.2f, 0.3f, 0.4f, 0.05f, 0.6f, 0.1f, 0.7f, 0.7f, 0.7f};
  const int n = 3;
  QVStackDevelopPlan whole = CurvePlan();
  std::vector<float> curved(in.size());
  stackdevelop::DevelopRow(whole, in.data(), curved.data(), n);
  // If the curve did nothing, the normal rows below would pass at any opacity.
  ASSERT_GT(curved[0], in[0] + 0.05f);  // the curve moves red

  struct Case {
    const char* what;
    float opacity;
    uint32_t mode;
  };
  const Case cases[] = {{"normal at 100 %", 1.0f, 0x6e6f726d},
                        {"normal at 40 %", 0.4f, 0x6e6f726d},
                        {"multiply at 100 %", 1.0f, 0x6d756c20},
                        {"screen at 70 %", 0.7f, 0x7363726e},
                        {"difference at 100 %", 1.0f, 0x64696666}};
  for (const Case& c : cases) {
    QVStackDevelopPlan plan = CurvePlan();
    plan.blend = true;
    // Weight 1 everywhere leaves opacity and mode as the only influences on the result.
    plan.weight = stackblend::MakeWeightPlan(stackblend::kApplyAll, 0.5f, 0, 0, 0, {});
    plan.blendOpacity = c.opacity;
    plan.blendMode = c.mode;
    std::vector<float> out(in.size());
    stackdevelop::DevelopRow(plan, in.data(), out.data(), n);
    for (size_t i = 0; i < in.size(); ++i) {
      const float cb = in[i], cs = curved[i];
      float top = cs;
      if (c.mode == 0x6d756c20) top = cb * cs;
      if (c.mode == 0x7363726e) top = cb + cs - cb * cs;
      if (c.mode == 0x64696666) top = std::fabs(cb - cs);
      // Channels without a curve are tested too, since the modes still change them: for green 0.3,
      // screen gives 0.3 + 0.3 - 0.09 = 0.51, and at 70 % the result is 0.3 + 0.7 * 0.21 = 0.447.
      EXPECT_NEAR(out[i], cb + c.opacity * (top - cb), 1e-5f) << c.what << " sample " << i;
    }
  }
  // Weighted to the shadows, the dark pixel takes the curve and the light one keeps its input.
  QVStackDevelopPlan shadows = CurvePlan();
  shadows.blend = true;
  // Opacity and mode stay at the plan's defaults here, so the checks below also rely on those
  // meaning normal at full strength.
  shadows.weight = stackblend::MakeWeightPlan(stackblend::kApplyShadows, 0.5f, 0, 0, 0, {});
  const std::vector<float> tones = {0.003f, 0.002f, 0.002f, 0.8f, 0.75f, 0.75f};
  std::vector<float> curvedTones(tones.size()), out(tones.size());
  stackdevelop::DevelopRow(whole, tones.data(), curvedTones.data(), 2);
  stackdevelop::DevelopRow(shadows, tones.data(), out.data(), 2);
  // Only the red samples, 0 and 3, are compared, because red is the one channel the curve moves;
  // the others would match whatever the weight.
  EXPECT_NEAR(out[0], curvedTones[0], 1e-6f);
  EXPECT_NEAR(out[3], tones[3], 1e-6f);
}

}  // namespace

// The colour bands of a colour: chroma times a tent of the hue about each band's centre, six bands
// or the nine tune colours, scaled by the coverage; a grey in no band.
#include <gtest/gtest.h>

#include <vector>

#include "QVEffects.h"

namespace {

TEST(ColorBands, EachColourFallsInTheBandsOfItsHue) {
  const struct {
    const char* name;
    float rgb[3];
    float coverage;
    std::vector<float> six, nine;
  } cases[] = {
      {"red", {1, 0, 0}, 1, {1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"yellow", {1, 1, 0}, 1, {0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 0}},
      // Halfway between red and yellow; the nine bands' orange.
      {"orange", {1, 0.5f, 0}, 1, {0.5f, 0.5f, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"aqua", {0, 1, 1}, 1, {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"blue", {0, 0, 1}, 1, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {"magenta", {1, 0, 1}, 1, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 1, 0}},
      // Hue 210: the nine bands' azure, reported last; halfway between aqua and blue in six.
      {"azure", {0, 0.5f, 1}, 1, {0, 0, 0, 0.5f, 0.5f, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
      // Hue 225, between azure and blue: those two share it.
      {"azure-blue", {0, 0.25f, 1}, 1, {0, 0, 0, 0.25f, 0.75f, 0}, {0, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f}},
      // A pale red: half the chroma; half covered: half again.
      {"pale red", {1, 0.5f, 0.5f}, 1, {0.5f, 0, 0, 0, 0, 0}, {0.5f, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"half seen", {1, 0, 0}, 0.5f, {0.5f, 0, 0, 0, 0, 0}, {0.5f, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"grey", {0.4f, 0.4f, 0.4f}, 1, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float six[6], nine[9];
    ASSERT_EQ(0, QVEffectsGetColorComponents(c.rgb, six, c.coverage));
    ASSERT_EQ(0, QVEffectsGetColorComponentsForTuneColors(c.rgb, nine, c.coverage));
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(six[i], c.six[size_t(i)], 1e-4f) << "band " << i;
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(nine[i], c.nine[size_t(i)], 1e-4f) << "tune band " << i;
  }
  float out[9];
  EXPECT_EQ(1005, QVEffectsGetColorComponents(nullptr, out, 1));
  const float red[3] = {1, 0, 0};
  EXPECT_EQ(1005, QVEffectsGetColorComponentsForTuneColors(red, nullptr, 1));
}

}  // namespace

// The develop's output into matrix-and-curves profiles: the joined matrices and encoding tables give
// Little CMS's float transform from linear ProPhoto within one level, at 8 and 16 bits, over named
// colours (primaries, out-of-gamut greens, skin, the deep shadows) and a ramp from black to white;
// at 8 bits also Little CMS's own road into bytes within one level; a profile the tables would part
// from is left to Little CMS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QVColorProfile.h"
#include "QVImage.h"
#include "QVStackMatrixEncode.h"
#include "QVStackOutput.h"
#include "QVStackRecipe.h"

namespace {

struct Case {
  QVColorProfileStandardProfile profile;
  int32_t depth;
  // Whether the tables serve the profile: ProPhoto's curve is a table, whose float evaluation Little
  // CMS rounds to 16 bits in and out, so the tables part from it in the deep shadows and its own
  // transform serves.
  bool tables;
};

// Linear ProPhoto colours, then a ramp: linear steps, then halvings down past the encoding tables'
// lowest octave.
std::vector<float> Colours() {
  std::vector<float> c = {
      0,     0,     0,     1,     1,     1,     1,       0,     0,      0,     1,    0,     0,    0,    1,
      1,     1,     0,     0,     1,     1,     1,       0,     1,      0.18f, 0.18f, 0.18f, 0.42f, 0.3f, 0.22f,
      0.05f, 0.6f,  0.02f, 0.9f,  0.02f, 0.01f, 0.003f,  0.002f, 0.0015f, 0.999f, 1,    0.998f, 1e-6f, 2e-5f, 3e-7f};
  for (int32_t i = 0; i <= 1024; ++i) {
    const float v = float(i) / 1024.0f;
    c.insert(c.end(), {v, v * 0.5f, v * v});
  }
  for (float v = 1.0f; v > 1e-9f; v *= 0.5f) c.insert(c.end(), {v, v, v});
  return c;
}

class OutputEncode : public ::testing::TestWithParam<Case> {};

TEST_P(OutputEncode, MatchesLittleCMSWithinOneLevel) {
  const Case c = GetParam();
  QVColorProfileRef target = QVColorProfileCreateStandard(c.profile);
  QVColorProfileRef linear = QVColorProfileCreateLinearProPhoto();
  ASSERT_NE(target, nullptr);
  ASSERT_NE(linear, nullptr);
  // The tables serve the profile, or Little CMS does (then the output is its own).
  EXPECT_EQ(QVStackMatrixEncode::For(target, kQVColorProfileRenderIntentRelative) != nullptr, c.tables);

  std::vector<float> colours = Colours();
  const int32_t width = int32_t(colours.size() / 3);
  const _QVRect rect{0, 0, width, 1};
  std::vector<float> exact(colours.size());
  QVImageRef source = nullptr, exactImage = nullptr, direct = nullptr;
  ASSERT_EQ(QVImageCreateMemory(rect, 32, 3, kQVColorSpaceRGB, 0, colours.data(), &source), 0);
  ASSERT_EQ(QVImageCreateMemory(rect, 32, 3, kQVColorSpaceRGB, 0, exact.data(), &exactImage), 0);
  ASSERT_EQ(QVImageCreateWithParams2(rect, c.depth, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &direct), 0);
  for (QVImageRef to : {exactImage, direct})
    ASSERT_EQ(QVColorProfileConvertProfile2(linear, target, source, to, rect, 1, kQVColorProfileRenderIntentRelative),
              0);

  QVStackRecipe recipe;
  recipe.profile = QVStackRecipe::holdProfile(target);
  recipe.depth = c.depth;
  QVStackOutput output;
  ASSERT_EQ(output.prepare(recipe, width, 1), 0);
  std::vector<float> rows = colours;
  ASSERT_EQ(output.writeRows(0, 1, rows.data()), 0);

  const size_t bytes = size_t(c.depth / 8);
  const float top = c.depth == 8 ? 255.0f : 65535.0f;
  std::vector<uint8_t> made(colours.size() * bytes), bytesRoad(colours.size() * bytes);
  ASSERT_EQ(QVImageRead(output.image(), rect, 0, -1, made.data(), int64_t(made.size())), 0);
  ASSERT_EQ(QVImageRead(direct, rect, 0, -1, bytesRoad.data(), int64_t(bytesRoad.size())), 0);
  auto sample = [&](const std::vector<uint8_t>& v, size_t i) {
    if (bytes == 1) return int32_t(v[i]);
    uint16_t s;
    std::memcpy(&s, v.data() + i * 2, 2);
    return int32_t(s);
  };
  int32_t worst = 0, differing = 0, worstRoad = 0;
  for (size_t i = 0; i < colours.size(); ++i) {
    const int32_t want = int32_t(std::clamp(exact[i], 0.0f, 1.0f) * top + 0.5f);
    const int32_t d = std::abs(sample(made, i) - want);
    worst = std::max(worst, d);
    differing += d != 0;
    worstRoad = std::max(worstRoad, std::abs(sample(made, i) - sample(bytesRoad, i)));
  }
  EXPECT_LE(worst, 1);
  // Equal for nearly every sample: a level's difference only where rounding falls either way.
  EXPECT_LE(differing, int32_t(colours.size() / 50));
  if (c.depth == 8) EXPECT_LE(worstRoad, 1);
  QVImageRelease(source);
  QVImageRelease(exactImage);
  QVImageRelease(direct);
  QVColorProfileRelease(linear);
  QVColorProfileRelease(target);
}

INSTANTIATE_TEST_SUITE_P(Profiles, OutputEncode,
                         ::testing::Values(Case{kQVColorProfileStandardSRGB, 8, true},
                                           Case{kQVColorProfileStandardSRGB, 16, true},
                                           Case{kQVColorProfileStandardAdobeRGB1998, 8, true},
                                           Case{kQVColorProfileStandardAdobeRGB1998, 16, true},
                                           Case{kQVColorProfileStandardProPhoto, 16, false}));

}  // namespace

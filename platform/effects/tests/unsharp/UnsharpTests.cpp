// The output sharpening's unsharp mask against ImageMagick's on the same 64 x 64 grey patches
// (data/README.md gives how each was made): at 8 and 16 bits, several radii and amounts, the
// mean difference within 0.35 of an 8-bit level; and what it leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "QVEffects.h"

namespace {

// The folder of this file's patches.
std::string DataPath(const std::string& name) {
  return std::string(ZELK_SOURCE_DIR "/platform/effects/tests/unsharp/data/") + name;
}

// A binary grey PGM ("P5", one maximum of 255 or 65535): its samples, 0 to the maximum.
struct Patch {
  int width = 0, height = 0, maximum = 0;
  std::vector<uint16_t> samples;
};

Patch ReadPgm(const std::string& name) {
  Patch patch;
  std::ifstream in(DataPath(name), std::ios::binary);
  std::string magic;
  in >> magic >> patch.width >> patch.height >> patch.maximum;
  in.get();
  EXPECT_EQ(magic, "P5") << name;
  EXPECT_TRUE(patch.width == 64 && patch.height == 64) << name;
  EXPECT_TRUE(patch.maximum == 255 || patch.maximum == 65535) << name;
  const size_t count = size_t(patch.width) * size_t(patch.height);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t size = patch.maximum > 255 ? 2 : 1;
  EXPECT_EQ(bytes.size(), count * size) << name;
  if (bytes.size() != count * size) return patch;
  for (size_t i = 0; i < count; ++i)
    patch.samples.push_back(size == 1 ? bytes[i] : uint16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]));
  return patch;
}

TEST(Unsharp, FollowsImageMagicksUnsharpWithinAThirdOfALevel) {
  const struct {
    const char* golden;
    const char* source;
    float sigma, amount;
  } cases[] = {
      {"unsharp8_s1_a1.pgm", "patch8.pgm", 1.0f, 1.0f},
      {"unsharp8_s2_a05.pgm", "patch8.pgm", 2.0f, 0.5f},
      {"unsharp8_s08_a15.pgm", "patch8.pgm", 0.8f, 1.5f},
      {"unsharp16_s1_a1.pgm", "patch16.pgm", 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    const Patch source = ReadPgm(c.source), golden = ReadPgm(c.golden);
    ASSERT_EQ(source.samples.size(), 64u * 64u);
    ASSERT_EQ(golden.samples.size(), source.samples.size());
    std::vector<double> sharpened;
    if (source.maximum == 255) {
      std::vector<uint8_t> pixels(source.samples.begin(), source.samples.end());
      ASSERT_EQ(QVEffectsUnsharpMask(pixels.data(), 64, 64, 64, 1, c.amount, c.sigma, 0.0f), 0);
      sharpened.assign(pixels.begin(), pixels.end());
    } else {
      std::vector<uint16_t> pixels = source.samples;
      ASSERT_EQ(QVEffectsUnsharpMask16(pixels.data(), 64, 64, 128, 1, c.amount, c.sigma, 0.0f), 0);
      sharpened.assign(pixels.begin(), pixels.end());
    }
    // In 8-bit levels whatever the depth.
    const double scale = source.maximum == 255 ? 1.0 : 257.0;
    double total = 0, changed = 0;
    for (size_t i = 0; i < sharpened.size(); ++i) {
      total += std::fabs(sharpened[i] - golden.samples[i]) / scale;
      changed += std::fabs(double(golden.samples[i]) - source.samples[i]) / scale;
    }
    const double mean = total / double(sharpened.size());
    EXPECT_LE(mean, 0.35);
    // The sharpening did something to compare: the golden moves the patch by more than that.
    EXPECT_GT(changed / double(sharpened.size()), 1.0);
  }
}

TEST(Unsharp, LeavesFlatAreasAndDifferencesUnderTheThreshold) {
  const Patch source = ReadPgm("patch8.pgm");
  ASSERT_EQ(source.samples.size(), 64u * 64u);
  // A threshold above the noise but below the square's edge: the ramp's noise stays, the edge moves.
  std::vector<uint8_t> pixels(source.samples.begin(), source.samples.end());
  ASSERT_EQ(QVEffectsUnsharpMask(pixels.data(), 64, 64, 64, 1, 1.0f, 1.0f, 20.0f), 0);
  EXPECT_EQ(pixels[size_t(5) * 64 + 5], source.samples[size_t(5) * 64 + 5]) << "noise under the threshold";
  EXPECT_GT(pixels[size_t(20) * 64 + 20], source.samples[size_t(20) * 64 + 20]) << "the bright side of the edge";
  // Nothing for an amount or radius of 0; a buffer too small for its rows is refused.
  for (const auto& [amount, sigma] : {std::pair<float, float>{0.0f, 1.0f}, {1.0f, 0.0f}}) {
    std::vector<uint8_t> same(source.samples.begin(), source.samples.end());
    ASSERT_EQ(QVEffectsUnsharpMask(same.data(), 64, 64, 64, 1, amount, sigma, 0.0f), 0);
    EXPECT_TRUE(std::equal(same.begin(), same.end(), source.samples.begin()));
  }
  EXPECT_EQ(QVEffectsUnsharpMask(pixels.data(), 64, 64, 32, 1, 1.0f, 1.0f, 0.0f), 1005);
  // A preset's figures that are not finite, or a radius no photo uses (its kernel would be huge): refused, untouched.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (const auto& [amount, sigma, threshold] :
       {std::tuple<float, float, float>{1.0f, 1e30f, 0.0f}, {1.0f, 1000.5f, 0.0f}, {1.0f, nan, 0.0f},
        {nan, 1.0f, 0.0f}, {1.0f, 1.0f, inf}}) {
    std::vector<uint8_t> same(source.samples.begin(), source.samples.end());
    EXPECT_EQ(QVEffectsUnsharpMask(same.data(), 64, 64, 64, 1, amount, sigma, threshold), 1005) << sigma;
    EXPECT_TRUE(std::equal(same.begin(), same.end(), source.samples.begin()));
  }
  std::vector<uint16_t> wide(source.samples.begin(), source.samples.end());
  EXPECT_EQ(QVEffectsUnsharpMask16(wide.data(), 64, 64, 64, 1, 1.0f, 1.0f, 0.0f), 1005) << "64 bytes hold 32 samples";
}

}  // namespace

// The scaler's records and layouts, its result for any thread count, its quality over plain
// Lanczos-3 on a reduced texture, halo-free edges, mirrored borders, alpha and cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "STEnlarger.h"
#include "STScaler.h"

namespace {

// A width x height RGB fixture of 8-bit samples: a smooth texture, a hard diagonal edge and a few
// thin lines, the kind of content an enlargement has to keep.
std::vector<uint8_t> Fixture(int width, int height) {
  // Three interleaved bytes per pixel, rows without padding, so callers pass width * 3 as the row
  // bytes.
  std::vector<uint8_t> p(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double t = 0.5 + 0.25 * std::sin(x * 0.31) * std::cos(y * 0.23) + 0.15 * std::sin((x + 2 * y) * 0.07);
      const bool dark = x + y < (width + height) / 2;
      const bool line = (x % 37 < 5) || (y % 41 < 6);
      for (int c = 0; c < 3; ++c) {
        // t lies within 0.1 to 0.9, so the dark side stays within 0.035 to 0.315 and the bright
        // side within 0.455 to 0.895. The two never meet, which keeps the diagonal a hard edge
        // whatever the texture does there.
        double v = dark ? t * 0.35 : 0.4 + t * 0.55;
        // The lines replace the texture on both sides of the diagonal. Green goes low where red
        // and blue go high, so the channels have opposite contrast.
        if (line) v = c == 1 ? 0.05 : 0.95;
        p[(size_t(y) * width + x) * 3 + c] = uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
      }
    }
  return p;
}

// The fixture reduced by an integer factor, each pixel the mean of the block it covers.
std::vector<uint8_t> Reduce(const std::vector<uint8_t>& p, int width, int height, int factor) {
  // Integer division drops a remainder at the right and bottom, so the sizes should be multiples
  // of the factor.
  const int w = width / factor, h = height / factor;
  std::vector<uint8_t> out(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int j = 0; j < factor; ++j)
          for (int i = 0; i < factor; ++i) sum += p[(size_t(y * factor + j) * width + x * factor + i) * 3 + c];
        // Adding half the block's pixel count rounds to nearest instead of down. With factor 4, a
        // sum of 24 gives (24 + 8) / 16 = 2 and a sum of 23 gives 31 / 16 = 1.
        out[(size_t(y) * w + x) * 3 + c] = uint8_t((sum + factor * factor / 2) / (factor * factor));
      }
  return out;
}

// The mean squared error in decibels against the 8-bit peak: an error of 65.025 gives 30 dB, and a
// higher figure is a closer match. Equal buffers give infinity. The second buffer must be at least
// as long as the first.
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double se = 0;
  for (size_t i = 0; i < a.size(); ++i) se += double(a[i] - b[i]) * (a[i] - b[i]);
  return 10 * std::log10(255.0 * 255.0 / (se / double(a.size())));
}

// One run through the scaler calls with the control record's settings.
int Scale(const STScaleControlStruct& control, int32_t layout, const void* source, int sw, int sh, int sourceRow,
          void* destination, int dw, int dh, int destinationRow) {
  // Returns the first error of open, start or scale. A scaler that opened is closed on each path,
  // and STEndScale runs after a successful start even when the scaling failed or was cancelled.
  STScalerRef scaler = nullptr;
  int err = STOpenScaler(&control, &scaler);
  if (err) return err;
  STStartScaleRecord start{};
  start.size = sizeof(start);
  start.sourceWidth = sw, start.sourceHeight = sh, start.destinationWidth = dw, start.destinationHeight = dh;
  start.layout = layout;
  start.one = 1;
  err = STStartScale(scaler, &start);
  if (err == 0) {
    // The pixels are interleaved, so one pointer and one row length describe each image, and the
    // second entry stays null.
    const void* sources[2] = {source, nullptr};
    void* destinations[2] = {destination, nullptr};
    int32_t sourceBytes = sourceRow, destinationBytes = destinationRow;
    STScaleImageRecord scale{};
    scale.size = sizeof(scale);
    scale.source = sources, scale.sourceRowBytes = &sourceBytes;
    scale.destination = destinations, scale.destinationRowBytes = &destinationBytes;
    scale.two = 2;
    err = STScaleImage(scaler, &scale);
    if (err == 0) EXPECT_EQ(scale.percentDone, 100);
    STEndScale(scaler);
  }
  STCloseScaler(scaler);
  return err;
}

// EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function that
// returns a value.
STScaleControlStruct Defaults() {
  STScaleControlStruct control{};
  EXPECT_EQ(STGetDefaultScaleControlStruct(&control), 0);
  return control;
}

TEST(Scaler, DefaultsAndLayouts) {
  const STScaleControlStruct control = Defaults();
  EXPECT_EQ(control.biasY, 3);
  EXPECT_EQ(control.threshold, 25);
  EXPECT_EQ(control.smoothness, 0);
  struct Case {
    int32_t layout;
    int expected;
  };
  // The refused layouts answer 1004, apart from the 1005 that the empty record further down gets.
  const Case cases[] = {{0x2100, 0},    {0x2102, 0},    {0x2104, 0},    {0x2113, 0},    {0x2117, 0},    {0x210e, 1004},
                        {0x2115, 1004}, {0x2110, 1004}, {0x2114, 1004}, {0x2112, 1004}, {0x1100, 1004}, {0x1113, 1004}};
  for (const Case& c : cases) {
    STScalerRef scaler = nullptr;
    // Each layout gets a scaler of its own, so a refused start can't influence the next case.
    ASSERT_EQ(STOpenScaler(&control, &scaler), 0);
    STStartScaleRecord start{};
    start.size = sizeof(start);
    start.sourceWidth = 10, start.sourceHeight = 8, start.destinationWidth = 25, start.destinationHeight = 20;
    start.layout = c.layout;
    EXPECT_EQ(STStartScale(scaler, &start), c.expected) << std::hex << c.layout;
    if (c.expected == 0) {
      // The start writes its first rectangles back into the record. At this small size they span
      // the full source width and the full destination height.
      EXPECT_EQ(start.firstSource.width, 10);
      EXPECT_EQ(start.firstDestination.height, 20);
    }
    STCloseScaler(scaler);
  }
  STScalerRef scaler = nullptr;
  ASSERT_EQ(STOpenScaler(&control, &scaler), 0);
  // Size and layout are valid here, which leaves the zero dimensions as the reason for the
  // refusal.
  STStartScaleRecord empty{};
  empty.size = sizeof(empty);
  empty.layout = 0x2100;
  EXPECT_EQ(STStartScale(scaler, &empty), 1005);
  STScaleImageRecord scale{};
  scale.size = sizeof(scale);
  EXPECT_EQ(STScaleImage(scaler, &scale), 1005);  // not started
  STCloseScaler(scaler);
  EXPECT_EQ(STOpenScaler(nullptr, &scaler), 1005);
}

TEST(Scaler, SameResultForAnyThreadCount) {
  const int sw = 190, sh = 170, dw = 627, dh = 561;  // 3.3 times: several tiles
  const std::vector<uint8_t> source = Fixture(sw, sh);
  std::vector<uint8_t> one(size_t(dw) * dh * 3), many(one.size(), 0);
  STScaleControlStruct control = Defaults();
  control.threads = 1;
  ASSERT_EQ(Scale(control, 0x2100, source.data(), sw, sh, sw * 3, one.data(), dw, dh, dw * 3), 0);
  control.threads = 5;
  ASSERT_EQ(Scale(control, 0x2100, source.data(), sw, sh, sw * 3, many.data(), dw, dh, dw * 3), 0);
  EXPECT_EQ(one, many);
}

// The enlarger's samples stay what they were, bit for bit, whatever is done to make it faster:
// the FNV-1a hash of each result (8 and 16 bits, three and four channels, several rounds and
// settings, scales of 2 and 2.7, several tiles) as this code first made them.
uint64_t Fnv(const void* bytes, size_t count) {
  // The start value and the multiplier are part of the recorded hashes, so neither can change
  // alone. The product wraps modulo 2^64, which is well defined for unsigned integers.
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < count; ++i) h = (h ^ static_cast<const uint8_t*>(bytes)[i]) * 1099511628211ull;
  return h;
}

TEST(Scaler, TheEnlargersSamplesAreThoseItAlwaysMade) {
  const int sw = 150, sh = 130;
  const std::vector<uint8_t> rgb = Fixture(sw, sh);
  std::vector<uint8_t> rgba(size_t(sw) * sh * 4);
  std::vector<uint16_t> wide(size_t(sw) * sh * 3);
  for (size_t i = 0; i < size_t(sw) * sh; ++i) {
    for (int c = 0; c < 3; ++c) {
      rgba[i * 4 + size_t(c)] = rgb[i * 3 + size_t(c)];
      // 257 spreads 8 bits over 16, and the added 0 to 199 fills in values between its multiples.
      // The fixture's highest sample is 242 (0.95 * 255, rounded), and 242 * 257 + 199 = 62393
      // still fits.
      wide[i * 3 + size_t(c)] = uint16_t(rgb[i * 3 + size_t(c)] * 257 + (i * 7 + size_t(c)) % 200);
    }
    // 13 is odd, so the alpha runs through all 256 values before it repeats.
    rgba[i * 4 + 3] = uint8_t(i * 13);
  }
  const struct {
    int channels, bytes, dw, dh, rounds;
    float strength, edge, smoothing;
    uint64_t hash;
  } cases[] = {{3, 1, 300, 260, 3, 1.0f, 0.25f, 0.0f, 13763315167095206638ull},
               {3, 1, 405, 351, 3, 1.0f, 0.25f, 0.0f, 3735817778735656003ull},
               {4, 1, 300, 260, 2, 0.7f, 0.4f, 0.3f, 1288849904444174635ull},
               {3, 2, 300, 260, 3, 1.0f, 0.25f, 0.0f, 702321864589505671ull},
               {3, 1, 300, 260, 1, 2.0f, 0.05f, 0.0f, 1217921196493603362ull}};
  for (const auto& c : cases) {
    STEnlarger::Settings settings;
    settings.rounds = c.rounds;
    settings.strength = c.strength;
    settings.edge = c.edge;
    settings.smoothing = c.smoothing;
    settings.threads = 3;
    // The four-channel source exists in 8 bits only, so a new case with four channels of two bytes
    // needs a source of its own.
    const void* source = c.channels == 4 ? static_cast<const void*>(rgba.data())
                         : c.bytes == 2  ? static_cast<const void*>(wide.data())
                                         : static_cast<const void*>(rgb.data());
    const size_t rowBytes = size_t(c.dw) * c.channels * c.bytes;
    std::vector<uint8_t> out(rowBytes * c.dh, 0);
    ASSERT_EQ(STEnlarger::run(source, int64_t(sw) * c.channels * c.bytes, sw, sh, out.data(), int64_t(rowBytes), c.dw,
                              c.dh, c.channels, c.bytes, settings),
              0);
    // The hash covers the bytes as they lie in memory, so the 16-bit case also depends on the
    // machine's byte order.
    EXPECT_EQ(Fnv(out.data(), out.size()), c.hash)
        << c.channels << " channels of " << c.bytes << " bytes to " << c.dw << " x " << c.dh;
  }
}

TEST(Scaler, BeatsPlainLanczosOnAReducedTexture) {
  const int w = 256, h = 192;
  const std::vector<uint8_t> original = Fixture(w, h);
  // 256 x 192 becomes 64 x 48, and both enlargements bring it back by 4 to the original's size, so
  // they can be compared sample by sample.
  const std::vector<uint8_t> small = Reduce(original, w, h, 4);
  std::vector<uint8_t> enlarged(original.size()), lanczos(original.size());
  ASSERT_EQ(Scale(Defaults(), 0x2100, small.data(), w / 4, h / 4, w / 4 * 3, enlarged.data(), w, h, w * 3), 0);
  STEnlarger::Settings plain;
  // No rounds leaves the plain resampling as the baseline.
  plain.rounds = 0;
  ASSERT_EQ(STEnlarger::run(small.data(), w / 4 * 3, w / 4, h / 4, lanczos.data(), w * 3, w, h, 3, 1, plain), 0);
  const double ours = Psnr(original, enlarged), base = Psnr(original, lanczos);
  // A lead of 0.3 dB means a mean squared error about 7 percent lower.
  EXPECT_GT(ours, base + 0.3) << ours << " dB against " << base << " dB";
}

TEST(Scaler, EdgesWithoutHalosAndCleanBorders) {
  // A hard vertical step: nothing of the enlargement leaves the two levels.
  const int sw = 40, sh = 30, dw = 100, dh = 75;
  // The step at source column 17 lands at 17 * 2.5 = 42.5, inside a destination column, so the
  // enlarger has to make an in-between value there.
  std::vector<uint16_t> step(size_t(sw) * sh * 3);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x)
      for (int c = 0; c < 3; ++c) step[(size_t(y) * sw + x) * 3 + c] = x < 17 ? 10000 : 50000;
  std::vector<uint16_t> out(size_t(dw) * dh * 3);
  ASSERT_EQ(Scale(Defaults(), 0x2113, step.data(), sw, sh, sw * 6, out.data(), dw, dh, dw * 6), 0);
  // Lanczos weights are partly negative and would overshoot on both sides of a step, which this
  // range check catches.
  for (uint16_t v : out) {
    ASSERT_GE(v, 10000);
    ASSERT_LE(v, 50000);
  }
  // The first and last columns and rows keep the levels there: the borders are read mirrored.
  for (int y = 0; y < dh; ++y) {
    // Reading zeros beyond the border would pull these samples away from their level.
    EXPECT_EQ(out[(size_t(y) * dw) * 3], 10000);
    EXPECT_EQ(out[(size_t(y) * dw + dw - 1) * 3], 50000);
  }
}

TEST(Scaler, AlphaIsResampledOnly) {
  const int sw = 12, sh = 12, dw = 30, dh = 30;
  std::vector<uint16_t> rgba(size_t(sw) * sh * 4);
  for (size_t i = 0; i < rgba.size(); i += 4)
    rgba[i] = 3000, rgba[i + 1] = 9000, rgba[i + 2] = 27000, rgba[i + 3] = 40000;
  std::vector<uint16_t> out(size_t(dw) * dh * 4);
  ASSERT_EQ(Scale(Defaults(), 0x2117, rgba.data(), sw, sh, sw * 8, out.data(), dw, dh, dw * 8), 0);
  for (size_t i = 0; i < out.size(); i += 4) {
    // A flat picture must come back exactly, so the weights have to add up to one. Colour
    // multiplied by alpha would show as about 27000 * 40000 / 65535 = 16480.
    ASSERT_EQ(out[i + 2], 27000);
    ASSERT_EQ(out[i + 3], 40000);
  }
}

TEST(Scaler, CancelStopsTheRun) {
  const std::vector<uint8_t> source = Fixture(300, 300);
  std::vector<uint8_t> out(size_t(1200) * 1200 * 3);
  STScaleControlStruct control = Defaults();
  int calls = 0;
  // One thread makes the tiles one after another, which keeps the number of calls predictable and
  // the plain counter free of races.
  control.threads = 1;
  control.cancelContext = &calls;
  // The first call answers 0 and lets the run go on, the second answers 1. The lambda captures
  // nothing and reaches the counter through cancelContext.
  control.cancel = [](void* context) { return ++*static_cast<int*>(context) > 1 ? 1 : 0; };
  EXPECT_EQ(Scale(control, 0x2100, source.data(), 300, 300, 900, out.data(), 1200, 1200, 3600), 1007);
  EXPECT_EQ(calls, 2);  // one tile made, the second stopped
}

}  // namespace

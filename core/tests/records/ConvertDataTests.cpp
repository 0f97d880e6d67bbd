// Buffer conversions to and from half and single floats, and the records' reads and
// writes with conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "HalfFloat.h"
#include "QVImageConvertData.h"
#include "RecordTestSupport.h"

TEST(ConvertData, EightBitToHalfAndTheAppendedFourthSample) {
  const uint8_t in[6] = {255, 0, 128, 255, 255, 255};
  uint16_t out[8];
  // The last two arguments are rows and pixels per row: one row of two pixels, 6 bytes in and 16
  // bytes out.
  ASSERT_EQ(QVImageConvertDataToFloat16(8, in, 6, 3, out, 16, 4, 1, 2), 0);
  EXPECT_EQ(out[0], 0x3C00);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], FloatToHalf(128 * 0.00392156886f));
  EXPECT_EQ(out[3], 0x3C00);
  // Both pixels get a fourth sample of 1.0 (0x3C00), not just the first.
  EXPECT_EQ(out[7], 0x3C00);
  EXPECT_EQ(QVImageConvertDataToFloat16(12, in, 6, 3, out, 16, 4, 1, 2), 1025);
}

TEST(ConvertData, FloatsToIntegersTruncateAndClamp) {
  const float in[6] = {0.999f, 1.0f, 1.2f, -0.5f, 0.5f, NAN};
  uint8_t out8[6];
  ASSERT_EQ(QVImageConvertDataFromFloat32(8, in, 24, 6, out8, 6, 6, 1, 1), 0);
  EXPECT_EQ(out8[0], 254);
  EXPECT_EQ(out8[1], 255);
  EXPECT_EQ(out8[2], 255);  // 1.2 is full scale, not a wrapped value
  EXPECT_EQ(out8[3], 0);
  EXPECT_EQ(out8[4], 127);
  EXPECT_EQ(out8[5], 0);
  uint16_t out16[6];
  ASSERT_EQ(QVImageConvertDataFromFloat32(16, in, 24, 6, out16, 12, 6, 1, 1), 0);
  EXPECT_EQ(out16[0], 65469);
  EXPECT_EQ(out16[2], 65535);
  EXPECT_EQ(out16[3], 0);
}

TEST(ConvertData, FourChannelsIntoThreeSkipTheFourth) {
  const uint16_t halves[8] = {0x3C00, 0x3800, 0, 0x1234, 0, 0x3C00, 0x3800, 0x1234};
  uint16_t out[6];
  ASSERT_EQ(QVImageConvertDataFromFloat16(16, halves, 16, 4, out, 12, 3, 1, 2), 0);
  EXPECT_EQ(out[0], 65535);
  EXPECT_EQ(out[1], 32767);
  // This is the first sample of the second pixel. If the fourth half of the first pixel were not
  // skipped, 0x1234 would land here as 49.
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[4], 65535);
}

TEST(ConvertData, EverySixteenBitSampleSurvivesWithinHalfPrecision) {
  std::vector<uint16_t> samples(65536);
  for (int i = 0; i < 65536; ++i) samples[size_t(i)] = uint16_t(i);
  std::vector<uint16_t> halves(65536), back(65536);
  ASSERT_EQ(QVImageConvertDataToFloat16(16, samples.data(), 0, 1, halves.data(), 0, 1, 1, 65536), 0);
  ASSERT_EQ(QVImageConvertDataFromFloat16(16, halves.data(), 0, 1, back.data(), 0, 1, 1, 65536), 0);
  // Between 0.5 and 1 halves are 2^-11 apart, which is about 32 steps on the 16-bit scale. The
  // bound allows one such gap plus one for the truncation on the way back.
  for (int i = 0; i < 65536; ++i) ASSERT_LE(std::abs(int(back[size_t(i)]) - i), 33) << i;
}

// Reference rounding of a float to half precision, worked out in doubles: a half is k × 2^(e−10)
// with |k| < 2048 (e at least −14), so dividing by that quantum and rounding to the nearest
// integer, ties to even (the default rounding mode), gives the half's value exactly.
namespace {

// The rounded half as bits and as the float it stands for, so one rounding can check both
// directions of the conversion.
struct ReferenceHalf {
  uint16_t bits;
  float value;
};

ReferenceHalf RoundToHalf(float f) {
  const uint16_t sign = std::signbit(f) ? 0x8000 : 0;
  const double d = std::fabs(double(f));
  int e = 0;
  std::frexp(d, &e);  // d = m × 2^e with m in [0.5, 1)
  // frexp's e is one above the exponent of the 1.x form. The floor of -14 fixes the quantum at
  // 2^-24 for subnormal halves; for 1.0, e is 1 and the quantum is 2^-10.
  const double quantum = std::ldexp(1.0, std::max(e - 1, -14) - 10);
  const double v = std::nearbyint(d / quantum) * quantum;
  const float value = float(sign ? -v : v);
  // Overflow is judged after rounding. 65520 / 32 = 2047.5 ties to 2048, so v is 65536 and the
  // result is infinity, while 65519 rounds down to 65504.
  if (v >= 65536.0) return {uint16_t(sign | 0x7C00), sign ? -INFINITY : INFINITY};
  // Below 2^-14 the exponent field is 0 and the mantissa simply counts steps of 2^-24.
  if (v < std::ldexp(1.0, -14)) return {uint16_t(sign | uint16_t(std::lround(std::ldexp(v, 24)))), value};
  int ve = 0;
  // The exponent is taken again from v, because rounding may have carried d up to the next power
  // of two.
  const double vm = std::frexp(v, &ve);
  const auto exponent = uint16_t(ve - 1 + 15);
  // Drops the implicit leading 1 and keeps ten bits. 1 + 3 x 2^-11 has rounded to 1 + 2/1024, so
  // the mantissa is 2 and the bits are 0x3C02.
  const auto mantissa = uint16_t(std::lround((vm * 2.0 - 1.0) * 1024.0));
  return {uint16_t(sign | uint16_t(exponent << 10) | mantissa), value};
}

}  // namespace

TEST(HalfFloat, RoundsToNearestEven) {
  // The reference itself, on values whose halves are known.
  const struct {
    float in;
    uint16_t bits;
  } known[] = {{0.0f, 0x0000},
               {1.0f, 0x3C00},
               {-2.0f, 0xC000},
               {65504.0f, 0x7BFF},
               {65519.0f, 0x7BFF},
               {65520.0f, 0x7C00},
               {std::ldexp(1.0f, -24), 0x0001},
               {std::ldexp(1.0f, -14), 0x0400},
               {1.0f + std::ldexp(1.0f, -11), 0x3C00},
               {1.0f + 3 * std::ldexp(1.0f, -11), 0x3C02}};
  for (const auto& k : known) EXPECT_EQ(RoundToHalf(k.in).bits, k.bits) << k.in;

  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < 200000; ++i) {
    // The second half of the run is scaled down by up to 2^29, which takes it through the
    // subnormal halves and below the smallest one.
    float f = i < 100000 ? unit(random) : std::ldexp(unit(random), -int(i % 30));
    const ReferenceHalf h = RoundToHalf(f);
    ASSERT_EQ(FloatToHalf(f), h.bits) << f;
    ASSERT_EQ(HalfToFloat(h.bits), h.value);
  }
  EXPECT_EQ(FloatToHalf(70000.0f), 0x7C00);
  EXPECT_EQ(FloatToHalf(-2.0f), 0xC000);
}

TEST(RecordConversion, HalfFloatReadsAndWritesAcrossTiles) {
  for (Kind kind : {Kind::kMemory, Kind::kPaged}) {
    QVRef<CImageRec> record = MakeRecord(kind, {0, 0, 700, 600}, 16, 3);
    const auto samples = Pattern<uint16_t>(700 * 600 * 3);
    WriteAll(record.get(), samples);
    const _QVRect rect = {500, 400, 100, 150};  // spans four paged tiles
    // The buffer has four channels of 2 bytes, 8 per pixel and 800 per row, while the record has
    // three planes. Reading must add the fourth sample and writing must drop it.
    _QVImageConvertDesc desc{16, kQVImageSampleKindFloat, 4, 100 * 8, 0, 8};
    std::vector<uint16_t> halves(100 * 150 * 4);
    ASSERT_EQ(record->ReadWithConversion(rect, desc, halves.data()), 0);
    for (int y : {0, 149})
      for (int x : {0, 99}) {
        const uint16_t v = samples[((400 + y) * 700 + 500 + x) * 3 + 1];
        EXPECT_EQ(halves[(y * 100 + x) * 4 + 1], FloatToHalf(v * 1.52590219e-05f));
        EXPECT_EQ(halves[(y * 100 + x) * 4 + 3], 0x3C00);
      }
    std::fill(halves.begin(), halves.end(), uint16_t(0x3800));  // 0.5
    ASSERT_EQ(record->WriteWithConversion(rect, desc, halves.data()), 0);
    const auto after = ReadAll<uint16_t>(record.get());
    EXPECT_EQ(after[((400 + 149) * 700 + 599) * 3 + 2], 32767);
    // Row 550 is the first one below the rectangle and must keep its old samples.
    EXPECT_EQ(after[((400 + 150) * 700 + 599) * 3 + 2], samples[((400 + 150) * 700 + 599) * 3 + 2]);
    _QVImageConvertDesc other{32, kQVImageSampleKindFloat, 4, 100 * 16, 0, 16};
    // The refusal has to come before any sample is stored: halves holds only half the bytes this
    // description would need.
    EXPECT_EQ(record->ReadWithConversion(rect, other, halves.data()), 1025);
    _QVImageConvertDesc integers{16, 0, 4, 100 * 8, 0, 8};
    EXPECT_EQ(record->WriteWithConversion(rect, integers, halves.data()), 1025);
  }
}

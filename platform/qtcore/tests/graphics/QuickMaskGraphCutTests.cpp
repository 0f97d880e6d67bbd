// The quick mask's graph cut: keep and drop marks on a red disc over a blue ground give the disc,
// and marks of one kind only, or a picture too small, are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QVOpenCVCalls.h"
#include "QVOpenCVModule.h"

namespace {

constexpr int32_t kWidth = 120, kHeight = 80;

bool InDisc(int32_t x, int32_t y) { return (x - 60) * (x - 60) + (y - 40) * (y - 40) <= 25 * 25; }

std::vector<uint8_t> Picture() {
  std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
      const int noise = int((x * 7 + y * 13) % 9) - 4;
      p[0] = uint8_t((InDisc(x, y) ? 180 : 40) + noise);
      p[1] = uint8_t((InDisc(x, y) ? 40 : 70) + noise);
      p[2] = uint8_t((InDisc(x, y) ? 35 : 150) + noise);
    }
  return rgb;
}

// A keep line across the disc's middle and a drop line along the top, as a user draws them.
std::vector<uint8_t> Marks(bool keep, bool drop) {
  std::vector<uint8_t> marks(size_t(kWidth) * kHeight, 128);
  for (int32_t x = 50; x < 70 && keep; ++x) marks[size_t(40) * kWidth + x] = 255;
  for (int32_t x = 5; x < 115 && drop; ++x) marks[size_t(6) * kWidth + x] = 0;
  return marks;
}

TEST(QuickMaskGraphCut, KeepAndDropMarksGiveTheDisc) {
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  ASSERT_NE(opencv, nullptr);
  const std::vector<uint8_t> rgb = Picture(), marks = Marks(true, true);
  std::vector<uint8_t> mask(size_t(kWidth) * kHeight, 7);
  ASSERT_EQ(opencv->grabCutMask(rgb.data(), kWidth, kHeight, marks.data(), 5, mask.data()), 0);
  int inter = 0, uni = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint8_t m = mask[size_t(y) * kWidth + x];
      ASSERT_TRUE(m == 0 || m == 255);
      inter += InDisc(x, y) && m;
      uni += InDisc(x, y) || m;
    }
  EXPECT_GE(double(inter) / uni, 0.95);
}

TEST(QuickMaskGraphCut, WhatItCannotCutIsRefused) {
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  ASSERT_NE(opencv, nullptr);
  const std::vector<uint8_t> rgb = Picture();
  std::vector<uint8_t> mask(size_t(kWidth) * kHeight);
  const struct {
    const char* name;
    std::vector<uint8_t> marks;
    int32_t width, height;
  } cases[] = {{"keep only", Marks(true, false), kWidth, kHeight},
               {"drop only", Marks(false, true), kWidth, kHeight},
               {"no marks", Marks(false, false), kWidth, kHeight},
               {"under 8 x 8", Marks(true, true), 7, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(opencv->grabCutMask(rgb.data(), c.width, c.height, c.marks.data(), 5, mask.data()), 1005) << c.name;
  EXPECT_EQ(opencv->grabCutMask(nullptr, kWidth, kHeight, Marks(true, true).data(), 5, mask.data()), 1005);
}

}  // namespace

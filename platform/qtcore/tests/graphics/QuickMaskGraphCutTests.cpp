// The quick mask's graph cut: keep and drop marks on a red disc over a blue ground give the disc,
// a view region's cut finds the edges to the pixel and keeps every mark, a broad brush's rim that
// reaches past the shape gives way to the photo's colours and edges, and marks of one kind only, or
// a picture too small, are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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

// A view region's size (the cut made at half size first, then about its edge at full size): a
// shape over a grainy ground, a keep stroke and a one-pixel keep line inside it, drop strokes
// along the top and the bottom. The edge is found at full size (a half-size cut brought back
// alone puts one pixel in a few hundred on the wrong side), the shape's points too, and every mark holds.
TEST(QuickMaskGraphCut, AViewRegionsCutFindsTheEdgeToThePixelAndKeepsEveryMark) {
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  ASSERT_NE(opencv, nullptr);
  constexpr int32_t w = 640, h = 427;
  // At most one pixel in two thousand on the wrong side (none here; the half size alone: 1 in 900 to 1 in 230).
  constexpr double kMostMissed = 0.0005;
  const struct {
    const char* name;
    std::function<bool(int32_t, int32_t)> inside;
  } cases[] = {
      {"disc", [](int32_t x, int32_t y) { return std::hypot(x - 320.0, y - 213.0) <= 130.0; }},
      {"two discs",
       [](int32_t x, int32_t y) {
         return std::hypot(x - 220.0, y - 200.0) <= 90.0 || std::hypot(x - 450.0, y - 240.0) <= 70.0;
       }},
      {"five-pointed star",
       [](int32_t x, int32_t y) {
         return std::hypot(x - 320.0, y - 213.0) <= 110.0 + 40.0 * std::cos(5.0 * std::atan2(y - 213.0, x - 320.0));
       }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> rgb(size_t(w) * h * 3), marks(size_t(w) * h, 128), mask(size_t(w) * h, 7);
    uint32_t seed = 11;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int grain = int(seed >> 28) - 8;
        const bool in = c.inside(x, y);
        uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
        p[0] = uint8_t(std::clamp((in ? 180 : 40 + x / 16) + grain, 0, 255));
        p[1] = uint8_t(std::clamp((in ? 40 : 70) + grain, 0, 255));
        p[2] = uint8_t(std::clamp((in ? 35 : 150 - y / 16) + grain, 0, 255));
        uint8_t& m = marks[size_t(y) * w + x];
        if (in && ((std::abs(y - 213) < 4 && std::abs(x - 320) < 40) || x == 260 || (y == 200 && x > 140 && x < 300)))
          m = 255;
        if ((y < 20 || y > h - 20) && x > 20 && x < w - 20 && (x / 8) % 2 == 0) m = 0;
      }
    ASSERT_EQ(opencv->grabCutMask(rgb.data(), w, h, marks.data(), 5, mask.data()), 0) << c.name;
    size_t missed = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const size_t at = size_t(y) * w + x;
        ASSERT_TRUE(mask[at] == 0 || mask[at] == 255) << c.name;
        if (marks[at] == 255) ASSERT_EQ(mask[at], 255) << c.name << " keep mark at " << x << "," << y;
        if (marks[at] == 0) ASSERT_EQ(mask[at], 0) << c.name << " drop mark at " << x << "," << y;
        missed += (mask[at] == 255) != c.inside(x, y);
      }
    EXPECT_LE(double(missed) / double(w * h), kMostMissed) << c.name << ": " << missed << " pixels";
  }
}

// Broad strokes as a large brush paints them: a keep stroke inside the shape whose round ends reach
// the ground beside it, drop strokes across the whole picture above and below that cover the
// shape's top and bottom. The cut follows the shape, not the strokes' reach nor a band between
// their rows (a table of shapes; their agreement, overlap over union, at least 0.95).
TEST(QuickMaskGraphCut, ABroadBrushsRimGivesWayToTheColoursAndEdges) {
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  ASSERT_NE(opencv, nullptr);
  constexpr int32_t w = 300, h = 200;
  const struct {
    const char* name;
    std::function<bool(int32_t, int32_t)> inside;
  } cases[] = {
      {"box", [](int32_t x, int32_t y) { return x >= 100 && x < 200 && y >= 70 && y < 130; }},
      {"disc", [](int32_t x, int32_t y) { return std::hypot(x - 150.0, y - 100.0) <= 45.0; }},
      {"wide box", [](int32_t x, int32_t y) { return x >= 60 && x < 240 && y >= 80 && y < 120; }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> rgb(size_t(w) * h * 3), marks(size_t(w) * h, 128), mask(size_t(w) * h, 7);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const bool in = c.inside(x, y);
        const int grain = int((x * 7 + y * 13) % 9) - 4;
        uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
        p[0] = uint8_t((in ? 30 : 40) + grain);
        p[1] = uint8_t((in ? 60 : 170) + grain);
        p[2] = uint8_t((in ? 200 : 60) + grain);
        // The keep stroke: a line from 130 to 170 across the middle, 50 across, round ends.
        const double along = std::clamp(double(x), 130.0, 170.0);
        if (std::hypot(x - along, y - 100.0) <= 25.0) marks[size_t(y) * w + x] = 255;
        // The drop strokes: 50 across at rows 20 and 180, the whole width.
        if (std::abs(y - 20) <= 25 || std::abs(y - 180) <= 25) marks[size_t(y) * w + x] = 0;
      }
    ASSERT_EQ(opencv->grabCutMask(rgb.data(), w, h, marks.data(), 5, mask.data()), 0) << c.name;
    int inter = 0, uni = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const bool m = mask[size_t(y) * w + x] == 255;
        inter += c.inside(x, y) && m;
        uni += c.inside(x, y) || m;
      }
    EXPECT_GE(double(inter) / uni, 0.95) << c.name;
  }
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

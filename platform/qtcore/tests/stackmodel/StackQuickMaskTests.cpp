// The quick mask's arithmetic: keep and drop marks over a red disc on a blue ground give the disc,
// a picture too small to refine keeps its keep marks as the mask, and marks of one kind only or
// no picture are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "QVCoreStackQuickMask.h"

namespace {

bool InDisc(int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t r = std::min(w, h) * 5 / 16, dx = x - w / 2, dy = y - h / 2;
  return dx * dx + dy * dy <= r * r;
}

struct Picture {
  int32_t w, h;
  std::vector<uint8_t> rgb, marks;
  Picture(int32_t width, int32_t height, bool keep, bool drop)
      : w(width), h(height), rgb(size_t(width) * height * 3), marks(size_t(width) * height, QVCoreStackQuickMask::kUnmarked) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
        const bool in = InDisc(x, y, w, h);
        p[0] = in ? 180 : 40;
        p[1] = in ? 40 : 70;
        p[2] = in ? 35 : 150;
      }
    // A keep mark at the middle, a drop mark along the top row.
    if (keep) marks[size_t(h / 2) * w + w / 2] = QVCoreStackQuickMask::kKeep;
    for (int32_t x = 0; x < w && drop; ++x) marks[size_t(0) * w + x] = QVCoreStackQuickMask::kDrop;
  }
  double discOverlap(const std::vector<uint8_t>& mask) const {
    int both = 0, either = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const bool in = InDisc(x, y, w, h), masked = mask[size_t(y) * w + x] >= 128;
        both += in && masked;
        either += in || masked;
      }
    return either ? double(both) / either : 0.0;
  }
};

TEST(StackQuickMask, MarksGiveTheMaskOrAreRefused) {
  const struct {
    const char* what;
    int32_t w, h;
    bool keep, drop;
    int code;
  } cases[] = {
      {"keep and drop over the disc", 120, 80, true, true, 0},
      {"a picture too small: the keep marks", 6, 6, true, true, 0},
      {"keep marks only", 120, 80, true, false, 1005},
      {"drop marks only", 120, 80, false, true, 1005},
  };
  for (const auto& c : cases) {
    const Picture picture(c.w, c.h, c.keep, c.drop);
    std::vector<uint8_t> mask(size_t(c.w) * c.h, 7);
    EXPECT_EQ(QVCoreStackQuickMask::createMaskPixels(picture.rgb.data(), c.w, c.h, picture.marks.data(), mask.data()),
              c.code)
        << c.what;
    if (c.code != 0) continue;
    if (QVCoreStackQuickMask::refines(c.w, c.h)) {
      EXPECT_GE(picture.discOverlap(mask), 0.9) << c.what;
    } else {
      for (size_t i = 0; i < mask.size(); ++i)
        EXPECT_EQ(mask[i], picture.marks[i] == QVCoreStackQuickMask::kKeep ? 255 : 0) << c.what << " at " << i;
    }
  }
  std::vector<uint8_t> mask(4);
  EXPECT_EQ(QVCoreStackQuickMask::createMaskPixels(nullptr, 2, 2, mask.data(), mask.data()), 1005);
  EXPECT_TRUE(QVCoreStackQuickMask::createRefinedMask(QImage(), nullptr, true).isNull());
}

}  // namespace

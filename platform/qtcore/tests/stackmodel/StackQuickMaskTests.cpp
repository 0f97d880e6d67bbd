// The quick mask's arithmetic: keep and drop marks over a red disc on a blue ground give the disc,
// a picture too small to refine keeps its keep marks as the mask, and marks of one kind only or
// no picture are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <QImage>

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

// The pass's scale: within its budget a picture is worked as it is; a larger one is made smaller
// to the budget's share of the factor, never enlarged; nothing for an empty one.
TEST(StackQuickMask, ThePassScaleKeepsAPictureWithinItsBudget) {
  const struct {
    QSizeF rect;
    double factor, scale;
  } cases[] = {
      {{1024, 683}, 0.5, 1.0},                   // the tools' picture: under a million pixels
      {{6000, 4000}, 0.5, std::sqrt(1.0e6 / 24.0e6)},
      {{2000, 1000}, 1.0, 1.0},                  // two million at a factor of 1
      {{2000, 1000}, 0.25, std::sqrt(0.5e6 / 2.0e6)},
      {{0, 100}, 0.5, 0.0},
      {{100, 100}, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    const double scale = QVCoreStackQuickMask::calcScale(c.rect, c.factor);
    EXPECT_NEAR(scale, c.scale, 1e-9) << c.rect.width() << " x " << c.rect.height() << " at " << c.factor;
    if (scale > 0.0) EXPECT_LE(c.rect.width() * c.rect.height() * scale * scale, c.factor * 2.0e6 + 1.0);
  }
}

// Each kind of mark as its brush image: at the scale of a rectangle of the marks, a thin stroke
// kept whole; the pass's marks back from the two images, drop over keep.
TEST(StackQuickMask, BrushImagesHoldOneKindOfMarkEach) {
  QImage marks(100, 60, QImage::Format_Grayscale8);
  marks.fill(QVCoreStackQuickMask::kUnmarked);
  for (int x = 10; x < 50; ++x) marks.scanLine(20)[x] = QVCoreStackQuickMask::kKeep;  // one pixel thin
  for (int y = 5; y < 55; ++y) marks.scanLine(y)[80] = QVCoreStackQuickMask::kDrop;
  const QImage keep = QVCoreStackQuickMask::createBrushImage(marks, QVCoreStackQuickMask::kKeep, 1.0, marks.rect());
  const QImage drop = QVCoreStackQuickMask::createBrushImage(marks, QVCoreStackQuickMask::kDrop, 1.0, marks.rect());
  ASSERT_EQ(keep.size(), marks.size());
  EXPECT_EQ(keep.pixelColor(30, 20).value(), 255);
  EXPECT_EQ(keep.pixelColor(80, 30).value(), 0);
  EXPECT_EQ(drop.pixelColor(80, 30).value(), 255);
  EXPECT_EQ(QVCoreStackQuickMask::marksOfBrushImages(keep, drop), marks) << "the marks back as they were";
  // At a quarter: a quarter of the size, the thin stroke still there.
  const QImage small = QVCoreStackQuickMask::createBrushImage(marks, QVCoreStackQuickMask::kKeep, 0.25, marks.rect());
  ASSERT_EQ(small.size(), QSize(25, 15));
  EXPECT_EQ(small.pixelColor(7, 5).value(), 255);
  // A rectangle of the marks: the drop line alone.
  const QImage part = QVCoreStackQuickMask::createBrushImage(marks, QVCoreStackQuickMask::kDrop, 1.0, QRect(70, 0, 30, 60));
  ASSERT_EQ(part.size(), QSize(30, 60));
  EXPECT_EQ(part.pixelColor(10, 30).value(), 255);
  // Refused: no marks, an empty or outside rectangle, a scale outside (0, 1], another kind, sizes that differ.
  EXPECT_TRUE(QVCoreStackQuickMask::createBrushImage(QImage(), QVCoreStackQuickMask::kKeep, 1.0, QRect(0, 0, 5, 5)).isNull());
  EXPECT_TRUE(QVCoreStackQuickMask::createBrushImage(marks, QVCoreStackQuickMask::kKeep, 1.0, QRect(200, 0, 5, 5)).isNull());
  EXPECT_TRUE(QVCoreStackQuickMask::createBrushImage(marks, QVCoreStackQuickMask::kKeep, 0.0, marks.rect()).isNull());
  EXPECT_TRUE(QVCoreStackQuickMask::createBrushImage(marks, QVCoreStackQuickMask::kKeep, 1.5, marks.rect()).isNull());
  EXPECT_TRUE(QVCoreStackQuickMask::createBrushImage(marks, QVCoreStackQuickMask::kUnmarked, 1.0, marks.rect()).isNull());
  EXPECT_TRUE(QVCoreStackQuickMask::marksOfBrushImages(keep, small).isNull());
}

}  // namespace

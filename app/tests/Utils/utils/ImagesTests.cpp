// The thumbnail (source centred over a checkerboard or transparency, a failing blend giving a
// null result and its code) and the tiles that cover an area.
#include <gtest/gtest.h>

#include <vector>

#include "HMUtils.h"
#include "QVImage.h"
#include "QVStandInResults.h"

namespace {

// A 30 x 20 RGBA source: its left half opaque red, its right half fully transparent.
QVImageRef Source() {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, 30, 20}, 8, 4, 2, 1, 1, &image), 0);
  std::vector<uint8_t> pixels(30 * 20 * 4, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 15; ++x) {
      uint8_t* p = &pixels[(y * 30 + x) * 4];
      p[0] = 255;
      p[3] = 255;
    }
  EXPECT_EQ(QVImageWrite(image, QVImageGetBounds(image), 0, -1, pixels.data(), 0), 0);
  return image;
}

struct Pixel {
  int r, g, b, a;
  bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

Pixel At(QVImageRef image, int x, int y) {
  uint8_t p[4] = {};
  EXPECT_EQ(QVImageRead(image, _QVRect{x, y, 1, 1}, 0, -1, p, 0), 0);
  return {p[0], p[1], p[2], p[3]};
}

TEST(UtilsImages, ThumbnailCentresTheSourceOverACheckerboard) {
  QVImageRef source = Source();
  QVImageRef thumbnail = nullptr;
  ASSERT_EQ(HMUtils::CreateThumbnailImage(_QVSize{64, 64}, source, &thumbnail, false), 0);
  ASSERT_NE(thumbnail, nullptr);
  _QVRect bounds = QVImageGetBounds(thumbnail);
  EXPECT_EQ(bounds.width, 64);
  EXPECT_EQ(bounds.height, 64);
  // Offset ((64 - 30) + 0.5) * 0.5 = 17 across and ((64 - 20) + 0.5) * 0.5 = 22 down.
  const Pixel red{255, 0, 0, 255}, white{255, 255, 255, 255}, grey{204, 204, 204, 255}, none{0, 0, 0, 0};
  struct Row {
    int x, y;
    Pixel want;
  };
  const Row rows[] = {
      {17, 22, red},   {31, 41, red},    // the opaque half, corner to corner
      {32, 22, grey},  {37, 22, white},  // the checker shows through: cells of 5 from the content's corner
      {32, 27, white}, {37, 27, grey},  {46, 41, white}, {16, 22, none},
      {47, 22, none},  // outside the content the result stays empty
      {17, 21, none},  {17, 42, none},  {0, 0, none},    {63, 63, none},
  };
  for (const Row& row : rows) EXPECT_EQ(At(thumbnail, row.x, row.y), row.want) << row.x << "," << row.y;
  QVImageRelease(thumbnail);

  ASSERT_EQ(HMUtils::CreateThumbnailImage(_QVSize{64, 64}, source, &thumbnail, true), 0);
  EXPECT_EQ(At(thumbnail, 17, 22), red);
  EXPECT_EQ(At(thumbnail, 37, 22).a, 0);  // transparent background instead of the checker
  QVImageRelease(thumbnail);
  QVImageRelease(source);
}

TEST(UtilsImages, ThumbnailSmallerThanTheSourceAndZeroSides) {
  QVImageRef source = Source();
  QVImageRef thumbnail = nullptr;
  ASSERT_EQ(HMUtils::CreateThumbnailImage(_QVSize{10, 0}, source, &thumbnail, false), 0);
  _QVRect bounds = QVImageGetBounds(thumbnail);
  EXPECT_EQ(bounds.width, 10);
  EXPECT_EQ(bounds.height, 1);  // a zero side counts as 1
  QVImageRelease(thumbnail);
  QVImageRelease(source);
}

TEST(UtilsImages, ThumbnailFailureGivesNullAndTheCode) {
  QVImageRef source = Source();
  QVImageRef thumbnail = reinterpret_cast<QVImageRef>(1);
  QVStandInResults::force("QVEffectsBlendImagesWithOpacitiesAndMasks", 1025);
  EXPECT_EQ(HMUtils::CreateThumbnailImage(_QVSize{64, 64}, source, &thumbnail, false), 1025);
  EXPECT_EQ(thumbnail, nullptr);
  QVStandInResults::clear();
  EXPECT_EQ(HMUtils::CreateThumbnailImage(_QVSize{64, 64}, nullptr, &thumbnail, false), 1005);
  EXPECT_EQ(thumbnail, nullptr);
  QVImageRelease(source);
}

bool operator==(const _QVRect& a, const _QVRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(UtilsImages, TilesCoverTheAreaRowByRowClipped) {
  struct Row {
    _QVRect area, clip;
    int size;
    QList<_QVRect> want;
  };
  const Row rows[] = {
      {{10, 10, 100, 100},
       {0, 0, 1000, 1000},
       64,
       {{0, 0, 64, 64}, {64, 0, 64, 64}, {0, 64, 64, 64}, {64, 64, 64, 64}}},
      {{10, 10, 100, 100},
       {10, 10, 100, 100},
       64,
       {{10, 10, 54, 54}, {64, 10, 46, 54}, {10, 64, 54, 46}, {64, 64, 46, 46}}},
      {{0, 0, 128, 64}, {0, 0, 1000, 1000}, 64, {{0, 0, 64, 64}, {64, 0, 64, 64}}},
      {{10, 10, 100, 100}, {0, 0, 64, 64}, 64, {{0, 0, 64, 64}}},  // empty intersections are left out
      {{10, 10, 100, 100}, {0, 0, 1000, 1000}, 0, {}},
  };
  for (const Row& row : rows) {
    QList<_QVRect> tiles = HMUtils::getIntersectedTiles(row.area, row.clip, row.size);
    ASSERT_EQ(tiles.size(), row.want.size());
    for (qsizetype i = 0; i < tiles.size(); ++i)
      EXPECT_TRUE(tiles[i] == row.want[i])
          << i << ": " << tiles[i].x << "," << tiles[i].y << " " << tiles[i].width << "x" << tiles[i].height;
  }
}

}  // namespace

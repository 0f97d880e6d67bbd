// A render laid on a changed canvas: the covered part copied exactly wherever the photo lands
// (larger, smaller and shifted canvases, at other scales), the uncovered part filled from the
// photo's edges rather than left black, an alpha channel opaque there, and refused canvases.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QVImage.h"
#include "model/QVStackCanvas.h"

namespace {

// A 16-bit three-channel picture: red rises along x, green along y, blue constant.
QVImageRef Ramp(int width, int height, int channels = 3) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, width, height}, 16, channels, 0, 0, 1, &image), 0);
  std::vector<uint16_t> pixels(size_t(width) * height * channels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint16_t* p = &pixels[(size_t(y) * width + x) * channels];
      p[0] = uint16_t(1000 + x * 500);
      p[1] = uint16_t(2000 + y * 700);
      p[2] = 30000;
      if (channels == 4) p[3] = 40000;
    }
  EXPECT_EQ(QVImageWrite(image, _QVRect{0, 0, width, height}, 0, -1, pixels.data(), 0), 0);
  return image;
}

std::vector<uint16_t> Pixels(QVImageRef image) {
  const _QVRect bounds = QVImageGetBounds(image);
  std::vector<uint16_t> pixels(size_t(bounds.width) * bounds.height * QVImageGetNumPlanes(image));
  EXPECT_EQ(QVImageRead(image, bounds, 0, -1, pixels.data(), 0), 0);
  return pixels;
}

TEST(StackCanvas, TheCoveredPartIsThePhotosOwnPixels) {
  struct Row {
    _QVRectF canvas;
    float scale;
    int width, height, left, top;  // the result's size, where the photo's corner lands in it
  };
  const Row rows[] = {
      {{-5, -3, 30, 20}, 1, 30, 20, 5, 3},   // larger, photo centred-ish
      {{0, 0, 25, 16}, 1, 25, 16, 0, 0},     // larger to the right and below
      {{4, 2, 10, 8}, 1, 10, 8, -4, -2},     // smaller: a window into the photo
      {{-10, -6, 60, 40}, 0.5f, 30, 20, 5, 3}  // at half scale (the photo rendered 20 x 14)
  };
  for (const Row& row : rows) {
    const int w = 20, h = 14;
    QVImageRef photo = Ramp(w, h);
    QVImageRef placed = nullptr;
    ASSERT_EQ(QVStackPlaceOnCanvas(photo, row.canvas, row.scale, &placed), 0);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(QVImageGetWidth(placed), row.width);
    EXPECT_EQ(QVImageGetHeight(placed), row.height);
    const std::vector<uint16_t> in = Pixels(photo), out = Pixels(placed);
    int compared = 0;
    for (int y = 0; y < row.height; ++y)
      for (int x = 0; x < row.width; ++x) {
        const int px = x - row.left, py = y - row.top;
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(out[(size_t(y) * row.width + x) * 3 + c], in[(size_t(py) * w + px) * 3 + c])
              << "canvas " << row.canvas.x << "," << row.canvas.y << " at " << x << "," << y;
        ++compared;
      }
    EXPECT_GT(compared, 0);
    QVImageRelease(placed);
    QVImageRelease(photo);
  }
}

TEST(StackCanvas, TheUncoveredPartFollowsThePhotosEdges) {
  QVImageRef photo = Ramp(20, 14, 4);
  QVImageRef placed = nullptr;
  ASSERT_EQ(QVStackPlaceOnCanvas(photo, _QVRectF{-6, -4, 32, 22}, 1, &placed), 0);
  const std::vector<uint16_t> out = Pixels(placed);
  auto at = [&](int x, int y, int c) { return int(out[(size_t(y) * 32 + x) * 4 + c]); };
  // Left of the photo the fill is near its left column's red, right of it near the right
  // column's; blue (constant in the photo) is kept all round, alpha is opaque.
  EXPECT_NEAR(at(1, 10, 0), 1000, 1500);
  EXPECT_NEAR(at(30, 10, 0), 1000 + 19 * 500, 1500);
  EXPECT_NEAR(at(15, 0, 1), 2000, 1500);
  EXPECT_NEAR(at(15, 21, 1), 2000 + 13 * 700, 1500);
  for (const auto& corner : {std::pair<int, int>{0, 0}, {31, 0}, {0, 21}, {31, 21}}) {
    EXPECT_NEAR(at(corner.first, corner.second, 2), 30000, 300);
    EXPECT_EQ(at(corner.first, corner.second, 3), 65535);
  }
  QVImageRelease(placed);
  QVImageRelease(photo);
}

TEST(StackCanvas, AReducedFillKeepsThePhotoExactAndFollowsTheFullFill) {
  // A 16-bit picture whose red rises along x and green along y.
  constexpr int kW = 300, kH = 200;
  QVImageRef photo = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, kW, kH}, 16, 3, 0, 0, 1, &photo), 0);
  std::vector<uint16_t> pixels(size_t(kW) * kH * 3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint16_t* p = &pixels[(size_t(y) * kW + x) * 3];
      p[0] = uint16_t(x * 200);
      p[1] = uint16_t(y * 300);
      p[2] = 30000;
    }
  ASSERT_EQ(QVImageWrite(photo, _QVRect{0, 0, kW, kH}, 0, -1, pixels.data(), 0), 0);
  const _QVRectF canvas{-60, -40, 450, 300};
  QVImageRef full = nullptr, reduced = nullptr;
  ASSERT_EQ(QVStackPlaceOnCanvas(photo, canvas, 1, &full), 0);
  ASSERT_EQ(QVStackPlaceOnCanvas(photo, canvas, 1, &reduced, 90), 0);
  ASSERT_EQ(QVImageGetWidth(reduced), 450);
  ASSERT_EQ(QVImageGetHeight(reduced), 300);
  const std::vector<uint16_t> a = Pixels(full), b = Pixels(reduced);
  double difference = 0;
  int uncovered = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 450; ++x) {
      const bool covered = x >= 60 && x < 60 + kW && y >= 40 && y < 40 + kH;
      for (int c = 0; c < 3; ++c) {
        const size_t i = (size_t(y) * 450 + x) * 3 + c;
        if (covered) {
          ASSERT_EQ(b[i], pixels[(size_t(y - 40) * kW + (x - 60)) * 3 + c]) << x << "," << y;
        } else {
          difference += std::abs(int(a[i]) - int(b[i]));
          ++uncovered;
        }
      }
    }
  // The fill made small follows the full one: a few percent of the range on average.
  EXPECT_LT(difference / uncovered, 0.04 * 65535) << difference / uncovered;
  QVImageRelease(full);
  QVImageRelease(reduced);
  QVImageRelease(photo);
}

TEST(StackCanvas, RefusedCanvasesAndTheTolerance) {
  QVImageRef photo = Ramp(8, 8);
  QVImageRef placed = nullptr;
  for (const _QVRectF& bad : {_QVRectF{0, 0, 0, 10}, _QVRectF{0, 0, 10, -1}, _QVRectF{0, 0, 70000, 10}}) {
    EXPECT_EQ(QVStackPlaceOnCanvas(photo, bad, 1, &placed), 1005);
    EXPECT_EQ(placed, nullptr);
  }
  EXPECT_EQ(QVStackPlaceOnCanvas(photo, _QVRectF{0, 0, 10, 10}, 0, &placed), 1005);
  EXPECT_FALSE(QVStackCanvasDiffers(_QVRectF{0.05f, -0.05f, 8.08f, 8}, _QVRectF{0, 0, 8, 8}));
  EXPECT_TRUE(QVStackCanvasDiffers(_QVRectF{0.2f, 0, 8, 8}, _QVRectF{0, 0, 8, 8}));
  EXPECT_TRUE(QVStackCanvasDiffers(_QVRectF{0, 0, 8, 9}, _QVRectF{0, 0, 8, 8}));
  QVImageRelease(photo);
}

}  // namespace

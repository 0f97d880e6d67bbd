// The composite of a document's layers: the normal blend of the visible layers from the bottom
// up, where a layer that covers everything opaquely hides what lies beneath it, and a layer with
// one transparent pixel does not; the same result on one thread and on several.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "QVCoreImageUtils.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLayer.h"

namespace {

constexpr int kW = 4, kH = 3;
using Pixel = std::array<float, 4>;  // straight RGBA, 0 to 1

// A layer over the document's bounds whose pixel (x, y) is colour(x, y), put on top of the stack
// (index 0), as a reader adds a file's layers from the bottom up.
template <class Colour>
void AddLayer(QVDocRef doc, Colour colour) {
  QVLayerRef layer = QVDocAddLayerParams(doc, CFSTR("layer"), QVRectMake(0, 0, kW, kH), false, 1, 0, 0);
  ASSERT_NE(layer, nullptr);
  if (!QVLayerGetImage(layer)) { ASSERT_EQ(QVLayerCreateImage(layer), 0); }
  std::vector<uint8_t> bytes;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (float v : colour(x, y)) bytes.push_back(uint8_t(v * 255 + 0.5f));
  ASSERT_EQ(QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, 0, kW, kH), 0, -1, bytes.data(), 0), 0);
}

// Straight-alpha "over", as the blend computes it.
Pixel Over(const Pixel& top, const Pixel& bottom) {
  const float at = top[3], ab = bottom[3], ao = at + ab * (1 - at);
  Pixel out{0, 0, 0, ao};
  for (int c = 0; c < 3; ++c) out[c] = ao > 0 ? (top[c] * at + bottom[c] * ab * (1 - at)) / ao : 0;
  return out;
}

std::vector<uint8_t> Composite(QVDocRef doc, int threads) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVCoreImageUtils::createCompositePixels(doc, threads, nullptr, &image), 0);
  std::vector<uint8_t> bytes(size_t(kW) * kH * 4);
  if (image) {
    EXPECT_EQ(QVImageRead(image, QVRectMake(0, 0, kW, kH), 0, -1, bytes.data(), 0), 0);
    QVImageRelease(image);
  }
  return bytes;
}

TEST(Composite, AnOpaqueCoveringLayerHidesWhatLiesBeneath) {
  const auto below = [](int x, int) { return Pixel{1, 0, 0, x % 2 ? 1.0f : 0.5f}; };
  const auto top = [](int x, int y) { return Pixel{0, 0, 1, x == 0 && y == 0 ? 0.0f : 0.5f}; };
  for (const bool holed : {false, true}) {
    SCOPED_TRACE(holed ? "middle layer with a transparent pixel" : "opaque middle layer");
    const auto middle = [holed](int x, int y) { return Pixel{0, 1, 0, holed && x == 2 && y == 1 ? 0.0f : 1.0f}; };
    QVDocRef doc = QVDocCreateWithParams(QVRectMake(0, 0, kW, kH), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
    ASSERT_NE(doc, nullptr);
    AddLayer(doc, below);
    AddLayer(doc, middle);
    AddLayer(doc, top);
    const std::vector<uint8_t> one = Composite(doc, 1), several = Composite(doc, 3);
    EXPECT_EQ(one, several);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Pixel want = Over(top(x, y), Over(middle(x, y), Over(below(x, y), Pixel{0, 0, 0, 0})));
        for (int c = 0; c < 4; ++c)
          EXPECT_NEAR(one[size_t((y * kW + x) * 4 + c)], want[size_t(c)] * 255, 1.0) << x << "," << y << " " << c;
      }
    QVDocRelease(doc);
  }
}

}  // namespace

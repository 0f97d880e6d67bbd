// The cross-fade's mix: at amount a each pixel is (1 - a) of the first photo and a of the second,
// each photo read as the border colour outside its extent, over two flat photos of one size and
// of two sizes, so that a frame halfway never dips towards the border colour.
#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "QVCoreFilterMix.h"
#include "QVCoreImage.h"
#include "QVImage.h"

namespace {

using Rgb = std::array<int, 3>;

// A flat photo of one colour placed at extent (its pixels stretched there).
QVCoreImage* FlatPlaced(int width, int height, const Rgb& rgb, const _QVRectF& extent) {
  QVImageRef pixels = nullptr;
  if (QVImageCreateWithParams2({0, 0, width, height}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &pixels) !=
      0)
    return nullptr;
  const float values[3] = {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f};
  QVImageFillColor(pixels, values, 0, 2);
  auto* image = new QVCoreImage(pixels, extent, QStringLiteral("flat"));
  QVImageRelease(pixels);
  return image;
}

Rgb PixelOf(QVCoreImage* image, int x, int y) {
  QVImageRef pixels = image->image();
  const auto* rows = static_cast<const uint8_t*>(QVImageLockBuffer(pixels));
  if (!rows) return {-1, -1, -1};
  const uint8_t* p = rows + int64_t(y) * QVImageGetRowBytes(pixels) + int64_t(x) * 3;
  const Rgb rgb{p[0], p[1], p[2]};
  QVImageUnlockBuffer(pixels);
  return rgb;
}

Rgb Weighed(const Rgb& from, const Rgb& to, double amount) {
  Rgb out{};
  for (int c = 0; c < 3; ++c) out[c] = int(std::lround((1.0 - amount) * from[c] + amount * to[c]));
  return out;
}

const Rgb kOld{200, 40, 0};
const Rgb kNew{20, 100, 240};
const Rgb kBorder{60, 60, 60};

TEST(FilterMix, EachPixelWeighsTheTwoPhotosByTheAmount) {
  // A 120 x 80 picture. "one size": both photos fill it. "two sizes": a landscape photo letterboxed
  // (rows 10 ... 69) faded to a portrait one pillarboxed (columns 40 ... 79).
  struct Point {
    const char* where;
    int x, y;
    bool inOld, inNew;
  };
  const struct {
    const char* layout;
    QSize size0;
    _QVRectF extent0;
    QSize size1;
    _QVRectF extent1;
    std::vector<Point> points;
  } layouts[] = {
      {"one size",
       {120, 80},
       {0, 0, 120, 80},
       {120, 80},
       {0, 0, 120, 80},
       {{"the middle", 60, 40, true, true}, {"a corner", 0, 0, true, true}, {"an edge", 119, 40, true, true}}},
      {"two sizes",
       {120, 60},
       {0, 10, 120, 60},
       {40, 80},
       {40, 0, 40, 80},
       {{"both photos", 60, 40, true, true},
        {"the first photo only", 10, 40, true, false},
        {"the second photo only", 60, 5, false, true},
        {"neither photo", 10, 5, false, false}}},
  };
  for (const auto& l : layouts) {
    QVCoreImage* old = FlatPlaced(l.size0.width(), l.size0.height(), kOld, l.extent0);
    QVCoreImage* incoming = FlatPlaced(l.size1.width(), l.size1.height(), kNew, l.extent1);
    ASSERT_TRUE(old && incoming) << l.layout;
    for (double amount : {0.1, 0.5, 0.9}) {
      QVCoreFilterMix mix;
      mix.setTextureWrapMode(QVCoreFilterMix::kClampToBorder);
      mix.setOpenGLTextureBorderColor(QColor(kBorder[0], kBorder[1], kBorder[2]));
      mix.setOutputSize(QSize(120, 80));
      mix.setInputImage0(old);
      mix.setInputImage1(incoming);
      mix.setValue(QLatin1String(QVCoreFilterMix::kMixAmountKey), amount);
      QVCoreImage* frame = mix.outputImage();
      ASSERT_NE(frame, nullptr) << l.layout << " " << amount;
      EXPECT_EQ(frame->width(), 120);
      EXPECT_EQ(frame->height(), 80);
      for (const Point& p : l.points) {
        const Rgb want = Weighed(p.inOld ? kOld : kBorder, p.inNew ? kNew : kBorder, amount);
        const Rgb got = PixelOf(frame, p.x, p.y);
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(got[c], want[c], 1) << l.layout << ", " << p.where << ", amount " << amount << ", channel " << c;
      }
      frame->Release();
    }
    old->Release();
    incoming->Release();
  }
}

// The ends of the fade are the photos themselves over the border colour.
TEST(FilterMix, AmountsZeroAndOneGiveEitherPhoto) {
  QVCoreImage* old = FlatPlaced(120, 60, kOld, {0, 10, 120, 60});
  QVCoreImage* incoming = FlatPlaced(40, 80, kNew, {40, 0, 40, 80});
  ASSERT_TRUE(old && incoming);
  const struct {
    double amount;
    Rgb inBoth, outsideNew;
  } rows[] = {{0.0, kOld, kOld}, {1.0, kNew, kBorder}};
  for (const auto& r : rows) {
    QVCoreFilterMix mix;
    mix.setOpenGLTextureBorderColor(QColor(kBorder[0], kBorder[1], kBorder[2]));
    mix.setOutputSize(QSize(120, 80));
    mix.setInputImage0(old);
    mix.setInputImage1(incoming);
    mix.setValue(QLatin1String(QVCoreFilterMix::kMixAmountKey), r.amount);
    QVCoreImage* frame = mix.outputImage();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(PixelOf(frame, 60, 40), r.inBoth) << r.amount;
    EXPECT_EQ(PixelOf(frame, 10, 40), r.outsideNew) << r.amount;
    frame->Release();
  }
  old->Release();
  incoming->Release();
}

}  // namespace

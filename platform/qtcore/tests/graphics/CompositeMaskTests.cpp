// A layer mask in the composite: its samples at their own precision (a 16-bit mask is not cut to
// 8 bits in a 16-bit document) and its inverted flag (samples and default colour as 1 - v), for
// 8- and 16-bit masks in 8- and 16-bit documents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "QVCoreImageUtils.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLayer.h"

namespace {

constexpr int kMaskW = 6, kMaskH = 2;
// The mask covers the first four columns; the last two take its default colour.
constexpr int kCovered = 4;

// The mask's value at column x (0 to 1): values an 8-bit mask cannot hold apart at 16 bits.
double MaskValue(int x, int depth) {
  static const double values[kCovered] = {0.0, 1000.0 / 65535.0, 30000.0 / 65535.0, 1.0};
  const double v = values[x];
  return depth == 16 ? v : std::round(v * 255.0) / 255.0;
}

// An opaque layer of one grey level over the document, put on top of the stack.
void AddOpaqueLayer(QVDocRef doc, int depth, double level) {
  QVLayerRef layer = QVDocAddLayerParams(doc, CFSTR("layer"), QVRectMake(0, 0, kMaskW, kMaskH), false, 1, 0, 0);
  ASSERT_NE(layer, nullptr);
  if (!QVLayerGetImage(layer)) {
    ASSERT_EQ(QVLayerCreateImage(layer), 0);
  }
  const uint32_t full = depth == 16 ? 65535u : 255u;
  const uint32_t v = uint32_t(std::lround(level * full));
  std::vector<uint8_t> bytes;
  for (int i = 0; i < kMaskW * kMaskH; ++i)
    for (uint32_t sample : {v, v, v, full}) {
      if (depth == 16) {
        const uint16_t s = uint16_t(sample);
        const auto* p = reinterpret_cast<const uint8_t*>(&s);
        bytes.insert(bytes.end(), p, p + 2);
      } else {
        bytes.push_back(uint8_t(sample));
      }
    }
  ASSERT_EQ(QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, 0, kMaskW, kMaskH), 0, -1, bytes.data(), 0), 0);
}

// The top layer's mask: MaskValue over the first kCovered columns, default colour beyond.
void AddMask(QVLayerRef layer, int depth, uint8_t defaultColour, bool inverted) {
  const _QVRect rect = QVRectMake(0, 0, kCovered, kMaskH);
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2(rect, depth, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint8_t> bytes;
  for (int y = 0; y < kMaskH; ++y)
    for (int x = 0; x < kCovered; ++x) {
      if (depth == 16) {
        const uint16_t s = uint16_t(std::lround(MaskValue(x, 16) * 65535.0));
        const auto* p = reinterpret_cast<const uint8_t*>(&s);
        bytes.insert(bytes.end(), p, p + 2);
      } else {
        bytes.push_back(uint8_t(std::lround(MaskValue(x, 8) * 255.0)));
      }
    }
  ASSERT_EQ(QVImageWrite(image, rect, 0, -1, bytes.data(), 0), 0);
  ASSERT_EQ(QVLayerCreateLayerMask2(layer, image), 0);
  QVImageRelease(image);
  QVMaskRef mask = QVLayerGetLayerMask(layer);
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(QVMaskSetBounds(mask, rect), 0);
  QVMaskSetEnabled(mask, true);
  QVMaskSetDefaultColor(mask, defaultColour);
  QVMaskSetInverted(mask, inverted);
}

TEST(CompositeMask, SamplesKeepTheirPrecisionAndTheInvertedFlagCounts) {
  const struct Case {
    int docDepth, maskDepth;
    bool inverted;
    uint8_t defaultColour;
  } cases[] = {
      {8, 8, false, 0}, {8, 8, true, 0},    {8, 16, false, 255}, {8, 16, true, 255},  {16, 8, false, 255},
      {16, 8, true, 0}, {16, 16, false, 0}, {16, 16, true, 0},   {16, 16, true, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.docDepth << "-bit document, " << c.maskDepth << "-bit mask"
                                    << (c.inverted ? ", inverted" : "") << ", default " << int(c.defaultColour));
    QVDocRef doc =
        QVDocCreateWithParams(QVRectMake(0, 0, kMaskW, kMaskH), kQVColorSpaceRGB, c.docDepth, 4, 0, 72.0, 72.0);
    ASSERT_NE(doc, nullptr);
    AddOpaqueLayer(doc, c.docDepth, 0.0);  // black below
    AddOpaqueLayer(doc, c.docDepth, 1.0);  // white on top, masked
    AddMask(QVDocGetLayerAtIndex(doc, 0), c.maskDepth, c.defaultColour, c.inverted);
    QVImageRef image = nullptr;
    ASSERT_EQ(QVCoreImageUtils::createCompositePixels(doc, 2, nullptr, &image), 0);
    ASSERT_NE(image, nullptr);
    const int bytes = c.docDepth / 8;
    std::vector<uint8_t> pixels(size_t(kMaskW) * kMaskH * 4 * bytes);
    ASSERT_EQ(QVImageRead(image, QVRectMake(0, 0, kMaskW, kMaskH), 0, -1, pixels.data(), 0), 0);
    QVImageRelease(image);
    const double full = c.docDepth == 16 ? 65535.0 : 255.0;
    for (int y = 0; y < kMaskH; ++y)
      for (int x = 0; x < kMaskW; ++x) {
        double shown = x < kCovered ? MaskValue(x, c.maskDepth) : c.defaultColour / 255.0;
        if (c.inverted) shown = 1.0 - shown;
        const size_t at = (size_t(y) * kMaskW + size_t(x)) * 4;
        double got = 0;
        if (c.docDepth == 16) {
          uint16_t s;
          std::memcpy(&s, pixels.data() + at * 2, 2);
          got = s;
        } else {
          got = pixels[at];
        }
        // The white layer over black shows as much as the mask lets through: within one step.
        EXPECT_NEAR(got, shown * full, 1.0) << "column " << x << " row " << y;
      }
    QVDocRelease(doc);
  }
}

}  // namespace

// The luminosity conversion of the effects stand-in: Rec. 601 luma per pixel at either depth,
// and the requests it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QVEffects.h"
#include "QVGeometry.h"

namespace {

// Builds two-pixel images with Make, converts them with QVEffectsConvertImageMode and checks
// either the grey sample that comes back or the error code. Source and target are both made
// beforehand, and the conversion fills the target. The first test covers equal and mixed depths;
// the second changes one thing at a time in a request that would otherwise pass. Each image made
// is released by the test that made it.
QVImageRef Make(int depth, int planes, int space) {
  QVImageRef image = nullptr;
  EXPECT_EQ(0, QVImageCreateWithParams2(QVRectMake(0, 0, 2, 1), depth, planes, space, planes == 4 ? 1 : 0, 1, &image));
  return image;
}

TEST(ConvertModeTest, LuminosityOfRGBAtEitherDepth) {
  const struct {
    int inDepth, outDepth;
    std::vector<uint16_t> pixel;  // red, green, blue, alpha of both pixels
    uint16_t expected;
  } cases[] = {
      {8, 8, {255, 0, 0, 255}, 76},          // 0.299 x 255 = 76.2
      {8, 8, {0, 255, 0, 0}, 150},           // 149.7; alpha is not read
      {8, 8, {10, 20, 30, 255}, 18},         // 2.99 + 11.74 + 3.42 = 18.15
      {16, 16, {0, 0, 65535, 65535}, 7471},  // 0.114 x 65535 = 7470.99
      {8, 16, {255, 255, 255, 255}, 65535}, {16, 8, {65535, 65535, 65535, 0}, 255},
  };
  for (const auto& c : cases) {
    QVImageRef source = Make(c.inDepth, 4, kQVColorSpaceRGB), target = Make(c.outDepth, 1, kQVColorSpaceGray);
    std::vector<uint8_t> bytes;
    // Both pixels get the same four samples, so one expected value serves for either.
    for (int p = 0; p < 2; ++p)
      for (uint16_t v : c.pixel) {
        if (c.inDepth == 8) {
          bytes.push_back(uint8_t(v));
        } else {
          bytes.push_back(uint8_t(v & 0xFF));  // host order (little-endian here)
          bytes.push_back(uint8_t(v >> 8));
        }
      }
    ASSERT_EQ(0, QVImageWrite(source, QVImageGetBounds(source), 0, -1, bytes.data(), 0));
    ASSERT_EQ(0, QVEffectsConvertImageMode(source, target, kQVEffectsModeLuminosity));
    std::vector<uint16_t> out(2);
    std::vector<uint8_t> raw(2 * (c.outDepth / 8));
    ASSERT_EQ(0, QVImageRead(target, QVImageGetBounds(target), 0, -1, raw.data(), 0));
    // Reads the second pixel, so a conversion that handled only the first would not pass. At 8
    // bits it is byte 1; at 16 it is bytes 2 and 3, low byte first: 7471 comes back as 47 and 29,
    // and 47 + 29 x 256 = 7471.
    const uint16_t got = c.outDepth == 8 ? raw[1] : uint16_t(raw[2] | (raw[3] << 8));
    EXPECT_EQ(c.expected, got) << c.inDepth << "->" << c.outDepth;
    QVImageRelease(source);
    QVImageRelease(target);
  }
}

TEST(ConvertModeTest, OtherRequestsAreRefused) {
  QVImageRef rgb = Make(8, 4, kQVColorSpaceRGB), grey = Make(8, 1, kQVColorSpaceGray);
  // The image pair is one the luminosity mode accepts, so the mode alone causes this refusal, and
  // its code differs from the 1005 given for unfit images.
  EXPECT_EQ(1025, QVEffectsConvertImageMode(rgb, grey, 3));
  EXPECT_EQ(1005, QVEffectsConvertImageMode(nullptr, grey, kQVEffectsModeLuminosity));
  EXPECT_EQ(1005, QVEffectsConvertImageMode(grey, rgb, kQVEffectsModeLuminosity));  // a one-plane source
  QVImageRef wide = nullptr;
  ASSERT_EQ(0, QVImageCreateWithParams2(QVRectMake(0, 0, 3, 1), 8, 1, kQVColorSpaceGray, 0, 1, &wide));
  EXPECT_EQ(1005, QVEffectsConvertImageMode(rgb, wide, kQVEffectsModeLuminosity));  // other bounds
  QVImageRelease(wide);
  QVImageRelease(rgb);
  QVImageRelease(grey);
}

}  // namespace

// Images encoded in memory and read back through the image-format C interface, with the
// JPEG codec: the round trip keeps the size, and the JPEG data read at a requested size is
// reduced.
#include <gtest/gtest.h>

#include <vector>

#include "DocTestLog.h"
#include "QVImageFormat.h"

namespace {

// Encodes a small RGB picture as JPEG into a data object, then decodes that data twice, once whole
// and once at a requested size, comparing sizes but no pixels. The helper makes the source image
// and hands it over; the test releases it and both decoded images. The failing calls come last
// because one of them writes to the data variable again.
QVImageRef Gradient(int32_t w, int32_t h) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, w, h}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image),
            0);
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
      // The divisor w - 1 brings the last column to exactly 255, so both sides must be at least 2.
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = 128;
    }
  EXPECT_EQ(QVImageWrite(image, _QVRect{0, 0, w, h}, 0, -1, pixels.data(), w * 3), 0);
  return image;
}

TEST(ImageFormatMemory, JpegRoundTrip) {
  QVImageRef image = Gradient(320, 200);
  CFDataRef data = nullptr;
  ASSERT_EQ(QVImageFormatSaveImageToData(image, kQVImageFormatJPEG, &data), 0);
  ASSERT_NE(data, nullptr);
  ASSERT_GT(CFDataGetLength(data), 2);
  // FF D8 is the start-of-image marker that opens a JPEG stream.
  EXPECT_EQ(CFDataGetBytePtr(data)[0], 0xFF);
  EXPECT_EQ(CFDataGetBytePtr(data)[1], 0xD8);

  QVImageRef back = nullptr;
  ASSERT_EQ(QVImageFormatCreateImageFromData(data, kQVImageFormatJPEG, &back), 0);
  EXPECT_EQ(QVImageGetBounds(back).width, 320);
  EXPECT_EQ(QVImageGetBounds(back).height, 200);
  QVImageRelease(back);

  QVImageRef reduced = nullptr;
  // 80 x 50 is a quarter of 320 x 200 on both sides, so the proportions hold and nothing is
  // rounded.
  ASSERT_EQ(QVImageFormatCreateImageFromJPEGData(data, _QVSize{80, 50}, nullptr, &reduced), 0);
  EXPECT_EQ(QVImageGetBounds(reduced).width, 80);
  EXPECT_EQ(QVImageGetBounds(reduced).height, 50);
  QVImageRelease(reduced);

  // Released before the failing save below clears the variable, which would lose the reference.
  CFRelease(data);
  DocLogCapture log;
  QVImageRef none = nullptr;
  EXPECT_EQ(QVImageFormatCreateImageFromJPEGData(nullptr, _QVSize{80, 50}, nullptr, &none), 1026);
  EXPECT_EQ(QVImageFormatSaveImageToData(image, kQVImageFormatJLS, &data), 1026) << "no writer for the type";
  EXPECT_EQ(data, nullptr) << "the out data is cleared";
  QVImageRelease(image);
}

}  // namespace

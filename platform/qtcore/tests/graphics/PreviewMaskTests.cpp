// The preview framework's mask helpers: the white fill at each depth, the per-sample product
// of two masks with its rounding, refusals, and the trimask conversions as copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "QVGeometry.h"
#include "QVImage.h"
#include "QVPreviewMask.h"

namespace {

// Checks the mask helpers on tiny one-channel images: a test writes or fills known samples, runs
// one helper and compares the whole image read back. MakeMask creates the images and Samples reads
// them, so the sample type given to Samples has to match the depth given to MakeMask. Each test
// releases the images it made. Refused input is expected to return 1005.
QVImageRef MakeMask(int32_t depth, int32_t width = 4, int32_t height = 2) {
  QVImageRef image = nullptr;
  QVImageCreateWithParams2(QVRectMake(0, 0, width, height), depth, 1, kQVColorSpaceGray, 0, kQVImageDataSourceTiled,
                           &image);
  return image;
}

// The buffer has room for one T per pixel, so T must be as wide as the mask's depth: uint8_t for
// 8, uint16_t for 16. A narrower T would let the read run past the end.
template <class T>
std::vector<T> Samples(QVImageRef image) {
  std::vector<T> out(static_cast<size_t>(QVImageGetWidth(image)) * QVImageGetHeight(image));
  QVImageRead(image, QVImageGetBounds(image), 0, -1, out.data(), 0);
  return out;
}

TEST(PreviewMask, FillMakesEverySampleFullScale) {
  QVImageRef eight = MakeMask(8), sixteen = MakeMask(16);
  ASSERT_EQ(0, QVPreviewMaskFillMaskImage(eight, 1.0f, false));
  ASSERT_EQ(0, QVPreviewMaskFillMaskImage(sixteen, 1.0f, false));
  // The default mask is 4 x 2, hence 8 samples.
  EXPECT_EQ(std::vector<uint8_t>(8, 255), Samples<uint8_t>(eight));
  EXPECT_EQ(std::vector<uint16_t>(8, 65535), Samples<uint16_t>(sixteen));
  EXPECT_EQ(1005, QVPreviewMaskFillMaskImage(nullptr, 1.0f, false));
  QVImageRelease(eight);
  QVImageRelease(sixteen);
}

TEST(PreviewMask, MergeIsTheRoundedProduct) {
  QVImageRef a = MakeMask(8, 3, 1), b = MakeMask(8, 3, 1), out = MakeMask(8, 3, 1);
  const uint8_t av[3] = {255, 128, 3}, bv[3] = {77, 128, 170};
  QVImageWrite(a, QVRectMake(0, 0, 3, 1), 0, -1, av, 0);
  QVImageWrite(b, QVRectMake(0, 0, 3, 1), 0, -1, bv, 0);
  ASSERT_EQ(0, QVPreviewMaskMergeMaskImages(a, b, out));
  // 255 x 77 / 255 = 77; 128 x 128 / 255 = 64.25 -> 64; 3 x 170 / 255 = 2.
  EXPECT_EQ(std::vector<uint8_t>({77, 64, 2}), Samples<uint8_t>(out));
  // From here a holds the product. The refusals below depend only on its size and depth, so the
  // change does not matter to them.
  ASSERT_EQ(0, QVPreviewMaskMergeMaskImages(a, b, a));  // in place
  EXPECT_EQ(std::vector<uint8_t>({77, 64, 2}), Samples<uint8_t>(a));

  // Each of these differs from a in one respect, the width (4 against 3) or the depth (16 against
  // 8), so each refusal has a single cause.
  QVImageRef wide = MakeMask(8, 4, 1), deep = MakeMask(16, 3, 1);
  EXPECT_EQ(1005, QVPreviewMaskMergeMaskImages(a, wide, out));
  EXPECT_EQ(1005, QVPreviewMaskMergeMaskImages(a, deep, out));
  EXPECT_EQ(1005, QVPreviewMaskMergeMaskImages(nullptr, b, out));
  for (QVImageRef image : {a, b, out, wide, deep}) QVImageRelease(image);
}

TEST(PreviewMask, SixteenBitMergeDividesByItsFullScale) {
  QVImageRef a = MakeMask(16, 2, 1), b = MakeMask(16, 2, 1);
  const uint16_t av[2] = {65535, 32768}, bv[2] = {1000, 32768};
  QVImageWrite(a, QVRectMake(0, 0, 2, 1), 0, -1, av, 0);
  QVImageWrite(b, QVRectMake(0, 0, 2, 1), 0, -1, bv, 0);
  // The output is the second input here, where the 8-bit test wrote over the first. The product
  // 32768 x 32768 is 2^30, so it has to be formed in more than 16 bits before the division.
  ASSERT_EQ(0, QVPreviewMaskMergeMaskImages(a, b, b));
  // 32768 x 32768 / 65535 = 16384.25 -> 16384.
  EXPECT_EQ(std::vector<uint16_t>({1000, 16384}), Samples<uint16_t>(b));
  QVImageRelease(a);
  QVImageRelease(b);
}

TEST(PreviewMask, TrimaskConversionsCopyTheSamples) {
  QVImageRef source = MakeMask(8), copy = MakeMask(8);
  QVImageFill(source, 40);
  ASSERT_EQ(0, QVPreviewMaskConvertNormalMaskImageToTrimask(source, copy));
  EXPECT_EQ(std::vector<uint8_t>(8, 40), Samples<uint8_t>(copy));
  // A new value before the way back: if the second conversion did nothing, source would still read
  // 40.
  QVImageFill(copy, 90);
  ASSERT_EQ(0, QVPreviewMaskConvertTrimaskMaskImageToNormal(copy, source));
  EXPECT_EQ(std::vector<uint8_t>(8, 90), Samples<uint8_t>(source));
  // Source and target may be the same image.
  EXPECT_EQ(0, QVPreviewMaskConvertTrimaskMaskImageToNormal(source, source));
  EXPECT_EQ(1005, QVPreviewMaskConvertNormalMaskImageToTrimask(nullptr, source));
  QVImageRelease(source);
  QVImageRelease(copy);
}

}  // namespace

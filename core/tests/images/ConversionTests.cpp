// Image conversions and derived images: depth changes, tone curves, turns and mirrors,
// masks, copies into other storage, scaled copies and mip chains.
#include <CoreFoundation/CFArray.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ImageTestSupport.h"

namespace {

// Builds small images from known samples, runs one conversion, reads the samples back and compares
// them with values worked out by hand. The functions return 0 on success and hand over the result
// through an out parameter, while bad input gives codes such as 1005, 1006, 1020 or 1026 that the
// tests pin. Where nothing needs to change, many of them return the source image itself, which is
// checked by comparing pointers. The sharpening callback is shared by the whole process, so its
// test installs it and takes it out again.
TEST(ConvertDepth, EightToSixteenAndBack) {
  Image image = ImageWith<uint8_t>({0, 0, 3, 1}, 1, {0x00, 0x80, 0xFF}, 1);
  Image wide;
  ASSERT_EQ(QVImageConvertToDepth(image, 16, wide.out()), 0);
  EXPECT_EQ(QVImageGetDataSourceType(wide), 2);
  EXPECT_EQ(ReadAll<uint16_t>(wide), std::vector<uint16_t>({0x0000, 0x8080, 0xFFFF}));
  Image narrow;
  ASSERT_EQ(QVImageConvertToDepth(wide, 8, narrow.out()), 0);
  EXPECT_EQ(ReadAll<uint8_t>(narrow), std::vector<uint8_t>({0x00, 0x80, 0xFF}));
  Image same;
  ASSERT_EQ(QVImageConvertToDepth(image, 8, same.out()), 0);
  EXPECT_EQ(same.get(), image.get());
  Image floats = MakeImage({0, 0, 2, 2}, 32, 1);
  QVImageRef none = nullptr;
  EXPECT_EQ(QVImageConvertToDepth(floats, 8, &none), 1020);
  EXPECT_EQ(none, nullptr);
}

TEST(ConvertDepth, AddingTransparency) {
  Image rgb = ImageWith<uint8_t>({0, 0, 2, 1}, 3, {1, 2, 3, 0x80, 0x81, 0xFF}, 1);
  // Every pixel gains a fourth sample at full value, so the image starts out opaque. The colour
  // samples widen as before, 0x80 to 0x8080.
  Image rgba;
  ASSERT_EQ(QVImageConvertToDepthWithTransparency(rgb, 16, rgba.out()), 0);
  EXPECT_EQ(QVImageGetNumPlanes(rgba), 4);
  EXPECT_EQ(QVImageGetTransparency(rgba), 1);
  EXPECT_EQ(ReadAll<uint16_t>(rgba),
            std::vector<uint16_t>({0x0101, 0x0202, 0x0303, 0xFFFF, 0x8080, 0x8181, 0xFFFF, 0xFFFF}));
  // The image already has four planes at the asked depth, so the same object comes back and both
  // names refer to the same pixels.
  Image same;
  ASSERT_EQ(QVImageConvertToDepthWithTransparency(rgba, 16, same.out()), 0);
  EXPECT_EQ(same.get(), rgba.get());
  Image back;
  ASSERT_EQ(QVImageConvertToDepthWithTransparency(rgba, 8, back.out()), 0);
  EXPECT_EQ(ReadAll<uint8_t>(back), std::vector<uint8_t>({1, 2, 3, 0xFF, 0x80, 0x81, 0xFF, 0xFF}));
  // A single-plane image is refused with 1020; the conversion does not expand gray to colour.
  Image gray = MakeImage({0, 0, 2, 2}, 8, 1);
  QVImageRef none = nullptr;
  EXPECT_EQ(QVImageConvertToDepthWithTransparency(gray, 16, &none), 1020);
}

TEST(ApplyGamma, EndsStayAndAlphaIsLeftAlone) {
  // Two pixels of four samples, so indexes 3 and 7 are the alpha values that must survive the
  // curve.
  Image image = ImageWith<uint16_t>({0, 0, 2, 1}, 4, {0xFFFF, 0, 0x8000, 1234, 0, 0xFFFF, 0x4000, 4321}, 1, 1);
  // The curve works in place: there is no out image, and the later calls in the loop run on
  // samples that were already changed. That is why the samples are read before the loop.
  ASSERT_EQ(QVImageApplyGamma(image, 0), 0);
  const std::vector<uint16_t> out = ReadAll<uint16_t>(image);
  EXPECT_EQ(out[0], 0xFFFF);
  EXPECT_EQ(out[1], 0);
  // 0x8000 is about half of full scale, and 0.5 to the power 0.4545 is about 0.73. The expected
  // value uses the same float steps and a cast that cuts, since rounding could differ by one.
  EXPECT_EQ(out[2], uint16_t(std::pow(0x8000 / 65535.0f, 0.454545438f) * 65535.0f));
  EXPECT_EQ(out[3], 1234);
  EXPECT_EQ(out[7], 4321);
  for (int32_t curve = 1; curve <= 3; ++curve) EXPECT_EQ(QVImageApplyGamma(image, curve), 0);
  // Curves 0 to 3 exist and 4 is a bad argument, 1005. An 8-bit image is refused with 1006 even
  // for a valid curve.
  EXPECT_EQ(QVImageApplyGamma(image, 4), 1005);
  Image eight = MakeImage({0, 0, 2, 2}, 8, 3);
  EXPECT_EQ(QVImageApplyGamma(eight, 0), 1006);
}

// Every turn against its pixel mapping, on a 3 x 2 image with an origin away from 0.
TEST(Turns, PixelsGoWhereTheTurnSendsThem) {
  // Unequal sides expose a mix-up of rows and columns, and the nonzero origin shows whether the
  // bounds are carried over.
  const _QVRect b = {5, 7, 3, 2};
  std::vector<uint16_t> samples(3 * 2 * 2);
  // All samples differ and none is 0, so a sample that is misplaced, or left at zero, cannot pass
  // as right.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint16_t(i + 1);
  using Turn = int (*)(QVImageRef, QVImageDataSourceType, QVImageRef*);
  struct Case {
    const char* name;
    Turn turn;
    bool swaps;
    std::function<std::pair<int, int>(int, int)> to;  // (c, r) -> (c', r')
  };
  // Columns and rows count from the image's own corner. Clockwise sends (0, 0) to (2 - 1 - 0, 0) =
  // (1, 0), so the top-left pixel ends at the top right of the 2 x 3 result.
  const Case cases[] = {
      {"cw", QVImageRotate90CW, true, [](int c, int r) { return std::make_pair(2 - 1 - r, c); }},
      {"ccw", QVImageRotate90CCW, true, [](int c, int r) { return std::make_pair(r, 3 - 1 - c); }},
      {"flip", QVImageFlipHorizontal, false, [](int c, int r) { return std::make_pair(3 - 1 - c, r); }},
      {"half", QVImageRotate180, false, [](int c, int r) { return std::make_pair(3 - 1 - c, 2 - 1 - r); }},
  };
  // The source is tried in both storage kinds, while the result is always asked for in kind 1.
  for (QVImageDataSourceType kind : {1, 2}) {
    Image image = ImageWith<uint16_t>(b, 2, samples, kind);
    for (const Case& t : cases) {
      Image out;
      ASSERT_EQ(t.turn(image, 1, out.out()), 0) << t.name;
      const _QVRect ob = QVImageGetBounds(out);
      // The origin stays at (5, 7) even when width and height trade places; a turn is not made
      // about the coordinate origin.
      EXPECT_EQ(ob.x, 5);
      EXPECT_EQ(ob.y, 7);
      EXPECT_EQ(ob.width, t.swaps ? 2 : 3) << t.name;
      const std::vector<uint16_t> got = ReadAll<uint16_t>(out);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
          const auto [c2, r2] = t.to(c, r);
          // The target index uses the width of the turned image and the source index the old width
          // of 3. Both samples of a pixel have to move together.
          for (int k = 0; k < 2; ++k)
            EXPECT_EQ(got[(size_t(r2) * ob.width + c2) * 2 + k], samples[(size_t(r) * 3 + c) * 2 + k])
                << t.name << " " << c << "," << r;
        }
    }
  }
}

TEST(Turns, RotatedImageCodes) {
  // The rows are 1 2 3 and 4 5 6. Code 2 turns clockwise, 3 counter-clockwise and 4 by half a
  // turn.
  Image image = ImageWith<uint8_t>({0, 0, 3, 2}, 1, {1, 2, 3, 4, 5, 6}, 1);
  Image cw;
  ASSERT_EQ(QVImageCreateRotatedImage(image, 2, cw.out()), 0);
  EXPECT_EQ(ReadAll<uint8_t>(cw), std::vector<uint8_t>({4, 1, 5, 2, 6, 3}));  // top-left = bottom-left
  EXPECT_EQ(QVImageGetDataSourceType(cw), 2);
  Image ccw, half;
  ASSERT_EQ(QVImageCreateRotatedImage(image, 3, ccw.out()), 0);
  EXPECT_EQ(ReadAll<uint8_t>(ccw), std::vector<uint8_t>({3, 6, 2, 5, 1, 4}));
  ASSERT_EQ(QVImageCreateRotatedImage(image, 4, half.out()), 0);
  EXPECT_EQ(ReadAll<uint8_t>(half), std::vector<uint8_t>({6, 5, 4, 3, 2, 1}));
  // Codes 1 and 8 ask for no turn here, and the source comes back as the same object, not as a
  // copy.
  for (int32_t code : {1, 8}) {
    Image same;
    ASSERT_EQ(QVImageCreateRotatedImage(image, code, same.out()), 0);
    EXPECT_EQ(same.get(), image.get());
  }
  EXPECT_EQ(QVImageCreateRotatedImage(nullptr, 2, cw.out()), 1026);
}

TEST(Masks, MaskRGBMaskAndRemovedTransparency) {
  Image rgba = ImageWith<uint8_t>({0, 0, 2, 1}, 4, {10, 20, 30, 40, 50, 60, 70, 80}, 2, 1);
  Image mask;
  ASSERT_EQ(QVImageCreateMaskImageFromImage(rgba, mask.out()), 0);
  EXPECT_EQ(QVImageGetDataSourceType(mask), 1);
  EXPECT_EQ(QVImageGetColorSpaceType(mask), 1);
  // The mask is taken from the first plane, 10 and 50, and not from the alpha values 40 and 80.
  EXPECT_EQ(ReadAll<uint8_t>(mask), std::vector<uint8_t>({10, 50}));
  Image same;
  // A mask given as the source is returned as it is.
  ASSERT_EQ(QVImageCreateMaskImageFromImage(mask, same.out()), 0);
  EXPECT_EQ(same.get(), mask.get());
  Image rgbMask;
  ASSERT_EQ(QVImageCreateRGBMaskImage(mask, rgbMask.out()), 0);
  EXPECT_EQ(QVImageGetTransparency(rgbMask), 1);
  // The mask value is repeated in the three colour planes, and alpha is set to 255 whatever the
  // mask holds.
  EXPECT_EQ(ReadAll<uint8_t>(rgbMask), std::vector<uint8_t>({10, 10, 10, 255, 50, 50, 50, 255}));
  Image rgb;
  ASSERT_EQ(QVImageCreateCopyRemoveTransparency(rgba, rgb.out()), 0);
  EXPECT_EQ(QVImageGetTransparency(rgb), 0);
  // Alpha is simply dropped: 10, 20, 30 stay as they were and are not scaled by the alpha of 40.
  EXPECT_EQ(ReadAll<uint8_t>(rgb), std::vector<uint8_t>({10, 20, 30, 50, 60, 70}));
  EXPECT_EQ(QVImageCreateCopyRemoveTransparency(nullptr, rgb.out()), 1026);
}

TEST(DerivedImages, StorageKindCopiesAndSubImages) {
  const std::vector<uint8_t> samples = Pattern<uint8_t>(40 * 30 * 3);
  Image paged = ImageWith<uint8_t>({0, 0, 40, 30}, 3, samples, 2);
  Image memory;
  ASSERT_EQ(QVImageCreateMemImageFromImage(paged, memory.out()), 0);
  EXPECT_EQ(QVImageGetDataSourceType(memory), 1);
  EXPECT_EQ(ReadAll<uint8_t>(memory), samples);
  Image same;
  // The source already has the asked storage kind, so no copy is made.
  ASSERT_EQ(QVImageCreatFileImageFromImage(paged, same.out()), 0);
  EXPECT_EQ(same.get(), paged.get());
  Image sub;
  // The part keeps its place in the parent's coordinates: its bounds start at (10, 5), not at (0,
  // 0).
  ASSERT_EQ(QVImageCreateSubImageFromImage(memory, {10, 5, 4, 2}, sub.out()), 0);
  const _QVRect sb = QVImageGetBounds(sub);
  EXPECT_TRUE(sb.x == 10 && sb.y == 5 && sb.width == 4 && sb.height == 2);
  const std::vector<uint8_t> got = ReadAll<uint8_t>(sub);
  // A parent row holds 40 x 3 = 120 samples and column 10 starts at sample 30. The part's rows are
  // 4 x 3 = 12 samples long.
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 12; ++i) EXPECT_EQ(got[y * 12 + i], samples[(5 + y) * 120 + 30 + i]);
}

TEST(DerivedImages, ScaledRectangles) {
  struct Case {
    _QVRect in;
    float scale;
    _QVRect out;
  };
  // Scales close to 1 count as 1: 101 x 1.01 would be 102 but stays 101. Other sizes are cut, 99 x
  // 1.05 = 103.95 to 103, and no side falls below 1, so 3 x 0.1 = 0.3 gives 1.
  const Case cases[] = {{{0, 0, 100, 100}, 0.995f, {0, 0, 100, 100}},
                        {{0, 0, 100, 100}, 0.5f, {0, 0, 50, 50}},
                        {{10, 10, 3, 3}, 0.1f, {1, 1, 1, 1}},
                        {{0, 0, 101, 99}, 1.01f, {0, 0, 101, 99}},
                        {{0, 0, 101, 99}, 1.05f, {0, 0, 106, 103}}};
  for (const Case& c : cases) {
    const _QVRect r = QVImageCreateScaledR(c.in, c.scale);
    EXPECT_TRUE(r.x == c.out.x && r.y == c.out.y && r.width == c.out.width && r.height == c.out.height)
        << r.x << " " << r.y << " " << r.width << " " << r.height;
  }
  Image image = MakeImage({0, 0, 100, 100}, 8, 4);
  Image same, half;
  // The same closeness rule applies to the image itself, and the source is returned without
  // resampling.
  ASSERT_EQ(QVImageCreateScaledImage(image, same.out(), 0.995f), 0);
  EXPECT_EQ(same.get(), image.get());
  ASSERT_EQ(QVImageCreateScaledImage(image, half.out(), 0.5f), 0);
  EXPECT_EQ(QVImageGetWidth(half), 50);
  Image moved = MakeImage({1, 0, 10, 10}, 8, 4);
  QVImageRef none = nullptr;
  EXPECT_EQ(QVImageCreateScaledImageToBounds(moved, {0, 0, 5, 5}, 2, &none), 1006);
}

TEST(Mips, ChainOfFiveByThree) {
  Image image = MakeImage({0, 0, 5, 3}, 8, 3);
  CFMutableArrayRef mips = nullptr;
  ASSERT_EQ(QVImageCreateMips(image, &mips), 0);
  ASSERT_EQ(CFArrayGetCount(mips), 3);
  // Level 0 is the source itself and not a copy, so the array has to be treated as sharing its
  // pixels.
  EXPECT_EQ(CFArrayGetValueAtIndex(mips, 0), image.get());
  // The array's getter passes on no ownership, so these pointers are used only before the array is
  // released.
  auto level = [&](CFIndex i) { return static_cast<QVImageRef>(const_cast<void*>(CFArrayGetValueAtIndex(mips, i))); };
  EXPECT_EQ(QVImageGetWidth(level(1)), 3);
  EXPECT_EQ(QVImageGetHeight(level(1)), 2);
  // Level sizes follow from the base image and not from the level before: 5 / 4 = 1.25 gives 1,
  // whereas halving the 3 of level 1 with the same rounding would give 2.
  EXPECT_EQ(QVImageGetWidth(level(2)), 1);
  EXPECT_EQ(QVImageGetHeight(level(2)), 1);
  CFRelease(mips);
  Image level3;
  ASSERT_EQ(QVImageCreateOneMip(image, 3, level3.out()), 0);  // 1 x 0 becomes 1 x 1
  EXPECT_EQ(QVImageGetHeight(level3), 1);
}

// Every level of a constant opaque image is that constant, opaque: in both storage kinds, both
// depths, at odd sizes (the weights sum to one, each sum rounds to the nearest value, and the
// edges repeat the image's own pixels, never a transparent outside).
TEST(Mips, LevelsOfAConstantOpaqueImageAreThatConstantOpaque) {
  for (QVImageDataSourceType kind :
       {QVImageDataSourceType(kQVImageDataSourceTiled), QVImageDataSourceType(kQVImageDataSourceMemory)}) {
    for (int32_t depth : {8, 16}) {
      SCOPED_TRACE("kind " + std::to_string(kind) + ", depth " + std::to_string(depth));
      Image image = MakeImage({0, 0, 301, 203}, depth, 4, kind, kQVColorSpaceRGB, 1);
      // 257 spreads an 8-bit value over the 16-bit range: 255 x 257 = 65535 and 37 x 257 = 9509.
      const int scale = depth == 16 ? 257 : 1;
      const uint16_t colour[4] = {uint16_t(37 * scale), uint16_t(169 * scale), uint16_t(19 * scale),
                                  uint16_t(255 * scale)};
      std::vector<uint16_t> samples(size_t(301) * 203 * 4);
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = colour[i % 4];
      // Passed on only at depth 8, where the scale is 1 and each value fits in a byte. At depth 16
      // the conversion cuts the values and the copy is not used.
      std::vector<uint8_t> narrow(samples.begin(), samples.end());
      ASSERT_EQ(QVImageWrite2(image, {0, 0, 301, 203}, 0, -1,
                              depth == 16 ? static_cast<const void*>(samples.data()) : narrow.data(), 0, 0),
                0);
      for (int32_t level = 1; level <= 4; ++level) {
        Image mip;
        ASSERT_EQ(QVImageCreateOneMip(image, level, mip.out()), 0);
        // Differing samples are counted, so a bad level gives one failure and not one for every
        // sample.
        size_t off = 0;
        if (depth == 16) {
          const std::vector<uint16_t> got = ReadAll<uint16_t>(mip);
          for (size_t i = 0; i < got.size(); ++i) off += got[i] != colour[i % 4];
        } else {
          const std::vector<uint8_t> got = ReadAll<uint8_t>(mip);
          for (size_t i = 0; i < got.size(); ++i) off += got[i] != colour[i % 4];
        }
        EXPECT_EQ(off, 0u) << "level " << level;
      }
    }
  }
}

TEST(DerivedImages, AspectRatioAndShapeComparison) {
  Image wide = MakeImage({0, 0, 40, 30}, 8, 1);
  // A portrait request for a landscape image is swapped in place and reported as false. The second
  // call finds the corrected 40 x 30 and returns true; a square request also passes.
  int32_t w = 30, h = 40;
  EXPECT_FALSE(QVImageCorrectApsectRatio(wide, &w, &h));
  EXPECT_TRUE(w == 40 && h == 30);
  EXPECT_TRUE(QVImageCorrectApsectRatio(wide, &w, &h));
  int32_t square = 10, sq = 10;
  EXPECT_TRUE(QVImageCorrectApsectRatio(wide, &square, &sq));
  Image other = MakeImage({0, 0, 40, 30}, 8, 1, 2);
  EXPECT_TRUE(QVImageEqual2(wide, other));
  // Equal bounds and planes are not enough, because the depth has to match too. A null image
  // compares as unequal.
  Image deeper = MakeImage({0, 0, 40, 30}, 16, 1);
  EXPECT_FALSE(QVImageEqual2(wide, deeper));
  EXPECT_FALSE(QVImageEqual2(wide, nullptr));
}

// Returns a plain copy, so a new object is the sign that the callback ran. The parameter 99 makes
// it fail with 1006, which the test expects to see passed on to the caller.
int Sharpen(QVImageRef image, int32_t parameter, bool, QVImageRef* outImage) {
  return parameter == 99 ? 1006 : QVImageCreateCopy(image, outImage);
}

TEST(DerivedImages, SharpeningGoesThroughTheCallback) {
  Image image = MakeImage({0, 0, 4, 4}, 8, 1);
  Image same;
  // Without a callback the source itself comes back, so this check has to run before one is
  // installed.
  ASSERT_EQ(QVImageCreateSharpendImage(image, 1, false, same.out()), 0);
  EXPECT_EQ(same.get(), image.get());
  QVImageSetSharpenPixelsCB(Sharpen);
  Image sharp;
  ASSERT_EQ(QVImageCreateSharpendImage(image, 1, false, sharp.out()), 0);
  EXPECT_NE(sharp.get(), image.get());
  QVImageRef none = nullptr;
  EXPECT_EQ(QVImageCreateSharpendImage(image, 99, false, &none), 1006);
  EXPECT_EQ(QVImageCreateSharpendImage(nullptr, 1, false, &none), 1026);
  // Clears the shared callback, since tests that run later in the same process would otherwise
  // still go through it.
  QVImageSetSharpenPixelsCB(nullptr);
}

}  // namespace

// Image conversions between profiles: pixel formats, band heights, results equal to Little
// CMS on every thread count and record kind, alpha kept, progress every 32 rows with cancel,
// the same-profile copy of the requested rectangle, refused formats, and conversions made once
// and run on rectangles.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <thread>
#include <utility>

#include <vector>

#include "Color/LCMSColorTransform.h"
#include "Color/LCMSMatrixShaperTransform.h"
#include "Colour2TestSupport.h"
#include "QVProgress.h"

namespace {

using colortransform::GetCmsFormatFromImage;
using colortransform::SplitIntoBands;

std::vector<int32_t> Heights(const std::vector<_QVRect>& bands) {
  std::vector<int32_t> out;
  for (const _QVRect& b : bands) out.push_back(b.height);
  return out;
}

}  // namespace

TEST(ColourTransform, PixelFormatsOfImages) {
  struct Case {
    QVColorSpaceType space;
    int32_t depth, channels, transparency;
    cmsUInt32Number format;  // 0: refused with 1020
  };
  const Case cases[] = {
      {1, 8, 1, 0, TYPE_GRAY_8},
      {1, 16, 1, 0, TYPE_GRAY_16},
      {1, 8, 2, 1, TYPE_GRAYA_8},
      {1, 16, 2, 1, TYPE_GRAYA_16},
      {1, 8, 3, 0, 0},
      {2, 8, 3, 0, TYPE_RGB_8},
      {2, 8, 4, 1, TYPE_RGBA_8},
      {2, 16, 3, 0, TYPE_RGB_16},
      {2, 16, 4, 1, TYPE_RGBA_16},
      {2, 8, 2, 0, 0},
      {2, 32, 3, 0, TYPE_RGB_FLT},
      {2, 32, 4, 1, 0},
      {1, 32, 1, 0, TYPE_GRAY_FLT},
      {3, 8, 4, 0, TYPE_CMYK_8},
      {3, 8, 5, 1, TYPE_CMYKA_8},
      {3, 16, 4, 0, TYPE_CMYK_16},
      {3, 16, 5, 1, 0},
      {3, 8, 3, 0, 0},
      {0, 8, 3, 0, 0},
  };
  for (const Case& c : cases) {
    Image image = MakeImage({0, 0, 4, 2}, c.depth, c.channels, 1, c.space, c.transparency);
    uint32_t format = 1;
    EXPECT_EQ(c.format ? 0 : 1020, GetCmsFormatFromImage(image, &format))
        << c.space << "/" << c.depth << "/" << c.channels;
    EXPECT_EQ(c.format, format) << c.space << "/" << c.depth << "/" << c.channels;
  }
}

TEST(ColourTransform, BandHeights) {
  struct Case {
    _QVRect rect;
    int32_t threads;
    std::vector<int32_t> heights;
  };
  const Case cases[] = {
      {{0, 0, 10, 2000}, 12, {500, 500, 500, 500}},
      {{0, 0, 10, 1001}, 3, {332, 332, 337}},
      {{0, 0, 10, 1000}, 2, {500, 500}},
      {{0, 0, 10, 999}, 8, {999}},
      {{0, 0, 10, 2000}, 1, {2000}},
      {{0, 0, 10, 2000}, 0, {2000}},  // no threads counts as one: the whole rectangle, not nothing
      {{0, 0, 10, 2000}, -3, {2000}},
      {{0, 0, 10, 1003}, 4, {250, 250, 250, 253}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.heights, Heights(SplitIntoBands(c.rect, c.threads))) << c.rect.height << "/" << c.threads;

  // Bands tile the rectangle from its own top, in order, at its x and width.
  const std::vector<_QVRect> bands = SplitIntoBands({7, -11, 33, 1001}, 3);
  int32_t top = -11;
  for (const _QVRect& b : bands) {
    EXPECT_EQ(7, b.x);
    EXPECT_EQ(33, b.width);
    EXPECT_EQ(top, b.y);
    if (&b != &bands.back()) {
      EXPECT_EQ(0, b.height % 2);
    }
    top += b.height;
  }
  EXPECT_EQ(-11 + 1001, top);
}

// sRGB to Adobe RGB (1998) over a whole image equals one Little CMS call over the same pixels,
// for every thread count, in memory and paged images, 8 and 16 bits.
TEST(ColourTransform, ImagesEqualLittleCMSOnEveryThreadCount) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe));
  const int32_t width = 37;
  for (int32_t height : {999, 1001, 1100}) {
    const size_t count = size_t(width) * height;
    const auto in8 = Pattern<uint8_t>(count * 3, height);
    const auto in16 = Pattern<uint16_t>(count * 3, height + 1);
    const auto want8 = Reference(srgb.native(), TYPE_RGB_8, adobe.native(), TYPE_RGB_8, 1, in8, count, 3);
    const auto want16 = Reference(srgb.native(), TYPE_RGB_16, adobe.native(), TYPE_RGB_16, 1, in16, count, 3);
    for (QVImageDataSourceType kind : {1, 2}) {
      for (int32_t threads : {1, 2, 3, 4, 12}) {
        Image image8 = ImageWith<uint8_t>({0, 0, width, height}, 3, in8, kind);
        ASSERT_EQ(0, QVColorProfileConvertProfile2(srgb, adobe, image8, image8, QVImageGetBounds(image8), threads, 2));
        EXPECT_EQ(want8, ReadAll<uint8_t>(image8)) << height << " rows, kind " << kind << ", " << threads << " threads";
        Image source16 = ImageWith<uint16_t>({0, 0, width, height}, 3, in16, kind);
        Image dest16 = MakeImage({0, 0, width, height}, 16, 3, kind, 2);
        ASSERT_EQ(0,
                  QVColorProfileConvertProfile2(srgb, adobe, source16, dest16, QVImageGetBounds(source16), threads, 2));
        EXPECT_EQ(want16, ReadAll<uint16_t>(dest16))
            << height << " rows, kind " << kind << ", " << threads << " threads";
      }
    }
  }
}

// The tabled conversion gives a whole row the same samples as its pixels converted one at a
// time, for every 16-bit code in each channel, at 16 and 8 bits out, with and without alpha (kept
// as it was), and rows of every length around the four pixels converted together.
TEST(ColourTransform, TabledRowsMatchTheirPixelsConvertedOneByOne) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe)), pp22(Standard(kProPhoto22));
  const std::pair<const Profile*, const Profile*> pairs[] = {{&srgb, &pp22}, {&pp22, &srgb}, {&srgb, &adobe}};
  const struct {
    cmsUInt32Number in, out;
    size_t inChannels, outChannels, outBytes;
  } formats[] = {{TYPE_RGB_16, TYPE_RGB_16, 3, 3, 2},
                 {TYPE_RGB_16, TYPE_RGB_8, 3, 3, 1},
                 {TYPE_RGBA_16, TYPE_RGBA_16, 4, 4, 2},
                 {TYPE_RGBA_16, TYPE_RGBA_8, 4, 4, 1}};
  const size_t count = 65536 + 3;
  for (const auto& pair : pairs)
    for (const auto& f : formats) {
      SCOPED_TRACE(::testing::Message() << f.in << " to " << f.out);
      auto tables = colortransform::MatrixShaperTransform::create(pair.first->native(), pair.second->native(), f.in,
                                                                  f.out, INTENT_PERCEPTUAL);
      ASSERT_NE(tables, nullptr);
      std::vector<uint16_t> in(count * f.inChannels);
      for (size_t i = 0; i < count; ++i) {
        in[i * f.inChannels] = uint16_t(i);
        in[i * f.inChannels + 1] = uint16_t(65535 - i);
        in[i * f.inChannels + 2] = uint16_t(i * 7919);
        if (f.inChannels == 4) in[i * 4 + 3] = uint16_t(i * 3);
      }
      const auto* bytes = reinterpret_cast<const uint8_t*>(in.data());
      const size_t inStep = f.inChannels * 2, outStep = f.outChannels * f.outBytes;
      std::vector<uint8_t> one(count * outStep, 0x5A);
      for (size_t i = 0; i < count; ++i) tables->convert(bytes + i * inStep, one.data() + i * outStep, 1);
      std::vector<uint8_t> row(count * outStep, 0x5A);
      tables->convert(bytes, row.data(), count);
      ASSERT_EQ(row, one);
      for (size_t width = 1; width <= 9; ++width) {
        std::vector<uint8_t> part(width * outStep, 0x5A);
        tables->convert(bytes + 1000 * inStep, part.data(), width);
        ASSERT_TRUE(std::equal(part.begin(), part.end(), one.begin() + 1000 * ptrdiff_t(outStep))) << width;
      }
    }
}

// A 16-bit image keeps dark saturated colours: the sRGB (19, 139, 91) rendered in ProPhoto 2.2 comes
// back to sRGB within half a level of 8 bits in every channel (a precalculated grid gave a red of 14).
TEST(ColourTransform, SixteenBitImagesKeepDarkSaturatedColours) {
  Profile srgb(Standard(kSRGB)), pp22(Standard(kProPhoto22));
  const std::vector<uint16_t> colour{19 * 257, 139 * 257, 91 * 257};
  Image image = ImageWith<uint16_t>({0, 0, 1, 1}, 3, colour);
  ASSERT_EQ(0, QVColorProfileConvertProfile2(srgb, pp22, image, image, QVImageGetBounds(image), 1, 2));
  ASSERT_EQ(0, QVColorProfileConvertProfile2(pp22, srgb, image, image, QVImageGetBounds(image), 1, 2));
  const std::vector<uint16_t> back = ReadAll<uint16_t>(image);
  ASSERT_EQ(back.size(), size_t(3));
  for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(back[c] / 257.0, colour[c] / 257.0, 0.5) << "channel " << c;
}

// A large 8-bit photo widened into 16 bits between matrix shapers (a JPEG into the develop's
// linear ProPhoto stage, into ProPhoto 2.2, an Adobe RGB photo into sRGB) goes through the tables:
// every sample within one level of 16 bits of the pipeline evaluated for each pixel, with alpha
// kept. Into the linear stage that is within 16 levels of Little CMS's own 8-bit road, which
// converted them before (into curved spaces its precalculated road was off by hundreds).
TEST(ColourTransform, LargeEightBitImagesWidenedToSixteenBitsMatchThePipeline) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe)), pp22(Standard(kProPhoto22));
  Profile linear(QVColorProfileCreateLinearProPhoto());
  const int32_t width = 1024, height = 1025;
  const size_t count = size_t(width) * height;
  const auto in = Pattern<uint8_t>(count * 3, 11);
  const struct {
    const Profile *from, *to;
    const char* name;
    int before;  // the most levels from the road before (-1: not compared)
  } pairs[] = {{&srgb, &linear, "sRGB to linear ProPhoto", 16},
               {&srgb, &pp22, "sRGB to ProPhoto 2.2", -1},
               {&adobe, &srgb, "Adobe to sRGB", -1}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.name);
    Image source = ImageWith<uint8_t>({0, 0, width, height}, 3, in);
    Image dest = MakeImage({0, 0, width, height}, 16, 3, 1, 2);
    colortransform::ImageTransformJob job;
    ASSERT_EQ(0, colortransform::PrepareJob(pair.from->native(), pair.to->native(), source, dest, 1, &job));
    EXPECT_NE(job.tables, nullptr);
    cmsDeleteTransform(static_cast<cmsHTRANSFORM>(job.transform));
    ASSERT_EQ(0, QVColorProfileConvertProfile2(*pair.from, *pair.to, source, dest, QVImageGetBounds(source), 1, 1));
    const auto got = ReadAll<uint16_t>(dest);
    std::vector<uint16_t> exact(count * 3), before(count * 3);
    for (const auto& [flags, out] : {std::pair<cmsUInt32Number, uint16_t*>{cmsFLAGS_NOOPTIMIZE, exact.data()},
                                     std::pair<cmsUInt32Number, uint16_t*>{0, before.data()}}) {
      cmsHTRANSFORM t = cmsCreateTransform(pair.from->native(), TYPE_RGB_8, pair.to->native(), TYPE_RGB_16,
                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION | flags);
      ASSERT_NE(t, nullptr);
      cmsDoTransform(t, in.data(), out, cmsUInt32Number(count));
      cmsDeleteTransform(t);
    }
    ASSERT_EQ(got.size(), exact.size());
    int worstExact = 0, worstBefore = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      worstExact = std::max(worstExact, std::abs(int(got[i]) - int(exact[i])));
      worstBefore = std::max(worstBefore, std::abs(int(got[i]) - int(before[i])));
    }
    EXPECT_LE(worstExact, 1);
    if (pair.before >= 0) EXPECT_LE(worstBefore, pair.before);
  }
  // Alpha comes through as it was, widened.
  std::vector<uint8_t> rgba(count * 4);
  for (size_t i = 0; i < count; ++i)
    for (int c = 0; c < 4; ++c) rgba[i * 4 + size_t(c)] = uint8_t(i * (c + 3));
  Image source = ImageWith<uint8_t>({0, 0, width, height}, 4, rgba, 1, 1);
  Image dest = MakeImage({0, 0, width, height}, 16, 4, 1, 2, 1);
  ASSERT_EQ(0, QVColorProfileConvertProfile2(srgb, linear, source, dest, QVImageGetBounds(source), 1, 1));
  const auto wide = ReadAll<uint16_t>(dest);
  for (size_t i : {size_t(0), count / 2, count - 1}) EXPECT_EQ(wide[i * 4 + 3], uint16_t(rgba[i * 4 + 3] * 257));
}

// A large 16-bit image between matrix shapers goes through tables of the profiles' curves: every
// sample within one level of the pipeline evaluated for each pixel, at 16 and at 8 bits out, with
// and without alpha; an image with lookup tables in its profile still takes Little CMS's own road.
TEST(ColourTransform, LargeSixteenBitImagesBetweenMatrixShapersMatchThePipeline) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe)), pp22(Standard(kProPhoto22));
  const int32_t width = 1024, height = 1025;
  const size_t count = size_t(width) * height;
  const auto in = Pattern<uint16_t>(count * 3, 5);
  const struct {
    const Profile *from, *to;
    const char* name;
  } pairs[] = {
      {&srgb, &pp22, "sRGB to ProPhoto 2.2"}, {&pp22, &srgb, "ProPhoto 2.2 to sRGB"}, {&srgb, &adobe, "sRGB to Adobe"}};
  for (const auto& pair : pairs) {
    for (int32_t depth : {16, 8}) {
      SCOPED_TRACE(::testing::Message() << pair.name << ", " << depth << " bits out");
      Image source = ImageWith<uint16_t>({0, 0, width, height}, 3, in);
      Image dest = MakeImage({0, 0, width, height}, depth, 3, 1, 2);
      ASSERT_EQ(0, QVColorProfileConvertProfile2(*pair.from, *pair.to, source, dest, QVImageGetBounds(source), 4, 2));
      const Profile &from = *pair.from, &to = *pair.to;
      // The pipeline's 16-bit answer; at 8 bits out the same answer scaled.
      const auto want = Reference(from.native(), TYPE_RGB_16, to.native(), TYPE_RGB_16, 1, in, count, 3);
      double worst = 0;
      if (depth == 16) {
        const auto got = ReadAll<uint16_t>(dest);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::fabs(double(got[i]) - want[i]));
      } else {
        const auto got = ReadAll<uint8_t>(dest);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::fabs(double(got[i]) - want[i] / 257.0));
      }
      EXPECT_LE(worst, 1);
    }
  }
  // Which conversions take the tables: large ones between matrix shapers from 16 bits, or from 8
  // bits into 16; 8 bits into 8 stay Little CMS's own.
  Profile tabled(FromBytes(IntentSensitiveProfileBytes()));
  const struct {
    const Profile* to;
    int32_t depth, rows, outDepth;
    bool tables;
  } roads[] = {{&pp22, 16, height, 16, true},  {&pp22, 16, 100, 16, false},  {&pp22, 8, height, 16, true},
               {&pp22, 8, 100, 16, false},     {&pp22, 8, height, 8, false}, {&tabled, 16, height, 16, false},
               {&tabled, 8, height, 16, false}};
  for (const auto& road : roads) {
    Image source = MakeImage({0, 0, width, road.rows}, road.depth, 3, 1, 2);
    Image dest = MakeImage({0, 0, width, road.rows}, road.outDepth, 3, 1, 2);
    colortransform::ImageTransformJob job;
    ASSERT_EQ(0, colortransform::PrepareJob(srgb.native(), road.to->native(), source, dest, 1, &job));
    EXPECT_EQ(job.tables != nullptr, road.tables)
        << road.depth << " bits into " << road.outDepth << ", " << road.rows << " rows";
    cmsDeleteTransform(static_cast<cmsHTRANSFORM>(job.transform));
  }
  // Alpha kept in place, and the dark saturated colour of the test above over the large road.
  std::vector<uint16_t> rgba(count * 4);
  for (size_t i = 0; i < count; ++i) {
    rgba[i * 4] = 19 * 257, rgba[i * 4 + 1] = 139 * 257, rgba[i * 4 + 2] = 91 * 257;
    rgba[i * 4 + 3] = uint16_t(i * 7);
  }
  Image image = ImageWith<uint16_t>({0, 0, width, height}, 4, rgba, 1, 1);
  ASSERT_EQ(0, QVColorProfileConvertProfile2(srgb, pp22, image, image, QVImageGetBounds(image), 4, 2));
  ASSERT_EQ(0, QVColorProfileConvertProfile2(pp22, srgb, image, image, QVImageGetBounds(image), 4, 2));
  const auto back = ReadAll<uint16_t>(image);
  for (size_t i : {size_t(0), count / 2, count - 1}) {
    EXPECT_NEAR(back[i * 4] / 257.0, 19.0, 0.5);
    EXPECT_NEAR(back[i * 4 + 1] / 257.0, 139.0, 0.5);
    EXPECT_NEAR(back[i * 4 + 2] / 257.0, 91.0, 0.5);
    EXPECT_EQ(back[i * 4 + 3], uint16_t(i * 7));
  }
}

TEST(ColourTransform, ThreadCountOfZeroStillConverts) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe));
  const size_t count = 8 * 1200;
  const auto in = Pattern<uint8_t>(count * 3, 9);
  for (int32_t threads : {0, -1}) {
    Image image = ImageWith<uint8_t>({0, 0, 8, 1200}, 3, in);
    ASSERT_EQ(0, QVColorProfileConvertProfile2(srgb, adobe, image, image, QVImageGetBounds(image), threads, 2));
    EXPECT_EQ(Reference(srgb.native(), TYPE_RGB_8, adobe.native(), TYPE_RGB_8, 1, in, count, 3),
              ReadAll<uint8_t>(image));
  }
}

// Images with transparency keep every alpha sample; the colours are those of the alpha-free
// conversion. Gray with alpha too, and alpha widened when the destination has 16 bits.
TEST(ColourTransform, AlphaIsKept) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe)), pp22(Standard(kProPhoto22));
  const int32_t width = 21;
  for (int32_t height : {40, 1024}) {
    const size_t count = size_t(width) * height;
    const auto rgba8 = Pattern<uint8_t>(count * 4, 3);
    const auto rgba16 = Pattern<uint16_t>(count * 4, 4);
    std::vector<uint8_t> rgb8;
    std::vector<uint16_t> rgb16;
    for (size_t i = 0; i < count; ++i) {
      rgb8.insert(rgb8.end(), &rgba8[i * 4], &rgba8[i * 4 + 3]);
      rgb16.insert(rgb16.end(), &rgba16[i * 4], &rgba16[i * 4 + 3]);
    }
    const auto want8 = Reference(srgb.native(), TYPE_RGB_8, adobe.native(), TYPE_RGB_8, 1, rgb8, count, 3);
    const auto want16 = Reference(srgb.native(), TYPE_RGB_16, adobe.native(), TYPE_RGB_16, 1, rgb16, count, 3);

    Image image8 = ImageWith<uint8_t>({0, 0, width, height}, 4, rgba8, 1, 1);
    ASSERT_EQ(0, QVColorProfileConvertProfile2(srgb, adobe, image8, image8, QVImageGetBounds(image8), 4, 2));
    Image image16 = ImageWith<uint16_t>({0, 0, width, height}, 4, rgba16, 2, 1);
    ASSERT_EQ(0, QVColorProfileConvertProfile2(srgb, adobe, image16, image16, QVImageGetBounds(image16), 4, 2));
    Image wide = MakeImage({0, 0, width, height}, 16, 4, 1, 2, 1);
    Image source8 = ImageWith<uint8_t>({0, 0, width, height}, 4, rgba8, 1, 1);
    ASSERT_EQ(0, QVColorProfileConvertProfile2(srgb, adobe, source8, wide, QVImageGetBounds(wide), 4, 2));

    const auto got8 = ReadAll<uint8_t>(image8);
    const auto got16 = ReadAll<uint16_t>(image16);
    const auto gotWide = ReadAll<uint16_t>(wide);
    for (size_t i = 0; i < count; ++i) {
      ASSERT_EQ(rgba8[i * 4 + 3], got8[i * 4 + 3]) << i;
      ASSERT_EQ(rgba16[i * 4 + 3], got16[i * 4 + 3]) << i;
      ASSERT_EQ(rgba8[i * 4 + 3] * 257, gotWide[i * 4 + 3]) << i;
      for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(want8[i * 3 + c], got8[i * 4 + c]) << i;
        ASSERT_EQ(want16[i * 3 + c], got16[i * 4 + c]) << i;
      }
    }
  }
  // Gray with alpha between two gray profiles of different tone curves.
  cmsToneCurve* g18 = cmsBuildGamma(nullptr, 1.8);
  cmsToneCurve* g24 = cmsBuildGamma(nullptr, 2.4);
  cmsHPROFILE h18 = cmsCreateGrayProfile(cmsD50_xyY(), g18);
  cmsHPROFILE h24 = cmsCreateGrayProfile(cmsD50_xyY(), g24);
  Profile gray18(FromBytes(SaveProfile(h18))), gray24(FromBytes(SaveProfile(h24)));
  const auto ga = Pattern<uint8_t>(64 * 2, 5);
  std::vector<uint8_t> g;
  for (size_t i = 0; i < 64; ++i) g.push_back(ga[i * 2]);
  const auto wantGray = Reference(gray18.native(), TYPE_GRAY_8, gray24.native(), TYPE_GRAY_8, 1, g, 64, 1);
  Image grayImage = ImageWith<uint8_t>({0, 0, 8, 8}, 2, ga, 1, 1);
  ASSERT_EQ(0, QVColorProfileConvertProfile(gray18, gray24, grayImage, grayImage, QVImageGetBounds(grayImage), 2));
  const auto gotGray = ReadAll<uint8_t>(grayImage);
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(ga[i * 2 + 1], gotGray[i * 2 + 1]) << i;
    EXPECT_EQ(wantGray[i], gotGray[i * 2]) << i;
  }
  cmsCloseProfile(h18);
  cmsCloseProfile(h24);
  cmsFreeToneCurve(g18);
  cmsFreeToneCurve(g24);
}

namespace {

struct ProgressLog {
  std::vector<int32_t> rows;
  int32_t cancelAt = -1;
};

int Watch(QVProgressRef progress, QVProgressCmdType command) {
  auto* log = reinterpret_cast<ProgressLog*>(QVProgressGetRefcon(progress));
  if (command != kQVProgressUpdateStage) return 0;
  const int32_t row = QVProgressGetStageValue(progress);
  log->rows.push_back(row);
  return row == log->cancelAt ? 1007 : 0;
}

}  // namespace

// A single-thread conversion announces image rows 0, 32, 64 ... before converting them; an
// answer of 1007 stops it there with 1007, rows above stay converted and the rest untouched.
TEST(ColourTransform, ProgressEvery32RowsAndCancel) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe));
  const int32_t width = 5, height = 999;
  const size_t count = size_t(width) * height;
  const auto in = Pattern<uint8_t>(count * 3, 7);
  const auto want = Reference(srgb.native(), TYPE_RGB_8, adobe.native(), TYPE_RGB_8, 1, in, count, 3);

  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCB(progress, Watch, nullptr);
  ProgressLog log;
  QVProgressSetRefcon(progress, reinterpret_cast<intptr_t>(&log));

  // 999 rows and eight threads still run on the calling thread with progress.
  Image image = ImageWith<uint8_t>({0, 0, width, height}, 3, in);
  // The display is Adobe RGB (1998) for this test.
  CFDataRef adobeBytes = QVColorProfileCreateICCData(adobe);
  ASSERT_EQ(0, QVColorProfileSetMonitorICCProfile(adobeBytes));
  CFRelease(adobeBytes);
  ASSERT_EQ(0, QVColorProfileApplyToImage3(srgb, image, 8, progress));
  std::vector<int32_t> every32;
  for (int32_t y = 0; y < height; y += 32) every32.push_back(y);
  EXPECT_EQ(every32, log.rows);
  EXPECT_EQ(want, ReadAll<uint8_t>(image));

  // Rows are counted in image coordinates: a rectangle from row 5 announces 32, 64 and 96.
  log.rows.clear();
  Image part = ImageWith<uint8_t>({0, 0, width, height}, 3, in);
  ASSERT_EQ(
      0, colortransform::TransformImpl(srgb.native(), adobe.native(), part, part, {0, 5, width, 100}, 1, 1, progress));
  EXPECT_EQ((std::vector<int32_t>{32, 64, 96}), log.rows);
  log.rows.clear();

  log.cancelAt = 64;
  Image cancelled = ImageWith<uint8_t>({0, 0, width, height}, 3, in);
  EXPECT_EQ(1007, QVColorProfileApplyToImage2(srgb, cancelled, progress));
  EXPECT_EQ((std::vector<int32_t>{0, 32, 64}), log.rows);
  const auto got = ReadAll<uint8_t>(cancelled);
  const size_t split = size_t(64) * width * 3;
  EXPECT_TRUE(std::equal(want.begin(), want.begin() + split, got.begin()));
  EXPECT_TRUE(std::equal(in.begin() + split, in.end(), got.begin() + split));
  QVProgressRelease(progress);

  CFDataRef srgbBytes = QVColorProfileCreateICCData(srgb);
  ASSERT_EQ(0, QVColorProfileSetMonitorICCProfile(srgbBytes));
  CFRelease(srgbBytes);
}

// Between two profiles of one standard colour space the pixels are copied, and only those of
// the requested rectangle.
TEST(ColourTransform, SameStandardCopiesOnlyTheRectangle) {
  Profile adobe(Standard(kAdobe)), adobeAgain(Standard(kAdobe));
  EXPECT_EQ(adobe.get(), adobeAgain.get());
  const auto in = Pattern<uint8_t>(16 * 12 * 3, 2);
  Image source = ImageWith<uint8_t>({0, 0, 16, 12}, 3, in);
  Image dest = MakeImage({0, 0, 16, 12}, 8, 3, 1, 2);
  const std::vector<uint8_t> before = ReadAll<uint8_t>(dest);
  const _QVRect rect = {3, 2, 5, 6};
  ASSERT_EQ(0, QVColorProfileConvertProfile(adobe, adobeAgain, source, dest, rect, 1));
  const auto got = ReadAll<uint8_t>(dest);
  for (int32_t y = 0; y < 12; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
      for (int c = 0; c < 3; ++c) {
        const size_t i = (size_t(y) * 16 + x) * 3 + c;
        ASSERT_EQ(inside ? in[i] : before[i], got[i]) << x << "," << y;
      }
    }
  }
  // The same image on both sides needs nothing at all.
  EXPECT_EQ(0, QVColorProfileConvertProfile(adobe, adobeAgain, source, source, rect, 1));
  EXPECT_EQ(in, ReadAll<uint8_t>(source));
}

TEST(ColourTransform, RefusedImagesAndProfiles) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe)), empty(QVColorProfileCreate());
  // Float samples are taken without alpha only.
  Image floats = MakeImage({0, 0, 4, 4}, 32, 4, 1, 2, 1);
  Image rgb = MakeImage({0, 0, 4, 4}, 8, 3, 1, 2);
  const _QVRect r = {0, 0, 4, 4};
  EXPECT_EQ(1020, QVColorProfileApplyToImage(srgb, floats));
  EXPECT_EQ(1020, QVColorProfileConvertProfile(srgb, adobe, floats, floats, r, 2));
  EXPECT_EQ(1020, QVColorProfileConvertProfile(srgb, adobe, rgb, floats, r, 2));
  EXPECT_EQ(1020, QVColorProfileApplyToImageRect(srgb, rgb, floats, r));
  EXPECT_EQ(1026, QVColorProfileConvertProfile(empty, adobe, rgb, rgb, r, 2));
  EXPECT_EQ(1067, QVColorProfileConvertProfile(srgb, empty, rgb, rgb, r, 2));
  EXPECT_EQ(1001, QVColorProfileApplyToImage(empty, rgb));
  EXPECT_EQ(1005, QVColorProfileConvertProfile(srgb, nullptr, rgb, rgb, r, 2));
  EXPECT_EQ(1005, QVColorProfileApplyToImage(srgb, nullptr));
  EXPECT_EQ(1005, QVColorProfileApplyToImage(nullptr, rgb));

  bool valid = true;
  EXPECT_EQ(0, QVColorProfileValidColorTransform(srgb, adobe, rgb, nullptr, 0, &valid));
  EXPECT_TRUE(valid);
  EXPECT_EQ(0, QVColorProfileValidColorTransform(srgb, adobe, rgb, floats, 0, &valid));
  EXPECT_FALSE(valid);
  EXPECT_EQ(0, QVColorProfileValidColorTransform(srgb, empty, rgb, nullptr, 0, &valid));
  EXPECT_FALSE(valid);
}

// The bands' results are combined: a band that cannot write makes the whole conversion fail
// with the first failure in band order, while the other bands' rows are converted.
TEST(ColourTransform, FailedBandFailsTheConversion) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe));
  const int32_t width = 6, height = 2000;
  const auto in = Pattern<uint8_t>(size_t(width) * height * 3, 11);
  Image source = ImageWith<uint8_t>({0, 0, width, height}, 3, in);
  Image shortDest = MakeImage({0, 0, width, 1000}, 8, 3, 1, 2);  // holds bands 0 and 1 only
  colortransform::ImageTransformJob job;
  ASSERT_EQ(0, colortransform::PrepareJob(srgb.native(), adobe.native(), source, shortDest, 1, &job));
  EXPECT_EQ(1005, colortransform::ConvertBands(job, SplitIntoBands(QVImageGetBounds(source), 4)));
  cmsDeleteTransform(static_cast<cmsHTRANSFORM>(job.transform));
  const size_t rows = 1000 * size_t(width);
  const std::vector<uint8_t> top(in.begin(), in.begin() + rows * 3);
  EXPECT_EQ(Reference(srgb.native(), TYPE_RGB_8, adobe.native(), TYPE_RGB_8, 1, top, rows, 3),
            ReadAll<uint8_t>(shortDest));
}

TEST(ColourTransform, FloatImagesConvertFromLinearProPhoto) {
  // Linear ProPhoto floats (the develop renderer's working space) into ProPhoto with gamma 2.2
  // at 16 bits, and back into floats.
  Profile linear(QVColorProfileCreateLinearProPhoto()),
      pp22(QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22));
  ASSERT_TRUE(QVColorProfileIsValid(linear));
  EXPECT_EQ(QVColorProfileGetStandard(linear), kQVColorProfileStandardOther);
  const float levels[4] = {0.0f, 0.01f, 0.18f, 1.0f};
  std::vector<float> in;
  for (float v : levels) in.insert(in.end(), {v, v, v});
  Image floats = MakeImage({0, 0, 4, 1}, 32, 3, 1, 2);
  ASSERT_EQ(0, QVImageWrite2(floats, {0, 0, 4, 1}, 0, -1, in.data(), 0, 0));
  Image encoded = MakeImage({0, 0, 4, 1}, 16, 3, 1, 2);
  ASSERT_EQ(0, QVColorProfileConvertProfile(linear, pp22, floats, encoded, {0, 0, 4, 1}, 2));
  std::vector<uint16_t> out(12);
  ASSERT_EQ(0, QVImageRead(encoded, {0, 0, 4, 1}, 0, -1, out.data(), 0));
  // Little CMS's 16-bit output curve: within a fifth of a percent (or two steps).
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) {
      const double exact = std::pow(levels[i], 1 / 2.2) * 65535;
      EXPECT_NEAR(out[size_t(i * 3 + c)], exact, std::max(2.0, exact * 0.002)) << levels[i];
    }
  Image back = MakeImage({0, 0, 4, 1}, 32, 3, 1, 2);
  ASSERT_EQ(0, QVColorProfileConvertProfile(pp22, linear, encoded, back, {0, 0, 4, 1}, 2));
  std::vector<float> again(12);
  ASSERT_EQ(0, QVImageRead(back, {0, 0, 4, 1}, 0, -1, again.data(), 0));
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(again[size_t(i)], in[size_t(i)], 0.002f);
}

// A conversion made once and run on rectangles, from two threads at once, makes the pixels of one
// conversion of the whole images: with and without the tables (a large 16-bit image, a small one,
// 8-bit samples), in place, with alpha, and the same-standard copy; a rectangle is clipped.
TEST(ColourTransform, APreparedConversionOnRectanglesMakesTheWholeImagesPixels) {
  Profile srgb(Standard(kSRGB)), adobe(Standard(kAdobe)), pp22(Standard(kProPhoto22));
  const struct {
    const char* name;
    const Profile *from, *to;
    int32_t width, height, depth, channels;
    bool inPlace;
  } cases[] = {
      {"16-bit, tabled", &srgb, &pp22, 1024, 1100, 16, 3, false},
      {"16-bit, small", &srgb, &adobe, 300, 201, 16, 3, false},
      {"8-bit with alpha", &srgb, &pp22, 257, 333, 8, 4, false},
      {"16-bit in place, tabled", &pp22, &srgb, 1030, 1024, 16, 3, true},
      {"the same standard", &pp22, &pp22, 100, 90, 16, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const _QVRect bounds{0, 0, c.width, c.height};
    const size_t count = size_t(c.width) * c.height * c.channels;
    const int32_t transparency = c.channels == 4 ? 1 : 0;
    auto source = [&] {
      return c.depth == 16 ? ImageWith<uint16_t>(bounds, c.channels, Pattern<uint16_t>(count, 9), 1, transparency)
                           : ImageWith<uint8_t>(bounds, c.channels, Pattern<uint8_t>(count, 9), 1, transparency);
    };
    Image wholeIn = source(), bandsIn = source();
    Image wholeMade = MakeImage(bounds, 16, c.channels, 1, 2, transparency);
    Image bandsMade = MakeImage(bounds, 16, c.channels, 1, 2, transparency);
    QVImageRef wholeOut = c.inPlace ? QVImageRef(wholeIn) : QVImageRef(wholeMade);
    QVImageRef bandsOut = c.inPlace ? QVImageRef(bandsIn) : QVImageRef(bandsMade);
    ASSERT_EQ(0, QVColorProfileConvertProfile2(*c.from, *c.to, wholeIn, wholeOut, bounds, 4,
                                               kQVColorProfileRenderIntentRelative));
    QVColorConversionRef conversion = nullptr;
    ASSERT_EQ(0, QVColorProfileCreateConversion(*c.from, *c.to, bandsIn, bandsOut,
                                                kQVColorProfileRenderIntentRelative, &conversion));
    // Bands of 64 rows, every other one on a second thread; the first reaches past the image.
    std::vector<int> results(size_t((c.height + 63) / 64), -1);
    auto run = [&](int parity) {
      for (int32_t top = 0, i = 0; top < c.height; top += 64, ++i)
        if (i % 2 == parity)
          results[size_t(i)] = QVColorConversionConvert(conversion, {-5, top - (top == 0 ? 10 : 0), c.width + 10,
                                                                     64 + (top == 0 ? 10 : 0)});
    };
    std::thread other(run, 1);
    run(0);
    other.join();
    QVColorConversionDestroy(conversion);
    for (int result : results) EXPECT_EQ(result, 0);
    EXPECT_TRUE(ReadAll<uint16_t>(bandsOut) == ReadAll<uint16_t>(wholeOut));
  }
  QVColorConversionRef none = nullptr;
  EXPECT_EQ(QVColorProfileCreateConversion(srgb, pp22, nullptr, nullptr, kQVColorProfileRenderIntentRelative, &none),
            1005);
  EXPECT_EQ(none, nullptr);
  QVColorConversionDestroy(nullptr);
}

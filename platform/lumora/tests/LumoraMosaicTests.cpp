// Sensor mosaics: the four pattern codes, bilinear interpolation, filling an image turned
// upright by the info's orientation, the stored form of a sensor layer from the engine data's
// own mosaic and back, refusals, and the same pixels on one thread and on eight.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "LumoraTestImages.h"
#include "QVLumora.h"

namespace {

// Checks how single-plane sensor mosaics become RGB. Most tests build a mosaic from a function of
// x and y, hang it on a CFAHolder's info with a pattern and orientation, and run Demosaic, which
// converts into a fresh image and hands back code and pixels. The site functions are chosen so
// that the right answer is known without a second demosaicer: constant colours, a linear ramp or
// distinct values. One longer test follows a mosaic held by the engine data into its stored form
// and back. The holder releases its info at scope end.
struct CFAHolder {
  QVCFAImageInfoRef info = QVCFAImageInfoCreate();
  ~CFAHolder() { QVCFAImageInfoRelease(info); }
};

// A one-plane mosaic of width x height whose site values come from value(x, y).
QVImageRef MakeMosaic(int32_t width, int32_t height, const std::function<uint16_t(int32_t, int32_t)>& value) {
  // Filled row by row from the top, the order in which the tests index sites as y * width + x.
  std::vector<uint16_t> samples;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) samples.push_back(value(x, y));
  return MakeImage16({0, 0, width, height}, 1, kQVColorSpaceGray, false, samples);
}

// Demosaics into a new RGB image of the given size; the code of the call, the pixels in rgb.
int Demosaic(QVCFAImageInfoRef info, int32_t width, int32_t height, std::vector<uint16_t>* rgb, int32_t threads = 1) {
  ImageHolder target{MakeImage16({0, 0, width, height}, 3, kQVColorSpaceRGB, false)};
  int err = QVLumoraConvertCFAToChroma(nullptr, info, threads, nullptr, target.image);
  // The pixels are copied even when the call failed, so callers check the code before they trust
  // them.
  if (rgb) *rgb = Samples16(target.image);
  return err;
}

TEST(LumoraMosaic, PatternCodesNameTheTopLeftFilterColours) {
  struct Case {
    int32_t code;
    const char* colours;  // top-left, top-right, bottom-left, bottom-right
  } cases[] = {{0, "RGGB"}, {1, "GRBG"}, {2, "GBRG"}, {3, "BGGR"}};
  // Each filter colour has one level over the whole mosaic, so interpolation yields 1000, 2000,
  // 3000 at each pixel. A pattern read wrongly moves a level to another channel.
  const uint16_t level[3] = {1000, 2000, 3000};
  for (const Case& c : cases) {
    auto value = [&](int32_t x, int32_t y) {
      // The low bits of y and x pick a place in the 2 x 2 tile. For GRBG, site (1,0) is index 1,
      // red, and site (0,1) is index 2, blue.
      const char colour = c.colours[(y & 1) * 2 + (x & 1)];
      return level[colour == 'R' ? 0 : colour == 'G' ? 1 : 2];
    };
    ImageHolder mosaic{MakeMosaic(6, 4, value)};
    CFAHolder cfa;
    QVCFAImageInfoSetImage(cfa.info, mosaic.image);
    QVCFAImageInfoSetPattern(cfa.info, c.code);
    std::vector<uint16_t> rgb;
    ASSERT_EQ(Demosaic(cfa.info, 6, 4, &rgb), 0) << c.colours;
    for (size_t i = 0; i < rgb.size(); ++i) ASSERT_EQ(rgb[i], level[i % 3]) << c.colours << " sample " << i;

    // An odd size leaves incomplete tiles at the right and bottom; a border filled with zeros
    // would show up as a darker edge.
    ImageHolder uniform{MakeMosaic(5, 3, [](int32_t, int32_t) { return uint16_t{4321}; })};
    QVCFAImageInfoSetImage(cfa.info, uniform.image);
    ASSERT_EQ(Demosaic(cfa.info, 5, 3, &rgb), 0);
    EXPECT_EQ(rgb, std::vector<uint16_t>(5 * 3 * 3, 4321)) << c.colours << ": uniform stays uniform";
  }
}

TEST(LumoraMosaic, BilinearInterpolationReproducesALinearRamp) {
  // On a ramp, the mean of neighbours lying symmetrically around a site equals the site itself. At
  // (3,2), value 2300, left and right are 2200 and 2400, and the four diagonals add up to 9200,
  // again 2300 each.
  ImageHolder mosaic{MakeMosaic(8, 6, [](int32_t x, int32_t y) { return uint16_t(100 * x + 1000 * y); })};
  CFAHolder cfa;
  QVCFAImageInfoSetImage(cfa.info, mosaic.image);
  for (int32_t pattern = 0; pattern < 4; ++pattern) {
    QVCFAImageInfoSetPattern(cfa.info, pattern);
    std::vector<uint16_t> rgb;
    ASSERT_EQ(Demosaic(cfa.info, 8, 6, &rgb), 0);
    // Leaves out the outermost sites, which lack a neighbour on one side and so cannot balance the
    // ramp.
    for (int32_t y = 1; y < 5; ++y)
      for (int32_t x = 1; x < 7; ++x)
        for (int k = 0; k < 3; ++k)
          EXPECT_EQ(rgb[(y * 8 + x) * 3 + k], 100 * x + 1000 * y) << "pattern " << pattern << " at " << x << "," << y;
  }
}

TEST(LumoraMosaic, OrientationFillsAnImageOfTheTurnedSizeUpright) {
  const int32_t w = 4, h = 2;
  // The eight sites all differ, so a misplaced pixel cannot pass for the right one. The sides
  // differ as well, which lets the target's size tell the turned case from the unturned one.
  ImageHolder mosaic{MakeMosaic(w, h, [](int32_t x, int32_t y) { return uint16_t(1000 + 100 * x + 10 * y); })};
  CFAHolder cfa;
  QVCFAImageInfoSetImage(cfa.info, mosaic.image);
  // Taken before an orientation is set; it serves as the reference for the turned results.
  std::vector<uint16_t> sensor;
  ASSERT_EQ(Demosaic(cfa.info, w, h, &sensor), 0);
  auto sensorPixel = [&](int32_t x, int32_t y) {
    return std::vector<uint16_t>(&sensor[(y * w + x) * 3], &sensor[(y * w + x) * 3 + 3]);
  };

  // Where the sensor's top-left and top-right pixels show in the upright image (h x w).
  struct Case {
    int32_t orientation;
    int32_t topLeftU, topLeftV, topRightU, topRightV;
  } cases[] = {{5, 0, 0, 0, w - 1}, {6, h - 1, 0, h - 1, w - 1}, {7, h - 1, w - 1, h - 1, 0}, {8, 0, w - 1, 0, 0}};
  for (const Case& c : cases) {
    QVCFAImageInfoSetOrientation(cfa.info, c.orientation);
    std::vector<uint16_t> upright;
    ASSERT_EQ(Demosaic(cfa.info, h, w, &upright), 0) << c.orientation;
    auto pixel = [&](int32_t u, int32_t v) {
      return std::vector<uint16_t>(&upright[(v * h + u) * 3], &upright[(v * h + u) * 3 + 3]);
    };
    EXPECT_EQ(pixel(c.topLeftU, c.topLeftV), sensorPixel(0, 0)) << c.orientation;
    EXPECT_EQ(pixel(c.topRightU, c.topRightV), sensorPixel(w - 1, 0)) << c.orientation;
    // An image of the sensor's own size is still filled in the sensor's geometry.
    std::vector<uint16_t> same;
    ASSERT_EQ(Demosaic(cfa.info, w, h, &same), 0);
    EXPECT_EQ(same, sensor) << c.orientation;
  }
  // Orientation 1 swaps no sides, so a 2 x 4 target no longer fits the 4 x 2 sensor.
  QVCFAImageInfoSetOrientation(cfa.info, 1);
  EXPECT_EQ(Demosaic(cfa.info, h, w, nullptr), 1006) << "turned size without a quarter turn";
  EXPECT_EQ(Demosaic(cfa.info, w + 1, h, nullptr), 1006) << "another size";
}

TEST(LumoraMosaic, EngineDataMosaicServesWhenTheInfoHasNoImage) {
  const int32_t w = 6, h = 4;
  auto value = [](int32_t x, int32_t y) { return uint16_t(500 + 37 * x + 211 * y); };
  ImageHolder mosaic{MakeMosaic(w, h, value)};
  CFAHolder withImage, without;
  QVCFAImageInfoSetImage(withImage.info, mosaic.image);
  // Both infos need the same pattern, otherwise the two sources could not be compared.
  for (QVCFAImageInfoRef info : {withImage.info, without.info}) QVCFAImageInfoSetPattern(info, 2);
  std::vector<uint16_t> expected;
  ASSERT_EQ(Demosaic(withImage.info, w, h, &expected), 0);

  std::vector<uint16_t> sites = Samples16(mosaic.image);
  // Zeroed memory, so the fields not set below read as 0 or null.
  auto* data = static_cast<QVLumoraData*>(calloc(1, sizeof(QVLumoraData)));
  // One 16-bit value a site, 48 bytes for 6 x 4; the length is tested against the frame further
  // down.
  data->sourceData = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(sites.data()), CFIndex(sites.size() * 2));
  data->fullFrameWidth = w;
  data->fullFrameHeight = h;
  data->isRaw = 1;
  // A target with alpha: the alpha channel is left as it was.
  ImageHolder target{MakeImage16({0, 0, w, h}, 4, kQVColorSpaceRGB, true, std::vector<uint16_t>(w * h * 4, 777))};
  ASSERT_EQ(QVLumoraFillChromaWithCFA(data, without.info, 3, nullptr, target.image), 0);
  std::vector<uint16_t> got = Samples16(target.image);
  // The stored form: the mosaic itself first, then demosaiced green and blue, alpha untouched.
  for (int32_t i = 0; i < w * h; ++i) {
    // Red carries the raw sites instead of interpolated red. That keeps the full mosaic
    // recoverable from the stored layer.
    EXPECT_EQ(got[i * 4], sites[i]);
    EXPECT_EQ(got[i * 4 + 1], expected[i * 3 + 1]);
    EXPECT_EQ(got[i * 4 + 2], expected[i * 3 + 2]);
    EXPECT_EQ(got[i * 4 + 3], 777);
  }
  ImageHolder fromImage{MakeImage16({0, 0, w, h}, 4, kQVColorSpaceRGB, true, std::vector<uint16_t>(w * h * 4, 777))};
  ASSERT_EQ(QVLumoraFillChromaWithCFA(data, withImage.info, 1, nullptr, fromImage.image), 0);
  EXPECT_EQ(Samples16(fromImage.image), got) << "the info's image gives the same";

  // Its first plane demosaics back to the full picture.
  std::vector<uint16_t> firstPlane;
  // Every fourth sample is the first plane of the interleaved RGBA result.
  for (int32_t i = 0; i < w * h; ++i) firstPlane.push_back(got[i * 4]);
  ImageHolder stored{MakeImage16({0, 0, w, h}, 1, kQVColorSpaceGray, false, firstPlane)};
  QVCFAImageInfoSetImage(without.info, stored.image);
  std::vector<uint16_t> again;
  ASSERT_EQ(Demosaic(without.info, w, h, &again), 0);
  EXPECT_EQ(again, expected);
  // Takes the image away again, so that the refusals below depend on the engine data and not on
  // the info's own mosaic.
  QVCFAImageInfoSetImage(without.info, nullptr);

  // A 7 x 4 frame would need 56 bytes and the data holds 48.
  data->fullFrameWidth = w + 1;
  EXPECT_EQ(QVLumoraFillChromaWithCFA(data, without.info, 1, nullptr, target.image), 1006)
      << "data shorter than the frame";
  // The width is put back so that the missing raw flag is the only fault left.
  data->fullFrameWidth = w;
  data->isRaw = 0;
  EXPECT_EQ(QVLumoraFillChromaWithCFA(data, without.info, 1, nullptr, target.image), 1026) << "data not raw";
  EXPECT_EQ(QVLumoraFillChromaWithCFA(nullptr, without.info, 1, nullptr, target.image), 1026) << "no data";
  EXPECT_EQ(QVLumoraConvertCFAToChroma(data, without.info, 1, nullptr, target.image), 1026)
      << "convert needs the image";
  QVLumoraRelease(data);
}

TEST(LumoraMosaic, RefusesBadPatternsImagesAndArguments) {
  ImageHolder mosaic{MakeMosaic(4, 4, [](int32_t, int32_t) { return uint16_t{1}; })};
  CFAHolder cfa;
  QVCFAImageInfoSetImage(cfa.info, mosaic.image);
  ImageHolder target{MakeImage16({0, 0, 4, 4}, 3, kQVColorSpaceRGB, false)};
  // The values just outside the valid range 0 to 3.
  for (int32_t pattern : {-1, 4}) {
    QVCFAImageInfoSetPattern(cfa.info, pattern);
    EXPECT_EQ(QVLumoraConvertCFAToChroma(nullptr, cfa.info, 1, nullptr, target.image), 1006) << pattern;
  }
  // Valid again, so the codes that follow come from the target or the missing argument.
  QVCFAImageInfoSetPattern(cfa.info, 0);
  ImageHolder eightBit, grey{MakeImage16({0, 0, 4, 4}, 1, kQVColorSpaceGray, false)};
  QVImageCreateWithParams2({0, 0, 4, 4}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &eightBit.image);
  EXPECT_EQ(QVLumoraConvertCFAToChroma(nullptr, cfa.info, 1, nullptr, eightBit.image), 1020);
  EXPECT_EQ(QVLumoraConvertCFAToChroma(nullptr, cfa.info, 1, nullptr, grey.image), 1020);
  EXPECT_EQ(QVLumoraConvertCFAToChroma(nullptr, nullptr, 1, nullptr, target.image), 1005);
  EXPECT_EQ(QVLumoraConvertCFAToChroma(nullptr, cfa.info, 1, nullptr, nullptr), 1005);
  // Both the data and the info are null: 1005 shows that the missing info is reported before the
  // missing data, which would give 1026.
  EXPECT_EQ(QVLumoraFillChromaWithCFA(nullptr, nullptr, 1, nullptr, target.image), 1005);
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCancel(progress, true);
  EXPECT_EQ(QVLumoraConvertCFAToChroma(nullptr, cfa.info, 1, progress, target.image), 1007);
  QVProgressRelease(progress);
}

TEST(LumoraMosaic, OneAndEightThreadsGiveTheSamePixels) {
  uint32_t state = 99;
  // The generator's state is captured by reference and advances once a site, so the noise depends
  // on the order in which MakeMosaic visits them and is the same on each run.
  ImageHolder mosaic{MakeMosaic(301, 700, [&](int32_t, int32_t) {
    return static_cast<uint16_t>((state = state * 1664525u + 1013904223u) >> 16);
  })};
  CFAHolder cfa;
  QVCFAImageInfoSetImage(cfa.info, mosaic.image);
  QVCFAImageInfoSetPattern(cfa.info, 3);
  // With a quarter turn the target is 700 wide and 301 high, and its rows run along sensor
  // columns. Threads sharing out the work then have to read across the whole height of the mosaic.
  QVCFAImageInfoSetOrientation(cfa.info, 6);
  std::vector<uint16_t> one, eight;
  ASSERT_EQ(Demosaic(cfa.info, 700, 301, &one, 1), 0);
  ASSERT_EQ(Demosaic(cfa.info, 700, 301, &eight, 8), 0);
  EXPECT_TRUE(one == eight);
}

}  // namespace

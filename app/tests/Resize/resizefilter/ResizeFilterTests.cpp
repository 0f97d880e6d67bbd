// The resize filter: which engine runs for an algorithm at a scale, pass-through, the pixel
// formats the enlarger takes, an edge tile that reads mirrored pixels and writes only itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <vector>

#include "GDFilterCrop.h"
#include "GDFilterResize.h"
#include "QVImage.h"

namespace {

// A memory image of the depth and channels whose samples follow value(x, y, c) in 0 to 1.
template <class Value>
QVImageRef Image(int w, int h, int depth, int channels, QVColorSpaceType space, Value value) {
  // The reference starts null and is filled by the create call. The caller owns the returned image
  // and has to release it.
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, depth, channels, space, channels == 4 ? 1 : 0,
                                     kQVImageDataSourceMemory, &image),
            0);
  // The full-scale sample for the depth: a value of 0.5 becomes 128 in 8 bits and 32768 in 16 bits
  // after rounding.
  const double full = depth == 8 ? 255 : 65535;
  // Both buffers are filled whatever the depth, and the write below picks the one that fits.
  std::vector<uint16_t> wide(size_t(w) * h * channels);
  std::vector<uint8_t> narrow(wide.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        // Samples are interleaved: in an image 20 wide with 3 channels, channel 1 of pixel (2, 1)
        // is at (1 * 20 + 2) * 3 + 1 = 67.
        const size_t i = (size_t(y) * w + x) * channels + c;
        // The value has to stay within 0 to 1, because a larger one would wrap in the cast instead
        // of clipping.
        wide[i] = uint16_t(std::lround(value(x, y, c) * full));
        // Lossless at depth 8, where the sample is at most 255. At depth 16 this keeps just the
        // low byte, and the narrow buffer is not used.
        narrow[i] = uint8_t(wide[i]);
      }
  const void* pixels = depth == 8 ? static_cast<const void*>(narrow.data()) : wide.data();
  // The channel range is inclusive, and the last argument is the length of a row in bytes: 24
  // pixels of 3 channels at 16 bits give 24 * 3 * 16 / 8 = 144.
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, channels - 1, pixels, int64_t(w) * channels * depth / 8), 0);
  return image;
}

// Stays between 0.2 and 0.8, so no sample sits at black or white. The channel shifts the phase of
// the sine, which makes the channels differ from each other.
double Texture(int x, int y, int c) { return 0.5 + 0.3 * std::sin(x * 0.4 + c) * std::cos(y * 0.3); }

// For 16-bit images: the buffer and the row length both count two bytes a sample, and the depth is
// not checked here.
std::vector<uint16_t> Pixels16(QVImageRef image) {
  const _QVRect b = QVImageGetBounds(image);
  const int channels = QVImageGetNumPlanes(image);
  std::vector<uint16_t> out(size_t(b.width) * b.height * channels);
  EXPECT_EQ(QVImageRead(image, b, 0, channels - 1, out.data(), int64_t(b.width) * channels * 2), 0);
  return out;
}

// Algorithm 0 runs from a scale of 2.0 up, so 1.99 falls back to 1. 255 and 256 run at the
// enlarging scales listed and fall back at 1.0 and 0.9. The value 100 falls back even at 3.0. The
// thread figure follows the algorithm that really runs: 0 for algorithm 1, and 1 for the others.
TEST(ResizeFilter, TrueAlgorithm) {
  const struct {
    ResizeAlgorithm algorithm;
    double scale;
    ResizeAlgorithm expected;
    int threads;
  } cases[] = {{0, 1.99, 1, 0},    {0, 2.0, 0, 1},   {0, 0.5, 1, 0}, {255, 1.0, 1, 0}, {255, 1.01, 255, 1},
               {256, 3.0, 256, 1}, {256, 0.9, 1, 0}, {1, 4.0, 1, 0}, {1, 0.25, 1, 0},  {100, 3.0, 1, 0}};
  for (const auto& c : cases) {
    GDFilterResize filter;
    filter.settings.algorithm = c.algorithm;
    filter.scale = c.scale;
    EXPECT_EQ(filter.trueAlgorithm(), c.expected) << c.algorithm << " at " << c.scale;
    EXPECT_EQ(filter.maxCPUThreads(), c.threads) << c.algorithm << " at " << c.scale;
  }
  // A crop nobody has set counts as infinite: its rectangle runs from -500000 to 500000 across.
  // Both numbers are exact in a float, so plain equality holds.
  EXPECT_TRUE(GDFilterCrop().isInfinite());
  const _QVRectF infinite = GDFilterCrop().cropRect100();
  EXPECT_EQ(infinite.x, -500000.0f);
  EXPECT_EQ(infinite.width, 1000000.0f);
}

TEST(ResizeFilter, PointsAndRectanglesMapForwardByTheScaleAndBackAgain) {
  // 0.37 and 4/3 have no exact binary form, so the round trips below are compared with a
  // tolerance.
  const double scales[] = {2.0, 0.37, 1.0, 2.5, 4.0 / 3.0};
  const _QVPointF points[] = {{0, 0}, {0.5f, 0.5f}, {13.3f, 7.9f}, {5999.5f, 3999.5f}, {6000, 4000}, {-8, -8}};
  const _QVRectF rects[] = {{0, 0, 6000, 4000}, {512, 1024, 512, 512}, {10.25f, 3.5f, 1, 1}, {-8, -8, 528, 528}};
  for (const double s : scales) {
    GDFilterResize filter;
    filter.passThrough = false;
    filter.scale = s;
    for (const _QVPointF p : points) {
      const _QVPointF f = filter.mapPointForward(p);
      // The expected value is computed in double and narrowed once, then compared within a few
      // float steps.
      EXPECT_FLOAT_EQ(f.x, float(p.x * s)) << s;
      EXPECT_FLOAT_EQ(f.y, float(p.y * s)) << s;
      const _QVPointF b = filter.mapPointBackward(f);
      // Going forward and back may lose up to half an input pixel, also at the far corner (6000,
      // 4000).
      EXPECT_NEAR(b.x, p.x, 0.5) << s << " (" << p.x << ", " << p.y << ")";
      EXPECT_NEAR(b.y, p.y, 0.5) << s << " (" << p.x << ", " << p.y << ")";
      // The backward map is checked alone too, because a round trip would also pass if both
      // directions shared the same wrong factor. At 2.5, x = 6000 has to give 2400.
      EXPECT_FLOAT_EQ(filter.mapPointBackward(p).x, float(p.x / s)) << s;
    }
    // The array forms map each point as the single form does, in place.
    _QVPointF many[std::size(points)];
    // The array forms overwrite their argument, so they work on a copy and the points stay
    // available for comparison.
    std::copy(std::begin(points), std::end(points), many);
    EXPECT_EQ(filter.mapPointsForward(many, int(std::size(many))), 0);
    for (size_t i = 0; i < std::size(points); ++i) EXPECT_FLOAT_EQ(many[i].x, filter.mapPointForward(points[i]).x);
    // The array now holds the forward results, so mapping it back has to give the starting points
    // again.
    EXPECT_EQ(filter.mapPointsBackward(many, int(std::size(many))), 0);
    for (size_t i = 0; i < std::size(points); ++i) EXPECT_NEAR(many[i].y, points[i].y, 0.5);
    // The last rectangle is a 512 square with 8 pixels added on each side, so its origin is
    // negative: at scale 2 it becomes -16, -16 with a side of 1056.
    for (const _QVRectF r : rects) {
      const _QVRectF f = filter.mapRectForward(r);
      EXPECT_FLOAT_EQ(f.x, float(r.x * s)) << s;
      EXPECT_FLOAT_EQ(f.width, float(r.width * s)) << s;
      EXPECT_FLOAT_EQ(f.height, float(r.height * s)) << s;
      const _QVRectF b = filter.mapRectBackward(f);
      EXPECT_NEAR(b.x, r.x, 0.5) << s;
      EXPECT_NEAR(b.y, r.y, 0.5) << s;
      // The far edge is compared rather than the width, so errors in origin and size count
      // together.
      EXPECT_NEAR(b.x + b.width, r.x + r.width, 0.5) << s;
      EXPECT_NEAR(b.y + b.height, r.y + r.height, 0.5) << s;
      // The input region an output rectangle is made from is the rectangle mapped backward.
      const _QVRectF roi = filter.roiForRect(0, r);
      const _QVRectF back = filter.mapRectBackward(r);
      EXPECT_EQ(roi.x, back.x);
      EXPECT_EQ(roi.y, back.y);
      EXPECT_EQ(roi.width, back.width);
      EXPECT_EQ(roi.height, back.height);
    }
  }
  GDFilterResize filter;
  // The filter supplies no shader source, for either stage.
  EXPECT_TRUE(filter.vertexListing().isEmpty());
  EXPECT_TRUE(filter.fragmentListing().isEmpty());
}

TEST(ResizeFilter, PassThroughCallsNoEngine) {
  QVImageRef input = Image(20, 10, 16, 3, kQVColorSpaceRGB, Texture);
  GDFilterResize filter;
  filter.scale = 3.0;
  // The engine runs are compared with a starting sum, so the check does not depend on the counters
  // beginning at zero.
  const int before = filter.engineCounts().bicubic + filter.engineCounts().fractal + filter.engineCounts().ai;
  QVImageRef out = nullptr;
  ASSERT_EQ(filter.outputImage(input, &out, nullptr), 0);
  // The very same image comes back, not a copy, although the scale is 3: passThrough is left at
  // its default here.
  EXPECT_EQ(out, input);
  EXPECT_EQ(filter.engineCounts().bicubic + filter.engineCounts().fractal + filter.engineCounts().ai, before);
  // The output carries a reference of its own even when it is the input, hence two releases of one
  // image.
  QVImageRelease(out);
  QVImageRelease(input);
}

TEST(ResizeFilter, EnginesAndPixelFormats) {
  const struct {
    const char* what;
    int depth, channels;
    QVColorSpaceType space;
    ResizeAlgorithm algorithm;
    double scale;
    int expected;
  } cases[] = {
      {"16-bit RGB, enlarger", 16, 3, kQVColorSpaceRGB, 0, 2.5, 0},
      {"16-bit RGBA, enlarger", 16, 4, kQVColorSpaceRGB, 0, 2.0, 0},
      {"8-bit RGB, enlarger", 8, 3, kQVColorSpaceRGB, 0, 3.0, 0},
      {"grey, enlarger", 16, 1, kQVColorSpaceGray, 0, 2.0, 1004},
      {"CMYK, enlarger", 8, 4, kQVColorSpaceCMYK, 0, 2.0, 1004},
      {"16-bit RGB, Standard", 16, 3, kQVColorSpaceRGB, 255, 1.5, 0},
      {"16-bit RGB, bicubic", 16, 3, kQVColorSpaceRGB, 1, 1.5, 0},
      {"grey, bicubic", 16, 1, kQVColorSpaceGray, 1, 1.5, 0},
  };
  // Grey is refused by algorithm 0 with 1004 but accepted by algorithm 1, so the refusal belongs
  // to the enlarger and not to the format as such.
  for (const auto& c : cases) {
    QVImageRef input = Image(24, 16, c.depth, c.channels, c.space, Texture);
    GDFilterResize filter;
    filter.passThrough = false;
    filter.scale = c.scale;
    filter.settings = {c.algorithm, 3, 25, 0, 0};
    QVImageRef out = nullptr;
    EXPECT_EQ(filter.outputImage(input, &out, nullptr), c.expected) << c.what;
    // After a refusal the output is neither inspected nor released.
    if (c.expected == 0) {
      ASSERT_NE(out, nullptr) << c.what;
      // The output size is the scaled size rounded: 24 x 16 at 2.5 gives 60 x 40.
      EXPECT_EQ(QVImageGetWidth(out), std::lround(24 * c.scale)) << c.what;
      EXPECT_EQ(QVImageGetHeight(out), std::lround(16 * c.scale)) << c.what;
      QVImageRelease(out);
    }
    QVImageRelease(input);
  }
}

TEST(ResizeFilter, EdgeTileWritesOnlyItselfFromMirroredPixels) {
  QVImageRef input = Image(40, 30, 16, 3, kQVColorSpaceRGB, Texture);
  GDFilterResize filter;
  filter.passThrough = false;
  // 40 x 30 at 2.5 gives an output of 100 x 75, the size the tile destinations and loops below are
  // written for.
  filter.scale = 2.5;
  filter.settings = {0, 3, 25, 0, 0};
  QVImageRef whole = nullptr;
  ASSERT_EQ(filter.outputImage(input, &whole, nullptr), 0);
  // Each tile into a destination of marker pixels: the corners (margins mirrored on two sides),
  // a side and the middle (margins all inside the image).
  const _QVRect tiles[] = {{0, 0, 32, 32}, {68, 43, 32, 32}, {0, 50, 20, 25}, {40, 20, 24, 24}};
  const std::vector<uint16_t> a = Pixels16(whole);
  for (const _QVRect& corner : tiles) {
    // The destination has the size of the whole output, so a tile keeps its output coordinates.
    // The marker 1.0 is stored as 65535, well above the texture's peak of about 52428.
    QVImageRef tile = Image(100, 75, 16, 3, kQVColorSpaceRGB, [](int, int, int) { return 1.0; });
    ASSERT_EQ(filter.applyToCPUImage(input, tile, corner, nullptr), 0);
    const std::vector<uint16_t> b = Pixels16(tile);
    // The largest difference over the tile's samples. It has to stay below 8 % of full scale,
    // about 5243 of 65535.
    double worst = 0;
    for (int y = 0; y < 75; ++y)
      for (int x = 0; x < 100; ++x)
        for (int c = 0; c < 3; ++c) {
          // One index serves both buffers, because the whole render and the destination have equal
          // dimensions.
          const size_t i = (size_t(y) * 100 + x) * 3 + c;
          if (x >= corner.x && x < corner.x + corner.width && y >= corner.y && y < corner.y + corner.height)
            worst = std::max(worst, std::fabs(double(a[i]) - b[i]));
          else
            ASSERT_EQ(b[i], 65535) << "written outside the tile at " << x << "," << y;
        }
    // The tile's own pixels are those of the whole render, up to the tile's sub-pixel alignment.
    EXPECT_LT(worst, 65535 * 0.08) << "tile at " << corner.x << "," << corner.y;
    QVImageRelease(tile);
  }
  QVImageRelease(whole);
  QVImageRelease(input);
}

}  // namespace

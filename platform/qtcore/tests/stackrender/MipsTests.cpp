// The mip stack: levels of 2 x 2 means down to 256 pixels, the level a magnification is served
// from, levels built on demand, and a subclass's own level maker.
#include <vector>

#include "QVCoreImage.h"
#include "QVCoreStackMips.h"
#include "StackRenderTestSupport.h"

namespace {

// Returns a 16-bit RGB image that the caller must release. A sample is x * 40 + y * 7 + c * 1000,
// so columns, rows and channels all differ and a level that mixes them up shows. At the sizes used
// here the sum stays below 60000 (at most 55553 for 1200 x 800), so the ramp never wraps.
QVImageRef Ramp(int width, int height) {
  QVImageRef image = nullptr;
  EXPECT_EQ(
      QVImageCreateWithParams2({0, 0, width, height}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint16_t> row(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = uint16_t((x * 40 + y * 7 + c * 1000) % 60000);
    EXPECT_EQ(QVImageWrite2(image, {0, y, width, 1}, 0, -1, row.data(), 0, 0), 0);
  }
  return image;
}

TEST(Mips, LevelsAreHalvesDownTo256Pixels) {
  QVImageRef image = Ramp(1001, 600);
  QVCoreStackMips mips;
  ASSERT_EQ(mips.load(image), 0);
  // The widths fit 1001 / 2 = 500.5 rounded up to 501 and 1001 / 4 = 250.25 rounded to 250;
  // halving 501 and rounding up would give 251 instead. At 250 the side is within 256, so no
  // further level follows.
  ASSERT_EQ(mips.levelCount(), 3);  // 1001, 501, 250
  EXPECT_EQ(mips.baseImage()->width(), 1001);
  QVImageRef level1 = nullptr, level2 = nullptr;
  ASSERT_EQ(mips.levelImage(1, level1), 0);
  ASSERT_EQ(mips.levelImage(2, level2), 0);
  EXPECT_EQ(QVImageGetWidth(level1), 501);
  EXPECT_EQ(QVImageGetHeight(level1), 300);
  EXPECT_EQ(QVImageGetWidth(level2), 250);
  EXPECT_EQ(QVImageGetHeight(level2), 150);
  // Each pixel the mean of the 2 x 2 it covers; the last column of an odd side averages its two.
  uint16_t in[2][2][3], out[3];
  // Level 1's pixel (10, 5) covers columns 20 and 21 of rows 10 and 11. In the first channel these
  // hold 870, 910, 877 and 917: their sum 3574, plus 2, over 4 gives 894, the mean 893.5 rounded
  // up.
  for (int r = 0; r < 2; ++r) ASSERT_EQ(QVImageRead(image, {20, 10 + r, 2, 1}, 0, -1, in[r], 0), 0);
  ASSERT_EQ(QVImageRead(level1, {10, 5, 1, 1}, 0, -1, out, 0), 0);
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(out[c], uint16_t((double(in[0][0][c]) + in[0][1][c] + in[1][0][c] + in[1][1][c] + 2) / 4));
  // Column 1000 has no right-hand neighbour, so its two samples count twice each: 40070 and 40077
  // in the first channel give (80140 + 80154 + 2) / 4 = 40074.
  ASSERT_EQ(QVImageRead(image, {1000, 10, 1, 1}, 0, -1, in[0][0], 0), 0);
  ASSERT_EQ(QVImageRead(image, {1000, 11, 1, 1}, 0, -1, in[1][0], 0), 0);
  ASSERT_EQ(QVImageRead(level1, {500, 5, 1, 1}, 0, -1, out, 0), 0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(out[c], uint16_t((2.0 * in[0][0][c] + 2.0 * in[1][0][c] + 2) / 4));
  QVImageRelease(level1);
  QVImageRelease(level2);
  QVImageRelease(image);
}

// A 2 x 2 block's mean rounds half up at either depth, up to the largest samples (a sum that
// would overflow the samples' own type), alike for rows in memory and for tiles.
TEST(Mips, ABlocksMeanRoundsHalfUpAtEitherDepth) {
  // The expected mean is (a + b + c + d + 2) / 4 without its fraction: 0, 0, 0, 1 gives 3 / 4 = 0,
  // while 0, 0, 1, 1 gives 4 / 4 = 1. Four samples of 65535 add up to 262140, too much for 16
  // bits.
  const struct {
    int depth;
    uint32_t a, b, c, d, mean;
  } cases[] = {{8, 0, 0, 0, 1, 0},
               {8, 0, 0, 1, 1, 1},
               {8, 255, 255, 255, 255, 255},
               {8, 255, 254, 254, 254, 254},
               {8, 255, 255, 254, 254, 255},
               {16, 65535, 65535, 65535, 65535, 65535},
               {16, 65535, 65534, 65534, 65534, 65534},
               {16, 1, 2, 3, 4, 3}};
  for (const QVImageDataSourceType source : {kQVImageDataSourceMemory, kQVImageDataSourceTiled})
    for (const auto& c : cases) {
      QVImageRef image = nullptr;
      // 600 columns exceed the 256 limit, so a level 1 exists even though the image is only two
      // rows high.
      ASSERT_EQ(QVImageCreateWithParams2({0, 0, 600, 2}, c.depth, 1, kQVColorSpaceGray, 0, source, &image), 0);
      std::vector<uint16_t> wide(1200);
      // The same block repeats along both rows, the second starting at index 600, so whichever
      // level pixel is read must hold the same mean.
      for (int x = 0; x < 600; x += 2) {
        wide[size_t(x)] = uint16_t(c.a);
        wide[size_t(x) + 1] = uint16_t(c.b);
        wide[size_t(x) + 600] = uint16_t(c.c);
        wide[size_t(x) + 601] = uint16_t(c.d);
      }
      std::vector<uint8_t> narrow(wide.begin(), wide.end());
      const void* rows = c.depth == 8 ? static_cast<const void*>(narrow.data()) : wide.data();
      ASSERT_EQ(QVImageWrite2(image, {0, 0, 600, 2}, 0, -1, rows, 0, 0), 0);
      QVCoreStackMips mips;
      ASSERT_EQ(mips.load(image), 0);
      QVImageRef level = nullptr;
      ASSERT_EQ(mips.levelImage(1, level), 0);
      uint16_t out = 0;
      ASSERT_EQ(QVImageRead(level, {7, 0, 1, 1}, 0, -1, &out, 0), 0);
      // At 8 bits the read fills only one byte of out, so the other is masked away.
      EXPECT_EQ(c.depth == 8 ? uint32_t(out & 0xff) : uint32_t(out), c.mean)
          << "source " << source << ", depth " << c.depth << ": " << c.a << " " << c.b << " " << c.c << " " << c.d;
      QVImageRelease(level);
      QVImageRelease(image);
    }
}

TEST(Mips, AMagnificationGetsTheSmallestLevelAtLeastItsSize) {
  QVImageRef image = Ramp(1000, 600);
  QVCoreStackMips mips;
  ASSERT_EQ(mips.load(image), 0);
  const struct {
    float mag;
    int width;
  } cases[] = {{2.0f, 1000}, {1.0f, 1000}, {0.51f, 1000}, {0.5f, 500}, {0.3f, 500}, {0.25f, 250}, {0.01f, 250}};
  // At 0.51 the view needs 510 pixels, more than the 500 of level 1, so the base serves; at 0.3 it
  // needs 300 and level 1 is enough. Beyond either end the base or the smallest level is given.
  for (const auto& c : cases) {
    QVCoreImage* level = nullptr;
    // Starts as true so that the check below proves the call wrote false.
    bool built = true;
    ASSERT_EQ(mips.imageForMag(QStringLiteral("view"), c.mag, level, built), 0);
    EXPECT_EQ(level->width(), c.width) << c.mag;
    EXPECT_EQ(level->name(), QStringLiteral("static_image"));
    EXPECT_FALSE(built);  // load built every level
    level->Release();
  }
  QVCoreImage* none = nullptr;
  bool built = false;
  // A magnification of zero is refused with an error of its own, distinct from the one an emptied
  // stack gives; neither call may leave an image behind.
  EXPECT_EQ(mips.imageForMag(QString(), 0.0f, none, built), 1005);
  mips.clear();
  EXPECT_EQ(mips.imageForMag(QString(), 0.5f, none, built), 1026);
  EXPECT_EQ(none, nullptr);
  QVImageRelease(image);
}

// Records the levels it is asked for, in order.
class RecordingMips : public QVCoreStackMips {
 public:
  std::vector<int32_t> asked;
  // Notes the level, then lets the base class build it, so the results stay those of the plain
  // stack.
  int createNewEntry(QVImageRef previous, int32_t level, QVImageRef& outLevel) override {
    asked.push_back(level);
    return QVCoreStackMips::createNewEntry(previous, level, outLevel);
  }
};

TEST(Mips, LazyLevelsAreBuiltOnFirstNeedThroughTheSubclass) {
  QVImageRef image = Ramp(1200, 800);
  RecordingMips mips;
  mips.useGPU = true;  // kept, and changes nothing
  ASSERT_EQ(mips.loadLazily(image), 0);
  EXPECT_TRUE(mips.asked.empty());
  QVCoreImage* level = nullptr;
  bool built = false;
  // 0.4 of 1200 is 480 pixels, which level 1 at 600 covers, so only that level is built.
  ASSERT_EQ(mips.imageForMag(QString(), 0.4f, level, built), 0);
  EXPECT_TRUE(built);
  EXPECT_EQ(level->width(), 600);
  EXPECT_FLOAT_EQ(level->scale(), 0.5f);
  level->Release();
  // 240 pixels fit within level 2 at 300, the next one down.
  ASSERT_EQ(mips.imageForMag(QString(), 0.2f, level, built), 0);
  EXPECT_TRUE(built);
  EXPECT_EQ(level->width(), 300);
  level->Release();
  ASSERT_EQ(mips.imageForMag(QString(), 0.4f, level, built), 0);
  EXPECT_FALSE(built);
  level->Release();
  // The third request was served from the kept level 1: a rebuild would have added another entry
  // here.
  EXPECT_EQ(mips.asked, (std::vector<int32_t>{1, 2}));
  QVImageRelease(image);
}

}  // namespace

// The scaler's tile classes: a scene's scaled pixels, tiles made, filled and copied from other
// tiles and planes, blits copied or resampled with each mirror, and a region's source piece read
// with them, mirrored beyond the image's edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "QVImage.h"
#include "STEnlarger.h"
#include "STRegion.h"
#include "YBBlitter.h"
#include "YBImageTile.h"
#include "YBScene.h"

namespace {

TEST(Tiles, AScenesPixelsAreItsCoordinatesTimesTheScaleRoundedHalfAwayFromZero) {
  EXPECT_EQ(YBScene().pixelRect().width, 0);
  const struct {
    YBScene scene;
    _QVRect pixels;
  } cases[] = {{{1, 1, 0, 0, 10, 5}, {0, 0, 10, 5}},
               {{2.5, 2.5, 1, 1, 3, 2}, {3, 3, 7, 5}},     // 2.5 -> 3, 10 -> 10, 7.5 -> 8
               {{0.5, 0.5, -3, 0, 5, 3}, {-2, 0, 3, 2}}};  // -1.5 -> -2, 1 -> 1, 1.5 -> 2
  for (const auto& c : cases) {
    const _QVRect r = c.scene.pixelRect();
    EXPECT_EQ(r.x, c.pixels.x);
    EXPECT_EQ(r.y, c.pixels.y);
    EXPECT_EQ(r.width, c.pixels.width);
    EXPECT_EQ(r.height, c.pixels.height);
  }
}

TEST(Tiles, ATileHoldsItsScenesPixelsAndCopiesFromTilesAndPlanes) {
  YBImageTile bad;
  EXPECT_EQ(bad.init({}, 0, 1, false), 1005);
  EXPECT_EQ(bad.init({}, 3, 4, false), 1005);
  EXPECT_EQ(bad.init({}, 1, 1, true), 1005);
  EXPECT_EQ(bad.init({1, 1, 0, 0, 0, 4}, 3, 1, false), 0);
  EXPECT_EQ(bad.realloc(), 1005);  // an empty scene
  EXPECT_EQ(bad.bits(), nullptr);
  YBImageTile huge;
  ASSERT_EQ(huge.init({1, 1, 0, 0, 100000, 100000}, 4, 2, true), 0);
  EXPECT_EQ(huge.realloc(), 1002);

  // A 16-bit RGB tile of 8 x 4 whose pixels count up, and a tile over its right half and beyond.
  YBImageTile whole;
  ASSERT_EQ(whole.init({1, 1, 0, 0, 8, 4}, 3, 2, false), 0);
  ASSERT_EQ(whole.realloc(), 0);
  EXPECT_EQ(whole.rowBytes(), 48);
  EXPECT_EQ(whole.pixelBytes(), 6);
  auto* samples = reinterpret_cast<uint16_t*>(whole.bits());
  for (int i = 0; i < 8 * 4 * 3; ++i) samples[i] = uint16_t(i * 100);
  YBImageTile part;
  ASSERT_EQ(part.init({1, 1, 4, 2, 6, 2}, 3, 2, false), 0);
  ASSERT_EQ(part.realloc(), 0);
  part.fill(0xFF);
  ASSERT_EQ(part.subTileFromTile(whole), 0);
  const auto* got = reinterpret_cast<const uint16_t*>(part.bits());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x)
      for (int p = 0; p < 3; ++p) {
        const uint16_t value = got[(y * 6 + x) * 3 + p];
        if (x < 4)
          EXPECT_EQ(value, samples[((y + 2) * 8 + x + 4) * 3 + p]) << x << "," << y;
        else
          EXPECT_EQ(value, 0xFFFF) << "outside the source stays";
      }
  YBImageTile other;
  ASSERT_EQ(other.init({2, 2, 0, 0, 4, 2}, 3, 2, false), 0);
  ASSERT_EQ(other.realloc(), 0);
  EXPECT_EQ(other.subTileFromTile(whole), 1005);  // another scale

  std::unique_ptr<YBImageTile> green(whole.subTileFromPlane(1));
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->planes(), 1);
  EXPECT_EQ(reinterpret_cast<const uint16_t*>(green->bits())[5], samples[5 * 3 + 1]);
  EXPECT_EQ(whole.subTileFromPlane(3), nullptr);

  // A buffer set from outside is the tile's.
  std::vector<uint8_t> mine(size_t(whole.rowBytes()) * 4, 7);
  whole.setBits(mine.data());
  EXPECT_EQ(whole.bits(), mine.data());
}

TEST(Tiles, BlitsCopyOrResampleWithEachMirror) {
  // A 3 x 2 grey picture: 10 20 30 / 40 50 60.
  const uint8_t source[] = {10, 20, 30, 40, 50, 60};
  const struct {
    int mirror;
    uint8_t expected[6];
  } copies[] = {{0, {10, 20, 30, 40, 50, 60}},
                {1, {30, 20, 10, 60, 50, 40}},
                {2, {40, 50, 60, 10, 20, 30}},
                {3, {60, 50, 40, 30, 20, 10}}};
  for (const auto& c : copies) {
    uint8_t out[6] = {};
    ASSERT_EQ(YBBlitter::blit(out, {0, 0, 3, 2}, 3, source, {0, 0, 3, 2}, 3, 1, 1, kBlitModeCopy, c.mirror), 0);
    EXPECT_EQ(std::memcmp(out, c.expected, 6), 0) << c.mirror;
  }
  // Into a rectangle of a larger buffer: only it is written.
  uint8_t wide[5 * 3];
  std::memset(wide, 1, sizeof wide);
  ASSERT_EQ(YBBlitter::blit(wide, {1, 1, 3, 2}, 5, source, {0, 0, 3, 2}, 3, 1, 1, kBlitModeCopy, 0), 0);
  EXPECT_EQ(wide[0], 1);
  EXPECT_EQ(wide[6], 10);
  EXPECT_EQ(wide[13], 60);
  EXPECT_EQ(wide[14], 1);
  EXPECT_EQ(wide[9], 1);

  // Resampled: a 16-bit two-plane ramp doubled keeps its ends and stays monotonic.
  const uint16_t ramp[] = {0, 1000, 30000, 1000, 60000, 1000};  // 3 x 1, planes (ramp, flat)
  std::vector<uint16_t> big(6 * 2 * 2);
  ASSERT_EQ(YBBlitter::blit(reinterpret_cast<uint8_t*>(big.data()), {0, 0, 6, 2}, 24,
                            reinterpret_cast<const uint8_t*>(ramp), {0, 0, 3, 1}, 12, 2, 2, kBlitModeResample, 0),
            0);
  EXPECT_EQ(big[0], 0);
  EXPECT_EQ(big[5 * 2], 60000);
  for (int x = 1; x < 6; ++x) EXPECT_GE(big[x * 2], big[(x - 1) * 2]);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(big[i * 2 + 1], 1000);
  EXPECT_EQ(big[12], big[0]);  // the second row as the first

  const struct {
    const char* what;
    _QVRect destination, source;
    int rowBytes, planeBytes, planes, mirror;
    BlitMode mode;
  } refusals[] = {{"two sizes copied", {0, 0, 2, 2}, {0, 0, 3, 2}, 3, 1, 1, 0, kBlitModeCopy},
                  {"rows too short", {0, 0, 3, 2}, {0, 0, 3, 2}, 2, 1, 1, 0, kBlitModeCopy},
                  {"empty", {0, 0, 0, 2}, {0, 0, 3, 2}, 3, 1, 1, 0, kBlitModeResample},
                  {"plane bytes", {0, 0, 3, 2}, {0, 0, 3, 2}, 12, 4, 1, 0, kBlitModeCopy},
                  {"mirror code", {0, 0, 3, 2}, {0, 0, 3, 2}, 3, 1, 1, 4, kBlitModeCopy}};
  uint8_t out[64] = {};
  for (const auto& r : refusals)
    EXPECT_EQ(YBBlitter::blit(out, r.destination, r.rowBytes, source, r.source, r.rowBytes, r.planeBytes, r.planes,
                              r.mode, r.mirror),
              1005)
        << r.what;
  EXPECT_EQ(YBBlitter::blit(nullptr, {0, 0, 3, 2}, 3, source, {0, 0, 3, 2}, 3, 1, 1, kBlitModeCopy, 0), 1005);
}

// A region's source piece: what lies inside the image read from it, the rest as the enlarger's
// mirrored extension gives it, however many image widths beyond the edge (tiny images).
TEST(Tiles, ARegionsPieceIsTheImageMirroredBeyondItsEdges) {
  const auto value = [](int x, int y, int c) { return uint16_t(x * 7 + y * 131 + c * 1000); };
  const struct {
    int w, h;
    _QVRect rect;
  } cases[] = {{7, 5, {1, 1, 3, 2}},       {7, 5, {-3, -2, 6, 5}},  {7, 5, {4, 3, 8, 6}},
               {7, 5, {-20, -12, 47, 29}}, {1, 1, {-2, -2, 5, 5}},  {2, 3, {-9, -1, 12, 12}}};
  for (const auto& c : cases) {
    QVImageRef image = nullptr;
    ASSERT_EQ(QVImageCreateWithParams2({0, 0, c.w, c.h}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image),
              0);
    std::vector<uint16_t> pixels(size_t(c.w) * c.h * 3);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        for (int p = 0; p < 3; ++p) pixels[(size_t(y) * c.w + x) * 3 + p] = value(x, y, p);
    ASSERT_EQ(QVImageWrite(image, {0, 0, c.w, c.h}, 0, 2, pixels.data(), int64_t(c.w) * 6), 0);
    YBImageTile piece;
    ASSERT_EQ(STRegion::readMirrored(image, c.rect, piece), 0) << c.w << "x" << c.h << " at " << c.rect.x;
    EXPECT_EQ(piece.pixelRect().x, c.rect.x);
    EXPECT_EQ(piece.pixelRect().width, c.rect.width);
    int wrong = 0;
    for (int y = 0; y < c.rect.height; ++y)
      for (int x = 0; x < c.rect.width; ++x)
        for (int p = 0; p < 3; ++p) {
          uint16_t got = 0;
          std::memcpy(&got, piece.bits() + size_t(y) * piece.rowBytes() + (size_t(x) * 3 + p) * 2, 2);
          const uint16_t want =
              value(STEnlarger::mirror(c.rect.x + x, c.w), STEnlarger::mirror(c.rect.y + y, c.h), p);
          wrong += got != want;
        }
    EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << " at " << c.rect.x << "," << c.rect.y;
    QVImageRelease(image);
  }
  // Nothing of the image under the rectangle, or no rectangle.
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 4, 4}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  YBImageTile piece;
  EXPECT_EQ(STRegion::readMirrored(image, {10, 0, 3, 3}, piece), 1005);
  EXPECT_EQ(STRegion::readMirrored(image, {0, 0, 0, 3}, piece), 1005);
  EXPECT_EQ(STRegion::readMirrored(nullptr, {0, 0, 3, 3}, piece), 1005);
  QVImageRelease(image);
}

}  // namespace

// The read-write image accessor: in-place pointers, edge repetition and fill pixels around
// the image, row defaults, write-back, and failures passed up as thrown codes.
#include <cstring>

#include "../images/ImageTestSupport.h"
#include "CImageRec.h"
#include "QVImageAccess.h"

namespace {

using Pixel = std::array<uint8_t, 4>;

// A 4 x 3 RGBA image with transparency; pixel (x, y) = (10 y + x, 100 + x, 200 - y, 50 + x).
Image MakeRGBA(QVImageDataSourceType kind) {
  std::vector<uint8_t> s;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      s.insert(s.end(), {uint8_t(10 * y + x), uint8_t(100 + x), uint8_t(200 - y), uint8_t(50 + x)});
  return ImageWith<uint8_t>({0, 0, 4, 3}, 4, s, kind, 1);
}

Pixel At(const void* pixels, int32_t rowBytes, int x, int y) {
  Pixel p;
  std::memcpy(p.data(), static_cast<const uint8_t*>(pixels) + y * rowBytes + x * 4, 4);
  return p;
}

Pixel Image4(int x, int y, bool alpha = true) {
  return {uint8_t(10 * y + x), uint8_t(100 + x), uint8_t(200 - y), uint8_t(alpha ? 50 + x : 0)};
}

class Access : public ::testing::TestWithParam<QVImageDataSourceType> {};

TEST_P(Access, LeftOfTheImageRepeatsTheEdgeColourWithoutAlpha) {
  Image image = MakeRGBA(GetParam());
  QVImageAccess access(image, nullptr, false);
  int32_t rowBytes = 0;
  const void* p = access.ReadRect({-2, 0, 4, 1}, &rowBytes);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(At(p, rowBytes, 0, 0), Image4(0, 0, false));
  EXPECT_EQ(At(p, rowBytes, 1, 0), Image4(0, 0, false));
  EXPECT_EQ(At(p, rowBytes, 2, 0), Image4(0, 0));
  EXPECT_EQ(At(p, rowBytes, 3, 0), Image4(1, 0));
  // Copying all channels keeps the alpha.
  QVImageAccess whole(image, nullptr, true);
  p = whole.ReadRect({-2, 0, 4, 1}, &rowBytes);
  EXPECT_EQ(At(p, rowBytes, 0, 0), Image4(0, 0));
}

TEST_P(Access, AFillPixelFillsTheOutside) {
  Image image = MakeRGBA(GetParam());
  const Pixel fill = {1, 2, 3, 4};
  QVImageAccess access(image, fill.data(), false);
  int32_t rowBytes = 0;
  const void* p = access.ReadRect({-2, 0, 4, 1}, &rowBytes);
  EXPECT_EQ(At(p, rowBytes, 0, 0), fill);
  EXPECT_EQ(At(p, rowBytes, 1, 0), fill);
  EXPECT_EQ(At(p, rowBytes, 2, 0), Image4(0, 0));
  p = access.ReadRect({10, 10, 2, 2}, &rowBytes);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(At(p, rowBytes, x, y), fill);
}

// Rectangles beyond one edge or a corner repeat the nearest edge pixels, colour only.
TEST_P(Access, OutsideRectanglesRepeatTheNearestEdge) {
  Image image = MakeRGBA(GetParam());
  QVImageAccess access(image, nullptr, false);
  struct Case {
    _QVRect rect;
    int sx, sy;  // the image pixel every buffer pixel shows, -1: the buffer column's own
  };
  const Case cases[] = {
      {{0, 5, 4, 3}, -1, 2},   // wholly below: the last row
      {{0, -6, 4, 2}, -1, 0},  // wholly above: the first row
      {{7, 1, 2, 1}, 3, 1},    // wholly right: the last column
      {{-9, 2, 3, 1}, 0, 2},   // wholly left: the first column
      {{6, 6, 2, 2}, 3, 2},    // beyond the bottom-right corner
  };
  for (const Case& c : cases) {
    int32_t rowBytes = 0;
    const void* p = access.ReadRect(c.rect, &rowBytes);
    for (int y = 0; y < c.rect.height; ++y)
      for (int x = 0; x < c.rect.width; ++x)
        EXPECT_EQ(At(p, rowBytes, x, y), Image4(c.sx < 0 ? x : c.sx, c.sy, false))
            << c.rect.x << "," << c.rect.y << " at " << x << "," << y;
  }
  // Around the whole image: inside pixels whole, the ring colour only.
  int32_t rowBytes = 0;
  const void* p = access.ReadRect({-1, -1, 6, 5}, &rowBytes);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const int ix = std::clamp(x - 1, 0, 3), iy = std::clamp(y - 1, 0, 2);
      const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 3;
      EXPECT_EQ(At(p, rowBytes, x, y), Image4(ix, iy, inside)) << x << "," << y;
    }
}

TEST_P(Access, RowDefaultsCoverTheWholeRow) {
  Image image = MakeRGBA(GetParam());
  QVImageAccess access(image, nullptr, false);
  const QVImageAccess::VRect r = access.RowToRect(1, QVImageAccess::kImageLeft, -1);
  EXPECT_TRUE(r == QVImageAccess::VRect(1, 0, 2, 4));
  const void* p = access.ReadRow(1, QVImageAccess::kImageLeft, -1);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(At(p, 16, x, 0), Image4(x, 1));
}

TEST_P(Access, ChangedBuffersAreWrittenBackInsideTheImageOnly) {
  Image image = MakeRGBA(GetParam());
  {
    QVImageAccess access(image, nullptr, false);
    int32_t rowBytes = 0;
    auto* p = static_cast<uint8_t*>(access.ReadWriteRect({1, 1, 2, 1}, &rowBytes));
    p[0] = 77;
    p[4] = 78;
    auto* w = static_cast<uint8_t*>(access.WriteRect({2, 2, 4, 1}, &rowBytes));  // flushes the first
    std::memset(w, 9, 16);
    access.WriteRow(0, 3, 1);  // flushes the second, only its inside half
    std::memset(access.WriteRow(0, 3, 1), 5, 4);
  }  // the destructor writes the last one
  const std::vector<uint8_t> all = ReadAll<uint8_t>(image);
  EXPECT_EQ(all[(1 * 4 + 1) * 4], 77);
  EXPECT_EQ(all[(1 * 4 + 2) * 4], 78);
  EXPECT_EQ(all[(2 * 4 + 1) * 4], 21);  // left of the written span
  for (int x = 2; x < 4; ++x) EXPECT_EQ(all[(2 * 4 + x) * 4 + 3], 9);
  EXPECT_EQ(all[(0 * 4 + 3) * 4], 5);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndPaged, Access, ::testing::Values(1, 2));

TEST(AccessMemory, InsideRectanglesComeStraightFromImageMemory) {
  Image image = MakeRGBA(1);
  auto* memory = static_cast<uint8_t*>(QVImageLockBuffer(image));
  QVImageUnlockBuffer(image);
  QVImageAccess access(image, nullptr, false);
  int32_t rowBytes = 0;
  EXPECT_EQ(access.ReadRect({1, 2, 2, 1}, &rowBytes), memory + 2 * 16 + 4);
  EXPECT_EQ(rowBytes, 16);
  access.SetOneRow(true);
  EXPECT_NE(access.ReadRect({0, 0, 2, 2}, &rowBytes), memory);
  QVImageAccess copy(access);
  EXPECT_EQ(copy.ReadRect({0, 0, 1, 1}, &rowBytes), memory);
}

TEST(AccessVRect, DivisionKeepsTheAreaCovered) {
  using V = QVImageAccess::VRect;
  struct Case {
    V in;
    int32_t k;
    V out;
  };
  const Case cases[] = {{V(-3, -3, 5, 5), 2, V(-2, -2, 3, 3)},
                        {V(0, 1, 4, 7), 4, V(0, 0, 1, 2)},
                        {V(-8, -9, -4, -1), 4, V(-2, -3, -1, 0)}};
  for (const Case& c : cases) EXPECT_TRUE(c.in / c.k == c.out);
  EXPECT_TRUE(V(1, 2, 3, 4) * 2 == V(2, 4, 6, 8));
  EXPECT_TRUE(V(0, 0, 2, 2).Intersect(V(5, 5, 6, 6)) == V(5, 5, 5, 5));
  EXPECT_TRUE(V(0, 0, 2, 2).Union(V(5, 5, 6, 6)) == V(0, 0, 6, 6));
}

// A memory image whose buffer was never made: every read of it fails with 1002.
Image WithoutStorage() {
  Image image(QVImageCreate());
  EXPECT_EQ(ImageOf(image)->Initialize({0, 0, 4, 4}, 8, 4, 2, 1, 1, false), 0);
  return image;
}

TEST(AccessFailures, FailedReadsAndWritesAreThrown) {
  Image image = WithoutStorage();
  QVImageAccess access(image, nullptr, false);
  int32_t rowBytes = 0;
  try {
    access.ReadRect({-1, 0, 2, 2}, &rowBytes);
    ADD_FAILURE() << "no failure";
  } catch (int code) {
    EXPECT_EQ(code, 1002);
  }
  access.WriteRect({0, 0, 2, 2}, &rowBytes);
  try {
    access.Flush();
    ADD_FAILURE() << "no failure";
  } catch (int code) {
    EXPECT_EQ(code, 1002);
  }
  EXPECT_EQ(access.GetState(), 1);  // the accessor stays usable
}

}  // namespace

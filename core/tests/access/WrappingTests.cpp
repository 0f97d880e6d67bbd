// The mirroring reader: reflections at each edge, margins wider than the image (1 x 1 and
// 2 x 2 images under large windows), rows read from paged images, failures thrown.
#include <cstring>

#include "../images/ImageTestSupport.h"
#include "CImageRec.h"
#include "QVImageAccess.h"

namespace {

// Checks that a rectangle reaching past an image's edges is filled by reflection. Read fetches a
// rectangle and packs it into a vector, stepping by the stride that ReadRect reports and copying
// width bytes a row, so it suits one-byte pixels only. Mirror's index arithmetic is pinned by
// itself first; the later tests then expect the same reflection from whole rectangles, over images
// and over caller memory.
std::vector<uint8_t> Read(QVImageAccessWrapping& access, _QVRect rect) {
  int32_t rowBytes = 0;
  const auto* p = static_cast<const uint8_t*>(access.ReadRect(rect, &rowBytes));
  std::vector<uint8_t> out;
  for (int y = 0; y < rect.height; ++y) out.insert(out.end(), p + y * rowBytes, p + y * rowBytes + rect.width);
  return out;
}

TEST(Mirror, IndexesReflectAsOftenAsNeeded) {
  struct Case {
    int64_t i;
    int32_t n;
    int32_t expected;
  };
  // The edge sample is not repeated, so indexes recur every 2 * (n - 1): for n = 4 the period is
  // 6, and 9 lands on 3 while -4 lands on 2. With n = 1 that period would be 0, and the answer
  // must be 0 for any index.
  const Case cases[] = {{-1, 4, 1}, {-2, 4, 2}, {4, 4, 2}, {5, 4, 1},  {-3, 4, 3}, {-4, 4, 2}, {9, 4, 3},
                        {-7, 2, 1}, {2, 2, 0},  {3, 2, 1}, {-5, 1, 0}, {7, 1, 0},  {0, 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(QVImageAccessWrapping::Mirror(c.i, c.n), c.expected) << c.i << " " << c.n;
}

class Wrapping : public ::testing::TestWithParam<QVImageDataSourceType> {};

TEST_P(Wrapping, RowsMirrorAboutTheirEnds) {
  Image image = ImageWith<uint8_t>({0, 0, 4, 1}, 1, {'A', 'B', 'C', 'D'}, GetParam());
  QVImageAccessWrapping access(image);
  EXPECT_EQ(Read(access, {-2, 0, 5, 1}), std::vector<uint8_t>({'C', 'B', 'A', 'B', 'C'}));
  EXPECT_EQ(Read(access, {2, 0, 4, 1}), std::vector<uint8_t>({'C', 'D', 'C', 'B'}));
  // Further out than one reflection: -7, -6 and -5 fold to 1, 0 and 1.
  EXPECT_EQ(Read(access, {-7, 0, 3, 1}), std::vector<uint8_t>({'B', 'A', 'B'}));
}

TEST_P(Wrapping, RowsAboveAndBelowMirrorTheirNeighbours) {
  std::vector<uint8_t> column(6);
  for (int i = 0; i < 6; ++i) column[i] = uint8_t(i);
  // The image starts at row 10, so reflection must be about its own bounds and not about zero.
  Image image = ImageWith<uint8_t>({3, 10, 1, 6}, 1, column, GetParam());
  QVImageAccessWrapping access(image);
  EXPECT_EQ(Read(access, {3, 8, 1, 2}), std::vector<uint8_t>({2, 1}));  // rows 8, 9 read 12, 11
  EXPECT_EQ(Read(access, {3, 15, 1, 3}), std::vector<uint8_t>({5, 4, 3}));
}

// Neighbourhoods much larger than the image never leave it.
TEST_P(Wrapping, TinyImagesUnderLargeWindows) {
  Image one = ImageWith<uint8_t>({0, 0, 1, 1}, 1, {42}, GetParam());
  QVImageAccessWrapping a(one);
  EXPECT_EQ(Read(a, {-1, -1, 3, 3}), std::vector<uint8_t>(9, 42));
  EXPECT_EQ(Read(a, {-20, -20, 41, 41}), std::vector<uint8_t>(41 * 41, 42));
  Image two = ImageWith<uint8_t>({0, 0, 2, 2}, 1, {1, 2, 3, 4}, GetParam());
  QVImageAccessWrapping b(two);
  const std::vector<uint8_t> got = Read(b, {-3, -3, 8, 8});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int sx = QVImageAccessWrapping::Mirror(x - 3, 2), sy = QVImageAccessWrapping::Mirror(y - 3, 2);
      // Pixel (sx, sy) holds 1 + sx + 2 * sy; the corner (-3, -3) folds to (1, 1) and reads 4.
      EXPECT_EQ(got[y * 8 + x], 1 + sx + 2 * sy) << x << "," << y;
    }
  EXPECT_EQ(Read(b, {0, 0, 2, 2}), std::vector<uint8_t>({1, 2, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(MemoryAndPaged, Wrapping, ::testing::Values(1, 2));

TEST(WrappingRaw, CallerMemoryLaidOutLikeAnImage) {
  uint8_t pixels[2 * 3] = {1, 2, 3, 4, 5, 6};  // 3 wide, row bytes 3
  QVImageAccessWrapping access({10, 20, 3, 2}, 3, 1, pixels);
  EXPECT_EQ(Read(access, {9, 21, 5, 1}), std::vector<uint8_t>({5, 4, 5, 6, 5}));
  int32_t rowBytes = 0;
  // A rectangle wholly inside comes back as a pointer into the caller's pixels, with their stride
  // of 3 and not the rectangle's width of 2.
  EXPECT_EQ(access.ReadRect({11, 20, 2, 2}, &rowBytes), pixels + 1);
  EXPECT_EQ(rowBytes, 3);
}

TEST(WrappingFailures, AFailedReadIsThrownNotLeftInTheBuffer) {
  Image image(QVImageCreate());
  ASSERT_EQ(ImageOf(image)->Initialize({0, 0, 4, 4}, 8, 1, 1, 0, 1, false), 0);
  QVImageAccessWrapping access(image);
  // One rectangle lies inside the image and one crosses its edge, so both kinds of read must
  // throw.
  for (const _QVRect r : {_QVRect{0, 0, 2, 2}, _QVRect{-1, -1, 3, 3}}) {
    try {
      int32_t rowBytes = 0;
      access.ReadRect(r, &rowBytes);
      ADD_FAILURE() << "no failure";
    } catch (int code) {
      EXPECT_EQ(code, 1002);
    }
  }
}

}  // namespace

// The AI resize engine: its two methods, the output tiles of a rectangle, a blit by each method
// ("Standard" smooths, "Faithful" keeps the detail), and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "QVResizeAIBlitter.h"

namespace {

QVImageRef Image(int w, int h, int channels, QVColorSpaceType space) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 8, channels, space, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint8_t> p(size_t(w) * h * channels);
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t(i % 7 == 0 ? 230 : 40);
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, channels - 1, p.data(), int64_t(w) * channels), 0);
  return image;
}

// The sum of absolute differences between horizontal neighbours: how much detail is left.
double Detail(QVImageRef image) {
  const _QVRect b = QVImageGetBounds(image);
  std::vector<uint8_t> p(size_t(b.width) * b.height * 3);
  EXPECT_EQ(QVImageRead(image, b, 0, 2, p.data(), int64_t(b.width) * 3), 0);
  double sum = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 1; x < b.width; ++x)
      sum += std::abs(int(p[(size_t(y) * b.width + x) * 3]) - int(p[(size_t(y) * b.width + x - 1) * 3]));
  return sum;
}

TEST(AIResize, MethodsAndTiles) {
  const std::vector<QVResizeAIBlitter::Method>& methods = QVResizeAIBlitter::methods();
  ASSERT_EQ(methods.size(), 2u);
  EXPECT_EQ(methods[0].method, QVResizeAIBlitter::kStandard);
  EXPECT_STREQ(methods[1].name, "Faithful");
  EXPECT_EQ(sizeof(QVResizeAIBlitter::Method), 32u);
  // 1000 x 600 at 1.5 is 1500 x 900: a region of 600 x 600 from (400, 0) covers two rows of two.
  const auto keys = QVResizeAIBlitter::tilesInRect({0, 0, 1000, 600}, 1.5, 0, {400, 0, 600, 600});
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].column, 0);
  EXPECT_EQ(keys[3].row, 1);
  EXPECT_EQ(keys[3].column, 1);
  EXPECT_TRUE(QVResizeAIBlitter::tilesInRect({0, 0, 1000, 600}, 1.5, 5, {0, 0, 10, 10}).empty());
  EXPECT_TRUE(QVResizeAIBlitter::tilesInRect({0, 0, 1000, 600}, 1.5, 0, {0, 0, 0, 10}).empty());
}

TEST(AIResize, StandardSmoothsAndFaithfulKeepsTheDetail) {
  QVImageRef source = Image(40, 30, 3, kQVColorSpaceRGB);
  QVRef<QVResizeAIBlitter> engine(new QVResizeAIBlitter());
  double detail[2] = {0, 0};
  for (int method = 0; method < 2; ++method) {
    QVImageRef out = Image(60, 45, 3, kQVColorSpaceRGB);
    ASSERT_EQ(engine->blit(source, {0, 0, 40, 30}, out, {0, 0, 60, 45}, method, 2, nullptr, 0.01f, 1.0f), 0);
    detail[method] = Detail(out);
    QVImageRelease(out);
  }
  EXPECT_LT(detail[0], detail[1] * 0.9) << detail[0] << " " << detail[1];
  // A tile of the output, and the refusals.
  QVImageRef out = Image(60, 45, 3, kQVColorSpaceRGB);
  EXPECT_EQ(engine->blitTile(source, out, 1.5, {0, 0}, 1, nullptr, 0.01f, 1.0f), 0);
  EXPECT_EQ(engine->blit(source, {0, 0, 40, 30}, out, {0, 0, 60, 45}, 7, 1, nullptr, 0.01f, 1.0f), 1005);
  QVImageRef grey = Image(40, 30, 1, kQVColorSpaceGray);
  QVImageRef greyOut = Image(60, 45, 1, kQVColorSpaceGray);
  EXPECT_EQ(engine->blit(grey, {0, 0, 40, 30}, greyOut, {0, 0, 60, 45}, 0, 1, nullptr, 0.01f, 1.0f), 1004);
  QVImageRelease(greyOut);
  QVImageRelease(grey);
  QVImageRelease(out);
  QVImageRelease(source);
}

}  // namespace

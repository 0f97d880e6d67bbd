// The own blitters' contribution tables and result conversion, the choices
// and failures of the C interface, and the IPP blitter's availability rules.
#include <gtest/gtest.h>

#include <vector>

#include "BlitterReference.h"
#include "IppBlitter.h"
#include "QVAccelerate.h"
#include "QVBlitter.h"
#include "SIMDBlitter.h"

namespace {

using Blit8x1 = SIMDBlitter<uint8_t, 1, SIMD::kVector128>;

// A blitter made directly, so its tables can be read.
template <class B>
QVRef<B> Make(int sw, int sh, int dw, int dh, QVAccelerateBlitMode mode, uint32_t channels, uint32_t depth) {
  QVRef<B> b(new B());
  EXPECT_EQ(b->setup({0, 0, sw, sh}, {0, 0, dw, dh}, channels, depth, mode), 0);
  return b;
}

// Weight of tap j for output pixel i, first sample.
float W(const BlitDirection& d, int64_t i, int64_t j, int64_t C = 1) { return d.weights[j * d.stride + i * C]; }
int64_t I(const BlitDirection& d, int64_t i, int64_t j) { return d.indices[i * d.window + j]; }

// Two directions' tables hold the same numbers.
void ExpectSameDirection(const BlitDirection& a, const BlitDirection& b) {
  EXPECT_EQ(a.window, b.window);
  EXPECT_EQ(a.stride, b.stride);
  EXPECT_EQ(a.outLength, b.outLength);
  EXPECT_EQ(a.inLength, b.inLength);
  EXPECT_EQ(a.scale, b.scale);
  EXPECT_EQ(a.support, b.support);
  ASSERT_EQ(a.weights.capacity(), b.weights.capacity());
  for (int64_t i = 0; i < a.weights.capacity(); ++i) ASSERT_EQ(a.weights[i], b.weights[i]) << i;
  ASSERT_EQ(a.indices.capacity(), b.indices.capacity());
  for (int64_t i = 0; i < a.indices.capacity(); ++i) ASSERT_EQ(a.indices[i], b.indices[i]) << i;
  EXPECT_EQ(a.firstTap, b.firstTap);
  EXPECT_EQ(a.tapCount, b.tapCount);
  EXPECT_EQ(a.firstSource, b.firstSource);
}

// A geometry met again takes the tables its first blitter made; after other geometries pushed
// them out they are made anew. Each time the tables and the pixels are those of the first.
TEST(BlitterTables, AGeometryMetAgainHasTheTablesAndPixelsOfItsFirstBlitter) {
  using Blit8x3 = SIMDBlitter<uint8_t, 3, SIMD::kVector128>;
  const int sw = 1024, sh = 683, dw = 632, dh = 421;
  std::vector<uint8_t> source(size_t(sw) * sh * 3);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t((i * 2654435761u) >> 24);
  auto run = [&](Blit8x3& b) {
    std::vector<uint8_t> out(size_t(dw) * dh * 3);
    EXPECT_EQ(b.blit(source.data(), uint32_t(sw * 3), {0, 0, sw, sh}, {0, 0, sw, sh}, out.data(), uint32_t(dw * 3),
                     {0, 0, dw, dh}),
              0);
    return out;
  };
  auto first = Make<Blit8x3>(sw, sh, dw, dh, kQVAccelerateBlitModeLanczos3, 3, 8);
  const std::vector<uint8_t> pixels = run(*first.get());
  auto again = Make<Blit8x3>(sw, sh, dw, dh, kQVAccelerateBlitModeLanczos3, 3, 8);
  ExpectSameDirection(first->horizontal(), again->horizontal());
  ExpectSameDirection(first->vertical(), again->vertical());
  EXPECT_EQ(run(*again.get()), pixels);
  // Other geometries (and another filter on the same sizes) take the kept places.
  for (int i = 1; i <= 6; ++i) Make<Blit8x3>(sw, sh, dw - i, dh - i, kQVAccelerateBlitModeLanczos3, 3, 8);
  auto cubic = Make<Blit8x3>(sw, sh, dw, dh, kQVAccelerateBlitModeCubic, 3, 8);
  EXPECT_NE(cubic->horizontal().window, first->horizontal().window);
  auto later = Make<Blit8x3>(sw, sh, dw, dh, kQVAccelerateBlitModeLanczos3, 3, 8);
  ExpectSameDirection(first->horizontal(), later->horizontal());
  ExpectSameDirection(first->vertical(), later->vertical());
  EXPECT_EQ(run(*later.get()), pixels);
}

TEST(BlitterTables, HalvingLinear) {
  auto b = Make<Blit8x1>(20, 20, 10, 10, kQVAccelerateBlitModeLinear, 1, 8);
  const BlitDirection& h = b->horizontal();
  EXPECT_FLOAT_EQ(h.filterScale, 2);
  EXPECT_FLOAT_EQ(h.support, 2);
  EXPECT_EQ(h.window, 5);
  // Interior pixel 3: taps 4..8, the first with weight 0.
  const float expected[5] = {0, 0.125f, 0.375f, 0.375f, 0.125f};
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(I(h, 3, j), 4 + j);
    EXPECT_FLOAT_EQ(W(h, 3, j), expected[j]) << j;
  }
  // Left edge: source pixels 0, 1, 2 with 0.5, 0.375, 0.125 (clamped taps read pixel 0).
  float perSource[3] = {0, 0, 0};
  for (int j = 0; j < 5; ++j) perSource[I(h, 0, j)] += W(h, 0, j);
  EXPECT_FLOAT_EQ(perSource[0], 0.5f);
  EXPECT_FLOAT_EQ(perSource[1], 0.375f);
  EXPECT_FLOAT_EQ(perSource[2], 0.125f);
}

TEST(BlitterTables, DoublingLinear) {
  auto b = Make<Blit8x1>(10, 10, 20, 20, kQVAccelerateBlitModeLinear, 1, 8);
  const BlitDirection& h = b->horizontal();
  EXPECT_FLOAT_EQ(h.support, 1);
  EXPECT_EQ(h.window, 3);
  // Pixel 1: centre 0.25, source 0 with 0.75 and source 1 with 0.25.
  EXPECT_EQ(I(h, 1, 1), 0);
  EXPECT_EQ(I(h, 1, 2), 1);
  EXPECT_FLOAT_EQ(W(h, 1, 1), 0.75f);
  EXPECT_FLOAT_EQ(W(h, 1, 2), 0.25f);
}

TEST(BlitterTables, EqualSizes) {
  auto cubic = Make<Blit8x1>(16, 16, 16, 16, kQVAccelerateBlitModeCubic, 1, 8);
  const BlitDirection& h = cubic->horizontal();
  // Taps i-2 .. i+1 plus a spare: 0, 1/12, 5/6, 1/12, and the spare 0.
  EXPECT_NEAR(W(h, 5, 0), 0.0f, 1e-7);
  EXPECT_NEAR(W(h, 5, 1), 1.0f / 12, 1e-6);
  EXPECT_NEAR(W(h, 5, 2), 5.0f / 6, 1e-6);
  EXPECT_NEAR(W(h, 5, 3), 1.0f / 12, 1e-6);
  EXPECT_EQ(I(h, 5, 4), I(h, 5, 0));  // the spare tap reads a valid pixel
  // Linear at equal sizes copies.
  auto linear = Make<Blit8x1>(16, 16, 16, 16, kQVAccelerateBlitModeLinear, 1, 8);
  EXPECT_FLOAT_EQ(W(linear->horizontal(), 5, 1), 1.0f);
  QVBlitterRef ref = nullptr;
  ASSERT_EQ(QVBlitterCreate({0, 0, 33, 17}, {0, 0, 33, 17}, 3, 16, kQVAccelerateBlitModeLinear, &ref), 0);
  const auto src = blittest::RandomImage<uint16_t>(33, 17, 3, 7, false);
  std::vector<uint16_t> dst;
  ASSERT_EQ(blittest::BlitWhole(ref, src, 33, 17, 3, dst, 33, 17), 0);
  EXPECT_EQ(dst, src);
  QVBlitterRelease(ref);
}

TEST(BlitterTables, StrideRoundingAndPadding) {
  struct Case {
    int dw, C, depth;
    int64_t stride;
  } cases[] = {{7, 1, 8, 16}, {7, 1, 16, 8}, {5, 3, 8, 16}, {5, 3, 16, 16}, {16, 4, 8, 64}, {3, 2, 16, 8}};
  for (const Case& c : cases) {
    QVBlitterRef ref = nullptr;
    ASSERT_EQ(QVBlitterCreate({0, 0, 40, 3}, {0, 0, c.dw, 3}, c.C, c.depth, kQVAccelerateBlitModeLanczos3, &ref), 0);
    // The tables are read through the common base of the member.
    const BlitDirection* h = nullptr;
    CBlitter* blitter = CBlitter::FromRef(ref);
    if (c.depth == 8 && c.C == 1)
      h = &static_cast<BaseBlitter<uint8_t, 1, BlitFilter<uint8_t, 1, SIMD::kVector128>>*>(blitter)->horizontal();
    if (c.depth == 16 && c.C == 1)
      h = &static_cast<BaseBlitter<uint16_t, 1, BlitFilter<uint16_t, 1, SIMD::kVector128>>*>(blitter)->horizontal();
    if (c.depth == 8 && c.C == 3)
      h = &static_cast<BaseBlitter<uint8_t, 3, BlitFilter<uint8_t, 3, SIMD::kVector128>>*>(blitter)->horizontal();
    if (c.depth == 16 && c.C == 3)
      h = &static_cast<BaseBlitter<uint16_t, 3, BlitFilter<uint16_t, 3, SIMD::kVector128>>*>(blitter)->horizontal();
    if (c.depth == 8 && c.C == 4)
      h = &static_cast<BaseBlitter<uint8_t, 4, BlitFilter<uint8_t, 4, SIMD::kVector128>>*>(blitter)->horizontal();
    if (c.depth == 16 && c.C == 2)
      h = &static_cast<BaseBlitter<uint16_t, 2, BlitFilter<uint16_t, 2, SIMD::kVector128>>*>(blitter)->horizontal();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->stride, c.stride) << c.dw << "x" << c.C << "@" << c.depth;
    for (int64_t j = 0; j < h->window; ++j) {
      float rowSum = 0;
      for (int64_t s = int64_t{c.dw} * c.C; s < h->stride; ++s) EXPECT_EQ(h->weights[j * h->stride + s], 0.0f);
      for (int ch = 1; ch < c.C; ++ch) EXPECT_EQ(W(*h, 1, j, c.C), h->weights[j * h->stride + c.C + ch]);
      (void)rowSum;
    }
    QVBlitterRelease(ref);
  }
}

TEST(BlitterTables, RoundsToTheNearestThenClamps) {
  // Halving four pixels: output 0 = 0.5 a + 0.375 b + 0.125 c.
  QVBlitterRef ref = nullptr;
  ASSERT_EQ(QVBlitterCreate({0, 0, 4, 1}, {0, 0, 2, 1}, 1, 8, kQVAccelerateBlitModeLinear, &ref), 0);
  std::vector<uint8_t> dst;
  ASSERT_EQ(blittest::BlitWhole(ref, std::vector<uint8_t>{128, 128, 127, 127}, 4, 1, 1, dst, 2, 1), 0);
  EXPECT_EQ(dst[0], 128);  // 127.875 rounds to the nearest
  QVBlitterRelease(ref);

  // Lanczos enlarging a hard step over- and undershoots: 0 and 255 after clamping.
  ASSERT_EQ(QVBlitterCreate({0, 0, 8, 1}, {0, 0, 32, 1}, 1, 8, kQVAccelerateBlitModeLanczos3, &ref), 0);
  const std::vector<uint8_t> step = {0, 0, 0, 0, 255, 255, 255, 255};
  ASSERT_EQ(blittest::BlitWhole(ref, step, 8, 1, 1, dst, 32, 1), 0);
  bool under = false, over = false;
  for (int x = 0; x < 32; ++x) {
    float sum = 0;
    for (const auto& t : blittest::Taps(3, x, 32, 8)) sum += t.second * step[t.first];
    if (sum < 0) {
      under = true;
      EXPECT_EQ(dst[x], 0) << x;
    }
    if (sum > 255) {
      over = true;
      EXPECT_EQ(dst[x], 255) << x;
    }
  }
  EXPECT_TRUE(under);
  EXPECT_TRUE(over);
  QVBlitterRelease(ref);
}

TEST(BlitterTables, RightEdgeTileOfThreeHundredPixels) {
  // 600 -> 300 columns: the last 128-pixel tile starts at 256 and is 44 wide.
  const int sw = 600, sh = 5, dw = 300, dh = 3;
  QVBlitterRef ref = nullptr;
  ASSERT_EQ(QVBlitterCreate({0, 0, sw, sh}, {0, 0, dw, dh}, 3, 8, kQVAccelerateBlitModeCubic, &ref), 0);
  const auto src = blittest::RandomImage<uint8_t>(sw, sh, 3, 11, false);
  std::vector<uint8_t> whole;
  ASSERT_EQ(blittest::BlitWhole(ref, src, sw, sh, 3, whole, dw, dh), 0);
  const auto expected = blittest::Reference(src, sw, sh, 3, dw, dh, 2);
  EXPECT_EQ(blittest::MaxDiff(whole, expected), 0);
  // The edge tile alone, from its own buffer, gives the same values.
  const _QVRect tile = {256, 0, 44, dh};
  _QVRect core, filter;
  ASSERT_EQ(QVBlitterGetSourceROI(ref, tile, &core, &filter), 0);
  EXPECT_EQ(filter.x + filter.width, sw);
  std::vector<uint8_t> buf(static_cast<size_t>(filter.width) * filter.height * 3);
  for (int y = 0; y < filter.height; ++y)
    std::copy_n(&src[(static_cast<size_t>(filter.y + y) * sw + filter.x) * 3], filter.width * 3,
                &buf[y * filter.width * 3]);
  std::vector<uint8_t> part(44 * dh * 3);
  ASSERT_EQ(QVBlitterBlit(ref, buf.data(), filter.width * 3, core, filter, part.data(), 44 * 3, tile), 0);
  for (int y = 0; y < dh; ++y)
    for (int i = 0; i < 44 * 3; ++i) EXPECT_EQ(part[y * 44 * 3 + i], whole[(y * dw + 256) * 3 + i]) << y << "," << i;
  QVBlitterRelease(ref);
}

TEST(BlitterTables, SourceRegions) {
  QVBlitterRef ref = nullptr;
  ASSERT_EQ(QVBlitterCreate({0, 0, 100, 100}, {0, 0, 50, 50}, 4, 8, kQVAccelerateBlitModeLinear, &ref), 0);
  _QVRect core, filter;
  ASSERT_EQ(QVBlitterGetSourceROI(ref, {10, 0, 10, 50}, &core, &filter), 0);
  // c0 = 20.5, c1 = 40.5; support 2.
  EXPECT_EQ(core.x, 20);
  EXPECT_EQ(core.width, 41 - 20 + 1);
  EXPECT_EQ(filter.x, 18);
  EXPECT_EQ(filter.width, 43 - 18 + 1);
  EXPECT_EQ(filter.y, 0);  // clipped to the source
  EXPECT_EQ(filter.height, 100);
  QVBlitterRelease(ref);
}

TEST(BlitterInterface, ChoicesAndFailures) {
  EXPECT_FALSE(QVBlitterSupported(1, 4, 32));
  EXPECT_FALSE(QVBlitterSupported(0, 2, 8));
  EXPECT_FALSE(QVBlitterSupported(0, 3, 8));  // nearest needs the IPP blitter
  EXPECT_TRUE(QVBlitterSupported(1, 2, 8));
  EXPECT_TRUE(QVBlitterSupported(3, 4, 16));
  EXPECT_FALSE(QVBlitterSupported(4, 4, 16));
  EXPECT_FALSE(QVBlitterSupported(1, 5, 8));

  QVBlitterRef ref = reinterpret_cast<QVBlitterRef>(0x1);  // stays unchanged on failure
  EXPECT_EQ(QVBlitterCreate({0, 0, 10, 10}, {0, 0, 5, 5}, 2, 8, kQVAccelerateBlitModeNearest, &ref), 1005);
  EXPECT_EQ(QVBlitterCreate({1, 0, 10, 10}, {0, 0, 5, 5}, 3, 8, kQVAccelerateBlitModeLinear, &ref), 1005);
  EXPECT_EQ(QVBlitterCreate({0, 0, 10, 10}, {0, 0, 5, 5}, 3, 32, kQVAccelerateBlitModeLinear, &ref), 1002);
  EXPECT_EQ(QVBlitterCreate({0, 0, 10, 10}, {0, 0, 5, 5}, 5, 8, kQVAccelerateBlitModeLinear, &ref), 1002);
  EXPECT_EQ(QVBlitterCreate({0, 0, 10, 10}, {0, 0, 0, 5}, 3, 8, kQVAccelerateBlitModeLinear, &ref), 1005);
  EXPECT_EQ(QVBlitterCreate({0, 0, 10, 10}, {0, 0, 5, 5}, 3, 8, 7, &ref), 1005);
  EXPECT_EQ(ref, reinterpret_cast<QVBlitterRef>(0x1));
  EXPECT_EQ(QVBlitterCreate({0, 0, 10, 10}, {0, 0, 5, 5}, 3, 8, 1, nullptr), 1005);

  _QVRect core, filter;
  EXPECT_EQ(QVBlitterGetSourceROI(nullptr, {0, 0, 1, 1}, &core, &filter), 1005);
  uint8_t px[4] = {};
  EXPECT_EQ(QVBlitterBlit(nullptr, px, 4, core, filter, px, 4, {0, 0, 1, 1}), 1005);
  EXPECT_EQ(QVBlitterRetain(nullptr), nullptr);
  QVBlitterRelease(nullptr);

  // A blitter holds references; a blit outside its destination or from a
  // buffer that misses the filter region is refused.
  ASSERT_EQ(QVBlitterCreate({0, 0, 10, 10}, {0, 0, 5, 5}, 1, 8, kQVAccelerateBlitModeLinear, &ref), 0);
  EXPECT_EQ(QVBlitterRetain(ref), ref);
  QVBlitterRelease(ref);
  std::vector<uint8_t> src(100), dst(25);
  EXPECT_EQ(QVBlitterBlit(ref, src.data(), 10, {0, 0, 10, 10}, {0, 0, 10, 10}, dst.data(), 5, {0, 0, 6, 5}), 1005);
  EXPECT_EQ(QVBlitterBlit(ref, src.data(), 10, {0, 0, 10, 10}, {0, 0, 9, 10}, dst.data(), 5, {0, 0, 5, 5}), 1005);
  EXPECT_EQ(QVBlitterBlit(ref, src.data(), 10, {0, 0, 10, 10}, {0, 0, 10, 10}, dst.data(), 5, {0, 0, 0, 5}), 0);
  EXPECT_EQ(QVBlitterBlit(ref, src.data(), 10, {0, 0, 10, 10}, {0, 0, 10, 10}, dst.data(), 5, {0, 0, 5, 5}), 0);
  QVBlitterRelease(ref);
}

TEST(IppBlitter, UnavailableWithoutLibrary) {
  for (uint32_t mode = 0; mode < 4; ++mode) EXPECT_FALSE(CIppBlitter::isSupported(mode, 3, 8));
  ASSERT_EQ(QVAccelerateInit(), 0);
  // No resize library is built in, so start-up leaves the class off.
  EXPECT_FALSE(CIppBlitter::isSupported(1, 3, 8));
  EXPECT_FALSE(CIppBlitter::isSupported(0, 2, 8));
  EXPECT_EQ(CIppBlitter::libraryUnloaded(nullptr), 0);
  EXPECT_FALSE(CIppBlitter::isSupported(1, 4, 16));
}

TEST(IppBlitter, ModeFallbackAndBorderFlags) {
  EXPECT_EQ(CIppBlitter::effectiveMode(kQVAccelerateBlitModeCubic, 6, 100), kQVAccelerateBlitModeLinear);
  EXPECT_EQ(CIppBlitter::effectiveMode(kQVAccelerateBlitModeLanczos3, 100, 7), kQVAccelerateBlitModeLinear);
  EXPECT_EQ(CIppBlitter::effectiveMode(kQVAccelerateBlitModeCubic, 8, 8), kQVAccelerateBlitModeCubic);
  EXPECT_EQ(CIppBlitter::effectiveMode(kQVAccelerateBlitModeNearest, 2, 2), kQVAccelerateBlitModeNearest);
  const uint32_t border[4] = {3, 3, 3, 3};
  // A middle tile: the full border lies in the buffer on every side.
  EXPECT_EQ(CIppBlitter::borderType({100, 100, 50, 50}, {97, 97, 56, 56}, border), 241);
  // The top-left tile: the buffer is cut at the image's top and left.
  EXPECT_EQ(CIppBlitter::borderType({0, 0, 50, 50}, {0, 0, 53, 53}, border), 161);
}

}  // namespace

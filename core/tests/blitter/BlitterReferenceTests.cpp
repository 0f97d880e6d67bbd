// The own blitters against a plain resampler written from the filter
// formulas (the same float sums in the same order, so equal to the sample),
// on random images of every member, mode and several scale pairs;
// tiling, threads and the vector build must not change the values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlitThreads.h"
#include "BlitterReference.h"
#include "QVAccelerate.h"
#include "QVAccelerateDot.h"
#include "SIMDBlitter.h"

namespace {

struct Sizes {
  int sw, sh, dw, dh;
};
// Shrinking, enlarging, mixed, equal, and sizes around the 128-pixel tile.
const Sizes kSizes[] = {{64, 48, 32, 24}, {61, 37, 13, 9},   {23, 17, 50, 41}, {40, 30, 97, 12},
                        {29, 31, 29, 31}, {300, 20, 257, 20}, {9, 140, 4, 131}, {5, 3, 1, 1}};

template <class T>
void CompareMember(int C) {
  ASSERT_EQ(QVAccelerateInit(), 0);
  for (int mode = 1; mode <= 3; ++mode)
    for (const Sizes& s : kSizes)
      for (bool smooth : {false, true}) {
        const std::string what = "mode " + std::to_string(mode) + " " + std::to_string(s.sw) + "x" +
                                 std::to_string(s.sh) + "->" + std::to_string(s.dw) + "x" + std::to_string(s.dh) +
                                 " C" + std::to_string(C) + (smooth ? " smooth" : " noise");
        const auto src = blittest::RandomImage<T>(s.sw, s.sh, C, 1000u * mode + s.dw + C, smooth);
        QVBlitterRef ref = nullptr;
        ASSERT_EQ(QVBlitterCreate({0, 0, s.sw, s.sh}, {0, 0, s.dw, s.dh}, C, sizeof(T) * 8, mode, &ref), 0) << what;
        std::vector<T> whole, tiled;
        ASSERT_EQ(blittest::BlitWhole(ref, src, s.sw, s.sh, C, whole, s.dw, s.dh), 0) << what;
        const auto expected = blittest::Reference(src, s.sw, s.sh, C, s.dw, s.dh, mode);
        EXPECT_EQ(blittest::MaxDiff(whole, expected), 0) << what;  // same sums in the same order
        // The image records' way: per destination tile, a buffer of its filter region.
        ASSERT_EQ(blittest::BlitTiled(ref, src, s.sw, C, tiled, s.dw, s.dh, 7), 0) << what;
        EXPECT_EQ(tiled, whole) << what;
        QVBlitterRelease(ref);
      }
}

TEST(BlitterReference, Gray8) { CompareMember<uint8_t>(1); }
TEST(BlitterReference, GrayAlpha8) { CompareMember<uint8_t>(2); }
TEST(BlitterReference, RGB8) { CompareMember<uint8_t>(3); }
TEST(BlitterReference, RGBA8) { CompareMember<uint8_t>(4); }
TEST(BlitterReference, Gray16) { CompareMember<uint16_t>(1); }
TEST(BlitterReference, GrayAlpha16) { CompareMember<uint16_t>(2); }
TEST(BlitterReference, RGB16) { CompareMember<uint16_t>(3); }
TEST(BlitterReference, RGBA16) { CompareMember<uint16_t>(4); }

template <class T, int C>
void ThreadsAndBuilds(int sw, int sh, int dw, int dh, QVAccelerateBlitMode mode) {
  ASSERT_EQ(QVAccelerateInit(), 0);
  using Blitter = SIMDBlitter<T, C, SIMD::kVector128>;
  QVRef<Blitter> b(new Blitter());
  ASSERT_EQ(b->setup({0, 0, sw, sh}, {0, 0, dw, dh}, C, sizeof(T) * 8, mode), 0);
  const auto src = blittest::RandomImage<T>(sw, sh, C, 99, true);
  std::vector<T> one, many;
  BlitThreadsSetLimit(1);
  ASSERT_EQ(blittest::BlitWhole(b->ToRef(), src, sw, sh, C, one, dw, dh), 0);
  BlitThreadsSetLimit(4);
  ASSERT_EQ(blittest::BlitWhole(b->ToRef(), src, sw, sh, C, many, dw, dh), 0);
  BlitThreadsSetLimit(0);
  EXPECT_EQ(one, many);
  const auto expected = blittest::Reference(src, sw, sh, C, dw, dh, mode);
  EXPECT_EQ(blittest::MaxDiff(many, expected), 0);
  // The other vector build sums in the same order: the same values.
  const BlitISA other = b->isa() == BlitISA::kAVX2 ? BlitISA::kSSE2 : BlitISA::kAVX2;
  b->useISA(other);
  if (b->isa() == other) {
    std::vector<T> alt;
    ASSERT_EQ(blittest::BlitWhole(b->ToRef(), src, sw, sh, C, alt, dw, dh), 0);
    EXPECT_EQ(alt, one);
  }
}

TEST(BlitterThreads, SplitDoesNotChangeValues) {
  ThreadsAndBuilds<uint8_t, 4>(600, 500, 290, 260, kQVAccelerateBlitModeLanczos3);
  ThreadsAndBuilds<uint16_t, 3>(300, 200, 640, 410, kQVAccelerateBlitModeCubic);
  ThreadsAndBuilds<uint8_t, 1>(1000, 700, 100, 70, kQVAccelerateBlitModeLinear);
}

}  // namespace

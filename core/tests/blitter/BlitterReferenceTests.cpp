// The own blitters against a plain resampler written from the filter
// formulas (the same float sums in the same order, so equal to the sample),
// on random images of every member, mode and several scale pairs, in each
// vector build; tiling, threads and the build must not change the values.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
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
const Sizes kSizes[] = {{64, 48, 32, 24}, {61, 37, 13, 9},    {23, 17, 50, 41}, {40, 30, 97, 12},
                        {29, 31, 29, 31}, {300, 20, 257, 20}, {9, 140, 4, 131}, {5, 3, 1, 1}};
// Rows wide enough to be cut into several chunks of pixels and several strips
// of the destination (x0.1 shrinks have long windows; x2.5 enlarges wide rows).
const Sizes kWideSizes[] = {{2100, 36, 210, 4}, {1900, 9, 4750, 23}, {1003, 11, 101, 29}};

template <class T, int C>
using Member = BaseBlitter<T, C, BlitFilter<T, C, SIMD::kVector128>>;

// Every vector build the processor has, through the C interface.
template <class T, int C>
void CompareSizes(const Sizes* sizes, size_t count, bool tiled) {
  ASSERT_EQ(QVAccelerateInit(), 0);
  for (int mode = 1; mode <= 3; ++mode)
    for (size_t i = 0; i < count; ++i)
      for (bool smooth : {false, true}) {
        const Sizes& s = sizes[i];
        const std::string what = "mode " + std::to_string(mode) + " " + std::to_string(s.sw) + "x" +
                                 std::to_string(s.sh) + "->" + std::to_string(s.dw) + "x" + std::to_string(s.dh) +
                                 " C" + std::to_string(C) + (smooth ? " smooth" : " noise");
        const auto src = blittest::RandomImage<T>(s.sw, s.sh, C, 1000u * mode + s.dw + C, smooth);
        const auto expected = blittest::Reference(src, s.sw, s.sh, C, s.dw, s.dh, mode);
        QVBlitterRef ref = nullptr;
        ASSERT_EQ(QVBlitterCreate({0, 0, s.sw, s.sh}, {0, 0, s.dw, s.dh}, C, sizeof(T) * 8, mode, &ref), 0) << what;
        auto* member = static_cast<Member<T, C>*>(CBlitter::FromRef(ref));
        for (BlitISA isa : {BlitISA::kSSE2, BlitISA::kAVX2}) {
          member->useISA(isa);
          if (member->isa() != isa) continue;  // no AVX2 on this processor
          const std::string build = what + (isa == BlitISA::kAVX2 ? " AVX2" : " SSE2");
          std::vector<T> whole, pieces;
          ASSERT_EQ(blittest::BlitWhole(ref, src, s.sw, s.sh, C, whole, s.dw, s.dh), 0) << build;
          EXPECT_EQ(blittest::MaxDiff(whole, expected), 0) << build;  // same sums in the same order
          if (!tiled) continue;
          // The image records' way: per destination tile, a buffer of its filter region.
          ASSERT_EQ(blittest::BlitTiled(ref, src, s.sw, C, pieces, s.dw, s.dh, 7), 0) << build;
          EXPECT_EQ(pieces, whole) << build;
        }
        QVBlitterRelease(ref);
      }
}

template <class T, int C>
void CompareMember() {
  CompareSizes<T, C>(kSizes, std::size(kSizes), true);
  CompareSizes<T, C>(kWideSizes, std::size(kWideSizes), false);
}

TEST(BlitterReference, Gray8) { CompareMember<uint8_t, 1>(); }
TEST(BlitterReference, GrayAlpha8) { CompareMember<uint8_t, 2>(); }
TEST(BlitterReference, RGB8) { CompareMember<uint8_t, 3>(); }
TEST(BlitterReference, RGBA8) { CompareMember<uint8_t, 4>(); }
TEST(BlitterReference, Gray16) { CompareMember<uint16_t, 1>(); }
TEST(BlitterReference, GrayAlpha16) { CompareMember<uint16_t, 2>(); }
TEST(BlitterReference, RGB16) { CompareMember<uint16_t, 3>(); }
TEST(BlitterReference, RGBA16) { CompareMember<uint16_t, 4>(); }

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

// A destination of more than 32 MB is written past the caches, from the first
// 32-byte boundary of each row on: rows that start at every alignment must
// hold what tile-sized blits (written normally) give.
TEST(BlitterReference, LargeDestinationMatchesTiles) {
  ASSERT_EQ(QVAccelerateInit(), 0);
  constexpr int sw = 1501, sh = 1460, dw = 3002, dh = 2920, C = 4;
  const auto src = blittest::RandomImage<uint8_t>(sw, sh, C, 7, false);
  QVBlitterRef ref = nullptr;
  ASSERT_EQ(QVBlitterCreate({0, 0, sw, sh}, {0, 0, dw, dh}, C, 8, kQVAccelerateBlitModeCubic, &ref), 0);
  // Rows of dw pixels and 5 spare bytes, the image starting 3 bytes in.
  const size_t rowBytes = size_t{dw} * C + 5;
  std::vector<uint8_t> whole(rowBytes * dh + 3, 0);
  _QVRect core, filter;
  ASSERT_EQ(QVBlitterGetSourceROI(ref, {0, 0, dw, dh}, &core, &filter), 0);
  ASSERT_EQ(QVBlitterBlit(ref, src.data(), sw * C, core, filter, whole.data() + 3, static_cast<uint32_t>(rowBytes),
                          {0, 0, dw, dh}),
            0);
  std::vector<uint8_t> tiled;
  ASSERT_EQ(blittest::BlitTiled(ref, src, sw, C, tiled, dw, dh, 1024), 0);
  int mismatches = 0;
  for (int y = 0; y < dh; ++y) {
    const uint8_t* row = tiled.data() + static_cast<size_t>(y) * dw * C;
    mismatches += std::memcmp(whole.data() + 3 + y * rowBytes, row, size_t{dw} * C) != 0;
  }
  EXPECT_EQ(mismatches, 0);
  QVBlitterRelease(ref);
}

}  // namespace

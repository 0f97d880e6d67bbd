// A blit fed source rows in order (QVBlitterBlitRows) against one blit of the whole destination:
// the same samples for every member, mode and several scale pairs, whatever the rows per call and
// in each vector build; destination rows come out as soon as their source rows have; rows out of
// order are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BlitterReference.h"
#include "QVAccelerate.h"
#include "SIMDBlitter.h"

namespace {

struct RowSizes {
  int sw, sh, dw, dh;
};
// Shrinks (a preview's long windows among them), enlargements, mixed and equal sizes.
const RowSizes kRowSizes[] = {{64, 48, 32, 24},  {61, 37, 13, 9},   {23, 17, 50, 41},   {40, 30, 97, 12},
                              {29, 31, 29, 31},  {5, 3, 1, 1},      {1900, 9, 4750, 23}, {2100, 360, 21, 4},
                              {1503, 1111, 160, 118}};

template <class T, int C>
using RowsMember = BaseBlitter<T, C, BlitFilter<T, C, SIMD::kVector128>>;

// The destination of src fed `step` rows a call; every call's count of rows done checked.
template <class T>
std::vector<T> BlitInRows(QVBlitterRef b, const std::vector<T>& src, int sw, int sh, int C, int dw, int dh, int step,
                          const std::string& what) {
  std::vector<T> dst(size_t(dw) * dh * C, T(0x5A));
  int32_t done = 0, before = 0;
  for (int y = 0; y < sh; y += step) {
    const int count = std::min(step, sh - y);
    EXPECT_EQ(QVBlitterBlitRows(b, src.data() + size_t(y) * sw * C, uint32_t(sw * C * sizeof(T)), y, count, dst.data(),
                                uint32_t(dw * C * sizeof(T)), &done),
              0)
        << what;
    EXPECT_GE(done, before) << what;
    before = done;
  }
  EXPECT_EQ(done, dh) << what;
  return dst;
}

template <class T, int C>
void CompareRows() {
  ASSERT_EQ(QVAccelerateInit(), 0);
  for (int mode = 1; mode <= 3; ++mode)
    for (const RowSizes& s : kRowSizes) {
      const std::string what = "mode " + std::to_string(mode) + " " + std::to_string(s.sw) + "x" +
                               std::to_string(s.sh) + "->" + std::to_string(s.dw) + "x" + std::to_string(s.dh) + " C" +
                               std::to_string(C);
      const auto src = blittest::RandomImage<T>(s.sw, s.sh, C, 77u * mode + s.dh + C, mode == 2);
      QVBlitterRef ref = nullptr;
      ASSERT_EQ(QVBlitterCreate({0, 0, s.sw, s.sh}, {0, 0, s.dw, s.dh}, C, sizeof(T) * 8, mode, &ref), 0) << what;
      auto* member = static_cast<RowsMember<T, C>*>(CBlitter::FromRef(ref));
      for (BlitISA isa : {BlitISA::kSSE2, BlitISA::kAVX2}) {
        member->useISA(isa);
        if (member->isa() != isa) continue;  // no AVX2 on this processor
        std::vector<T> whole;
        ASSERT_EQ(blittest::BlitWhole(ref, src, s.sw, s.sh, C, whole, s.dw, s.dh), 0) << what;
        // One row a call, a row group cut by each call, a decoder's band, and all at once: the
        // blitter is used again after each whole pass.
        for (int step : {1, 3, 16, s.sh}) {
          const std::string run = what + (isa == BlitISA::kAVX2 ? " AVX2" : " SSE2") + " step " + std::to_string(step);
          EXPECT_EQ(BlitInRows(ref, src, s.sw, s.sh, C, s.dw, s.dh, step, run), whole) << run;
        }
      }
      QVBlitterRelease(ref);
    }
}

TEST(BlitterRows, Gray8) { CompareRows<uint8_t, 1>(); }
TEST(BlitterRows, GrayAlpha8) { CompareRows<uint8_t, 2>(); }
TEST(BlitterRows, RGB8) { CompareRows<uint8_t, 3>(); }
TEST(BlitterRows, RGBA8) { CompareRows<uint8_t, 4>(); }
TEST(BlitterRows, Gray16) { CompareRows<uint16_t, 1>(); }
TEST(BlitterRows, RGB16) { CompareRows<uint16_t, 3>(); }
TEST(BlitterRows, RGBA16) { CompareRows<uint16_t, 4>(); }

// A shrink's destination rows come out while the rows go in, not all at the end.
TEST(BlitterRows, RowsComeOutAsTheSourceRowsArrive) {
  ASSERT_EQ(QVAccelerateInit(), 0);
  constexpr int sw = 400, sh = 1000, dw = 40, dh = 100, C = 3;
  const auto src = blittest::RandomImage<uint8_t>(sw, sh, C, 5, true);
  QVBlitterRef ref = nullptr;
  ASSERT_EQ(QVBlitterCreate({0, 0, sw, sh}, {0, 0, dw, dh}, C, 8, kQVAccelerateBlitModeCubic, &ref), 0);
  std::vector<uint8_t> dst(size_t(dw) * dh * C);
  int32_t done = 0;
  ASSERT_EQ(QVBlitterBlitRows(ref, src.data(), sw * C, 0, sh / 2, dst.data(), dw * C, &done), 0);
  // Half the source: the rows whose window (cubic x10: 40 rows) lies in it, about half.
  EXPECT_GT(done, dh / 2 - 5);
  EXPECT_LT(done, dh / 2);
  ASSERT_EQ(QVBlitterBlitRows(ref, src.data() + size_t(sh / 2) * sw * C, sw * C, sh / 2, sh / 2, dst.data(), dw * C,
                              &done),
            0);
  EXPECT_EQ(done, dh);
  QVBlitterRelease(ref);
}

TEST(BlitterRows, RowsOutOfOrderAreRefused) {
  ASSERT_EQ(QVAccelerateInit(), 0);
  constexpr int sw = 64, sh = 64, dw = 16, dh = 16;
  const auto src = blittest::RandomImage<uint8_t>(sw, sh, 1, 9, false);
  QVBlitterRef ref = nullptr;
  ASSERT_EQ(QVBlitterCreate({0, 0, sw, sh}, {0, 0, dw, dh}, 1, 8, kQVAccelerateBlitModeLinear, &ref), 0);
  std::vector<uint8_t> dst(size_t(dw) * dh);
  int32_t done = 0;
  ASSERT_EQ(QVBlitterBlitRows(ref, src.data(), sw, 0, 10, dst.data(), dw, &done), 0);
  EXPECT_EQ(QVBlitterBlitRows(ref, src.data(), sw, 20, 10, dst.data(), dw, &done), kQVResultBadParam);  // a gap
  EXPECT_EQ(QVBlitterBlitRows(ref, src.data(), sw, 60, 10, dst.data(), dw, &done), kQVResultBadParam);  // past the end
  EXPECT_EQ(QVBlitterBlitRows(ref, src.data(), sw, 10, 54, dst.data(), dw, &done), 0);  // where it left off
  EXPECT_EQ(done, dh);
  QVBlitterRelease(ref);
}

}  // namespace

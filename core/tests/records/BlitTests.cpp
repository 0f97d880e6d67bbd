// Record blits: clipping, exact copies, nearest neighbour, the bilinear workers against the
// weight-4 formula for every layout, the resampling of in-memory and paged destinations
// through the blitters, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "QVAccelerate.h"
#include "QVBlitter.h"
#include "QVProgress.h"
#include "RecordTestSupport.h"

namespace {

// How a worker narrows the weighted sum u. For the same u, kFast and kSlow give the same integer
// and only spell the clamp differently. What separates their results is the precision they are
// paired with below, float for kFast and double for kSlow. kFloat neither rounds nor clamps.
enum class Rule { kFast, kSlow, kFloat };

// The formula as written: m and t walk the source in steps of source/destination size,
// rows stop at the next-to-last, u is the weight-4 sum, narrowed by the worker's rule to the
// nearest value (2, half the weight, added before the shift).
template <class T, class Real>
std::vector<T> Reference(const std::vector<T>& src, int sw, int sh, int planes, int dw, int dh, Rule rule) {
  std::vector<T> out(size_t(dw) * dh * planes);
  const Real stepY = Real(sh) / Real(dh), stepX = Real(sw) / Real(dw);
  const Real round = rule == Rule::kFloat ? Real(0) : Real(2);
  // The start offset lines up the centres of source and destination. Going from 17 rows to 30 it
  // is (17/30 - 1) / 2 = -0.217, so the first weights can be negative and u can fall outside the
  // sample range. The integer branch therefore clamps.
  Real m = (stepY - 1) * Real(0.5);
  int r = 0;
  for (int j = 0; j < dh; ++j) {
    // The test is strict, so an m of exactly 1 stays on row r and gives row r2 the full weight.
    while (m > 1) {
      m -= 1;
      // m drops by 1 even when r can't move, which keeps the loop finite at the lower edge. With
      // 17 rows r stops at 15, so r2 can still reach row 16.
      if (r + 1 < sh - 1) ++r;
    }
    // The limit only matters for a source of one row, where r and r2 are both row 0.
    const int r2 = std::min(r + 1, sh - 1);
    Real t = (stepX - 1) * Real(0.5);
    int c = 0;
    for (int i = 0; i < dw; ++i) {
      while (t > 1) {
        t -= 1;
        // Unlike the rows, c may reach the last column. The next line then makes that column its
        // own right neighbour.
        if (c + 1 < sw) ++c;
      }
      const int c2 = c + 1 < sw ? c + 1 : c;
      for (int p = 0; p < planes; ++p) {
        // Samples are interleaved by plane. a and b lie on row r, cc and d on row r2, with b and d
        // one column to the right.
        const Real a = src[(size_t(r) * sw + c) * planes + p], b = src[(size_t(r) * sw + c2) * planes + p];
        const Real cc = src[(size_t(r2) * sw + c) * planes + p], d = src[(size_t(r2) * sw + c2) * planes + p];
        // The weights add up to 4 whatever t and m are, since each of the two axes contributes 2.
        // With t = m = 0 this is 2a + b + cc + 2, which is not the product form of bilinear
        // filtering.
        const Real u = (b + d) * t + (a + cc) * (1 - t) + (d + cc) * m + (b + a) * (1 - m) + round;
        T v;
        if constexpr (std::is_floating_point_v<T>) {
          v = T(u * Real(0.25));
        } else {
          const int32_t full = sizeof(T) == 1 ? 255 : 0xFFFF;
          // This is four times full scale, 1020 for 8 bits and 262140 for 16. From there on, u / 4
          // would be full scale or more.
          const Real top = Real(4 * (full + 1) - 4);
          if (rule == Rule::kFast)
            v = u < 4 ? 0 : u >= top ? T(full) : T(int32_t(u) >> 2);
          else
            v = u >= Real(4 * (full + 1) - 4) ? T(full) : T(std::max(0, int32_t(u) >> 2));
        }
        out[(size_t(j) * dw + i) * planes + p] = v;
      }
      t += stepX;
    }
    m += stepY;
  }
  return out;
}

// Blits a patterned source at several sizes and compares with Reference without tolerance. Real
// and rule must therefore match the worker that the layout selects, because a different precision
// could change a truncated value.
template <class T, class Real>
void CheckBilinear(int depth, int planes, Rule rule) {
  SCOPED_TRACE(testing::Message() << "depth " << depth << " planes " << planes);
  const int sw = 23, sh = 17;
  // The sizes shrink both axes, enlarge both, keep the width while shrinking the height, and
  // squeeze 23 columns into one. In the last case t starts at 11 and is walked down to 1 with c at
  // 10, so column 11, the middle one, gets the full horizontal weight.
  for (auto [dw, dh] : {std::pair{9, 7}, std::pair{41, 30}, std::pair{23, 5}, std::pair{1, 40}}) {
    QVRef<CImageRec> src = MakeRecord(Kind::kMemory, {3, -2, sw, sh}, depth, planes);
    QVRef<CImageRec> dst = MakeRecord(Kind::kMemory, {0, 0, dw, dh}, depth, planes);
    const std::vector<T> samples = Pattern<T>(size_t(sw) * sh * planes, uint32_t(dw));
    WriteAll(src.get(), samples);
    ASSERT_EQ(src->Blit(src->GetBounds(), dst.get(), dst->GetBounds(), 0, 2, nullptr), 0);
    EXPECT_EQ(ReadAll<T>(dst.get()), (Reference<T, Real>(samples, sw, sh, planes, dw, dh, rule)));
  }
}

}  // namespace

TEST(RecordBilinear, EachLayoutTakesItsWorkerAndFollowsTheFormula) {
  CheckBilinear<uint8_t, float>(8, 4, Rule::kFast);
  CheckBilinear<uint8_t, double>(8, 3, Rule::kSlow);
  CheckBilinear<uint8_t, double>(8, 1, Rule::kSlow);
  CheckBilinear<uint16_t, float>(16, 3, Rule::kFast);
  CheckBilinear<uint16_t, float>(16, 4, Rule::kFast);
  CheckBilinear<uint16_t, double>(16, 1, Rule::kSlow);
  CheckBilinear<uint16_t, double>(16, 2, Rule::kSlow);
  CheckBilinear<uint16_t, double>(16, 5, Rule::kSlow);
  CheckBilinear<float, float>(32, 3, Rule::kFloat);
}

TEST(RecordBilinear, OnePixelWideSourceIsItsOwnRightNeighbour) {
  QVRef<CImageRec> src = MakeRecord(Kind::kMemory, {0, 0, 1, 2}, 8, 1);
  QVRef<CImageRec> dst = MakeRecord(Kind::kMemory, {0, 0, 3, 2}, 8, 1);
  WriteAll(src.get(), std::vector<uint8_t>{100, 200});
  // As a equals b and c equals d, t cancels out. Row 0 has m = 0 and gives (3 x 100 + 200 + 2) >>
  // 2 = 125; row 1 has m = 1 and gives (100 + 3 x 200 + 2) >> 2 = 175.
  ASSERT_EQ(src->Blit({0, 0, 1, 2}, dst.get(), {0, 0, 3, 2}, 0, 0, nullptr), 0);
  // t and m stay 0 here: u = 2a + 2c... and b = a, d = c.
  EXPECT_EQ(ReadAll<uint8_t>(dst.get()), (Reference<uint8_t, double>({100, 200}, 1, 2, 1, 3, 2, Rule::kSlow)));
}

TEST(RecordBlit, NearestNeverTakesTheLastSourceRow) {
  QVRef<CImageRec> src = MakeRecord(Kind::kMemory, {0, 0, 2, 4}, 8, 1);
  QVRef<CImageRec> dst = MakeRecord(Kind::kMemory, {0, 0, 4, 2}, 8, 1);
  WriteAll(src.get(), std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(src->Blit({0, 0, 2, 4}, dst.get(), {0, 0, 4, 2}, 0, 1, nullptr), 0);
  // Rows: accumulator 0 -> row 0, then 2 -> row 1 (row 2 would be next, row 3 is the last).
  // Columns: 0, 0.5 -> 0, 1 -> 0, 1.5 -> 1.
  EXPECT_EQ(ReadAll<uint8_t>(dst.get()), (std::vector<uint8_t>{1, 1, 1, 2, 3, 3, 3, 4}));
  // Enlarging must obey the same limit: 7 and 8 are the samples of the last source row, so neither
  // may appear.
  QVRef<CImageRec> tall = MakeRecord(Kind::kMemory, {0, 0, 2, 8}, 8, 1);
  ASSERT_EQ(src->Blit({0, 0, 2, 4}, tall.get(), {0, 0, 2, 8}, 0, 1, nullptr), 0);
  const auto rows = ReadAll<uint8_t>(tall.get());
  EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](uint8_t v) { return v == 7 || v == 8; }));
}

TEST(RecordBlit, EmptyRectanglesDoNothingAndClippingCopiesThePartInside) {
  QVRef<CImageRec> src = MakeRecord(Kind::kMemory, {0, 0, 4, 4}, 8, 1);
  QVRef<CImageRec> dst = MakeRecord(Kind::kPaged, {0, 0, 4, 4}, 8, 1);
  WriteAll(src.get(), Pattern<uint8_t>(16));
  EXPECT_EQ(src->Blit({0, 0, 0, 4}, dst.get(), {0, 0, 4, 4}, 0, 0, nullptr), 0);
  // An empty source rectangle is a success, not an error, and the untouched paged destination
  // still reads as zero.
  EXPECT_EQ(ReadAll<uint8_t>(dst.get()), std::vector<uint8_t>(16, 0));
  // A source reaching left of its bounds is clipped to the 2 x 2 pixels inside, which are
  // then copied to the 2 x 2 destination.
  ASSERT_EQ(src->Blit({-2, 1, 4, 2}, dst.get(), {1, 2, 2, 2}, 0, 0, nullptr), 0);
  const auto in = ReadAll<uint8_t>(src.get());
  const auto out = ReadAll<uint8_t>(dst.get());
  EXPECT_EQ(out[2 * 4 + 1], in[1 * 4 + 0]);
  EXPECT_EQ(out[3 * 4 + 2], in[2 * 4 + 1]);
  EXPECT_EQ(out[2 * 4 + 0], 0);
}

// With equal sizes there is nothing to resample, so even mode 9 is accepted here. The next test
// shows that unknown modes are refused once the sizes differ.
TEST(RecordBlit, EqualSizesCopyExactlyWhateverTheMode) {
  for (Kind to : {Kind::kMemory, Kind::kPaged}) {
    for (QVBlitMode mode : {0, 1, 2, 3, 4, 9}) {
      QVRef<CImageRec> src = MakeRecord(Kind::kPaged, {100, 100, 700, 530}, 16, 3);
      QVRef<CImageRec> dst = MakeRecord(to, {0, 0, 700, 530}, 16, 3);
      const auto samples = Pattern<uint16_t>(700 * 530 * 3, uint32_t(mode + 1));
      WriteAll(src.get(), samples);
      ASSERT_EQ(dst->Blit2(dst->GetBounds(), src.get(), src->GetBounds(), 1, mode, nullptr), 0);
      EXPECT_EQ(ReadAll<uint16_t>(dst.get()), samples);
    }
  }
}

TEST(RecordBlit, UnknownModesAndMixedLayoutsAreRefused) {
  QVRef<CImageRec> src = MakeRecord(Kind::kMemory, {0, 0, 8, 8}, 32, 1);
  QVRef<CImageRec> dst = MakeRecord(Kind::kMemory, {0, 0, 4, 4}, 32, 1);
  EXPECT_EQ(src->Blit({0, 0, 8, 8}, dst.get(), {0, 0, 4, 4}, 0, 5, nullptr), 1005);
  EXPECT_EQ(src->Blit({0, 0, 8, 8}, dst.get(), {0, 0, 4, 4}, 0, -1, nullptr), 1005);
  QVRef<CImageRec> rgb = MakeRecord(Kind::kMemory, {0, 0, 8, 8}, 8, 3);
  QVRef<CImageRec> rgba = MakeRecord(Kind::kMemory, {0, 0, 8, 8}, 8, 4);
  // Records of three and four planes don't mix in either direction, even at equal sizes where no
  // resampling is needed.
  EXPECT_EQ(rgb->Blit({0, 0, 8, 8}, rgba.get(), {0, 0, 8, 8}, 0, 0, nullptr), 1020);
  EXPECT_EQ(rgba->Blit({0, 0, 8, 8}, rgb.get(), {0, 0, 8, 8}, 0, 0, nullptr), 1020);
}

TEST(RecordBlit, MemoryAndPagedDestinationsResampleThroughTheBlitter) {
  ASSERT_EQ(QVAccelerateInit(), 0);
  const int sw = 1300, sh = 700, dw = 611, dh = 1029, planes = 4;
  const auto samples = Pattern<uint16_t>(size_t(sw) * sh * planes, 5);
  // The expected result: the blitter run directly over the whole source.
  std::vector<uint16_t> expected(size_t(dw) * dh * planes);
  QVBlitterRef blitter = nullptr;
  ASSERT_EQ(QVBlitterCreate({0, 0, sw, sh}, {0, 0, dw, dh}, planes, 16, kQVAccelerateBlitModeCubic, &blitter), 0);
  _QVRect core, filter;
  ASSERT_EQ(QVBlitterGetSourceROI(blitter, {0, 0, dw, dh}, &core, &filter), 0);
  // The source pointer must address the first pixel of filter, not of the image, because filter is
  // the rectangle handed over with it. The row bytes stay those of the whole image.
  ASSERT_EQ(QVBlitterBlit(blitter, samples.data() + (size_t(filter.y) * sw + filter.x) * planes, sw * planes * 2, core,
                          filter, expected.data(), dw * planes * 2, {0, 0, dw, dh}),
            0);
  QVBlitterRelease(blitter);
  // The four pairs must match the single direct run exactly, so neither tile borders nor the
  // records' own origins may influence a sample.
  for (Kind from : {Kind::kMemory, Kind::kPaged}) {
    for (Kind to : {Kind::kMemory, Kind::kPaged}) {
      QVRef<CImageRec> src = MakeRecord(from, {-40, 9, sw, sh}, 16, planes);
      QVRef<CImageRec> dst = MakeRecord(to, {3, 3, dw, dh}, 16, planes);
      WriteAll(src.get(), samples);
      // Blit mode 3 is resampler mode 2 (cubic) for these records.
      ASSERT_EQ(dst->Blit2(dst->GetBounds(), src.get(), src->GetBounds(), 1, 3, nullptr), 0);
      EXPECT_EQ(ReadAll<uint16_t>(dst.get()), expected);
    }
  }
}

TEST(RecordBlit, DestinationsWithoutAResamplerFallBackToTheRecordWorkers) {
  // Blit mode 1 asks for nearest neighbour, which the blitters do not serve here: the
  // source's own nearest-neighbour worker runs.
  QVRef<CImageRec> src = MakeRecord(Kind::kPaged, {0, 0, 2, 4}, 8, 1);
  QVRef<CImageRec> viaMemory = MakeRecord(Kind::kMemory, {0, 0, 4, 2}, 8, 1);
  QVRef<CImageRec> direct = MakeRecord(Kind::kMemory, {0, 0, 4, 2}, 8, 1);
  WriteAll(src.get(), std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
  // Blit2 is called on the destination and takes its rectangle first, while Blit is called on the
  // source. Both routes must end in the same pixels.
  ASSERT_EQ(viaMemory->Blit2({0, 0, 4, 2}, src.get(), {0, 0, 2, 4}, 1, 1, nullptr), 0);
  ASSERT_EQ(src->Blit({0, 0, 2, 4}, direct.get(), {0, 0, 4, 2}, 0, 1, nullptr), 0);
  EXPECT_EQ(ReadAll<uint8_t>(viaMemory.get()), ReadAll<uint8_t>(direct.get()));
}

namespace {
// Only stage updates are counted, as the && skips the increment for other commands. The third one
// answers 1007, which the blit must hand back as its own result.
int CancelAtThirdStrip(QVProgressRef progress, QVProgressCmdType command) {
  auto* calls = static_cast<int*>(QVProgressGetContext(progress));
  return command == kQVProgressUpdateStage && ++*calls == 3 ? 1007 : 0;
}
}  // namespace

TEST(RecordBlit, ProgressReportsRowsLeftAndCanCancel) {
  QVRef<CImageRec> src = MakeRecord(Kind::kPaged, {0, 0, 3, 1300}, 8, 1);
  QVRef<CImageRec> dst = MakeRecord(Kind::kMemory, {0, 0, 3, 1300}, 8, 1);
  WriteAll(src.get(), std::vector<uint8_t>(3 * 1300, 9));
  QVProgressRef progress = QVProgressCreate();
  // The callback gets the address of this counter, so it has to outlive the blit.
  int calls = 0;
  QVProgressSetCB(progress, CancelAtThirdStrip, &calls);
  EXPECT_EQ(src->Blit(src->GetBounds(), dst.get(), dst->GetBounds(), 0, 0, progress), 1007);
  // The third update arrives before the third strip is copied. Two strips of 512 rows are done and
  // 276 of the 1300 rows are left, so row 1023 is filled and row 1024 is still zero.
  EXPECT_EQ(QVProgressGetStageValue(progress), 1300 - 1024);
  const auto out = ReadAll<uint8_t>(dst.get());
  EXPECT_EQ(out[3 * 1023], 9);  // two strips of 512 rows arrived
  EXPECT_EQ(out[3 * 1024], 0);
  QVProgressRelease(progress);
}

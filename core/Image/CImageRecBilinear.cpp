// The record's bilinear stretch: one row pair of the source at a time, each destination
// sample the weight-4 sum u = (b + d) t + (a + c)(1 - t) + (d + c) m + (b + a)(1 - m) of its
// four neighbours, narrowed by the worker's own rule: u / 4 rounded to the nearest value.
#include <algorithm>
#include <cstring>

#include "CImageRec.h"
#include "CImageTile.h"
#include "QVLog.h"
#include "QVProgress.h"

namespace {

// Selects how a weighted sum becomes a sample: kFast works on float sums, kSlow on double sums,
// and kFloat scales without clamping.
enum class Narrow { kFast, kSlow, kFloat };

// Left undefined on purpose of selection: a pairing of sample type and rule without a
// specialisation below does not compile.
template <class Sample, Narrow N>
struct Narrower;

template <>
struct Narrower<uint8_t, Narrow::kFast> {
  // u already includes the rounding 2. A sum of 42 (mean 10.5) arrives as 44 and gives 11; a sum
  // of 41 arrives as 43 and gives 10. The first test also catches negative sums, and 1020 is 4
  // times 255.
  static uint8_t Apply(float u) {
    if (u < 4.0f) return 0;
    if (u >= 1020.0f) return 255;
    return static_cast<uint8_t>(static_cast<int32_t>(u) >> 2);
  }
};

template <>
struct Narrower<uint16_t, Narrow::kFast> {
  // The same rule with 262140 = 4 times 65535. Sums of this size are far below 2^24, where float
  // stops holding every whole number.
  static uint16_t Apply(float u) {
    if (u < 4.0f) return 0;
    if (u >= 262140.0f) return 0xFFFF;
    return static_cast<uint16_t>(static_cast<int32_t>(u) >> 2);
  }
};

template <>
struct Narrower<uint8_t, Narrow::kSlow> {
  // Negative sums are caught after the shift here: -3.5 is cut to -3, shifts to -1 and is raised
  // to 0. The upper test comes before the cast.
  static uint8_t Apply(double u) {
    if (u >= 1020.0) return 255;
    return static_cast<uint8_t>(std::max(0, static_cast<int32_t>(u) >> 2));
  }
};

template <>
struct Narrower<uint16_t, Narrow::kSlow> {
  static uint16_t Apply(double u) {
    if (u >= 262140.0) return 0xFFFF;
    return static_cast<uint16_t>(std::max(0, static_cast<int32_t>(u) >> 2));
  }
};

template <>
struct Narrower<float, Narrow::kFloat> {
  // No clamp, so values outside 0..1 pass through; Stretch adds no rounding term for this rule.
  static float Apply(float u) { return u * 0.25f; }
};

// Sample must have the size of the source's plane bytes, since tile storage is read through it,
// and dst must share the pixel layout. An error ends the loop with the earlier rows already
// written.
template <class Sample, class Real, Narrow N>
int Stretch(CImageRec* source, const _QVRect& s, CImageRec* dst, const _QVRect& d, struct __QVProgress* progress) {
  const int32_t planes = source->GetNumPlanes();
  const int32_t depth = source->GetDepth();
  CImageTile upper(s.x, s.y, s.width, 1, planes, depth);
  CImageTile lower(s.x, s.y, s.width, 1, planes, depth);
  CImageTile out(d.x, d.y, d.width, 1, planes, depth);
  upper.SetAllocKind(kTileAllocHeap);
  lower.SetAllocKind(kTileAllocHeap);
  out.SetAllocKind(kTileAllocHeap);
  if (int err = out.Realloc()) return err;
  const int32_t last = s.y + s.height - 1;
  const Real stepY = static_cast<Real>(s.height) / static_cast<Real>(d.height);
  const Real stepX = static_cast<Real>(s.width) / static_cast<Real>(d.width);
  // Half of the weight 4: the narrowing's shift then rounds the mean to the nearest value.
  const Real round = N == Narrow::kFloat ? Real(0) : Real(2);
  // Lines up the centres of the two grids. Shrinking 8 rows to 4 has step 2 and starts at 0.5, so
  // the outputs average rows 0 and 1, 2 and 3, and so on. Enlarging 4 to 8 starts at -0.25: that
  // weight lies outside 0..1, the sum may leave the sample range, and the integer narrowers clamp
  // it.
  Real m = (stepY - 1) * Real(0.5);
  int32_t r = s.y;
  int32_t upperRow = INT32_MIN, lowerRow = INT32_MIN;
  for (int32_t j = 0; j < d.height; ++j) {
    while (m > 1) {
      m -= 1;
      // r stops one short of the last row so that r and r + 1 stay a real pair. With a single
      // source row both tiles hold that row.
      if (r + 1 < last) ++r;
    }
    if (int err = QVProgressDoProgressUpdateStage(progress, j)) return err;
    const int32_t r2 = std::min(r + 1, last);
    // Each tile remembers the row it holds, so an enlargement reads a row pair once and reuses it
    // for the following destination rows.
    if (upperRow != r) {
      upper.SetY(r);
      if (int err = source->GetImageTile(&upper, source->GetLoPlane(), -1, 0)) return err;
      upperRow = r;
    }
    if (lowerRow != r2) {
      lower.SetY(r2);
      if (int err = source->GetImageTile(&lower, source->GetLoPlane(), -1, 0)) return err;
      lowerRow = r2;
    }
    const auto* a0 = reinterpret_cast<const Sample*>(upper.GetDataPtr());
    const auto* c0 = reinterpret_cast<const Sample*>(lower.GetDataPtr());
    auto* o = reinterpret_cast<Sample*>(out.GetDataPtr());
    if (!a0 || !c0) return kQVResultBadParam;
    // The horizontal weight starts afresh in each row, by the same centre rule as m.
    Real t = (stepX - 1) * Real(0.5);
    int32_t column = 0;
    for (int32_t i = 0; i < d.width; ++i) {
      while (t > 1) {
        t -= 1;
        if (column + 1 < s.width) ++column;
      }
      // At the right edge the last column is its own neighbour. Then b equals a and d equals c,
      // and t cancels out.
      const int32_t right = column + 1 < s.width ? column + 1 : column;
      const Sample* a = a0 + column * planes;
      const Sample* b = a0 + right * planes;
      const Sample* c = c0 + column * planes;
      const Sample* dd = c0 + right * planes;
      for (int32_t p = 0; p < planes; ++p) {
        const Real av = a[p], bv = b[p], cv = c[p], dv = dd[p];
        // The horizontal and vertical blends are added, each with total weight 2. With a 10, b 20,
        // c 30, d 40, t 0.5 and m 0.25 the terms are 30 + 20 + 17.5 + 22.5 = 90; with the rounding
        // 2 that is 92, narrowed to 23. A flat area of value v gives 4v and so keeps its value.
        const Real u = (bv + dv) * t + (av + cv) * (1 - t) + (dv + cv) * m + (bv + av) * (1 - m) + round;
        o[i * planes + p] = Narrower<Sample, N>::Apply(u);
      }
      t += stepX;
    }
    out.SetY(d.y + j);
    if (int err = dst->SetImageTile(&out, dst->GetLoPlane(), -1, 0)) return err;
    m += stepY;
  }
  return 0;
}

}  // namespace

// Chooses by sample size. Only four-plane 8-bit and three- or four-plane 16-bit pixels get float
// sums with integer narrowing; other integer layouts use double.
int CImageRec::StretchBilinearBlit(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                                   struct __QVProgress* progress) {
  const int32_t planes = GetNumPlanes();
  switch (fPlaneBytes) {
    case 2:
      // The 16-bit worker is written for three and four planes; other counts take the
      // general worker.
      if (planes == 3 || planes == 4)
        return StretchBilinearBlit16(srcRect, dst, dstRect, progress, dst->GetNumPlanes() == 4);
      return StretchBilinearBlitSlow(srcRect, dst, dstRect, progress);
    case 1:
      // With one byte per plane, 4 column bytes mean four planes.
      if (fColBytes == 4) return StretchBilinearBlit8(srcRect, dst, dstRect, progress);
      return StretchBilinearBlitSlow(srcRect, dst, dstRect, progress);
    case 4:
      return StretchBilinearBlitFloat(srcRect, dst, dstRect, progress);
    default:
      QV_LOG_EVENT(kQVResultUnsupportedFormat);
      return kQVResultUnsupportedFormat;
  }
}

// Relies on the caller for one-byte samples and does not test them again. The lock covers direct
// calls; under Blit it is already held.
int CImageRec::StretchBilinearBlit8(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                                    struct __QVProgress* progress) {
  StMutexLocker lock(fMutex);
  return Stretch<uint8_t, float, Narrow::kFast>(this, srcRect, dst, dstRect, progress);
}

int CImageRec::StretchBilinearBlit16(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                                     struct __QVProgress* progress, bool) {
  // Blit has made sure both records have the same planes, so the three- and four-plane
  // forms are the same loop over the record's planes.
  StMutexLocker lock(fMutex);
  return Stretch<uint16_t, float, Narrow::kFast>(this, srcRect, dst, dstRect, progress);
}

int CImageRec::StretchBilinearBlitSlow(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                                       struct __QVProgress* progress) {
  StMutexLocker lock(fMutex);
  // The sample size is tested here because this worker serves two of them.
  if (fPlaneBytes == 1) return Stretch<uint8_t, double, Narrow::kSlow>(this, srcRect, dst, dstRect, progress);
  if (fPlaneBytes == 2) return Stretch<uint16_t, double, Narrow::kSlow>(this, srcRect, dst, dstRect, progress);
  QV_LOG_EVENT(kQVResultUnsupportedFormat);
  return kQVResultUnsupportedFormat;
}

// Reads each 4-byte sample as a float, so the record must hold 32-bit floating-point planes.
int CImageRec::StretchBilinearBlitFloat(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                                        struct __QVProgress* progress) {
  StMutexLocker lock(fMutex);
  return Stretch<float, float, Narrow::kFloat>(this, srcRect, dst, dstRect, progress);
}

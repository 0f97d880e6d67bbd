// The HDR merger.
#include "QVRawMergeHDR.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>

#include "QVRawFileSet.h"

namespace {

constexpr float kWhite = 65535.f;
// Weights fall from 1 to 0 between these shares of white at the top...
constexpr float kHighRampStart = 0.90f;
constexpr float kHighRampEnd = 0.98f;
// ...and between these at the noise floor.
constexpr float kFloor = 0.0005f;
constexpr float kFloorRampEnd = 0.01f;
// The noise of a sample v (16-bit levels): shot noise a * v, read noise b, and the uncertainty of a
// bracket's exposure against its nominal value (a share of the reference).
constexpr float kShotGain = 2.f;
constexpr float kReadNoise = 32.f;
constexpr float kExposureUncertainty = 0.03f;
// The unit of work a thread takes at a time, and so also how often the cancel flag is read.
constexpr int32_t kBandRows = 32;
// Deviations a bracket may depart from the reference by, per deghosting level.
constexpr float kGhostDeviations[5] = {0.f, 6.f, 4.f, 3.f, 2.f};

// The brightest channel decides the top end, because one clipped channel is enough to falsify the
// colour; the mean decides the noise end. A peak at 0.94 of white with a mean above 0.01 gives
// (0.98 - 0.94) / 0.08 = 0.5.
float hdrSampleWeight(float mean, float peak) {
  const float top = peak / kWhite;
  const float low = mean / kWhite;
  if (top >= kHighRampEnd || low <= kFloor) return 0.f;
  float weight = 1.f;
  if (top > kHighRampStart) weight *= (kHighRampEnd - top) / (kHighRampEnd - kHighRampStart);
  if (low < kFloorRampEnd) weight *= (low - kFloor) / (kFloorRampEnd - kFloor);
  return weight;
}

// The caller's cancel flag, which another thread may set while the bands are merged.
bool hdrCancelled(const bool* cancel) { return cancel && __atomic_load_n(cancel, __ATOMIC_RELAXED); }

}  // namespace

// The clamp also keeps the level a valid index into the five entries of kGhostDeviations.
void QVRawMergeHDR::setGhostLevel(int32_t level) { fGhostLevel = std::clamp(level, 0, 4); }

// Pairs with the malloc in mergeSet; delete[] would not match it.
void QVRawMergeHDR::freePixels(uint16_t* pixels) { std::free(pixels); }

bool QVRawMergeHDR::findShifts(QVRawFileSet& set, int32_t reference) {
  const int32_t width = set.entry(0).width;
  const int32_t height = set.entry(0).height;
  // Rounded up so that the longest side fits kAlignSide: 6000 x 4000 gives factor 6 and planes of
  // 1000 x 666. The 4 rows left over at the bottom are not read.
  const int32_t factor = std::max(1, (std::max(width, height) + kAlignSide - 1) / kAlignSide);
  const int32_t planeWidth = width / factor;
  const int32_t planeHeight = height / factor;
  if (planeWidth < 8 || planeHeight < 8) return false;
  std::vector<std::vector<uint8_t>> planes(static_cast<size_t>(set.count()));
  std::vector<const uint8_t*> pointers;
  for (int32_t i = 0; i < set.count(); ++i) {
    const uint16_t* samples = set.entry(i).samples;
    std::vector<uint8_t>& plane = planes[static_cast<size_t>(i)];
    plane.resize(static_cast<size_t>(planeWidth) * planeHeight);
    for (int32_t y = 0; y < planeHeight; ++y) {
      for (int32_t x = 0; x < planeWidth; ++x) {
        uint64_t sum = 0;
        for (int32_t dy = 0; dy < factor; ++dy) {
          const uint16_t* row = samples + (static_cast<size_t>(y) * factor + dy) * width * 3;
          for (int32_t dx = 0; dx < factor; ++dx) {
            const uint16_t* p = row + (static_cast<size_t>(x) * factor + dx) * 3;
            sum += uint64_t(p[0]) + p[1] + p[2];
          }
        }
        // A square root spreads the dark tones the thresholds compare over more levels.
        const double mean = static_cast<double>(sum) / (3.0 * factor * factor) / kWhite;
        // A tone at 4 % of white is stored as 51, where a linear plane would give it 10.
        plane[static_cast<size_t>(y) * planeWidth + x] = static_cast<uint8_t>(std::lround(std::sqrt(mean) * 255.0));
      }
    }
    // The outer vector got its full size before the loop and a plane is not resized after this, so
    // the pointers stay valid for the aligner.
    pointers.push_back(plane.data());
  }
  std::vector<std::array<int32_t, 2>> shifts;
  // On failure the set keeps no shifts: mergeSet then reads zeros from shiftAt and merges
  // unaligned, and the next merge of the set searches again.
  if (!fAligner(set.count(), reference, pointers.data(), planeWidth, planeHeight, shifts) ||
      shifts.size() != static_cast<size_t>(set.count()))
    return false;
  // From plane pixels back to bracket pixels: 3 at factor 6 is 18. Shifts are therefore multiples
  // of the factor.
  for (std::array<int32_t, 2>& shift : shifts) {
    shift[0] *= factor;
    shift[1] *= factor;
  }
  set.setShifts(shifts, width);
  return true;
}

// Runs in phases that depend on each other: shifts and scales first, then the bands on several
// threads into fRadiance and fGhost, then one exposure for the whole image, and last the 16-bit
// copy. The caller owns the returned buffer.
uint16_t* QVRawMergeHDR::mergeSet(QVRawFileSet& set, bool proxy) {
  (void)proxy;  // both sizes merge alike; the shifts found on one serve the other
  fCode = 0;
  fGhostShare = 0;
  if (set.count() < 1 || !set.sizesAgree()) {
    fCode = 1005;
    return nullptr;
  }
  const int32_t count = set.count();
  const int32_t width = set.entry(0).width;
  const int32_t height = set.entry(0).height;
  // Stays -1 without a valid key frame, and deghosting is then skipped. The fallback below always
  // names a bracket: the middle one is position 1 for 3 or 4 brackets and 0 for a single one.
  int32_t reference = fKeyFrame >= 0 && fKeyFrame < count ? fKeyFrame : -1;
  const int32_t base = set.baseIndex() >= 0 && set.baseIndex() < count ? set.baseIndex() : -1;
  const int32_t fallback = reference >= 0 ? reference : base >= 0 ? base : (count + 1) / 2 - 1;
  const float baseEV = set.entry(base >= 0 ? base : fallback).exposureValue;

  std::vector<std::array<int32_t, 2>> shifts(static_cast<size_t>(count), std::array<int32_t, 2>{0, 0});
  if (fAlign && count > 1 && fAligner) {
    if (!set.hasShifts()) findShifts(set, fallback);
    for (int32_t i = 0; i < count; ++i) shifts[static_cast<size_t>(i)] = set.shiftAt(i, width);
  }
  // A bracket 2 EV above the base gets 2^-2 = 0.25, so its sample 40000 counts as 10000 on the
  // base scale.
  std::vector<float> scales(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    scales[static_cast<size_t>(i)] = std::exp2(-(set.entry(i).exposureValue - baseEV));

  const size_t pixels = static_cast<size_t>(width) * height;
  try {
    fRadiance.assign(pixels * 3, 0.f);
    fGhost.assign(pixels, 0);
  } catch (const std::bad_alloc&) {
    // Both buffers are emptied, so that readers never find one of them without the other.
    fRadiance.clear();
    fGhost.clear();
    fCode = 1002;
    return nullptr;
  }
  const float deviations = kGhostDeviations[fGhostLevel];
  std::atomic<int32_t> nextBand{0};
  std::atomic<bool> stopped{false};
  std::atomic<size_t> ghosted{0};

  // The body of each thread. The scratch vectors are its own, and the shared outputs are written
  // only in rows of the band it took, so they need no lock.
  auto work = [&] {
    std::vector<float> estimate(static_cast<size_t>(count) * 3);
    std::vector<float> weight(static_cast<size_t>(count));
    std::vector<float> sigma(static_cast<size_t>(count));
    std::vector<uint8_t> present(static_cast<size_t>(count));
    size_t bandGhosted = 0;
    for (;;) {
      // The atomic increment gives each band to exactly one thread.
      const int32_t band = nextBand.fetch_add(1);
      const int32_t y0 = band * kBandRows;
      if (y0 >= height || stopped.load(std::memory_order_relaxed)) break;
      if (hdrCancelled(fCancel)) {
        // Makes the other threads leave at their next band too.
        stopped = true;
        break;
      }
      const int32_t y1 = std::min(height, y0 + kBandRows);
      for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = 0; x < width; ++x) {
          for (int32_t i = 0; i < count; ++i) {
            const size_t at = static_cast<size_t>(i);
            // The shift says where the bracket's content lies, so it is added to the output
            // position. A position that falls outside the bracket leaves it out of this pixel.
            const int32_t sx = x + shifts[at][0];
            const int32_t sy = y + shifts[at][1];
            present[at] = sx >= 0 && sy >= 0 && sx < width && sy < height;
            weight[at] = 0.f;
            if (!present[at]) continue;
            const uint16_t* p = set.entry(i).samples + (static_cast<size_t>(sy) * width + sx) * 3;
            const float mean = (float(p[0]) + p[1] + p[2]) / 3.f;
            const float peak = float(std::max({p[0], p[1], p[2]}));
            for (int c = 0; c < 3; ++c) estimate[at * 3 + c] = p[c] * scales[at];
            // Dividing by the scale favours the longer exposures: at scale 0.25 a full weight
            // becomes 4.
            weight[at] = hdrSampleWeight(mean, peak) / scales[at];
            // The noise is computed at the sample's own level and then scaled like the estimate. A
            // mean of 4000 gives sqrt(8000 + 1024), about 95, or 24 at scale 0.25.
            sigma[at] = scales[at] * std::sqrt(kShotGain * mean + kReadNoise * kReadNoise);
          }
          float dropped = 0.f;
          float total = 0.f;
          for (int32_t i = 0; i < count; ++i) total += weight[static_cast<size_t>(i)];
          // Where the key frame itself is clipped or black there is nothing to compare with, so no
          // bracket is dropped.
          if (deviations > 0.f && reference >= 0 && weight[static_cast<size_t>(reference)] > 0.f) {
            const size_t r = static_cast<size_t>(reference);
            const float refLight = (estimate[r * 3] + estimate[r * 3 + 1] + estimate[r * 3 + 2]) / 3.f;
            for (int32_t i = 0; i < count; ++i) {
              const size_t at = static_cast<size_t>(i);
              if (i == reference || weight[at] <= 0.f) continue;
              const float light = (estimate[at * 3] + estimate[at * 3 + 1] + estimate[at * 3 + 2]) / 3.f;
              const float uncertainty = kExposureUncertainty * refLight;
              const float spread =
                  std::sqrt(sigma[at] * sigma[at] + sigma[r] * sigma[r] + uncertainty * uncertainty);
              // With a reference of 10000, both sigmas at 145 and an uncertainty of 300, the
              // spread is about 363; level 2 allows 4 times that, so a bracket more than about
              // 1450 away is dropped.
              if (std::fabs(light - refLight) > deviations * spread) {
                dropped += weight[at];
                weight[at] = 0.f;
              }
            }
          }
          float* out = fRadiance.data() + (static_cast<size_t>(y) * width + x) * 3;
          const float kept = total - dropped;
          if (kept > 0.f) {
            for (int c = 0; c < 3; ++c) {
              float sum = 0.f;
              for (int32_t i = 0; i < count; ++i) sum += weight[static_cast<size_t>(i)] * estimate[static_cast<size_t>(i) * 3 + c];
              out[c] = sum / kept;
            }
          } else {
            // Clipped or black in every bracket: the key frame's value (or the nearest bracket's).
            int32_t source = present[static_cast<size_t>(fallback)] ? fallback : -1;
            // Takes the first bracket in set order that covers the pixel. Estimates are filled in
            // for present brackets even at weight 0, so they can be used here.
            for (int32_t i = 0; source < 0 && i < count; ++i)
              if (present[static_cast<size_t>(i)]) source = i;
            for (int c = 0; c < 3; ++c) out[c] = source >= 0 ? estimate[static_cast<size_t>(source) * 3 + c] : 0.f;
          }
          if (dropped > 0.f) {
            // Dropping 4 of a total weight of 5 stores 204. Pixels where nothing was dropped keep
            // the 0 from the assign.
            fGhost[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>(std::lround(std::clamp(dropped / total, 0.f, 1.f) * 255.f));
            ++bandGhosted;
          }
        }
      }
    }
    // Added once per thread, which keeps the shared counter out of the pixel loop.
    ghosted += bandGhosted;
  };
  // No more threads than bands: 100 rows make 4 bands. hardware_concurrency may return 0, which
  // the clamp raises to 1.
  const int32_t threads =
      std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, std::max(1, (height + kBandRows - 1) / kBandRows));
  std::vector<std::thread> pool;
  for (int32_t t = 1; t < threads; ++t) pool.emplace_back(work);
  // The calling thread works too, hence the pool starts at 1. The joins must come before the
  // results are read.
  work();
  for (std::thread& thread : pool) thread.join();
  // The flag is read once more for a cancel that came after the last band was handed out.
  if (stopped || hdrCancelled(fCancel)) {
    fCode = 1007;
    return nullptr;
  }
  fGhostShare = static_cast<double>(ghosted.load()) / static_cast<double>(pixels);

  // The 99.9th percentile of the pixels' brightest channel, over at most kPercentileSamples of them.
  constexpr size_t kPercentileSamples = size_t(1) << 22;
  const size_t step = std::max<size_t>(1, pixels / kPercentileSamples);
  std::vector<float> peaks;
  peaks.reserve(pixels / step + 1);
  for (size_t p = 0; p < pixels; p += step)
    peaks.push_back(std::max({fRadiance[p * 3], fRadiance[p * 3 + 1], fRadiance[p * 3 + 2]}));
  const size_t rank = std::min(peaks.size() - 1, peaks.size() * 999 / 1000);
  // Only the element at rank has to be in its sorted place, so a full sort is spared.
  std::nth_element(peaks.begin(), peaks.begin() + static_cast<std::ptrdiff_t>(rank), peaks.end());
  // The floor of 1 keeps the logarithm defined for an all-black image.
  const double percentile = std::max(1.0, static_cast<double>(peaks[rank]));
  // A percentile of 200000 is 3.05 times white, log2 of that is 1.61, so 2 stops. The small
  // subtraction keeps an exact doubling at 1 stop despite rounding, and the lower bound of 0 means
  // a dark image is not brightened.
  const int32_t stops = std::max(0, static_cast<int32_t>(std::ceil(std::log2(percentile / kWhite) - 1e-6)));
  fMergeExposure = static_cast<float>(stops);

  auto* merged = static_cast<uint16_t*>(std::malloc(pixels * 3 * sizeof(uint16_t)));
  if (!merged) {
    fCode = 1002;
    return nullptr;
  }
  // With 2 stops a radiance of 200000 is stored as 50000. Values still above white, among the
  // brightest pixels, are clamped.
  const float toStored = std::exp2(-static_cast<float>(stops));
  for (size_t s = 0; s < pixels * 3; ++s)
    merged[s] = static_cast<uint16_t>(std::lround(std::clamp(fRadiance[s] * toStored, 0.f, kWhite)));
  return merged;
}

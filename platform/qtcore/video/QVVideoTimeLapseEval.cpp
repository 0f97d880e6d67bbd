// The frame measurements: luma histograms and squared differences, steady-level flicker
// factors and the shake test against the mean difference.
#include "QVVideoTimeLapseEval.h"

#include <cmath>
#include <cstddef>

// Measures frames in one pass and judges them in a second. Each measured frame adds an entry and
// leaves its luma plane behind for comparison with the next, so frames must arrive in order.
// analyse() then needs the whole list, because it follows the brightness from frame to frame and
// compares each difference with the mean. removeSkipped() comes after it, as it acts on the marks
// set there.
void QVVideoTimeLapseEval::estimateFrameDiscrepency(int32_t index, const uint8_t* pixels, int32_t width,
                                                    int32_t height) {
  const size_t n = (pixels && width > 0 && height > 0) ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
  uint32_t histogram[256] = {0};
  // A frame of another pixel count starts a new plane: nothing is read past the old one.
  const bool compare = index != 0 && n != 0 && fPreviousLuma.size() == n;
  std::vector<uint8_t> luma(n);
  float sum = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = pixels + i * 3;
    // Weights red, green and blue 1:2:1 in integers: pure green gives 127, pure red 63.
    const uint8_t y = static_cast<uint8_t>((p[0] + 2 * p[1] + p[2]) >> 2);
    luma[i] = y;
    ++histogram[y];
    if (compare) {
      const float d = std::fabs(static_cast<float>(fPreviousLuma[i]) - static_cast<float>(y)) / 255.0f;
      sum += d * d;
    }
  }
  fPreviousLuma.swap(luma);
  // With 100 pixels the level is the first luma whose running count reaches 80.
  const uint64_t reach = static_cast<uint64_t>(static_cast<float>(n) * 0.8f);
  int32_t level = 0;
  uint64_t cumulative = 0;
  for (int i = 0; i < 256; ++i) {
    cumulative += histogram[i];
    if (n != 0 && cumulative >= reach) {
      level = i;
      break;
    }
  }
  QVFrameMeasure measured;
  measured.index = index;
  measured.level = level;
  // Adding 1 keeps a black frame, level 0, from dividing by zero.
  measured.discrepancy = sum / static_cast<float>(level + 1);
  fSpecs.push_back(measured);
}

void QVVideoTimeLapseEval::analyse(int flags) {
  const size_t count = fSpecs.size();
  if (count >= 2) {
    float reference = static_cast<float>(fSpecs[0].level);
    for (size_t i = 1; i < count; ++i) {
      const float level = static_cast<float>(fSpecs[i].level);
      // Only steady frames move the reference, so slow changes of light are followed. From 100, a
      // level of 98 is within 2.5 and becomes the reference; a following 90 is not, and gets 98 /
      // 90, about 1.09.
      if (std::fabs(reference - level) > 0.025f * reference) {
        // A black frame has no ratio: it is left as it is.
        fSpecs[i].flicker = level > 0.0f ? reference / level : 1.0f;
      } else {
        fSpecs[i].flicker = 1.0f;
        reference = level;
      }
    }
  }
  if (count >= 3 && (flags & kMarkShake)) {
    float sum = 0.0f;
    int counted = 0;
    for (size_t i = 2; i < count; ++i) {
      // Frames with a brightness jump are left out of the mean, since the jump itself raises their
      // difference.
      if (std::fabs(fSpecs[i].flicker - 1.0f) < 0.01f) {
        sum += fSpecs[i].discrepancy;
        ++counted;
      }
    }
    if (counted > 0) {
      // The small addend keeps the mean above zero when all counted frames are identical.
      const float mean = sum / static_cast<float>(counted) + 0.0001f;
      for (size_t i = 2; i < count;) {
        if (std::fabs(fSpecs[i].flicker - 1.0f) < 0.3f && fSpecs[i].discrepancy / mean > 1.25f) {
          fSpecs[i].skipped = true;
          i += 2;  // never two neighbours
        } else {
          ++i;
        }
      }
    }
  }
  // Must come last: the shake test above reads the factors.
  if (!(flags & kKeepFlicker))
    for (QVFrameMeasure& measured : fSpecs) measured.flicker = 1.0f;
}

void QVVideoTimeLapseEval::removeSkipped() {
  std::vector<QVFrameMeasure> kept;
  kept.reserve(fSpecs.size());
  for (const QVFrameMeasure& measured : fSpecs)
    if (!measured.skipped) kept.push_back(measured);
  // The kept entries retain their index, so position and index may differ from here on.
  fSpecs.swap(kept);
}

// The measurements of a time-lapse's frames before they are encoded: each frame's brightness
// level and its difference from the frame before, then the flicker factors and shake marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "QVFrameMeasure.h"

class QVVideoTimeLapseEval {
 public:
  // The flags of analyse.
  static constexpr int kKeepFlicker = 1;
  static constexpr int kMarkShake = 2;

  // Measures one frame of packed 8-bit RGB (width x 3 bytes a row) and appends its
  // measurement; frames come in order, the first with index 0. A frame whose pixel count
  // differs from the previous one's is not compared with it (discrepancy 0).
  void estimateFrameDiscrepency(int32_t index, const uint8_t* pixels, int32_t width, int32_t height);
  // Flicker factors (kept with kKeepFlicker, else all 1) and shake marks (with kMarkShake).
  void analyse(int flags);
  // Drops the measurements marked skipped, keeping the others' order.
  void removeSkipped();

  const std::vector<QVFrameMeasure>& specs() const { return fSpecs; }
  // The measurement of a frame position, or null.
  const QVFrameMeasure* spec(size_t position) const { return position < fSpecs.size() ? &fSpecs[position] : nullptr; }
  // Tests: a measurement appended as given.
  void appendForTesting(const QVFrameMeasure& measured) { fSpecs.push_back(measured); }

 private:
  std::vector<QVFrameMeasure> fSpecs;
  std::vector<uint8_t> fPreviousLuma;
};

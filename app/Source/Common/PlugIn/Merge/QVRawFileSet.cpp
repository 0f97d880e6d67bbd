// The inputs of one HDR merge.
#include "QVRawFileSet.h"

#include <cmath>

namespace {
bool rawSetSideFits(int32_t side) { return side >= 1 && side <= QVRawFileSet::kMaxSide; }
}  // namespace

bool QVRawFileSet::add(const uint16_t* samples, int32_t width, int32_t height, float exposureValue) {
  if (!samples || !rawSetSideFits(width) || !rawSetSideFits(height) || !std::isfinite(exposureValue)) return false;
  // The first bracket fixes the size of the set. Only the samples pointer is stored, so the
  // caller's buffer has to live as long as the set is merged.
  if (!fEntries.empty() && (fEntries.front().width != width || fEntries.front().height != height)) return false;
  fEntries.push_back(Entry{samples, width, height, exposureValue});
  return true;
}

bool QVRawFileSet::setImageData(int32_t position, const uint16_t* samples, int32_t width, int32_t height) {
  if (position < 0 || position >= count() || !samples || !rawSetSideFits(width) || !rawSetSideFits(height))
    return false;
  // The exposure value stays. Brackets are swapped one at a time, so the set holds mixed sizes
  // until the last one is replaced.
  Entry& entry = fEntries[static_cast<size_t>(position)];
  entry.samples = samples;
  entry.width = width;
  entry.height = height;
  return true;
}

// True for an empty set, so mergeSet tests the count as well.
bool QVRawFileSet::sizesAgree() const {
  for (const Entry& entry : fEntries)
    if (entry.width != fEntries.front().width || entry.height != fEntries.front().height) return false;
  return true;
}

void QVRawFileSet::setShifts(const std::vector<std::array<int32_t, 2>>& shifts, int32_t foundWidth) {
  fShifts = shifts;
  // A width of 0 makes hasShifts false, so a list of the wrong length counts as none.
  fShiftsWidth = foundWidth > 0 && shifts.size() == fEntries.size() ? foundWidth : 0;
}

std::array<int32_t, 2> QVRawFileSet::shiftAt(int32_t position, int32_t width) const {
  if (!hasShifts() || position < 0 || position >= count()) return {0, 0};
  const std::array<int32_t, 2>& found = fShifts[static_cast<size_t>(position)];
  // A shift of 8 found at width 1000 becomes 48 at width 6000.
  const double scale = static_cast<double>(width) / fShiftsWidth;
  return {static_cast<int32_t>(std::lround(found[0] * scale)), static_cast<int32_t>(std::lround(found[1] * scale))};
}

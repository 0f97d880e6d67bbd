// The inputs of one HDR merge: each bracket's 16-bit linear RGB samples with its exposure value,
// in exposure order, the base exposure's position and the shifts that align the brackets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QVRawFileSet {
 public:
  // One bracket: interleaved R, G, B samples (rows of width x 3, not owned) and its exposure value.
  struct Entry {
    const uint16_t* samples = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    float exposureValue = 0;
  };

  // The largest side a bracket may have.
  static constexpr int32_t kMaxSide = 65535;

  // Adds a bracket after the others; false (nothing added) for no samples, a side outside 1 to
  // kMaxSide, or a size other than the first bracket's.
  bool add(const uint16_t* samples, int32_t width, int32_t height, float exposureValue);
  // Replaces the samples of the bracket at position (the full-size pixels of a proxy-size set);
  // false for a position out of range, no samples or a side outside 1 to kMaxSide.
  bool setImageData(int32_t position, const uint16_t* samples, int32_t width, int32_t height);
  // Where the exposure values are counted from: -1 (none) or a position.
  void setBaseIndex(int32_t position) { fBase = position; }
  int32_t baseIndex() const { return fBase; }

  int32_t count() const { return static_cast<int32_t>(fEntries.size()); }
  const Entry& entry(int32_t position) const { return fEntries[static_cast<std::size_t>(position)]; }
  // True when every bracket has the first one's size.
  bool sizesAgree() const;

  // The brackets' shifts (whole pixels: where each one's content lies relative to the reference)
  // as found over brackets foundWidth wide; kept for the next merge of the set at any size.
  void setShifts(const std::vector<std::array<int32_t, 2>>& shifts, int32_t foundWidth);
  bool hasShifts() const { return fShiftsWidth > 0 && fShifts.size() == fEntries.size(); }
  // The shift of the bracket at position for brackets width wide (scaled from where they were found).
  std::array<int32_t, 2> shiftAt(int32_t position, int32_t width) const;

 private:
  std::vector<Entry> fEntries;
  std::vector<std::array<int32_t, 2>> fShifts;
  int32_t fShiftsWidth = 0;
  int32_t fBase = -1;
};

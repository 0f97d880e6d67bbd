// The preset as the host plug-in proxy keeps it between runs (a filter's scripting data): the
// preset's data and its extended data in one block, read back with every length checked.
#pragma once

#include <QByteArray>

class KTZPreset;

// The block: the ASCII "combined" (no terminator), then the data's length (unsigned 64 bits, this
// machine's byte order) and the data, then the extended data's length and the extended data.
class KTZPresetCombinedData {
 public:
  static constexpr char kStrCombined[] = "combined";
  static constexpr int kTagSize = 8;

  // The block of a preset with both parts; a preset without extended data gives its data
  // unchanged, one without data nothing.
  static QByteArray createCombinedDataFromPreset(const KTZPreset& preset);
  // A new preset (one reference for the caller) from a block: data that does not begin with
  // "combined" is the preset's data as it is; a block whose lengths run past its end (cut short,
  // damaged) gives a preset without data. 0.
  static int createPresetFromCombinedData(const QByteArray& data, KTZPreset*& outPreset);
};

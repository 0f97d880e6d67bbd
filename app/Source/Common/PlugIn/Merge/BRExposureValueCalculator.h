// The exposure value of one bracket from its shutter, aperture and ISO texts: each fact snapped to
// the nearest standard full, half or third stop, so brackets one stop apart differ by exactly one.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

// One photo's exposure facts as the metadata gives them, their snapped values and the result.
struct BRExposureValueData {
  QString shutterText;
  float shutterSeconds = 0;
  float realShutter = 0;
  float aperture = 0;
  float realAperture = 0;
  QString isoText;
  float iso = 0;
  float realIso = 0;
  float exposureValue = 0;
  bool valid = false;
};

// One row of a stop table; exactly one mark is set.
struct BRRealStopValue {
  double value;
  std::uint8_t fullStop;
  std::uint8_t halfStop;
  std::uint8_t thirdStop;
};

class BRExposureValueCalculator {
 public:
  static constexpr std::size_t kShutterRows = 102;
  static constexpr std::size_t kApertureRows = 73;
  static constexpr std::size_t kIsoRows = 73;

  // Parses and snaps the three facts in order, stopping at the first failure (1003 an empty or
  // unusable text, a zero denominator or aperture; 1016 no table row); sets valid when all pass.
  int parseExposureValueData(BRExposureValueData& data) const;
  // log2(ISO x shutter / aperture^2) of the snapped facts; 1003 (nothing changed) when not valid.
  int calcExposureValue(BRExposureValueData& data) const;

  int _parseShutterValue(BRExposureValueData& data) const;
  int _parseApertureValue(BRExposureValueData& data) const;
  int _parseIsoValue(BRExposureValueData& data) const;

  // The nearest row of a sorted table: below the first row the first, above the last the last,
  // exactly halfway the lower one; nothing for an empty or one-row table or a not-a-number.
  static std::optional<std::size_t> _lookupInTable(double value, const BRRealStopValue* table, std::size_t rows);
  static std::optional<std::size_t> _lookupInShutterSpeedTable(double value);
  static std::optional<std::size_t> _lookupInApertureTable(double value);
  static std::optional<std::size_t> _lookupInIsoTable(double value);
  // The output is 0, then the nearest row's value when one is found; always 0.
  static int _lookupRealShutterSpeed(float value, float& out);
  static int _lookupRealAperture(float value, float& out);
  static int _lookupRealIso(float value, float& out);
};

extern const BRRealStopValue gRealShutterValues[BRExposureValueCalculator::kShutterRows];
extern const BRRealStopValue gRealApertureValues[BRExposureValueCalculator::kApertureRows];
extern const BRRealStopValue gRealIsoValues[BRExposureValueCalculator::kIsoRows];

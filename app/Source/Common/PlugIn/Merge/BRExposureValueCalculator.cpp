// The exposure value calculator and its three stop tables.
#include "BRExposureValueCalculator.h"

#include <cmath>
#include <limits>

#include "BRUtils.h"
#include "QVLog.h"

// Standard stops; each stop of the range is four rows: full, one third, one half, two thirds above.
const BRRealStopValue gRealShutterValues[BRExposureValueCalculator::kShutterRows] = {
    {5e-05, 0, 0, 1}, {6e-05, 1, 0, 0}, {8e-05, 0, 0, 1}, {9e-05, 0, 1, 0},
    {0.0001, 0, 0, 1}, {0.00012, 1, 0, 0}, {0.00015, 0, 0, 1}, {0.00017, 0, 1, 0},
    {0.00019, 0, 0, 1}, {0.00024, 1, 0, 0}, {0.00031, 0, 0, 1}, {0.00035, 0, 1, 0},
    {0.00039, 0, 0, 1}, {0.00049, 1, 0, 0}, {0.00062, 0, 0, 1}, {0.00069, 0, 1, 0},
    {0.00078, 0, 0, 1}, {0.00098, 1, 0, 0}, {0.00123, 0, 0, 1}, {0.00138, 0, 1, 0},
    {0.00155, 0, 0, 1}, {0.00195, 1, 0, 0}, {0.00246, 0, 0, 1}, {0.00276, 0, 1, 0},
    {0.0031, 0, 0, 1}, {0.00391, 1, 0, 0}, {0.00492, 0, 0, 1}, {0.00552, 0, 1, 0},
    {0.0062, 0, 0, 1}, {0.00781, 1, 0, 0}, {0.00984, 0, 0, 1}, {0.01105, 0, 1, 0},
    {0.0124, 0, 0, 1}, {0.01562, 1, 0, 0}, {0.01969, 0, 0, 1}, {0.0221, 0, 1, 0},
    {0.0248, 0, 0, 1}, {0.03125, 1, 0, 0}, {0.03937, 0, 0, 1}, {0.04419, 0, 1, 0},
    {0.04961, 0, 0, 1}, {0.0625, 1, 0, 0}, {0.07875, 0, 0, 1}, {0.08839, 0, 1, 0},
    {0.09921, 0, 0, 1}, {0.125, 1, 0, 0}, {0.15749, 0, 0, 1}, {0.17678, 0, 1, 0},
    {0.19843, 0, 0, 1}, {0.25, 1, 0, 0}, {0.31498, 0, 0, 1}, {0.35355, 0, 1, 0},
    {0.39685, 0, 0, 1}, {0.5, 1, 0, 0}, {0.62996, 0, 0, 1}, {0.70711, 0, 1, 0},
    {0.7937, 0, 0, 1}, {1, 1, 0, 0}, {1.25992, 0, 0, 1}, {1.41421, 0, 1, 0},
    {1.5874, 0, 0, 1}, {2, 1, 0, 0}, {2.51984, 0, 0, 1}, {2.82843, 0, 1, 0},
    {3.1748, 0, 0, 1}, {4, 1, 0, 0}, {5.03968, 0, 0, 1}, {5.65686, 0, 1, 0},
    {6.3496, 0, 0, 1}, {8, 1, 0, 0}, {10.07937, 0, 0, 1}, {11.31371, 0, 1, 0},
    {12.69921, 0, 0, 1}, {16, 1, 0, 0}, {20.15874, 0, 0, 1}, {22.62742, 0, 1, 0},
    {25.39841, 0, 0, 1}, {32, 1, 0, 0}, {40.31747, 0, 0, 1}, {45.25485, 0, 1, 0},
    {50.79683, 0, 0, 1}, {64, 1, 0, 0}, {80.63494, 0, 0, 1}, {90.5097, 0, 1, 0},
    {101.59366, 0, 0, 1}, {128, 1, 0, 0}, {161.26989, 0, 0, 1}, {181.01939, 0, 1, 0},
    {203.18732, 0, 0, 1}, {256, 1, 0, 0}, {322.53978, 0, 0, 1}, {362.03878, 0, 1, 0},
    {406.37464, 0, 0, 1}, {512, 1, 0, 0}, {645.07955, 0, 0, 1}, {724.07757, 0, 1, 0},
    {812.74927, 0, 0, 1}, {1024, 1, 0, 0}, {1290.1591, 0, 0, 1}, {1448.15514, 0, 1, 0},
    {1625.49855, 0, 0, 1}, {2048, 1, 0, 0},
};

// The light falls with the square of the aperture number, so a full stop is a factor of about
// 1.41421. The 18 stops from 1 to 512 take four rows each, and the closing full stop makes 73.
// Rows must stay in ascending order, because the search walks neighbouring pairs.
const BRRealStopValue gRealApertureValues[BRExposureValueCalculator::kApertureRows] = {
    {1, 1, 0, 0}, {1.12246, 0, 0, 1}, {1.18921, 0, 1, 0}, {1.25992, 0, 0, 1},
    {1.41421, 1, 0, 0}, {1.5874, 0, 0, 1}, {1.68179, 0, 1, 0}, {1.7818, 0, 0, 1},
    {2, 1, 0, 0}, {2.24493, 0, 0, 1}, {2.37842, 0, 1, 0}, {2.51984, 0, 0, 1},
    {2.82843, 1, 0, 0}, {3.1748, 0, 0, 1}, {3.36359, 0, 1, 0}, {3.5636, 0, 0, 1},
    {4, 1, 0, 0}, {4.48985, 0, 0, 1}, {4.75683, 0, 1, 0}, {5.03969, 0, 0, 1},
    {5.65686, 1, 0, 0}, {6.34961, 0, 0, 1}, {6.72718, 0, 1, 0}, {7.1272, 0, 0, 1},
    {8.00001, 1, 0, 0}, {8.97971, 0, 0, 1}, {9.51367, 0, 1, 0}, {10.07939, 0, 0, 1},
    {11.31373, 1, 0, 0}, {12.69924, 0, 0, 1}, {13.45437, 0, 1, 0}, {14.25441, 0, 0, 1},
    {16.00004, 1, 0, 0}, {17.95944, 0, 0, 1}, {19.02736, 0, 1, 0}, {20.15878, 0, 0, 1},
    {22.62748, 1, 0, 0}, {25.39849, 0, 0, 1}, {26.90876, 0, 1, 0}, {28.50884, 0, 0, 1},
    {32.0001, 1, 0, 0}, {35.9189, 0, 0, 1}, {38.05474, 0, 1, 0}, {40.31759, 0, 0, 1},
    {45.25499, 1, 0, 0}, {50.797, 0, 0, 1}, {53.81755, 0, 1, 0}, {57.01771, 0, 0, 1},
    {64.00024, 1, 0, 0}, {71.83783, 0, 0, 1}, {76.10953, 0, 1, 0}, {80.63524, 0, 0, 1},
    {90.51003, 1, 0, 0}, {101.59407, 0, 0, 1}, {107.63516, 0, 1, 0}, {114.03548, 0, 0, 1},
    {128.00055, 1, 0, 0}, {143.67576, 0, 0, 1}, {152.21916, 0, 1, 0}, {161.27058, 0, 0, 1},
    {181.02018, 1, 0, 0}, {203.18827, 0, 0, 1}, {215.27046, 0, 1, 0}, {228.07111, 0, 0, 1},
    {256.00127, 1, 0, 0}, {287.35169, 0, 0, 1}, {304.4385, 0, 1, 0}, {322.54136, 0, 0, 1},
    {362.04058, 1, 0, 0}, {406.37679, 0, 0, 1}, {430.54119, 0, 1, 0}, {456.1425, 0, 0, 1},
    {512.00285, 1, 0, 0},
};

// ISO doubles with each full stop: 18 doublings from 3.125 to 819200 give 18 x 4 + 1 = 73 rows.
// Between 100 and 200 lie the third at 125.9921, the half at 141.4214 and the two thirds at
// 158.74009.
const BRRealStopValue gRealIsoValues[BRExposureValueCalculator::kIsoRows] = {
    {3.125, 1, 0, 0}, {3.93725, 0, 0, 1}, {4.41942, 0, 1, 0}, {4.96063, 0, 0, 1},
    {6.25, 1, 0, 0}, {7.87451, 0, 0, 1}, {8.83884, 0, 1, 0}, {9.92126, 0, 0, 1},
    {12.5, 1, 0, 0}, {15.74901, 0, 0, 1}, {17.67768, 0, 1, 0}, {19.84251, 0, 0, 1},
    {25, 1, 0, 0}, {31.49803, 0, 0, 1}, {35.35535, 0, 1, 0}, {39.68502, 0, 0, 1},
    {50, 1, 0, 0}, {62.99605, 0, 0, 1}, {70.7107, 0, 1, 0}, {79.37005, 0, 0, 1},
    {100, 1, 0, 0}, {125.9921, 0, 0, 1}, {141.4214, 0, 1, 0}, {158.74009, 0, 0, 1},
    {200, 1, 0, 0}, {251.9842, 0, 0, 1}, {282.8428, 0, 1, 0}, {317.48019, 0, 0, 1},
    {400, 1, 0, 0}, {503.9684, 0, 0, 1}, {565.6856, 0, 1, 0}, {634.96037, 0, 0, 1},
    {800, 1, 0, 0}, {1007.9368, 0, 0, 1}, {1131.3712, 0, 1, 0}, {1269.92074, 0, 0, 1},
    {1600, 1, 0, 0}, {2015.8736, 0, 0, 1}, {2262.7424, 0, 1, 0}, {2539.84148, 0, 0, 1},
    {3200, 1, 0, 0}, {4031.7472, 0, 0, 1}, {4525.4848, 0, 1, 0}, {5079.68296, 0, 0, 1},
    {6400, 1, 0, 0}, {8063.4944, 0, 0, 1}, {9050.9696, 0, 1, 0}, {10159.36593, 0, 0, 1},
    {12800, 1, 0, 0}, {16126.9888, 0, 0, 1}, {18101.9392, 0, 1, 0}, {20318.73186, 0, 0, 1},
    {25600, 1, 0, 0}, {32253.9776, 0, 0, 1}, {36203.8784, 0, 1, 0}, {40637.46371, 0, 0, 1},
    {51200, 1, 0, 0}, {64507.9552, 0, 0, 1}, {72407.7568, 0, 1, 0}, {81274.92742, 0, 0, 1},
    {102400, 1, 0, 0}, {129015.9104, 0, 0, 1}, {144815.5136, 0, 1, 0}, {162549.85485, 0, 0, 1},
    {204800, 1, 0, 0}, {258031.8208, 0, 0, 1}, {289631.0272, 0, 1, 0}, {325099.70969, 0, 0, 1},
    {409600, 1, 0, 0}, {516063.6416, 0, 0, 1}, {579262.0544, 0, 1, 0}, {650199.41939, 0, 0, 1},
    {819200, 1, 0, 0},
};

namespace {

// 2^-23: the tolerance of the row search and the smallest usable divisor and aperture.
constexpr double kStopTolerance = 1.1920928955078125e-7;
constexpr float kSmallestDivisor = 1.1920929e-7f;

// The value starts at 0, so a text for which the conversion writes nothing reads as 0.
float exposureNumber(const QString& text) {
  float value = 0;
  BRUtils::qStringToFloat(text, value);
  return value;
}

}  // namespace

std::optional<std::size_t> BRExposureValueCalculator::_lookupInTable(double value, const BRRealStopValue* table,
                                                                     std::size_t rows) {
  if (!table || rows == 0) return std::nullopt;
  // Values outside the table are clamped, not refused: an aperture of 0.95 takes row 0, and an
  // infinite value takes the last row.
  if (value < table[0].value) return 0;
  if (value > table[rows - 1].value) return rows - 1;
  if (rows == 1) return std::nullopt;
  // Walks neighbouring pairs until one encloses the value. A shutter of 1/60, about 0.016667, lies
  // 0.00105 above 0.01562 and 0.00302 below 0.01969, so it takes the row of 0.01562.
  for (std::size_t i = 1; i < rows; ++i) {
    const double below = table[i - 1].value;
    const double above = table[i].value;
    // The tolerance is far below the smallest gap in the three tables, 0.00001 between the first
    // two shutter rows, so it cannot confuse two neighbours.
    if (std::fabs(value - below) < kStopTolerance) return i - 1;
    if (std::fabs(above - value) < kStopTolerance) return i;
    // The strict comparison sends a value exactly halfway to the lower row.
    if (value > below && value < above) return (value - below > above - value) ? i : i - 1;
  }
  // In an ascending table of two or more rows only a not-a-number gets here, since every
  // comparison with it is false.
  return std::nullopt;
}

// Callers pass floats widened to double, so a value equal to a table entry may be off by its float
// rounding. The tolerance absorbs that for small values; for large ISO values the rounding can
// exceed it, and the nearest-row rule still finds the right row.
std::optional<std::size_t> BRExposureValueCalculator::_lookupInShutterSpeedTable(double value) {
  return _lookupInTable(value, gRealShutterValues, kShutterRows);
}

std::optional<std::size_t> BRExposureValueCalculator::_lookupInApertureTable(double value) {
  return _lookupInTable(value, gRealApertureValues, kApertureRows);
}

std::optional<std::size_t> BRExposureValueCalculator::_lookupInIsoTable(double value) {
  return _lookupInTable(value, gRealIsoValues, kIsoRows);
}

int BRExposureValueCalculator::_lookupRealShutterSpeed(float value, float& out) {
  out = 0;
  // All table values are above zero, so an output still at 0 means that no row was found, which
  // happens only for a not-a-number.
  if (const auto row = _lookupInShutterSpeedTable(value)) out = static_cast<float>(gRealShutterValues[*row].value);
  return 0;
}

int BRExposureValueCalculator::_lookupRealAperture(float value, float& out) {
  out = 0;
  if (const auto row = _lookupInApertureTable(value)) out = static_cast<float>(gRealApertureValues[*row].value);
  return 0;
}

int BRExposureValueCalculator::_lookupRealIso(float value, float& out) {
  out = 0;
  if (const auto row = _lookupInIsoTable(value)) out = static_cast<float>(gRealIsoValues[*row].value);
  return 0;
}

int BRExposureValueCalculator::_parseShutterValue(BRExposureValueData& data) const {
  if (data.shutterText.isEmpty()) return 1003;
  // Empty parts are kept so that a text with a slash always gives at least two parts: "1/" yields
  // "1" and an empty text, and reading parts[1] stays within the list.
  const QStringList parts = data.shutterText.split(QLatin1Char('/'), Qt::KeepEmptyParts);
  if (parts.size() == 1) {
    data.shutterSeconds = exposureNumber(parts[0]);
  } else {
    const float numerator = exposureNumber(parts[0]);
    const float denominator = exposureNumber(parts[1]);
    // Written as a negated "greater than" so that a not-a-number denominator is refused together
    // with zero and near-zero ones.
    if (!(std::fabs(denominator) > kSmallestDivisor)) {
      QVLogUTF8("Exposure value: shutter \"%s\" has no usable denominator.\n", qPrintable(data.shutterText));
      QV_LOG_EVENT(1003);
      return 1003;
    }
    // "1/60" becomes about 0.016667 here and 0.01562 in realShutter; shutterSeconds keeps the
    // unsnapped value.
    data.shutterSeconds = numerator / denominator;
  }
  const auto row = _lookupInShutterSpeedTable(data.shutterSeconds);
  // With this table only a not-a-number reaches this branch, for example from an infinite
  // numerator over an infinite denominator.
  if (!row) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  data.realShutter = static_cast<float>(gRealShutterValues[*row].value);
  return 0;
}

int BRExposureValueCalculator::_parseApertureValue(BRExposureValueData& data) const {
  // The calculation divides by the square of the aperture, so zero is refused before the lookup
  // could clamp it to 1. A not-a-number fails this test too and gives 1003, not 1016.
  if (!(std::fabs(data.aperture) > kSmallestDivisor)) return 1003;
  const auto row = _lookupInApertureTable(data.aperture);
  if (!row) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  data.realAperture = static_cast<float>(gRealApertureValues[*row].value);
  return 0;
}

int BRExposureValueCalculator::_parseIsoValue(BRExposureValueData& data) const {
  if (data.isoText.isEmpty()) return 1003;
  // Finds where the number starts, so a prefix is skipped: in "ISO 320" the first digit is at
  // index 4 and "320" is converted, then snapped to 317.48019. Decimal digits of other scripts
  // count as a start as well.
  qsizetype first = -1;
  for (qsizetype i = 0; i < data.isoText.size(); ++i) {
    const QChar c = data.isoText.at(i);
    const bool ascii = c.unicode() < 128;
    if ((ascii && c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
        (!ascii && c.category() == QChar::Number_DecimalDigit)) {
      first = i;
      break;
    }
  }
  // A text without a digit is refused here; converted, it could pass for a number and be clamped
  // to the lowest ISO row.
  if (first < 0) return 1003;
  data.iso = exposureNumber(data.isoText.mid(first));
  const auto row = _lookupInIsoTable(data.iso);
  if (!row) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  data.realIso = static_cast<float>(gRealIsoValues[*row].value);
  return 0;
}

int BRExposureValueCalculator::parseExposureValueData(BRExposureValueData& data) const {
  // Cleared first, so a record parsed before cannot stay valid after a failed second parse. On
  // failure the fields filled by the earlier steps keep their new values, which is why callers
  // must go by valid or the return code.
  data.valid = false;
  int rc = _parseShutterValue(data);
  if (rc == 0) rc = _parseApertureValue(data);
  if (rc == 0) rc = _parseIsoValue(data);
  if (rc != 0) {
    // The steps return 1003 without logging for an empty text or a zero aperture; this call
    // records those cases.
    QV_LOG_EVENT(rc);
    return rc;
  }
  data.valid = true;
  return 0;
}

int BRExposureValueCalculator::calcExposureValue(BRExposureValueData& data) const {
  // Only snapped values may enter the formula: those from the tables are above zero, so the
  // division and the logarithm are both defined.
  if (!data.valid) return 1003;
  const double shutter = data.realShutter;
  const double aperture = data.realAperture;
  const double iso = data.realIso;
  // More light gives a larger result. ISO 100 at aperture 8 and 1/60 snaps to 100 x 0.01562 / 64,
  // whose log2 is about -5.36; 1/30 snaps to 0.03125 and gives about -4.36, one stop more.
  data.exposureValue = static_cast<float>(std::log2(iso * shutter / (aperture * aperture)));
  return 0;
}

// The bracket exposure value: shutter, aperture and ISO texts snapped to the stop tables and
// combined, the texts that give no value (which leave the value as the caller set it), the
// nearest-row search at the tables' ends and halfway, and the tables' own shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "BRExposureValueCalculator.h"

namespace {

struct ExposureRow {
  const char* shutter;
  float aperture;
  const char* iso;
  int code;
  float realShutter;  // compared only where the shutter step got that far (code 0, or a later failure)
  float exposureValue;
};

TEST(ExposureValueCalculator, FactsSnapAndCombineOrFailWithTheirCode) {
  const ExposureRow rows[] = {
      {"1/250", 8.f, "ISO 100", 0, 0.00391f, -7.3548f},
      {"1/256", 8.f, "100", 0, 0.00391f, -7.3548f},      // nominal and exact times snap alike
      {"1/125", 8.f, "100", 0, 0.00781f, -6.3566f},      // one stop longer (the table row is 1/128.04)
      {"1/250", 5.657f, "100", 0, 0.00391f, -6.3548f},   // one stop wider: one more
      {"1/250", 8.f, "ISO 200", 0, 0.00391f, -6.3548f},  // one stop more ISO: one more
      {"1/2/3", 1.f, "100", 0, 0.5f, 5.6439f},           // only the first two parts count
      {"0.5", 1.f, "100", 0, 0.5f, 5.6439f},
      {"30", 4.f, "1,600", 0, 32.f, 11.6439f},           // thousands comma in the ISO text
      {"1,5", 1.f, "100", 0, 1.41421f, 7.1439f},         // decimal comma: 1.5 s, nearer the half stop
      {"1/100000", 1.f, "100", 0, 5e-05f, -7.6439f},     // below the table: its first row
      {"1/0", 8.f, "100", 1003, 0, 42.f},
      {"", 8.f, "100", 1003, 0, 42.f},
      {"1/250", 0.f, "100", 1003, 0.00391f, 42.f},
      {"1/250", 8.f, "ISO", 1003, 0.00391f, 42.f},
      {"1/250", 8.f, "", 1003, 0.00391f, 42.f},
  };
  const BRExposureValueCalculator calculator;
  for (const ExposureRow& row : rows) {
    SCOPED_TRACE(std::string(row.shutter) + " f/" + std::to_string(row.aperture) + " " + row.iso);
    BRExposureValueData data;
    data.shutterText = QString::fromUtf8(row.shutter);
    data.aperture = row.aperture;
    data.isoText = QString::fromUtf8(row.iso);
    data.exposureValue = 42.f;
    EXPECT_EQ(calculator.parseExposureValueData(data), row.code);
    EXPECT_EQ(data.valid, row.code == 0);
    EXPECT_EQ(calculator.calcExposureValue(data), row.code == 0 ? 0 : 1003);
    EXPECT_NEAR(data.realShutter, row.realShutter, 1e-6);
    EXPECT_NEAR(data.exposureValue, row.exposureValue, 1e-3);
  }
}

TEST(ExposureValueCalculator, SnappedFactsOfTheExample) {
  const BRExposureValueCalculator calculator;
  BRExposureValueData data;
  data.shutterText = QStringLiteral("1/250");
  data.aperture = 8.f;
  data.isoText = QStringLiteral("ISO 1600");
  ASSERT_EQ(calculator.parseExposureValueData(data), 0);
  EXPECT_FLOAT_EQ(data.shutterSeconds, 0.004f);
  EXPECT_FLOAT_EQ(data.realAperture, 8.00001f);
  EXPECT_FLOAT_EQ(data.iso, 1600.f);
  EXPECT_FLOAT_EQ(data.realIso, 1600.f);
  // An ISO beyond the table is its last row.
  data.isoText = QStringLiteral("2,000,000");
  ASSERT_EQ(calculator.parseExposureValueData(data), 0);
  EXPECT_FLOAT_EQ(data.iso, 2000000.f);
  EXPECT_FLOAT_EQ(data.realIso, 819200.f);
  // A digit beyond ASCII starts the number search too (here the number reads as 0: ISO's first row).
  data.isoText = QString::fromUtf8("ISO \u0664\u0660\u0660");
  ASSERT_EQ(calculator.parseExposureValueData(data), 0);
  EXPECT_FLOAT_EQ(data.realIso, 3.125f);
}

TEST(ExposureValueCalculator, NearestRowSearch) {
  const BRRealStopValue table[] = {{1, 1, 0, 0}, {2, 0, 0, 1}, {4, 1, 0, 0}};
  const struct {
    double value;
    std::optional<std::size_t> row;
  } rows[] = {
      {0.1, 0}, {1, 0},   {1.4, 0}, {1.5, 0} /* halfway: the lower row */, {1.6, 1},
      {2, 1},   {3, 1},   {3.1, 2}, {100, 2}, {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(BRExposureValueCalculator::_lookupInTable(row.value, table, 3), row.row) << row.value;
  }
  EXPECT_EQ(BRExposureValueCalculator::_lookupInTable(1, table, 0), std::nullopt);
  EXPECT_EQ(BRExposureValueCalculator::_lookupInTable(1, table, 1), std::nullopt);
  EXPECT_EQ(BRExposureValueCalculator::_lookupInTable(0.5, table, 1), 0u);
  float out = 7;
  EXPECT_EQ(BRExposureValueCalculator::_lookupRealAperture(std::numeric_limits<float>::quiet_NaN(), out), 0);
  EXPECT_EQ(out, 0.f);
  EXPECT_EQ(BRExposureValueCalculator::_lookupRealShutterSpeed(1.f / 3000, out), 0);
  EXPECT_FLOAT_EQ(out, 0.00035f);
}

TEST(ExposureValueCalculator, TablesAscendWithOneMarkPerRowAndFullStopsWherePowersOfTwoLie) {
  const struct {
    const BRRealStopValue* table;
    std::size_t rows;
    std::size_t firstFull;
    double firstFullValue;
    double stepPerFull;
  } tables[] = {
      {gRealShutterValues, BRExposureValueCalculator::kShutterRows, 1, std::ldexp(1.0, -14), 2.0},
      {gRealApertureValues, BRExposureValueCalculator::kApertureRows, 0, 1.0, std::sqrt(2.0)},
      {gRealIsoValues, BRExposureValueCalculator::kIsoRows, 0, 3.125, 2.0},
  };
  for (const auto& t : tables) {
    for (std::size_t i = 0; i < t.rows; ++i) {
      EXPECT_EQ(t.table[i].fullStop + t.table[i].halfStop + t.table[i].thirdStop, 1) << i;
      if (i > 0) EXPECT_LT(t.table[i - 1].value, t.table[i].value) << i;
      if (i >= t.firstFull && (i - t.firstFull) % 4 == 0) {
        EXPECT_EQ(t.table[i].fullStop, 1) << i;
        const double expected = t.firstFullValue * std::pow(t.stepPerFull, double(i - t.firstFull) / 4);
        EXPECT_NEAR(t.table[i].value, expected, std::max(2e-3 * expected, 1e-5)) << i;
      }
    }
    EXPECT_EQ(t.table[t.rows - 1].fullStop, 1);
  }
}

}  // namespace

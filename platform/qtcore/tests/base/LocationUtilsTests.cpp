// Positions, altitudes and directions typed as text: the forms read, the ones refused, labels.
#include <gtest/gtest.h>

#include "QVQtLocationUtils.h"

namespace {

using namespace QVQtLocationUtils;

// Runs tables of typed texts through the parsers for positions, altitudes and directions, and
// checks the formatters that go the other way. A parser reports success in its result and writes
// the value through a reference, so the tests preset that variable and look at both. Rows are
// converted from UTF-8 because the degree sign is not ASCII, and a failing row prints its own
// text. The tests share no state and can run in any order.
TEST(LocationUtils, PositionsInDegreesMinutesSecondsOrDecimals) {
  const struct {
    const char* text;
    double latitude, longitude;
  } rows[] = {
      {"48°51'N 2°21'E", 48.85, 2.35},
      {"48°51'24\"N, 2°21'3\"E", 48.856667, 2.350833},
      {"48° 51' N 2° 21' E", 48.85, 2.35},
      {"2°21'E 48°51'N", 48.85, 2.35},  // longitude first: the letters decide
      {"33°52'S 151°12'E", -33.866667, 151.2},
      {"48.85, 2.35", 48.85, 2.35},
      {"48.85 2.35", 48.85, 2.35},
      {"-33.86,151.2", -33.86, 151.2},
      {"33.86S 151.2W", -33.86, -151.2},
      {"n48.85 e2.35", 48.85, 2.35},
      {"90, -180", 90, -180},
  };
  for (const auto& row : rows) {
    double lat = 0, lon = 0;
    ASSERT_TRUE(parseGPS(QString::fromUtf8(row.text), lat, lon)) << row.text;
    // The table is rounded to six decimals: 48°51'24" is 48 + 51/60 + 24/3600 = 48.8566666..., so
    // an exact comparison would fail.
    EXPECT_NEAR(lat, row.latitude, 0.0001) << row.text;
    EXPECT_NEAR(lon, row.longitude, 0.0001) << row.text;
  }
}

TEST(LocationUtils, TextsThatAreNoPositionAreRefusedAndLeaveTheOutputs) {
  // Among the refused are a latitude beyond 90, a longitude beyond 180, minutes or seconds of 60
  // and more, two letters of one axis, a sign together with a letter, fractional degrees followed
  // by minutes, a third number and an exponent.
  for (const char* text : {"48.85;2.35", "", "48.85", "abc", "91, 2", "48, 181", "48°60'N 2°E", "48°51'70\"N 2°E",
                           "48°51'E 2°21'E", "48°51'N 2°21'N", "-48°N 2°E", "48.5°30'N 2°E", "48.85, 2.35, 7",
                           "1e3, 2"}) {
    // Non-zero presets show up a parser that clears or half fills its outputs before it refuses
    // the text.
    double lat = 7, lon = 8;
    EXPECT_FALSE(parseGPS(QString::fromUtf8(text), lat, lon)) << text;
    EXPECT_EQ(lat, 7);
    EXPECT_EQ(lon, 8);
  }
  EXPECT_EQ(formatGPS(48.85, -2.35), QStringLiteral("48.850000, -2.350000"));
}

// A typed position is kept in one form, whatever form it was typed in; a text that is no
// position leaves the output as it was.
TEST(LocationUtils, PositionsAreNormalisedToTheStoredForm) {
  const struct {
    const char* text;
    int result;
    const char* normalized;
  } rows[] = {
      {"48.8584 N, 2.2945 E", 0, "48.858400, 2.294500"},
      {"48°51'24\"N 2°21'3\"E", 0, "48.856667, 2.350833"},
      {"2°21'E 48°51'N", 0, "48.850000, 2.350000"},
      {"  -33.86,151.2 ", 0, "-33.860000, 151.200000"},
      {"33.86S 151.2W", 0, "-33.860000, -151.200000"},
      {"48.858400, 2.294500", 0, "48.858400, 2.294500"},
      {"90, -180", 0, "90.000000, -180.000000"},
      {"91 N, 2 E", 1006, "kept"},
      {"10 N, 200 E", 1006, "kept"},
      {"abc", 1006, "kept"},
      {"", 1006, "kept"},
      {"48.85", 1006, "kept"},
  };
  for (const auto& row : rows) {
    QString out = QStringLiteral("kept");
    EXPECT_EQ(getNormalizedGpsString(QString::fromUtf8(row.text), out), row.result) << row.text;
    EXPECT_EQ(out, QString::fromUtf8(row.normalized)) << row.text;
  }
}

TEST(LocationUtils, AltitudesAndDirections) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } altitudes[] = {{"120", true, 120}, {"-3.5", true, -3.5}, {" 140 m ", true, 140}, {"99999", true, 99999},
                   {"-99999.0", true, -99999}, {"100000", false, 0}, {"abc", false, 0}, {"", false, 0},
                   {"12 ft", false, 0}};
  for (const auto& row : altitudes) {
    double metres = 0;
    EXPECT_EQ(altitudeTextToValue(QString::fromUtf8(row.text), metres), row.ok) << row.text;
    // The value of a refused row is only a filler and is not compared. 99999 is still read and
    // 100000 is not, on a scale of metres.
    if (row.ok) EXPECT_DOUBLE_EQ(metres, row.value) << row.text;
  }
  const struct {
    const char* text;
    bool ok;
    double value;
  } directions[] = {{"45", true, 45},   {"270°", true, 270},        {"360", true, 360},      {"NE", true, 45},
                    {"nnw", true, 337.5}, {"North-East", true, 45}, {"south west", true, 225}, {"North", true, 0},
                    {"361", false, 0},  {"Up", false, 0},           {"", false, 0},          {"-10", false, 0}};
  // Compass points lie 22.5° apart clockwise from north, so NNW, the fifteenth step, is 15 * 22.5
  // = 337.5. 360 is read as it stands, not folded to 0.
  for (const auto& row : directions) {
    double degrees = -1;
    EXPECT_EQ(directionTextToValue(QString::fromUtf8(row.text), degrees), row.ok) << row.text;
    if (row.ok) EXPECT_DOUBLE_EQ(degrees, row.value) << row.text;
  }
  EXPECT_EQ(directionValueToLabel(45), QStringLiteral("45° NE"));
  // The label names the nearest point: 350 is 10° from N but 12.5° from NNW, and 190.5 is 10.5°
  // from S but 12° from SSW. A value beyond the circle gives an empty text.
  EXPECT_EQ(directionValueToLabel(350), QStringLiteral("350° N"));
  EXPECT_EQ(directionValueToLabel(190.5), QStringLiteral("190.5° S"));
  EXPECT_EQ(directionValueToLabel(400), QString());
}

}  // namespace

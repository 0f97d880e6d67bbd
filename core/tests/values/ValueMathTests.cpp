// Channel scales, tile grids, pyramid levels, rationals, GPS coordinates and the
// exposure-time table.
#include <CoreFoundation/CFString.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "QVUtilsString.h"
#include "QVUtilsValues.h"

// Feeds tables of inputs to numeric helpers and compares exact results, so a change in rounding,
// clamping or truncation fails a named row. Several tests also convert there and back, which ties
// pairs of functions together: a change to one may need a matching change to the other. Inputs out
// of range are part of the tables, because the helpers answer them with a clamped value, a 0/0
// rational or a null string.
TEST(ChannelScales, Table) {
  const struct {
    uint16_t v;
    int to8, from8, ffffTo8000, to_ffff;
  } cases[] = {
      // v, 8000->8, 8->8000 (v < 256), FFFF->8000, 8000->FFFF
      {0, 0, 0, 0, 0},
      {1, 0, 129, 1, 1},
      {2, 0, 257, 1, 3},
      {128, 0, 16448, 64, 255},
      {129, 1, 16577, 65, 257},
      {255, 1, 32768, 128, 509},
      {16384, 127, 0, 8192, 32767},
      {32767, 255, 0, 16384, 65533},
      {32768, 255, 0, 16384, 65535},
      {65535, 255, 0, 32768, 65535},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.to8, QVUtilsConvertChannel16To8(c.v)) << c.v;
    // A from8 of 0 means that the row has no 8-bit expectation; the real zero is checked after the
    // loop. This direction rounds to nearest: 1 * 32768 / 255 = 128.5 gives 129. Rounding down to
    // 128 would convert back to 0 and break the round trip.
    if (c.v < 256 && c.from8) {
      EXPECT_EQ(c.from8, QVUtilsConvertChannel8To16(uint8_t(c.v))) << c.v;
    }
    // Going down to 0..32768 rounds, so 1 gives 1 (from 0.50001). Going up truncates, so 2 gives 3
    // (from 3.9999), and inputs above 32768 are held at 65535.
    EXPECT_EQ(c.ffffTo8000, QVUtilsConvertChannelFFFFto8000(c.v)) << c.v;
    EXPECT_EQ(c.to_ffff, QVUtilsConvertChannel8000toFFFF(c.v)) << c.v;
  }
  EXPECT_EQ(0, QVUtilsConvertChannel8To16(0));
  // Every 8-bit value survives the trip to the 0..32768 scale and back.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(v, QVUtilsConvertChannel16To8(QVUtilsConvertChannel8To16(uint8_t(v))));
}

TEST(TileGrid, Table) {
  const struct {
    _QVRect rect;
    int32_t tile;
    _QVRect range, bounds;
    int32_t rows, columns;
  } cases[] = {
      {{300, 0, 10, 512}, 256, {1, 0, 1, 2}, {256, 0, 256, 512}, 2, 1},
      {{0, 0, 256, 256}, 256, {0, 0, 1, 1}, {0, 0, 256, 256}, 1, 1},
      {{0, 0, 257, 1}, 256, {0, 0, 2, 1}, {0, 0, 512, 256}, 1, 2},
      {{255, 255, 2, 2}, 256, {0, 0, 2, 2}, {0, 0, 512, 512}, 1, 1},
      {{1000, 20, 1, 1}, 100, {10, 0, 1, 1}, {1000, 0, 100, 100}, 1, 1},
  };
  for (const auto& c : cases) {
    // The range is in tiles and covers every tile touched: x = 300 with tile 256 starts in column
    // 1, and a width of 257 from 0 needs two columns. The bounding rectangle is the same range
    // multiplied by the tile size.
    const _QVRect r = QVUtilsCalcTileRange(c.rect, c.tile);
    EXPECT_EQ(c.range.x, r.x);
    EXPECT_EQ(c.range.y, r.y);
    EXPECT_EQ(c.range.width, r.width);
    EXPECT_EQ(c.range.height, r.height);
    const _QVRect b = QVUtilsCalcTileBoundingRectangle(c.rect, c.tile);
    EXPECT_EQ(c.bounds.x, b.x);
    EXPECT_EQ(c.bounds.y, b.y);
    EXPECT_EQ(c.bounds.width, b.width);
    EXPECT_EQ(c.bounds.height, b.height);
    int32_t rows = -1, columns = -1;
    // Rows and columns depend on the size alone, not on the position. The 2 by 2 rectangle at
    // 255,255 touches four tiles, yet its dimensions are 1 and 1.
    EXPECT_EQ(0, QVUtilsCalcTileDimensions(c.rect, c.tile, &rows, &columns));
    EXPECT_EQ(c.rows, rows);
    EXPECT_EQ(c.columns, columns);
  }
  int32_t rows;
  EXPECT_EQ(1005, QVUtilsCalcTileDimensions({0, 0, 1, 1}, 256, &rows, nullptr));
  // A tile size below 1 gives no tiles instead of dividing by zero.
  const _QVRect none = QVUtilsCalcTileRange({0, 0, 10, 10}, 0);
  EXPECT_EQ(0, none.width);
}

TEST(Levels, MagnificationsAndLevels) {
  const struct {
    float mag;
    int level;
  } cases[] = {{1.0f, 0}, {0.3f, 1}, {0.25f, 2}, {0.5f, 1}, {1.5f, -1}, {2.0f, -1}, {3.0f, -2}, {0.125f, 3}};
  // The level is -log2(mag) rounded down: 0.3 gives 1.74 and so level 1, 1.5 gives -0.58 and so
  // level -1. The chosen level is therefore never smaller than the magnification asked for, here
  // 0.5 and 2.0.
  for (const auto& c : cases) EXPECT_EQ(c.level, QVUtilsMagToLevel(c.mag)) << c.mag;
  EXPECT_EQ(1.0f, QVUtilsLevelToMag(0));
  EXPECT_EQ(0.5f, QVUtilsLevelToMag(1));
  EXPECT_EQ(2.0f, QVUtilsLevelToMag(-1));
  EXPECT_EQ(0.0625f, QVUtilsLevelToMag(4));
  // Exact powers of two sit right on the rounding edge, where a tiny error in the logarithm would
  // move the result by a whole level.
  for (int level = -5; level <= 8; ++level) EXPECT_EQ(level, QVUtilsMagToLevel(QVUtilsLevelToMag(level)));
}

TEST(Rationals, FloatToRational) {
  const struct {
    float v;
    int32_t n, d;
  } cases[] = {
      {2.0f, 2, 1},
      {0.5f, 536870912, 1073741824},
      {-3.0f, -3, 1},
      {0.0f, 0, 1},
      {1.0f, 1, 1},
      {0.25f, 268435456, 1073741824},
      {100.5f, 1686110208, 16777216},
      {300000000.0f, 300000000, 1},
      {1e20f, std::numeric_limits<int32_t>::max(), 1},  // saturates instead of overflowing
      {-1e20f, -std::numeric_limits<int32_t>::max(), 1},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max(), 1},
      {std::nanf(""), 0, 0},  // not a number has no rational
  };
  for (const auto& c : cases) {
    // Whole numbers in range keep a denominator of 1. Fractions are scaled by the largest power of
    // two that fits: 100.5 * 16777216 = 1686110208, and doubling that would pass the 32-bit limit.
    const QVRational r = QVUtilsFloatToRational(c.v);
    EXPECT_EQ(c.n, r.numerator) << c.v;
    EXPECT_EQ(c.d, r.denominator) << c.v;
  }
  EXPECT_FLOAT_EQ(0.004f, QVUtilsRationalToFloat({1, 250}));
  EXPECT_FLOAT_EQ(0.5f, QVUtilsRationalToFloat(QVUtilsFloatToRational(0.5f)));
  // Both fields are read as unsigned: -1/1 is 4294967295.
  EXPECT_FLOAT_EQ(4294967295.0f, QVUtilsRationalToFloat({-1, 1}));
}

TEST(Rationals, GPSCoordinateFromDegrees) {
  _QVGPSCoordinate g;
  ASSERT_EQ(0, QVUtilsCreateQVGPSCoordinateFromDegrees(&g, 12.5));
  EXPECT_EQ(12, g.degrees.numerator);
  EXPECT_EQ(1, g.degrees.denominator);
  // The half degree left over becomes 0.5 * 60 = 30 minutes, which leaves 0 seconds, written as
  // 0/1 so that the denominator is still valid.
  EXPECT_EQ(30, g.minutes.numerator);
  EXPECT_EQ(0, g.seconds.numerator);
  EXPECT_EQ(1, g.seconds.denominator);
  ASSERT_EQ(0, QVUtilsCreateQVGPSCoordinateFromDegrees(&g, 48.8584));  // 48 deg 51 min 30.24 s
  EXPECT_EQ(48, g.degrees.numerator);
  EXPECT_EQ(51, g.minutes.numerator);
  // The numerator holds whole seconds; the 0.24 does not show in it.
  EXPECT_EQ(30, g.seconds.numerator);
  EXPECT_EQ(1005, QVUtilsCreateQVGPSCoordinateFromDegrees(nullptr, 1.0));
}

TEST(ExposureTimes, Table) {
  const struct {
    float t;
    int32_t n, d;
    const char* text;
  } cases[] = {
      {0.004f, 1, 250, "0.004000"},   {14.0f, 13, 1, "13.000000"},
      {0.0001f, 0, 0, nullptr},       {1.0f / 8000.0f, 1, 8000, "0.000125"},
      {1999.0f, 30, 1, "30.000000"},  {2000.0f, 0, 0, nullptr},
      {3.3f, 32, 10, "3.200000"},     {0.7f, 10, 15, "0.666667"},
      {std::nanf(""), 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    // Times snap to a table entry instead of being converted exactly: 14 gives 13/1, 0.7 gives
    // 10/15 and 1999 gives 30/1. Times outside the accepted range, such as 0.0001 and 2000, give
    // 0/0.
    const QVRational r = QVUtilsGetRationalForExposureTime(c.t);
    EXPECT_EQ(c.n, r.numerator) << c.t;
    EXPECT_EQ(c.d, r.denominator) << c.t;
    // The text shows the snapped value and not the input, so 3.3 reads "3.200000". It is null when
    // there is no rational; otherwise the caller releases it.
    CFStringRef s = QVUtilsCreateExposureTimeDisplayString(c.t);
    if (!c.text) {
      EXPECT_EQ(nullptr, s) << c.t;
    } else {
      ASSERT_NE(nullptr, s) << c.t;
      EXPECT_EQ(c.text, QVUtilsCFStringToStdString(s));
      CFRelease(s);
    }
  }
}

TEST(ExposureTimes, FirstUseFromManyThreads) {
  std::vector<std::thread> threads;
  // Sized before the threads start, since each one writes through a reference to its own element
  // and needs no lock as long as the vector never reallocates.
  std::vector<int32_t> results(8);
  for (size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&results, i] { results[i] = QVUtilsGetRationalForExposureTime(0.004f).denominator; });
  // All threads must be joined before the results are read, and destroying a thread that is still
  // joinable would end the process.
  for (auto& t : threads) t.join();
  for (int32_t d : results) EXPECT_EQ(250, d);
}

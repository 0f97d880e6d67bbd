// Channel scales, tile grids, pyramid levels, rationals and the standard
// exposure-time table.
#include <CoreFoundation/CFString.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "QVGuard.h"
#include "QVLog.h"
#include "QVUtilsValues.h"

namespace {

// Saturating conversion of a double to a 32-bit integer (NaN gives 0).
int32_t ClampToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

struct ExposureEntry {
  QVRational rational;
  float value;
};

constexpr int kExposureCount = 67;

// The standard exposure times, as written (32/10, not 16/5).
constexpr int32_t kExposureTimes[kExposureCount][2] = {
    {2000, 1}, {30, 1},   {25, 1},   {20, 1},   {15, 1},   {13, 1},   {10, 1},   {8, 1},    {6, 1},    {5, 1},
    {4, 1},    {32, 10},  {3, 1},    {25, 10},  {2, 1},    {16, 10},  {15, 10},  {13, 10},  {1, 1},    {10, 13},
    {10, 15},  {10, 16},  {1, 2},    {10, 25},  {10, 30},  {1, 4},    {1, 5},    {1, 6},    {1, 8},    {1, 10},
    {1, 13},   {1, 15},   {1, 20},   {1, 25},   {1, 30},   {1, 40},   {1, 45},   {1, 50},   {1, 60},   {1, 80},
    {1, 90},   {1, 100},  {1, 125},  {1, 160},  {1, 180},  {1, 200},  {1, 250},  {1, 320},  {1, 350},  {1, 400},
    {1, 500},  {1, 640},  {1, 750},  {1, 800},  {1, 1000}, {1, 1250}, {1, 1500}, {1, 1600}, {1, 2000}, {1, 2500},
    {1, 3000}, {1, 3200}, {1, 4000}, {1, 5000}, {1, 6000}, {1, 6400}, {1, 8000}};

// Built and sorted by value on first use; static initialisation runs once even
// when several threads ask at the same time.
const std::array<ExposureEntry, kExposureCount>& ExposureTable() {
  static const std::array<ExposureEntry, kExposureCount> table = [] {
    std::array<ExposureEntry, kExposureCount> t{};
    for (int i = 0; i < kExposureCount; ++i) {
      const int32_t n = kExposureTimes[i][0], d = kExposureTimes[i][1];
      t[size_t(i)] = {{n, d}, float(n) / float(d)};
    }
    std::sort(t.begin(), t.end(), [](const ExposureEntry& a, const ExposureEntry& b) { return a.value < b.value; });
    return t;
  }();
  return table;
}

// The largest standard time not above seconds, or null outside the table.
const ExposureEntry* FindExposure(float seconds) {
  const auto& table = ExposureTable();
  const auto above = std::upper_bound(table.begin(), table.end(), seconds,
                                      [](float t, const ExposureEntry& e) { return t < e.value; });
  if (above == table.begin() || above == table.end()) return nullptr;
  return &*(above - 1);
}

}  // namespace

extern "C" {

uint8_t QVUtilsConvertChannel16To8(uint16_t value) {
  const uint32_t v = uint32_t(value) * 65535u / 8388608u;
  return uint8_t(std::min<uint32_t>(v, 255));
}

uint16_t QVUtilsConvertChannel8To16(uint8_t value) { return uint16_t((uint32_t(value) * 32896u + 128u) >> 8); }

uint16_t QVUtilsConvertChannelFFFFto8000(uint16_t value) { return uint16_t((uint32_t(value) * 32768u + 32768u) >> 16); }

uint16_t QVUtilsConvertChannel8000toFFFF(uint16_t value) {
  const uint32_t v = uint32_t(value) * 65535u / 32768u;
  return uint16_t(std::min<uint32_t>(v, 65535));
}

int QVUtilsCalcTileDimensions(_QVRect rect, int32_t tileSize, int32_t* outRows, int32_t* outColumns) {
  if (!outRows || !outColumns) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outRows = *outColumns = 0;
  if (tileSize < 1) return kQVResultOK;
  const auto tiles = [tileSize](int32_t extent) {
    return extent <= 0 ? 0 : int32_t((int64_t(extent) + tileSize - 1) / tileSize);
  };
  *outRows = tiles(rect.height);
  *outColumns = tiles(rect.width);
  return kQVResultOK;
}

_QVRect QVUtilsCalcTileRange(_QVRect rect, int32_t tileSize) {
  if (tileSize < 1) return _QVRect{0, 0, 0, 0};
  const int64_t t = tileSize;
  const int64_t firstColumn = rect.x / t, firstRow = rect.y / t;
  const int64_t lastColumn = (int64_t(rect.x) + rect.width - 1) / t;
  const int64_t lastRow = (int64_t(rect.y) + rect.height - 1) / t;
  return _QVRect{int32_t(firstColumn), int32_t(firstRow), int32_t(lastColumn - firstColumn + 1),
                 int32_t(lastRow - firstRow + 1)};
}

_QVRect QVUtilsCalcTileBoundingRectangle(_QVRect rect, int32_t tileSize) {
  const _QVRect r = QVUtilsCalcTileRange(rect, tileSize);
  const auto px = [tileSize](int32_t v) { return ClampToInt32(double(v) * double(tileSize)); };
  return _QVRect{px(r.x), px(r.y), px(r.width), px(r.height)};
}

float QVUtilsLevelToMag(int32_t level) { return 1.0f / std::ldexp(1.0f, level); }

int32_t QVUtilsMagToLevel(float magnification) {
  const float level = std::floor(std::log(magnification) / -0.6931472f);
  return ClampToInt32(level);
}

QVRational QVUtilsFloatToRational(float value) {
  if (std::isnan(value)) return QVRational{0, 0};
  const int32_t sign = value < 0 ? -1 : 1;
  float a = std::fabs(value);
  int64_t d = 1;
  if (a > 0 && a < 268435456.0f) {
    int64_t previous;
    do {
      a *= 8;
      previous = d;
      d *= 8;
    } while (a < 268435456.0f && previous < (int64_t(1) << 25));
  }
  const double half = double(a) + 0.5;
  if (half >= 2147483648.0) return QVRational{sign * std::numeric_limits<int32_t>::max(), 1};
  const int64_t r = int64_t(half);
  if (r % d == 0) return QVRational{int32_t(sign * int64_t(half / double(d))), 1};
  return QVRational{int32_t(double(sign) * half), int32_t(d)};
}

float QVUtilsRationalToFloat(QVRational rational) {
  return float(uint32_t(rational.numerator)) / float(uint32_t(rational.denominator));
}

int QVUtilsCreateQVGPSCoordinateFromDegrees(_QVGPSCoordinate* outCoordinate, double degrees) {
  if (!outCoordinate) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  QVRational* parts[3] = {&outCoordinate->degrees, &outCoordinate->minutes, &outCoordinate->seconds};
  double v = degrees;
  for (QVRational* part : parts) {
    double whole;
    const double fraction = std::modf(v, &whole);
    *part = QVRational{ClampToInt32(whole), 1};
    v = fraction * 60.0;
  }
  return kQVResultOK;
}

QVRational QVUtilsGetRationalForExposureTime(float seconds) {
  const ExposureEntry* e = FindExposure(seconds);
  return e ? e->rational : QVRational{0, 0};
}

CFStringRef QVUtilsCreateExposureTimeDisplayString(float seconds) {
  const ExposureEntry* e = FindExposure(seconds);
  if (!e) return nullptr;
  return QVGuardValue<CFStringRef>(nullptr, [e] {
    CFStringRef s = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%f"), double(e->value));
    if (!s) QV_LOG_EVENT(kQVResultNotCreated);
    return s;
  });
}

}  // extern "C"

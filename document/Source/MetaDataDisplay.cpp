// Display texts of the metadata object's exposure fields: ISO, aperture, shutter speed,
// exposure bias and focal length.
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVMetaData.h"

#include <cmath>
#include <cstdarg>
#include <utility>

using namespace metans;

namespace {

CFStringRef Format(CFStringRef format, ...) {
  va_list args;
  va_start(args, format);
  CFStringRef text = CFStringCreateWithFormatAndArguments(kCFAllocatorDefault, nullptr, format, args);
  va_end(args);
  return text;
}

// Euclid on the absolute values; a zero operand gives the other.
uint64_t calculate_gcd(int64_t a, int64_t b) {
  uint64_t x = static_cast<uint64_t>(a < 0 ? -a : a), y = static_cast<uint64_t>(b < 0 ? -b : b);
  if (x < y) std::swap(x, y);
  while (y != 0) {
    uint64_t r = x % y;
    x = y;
    y = r;
  }
  return x;
}
}  // namespace

CFStringRef MetaData::GetISOCopy() const {
  int32_t iso = 0;
  if (!GetISO(&iso) || iso <= 0) return nullptr;
  return Format(CFSTR("ISO %d"), iso);
}

CFStringRef MetaData::GetApertureCopy() const {
  QVRational r = {0, 0};
  if (!fModel->GetValueRational(kGlobal, kQVMetaDataFNumber, &r) &&
      !fModel->GetValueRational(kGlobal, kQVMetaDataApertureValue, &r))
    return nullptr;
  if (r.denominator == 0) return nullptr;
  int64_t numerator = r.numerator, denominator = r.denominator;
  if (numerator % denominator == 0) return Format(CFSTR("f/%lld"), static_cast<long long>(numerator / denominator));
  return Format(CFSTR("f/%.1f"), static_cast<double>(r.numerator) / r.denominator);
}

CFStringRef MetaData::GetShutterSpeedCopy() const {
  QVRational r = {0, 0};
  if (!fModel->GetValueRational(kGlobal, kQVMetaDataExposureTime, &r)) return nullptr;
  uint32_t n = static_cast<uint32_t>(r.numerator), d = static_cast<uint32_t>(r.denominator);
  // A zero denominator has no time, and a zero time no "1/x" form.
  if (d == 0 || n == 0) return nullptr;
  if (n > d) return Format(CFSTR("%.1f s"), static_cast<double>(n) / d);
  double t = static_cast<double>(n) / d;
  if (t > 0.5) return Format(CFSTR("%.1f s"), t);
  uint64_t g = calculate_gcd(n, d);
  if (g == 1) return Format(CFSTR("%d/%d"), 1, static_cast<int>((d + 0.5) / n));
  return Format(CFSTR("%d/%d"), static_cast<int>(n / g), static_cast<int>(d / g));
}

CFStringRef MetaData::GetExposureBiasCopy() const {
  QVRational r = {0, 0};
  if (!fModel->GetValueRational(kGlobal, kQVMetaDataExposureBiasValue, &r)) return nullptr;
  if (r.numerator == 0 || r.denominator == 0) return Format(CFSTR("EV 0"));
  double x = static_cast<double>(r.numerator) / r.denominator;
  if (x == std::floor(x)) return Format(CFSTR("EV %.0f"), x);
  return Format(CFSTR("EV %.02f"), x);
}

CFStringRef MetaData::GetFocalLengthCopy() const {
  QVRational r = {0, 0};
  if (!GetFocalLength(&r)) return nullptr;
  return Format(CFSTR("%.0f mm"), QVUtilsRationalToFloat(r));
}

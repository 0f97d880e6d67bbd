// The wing bridge's rectangle conversions and typed dictionary values.
#include "YBUtils.h"

#include <cmath>

// Converts the core's origin-and-size rectangles into edge form, and stores and reads typed values
// in Core Foundation dictionaries. The getters check the stored type before converting, so a value
// written by one of the add methods reads back only through the getter of the same type.
YBRect64 YBUtils::QVRect2VRect(_QVRect rect) {
  YBRect64 out;
  out.top = rect.y;
  out.left = rect.x;
  // Widened before the addition: y 2147483000 with height 1000 gives 2147484000, which a 32-bit
  // sum could not hold.
  out.bottom = int64_t(rect.y) + rect.height;
  out.right = int64_t(rect.x) + rect.width;
  return out;
}

// Two equal infinities compare as unequal, since their difference is not a number.
bool YBUtils::isEqual(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

void YBUtils::CFDictionaryAddInteger(CFMutableDictionaryRef dict, CFStringRef key, int32_t value) {
  if (!dict || !key) return;
  CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
  CFDictionaryAddValue(dict, key, number);
  // Create returned an owned reference. A dictionary with the standard CFType callbacks retains
  // what it stores, so this one has to be given up or the number leaks.
  CFRelease(number);
}

void YBUtils::CFDictionaryAddReal(CFMutableDictionaryRef dict, CFStringRef key, double value) {
  if (!dict || !key) return;
  CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &value);
  CFDictionaryAddValue(dict, key, number);
  CFRelease(number);
}

void YBUtils::CFDictionaryAddBoolean(CFMutableDictionaryRef dict, CFStringRef key, bool value) {
  if (!dict || !key) return;
  CFDictionaryAddValue(dict, key, value ? kCFBooleanTrue : kCFBooleanFalse);
}

namespace {
CFNumberRef NumberOf(CFDictionaryRef dict, CFStringRef key) {
  const void* value = dict && key ? CFDictionaryGetValue(dict, key) : nullptr;
  // CFBoolean has a type ID of its own, so a stored true is not taken for the number 1.
  return value && CFGetTypeID(value) == CFNumberGetTypeID() ? static_cast<CFNumberRef>(value) : nullptr;
}
}  // namespace

int32_t YBUtils::CFDictionaryGetInteger(CFDictionaryRef dict, CFStringRef key, int32_t fallback) {
  CFNumberRef number = NumberOf(dict, key);
  if (!number || CFNumberIsFloatType(number)) return fallback;
  int64_t value = 0;
  // Read as 64 bits and then range-checked, so a stored 3000000000 gives the fallback instead of a
  // wrapped negative.
  if (!CFNumberGetValue(number, kCFNumberSInt64Type, &value) || value < INT32_MIN || value > INT32_MAX) return fallback;
  return int32_t(value);
}

double YBUtils::CFDictionaryGetReal(CFDictionaryRef dict, CFStringRef key, double fallback) {
  CFNumberRef number = NumberOf(dict, key);
  if (!number || !CFNumberIsFloatType(number)) return fallback;
  double value = 0.0;
  if (!CFNumberGetValue(number, kCFNumberDoubleType, &value)) return fallback;
  return value;
}

bool YBUtils::CFDictionaryGetBoolean(CFDictionaryRef dict, CFStringRef key, bool fallback) {
  const void* value = dict && key ? CFDictionaryGetValue(dict, key) : nullptr;
  if (!value || CFGetTypeID(value) != CFBooleanGetTypeID()) return fallback;
  return CFBooleanGetValue(static_cast<CFBooleanRef>(value));
}

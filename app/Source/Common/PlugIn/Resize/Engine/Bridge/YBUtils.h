// Small helpers of the wing bridge: rectangles between the core's form and the bridge's, and
// typed values in property-list dictionaries (a key of another type reads as the default).
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "QVImage.h"
#include "YBRect64.h"

class YBUtils {
 public:
  static YBRect64 QVRect2VRect(_QVRect rect);
  static int32_t rectWidth(const YBRect64& rect) { return int32_t(rect.width()); }
  static int32_t rectHeight(const YBRect64& rect) { return int32_t(rect.height()); }
  static bool isRectEmpty(const YBRect64& rect) { return rect.bottom <= rect.top || rect.right <= rect.left; }
  // |a - b| <= tolerance; false for a difference that is not a number.
  static bool isEqual(double a, double b, double tolerance);
  // The value under the key; a key already present keeps its value.
  static void CFDictionaryAddInteger(CFMutableDictionaryRef dict, CFStringRef key, int32_t value);
  static void CFDictionaryAddReal(CFMutableDictionaryRef dict, CFStringRef key, double value);
  static void CFDictionaryAddBoolean(CFMutableDictionaryRef dict, CFStringRef key, bool value);
  // The key's value when it holds an integer number (a floating one gives the default), a
  // floating number (an integer one gives the default) or a boolean; else the default.
  static int32_t CFDictionaryGetInteger(CFDictionaryRef dict, CFStringRef key, int32_t fallback = 0);
  static double CFDictionaryGetReal(CFDictionaryRef dict, CFStringRef key, double fallback = 0.0);
  static bool CFDictionaryGetBoolean(CFDictionaryRef dict, CFStringRef key, bool fallback = false);
};

// UTF-8 conversions of CoreFoundation strings.
#include "BaseCF.h"

#include <vector>

// Measures the UTF-8 size in a first pass, then converts into a buffer of that size; `out` is
// written only on success.
bool BaseStringToUTF8(CFStringRef s, std::string* out) {
  if (!s) return false;
  CFIndex length = CFStringGetLength(s);
  CFIndex used = 0;
  CFStringGetBytes(s, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false, nullptr, 0, &used);
  std::vector<UInt8> bytes(static_cast<size_t>(used));
  CFIndex converted =
      CFStringGetBytes(s, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false, bytes.data(), used, &used);
  // Loss byte 0 stops conversion at an unpaired surrogate, leaving fewer UTF-16 units converted
  // than `length`.
  if (converted != length) return false;
  out->assign(reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(used));
  return true;
}

std::string BaseUTF8(CFStringRef s) {
  std::string out;
  // The result is ignored, so null or unconvertible input gives "", just like an empty string.
  BaseStringToUTF8(s, &out);
  return out;
}

CFStringRef BaseCreateString(const std::string& utf8) {
  // The caller must release the result.
  return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(utf8.data()),
                                 static_cast<CFIndex>(utf8.size()), kCFStringEncodingUTF8, false);
}

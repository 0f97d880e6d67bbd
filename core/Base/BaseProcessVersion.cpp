// The application version as one number.
#include "BaseProcessVersion.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "QVLog.h"

namespace {
// A whole integer with an optional sign, nothing else.
bool ReadInteger(CFStringRef part, long& value) {
  char buffer[64];
  if (!CFStringGetCString(part, buffer, sizeof buffer, kCFStringEncodingUTF8)) return false;
  if (buffer[0] == '\0') return false;
  char* end = nullptr;
  // strtol sets errno only on failure, so an older value must be cleared before the test below.
  errno = 0;
  value = std::strtol(buffer, &end, 10);
  return errno == 0 && end && *end == '\0' && end != buffer && value >= INT32_MIN && value <= INT32_MAX;
}
}  // namespace

// A null version, like an empty one, leaves the sum at 0 and is logged as such. Missing parts add
// nothing: "3.4" gives 340.
uint32_t BaseProcessVersionNumber(CFStringRef version) {
  CFStringRef source = CFSTR("QVProcessGetAppVersionBCD");
  int64_t sum = 0;
  if (version) {
    CFArrayRef parts = CFStringCreateArrayBySeparatingStrings(kCFAllocatorDefault, version, CFSTR("."));
    static const int kWeights[3] = {100, 10, 1};
    CFIndex count = parts ? CFArrayGetCount(parts) : 0;
    for (CFIndex i = 0; i < count && i < 3; ++i) {
      // The part is borrowed from the array and must not be released; it stays valid until the
      // array is released after the loop.
      auto part = static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts, i));
      long value = 0;
      if (!ReadInteger(part, value)) {
        QVLogWithParams(1, source, 0, CFSTR("Could not convert '%@' to integer at index %d in version string '%@'."),
                        part, static_cast<int>(i), version);
        // Later parts are not counted after a bad one: "17.x.1" gives 1700, not 1701.
        break;
      }
      // Summed in 64 bits, since a part near INT32_MAX times 100 would overflow 32; the return
      // keeps the low 32 bits.
      sum += static_cast<int64_t>(value) * kWeights[i];
    }
    if (parts) CFRelease(parts);
  }
  if (sum == 0) QVLogWithParams(1, source, 0, CFSTR("Version should not be zero."));
  return static_cast<uint32_t>(sum);
}

// Helpers shared by the zip writers and reader: entry time stamps, the
// case-insensitive name search used when removing entries, and UTF-8 conversion.
#include "CBaseZipUtilities.h"

#include <minizip/zip.h>

#include <ctime>

void CZipUtilities::setTimeInfo(tm_zip_s* date) {
  time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  date->tm_sec = static_cast<uInt>(local.tm_sec);
  date->tm_min = static_cast<uInt>(local.tm_min);
  date->tm_hour = static_cast<uInt>(local.tm_hour);
  date->tm_mday = static_cast<uInt>(local.tm_mday);
  date->tm_mon = static_cast<uInt>(local.tm_mon);
  date->tm_year = static_cast<uInt>(local.tm_year + 1900);
}

bool CZipUtilities::CFStringArraySearch(CFArrayRef array, const char* name) {
  if (!array || !name) return false;
  CFStringRef wanted = CFStringCreateWithCString(kCFAllocatorDefault, name, CFStringGetSystemEncoding());
  if (!wanted) return false;
  bool found = false;
  CFTypeID stringType = CFStringGetTypeID();
  for (CFIndex i = CFArrayGetCount(array) - 1; i >= 0 && !found; --i) {
    CFTypeRef value = CFArrayGetValueAtIndex(array, i);
    if (value && CFGetTypeID(value) == stringType &&
        CFStringCompare(static_cast<CFStringRef>(value), wanted, kCFCompareCaseInsensitive) == kCFCompareEqualTo)
      found = true;
  }
  CFRelease(wanted);
  return found;
}

// Helpers shared by the zip writers and reader: entry time stamps, the
// case-insensitive name search used when removing entries, and UTF-8 conversion.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>
#include <string>

struct tm_zip_s;

class CZipUtilities {
 public:
  // Sets an entry date to the current local time: the month 0 to 11 as localtime
  // gives it and the full year (the zip library packs it into the DOS date).
  static void setTimeInfo(tm_zip_s* date);

  // True when the array holds a string equal to the C string ignoring case; the
  // array is searched from its last element; elements that are not strings are skipped.
  static bool CFStringArraySearch(CFArrayRef array, const char* name);
};

// Helpers shared by the zip writers and reader: entry time stamps, the
// case-insensitive name search used when removing entries, the step to the next
// entry, and the check that no two entries share bytes.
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

  // Makes the next entry of the zip library's reader current, as unzGoToNextFile, except
  // after the last of exactly 65,535 entries: the library then takes the count for a
  // truncated one and reads on past the directory, which ends the list here.
  static int GoToNextEntry(void* archive);

  // True when two entries' spans (local header through compressed data) overlap, the
  // shape of archives whose entries reuse one another's bytes to expand far beyond their
  // size. Entries the library cannot open are left out: they cannot be read either.
  // Leaves no entry open; the caller makes an entry current afterwards.
  static bool EntriesOverlap(void* archive);
};

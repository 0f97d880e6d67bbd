// Small helpers of the colour profile unit: failure logging, the standard profiles' names,
// case-insensitive name comparison, a profile file's colour space and device class, and
// opening profile files safely.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <cstdint>
#include <vector>

#include "QVColorProfile.h"
#include "QVLog.h"

namespace colorprofile {

// Logs a failure where it is detected and hands the code back (1007 is not logged).
inline int Fail(int code) {
  QV_LOG_EVENT(code);
  return code;
}

// The four standard profiles ('srgb', '1998', 'prop', 'pp22') with the addresses of their
// exported file and display names.
struct StandardNames {
  QVColorProfileStandardProfile code;
  const CFStringRef* fileName;
  const CFStringRef* displayName;
};
// The entry of a code, or null for codes outside the table.
const StandardNames* FindStandardNames(QVColorProfileStandardProfile code);
// The entry whose file or display name equals name ignoring case, or null.
const StandardNames* FindStandardNamesByName(CFStringRef name);

// Equal ignoring case; false when either is null.
bool EqualNoCase(CFStringRef a, CFStringRef b);
// The device class of an open profile as a description type (0 other, 1 mntr, 2 prtr, 3 scnr).
int DescTypeOfProfile(void* native);
bool IsRGBProfile(void* native);

// The ICC bytes of an open profile (null on failure, logged).
CFDataRef CreateProfileBytes(void* native);
// The ICC bytes of a profile this system builds itself, with a fixed creation date in the
// header instead of the moment of building, so that the same profile always has the same bytes.
CFDataRef CreateBuiltProfileBytes(void* native);

// Opens the profile file at path (a Little CMS profile, null when it cannot be read): links
// are followed, but only a regular file is read, and opening never waits (a FIFO named like a
// profile would otherwise hold every look-up).
void* OpenProfileFile(const char* path);
// The bytes of the profile file at path under the same rules; false when it cannot be read.
bool ReadProfileFile(const char* path, std::vector<uint8_t>* out);

}  // namespace colorprofile

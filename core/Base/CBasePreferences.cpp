// One preference domain over CFPreferences.
#include "CBasePreferences.h"

#include <CoreFoundation/CFPreferences.h>

// Reads and writes values of one CFPreferences domain, which SetLocation must supply first; until
// then reads give null and writes are dropped.
CBasePreferences::~CBasePreferences() {
  if (fDomain) CFRelease(fDomain);
}

int CBasePreferences::SetLocation(__QVProduct*, CFStringRef domain) {
  // Retain before release, so that setting the same domain again cannot free it in between.
  if (domain) CFRetain(domain);
  if (fDomain) CFRelease(fDomain);
  fDomain = domain;
  return 0;
}

CFPropertyListRef CBasePreferences::CopyAppValue(CFStringRef key) {
  if (!key || !fDomain) return nullptr;
  return CFPreferencesCopyAppValue(key, fDomain);
}

void CBasePreferences::SetAppValue(CFStringRef key, CFPropertyListRef value) {
  if (!key || !fDomain) return;
  CFPreferencesSetAppValue(key, value, fDomain);
}

bool CBasePreferences::Synchronize() { return fDomain && CFPreferencesAppSynchronize(fDomain); }

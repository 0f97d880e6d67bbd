// A tethered camera's record: typed reads of the companion's camera dictionary.
#include "CClientCamera.h"

#include <CoreFoundation/CFDate.h>

CClientCamera::CClientCamera() : CBaseRecord() {}

CClientCamera::CClientCamera(CFDictionaryRef fields) : CBaseRecord(fields, true) {}

CFStringRef CClientCamera::String(CFStringRef key) const {
  CFTypeRef value = GetField(key);
  return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}

CFArrayRef CClientCamera::GetAvail(CFStringRef key) const {
  CFTypeRef value = GetField(key);
  return value && CFGetTypeID(value) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(value) : nullptr;
}

double CClientCamera::StartTimingVideo() {
  fVideoStart = CFAbsoluteTimeGetCurrent();
  return fVideoStart;
}

double CClientCamera::ElapsedVideoTime() const { return CFAbsoluteTimeGetCurrent() - fVideoStart; }

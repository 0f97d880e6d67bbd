// Small helpers of the proxy records: replacing a retained CoreFoundation value, and reading a
// string of a peer's dictionary (null for a value of another type).
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

namespace QVProxyValues {

// Retains the new value (null allowed) and releases the old.
template <class T>
void Replace(T& slot, T value) {
  if (value) CFRetain(value);
  if (slot) CFRelease(slot);
  slot = value;
}

inline CFStringRef StringOf(CFDictionaryRef info, CFStringRef key) {
  CFTypeRef value = info ? CFDictionaryGetValue(info, key) : nullptr;
  return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}

}  // namespace QVProxyValues

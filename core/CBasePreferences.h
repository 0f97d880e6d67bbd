// A small reader and writer of one preference domain, named by the products' tables.
#pragma once

#include <CoreFoundation/CFBase.h>

#include "QVCoreTypes.h"

struct __QVProduct;

class QV_EXPORT CBasePreferences {
 public:
  CBasePreferences() = default;
  ~CBasePreferences();
  CBasePreferences(const CBasePreferences&) = delete;
  CBasePreferences& operator=(const CBasePreferences&) = delete;

  // Holds the domain; the product is not used. Returns 0.
  int SetLocation(__QVProduct* product, CFStringRef domain);
  // A new reference to the domain's value for key, or null.
  CFPropertyListRef CopyAppValue(CFStringRef key);
  // Stores value; null removes the key.
  void SetAppValue(CFStringRef key, CFPropertyListRef value);
  // Writes pending changes; true on success.
  bool Synchronize();

 private:
  CFStringRef fDomain = nullptr;
};

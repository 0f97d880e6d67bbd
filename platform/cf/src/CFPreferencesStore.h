// The storage behind CFPreferences: one key/value domain per application identifier.
// Only this interface is used by CFPreferences.cpp, so the in-memory store can be swapped
// for a persistent one without touching the public functions.
#ifndef ZELKCF_CFPREFERENCESSTORE_H
#define ZELKCF_CFPREFERENCESSTORE_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

namespace zcf::prefs {

class Store {
 public:
  virtual ~Store() = default;
  // A retained value, or null. domain and key are never null.
  virtual CFPropertyListRef copyValue(CFStringRef domain, CFStringRef key) = 0;
  // value null removes the key. The store keeps its own immutable copy.
  virtual void setValue(CFStringRef domain, CFStringRef key, CFPropertyListRef value) = 0;
  // Writes pending changes and picks up outside ones; false on failure.
  virtual bool synchronize(CFStringRef domain) = 0;
  // The keys of a domain (retained array, possibly empty).
  virtual CFArrayRef copyKeys(CFStringRef domain) = 0;
};

// The process-wide store (thread-safe).
Store& store();

}  // namespace zcf::prefs

#endif

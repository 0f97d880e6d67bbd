// The in-memory preferences store: a dictionary of domains, each a dictionary of values,
// guarded by one lock; values live until the process ends.
#include <CoreFoundation/CFDictionary.h>

#include "CFInternal.h"
#include "CFPreferencesStore.h"

#include <mutex>
#include <vector>

namespace zcf::prefs {
namespace {

// Keeps preference values in nested dictionaries, from domain to key to value. The file store
// passes on the domains that have no file and calls in while holding its own lock, so nothing here
// may call back into that store. Values are copied on the way in and retained on the way out.
class MemoryStore final : public Store {
 public:
  MemoryStore()
      : fDomains(CFDictionaryCreateMutable(nullptr, 0, &kCFCopyStringDictionaryKeyCallBacks,
                                           &kCFTypeDictionaryValueCallBacks)) {}

  CFPropertyListRef copyValue(CFStringRef domain, CFStringRef key) override {
    std::lock_guard<std::mutex> guard(fLock);
    auto values = static_cast<CFDictionaryRef>(CFDictionaryGetValue(fDomains, domain));
    CFTypeRef v = values ? CFDictionaryGetValue(values, key) : nullptr;
    // Retained under the lock, or a concurrent setValue could free the value before the caller
    // holds it.
    return v ? CFRetain(v) : nullptr;
  }

  void setValue(CFStringRef domain, CFStringRef key, CFPropertyListRef value) override {
    CFTypeRef copy = value ? copyPropertyListValue(value) : nullptr;
    std::lock_guard<std::mutex> guard(fLock);
    auto values = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFDictionaryGetValue(fDomains, domain)));
    if (!values) {
      // Removing a key from an unknown domain must not create the domain.
      if (!copy) return;
      values =
          CFDictionaryCreateMutable(nullptr, 0, &kCFCopyStringDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
      CFDictionarySetValue(fDomains, domain, values);
      // fDomains now holds the only reference, which keeps values valid for the rest of this
      // locked section.
      CFRelease(values);
    }
    if (copy) {
      CFDictionarySetValue(values, key, copy);
      CFRelease(copy);
    } else {
      CFDictionaryRemoveValue(values, key);
    }
  }

  bool synchronize(CFStringRef) override { return true; }

  CFArrayRef copyKeys(CFStringRef domain) override {
    std::lock_guard<std::mutex> guard(fLock);
    auto values = static_cast<CFDictionaryRef>(CFDictionaryGetValue(fDomains, domain));
    CFIndex n = values ? CFDictionaryGetCount(values) : 0;
    std::vector<const void*> keys(static_cast<size_t>(n));
    if (n) CFDictionaryGetKeysAndValues(values, keys.data(), nullptr);
    // The array retains its keys, so it survives later removals. An unknown domain gives an empty
    // array, whose count CFPreferencesCopyKeyList can read.
    return CFArrayCreate(nullptr, keys.data(), n, &kCFTypeArrayCallBacks);
  }

 private:
  std::mutex fLock;
  CFMutableDictionaryRef fDomains;
};

}  // namespace

Store& memoryStore() {
  static Store* instance = new MemoryStore;  // lives for the process
  return *instance;
}

}  // namespace zcf::prefs

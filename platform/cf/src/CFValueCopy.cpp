// Deep immutable copies of property-list values, for stores that must not share a
// caller's mutable containers.
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include "CFInternal.h"

#include <vector>

namespace zcf {

// Returns a reference the caller must release, in every case but null, which gives null.
// Containers are rebuilt as immutable ones whose members went through this same function, so
// nesting of any depth is copied.
CFTypeRef copyPropertyListValue(CFTypeRef value) {
  if (!value) return nullptr;
  switch (CFGetTypeID(value)) {
    case kCFTypeIDString:
      return CFStringCreateCopy(nullptr, static_cast<CFStringRef>(value));
    case kCFTypeIDData:
      return CFDataCreateCopy(nullptr, static_cast<CFDataRef>(value));
    case kCFTypeIDArray: {
      auto a = static_cast<CFArrayRef>(value);
      CFIndex n = CFArrayGetCount(a);
      std::vector<const void*> items(static_cast<size_t>(n));
      // Each member copy arrives with a reference owned here. The new array retains its members
      // through its callbacks, so these references are dropped once it exists.
      for (CFIndex i = 0; i < n; ++i)
        items[static_cast<size_t>(i)] = copyPropertyListValue(CFArrayGetValueAtIndex(a, i));
      CFArrayRef copy = CFArrayCreate(nullptr, items.data(), n, &kCFTypeArrayCallBacks);
      for (const void* v : items)
        if (v) CFRelease(v);
      return copy;
    }
    case kCFTypeIDDictionary: {
      auto d = static_cast<CFDictionaryRef>(value);
      CFIndex n = CFDictionaryGetCount(d);
      std::vector<const void*> keys(static_cast<size_t>(n)), values(static_cast<size_t>(n));
      CFDictionaryGetKeysAndValues(d, keys.data(), values.data());
      // The borrowed pointers are overwritten in place by owned copies; index i keeps each key
      // with its value.
      for (CFIndex i = 0; i < n; ++i) {
        keys[static_cast<size_t>(i)] = copyPropertyListValue(keys[static_cast<size_t>(i)]);
        values[static_cast<size_t>(i)] = copyPropertyListValue(values[static_cast<size_t>(i)]);
      }
      CFDictionaryRef copy = CFDictionaryCreate(nullptr, keys.data(), values.data(), n, &kCFTypeDictionaryKeyCallBacks,
                                                &kCFTypeDictionaryValueCallBacks);
      // Balances the copies made above. Nulls are skipped because CFRelease must not be given one.
      for (CFIndex i = 0; i < n; ++i) {
        if (keys[static_cast<size_t>(i)]) CFRelease(keys[static_cast<size_t>(i)]);
        if (values[static_cast<size_t>(i)]) CFRelease(values[static_cast<size_t>(i)]);
      }
      return copy;
    }
    // The extra reference lets the caller release this shared object just like a real copy.
    default:
      // Numbers, booleans and dates are immutable already.
      return CFRetain(value);
  }
}

}  // namespace zcf

// Helpers of the property-list tests: an owning reference, short makers for every value
// kind, and reading or writing a property list to and from std::string bytes.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plisttest {

// A shared owning reference (copyable, so that brace lists of values work).
class Ref {
 public:
  Ref() = default;
  // Takes over a reference the caller already owns and does not retain. Pass the result of a
  // Create, Copy or CFRetain call; a borrowed pointer would be released once too often.
  explicit Ref(const void* p)
      : fPtr(p, [](const void* q) {
          // shared_ptr runs a custom deleter even for a null pointer passed with it, and CFRelease
          // must not be given null, so a failed Create call needs this test.
          if (q) CFRelease(q);
        }) {}
  // Borrowed: valid only while this Ref or a copy of it lives.
  const void* get() const { return fPtr.get(); }
  explicit operator bool() const { return fPtr != nullptr; }

 private:
  // Copies share a single CoreFoundation reference, which is released when the last copy goes.
  std::shared_ptr<const void> fPtr;
};

inline Ref Str(const char* utf8) { return Ref(CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8)); }
// Takes UTF-16 units as they are, so tests can build strings that UTF-8 input to Str cannot
// express, such as an unpaired surrogate.
inline Ref Units(const std::u16string& units) {
  return Ref(CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(units.data()),
                                          static_cast<CFIndex>(units.size())));
}
inline Ref Int(int64_t v) { return Ref(CFNumberCreate(nullptr, kCFNumberSInt64Type, &v)); }
inline Ref Real(double v) { return Ref(CFNumberCreate(nullptr, kCFNumberFloat64Type, &v)); }
inline Ref Real32(float v) { return Ref(CFNumberCreate(nullptr, kCFNumberFloat32Type, &v)); }
// Counts seconds from the start of 2001 GMT; negative values are earlier.
inline Ref Date(double at) { return Ref(CFDateCreate(nullptr, at)); }
// The two booleans are shared constants, so the retain balances the release that Ref makes later.
inline Ref Bool(bool v) { return Ref(CFRetain(v ? kCFBooleanTrue : kCFBooleanFalse)); }
inline Ref Bytes(const std::string& bytes) {
  return Ref(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
}

inline Ref Arr(std::vector<Ref> items) {
  // Holds borrowed pointers; the array retains each one through its callbacks, so items may go
  // away on return.
  std::vector<const void*> values;
  for (const Ref& r : items) values.push_back(r.get());
  return Ref(CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
}

inline Ref Dict(std::vector<std::pair<const char*, Ref>> entries) {
  // Keeps the new key strings alive until the dictionary has retained them. Without it each key
  // would be freed at the end of its loop step and keys would hold dangling pointers.
  std::vector<Ref> keyRefs;
  std::vector<const void*> keys, values;
  for (auto& e : entries) {
    keyRefs.push_back(Str(e.first));
    keys.push_back(keyRefs.back().get());
    values.push_back(e.second.get());
  }
  return Ref(CFDictionaryCreate(nullptr, keys.data(), values.data(), static_cast<CFIndex>(keys.size()),
                                &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

inline std::string BytesOf(CFDataRef data) {
  // Turns a refused write into an empty string, which is what the tests look for.
  if (!data) return std::string();
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<size_t>(CFDataGetLength(data)));
}

// The serialised bytes, or "" when the writer refused.
inline std::string Write(const void* plist, CFPropertyListFormat format) {
  CFErrorRef error = nullptr;
  Ref data(CFPropertyListCreateData(nullptr, plist, format, 0, &error));
  // The error is owned here and must be released even though its content is not reported.
  if (error) CFRelease(error);
  return BytesOf(static_cast<CFDataRef>(data.get()));
}

// The parsed property list (null on failure); format and error description when asked.
inline Ref Read(const std::string& bytes, CFOptionFlags options = kCFPropertyListImmutable,
                CFPropertyListFormat* format = nullptr, std::string* errorText = nullptr) {
  Ref data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
  CFErrorRef error = nullptr;
  Ref plist(CFPropertyListCreateWithData(nullptr, static_cast<CFDataRef>(data.get()), options, format, &error));
  // On success errorText is left untouched.
  if (error) {
    if (errorText) {
      // A Copy call returns an owned string, so the Ref releases it.
      Ref description(CFErrorCopyDescription(error));
      char buffer[512] = {0};
      // The size includes the terminating zero, so at most 511 bytes of text fit.
      CFStringGetCString(static_cast<CFStringRef>(description.get()), buffer, sizeof buffer, kCFStringEncodingUTF8);
      *errorText = buffer;
    }
    CFRelease(error);
  }
  return plist;
}

}  // namespace plisttest

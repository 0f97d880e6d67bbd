// CoreFoundation conveniences for the core's C++ code: a holder that releases a
// reference at scope end, and UTF-8 conversions of strings.
#pragma once

#include <CoreFoundation/CFString.h>

#include <string>

// Owns one CoreFoundation reference.
template <class T>
class CFHolder {
 public:
  CFHolder() = default;
  explicit CFHolder(T ref) : fRef(ref) {}
  CFHolder(const CFHolder&) = delete;
  CFHolder& operator=(const CFHolder&) = delete;
  CFHolder(CFHolder&& o) noexcept : fRef(o.fRef) { o.fRef = nullptr; }
  ~CFHolder() { reset(); }
  void reset(T ref = nullptr) {
    if (fRef) CFRelease(fRef);
    fRef = ref;
  }
  T get() const { return fRef; }
  // Where a function that hands out a new reference through an out-parameter puts it
  // (whatever was held is released first).
  T* out() {
    reset();
    return &fRef;
  }
  T release() {
    T r = fRef;
    fRef = nullptr;
    return r;
  }
  explicit operator bool() const { return fRef != nullptr; }

 private:
  T fRef = nullptr;
};

// UTF-8 of a string; false for null.
bool BaseStringToUTF8(CFStringRef s, std::string* out);
std::string BaseUTF8(CFStringRef s);
// A new string from UTF-8 bytes; null when they are not UTF-8.
CFStringRef BaseCreateString(const std::string& utf8);

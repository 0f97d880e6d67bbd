// Small conversions the file units share: URL to POSIX path and back, CFString to UTF-8
// and back, and a holder that releases a CoreFoundation reference at scope end.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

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
  T release() {
    T r = fRef;
    fRef = nullptr;
    return r;
  }
  explicit operator bool() const { return fRef != nullptr; }

 private:
  T fRef = nullptr;
};

// The longest POSIX path a URL may give, terminator included.
constexpr int kBaseMaxPathBytes = 1024;

// The URL's POSIX path resolved against its base; false for a null URL or a path of more
// than 1023 bytes.
bool BaseURLToPath(CFURLRef url, std::string* path);

// A file URL from a POSIX path (relative paths resolve against the working folder when made
// absolute); null for text that is not UTF-8.
CFURLRef BaseCreateURLFromPath(const std::string& path, bool isFolder);

// UTF-8 of a string; false for null.
bool BaseStringToUTF8(CFStringRef s, std::string* out);
std::string BaseUTF8(CFStringRef s);
// A new string from UTF-8 bytes; null when they are not UTF-8.
CFStringRef BaseCreateString(const std::string& utf8);

// True for a single file name: not empty, not "." or "..", no "/" and no NUL.
bool BaseIsSingleName(const std::string& name);

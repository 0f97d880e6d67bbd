// Helpers of the zelkcf tests: an owning CF reference and conversions between CFString
// and std::string for assertions.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <memory>
#include <string>

namespace cftest {

struct Releaser {
  void operator()(const void* p) const {
    if (p) CFRelease(p);
  }
};
using Ref = std::unique_ptr<const void, Releaser>;

template <class T>
inline T as(const Ref& r) {
  return static_cast<T>(r.get());
}

inline CFStringRef S(const Ref& r) { return static_cast<CFStringRef>(r.get()); }

inline Ref Str(const char* utf8) { return Ref(CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8)); }

inline Ref Mutable(const char* utf8) {
  Ref s = Str(utf8);
  return Ref(CFStringCreateMutableCopy(nullptr, 0, S(s)));
}

// The UTF-8 text of a string ("<null>" for NULL).
inline std::string Text(CFTypeRef s) {
  if (!s) return "<null>";
  CFIndex max =
      CFStringGetMaximumSizeForEncoding(CFStringGetLength(static_cast<CFStringRef>(s)), kCFStringEncodingUTF8) + 1;
  std::string buf(static_cast<size_t>(max), '\0');
  if (!CFStringGetCString(static_cast<CFStringRef>(s), buf.data(), max, kCFStringEncodingUTF8)) return "<unencodable>";
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}
inline std::string Text(const Ref& r) { return Text(r.get()); }

// The description of any object as UTF-8.
inline std::string Describe(CFTypeRef obj) {
  Ref d(CFCopyDescription(obj));
  return Text(d);
}

}  // namespace cftest

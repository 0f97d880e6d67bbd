// Shared pieces of the XMP library: the packet handle over one toolkit object, UTF-8 text
// of CFStrings, owned toolkit strings, argument checks and the guard that keeps exceptions
// inside the library.
#pragma once

#include <exempi/xmp.h>

#include <new>
#include <optional>
#include <string>

#include "QVXMP.h"

struct __QVXMPPacket {
  XmpPtr xmp;
};

namespace quendra {

enum { kOK = 0, kNoMemory = 1002, kFailed = 1003, kBadParam = 1005, kPastBounds = 1025 };

// The UTF-8 text of a string; none for null or text that does not convert.
std::optional<std::string> UTF8(CFStringRef s);
// A new CFString of UTF-8 bytes (null when they are not UTF-8).
CFStringRef NewString(const char* bytes, size_t length);

// A toolkit string freed at scope end.
class XmpString {
 public:
  XmpString() : fString(xmp_string_new()) {}
  ~XmpString() {
    if (fString) xmp_string_free(fString);
  }
  XmpString(const XmpString&) = delete;
  XmpString& operator=(const XmpString&) = delete;
  XmpStringPtr get() const { return fString; }
  const char* c_str() const { return xmp_string_cstr(fString); }
  size_t size() const { return xmp_string_len(fString); }
  CFStringRef Copy() const { return NewString(c_str(), size()); }

 private:
  XmpStringPtr fString;
};

// Namespace URI and property name of a call, checked and converted.
struct Names {
  std::string ns;
  std::string property;
};
int GetNames(QVXMPRef xmp, CFStringRef ns, CFStringRef property, Names* out);

// The prefix (with its colon) registered for a namespace URI, or empty.
std::string PrefixOf(const std::string& ns);

// Runs body, answering 1002 for exhausted memory and 1003 for any other exception.
template <class Body>
int Guard(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (...) {
    return kFailed;
  }
}

}  // namespace quendra

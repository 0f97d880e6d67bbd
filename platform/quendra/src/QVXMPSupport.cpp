// Text conversion, argument checks and namespace prefixes of the XMP library.
#include "QVXMPSupport.h"

#include <vector>

namespace quendra {

std::optional<std::string> UTF8(CFStringRef s) {
  if (!s) return std::nullopt;
  // The direct pointer is a shortcut that may be null even for text that converts, so null here
  // leads to the copy below and not to failure.
  if (const char* p = CFStringGetCStringPtr(s, kCFStringEncodingUTF8)) return std::string(p);
  // The maximum size leaves out the terminating zero, hence the added 1. A size too large to
  // express comes back negative, and the next line then still allocates one byte.
  const CFIndex capacity = CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8) + 1;
  std::vector<char> buffer(size_t(capacity > 0 ? capacity : 1));
  if (!CFStringGetCString(s, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingUTF8)) return std::nullopt;
  return std::string(buffer.data());
}

CFStringRef NewString(const char* bytes, size_t length) {
  return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes), CFIndex(length),
                                 kCFStringEncodingUTF8, false);
}

int GetNames(QVXMPRef xmp, CFStringRef ns, CFStringRef property, Names* out) {
  if (!xmp || !xmp->xmp) return kBadParam;
  auto n = UTF8(ns);
  auto p = UTF8(property);
  if (!n || !p || n->empty() || p->empty()) return kBadParam;
  // Written after both names have passed, so a refused call leaves out untouched.
  out->ns = std::move(*n);
  out->property = std::move(*p);
  return kOK;
}

std::string PrefixOf(const std::string& ns) {
  XmpString prefix;
  if (!prefix.get() || !xmp_namespace_prefix(ns.c_str(), prefix.get())) return std::string();
  return std::string(prefix.c_str(), prefix.size());
}

}  // namespace quendra

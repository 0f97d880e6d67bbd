// Packet lifetime, process-wide set-up and namespace registration, parsing and serialising.
#include <mutex>

#include "QVXMPShape.h"
#include "QVXMPSupport.h"

using namespace quendra;

namespace {
// The toolkit's namespace registry is process-wide: registrations take turns.
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

int QVXMPInit(void) {
  static const int status = xmp_init() ? kOK : kFailed;  // thread-safe, once
  return status;
}

QVXMPRef QVXMPCreate(void) {
  if (QVXMPInit() != kOK) return nullptr;
  XmpPtr x = xmp_new_empty();
  if (!x) return nullptr;
  auto* packet = new (std::nothrow) __QVXMPPacket{x};
  if (!packet) xmp_free(x);
  return packet;
}

void QVXMPRelease(QVXMPRef xmp) {
  if (!xmp) return;
  if (xmp->xmp) xmp_free(xmp->xmp);
  delete xmp;
}

int QVXMPRegisterNamespace(CFStringRef uri, CFStringRef prefix) {
  return Guard([&] {
    auto u = UTF8(uri);
    auto p = UTF8(prefix);
    if (!u || !p || u->empty() || p->empty()) return int(kBadParam);
    if (QVXMPInit() != kOK) return int(kFailed);
    XmpString registered;
    std::lock_guard<std::mutex> hold(RegistryLock());
    if (!xmp_register_namespace(u->c_str(), p->c_str(), registered.get())) return int(kFailed);
    // The toolkit answers another prefix when the one asked for belongs to another URI.
    std::string got(registered.c_str(), registered.size());
    if (!got.empty() && got.back() == ':') got.pop_back();
    return got == *p ? int(kOK) : int(kFailed);
  });
}

int QVXMPRead(QVXMPRef xmp, const void* bytes, uint64_t length) {
  if (!xmp || !xmp->xmp || (!bytes && length > 0)) return kBadParam;
  if (length > SIZE_MAX) return kFailed;
  // The toolkit's parser recurses per element and searches siblings by name: a packet deeper or
  // larger than any real one never reaches it.
  if (MeasurePacket(static_cast<const char*>(bytes), size_t(length)) != PacketShape::kWithinBounds) return kPastBounds;
  // Parsed into a fresh packet that replaces the old one only when the whole text is XMP.
  XmpPtr fresh = xmp_new_empty();
  if (!fresh) return kNoMemory;
  if (!xmp_parse(fresh, static_cast<const char*>(bytes), size_t(length))) {
    xmp_free(fresh);
    return kFailed;
  }
  xmp_free(xmp->xmp);
  xmp->xmp = fresh;
  return kOK;
}

int QVXMPWrite(QVXMPRef xmp, CFDataRef* outData) {
  if (!outData) return kBadParam;
  *outData = nullptr;
  if (!xmp || !xmp->xmp) return kBadParam;
  XmpString text;
  // A writeable packet with one byte of padding: the toolkit's smallest (0 means its default 2 KB).
  if (!text.get() || !xmp_serialize(xmp->xmp, text.get(), 0, 1)) return kFailed;
  // The toolkit writes attribute values between double quotes without escaping them, so a
  // namespace read from a packet with a '"' in its name would come out as text no reader
  // can parse. A packet that does not read back is refused rather than handed on to be saved.
  XmpPtr check = xmp_new_empty();
  if (!check) return kNoMemory;
  const bool readsBack = xmp_parse(check, text.c_str(), text.size());
  xmp_free(check);
  if (!readsBack) return kFailed;
  *outData = CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.c_str()), CFIndex(text.size()));
  return *outData ? kOK : kNoMemory;
}

// CFUUID: 16-byte identifiers, random version 4 from the system random source, and their
// upper-case 8-4-4-4-12 text form.
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFUUID.h>

#include "CFInternal.h"

#include <sys/random.h>
#include <QHash>
#include <array>
#include <cstring>
#include <map>
#include <mutex>

using namespace zcf;

using Bytes = std::array<UInt8, 16>;

// Holds the 16 bytes in the order their text form prints them. The creators below fill a Bytes
// array from random data, arguments, text or a CFUUIDBytes and pass it here; since bytes is const,
// equality, hash and text cannot drift apart during the object's life.
struct __CFUUID final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDUUID;
  explicit __CFUUID(const Bytes& b, bool constant = false) : Object(kTypeID, constant), bytes(b) {}
  // The cast is unchecked, so other must already be known to be a __CFUUID.
  bool equalTo(const Object* other) const override { return bytes == static_cast<const __CFUUID*>(other)->bytes; }
  CFHashCode hashCode() const override { return static_cast<CFHashCode>(qHashBits(bytes.data(), bytes.size(), 0)); }
  void describe(QString& out, int, bool) const override { out += text(); }

  QString text() const {
    static const char hex[] = "0123456789ABCDEF";
    // 32 digits, 4 hyphens and the closing zero make 37.
    char buf[37];
    int n = 0;
    for (int i = 0; i < 16; ++i) {
      // A hyphen before bytes 4, 6, 8 and 10 lands at text positions 8, 13, 18 and 23, the same
      // ones CFUUIDCreateFromString checks.
      if (i == 4 || i == 6 || i == 8 || i == 10) buf[n++] = '-';
      buf[n++] = hex[bytes[i] >> 4];
      buf[n++] = hex[bytes[i] & 15];
    }
    buf[n] = 0;
    return QString::fromLatin1(buf, n);
  }

  const Bytes bytes;
};

namespace {

Bytes pack(UInt8 b0, UInt8 b1, UInt8 b2, UInt8 b3, UInt8 b4, UInt8 b5, UInt8 b6, UInt8 b7, UInt8 b8, UInt8 b9,
           UInt8 b10, UInt8 b11, UInt8 b12, UInt8 b13, UInt8 b14, UInt8 b15) {
  return Bytes{b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15};
}

bool randomBytes(UInt8* out, size_t n) {
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
  // resumes at out + got until n bytes are in.
  while (got < n) {
    ssize_t r = getrandom(out + got, n - got, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(r);
  }
  return true;
}

// Takes both letter cases, so 'c' and 'C' both give 12; -1 marks a character that is no hex digit.
int hexDigit(ushort c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

CFTypeID CFUUIDGetTypeID(void) { return kCFTypeIDUUID; }

CFUUIDRef CFUUIDCreate(CFAllocatorRef) {
  Bytes b;
  if (!randomBytes(b.data(), b.size())) {
    warn("CFUUIDCreate", "system random source failed");
    return nullptr;
  }
  // Only the high half of byte 6 is replaced: 0xE7 becomes 0x47.
  b[6] = UInt8((b[6] & 0x0F) | 0x40);  // version 4
  // The low six bits stay random: 0xFF becomes 0xBF, so the digit printed here is 8, 9, A or B.
  b[8] = UInt8((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return new __CFUUID(b);
}

CFUUIDRef CFUUIDCreateWithBytes(CFAllocatorRef, UInt8 b0, UInt8 b1, UInt8 b2, UInt8 b3, UInt8 b4, UInt8 b5, UInt8 b6,
                                UInt8 b7, UInt8 b8, UInt8 b9, UInt8 b10, UInt8 b11, UInt8 b12, UInt8 b13, UInt8 b14,
                                UInt8 b15) {
  return new __CFUUID(pack(b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15));
}

CFUUIDRef CFUUIDCreateFromString(CFAllocatorRef, CFStringRef uuidStr) {
  QStringView s(stringText(uuidStr));
  // Braces are accepted only as a pair around exactly 36 characters.
  if (s.size() == 38 && s.front() == QLatin1Char('{') && s.back() == QLatin1Char('}')) s = s.mid(1, 36);
  if (s.size() != 36) return nullptr;
  Bytes b{};
  int byte = 0;
  for (qsizetype i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (s[i] != QLatin1Char('-')) return nullptr;
      ++i;
      continue;
    }
    // The digit groups have even lengths (8, 4, 4, 4, 12), so a pair never straddles a hyphen and
    // i + 1 stays at most 35.
    int hi = hexDigit(s[i].unicode()), lo = hexDigit(s[i + 1].unicode());
    if (hi < 0 || lo < 0) return nullptr;
    b[byte++] = UInt8(hi * 16 + lo);
    i += 2;
  }
  return new __CFUUID(b);
}

CFStringRef CFUUIDCreateString(CFAllocatorRef, CFUUIDRef uuid) {
  __CFUUID* u = cast<__CFUUID>(uuid);
  return u ? makeString(u->text()) : nullptr;
}

CFUUIDRef CFUUIDGetConstantUUIDWithBytes(CFAllocatorRef, UInt8 b0, UInt8 b1, UInt8 b2, UInt8 b3, UInt8 b4, UInt8 b5,
                                         UInt8 b6, UInt8 b7, UInt8 b8, UInt8 b9, UInt8 b10, UInt8 b11, UInt8 b12,
                                         UInt8 b13, UInt8 b14, UInt8 b15) {
  static std::mutex lock;
  static auto* table = new std::map<Bytes, __CFUUID*>;  // lives for the process
  Bytes b = pack(b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15);
  // Held over both lookup and insert, so two threads asking for the same bytes get the same
  // object.
  std::lock_guard<std::mutex> guard(lock);
  auto it = table->find(b);
  if (it != table->end()) return it->second;
  auto* u = new __CFUUID(b, true);
  table->emplace(b, u);
  return u;
}

CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid) {
  CFUUIDBytes out{};
  __CFUUID* u = cast<__CFUUID>(uuid);
  // Without a valid object the result stays all zero.
  if (u) std::memcpy(&out, u->bytes.data(), sizeof out);
  return out;
}

CFUUIDRef CFUUIDCreateFromUUIDBytes(CFAllocatorRef, CFUUIDBytes bytes) {
  Bytes b;
  std::memcpy(b.data(), &bytes, b.size());
  return new __CFUUID(b);
}

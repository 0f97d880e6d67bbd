// CFData and CFMutableData: owned byte buffers, borrowed NoCopy buffers, and the editing
// functions of mutable data (growth is zero-filled).
#include <CoreFoundation/CFData.h>

#include "CFInternal.h"

#include <QHash>
#include <cstdlib>
#include <cstring>

using namespace zcf;

// Holds a byte buffer that is either grown by reserve or adopted from the caller, and implements
// the CFData functions on it. Public functions resolve their argument through data or, for edits,
// mutableData, which yields null for a wrong type or an immutable object. Insertion, appending and
// deletion all meet in CFDataReplaceBytes, while CFDataSetLength handles plain growth and
// truncation. Edits reserve room first and change length last, so a failed allocation leaves the
// contents as they were.
struct __CFData final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDData;
  explicit __CFData(bool isMutable) : Object(kTypeID), isMutable(isMutable) {}
  ~__CFData() override {
    if (freeBytes) std::free(bytes);
  }

  bool equalTo(const Object* other) const override {
    auto* o = static_cast<const __CFData*>(other);
    // Empty data may have a null bytes pointer, so the length test keeps memcmp from being called
    // with it.
    return length == o->length && (length == 0 || std::memcmp(bytes, o->bytes, static_cast<size_t>(length)) == 0);
  }
  CFHashCode hashCode() const override {
    // The first 80 bytes and the length are enough to spread typical keys.
    CFIndex n = length < 80 ? length : 80;
    // The length is the seed: 200 bytes of data hash their first 80 bytes with seed 200. Data that
    // differ only after byte 80 collide and are told apart by equalTo.
    return static_cast<CFHashCode>(qHashBits(bytes, static_cast<size_t>(n), static_cast<size_t>(length)));
  }
  void describe(QString& out, int, bool) const override {
    out += QStringLiteral("<");
    static const char hex[] = "0123456789abcdef";
    for (CFIndex i = 0; i < length; ++i) {
      // A space goes before every fourth byte except the first, so the six bytes 01 02 03 04 05 ab
      // print as <01020304 05ab>.
      if (i > 0 && i % 4 == 0) out += QLatin1Char(' ');
      out += QLatin1Char(hex[bytes[i] >> 4]);
      out += QLatin1Char(hex[bytes[i] & 15]);
    }
    out += QStringLiteral(">");
  }

  // Makes room for newLength bytes in an owned buffer.
  bool reserve(CFIndex newLength) {
    if (newLength <= capacity) return true;
    // Capacity starts at 16 and doubles, which keeps repeated small appends cheap: from 16, a
    // request for 50 goes through 32 to 64. Above 2^61 the exact request is taken instead, so that
    // doubling can't overflow.
    CFIndex cap = capacity < 16 ? 16 : capacity;
    while (cap < newLength) cap = cap > (CFIndex(1) << 61) ? newLength : cap * 2;
    // With null bytes realloc acts as malloc. On failure the old block stays valid, so bytes and
    // capacity are updated only after the check.
    auto* grown = static_cast<UInt8*>(std::realloc(bytes, static_cast<size_t>(cap)));
    if (!grown) return false;
    bytes = grown;
    capacity = cap;
    return true;
  }

  const bool isMutable;
  UInt8* bytes = nullptr;
  // Bytes in use; an owned buffer may be larger, and what lies between length and capacity has no
  // defined content.
  CFIndex length = 0;
  CFIndex capacity = 0;   // owned buffer size (mutable data)
  bool freeBytes = true;  // false for NoCopy bytes with kCFAllocatorNull
};

namespace {

__CFData* data(CFTypeRef cf) { return cast<__CFData>(cf); }

__CFData* mutableData(CFTypeRef cf, const char* function) {
  __CFData* d = data(cf);
  if (!d) {
    warn(function, "not a data object");
    return nullptr;
  }
  if (!d->isMutable) {
    warn(function, "data is immutable");
    return nullptr;
  }
  return d;
}

bool validRange(const __CFData* d, CFRange r, const char* function) {
  // Location is checked against the length first, so the subtraction can't go negative, and no sum
  // is formed that could overflow. With 6 bytes, {4, 3} fails because 3 > 2, while the empty range
  // {6, 0} passes, which appending relies on.
  if (r.location < 0 || r.length < 0 || r.location > d->length || r.length > d->length - r.location) {
    warn(function, "range out of bounds");
    return false;
  }
  return true;
}

// Length zero allocates nothing and leaves bytes null, so the source pointer may then be null too.
// Returns null when the buffer can't be allocated.
__CFData* makeOwned(const UInt8* bytes, CFIndex length, bool isMutable) {
  auto* d = new __CFData(isMutable);
  if (length > 0) {
    if (!d->reserve(length)) {
      delete d;
      return nullptr;
    }
    std::memcpy(d->bytes, bytes, static_cast<size_t>(length));
    d->length = length;
  }
  return d;
}

// Stands in for the missing buffer of empty data, so that a null result from CFDataGetBytePtr
// means a wrong object rather than no bytes.
const UInt8 kEmpty[1] = {0};

}  // namespace

CFTypeID CFDataGetTypeID(void) { return kCFTypeIDData; }

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) {
  if (length < 0 || (!bytes && length > 0)) return nullptr;
  return makeOwned(bytes, length, false);
}

CFDataRef CFDataCreateWithBytesNoCopy(CFAllocatorRef, const UInt8* bytes, CFIndex length,
                                      CFAllocatorRef bytesDeallocator) {
  if (length < 0 || (!bytes && length > 0)) return nullptr;
  auto* d = new __CFData(false);
  d->bytes = const_cast<UInt8*>(bytes);
  d->length = length;
  // Unless the deallocator is kCFAllocatorNull, the object takes over the buffer and the
  // destructor passes it to std::free, so it must come from malloc. With kCFAllocatorNull the
  // caller must keep the bytes alive as long as the object.
  d->freeBytes = bytesDeallocator != kCFAllocatorNull;
  return d;
}

CFDataRef CFDataCreateCopy(CFAllocatorRef, CFDataRef theData) {
  __CFData* d = data(theData);
  if (!d) return nullptr;
  // Immutable data can be shared, so the copy is the same object with one more reference.
  if (!d->isMutable) return static_cast<CFDataRef>(CFRetain(d));
  return makeOwned(d->bytes, d->length, false);
}

// The capacity argument is ignored; the first edit that needs room allocates it.
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex) { return new __CFData(true); }

CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef, CFIndex, CFDataRef theData) {
  __CFData* d = data(theData);
  if (!d) return nullptr;
  return makeOwned(d->bytes, d->length, true);
}

CFIndex CFDataGetLength(CFDataRef theData) {
  __CFData* d = data(theData);
  return d ? d->length : 0;
}

const UInt8* CFDataGetBytePtr(CFDataRef theData) {
  __CFData* d = data(theData);
  if (!d) return nullptr;
  return d->bytes ? d->bytes : kEmpty;
}

UInt8* CFDataGetMutableBytePtr(CFMutableDataRef theData) {
  __CFData* d = mutableData(theData, "CFDataGetMutableBytePtr");
  if (!d) return nullptr;
  // Gives empty data a real buffer to point at; length stays 0. If this allocation fails, the
  // result is null.
  if (!d->bytes) d->reserve(1);
  return d->bytes;
}

void CFDataGetBytes(CFDataRef theData, CFRange range, UInt8* buffer) {
  __CFData* d = data(theData);
  if (!d || !buffer || !validRange(d, range, "CFDataGetBytes")) return;
  if (range.length > 0) std::memcpy(buffer, d->bytes + range.location, static_cast<size_t>(range.length));
}

void CFDataSetLength(CFMutableDataRef theData, CFIndex length) {
  __CFData* d = mutableData(theData, "CFDataSetLength");
  if (!d || length < 0) return;
  if (length > d->length) {
    if (!d->reserve(length)) {
      warn("CFDataSetLength", "out of memory");
      return;
    }
    // Shrinking leaves old bytes in the buffer, so growth has to clear them: going from 10 to 4
    // and then to 8 zeroes bytes 4 to 7.
    std::memset(d->bytes + d->length, 0, static_cast<size_t>(length - d->length));
  }
  d->length = length;
}

void CFDataIncreaseLength(CFMutableDataRef theData, CFIndex extraLength) {
  __CFData* d = mutableData(theData, "CFDataIncreaseLength");
  if (!d || extraLength < 0) return;
  // Comparing with the room left below the largest long avoids forming a sum that could overflow.
  if (extraLength > (CFIndex(~0UL >> 1) - d->length)) {
    warn("CFDataIncreaseLength", "length overflow");
    return;
  }
  CFDataSetLength(theData, d->length + extraLength);
}

void CFDataReplaceBytes(CFMutableDataRef theData, CFRange range, const UInt8* newBytes, CFIndex newLength) {
  __CFData* d = mutableData(theData, "CFDataReplaceBytes");
  if (!d || !validRange(d, range, "CFDataReplaceBytes") || newLength < 0 || (!newBytes && newLength > 0)) return;
  if (newLength - range.length > (CFIndex(~0UL >> 1) - d->length)) return;
  CFIndex newTotal = d->length - range.length + newLength;
  // newBytes may point into this buffer; copy them aside before moving anything.
  UInt8* aside = nullptr;
  // Reserving may move the block and free the old one, and the tail move may overwrite the source,
  // so bytes from this buffer need a separate copy. The test uses capacity because the unused end
  // belongs to the same block.
  if (newLength > 0 && d->bytes && newBytes >= d->bytes && newBytes < d->bytes + d->capacity) {
    aside = static_cast<UInt8*>(std::malloc(static_cast<size_t>(newLength)));
    if (!aside) return;
    std::memcpy(aside, newBytes, static_cast<size_t>(newLength));
    newBytes = aside;
  }
  if (!d->reserve(newTotal)) {
    std::free(aside);
    warn("CFDataReplaceBytes", "out of memory");
    return;
  }
  // Replacing {2, 3} in 10 bytes with 5 new ones gives a total of 12: the 5 tail bytes move from
  // offset 5 to 7, and the new bytes fill 2 to 6. The tail must move first or it would be
  // overwritten, and memmove is needed because the two places can overlap.
  CFIndex tail = d->length - range.location - range.length;
  if (tail > 0)
    std::memmove(d->bytes + range.location + newLength, d->bytes + range.location + range.length,
                 static_cast<size_t>(tail));
  if (newLength > 0) std::memcpy(d->bytes + range.location, newBytes, static_cast<size_t>(newLength));
  d->length = newTotal;
  std::free(aside);
}

void CFDataAppendBytes(CFMutableDataRef theData, const UInt8* bytes, CFIndex length) {
  __CFData* d = mutableData(theData, "CFDataAppendBytes");
  if (!d) return;
  CFDataReplaceBytes(theData, CFRangeMake(d->length, 0), bytes, length);
}

void CFDataDeleteBytes(CFMutableDataRef theData, CFRange range) { CFDataReplaceBytes(theData, range, nullptr, 0); }

CFRange CFDataFind(CFDataRef theData, CFDataRef dataToFind, CFRange searchRange, CFDataSearchFlags compareOptions) {
  __CFData* d = data(theData);
  __CFData* f = data(dataToFind);
  CFRange none = CFRangeMake(kCFNotFound, 0);
  if (!d || !f || !validRange(d, searchRange, "CFDataFind") || f->length == 0 || f->length > searchRange.length)
    return none;
  const bool backwards = compareOptions & kCFDataSearchBackwards;
  const bool anchored = compareOptions & kCFDataSearchAnchored;
  // These are the first and last offsets at which a full match still fits the range: {2, 10} with
  // a 3-byte pattern gives 2 and 9. The earlier length check keeps last from falling below first.
  CFIndex first = searchRange.location, last = searchRange.location + searchRange.length - f->length;
  for (CFIndex k = 0; k <= last - first; ++k) {
    CFIndex at = backwards ? last - k : first + k;
    if (std::memcmp(d->bytes + at, f->bytes, static_cast<size_t>(f->length)) == 0) return CFRangeMake(at, f->length);
    // An anchored search tries a single position: the start of the range, or its end when
    // searching backwards.
    if (anchored) break;
  }
  return none;
}

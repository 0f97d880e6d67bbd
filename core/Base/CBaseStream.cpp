// Operations every byte stream shares, built on the chunk and character operations of
// its kind: typed integers, lines, data blocks, UTF-16 strings and property lists.
#include "CBaseStream.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "QVLog.h"
#include "QVUtilsPlist.h"

namespace {

// Turns raw chunks and characters into typed values, in host order unless the stream is set to
// big-endian. A block is a 64-bit length followed by its bytes, and property lists travel as
// blocks; a UTF-16 string carries a 32-bit count of units. Lengths found in the data pass
// CheckReadLength before memory is allocated for them. The position and length operations defined
// here just fail, and the shared methods allow for that.
template <class T>
T Swapped(T value) {
  if constexpr (sizeof(T) == 2) {
    uint16_t u;
    std::memcpy(&u, &value, 2);
    u = __builtin_bswap16(u);
    std::memcpy(&value, &u, 2);
  } else if constexpr (sizeof(T) == 4) {
    uint32_t u;
    std::memcpy(&u, &value, 4);
    u = __builtin_bswap32(u);
    std::memcpy(&value, &u, 4);
  } else {
    uint64_t u;
    std::memcpy(&u, &value, 8);
    u = __builtin_bswap64(u);
    std::memcpy(&value, &u, 8);
  }
  return value;
}

constexpr uint64_t kMaxIndex = static_cast<uint64_t>(LONG_MAX);

}  // namespace

// ---- typed values ----

// count bytes of one value, all or nothing: a chunk that comes short (the end of the data)
// is given back, so the position stays where it was, and the read fails with -1.
int CBaseStream::ReadWhole(void* bytes, uint64_t count) {
  uint64_t got = count;
  // All bytes are asked for, so a socket never hands out part of a value.
  if (int rc = ReadChunk(bytes, true, &got)) return rc;
  if (got == count) return 0;
  uint64_t pos = 0;
  // An 8-byte value that ends after 3 bytes at position 13 goes back to 13 - 3 = 10. A stream that
  // cannot tell its position is left where it is.
  if (got > 0 && GetPos(&pos) == 0 && pos >= got) SetPos(pos - got);
  return -1;
}

template <class T>
int CBaseStream::ReadInteger(T* value) {
  T v{};
  if (int rc = ReadWhole(&v, sizeof v)) return rc;  // the caller's value stays as it was
  // The bytes 00 01 arrive as 256 on a little-endian host and become 1 by the swap.
  if (fByteOrder == kQVStreamByteOrderBigEndian) v = Swapped(v);
  *value = v;
  return 0;
}

template <class T>
int CBaseStream::WriteInteger(T value) {
  // The parameter is a copy, so the swap does not reach the caller's value.
  if (fByteOrder == kQVStreamByteOrderBigEndian) value = Swapped(value);
  uint64_t count = sizeof value;
  return WriteChunk(&value, &count);
}

int CBaseStream::ReadInt16(int16_t* value) { return ReadInteger(value); }
int CBaseStream::ReadUInt16(uint16_t* value) { return ReadInteger(value); }
int CBaseStream::ReadInt32(int32_t* value) { return ReadInteger(value); }
int CBaseStream::ReadUInt32(uint32_t* value) { return ReadInteger(value); }
int CBaseStream::ReadInt64(int64_t* value) { return ReadInteger(value); }
int CBaseStream::ReadUInt64(uint64_t* value) { return ReadInteger(value); }
int CBaseStream::WriteInt16(int16_t value) { return WriteInteger(value); }
int CBaseStream::WriteUInt16(uint16_t value) { return WriteInteger(value); }
int CBaseStream::WriteInt32(int32_t value) { return WriteInteger(value); }
int CBaseStream::WriteUInt32(uint32_t value) { return WriteInteger(value); }
int CBaseStream::WriteInt64(int64_t value) { return WriteInteger(value); }
int CBaseStream::WriteUInt64(uint64_t value) { return WriteInteger(value); }

// Floats are exchanged in host order whatever the byte order says.
int CBaseStream::ReadFloat32(float* value) {
  float v = 0;
  if (int rc = ReadWhole(&v, sizeof v)) return rc;
  *value = v;
  return 0;
}

int CBaseStream::WriteFloat32(float value) {
  uint64_t count = sizeof value;
  return WriteChunk(&value, &count);
}

// ---- text ----

int CBaseStream::WriteString(CFStringRef string) {
  if (!string) return kQVResultBadParam;
  CFIndex length = CFStringGetLength(string);
  CFIndex size = 0;
  // This pass has no buffer and only measures, because the UTF-8 size differs from the length in
  // UTF-16 units: an e with an acute accent is one unit but two bytes.
  CFStringGetBytes(string, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false, nullptr, 0, &size);
  // An empty string writes nothing at all; neither a length nor a terminator marks its place.
  if (size == 0) return 0;
  std::vector<UInt8> bytes(static_cast<size_t>(size));
  CFStringGetBytes(string, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false, bytes.data(), size, &size);
  uint64_t count = static_cast<uint64_t>(size);
  return WriteChunk(bytes.data(), &count);
}

int CBaseStream::WriteStringParams(CFStringRef format, va_list args) {
  if (!format) return kQVResultBadParam;
  CFStringRef text = CFStringCreateWithFormatAndArguments(kCFAllocatorDefault, nullptr, format, args);
  if (!text) return kQVResultNotCreated;
  int rc = WriteString(text);
  CFRelease(text);
  return rc;
}

// Reads up to CR LF and returns the text before it, terminated; a CR or LF on its own stays part
// of the line. The buffer must come from malloc, since realloc may move it. Pointer and capacity
// change together, so after an error the caller still holds a matching pair to free or reuse.
int CBaseStream::ReadLine(char** buffer, size_t* capacity) {
  if (!buffer || !capacity) return kQVResultBadParam;
  if (*capacity == 0) return 0;
  if (!*buffer) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  size_t index = 0;
  int carriageReturns = 0;
  for (;;) {
    char c = 0;
    int rc = ReadChar(&c);
    if (rc != 0) return rc;
    // A counted CR also means that index is at least 1. For the input a, CR, CR, LF the index is
    // 3, the second CR is overwritten and the first stays in the line.
    if (c == '\n' && carriageReturns > 0) {
      // CR LF ends the line: the CR before the LF becomes the terminator.
      (*buffer)[index - 1] = '\0';
      return 0;
    }
    carriageReturns = (c == '\r') ? carriageReturns + 1 : 0;
    (*buffer)[index++] = c;
    // Grows as soon as the last place is filled, so the next store has room: at capacity 64 the
    // 64th character doubles it to 128.
    if (index == *capacity) {
      // Above half of SIZE_MAX the doubling would wrap round to a smaller size.
      if (*capacity > SIZE_MAX / 2) return kQVResultNoMemory;
      size_t grown = *capacity * 2;
      // Kept in a separate pointer, because a failed realloc leaves the old block allocated and
      // the caller still has to free it.
      char* bigger = static_cast<char*>(std::realloc(*buffer, grown));
      if (!bigger) return kQVResultNoMemory;
      *buffer = bigger;
      *capacity = grown;
    }
  }
}

// ---- operations a kind may not support ----

int CBaseStream::GetPos(uint64_t*) { return -1; }
int CBaseStream::SetPos(uint64_t) { return -1; }
int CBaseStream::GetLength(uint64_t*) { return -1; }
int CBaseStream::SetBuffer(CFDataRef) { return -1; }
int CBaseStream::SetCaching(bool) { return -1; }
int CBaseStream::SetReadPattern(QVStreamReadPattern) { return -1; }
int CBaseStream::CreateCopy(CBaseStream** outCopy) {
  if (outCopy) *outCopy = nullptr;
  return kQVResultUnsupported;
}
int CBaseStream::GetRemaining(uint64_t*) { return -1; }

// Works on streams that cannot seek, as it reads the characters and drops them. After an error
// those already read stay consumed.
int CBaseStream::Skip(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    char c;
    if (int rc = ReadChar(&c)) return rc;
  }
  return 0;
}

// ---- lengths, data and blocks ----

int CBaseStream::CheckReadLength(uint64_t count) {
  // Measures a length against the bytes left where the stream can tell them, and against
  // fReadLimit where it cannot, so a damaged length is refused before it leads to a huge
  // allocation.
  uint64_t left = 0;
  bool tooLong;
  if (GetRemaining(&left) == 0) {
    tooLong = count > left;
    if (tooLong) {  // a kept length may be out of date: measure once more before refusing
      ForgetLength();
      tooLong = GetRemaining(&left) != 0 || count > left;
    }
  } else
    tooLong = count > fReadLimit;
  // CFIndex is signed, so a length above LONG_MAX would turn negative in the casts that follow.
  if (tooLong || count > kMaxIndex) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  return 0;
}

int CBaseStream::ReadDataCopy(uint64_t count, CFMutableDataRef* outData) {
  *outData = nullptr;
  if (int rc = CheckReadLength(count)) return rc;
  CFMutableDataRef data = CFDataCreateMutable(kCFAllocatorDefault, 0);
  if (!data) return kQVResultNotCreated;
  CFDataSetLength(data, static_cast<CFIndex>(count));
  // CFDataSetLength returns no result, so reading the length back is how a failed growth shows.
  if (static_cast<uint64_t>(CFDataGetLength(data)) != count) {
    CFRelease(data);
    return kQVResultNotCreated;
  }
  if (count > 0) {
    uint64_t got = count;
    int rc = ReadChunk(CFDataGetMutableBytePtr(data), true, &got);
    if (rc != 0) {
      CFRelease(data);
      QV_LOG_EVENT(rc);
      return rc;
    }
  }
  *outData = data;
  return 0;
}

int CBaseStream::ReadBlockCopy(CFMutableDataRef* outData) {
  *outData = nullptr;
  uint64_t length = 0;
  if (int rc = ReadUInt64(&length)) return rc;
  // An empty block is a success with null data; readPropertyListCopy relies on this to tell it
  // from a read error.
  if (length == 0) return 0;
  return ReadDataCopy(length, outData);
}

int CBaseStream::WriteBlock(CFDataRef data) {
  // Null and empty data are written alike, as the length 0 alone, and both read back as null.
  uint64_t length = data ? static_cast<uint64_t>(CFDataGetLength(data)) : 0;
  if (int rc = WriteUInt64(length)) return rc;
  if (length == 0) return 0;
  uint64_t count = length;
  return WriteChunk(CFDataGetBytePtr(data), &count);
}

int CBaseStream::CreateBytesCopy(uint64_t offset, uint64_t size, CFMutableDataRef* outData) {
  *outData = nullptr;
  // The position is saved here and restored after the read even if that failed, so the caller's
  // place in the stream is kept.
  uint64_t saved = 0;
  if (int rc = GetPos(&saved)) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  // Never allocate more than the stream holds past the offset, and never move a memory
  // stream beyond its end (that would grow the source).
  uint64_t want = size;
  uint64_t length = 0;
  // With length 100, offset 90 and size 20 this gives min(20, 100 - 90) = 10. The offset is tested
  // first, since length - offset would wrap for an offset past the end.
  if (GetLength(&length) == 0) want = offset >= length ? 0 : std::min(size, length - offset);
  if (want > kMaxIndex) want = kMaxIndex;

  CFMutableDataRef data = CFDataCreateMutable(kCFAllocatorDefault, 0);
  if (!data) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  CFDataSetLength(data, static_cast<CFIndex>(want));
  if (static_cast<uint64_t>(CFDataGetLength(data)) != want) {
    CFRelease(data);
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  uint64_t got = 0;
  if (want > 0) {
    int rc = SetPos(offset);
    if (rc == 0) {
      got = want;
      rc = ReadChunk(CFDataGetMutableBytePtr(data), true, &got);
    }
    int restored = SetPos(saved);
    // The read error takes precedence over a failed restore, but either one discards the data.
    if (rc == 0) rc = restored;
    if (rc != 0) {
      CFRelease(data);
      QV_LOG_EVENT(rc);
      return rc;
    }
  }
  // Cut to what was really read, which may be less if the stream ended early.
  CFDataSetLength(data, static_cast<CFIndex>(got));
  *outData = data;
  return 0;
}

// ---- UTF-16 strings ----

int CBaseStream::WriteUnicodeStringWithLen(CFStringRef string) {
  if (!string) return kQVResultBadParam;
  CFIndex length = CFStringGetLength(string);
  // The count field has 32 bits and counts UTF-16 units, so a character stored as a surrogate pair
  // counts as two.
  if (static_cast<uint64_t>(length) > UINT32_MAX) return kQVResultBadParam;
  if (int rc = WriteUInt32(static_cast<uint32_t>(length))) return rc;
  std::vector<UniChar> units(static_cast<size_t>(length));
  if (length > 0) CFStringGetCharacters(string, CFRangeMake(0, length), units.data());
  // Written one by one through WriteUInt16, so that each unit follows the byte order of the
  // stream.
  for (UniChar unit : units)
    if (int rc = WriteUInt16(unit)) return rc;
  return 0;
}

int CBaseStream::ReadUnicodeStringWithLenCopy(CFStringRef* outString) {
  *outString = nullptr;
  uint32_t count = 0;
  if (int rc = ReadUInt32(&count)) return rc;
  // Two bytes per unit, widened before multiplying: in 32 bits a count of 0x80000000 would double
  // to 0 and pass the check.
  if (int rc = CheckReadLength(static_cast<uint64_t>(count) * 2)) return rc;
  std::vector<UniChar> units(count);
  for (uint32_t i = 0; i < count; ++i)
    if (int rc = ReadUInt16(&units[i])) return rc;
  static const UniChar kNone = 0;
  // The data pointer of an empty vector may be null, so a count of 0 passes the address of a real
  // unit instead.
  CFStringRef string = CFStringCreateWithCharacters(kCFAllocatorDefault, count ? units.data() : &kNone, count);
  if (!string) return kQVResultNotCreated;
  *outString = string;
  return 0;
}

// ---- property lists ----

int CBaseStream::writePropertyList(CFPropertyListRef list, CFPropertyListFormat format) {
  CFDataRef data = nullptr;
  if (int rc = QVUtilsCreatePropertyListData(list, format, &data)) return rc;
  int rc = WriteBlock(data);
  // WriteBlock does not keep the data, so it is released here whether or not the write succeeded.
  if (data) CFRelease(data);
  return rc;
}

int CBaseStream::readPropertyListCopy(CFOptionFlags options, CFPropertyListRef* outList) {
  *outList = nullptr;
  CFMutableDataRef data = nullptr;
  if (int rc = ReadBlockCopy(&data)) return rc;
  if (!data) {
    // An empty block holds no property list.
    QV_LOG_EVENT(kQVResultPlistParse);
    return kQVResultPlistParse;
  }
  int rc = QVUtilsCreatePropertyListFromData(data, options, outList);
  CFRelease(data);
  return rc;
}

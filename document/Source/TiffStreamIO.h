// Bounded reads for the TIFF structure code: exact byte reads that answer 1029 when the
// data ends early, integers decoded in the stream's byte order, and the shared walk limits.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "QVDocumentTypes.h"
#include "QVStream.h"

namespace tiffio {

// Limits of one structure read; every directory and entry of the read shares one.
struct Walk {
  static constexpr int kMaxDepth = 8;
  static constexpr uint32_t kMaxEntriesPerIFD = 4096;
  static constexpr uint64_t kMaxValues = 1000000;

  std::set<uint64_t> visited;  // offsets of every directory read so far
  uint64_t values = 0;         // values and entries taken so far

  // Counts n more values; false once the document's budget is spent.
  bool Take(uint64_t n) {
    if (n > kMaxValues - values) return false;
    values += n;
    return true;
  }
};

inline bool BigEndian(QVStreamRef s) { return QVStreamGetByteOrder(s) == kQVStreamByteOrderBigEndian; }

inline uint16_t Get16(const uint8_t* p, bool big) {
  return big ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}
inline uint32_t Get32(const uint8_t* p, bool big) {
  return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
             : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
inline void Put16(uint8_t* p, uint16_t v, bool big) {
  if (big) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
  } else {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
  }
}
inline void Put32(uint8_t* p, uint32_t v, bool big) {
  if (big) {
    Put16(p, uint16_t(v >> 16), true);
    Put16(p + 2, uint16_t(v), true);
  } else {
    Put16(p, uint16_t(v), false);
    Put16(p + 2, uint16_t(v >> 16), false);
  }
}

// Reads exactly n bytes; fewer answer 1029, stream failures are passed on.
inline int ReadExact(QVStreamRef s, void* buffer, uint64_t n) {
  if (n == 0) return 0;
  uint64_t got = 0;
  int rc = QVStreamRead(s, buffer, n, &got);
  if (rc != 0) return rc;
  return got == n ? 0 : kQVDocErrTiffRange;
}

inline int Read16(QVStreamRef s, uint16_t* out) {
  uint8_t b[2];
  int rc = ReadExact(s, b, 2);
  if (rc == 0) *out = Get16(b, BigEndian(s));
  return rc;
}

inline int Read32(QVStreamRef s, uint32_t* out) {
  uint8_t b[4];
  int rc = ReadExact(s, b, 4);
  if (rc == 0) *out = Get32(b, BigEndian(s));
  return rc;
}

// Seeks to offset and reads size bytes, after checking that they lie inside length.
inline int ReadAt(QVStreamRef s, uint64_t length, int64_t offset, uint64_t size, std::vector<uint8_t>* out) {
  if (offset < 0 || uint64_t(offset) > length || size > length - uint64_t(offset)) return kQVDocErrTiffRange;
  out->resize(size);
  int rc = QVStreamSetPos(s, uint64_t(offset));
  if (rc != 0) return rc;
  return ReadExact(s, out->data(), size);
}

// Zero bytes up to an even position.
inline int PadToEven(QVStreamRef s) {
  uint64_t pos = 0;
  int rc = QVStreamGetPos(s, &pos);
  if (rc == 0 && (pos & 1)) rc = QVStreamWritePad(s, 1);
  return rc;
}

// Writes a 32-bit value at pos and comes back to where the stream stood.
inline int Patch32(QVStreamRef s, uint64_t pos, uint32_t value) {
  uint64_t here = 0;
  int rc = QVStreamGetPos(s, &here);
  if (rc == 0) rc = QVStreamSetPos(s, pos);
  if (rc == 0) rc = QVStreamWriteUInt32(s, value);
  int back = QVStreamSetPos(s, here);
  return rc != 0 ? rc : back;
}

}  // namespace tiffio

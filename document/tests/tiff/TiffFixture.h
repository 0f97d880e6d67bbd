// Builds TIFF byte fixtures for the structure tests (header, directories, entries and
// data in either byte order) and opens them as read-only memory streams.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QVStream.h"

struct TiffBytes {
  bool big = false;
  std::vector<uint8_t> b;

  explicit TiffBytes(bool bigEndian = false) : big(bigEndian) {}

  size_t size() const { return b.size(); }
  void u8(uint8_t v) { b.push_back(v); }
  void u16(uint16_t v) {
    if (big) {
      u8(uint8_t(v >> 8));
      u8(uint8_t(v));
    } else {
      u8(uint8_t(v));
      u8(uint8_t(v >> 8));
    }
  }
  void u32(uint32_t v) {
    if (big) {
      u16(uint16_t(v >> 16));
      u16(uint16_t(v));
    } else {
      u16(uint16_t(v));
      u16(uint16_t(v >> 16));
    }
  }
  void raw(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
  void pad(size_t n) { b.insert(b.end(), n, 0); }
  void put32(size_t at, uint32_t v) {
    TiffBytes t(big);
    t.u32(v);
    std::copy(t.b.begin(), t.b.end(), b.begin() + ptrdiff_t(at));
  }
  // "II"/"MM", the magic number and the first offset.
  void header(uint32_t firstOffset, uint16_t magic = 42) {
    raw(big ? "MM" : "II");
    u16(magic);
    u32(firstOffset);
  }
  // One entry whose value field is a 32-bit number.
  void entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    u16(tag);
    u16(type);
    u32(count);
    u32(value);
  }
  // One entry whose value field holds these bytes in file order.
  void entryBytes(uint16_t tag, uint16_t type, uint32_t count, const std::string& four) {
    u16(tag);
    u16(type);
    u32(count);
    std::string f = four;
    f.resize(4, '\0');
    raw(f);
  }
};

// A read-only, opened memory stream over the bytes (the caller releases it).
inline QVStreamRef OpenBytes(const std::vector<uint8_t>& bytes) {
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(bytes.size()));
  QVStreamRef s = QVStreamCreateForData(data);
  CFRelease(data);
  QVStreamOpen(s);
  QVStreamSetReadOnly(s, true);
  return s;
}

// A writable, opened, empty memory stream.
inline QVStreamRef OpenEmpty() {
  CFMutableDataRef data = CFDataCreateMutable(kCFAllocatorDefault, 0);
  QVStreamRef s = QVStreamCreateForData(data);
  CFRelease(data);
  QVStreamOpen(s);
  return s;
}

inline std::vector<uint8_t> StreamBytes(QVStreamRef s) {
  CFDataRef d = QVStreamGetData(s);
  if (!d) return {};
  const uint8_t* p = CFDataGetBytePtr(d);
  return std::vector<uint8_t>(p, p + CFDataGetLength(d));
}

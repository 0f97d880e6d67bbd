// Builds small TIFF structures for the maker-note tests: directories written where they are
// asked for, values longer than four bytes placed right after their directory.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QVStream.h"

struct MakerEntry {
  uint16_t tag = 0;
  uint16_t type = 0;
  uint32_t count = 0;
  std::vector<uint8_t> value;  // in file byte order
  bool fieldOnly = false;      // value is the 4-byte value field itself (an offset), whatever the count
};

class MakerTiff {
 public:
  explicit MakerTiff(bool bigEndian = false) : fBig(bigEndian) {
    Raw(fBig ? "MM" : "II");
    U16(42);
    U32(0);
  }

  // Entry helpers (values converted to the file's byte order).
  MakerEntry Short(uint16_t tag, const std::vector<uint16_t>& values) const {
    MakerEntry e{tag, 3, uint32_t(values.size()), {}};
    for (uint16_t v : values) Append16(&e.value, v);
    return e;
  }
  MakerEntry Long(uint16_t tag, const std::vector<uint32_t>& values) const {
    MakerEntry e{tag, 4, uint32_t(values.size()), {}};
    for (uint32_t v : values) Append32(&e.value, v);
    return e;
  }
  MakerEntry Rational(uint16_t tag, uint32_t num, uint32_t den) const {
    MakerEntry e{tag, 5, 1, {}};
    Append32(&e.value, num);
    Append32(&e.value, den);
    return e;
  }
  static MakerEntry Ascii(uint16_t tag, const std::string& text) {
    MakerEntry e{tag, 2, uint32_t(text.size() + 1), {text.begin(), text.end()}};
    e.value.push_back(0);
    return e;
  }
  static MakerEntry Undefined(uint16_t tag, const std::vector<uint8_t>& bytes) {
    return MakerEntry{tag, 7, uint32_t(bytes.size()), bytes};
  }
  static MakerEntry Bytes(uint16_t tag, const std::vector<uint8_t>& bytes) {
    return MakerEntry{tag, 1, uint32_t(bytes.size()), bytes};
  }
  // An entry whose value field is an offset the caller chose (a maker note read as a directory).
  MakerEntry Pointer(uint16_t tag, uint16_t type, uint32_t count, uint32_t offset) const {
    MakerEntry e{tag, type, count, {}, true};
    Append32(&e.value, offset);
    return e;
  }
  // 16-bit words in little-endian order whatever the file's order (Canon and Sony blocks).
  static MakerEntry WordsLE(uint16_t tag, const std::vector<uint16_t>& words) {
    MakerEntry e{tag, 3, uint32_t(words.size()), {}};
    for (uint16_t w : words) {
      e.value.push_back(uint8_t(w));
      e.value.push_back(uint8_t(w >> 8));
    }
    return e;
  }

  // Writes a directory (entries sorted by the caller) with its long values after it; its offset.
  uint32_t Directory(const std::vector<MakerEntry>& entries, uint32_t next = 0) {
    Align();
    const uint32_t at = uint32_t(fBytes.size());
    U16(uint16_t(entries.size()));
    std::vector<size_t> fixups;
    for (const MakerEntry& e : entries) {
      U16(e.tag);
      U16(e.type);
      U32(e.count);
      if (e.value.size() <= 4 || e.fieldOnly) {
        std::vector<uint8_t> four = e.value;
        four.resize(4, 0);
        fBytes.insert(fBytes.end(), four.begin(), four.end());
        fixups.push_back(SIZE_MAX);
      } else {
        fixups.push_back(fBytes.size());
        U32(0);
      }
    }
    U32(next);
    for (size_t i = 0; i < entries.size(); ++i) {
      if (fixups[i] == SIZE_MAX) continue;
      Align();
      Put32(fixups[i], uint32_t(fBytes.size()));
      fBytes.insert(fBytes.end(), entries[i].value.begin(), entries[i].value.end());
    }
    return at;
  }
  // Appends bytes; their offset.
  uint32_t Blob(const std::vector<uint8_t>& bytes) {
    Align();
    const uint32_t at = uint32_t(fBytes.size());
    fBytes.insert(fBytes.end(), bytes.begin(), bytes.end());
    return at;
  }
  void SetFirstDirectory(uint32_t offset) { Put32(4, offset); }
  // Overwrites the 32-bit value field of the entry `index` of the directory at `directory`.
  void SetValueField(uint32_t directory, size_t index, uint32_t value) { Put32(directory + 2 + index * 12 + 8, value); }
  const std::vector<uint8_t>& Bytes() const { return fBytes; }
  bool BigEndian() const { return fBig; }

 private:
  void Align() {
    if (fBytes.size() % 2) fBytes.push_back(0);
  }
  void Raw(const std::string& s) { fBytes.insert(fBytes.end(), s.begin(), s.end()); }
  void Append16(std::vector<uint8_t>* out, uint16_t v) const {
    if (fBig) {
      out->push_back(uint8_t(v >> 8));
      out->push_back(uint8_t(v));
    } else {
      out->push_back(uint8_t(v));
      out->push_back(uint8_t(v >> 8));
    }
  }
  void Append32(std::vector<uint8_t>* out, uint32_t v) const {
    if (fBig) {
      Append16(out, uint16_t(v >> 16));
      Append16(out, uint16_t(v));
    } else {
      Append16(out, uint16_t(v));
      Append16(out, uint16_t(v >> 16));
    }
  }
  void U16(uint16_t v) { Append16(&fBytes, v); }
  void U32(uint32_t v) { Append32(&fBytes, v); }
  void Put32(size_t at, uint32_t v) {
    std::vector<uint8_t> b;
    Append32(&b, v);
    std::copy(b.begin(), b.end(), fBytes.begin() + ptrdiff_t(at));
  }

  bool fBig;
  std::vector<uint8_t> fBytes;
};

// A read-only, opened memory stream over the bytes (the caller releases it).
inline QVStreamRef MakerOpenBytes(const std::vector<uint8_t>& bytes) {
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(bytes.size()));
  QVStreamRef s = QVStreamCreateForData(data);
  CFRelease(data);
  QVStreamOpen(s);
  QVStreamSetReadOnly(s, true);
  return s;
}

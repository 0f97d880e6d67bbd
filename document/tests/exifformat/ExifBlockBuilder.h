// Small EXIF blocks and JPEG files made for the tests: a TIFF structure of directory 0 and an
// EXIF directory in either byte order, and segments put into a cjpeg file after its JFIF one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exiftest {

using Bytes = std::vector<uint8_t>;

struct Entry {
  uint16_t tag;
  uint16_t type;                 // 3 SHORT, 4 LONG, 5 RATIONAL
  std::vector<uint32_t> values;  // a RATIONAL takes two: numerator, denominator
};
inline Entry Short(uint16_t tag, uint32_t value) { return {tag, 3, {value}}; }
inline Entry Long(uint16_t tag, uint32_t value) { return {tag, 4, {value}}; }
inline Entry Rational(uint16_t tag, uint32_t numerator, uint32_t denominator) {
  return {tag, 5, {numerator, denominator}};
}

class Writer {
 public:
  explicit Writer(bool bigEndian) : fBig(bigEndian) {}
  void U16(Bytes& b, uint32_t v) const {
    if (fBig)
      b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
    else
      b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
  }
  void U32(Bytes& b, uint32_t v) const {
    if (fBig)
      b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    else
      b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  }
  // One directory at offset, its out-of-line values after it; the next-directory offset 0.
  Bytes Directory(const std::vector<Entry>& entries, uint32_t offset) const {
    Bytes dir, data;
    U16(dir, uint32_t(entries.size()));
    uint32_t dataAt = offset + 2 + 12 * uint32_t(entries.size()) + 4;
    for (const Entry& e : entries) {
      U16(dir, e.tag);
      U16(dir, e.type);
      Bytes value;
      for (uint32_t v : e.values) e.type == 3 ? U16(value, v) : U32(value, v);
      U32(dir, e.type == 5 ? uint32_t(e.values.size() / 2) : uint32_t(e.values.size()));
      if (value.size() <= 4) {
        value.resize(4, 0);
        dir.insert(dir.end(), value.begin(), value.end());
      } else {
        U32(dir, dataAt + uint32_t(data.size()));
        data.insert(data.end(), value.begin(), value.end());
      }
    }
    U32(dir, 0);
    dir.insert(dir.end(), data.begin(), data.end());
    return dir;
  }

 private:
  bool fBig;
};

// "Exif", two zero bytes and a TIFF structure: directory 0 (with a pointer to the EXIF
// directory when it has entries) and the EXIF directory. Entries in ascending tag order.
inline Bytes ExifBlock(bool bigEndian, std::vector<Entry> ifd0, const std::vector<Entry>& exif) {
  Writer w(bigEndian);
  Bytes block = {'E', 'x', 'i', 'f', 0, 0};
  Bytes tiff = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
  w.U16(tiff, 42);
  w.U32(tiff, 8);
  if (!exif.empty()) ifd0.push_back(Long(34665, 0));
  Bytes first = w.Directory(ifd0, 8);
  if (!exif.empty()) {
    // The pointer's value: the EXIF directory follows directory 0 and its data.
    const uint32_t exifAt = 8 + uint32_t(first.size());
    ifd0.back().values[0] = exifAt;
    first = w.Directory(ifd0, 8);
    Bytes second = w.Directory(exif, exifAt);
    first.insert(first.end(), second.begin(), second.end());
  }
  tiff.insert(tiff.end(), first.begin(), first.end());
  block.insert(block.end(), tiff.begin(), tiff.end());
  return block;
}

// The JPEG with each payload as a segment of its marker right after the JFIF segment (or
// after the start of image when there is none).
inline Bytes WithSegments(const Bytes& jpeg, const std::vector<std::pair<uint8_t, Bytes>>& segments) {
  size_t at = 2;
  if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) at = 4 + (size_t(jpeg[4]) << 8 | jpeg[5]);
  Bytes inserted;
  for (const auto& [marker, payload] : segments) {
    const size_t length = payload.size() + 2;
    inserted.insert(inserted.end(), {0xFF, marker, uint8_t(length >> 8), uint8_t(length)});
    inserted.insert(inserted.end(), payload.begin(), payload.end());
  }
  Bytes out(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(at));
  out.insert(out.end(), inserted.begin(), inserted.end());
  out.insert(out.end(), jpeg.begin() + std::ptrdiff_t(at), jpeg.end());
  return out;
}

// An ICC profile as one APP2 piece ("ICC_PROFILE", 0, piece 1 of 1).
inline Bytes IccSegment(const Bytes& profile) {
  Bytes out = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1};
  out.insert(out.end(), profile.begin(), profile.end());
  return out;
}

// Sets the JFIF segment's density (cjpeg writes unit 0, 1:1).
inline void SetJfifDensity(Bytes& jpeg, uint8_t unit, uint16_t x, uint16_t y) {
  if (jpeg.size() < 18 || jpeg[3] != 0xE0) return;
  jpeg[13] = unit;
  jpeg[14] = uint8_t(x >> 8), jpeg[15] = uint8_t(x);
  jpeg[16] = uint8_t(y >> 8), jpeg[17] = uint8_t(y);
}

}  // namespace exiftest

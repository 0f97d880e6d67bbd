// The TIFF structure of DNG files at the byte level: reading directory entries with exact
// values (checked against the file's bounds), and building a little-endian file of directories.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QVStream.h"

namespace quendra {

enum TiffType : uint16_t {
  kTiffByte = 1,
  kTiffAscii = 2,
  kTiffShort = 3,
  kTiffLong = 4,
  kTiffRational = 5,
  kTiffUndefined = 7,
  kTiffSLong = 9,
  kTiffSRational = 10,
  kTiffFloat = 11,
  kTiffDouble = 12,
  kTiffIFD = 13
};

// Bytes of one value of a type; 0 for unknown types.
size_t TiffTypeSize(uint16_t type);

struct TiffEntry {
  uint16_t tag = 0;
  uint16_t type = 0;
  uint32_t count = 0;
  uint64_t offset = 0;  // where the values start in the file
};
using TiffDirectory = std::map<uint16_t, TiffEntry>;

// A read-only view of a TIFF file in memory. Every offset and count is checked against the
// data before use; a directory is refused when it lies outside the data or holds too many entries.
class TiffReader {
 public:
  TiffReader(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
  // False unless the data starts with "II*\0" or "MM\0*".
  bool ParseHeader();
  uint32_t FirstDirectory() const { return fFirst; }
  bool BigEndian() const { return fBig; }
  // The entries of the directory at the offset, and where the next directory starts (0 for none).
  bool ReadDirectory(uint64_t offset, TiffDirectory* out, uint32_t* next = nullptr) const;

  uint16_t U16(uint64_t at) const;
  uint32_t U32(uint64_t at) const;
  // The value at an index as a number: integers, rationals (numerator / denominator, 0 for a zero
  // denominator) and floats; false for an index beyond the count or a type that is not numeric.
  bool Number(const TiffEntry& e, uint32_t index, double* out) const;
  bool Unsigned(const TiffEntry& e, uint32_t index, uint32_t* out) const;
  // Numerator and denominator of a RATIONAL or SRATIONAL value (signed numerators as two's complement).
  bool Rational(const TiffEntry& e, uint32_t index, uint32_t* num, uint32_t* den) const;
  // ASCII text up to its first NUL, without trailing spaces.
  std::string Text(const TiffEntry& e) const;
  // The raw value bytes (for BYTE, UNDEFINED and ASCII entries of any length).
  std::vector<uint8_t> Bytes(const TiffEntry& e) const;

  // Convenience over a directory: the first value of a tag, or the fallback when absent.
  uint32_t UnsignedOr(const TiffDirectory& d, uint16_t tag, uint32_t fallback) const;

 private:
  bool ValueInside(const TiffEntry& e) const;
  const uint8_t* fData;
  size_t fSize;
  bool fBig = false;
  uint32_t fFirst = 0;
};

// A little-endian TIFF file assembled in memory: blocks of data first, then directories whose
// entries point at them. Offsets are 32-bit; Fits() says whether everything stays below 4 GiB.
class TiffBuilder {
 public:
  struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    std::vector<uint8_t> bytes;  // count values in the file's byte order
  };
  class Directory {
   public:
    void Short(uint16_t tag, std::vector<uint16_t> values);
    void Long(uint16_t tag, std::vector<uint32_t> values, uint16_t type = kTiffLong);
    void Rational(uint16_t tag, std::vector<uint32_t> pairs);  // numerator, denominator, ...
    void SRational(uint16_t tag, std::vector<int32_t> pairs);
    void Ascii(uint16_t tag, const std::string& text);
    void Bytes(uint16_t tag, const uint8_t* data, size_t size, uint16_t type = kTiffByte);
    bool Has(uint16_t tag) const;
    const std::map<uint16_t, Entry>& Entries() const { return fEntries; }

   private:
    std::map<uint16_t, Entry> fEntries;
  };

  TiffBuilder();
  // Appends bytes (word-aligned) and answers where they start. The bytes are not copied: they
  // must stay as they are until the file is written.
  uint32_t Append(const uint8_t* data, size_t size);
  // Writes the directory and its outside values; answers its offset.
  uint32_t WriteDirectory(const Directory& d);
  // Points the header at the first directory.
  void SetFirstDirectory(uint32_t offset);
  bool Fits() const { return Size() < 0xFFFFFFF0u; }
  // The file's length, and the file written to a stream (0 or the stream's failure).
  uint64_t Size() const { return fOut.size() + fAppended; }
  int WriteTo(QVStreamRef stream) const;

 private:
  // Appended bytes, and where in the built bytes they stand.
  struct Block {
    size_t at;
    const uint8_t* data;
    size_t size;
  };
  void Align();
  std::vector<uint8_t> fOut;  // everything but the appended blocks
  std::vector<Block> fBlocks;
  uint64_t fAppended = 0;
};

// Signed rational of a float with a fixed denominator, as DNG writers commonly store them.
void ToSRational(double v, int32_t* num, int32_t* den);
void ToURational(double v, uint32_t* num, uint32_t* den);

}  // namespace quendra

// Byte-level TIFF reading and building for the DNG part of the library.
#include "DngTiff.h"

#include <cmath>
#include <cstring>

namespace quendra {

namespace {
constexpr uint32_t kMaxEntries = 4096;

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Patch32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

size_t TiffTypeSize(uint16_t type) {
  switch (type) {
    case kTiffByte:
    case kTiffAscii:
    case 6:  // SBYTE
    case kTiffUndefined:
      return 1;
    case kTiffShort:
    case 8:  // SSHORT
      return 2;
    case kTiffLong:
    case kTiffSLong:
    case kTiffFloat:
    case kTiffIFD:
      return 4;
    case kTiffRational:
    case kTiffSRational:
    case kTiffDouble:
      return 8;
    default:
      return 0;
  }
}

bool TiffReader::ParseHeader() {
  if (!fData || fSize < 8) return false;
  if (fData[0] == 'I' && fData[1] == 'I')
    fBig = false;
  else if (fData[0] == 'M' && fData[1] == 'M')
    fBig = true;
  else
    return false;
  if (U16(2) != 42) return false;
  fFirst = U32(4);
  return fFirst >= 8 && fFirst < fSize;
}

uint16_t TiffReader::U16(uint64_t at) const {
  if (at + 2 > fSize) return 0;
  const uint8_t* p = fData + at;
  return fBig ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
}

uint32_t TiffReader::U32(uint64_t at) const {
  if (at + 4 > fSize) return 0;
  const uint8_t* p = fData + at;
  return fBig ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
              : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

bool TiffReader::ValueInside(const TiffEntry& e) const {
  const size_t unit = TiffTypeSize(e.type);
  if (unit == 0) return false;
  const uint64_t bytes = uint64_t{unit} * e.count;
  return e.offset <= fSize && bytes <= fSize - e.offset;
}

bool TiffReader::ReadDirectory(uint64_t offset, TiffDirectory* out, uint32_t* next) const {
  out->clear();
  if (next) *next = 0;
  if (offset < 8 || offset + 2 > fSize) return false;
  const uint32_t count = U16(offset);
  if (count == 0 || count > kMaxEntries || offset + 2 + uint64_t{count} * 12 + 4 > fSize) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t at = offset + 2 + uint64_t{i} * 12;
    TiffEntry e;
    e.tag = U16(at);
    e.type = U16(at + 2);
    e.count = U32(at + 4);
    const size_t unit = TiffTypeSize(e.type);
    if (unit == 0) continue;  // unknown types are skipped, as readers must
    const uint64_t bytes = uint64_t{unit} * e.count;
    e.offset = bytes <= 4 ? at + 8 : U32(at + 8);
    if (!ValueInside(e)) continue;  // a value outside the file is treated as absent
    out->emplace(e.tag, e);
  }
  if (next) *next = U32(offset + 2 + uint64_t{count} * 12);
  return true;
}

bool TiffReader::Number(const TiffEntry& e, uint32_t index, double* out) const {
  if (index >= e.count) return false;
  const uint64_t at = e.offset + uint64_t{index} * TiffTypeSize(e.type);
  switch (e.type) {
    case kTiffByte:
    case kTiffUndefined:
      *out = fData[at];
      return true;
    case 6:
      *out = static_cast<int8_t>(fData[at]);
      return true;
    case kTiffShort:
      *out = U16(at);
      return true;
    case 8:
      *out = static_cast<int16_t>(U16(at));
      return true;
    case kTiffLong:
    case kTiffIFD:
      *out = U32(at);
      return true;
    case kTiffSLong:
      *out = static_cast<int32_t>(U32(at));
      return true;
    case kTiffRational: {
      const uint32_t d = U32(at + 4);
      *out = d ? double(U32(at)) / d : 0.0;
      return true;
    }
    case kTiffSRational: {
      const int32_t d = static_cast<int32_t>(U32(at + 4));
      *out = d ? double(static_cast<int32_t>(U32(at))) / d : 0.0;
      return true;
    }
    case kTiffFloat: {
      const uint32_t bits = U32(at);
      float f;
      std::memcpy(&f, &bits, 4);
      *out = f;
      return std::isfinite(f);
    }
    case kTiffDouble: {
      const uint64_t bits = fBig ? uint64_t{U32(at)} << 32 | U32(at + 4) : uint64_t{U32(at + 4)} << 32 | U32(at);
      double d;
      std::memcpy(&d, &bits, 8);
      *out = d;
      return std::isfinite(d);
    }
    default:
      return false;
  }
}

bool TiffReader::Unsigned(const TiffEntry& e, uint32_t index, uint32_t* out) const {
  double v;
  if (!Number(e, index, &v) || v < 0 || v > 4294967295.0) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

bool TiffReader::Rational(const TiffEntry& e, uint32_t index, uint32_t* num, uint32_t* den) const {
  if ((e.type != kTiffRational && e.type != kTiffSRational) || index >= e.count) return false;
  const uint64_t at = e.offset + uint64_t{index} * 8;
  *num = U32(at);
  *den = U32(at + 4);
  return true;
}

std::string TiffReader::Text(const TiffEntry& e) const {
  if (e.type != kTiffAscii && e.type != kTiffByte && e.type != kTiffUndefined) return {};
  const char* p = reinterpret_cast<const char*>(fData + e.offset);
  size_t n = 0;
  while (n < e.count && p[n] != '\0') ++n;
  while (n > 0 && p[n - 1] == ' ') --n;
  return std::string(p, n);
}

std::vector<uint8_t> TiffReader::Bytes(const TiffEntry& e) const {
  if (TiffTypeSize(e.type) != 1) return {};
  return std::vector<uint8_t>(fData + e.offset, fData + e.offset + e.count);
}

uint32_t TiffReader::UnsignedOr(const TiffDirectory& d, uint16_t tag, uint32_t fallback) const {
  auto it = d.find(tag);
  uint32_t v;
  return it != d.end() && Unsigned(it->second, 0, &v) ? v : fallback;
}

void TiffBuilder::Directory::Short(uint16_t tag, std::vector<uint16_t> values) {
  Entry e{tag, kTiffShort, static_cast<uint32_t>(values.size()), {}};
  for (uint16_t v : values) Put16(e.bytes, v);
  fEntries[tag] = std::move(e);
}

void TiffBuilder::Directory::Long(uint16_t tag, std::vector<uint32_t> values, uint16_t type) {
  Entry e{tag, type, static_cast<uint32_t>(values.size()), {}};
  for (uint32_t v : values) Put32(e.bytes, v);
  fEntries[tag] = std::move(e);
}

void TiffBuilder::Directory::Rational(uint16_t tag, std::vector<uint32_t> pairs) {
  Entry e{tag, kTiffRational, static_cast<uint32_t>(pairs.size() / 2), {}};
  for (uint32_t v : pairs) Put32(e.bytes, v);
  fEntries[tag] = std::move(e);
}

void TiffBuilder::Directory::SRational(uint16_t tag, std::vector<int32_t> pairs) {
  Entry e{tag, kTiffSRational, static_cast<uint32_t>(pairs.size() / 2), {}};
  for (int32_t v : pairs) Put32(e.bytes, static_cast<uint32_t>(v));
  fEntries[tag] = std::move(e);
}

void TiffBuilder::Directory::Ascii(uint16_t tag, const std::string& text) {
  Entry e{tag, kTiffAscii, static_cast<uint32_t>(text.size() + 1), {}};
  e.bytes.assign(text.begin(), text.end());
  e.bytes.push_back(0);
  fEntries[tag] = std::move(e);
}

void TiffBuilder::Directory::Bytes(uint16_t tag, const uint8_t* data, size_t size, uint16_t type) {
  Entry e{tag, type, static_cast<uint32_t>(size), std::vector<uint8_t>(data, data + size)};
  fEntries[tag] = std::move(e);
}

bool TiffBuilder::Directory::Has(uint16_t tag) const { return fEntries.count(tag) != 0; }

TiffBuilder::TiffBuilder() : fOut{'I', 'I', 42, 0, 0, 0, 0, 0} {}

void TiffBuilder::Align() {
  if (Size() & 1) fOut.push_back(0);
}

uint32_t TiffBuilder::Append(const uint8_t* data, size_t size) {
  Align();
  const auto at = static_cast<uint32_t>(Size());
  fBlocks.push_back(Block{fOut.size(), data, size});
  fAppended += size;
  return at;
}

int TiffBuilder::WriteTo(QVStreamRef stream) const {
  size_t from = 0;
  for (const Block& block : fBlocks) {
    if (block.at > from)
      if (int err = QVStreamWrite(stream, fOut.data() + from, block.at - from)) return err;
    if (block.size)
      if (int err = QVStreamWrite(stream, block.data, block.size)) return err;
    from = block.at;
  }
  if (fOut.size() > from) return QVStreamWrite(stream, fOut.data() + from, fOut.size() - from);
  return 0;
}

uint32_t TiffBuilder::WriteDirectory(const Directory& d) {
  Align();
  const auto at = static_cast<uint32_t>(Size());
  const auto& entries = d.Entries();
  Put16(fOut, static_cast<uint16_t>(entries.size()));
  std::vector<std::pair<size_t, const Entry*>> outside;
  for (const auto& [tag, e] : entries) {
    Put16(fOut, e.tag);
    Put16(fOut, e.type);
    Put32(fOut, e.count);
    if (e.bytes.size() <= 4) {
      std::vector<uint8_t> inline4 = e.bytes;
      inline4.resize(4, 0);
      fOut.insert(fOut.end(), inline4.begin(), inline4.end());
    } else {
      outside.emplace_back(fOut.size(), &e);
      Put32(fOut, 0);
    }
  }
  Put32(fOut, 0);  // no next directory
  for (const auto& [slot, e] : outside) {
    Align();
    Patch32(fOut, slot, static_cast<uint32_t>(Size()));
    fOut.insert(fOut.end(), e->bytes.begin(), e->bytes.end());
  }
  return at;
}

void TiffBuilder::SetFirstDirectory(uint32_t offset) { Patch32(fOut, 4, offset); }

void ToSRational(double v, int32_t* num, int32_t* den) {
  *den = 10000;
  const double n = std::round(v * 10000.0);
  *num = n > 2147483647.0 ? 2147483647 : n < -2147483647.0 ? -2147483647 : static_cast<int32_t>(n);
}

void ToURational(double v, uint32_t* num, uint32_t* den) {
  *den = 10000;
  const double n = std::round(v * 10000.0);
  *num = !(n > 0) ? 0u : n > 4294967295.0 ? 4294967295u : static_cast<uint32_t>(n);
}

}  // namespace quendra

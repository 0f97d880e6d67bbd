// The brush file reader: a cursor over the bytes that refuses to step past their end.
#include "KTZBrushFile.h"

#include <cstring>
#include <map>

namespace {

constexpr int kBrushDamaged = 1005;

// Big-endian reads within [pos, end); every read fails once the bytes run out, and the cursor
// stays failed.
class BrushCursor {
 public:
  BrushCursor(const uint8_t* data, size_t begin, size_t end) : fData(data), fPos(begin), fEnd(end) {}
  bool ok() const { return fOk; }
  size_t pos() const { return fPos; }
  size_t end() const { return fEnd; }
  size_t left() const { return fOk ? fEnd - fPos : 0; }
  bool skip(size_t n) {
    if (!fOk || n > fEnd - fPos) return fOk = false;
    fPos += n;
    return true;
  }
  bool seek(size_t to) {
    if (!fOk || to > fEnd) return fOk = false;
    fPos = to;
    return true;
  }
  uint32_t u(int bytes) {
    if (!fOk || size_t(bytes) > fEnd - fPos) {
      fOk = false;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | fData[fPos++];
    return v;
  }
  int32_t s16() { return int32_t(int16_t(uint16_t(u(2)))); }
  int32_t s32() { return int32_t(u(4)); }
  const uint8_t* take(size_t n) {
    if (!fOk || n > fEnd - fPos) {
      fOk = false;
      return nullptr;
    }
    const uint8_t* at = fData + fPos;
    fPos += n;
    return at;
  }
  bool startsWith(const char* text) const {
    const size_t n = std::strlen(text);
    return fOk && n <= fEnd - fPos && std::memcmp(fData + fPos, text, n) == 0;
  }

 private:
  const uint8_t* fData;
  size_t fPos;
  size_t fEnd;
  bool fOk = true;
};

int BrushRefused(std::string* why, const char* reason) {
  if (why) *why = reason;
  return kBrushDamaged;
}

// UTF-16 text of count characters, most significant byte first; a closing NUL is dropped.
bool BrushUtf16(BrushCursor& in, uint32_t count, std::u16string& out) {
  if (count > uint32_t(KTZBrushFile::kMaxNameChars)) return false;
  const uint8_t* at = in.take(size_t(count) * 2);
  if (!at) return false;
  out.clear();
  for (uint32_t i = 0; i < count; ++i) out.push_back(char16_t((at[2 * i] << 8) | at[2 * i + 1]));
  while (!out.empty() && out.back() == u'\0') out.pop_back();
  return true;
}

// The samples of a brush of the bounds read: raw, or each row packed (PackBits) after a table of
// the rows' packed lengths. The total of all brushes' samples is kept under its limit.
bool BrushSamples(BrushCursor& in, KTZBrush& brush, int32_t top, int32_t left, int32_t bottom, int32_t right, size_t& total) {
  const int64_t width = int64_t(right) - left, height = int64_t(bottom) - top;
  if (width <= 0 || height <= 0 || width > KTZBrushFile::kMaxSide || height > KTZBrushFile::kMaxSide) return false;
  const int32_t depth = in.s16();
  const uint32_t compression = in.u(1);
  if (!in.ok() || (depth != 8 && depth != 16) || compression > 1) return false;
  const size_t rowBytes = size_t(width) * size_t(depth / 8);
  const size_t bytes = rowBytes * size_t(height);
  if (bytes > KTZBrushFile::kMaxSampleBytes - total) return false;
  brush.width = int32_t(width);
  brush.height = int32_t(height);
  brush.depth = depth;
  if (compression == 0) {
    const uint8_t* at = in.take(bytes);
    if (!at) return false;
    brush.samples.assign(at, at + bytes);
  } else {
    // The length table first: the rows cannot ask for more bytes than follow it.
    std::vector<uint32_t> lengths(static_cast<size_t>(height));
    size_t packed = 0;
    for (uint32_t& length : lengths) {
      length = in.u(2);
      packed += length;
    }
    if (!in.ok() || packed > in.left()) return false;
    brush.samples.resize(bytes);
    uint8_t* out = brush.samples.data();
    for (const uint32_t length : lengths) {
      BrushCursor row(in.take(length), 0, length);
      size_t made = 0;
      while (row.left() > 0 && made < rowBytes) {
        const int32_t n = int32_t(int8_t(uint8_t(row.u(1))));
        if (n == -128) continue;
        if (n >= 0) {
          const size_t run = size_t(n) + 1;
          const uint8_t* literal = row.take(run);
          if (!literal || run > rowBytes - made) return false;
          std::memcpy(out + made, literal, run);
          made += run;
        } else {
          const size_t run = size_t(1 - n);
          const uint32_t value = row.u(1);
          if (!row.ok() || run > rowBytes - made) return false;
          std::memset(out + made, int(value), run);
          made += run;
        }
      }
      // A short row is damage; the rest of the brush would be guessed.
      if (made != rowBytes) return false;
      out += rowBytes;
    }
  }
  total += bytes;
  return true;
}

// Versions 1 and 2: a count, then typed records of a stated length.
int ReadOldBrushes(BrushCursor& in, int version, std::vector<KTZBrush>& brushes, std::string* why) {
  const int32_t count = in.s16();
  if (!in.ok() || count < 0 || count > KTZBrushFile::kMaxBrushes) return BrushRefused(why, "the brush count is out of range");
  size_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t type = in.s16();
    const int32_t length = in.s32();
    if (!in.ok() || length < 0 || size_t(length) > in.left()) break;
    const uint8_t* record = in.take(size_t(length));
    if (type != 2) continue;  // a computed brush has no samples
    BrushCursor body(record, 0, size_t(length));
    KTZBrush brush;
    body.skip(4);  // misc
    body.skip(2);  // spacing
    if (version == 2 && !BrushUtf16(body, body.u(4), brush.name)) break;
    body.skip(1);  // antialiasing
    body.skip(8);  // the short bounds
    const int32_t top = body.s32(), left = body.s32(), bottom = body.s32(), right = body.s32();
    if (!body.ok() || !BrushSamples(body, brush, top, left, bottom, right, total)) break;
    brushes.push_back(std::move(brush));
  }
  return 0;
}

// The names of the description section, by the identifier of the sample each brush uses: each
// "Nm  " text names the brushes whose "sampledData" identifier follows it.
std::map<std::string, std::u16string> BrushDescriptionNames(const uint8_t* data, size_t begin, size_t end) {
  std::map<std::string, std::u16string> names;
  static const char kName[] = "\0\0\0\0Nm  TEXT";
  static const char kSample[] = "\0\0\0\x0bsampledDataTEXT";
  std::u16string last;
  size_t pos = begin;
  while (pos < end && names.size() < size_t(KTZBrushFile::kMaxBrushes)) {
    BrushCursor in(data, pos, end);
    if (end - pos >= sizeof kName - 1 && std::memcmp(data + pos, kName, sizeof kName - 1) == 0) {
      in.skip(sizeof kName - 1);
      std::u16string name;
      if (BrushUtf16(in, in.u(4), name)) {
        last = name;
        pos = in.pos();
        continue;
      }
    } else if (end - pos >= sizeof kSample - 1 && std::memcmp(data + pos, kSample, sizeof kSample - 1) == 0) {
      in.skip(sizeof kSample - 1);
      std::u16string id;
      if (BrushUtf16(in, in.u(4), id)) {
        std::string key(id.begin(), id.end());
        names.emplace(key, last);
        pos = in.pos();
        continue;
      }
    }
    ++pos;
  }
  return names;
}

// Versions 6, 7 and 10: sections "8BIM" KEY LENGTH; the samples in "samp", the names in "desc".
int ReadBrushSections(BrushCursor& in, const uint8_t* data, std::vector<KTZBrush>& brushes, std::string* why) {
  const int32_t sub = in.s16();
  if (!in.ok() || (sub != 1 && sub != 2)) return BrushRefused(why, "the brush file's sub-version is not known");
  size_t sampBegin = 0, sampEnd = 0, descBegin = 0, descEnd = 0;
  bool found = false;
  for (int section = 0; section < 64 && in.left() >= 12; ++section) {
    if (!in.startsWith("8BIM")) break;
    in.skip(4);
    const uint8_t* key = in.take(4);
    const uint32_t length = in.u(4);
    if (!in.ok() || length > in.left()) break;
    const size_t begin = in.pos(), end = begin + length;
    if (std::memcmp(key, "samp", 4) == 0 && !found) {
      sampBegin = begin;
      sampEnd = end;
      found = true;
    } else if (std::memcmp(key, "desc", 4) == 0 && descEnd == 0) {
      descBegin = begin;
      descEnd = end;
    }
    in.seek(end);
  }
  if (!found) return BrushRefused(why, "the brush file has no samples");
  const std::map<std::string, std::u16string> names = BrushDescriptionNames(data, descBegin, descEnd);
  BrushCursor samp(data, sampBegin, sampEnd);
  size_t total = 0;
  while (samp.left() >= 4 && brushes.size() < size_t(KTZBrushFile::kMaxBrushes)) {
    const uint32_t length = samp.u(4);
    // Each brush's record is padded to four bytes.
    const uint64_t padded = (uint64_t(length) + 3) & ~uint64_t(3);
    if (!samp.ok() || length > samp.left()) break;
    const size_t next = padded > samp.left() ? samp.end() : samp.pos() + size_t(padded);
    BrushCursor body(samp.take(length), 0, length);
    KTZBrush brush;
    // The identifier: a length byte and its characters, then bytes that do not concern the
    // samples (10 for sub-version 1, 264 for 2).
    const uint32_t idLength = body.u(1);
    const uint8_t* id = body.take(idLength);
    if (!body.ok() || idLength > 36 || !body.skip(size_t(36 - idLength) + (sub == 1 ? 10 : 264))) break;
    const int32_t top = body.s32(), left = body.s32(), bottom = body.s32(), right = body.s32();
    if (!body.ok() || !BrushSamples(body, brush, top, left, bottom, right, total)) break;
    const auto named = names.find(std::string(reinterpret_cast<const char*>(id), idLength));
    if (named != names.end()) brush.name = named->second;
    brushes.push_back(std::move(brush));
    if (!samp.seek(next)) break;
  }
  return 0;
}

}  // namespace

int KTZBrushFile::read(const uint8_t* data, size_t size, std::vector<KTZBrush>& brushes, std::string* why) {
  brushes.clear();
  if (!data || size < 4) return BrushRefused(why, "the file is too short for a brush file");
  if (size > kMaxFileBytes) return BrushRefused(why, "the file is larger than a brush file may be");
  BrushCursor in(data, 0, size);
  const int32_t version = in.s16();
  int result = 0;
  if (version == 1 || version == 2)
    result = ReadOldBrushes(in, version, brushes, why);
  else if (version == 6 || version == 7 || version == 10)
    result = ReadBrushSections(in, data, brushes, why);
  else
    return BrushRefused(why, "the brush file's version is not known");
  if (result != 0) brushes.clear();
  return result;
}

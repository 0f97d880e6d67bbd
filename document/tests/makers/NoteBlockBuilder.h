// Builds maker-note blocks for the extractor tests: a prefix (mark, byte order, TIFF header), one
// directory with its out-of-line values, and optionally one sub-directory named by a LONG entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace notetest {

struct NoteEntry {
  uint16_t tag;
  uint16_t type;  // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 6 SBYTE, 7 UNDEFINED, 10 SRATIONAL
  uint32_t count;
  std::vector<uint8_t> value;  // already in the note's byte order
};

class NoteBlock {
 public:
  NoteBlock(bool bigEndian, std::string prefix, int64_t origin) : fBig(bigEndian), fPrefix(prefix), fOrigin(origin) {}

  std::vector<uint8_t> U16(std::vector<uint32_t> values) const { return Pack(values, 2); }
  std::vector<uint8_t> U32(std::vector<uint32_t> values) const { return Pack(values, 4); }
  NoteEntry Short(uint16_t tag, uint32_t v) const { return {tag, 3, 1, U16({v})}; }
  NoteEntry Long(uint16_t tag, uint32_t v) const { return {tag, 4, 1, U32({v})}; }
  NoteEntry Ascii(uint16_t tag, const std::string& text) const {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return {tag, 2, uint32_t(bytes.size()), bytes};
  }
  NoteEntry SRationals(uint16_t tag, std::vector<std::pair<int32_t, int32_t>> values) const {
    std::vector<uint8_t> bytes;
    for (auto [n, d] : values) {
      auto a = U32({uint32_t(n), uint32_t(d)});
      bytes.insert(bytes.end(), a.begin(), a.end());
    }
    return {tag, 10, uint32_t(values.size()), bytes};
  }

  // The block: prefix, directory of `entries` (sorted by the caller), values, then the
  // sub-directory (when given) whose offset goes into the LONG entry `subTag`.
  std::vector<uint8_t> Build(std::vector<NoteEntry> entries, uint16_t subTag = 0,
                             const std::vector<NoteEntry>& sub = {}) const {
    std::vector<uint8_t> out(fPrefix.begin(), fPrefix.end());
    const size_t mainSize = DirSize(entries);
    size_t subAt = out.size() + mainSize;
    subAt += subAt & 1;
    for (NoteEntry& e : entries)
      if (subTag && e.tag == subTag) e = {subTag, 4, 1, U32({uint32_t(int64_t(subAt) - fOrigin)})};
    Emit(&out, entries);
    if (subTag) {
      out.resize(subAt, 0);
      Emit(&out, sub);
    }
    return out;
  }

 private:
  static size_t DirSize(const std::vector<NoteEntry>& entries) {
    size_t size = 2 + 12 * entries.size() + 4;
    for (const NoteEntry& e : entries)
      if (e.value.size() > 4) size += e.value.size() + (e.value.size() & 1);
    return size;
  }
  void Emit(std::vector<uint8_t>* out, const std::vector<NoteEntry>& entries) const {
    const size_t start = out->size();
    size_t external = start + 2 + 12 * entries.size() + 4;
    std::vector<uint8_t> tail;
    Put(out, uint32_t(entries.size()), 2);
    for (const NoteEntry& e : entries) {
      Put(out, e.tag, 2);
      Put(out, e.type, 2);
      Put(out, e.count, 4);
      if (e.value.size() <= 4) {
        std::vector<uint8_t> v = e.value;
        v.resize(4, 0);
        out->insert(out->end(), v.begin(), v.end());
      } else {
        Put(out, uint32_t(int64_t(external + tail.size()) - fOrigin), 4);
        tail.insert(tail.end(), e.value.begin(), e.value.end());
        if (e.value.size() & 1) tail.push_back(0);
      }
    }
    Put(out, 0, 4);
    out->insert(out->end(), tail.begin(), tail.end());
  }
  std::vector<uint8_t> Pack(const std::vector<uint32_t>& values, int size) const {
    std::vector<uint8_t> out;
    for (uint32_t v : values) Put(&out, v, size);
    return out;
  }
  void Put(std::vector<uint8_t>* out, uint32_t v, int size) const {
    for (int i = 0; i < size; ++i) out->push_back(uint8_t(v >> (fBig ? 8 * (size - 1 - i) : 8 * i)));
  }

  bool fBig;
  std::string fPrefix;
  int64_t fOrigin;
};

}  // namespace notetest

// Reader of binary property lists ("bplist00"): trailer, offset table and object
// references are all checked against the data before use; cycles are refused, and the
// number of values and the bytes a file may expand into through shared references are bounded
// (the whole tree is measured against that budget before any of it is built).
#include "CFPropertyListPrivate.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace zcf::plist {
namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;
uint64_t readBE(const UInt8* p, unsigned width) {
  uint64_t v = 0;
  for (unsigned i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

class BinaryReader {
 public:
  BinaryReader(const UInt8* bytes, size_t length, CFOptionFlags options)
      : fBytes(bytes), fLength(length), fOptions(options) {}

  CFPropertyListRef run(std::string& error) {
    Holder root;
    if (readTrailer() && measured()) root = parseObject(fTopObject, 1, false);
    if (!root) {
      error = fError.empty() ? "malformed binary property list" : fError;
      return nullptr;
    }
    return root.release();
  }

 private:
  bool fail(const char* why) {
    if (fError.empty()) fError = why;
    return false;
  }

  bool readTrailer() {
    if (fLength < kHeaderSize + 1 + kTrailerSize) return fail("binary property list too short");
    if (std::memcmp(fBytes, "bplist00", kHeaderSize) != 0) return fail("not a bplist00 file");
    const UInt8* trailer = fBytes + fLength - kTrailerSize;
    fOffsetSize = trailer[6];
    fRefSize = trailer[7];
    const uint64_t numObjects = readBE(trailer + 8, 8);
    fTopObject = readBE(trailer + 16, 8);
    const uint64_t tableOffset = readBE(trailer + 24, 8);
    if (fOffsetSize < 1 || fOffsetSize > 8 || fRefSize < 1 || fRefSize > 8) return fail("bad trailer sizes");
    const uint64_t tableLimit = fLength - kTrailerSize;
    if (tableOffset <= kHeaderSize || tableOffset >= tableLimit) return fail("offset table outside the file");
    if (numObjects < 1 || numObjects > (tableLimit - tableOffset) / fOffsetSize) return fail("bad object count");
    if (fTopObject >= numObjects) return fail("top object out of range");
    fNumObjects = numObjects;
    fTableOffset = tableOffset;
    // Objects lie between the header and the offset table.
    fObjectsEnd = tableOffset;
    fBudget = std::max<uint64_t>(kExpansionFloor, static_cast<uint64_t>(fLength) * kExpansionPerByte);
    fByteBudget = std::max<uint64_t>(kExpandedBytesFloor, static_cast<uint64_t>(fLength) * kExpandedBytesPerByte);
    fCache.resize(numObjects);
    fExpanded.assign(numObjects, 0);
    fExpandedBytes.assign(numObjects, 0);
    fOnPath.assign(numObjects, 0);
    fMeasured.assign(numObjects, 0);
    return true;
  }

  // Mutable containers are made anew at every reference, so a file of a few shared ones
  // could make millions before the budget, charged as they are made, stopped it. So the tree
  // is measured first, each object once, and a file over the budget is refused before
  // anything is built (in every mode: a shared value costs its holders a walk each time).
  bool measured() {
    uint64_t nodes = 0, bytes = 0;
    return measure(fTopObject, 1, nodes, bytes);
  }

  // The values and bytes object `index` expands into, as parsing it would charge them.
  bool measure(uint64_t index, int depth, uint64_t& nodes, uint64_t& bytes) {
    if (depth > kMaxDepth) return fail("nesting too deep");
    if (index >= fNumObjects) return fail("object reference out of range");
    if (fMeasured[index]) {
      nodes = fExpanded[index];
      bytes = fExpandedBytes[index];
      return true;
    }
    if (fOnPath[index]) return fail("object references itself");
    uint64_t pos;
    if (!objectOffset(index, pos)) return false;
    const unsigned high = fBytes[pos] >> 4;
    const unsigned low = fBytes[pos] & 0xF;
    nodes = 1;
    bytes = kValueBytes;
    uint64_t count = 0, refs = 0;
    if (high == 0x4 || high == 0x5 || high == 0x6) {
      if (!readCount(pos, low, count)) return false;
      bytes += high == 0x6 ? count * 2 : count;
    } else if (high == 0xA || high == 0xD) {
      if (!readCount(pos, low, count)) return false;
      refs = high == 0xD ? count * 2 : count;
      if (refs > fObjectsEnd / fRefSize || !has(pos, refs * fRefSize)) return fail("truncated container");
      bytes += kContainerBytes;
    }
    fOnPath[index] = 1;
    bool ok = nodes <= fBudget && bytes <= fByteBudget;
    for (uint64_t i = 0; ok && i < refs; ++i) {
      uint64_t n = 0, b = 0;
      ok = measure(readBE(fBytes + pos + i * fRefSize, fRefSize), depth + 1, n, b);
      nodes += n;
      bytes += b;
      ok = ok && nodes <= fBudget && bytes <= fByteBudget;
    }
    fOnPath[index] = 0;
    if (!ok) return fail("too many shared references");
    fMeasured[index] = 1;
    fExpanded[index] = nodes;
    fExpandedBytes[index] = bytes;
    return true;
  }

  // The start of object `index`.
  bool objectOffset(uint64_t index, uint64_t& offset) {
    offset = readBE(fBytes + fTableOffset + index * fOffsetSize, fOffsetSize);
    if (offset < kHeaderSize || offset >= fObjectsEnd) return fail("object offset out of range");
    return true;
  }

  // `size` bytes at pos lie inside the object area.
  bool has(uint64_t pos, uint64_t size) const { return pos <= fObjectsEnd && size <= fObjectsEnd - pos; }

  // The count of a data, string or container object whose marker is at pos; pos is moved
  // past the count.
  bool readCount(uint64_t& pos, unsigned low, uint64_t& count) {
    ++pos;
    if (low != 0xF) {
      count = low;
      return true;
    }
    if (!has(pos, 1)) return fail("truncated count");
    const UInt8 marker = fBytes[pos];
    if ((marker >> 4) != 0x1 || (marker & 0xF) > 3) return fail("bad count marker");
    const unsigned width = 1u << (marker & 0xF);
    if (!has(pos + 1, width)) return fail("truncated count");
    count = readBE(fBytes + pos + 1, width);
    pos += 1 + width;
    if (count > fObjectsEnd) return fail("count larger than the file");
    return true;
  }

  bool charge(uint64_t nodes, uint64_t bytes) {
    if (nodes > fBudget - fProduced || bytes > fByteBudget - fProducedBytes) return fail("too many shared references");
    fProduced += nodes;
    fProducedBytes += bytes;
    return true;
  }

  // Containers are shared only when immutable; strings and data only when immutable
  // leaves were asked for (keys are then immutable too, so a key may be shared).
  bool cacheable(Kind kind) const {
    switch (kind) {
      case Kind::Array:
      case Kind::Dictionary:
        return !mutableContainers(fOptions);
      case Kind::String:
      case Kind::Data:
        return !mutableLeaves(fOptions);
      default:
        return true;
    }
  }

  // Reads the references at pos and parses the objects they name.
  bool parseRefs(uint64_t pos, uint64_t count, int depth, bool keys, std::vector<Holder>& out) {
    out.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t ref = readBE(fBytes + pos + i * fRefSize, fRefSize);
      Holder value = parseObject(ref, depth + 1, keys);
      if (!value) return false;
      if (keys && kindOf(value.get()) != Kind::String) return fail("dictionary key is not a string");
      out.push_back(std::move(value));
    }
    return true;
  }

  // A key is always made immutable, whatever the options say for other strings.
  Holder parseObject(uint64_t index, int depth, bool asKey) {
    if (depth > kMaxDepth) return failed("nesting too deep");
    if (index >= fNumObjects) return failed("object reference out of range");
    if (fCache[index]) {
      if (!charge(fExpanded[index], fExpandedBytes[index])) return Holder();
      return Holder(CFRetain(fCache[index].get()));
    }
    if (fOnPath[index]) return failed("object references itself");
    uint64_t pos;
    if (!objectOffset(index, pos)) return Holder();
    const uint64_t producedBefore = fProduced, bytesBefore = fProducedBytes;
    if (!charge(1, kValueBytes)) return Holder();
    fOnPath[index] = 1;
    Holder value = parseAt(pos, depth, asKey);
    fOnPath[index] = 0;
    if (!value) return Holder();
    fExpanded[index] = fProduced - producedBefore;
    fExpandedBytes[index] = fProducedBytes - bytesBefore;
    if (cacheable(kindOf(value.get()))) fCache[index].reset(CFRetain(value.get()));
    return value;
  }

  Holder failed(const char* why) {
    fail(why);
    return Holder();
  }

  Holder made(CFTypeRef value) {
    if (!value) fail("value cannot be made");
    return Holder(value);
  }

  Holder parseAt(uint64_t pos, int depth, bool asKey) {
    const UInt8 marker = fBytes[pos];
    const unsigned high = marker >> 4;
    const unsigned low = marker & 0xF;
    const bool leafMutable = mutableLeaves(fOptions) && !asKey;
    switch (high) {
      case 0x0:
        if (marker == 0x08) return Holder(CFRetain(kCFBooleanFalse));
        if (marker == 0x09) return Holder(CFRetain(kCFBooleanTrue));
        return failed("unsupported object type");
      case 0x1: {
        if (low > 4) return failed("bad integer size");
        const unsigned width = 1u << low;
        if (!has(pos + 1, width)) return failed("truncated integer");
        const UInt8* p = fBytes + pos + 1;
        if (width == 16) {
          // Sixteen bytes, two's complement: only values that fit in 64 signed bits.
          const uint64_t upper = readBE(p, 8);
          const uint64_t lower = readBE(p + 8, 8);
          const bool negative = (lower >> 63) != 0;
          if (upper != (negative ? ~uint64_t{0} : 0)) return failed("integer does not fit in 64 bits");
          return made(makeInteger(static_cast<int64_t>(lower)));
        }
        // One, two and four bytes are unsigned, eight bytes signed.
        return made(makeInteger(static_cast<int64_t>(readBE(p, width))));
      }
      case 0x2: {
        if (low == 2 && has(pos + 1, 4)) {
          const uint32_t bits = static_cast<uint32_t>(readBE(fBytes + pos + 1, 4));
          float f;
          std::memcpy(&f, &bits, 4);
          return made(makeReal32(f));
        }
        if (low == 3 && has(pos + 1, 8)) {
          const uint64_t bits = readBE(fBytes + pos + 1, 8);
          double d;
          std::memcpy(&d, &bits, 8);
          return made(makeReal(d));
        }
        return failed("bad real");
      }
      case 0x3: {
        if (marker != 0x33 || !has(pos + 1, 8)) return failed("bad date");
        const uint64_t bits = readBE(fBytes + pos + 1, 8);
        double d;
        std::memcpy(&d, &bits, 8);
        return made(makeDate(d));
      }
      case 0x4: {
        uint64_t count;
        if (!readCount(pos, low, count)) return Holder();
        if (!has(pos, count)) return failed("truncated data");
        if (!charge(0, count)) return Holder();
        return made(makeData(fBytes + pos, static_cast<size_t>(count), leafMutable));
      }
      case 0x5: {
        uint64_t count;
        if (!readCount(pos, low, count)) return Holder();
        if (!has(pos, count)) return failed("truncated string");
        if (!charge(0, count)) return Holder();
        std::u16string units(static_cast<size_t>(count), u'\0');
        for (uint64_t i = 0; i < count; ++i) {
          const UInt8 c = fBytes[pos + i];
          if (c >= 0x80) return failed("ASCII string holds a byte above 127");
          units[i] = c;
        }
        return made(makeString(units.data(), units.size(), leafMutable));
      }
      case 0x6: {
        uint64_t count;
        if (!readCount(pos, low, count)) return Holder();
        if (count > fObjectsEnd / 2 || !has(pos, count * 2)) return failed("truncated string");
        if (!charge(0, count * 2)) return Holder();
        std::u16string units(static_cast<size_t>(count), u'\0');
        for (uint64_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>(readBE(fBytes + pos + 2 * i, 2));
        return made(makeString(units.data(), units.size(), leafMutable));
      }
      case 0xA: {
        uint64_t count;
        if (!readCount(pos, low, count)) return Holder();
        if (count > fObjectsEnd / fRefSize || !has(pos, count * fRefSize)) return failed("truncated array");
        if (!charge(0, kContainerBytes)) return Holder();
        std::vector<Holder> values;
        if (!parseRefs(pos, count, depth, false, values)) return Holder();
        std::vector<CFTypeRef> refs;
        refs.reserve(values.size());
        for (const Holder& h : values) refs.push_back(h.get());
        return made(makeArray(refs.data(), refs.size(), mutableContainers(fOptions)));
      }
      case 0xD: {
        uint64_t count;
        if (!readCount(pos, low, count)) return Holder();
        if (count > fObjectsEnd / (2 * fRefSize) || !has(pos, count * 2 * fRefSize)) return failed("truncated dict");
        if (!charge(0, kContainerBytes)) return Holder();
        std::vector<Holder> keys, values;
        if (!parseRefs(pos, count, depth, true, keys)) return Holder();
        if (!parseRefs(pos + count * fRefSize, count, depth, false, values)) return Holder();
        std::vector<CFTypeRef> keyRefs, valueRefs;
        keyRefs.reserve(keys.size());
        valueRefs.reserve(values.size());
        for (size_t i = 0; i < keys.size(); ++i) {
          keyRefs.push_back(keys[i].get());
          valueRefs.push_back(values[i].get());
        }
        return made(makeDictionary(keyRefs.data(), valueRefs.data(), keyRefs.size(), mutableContainers(fOptions)));
      }
      default:
        return failed("unsupported object type");
    }
  }

  const UInt8* fBytes;
  const size_t fLength;
  const CFOptionFlags fOptions;
  unsigned fOffsetSize = 0;
  unsigned fRefSize = 0;
  uint64_t fNumObjects = 0;
  uint64_t fTopObject = 0;
  uint64_t fTableOffset = 0;
  uint64_t fObjectsEnd = 0;
  uint64_t fBudget = 0;
  uint64_t fProduced = 0;
  uint64_t fByteBudget = 0;
  uint64_t fProducedBytes = 0;
  std::vector<Holder> fCache;            // parsed values that may be shared, by object index
  std::vector<uint64_t> fExpanded;       // values in each parsed object's tree, itself included
  std::vector<uint64_t> fExpandedBytes;  // and their bytes
  std::vector<UInt8> fOnPath;            // objects being parsed (or measured) on the current path
  std::vector<UInt8> fMeasured;          // objects whose fExpanded and fExpandedBytes are known
  std::string fError;
};

}  // namespace

CFPropertyListRef readBinary(const UInt8* bytes, size_t length, CFOptionFlags options, std::string& error) {
  BinaryReader reader(bytes, length, options);
  return reader.run(error);
}

}  // namespace zcf::plist

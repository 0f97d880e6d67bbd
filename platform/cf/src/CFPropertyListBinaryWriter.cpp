// Writer of binary property lists ("bplist00"): the tree is flattened into an object
// table (equal strings and the same object written once, dictionary keys sorted), then
// written as objects, offset table and trailer with the narrowest integer sizes.
#include "CFPropertyListPrivate.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include <QHash>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zcf::plist {
namespace {

// Turns a property-list tree into binary bytes in two passes. flatten first walks the tree and
// gives each distinct value an index in fObjects, with containers holding the indexes of their
// contents; appendObject then writes the entries in table order. The first pass must finish before
// the second starts, because the width of a reference depends on the final number of objects. The
// table only borrows its values, so the tree must stay alive and unchanged until the write ends.
struct FlatObject {
  CFTypeRef value;
  Kind kind;
  std::vector<uint64_t> refs;  // array values, or dictionary keys followed by values
};

// Widths are powers of two because integer markers store the width as an exponent. 255 takes one
// byte, 256 takes two, and 65536 takes four, as there is no three-byte size.
unsigned bytesFor(uint64_t value) {
  if (value <= 0xFF) return 1;
  if (value <= 0xFFFF) return 2;
  if (value <= 0xFFFFFFFFu) return 4;
  return 8;
}

// The most significant byte goes first: 300 with width 2 comes out as 01 2C.
void appendBE(std::string& out, uint64_t value, unsigned width) {
  for (unsigned i = width; i-- > 0;) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void appendInteger(std::string& out, int64_t value) {
  // The reader takes one, two and four byte integers as unsigned, so a negative value needs the
  // full eight bytes: -1 is 13 followed by eight FF bytes. A positive 200 is just 10 C8.
  if (value < 0) {
    out.push_back(static_cast<char>(0x13));
    appendBE(out, static_cast<uint64_t>(value), 8);
    return;
  }
  const unsigned width = bytesFor(static_cast<uint64_t>(value));
  const unsigned log2 = width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
  out.push_back(static_cast<char>(0x10 | log2));
  appendBE(out, static_cast<uint64_t>(value), width);
}

// A marker with its count: in the low nibble, or 0xF followed by an integer object.
void appendMarker(std::string& out, unsigned high, uint64_t count) {
  // 15 itself already needs the long form, since 0xF in the low nibble announces a separate count.
  // Data of 14 bytes starts with 4E, data of 15 bytes with 4F 10 0F.
  if (count < 15) {
    out.push_back(static_cast<char>((high << 4) | count));
    return;
  }
  out.push_back(static_cast<char>((high << 4) | 0xF));
  appendInteger(out, static_cast<int64_t>(count));
}

// Serves reals and dates, which differ only in their marker. memcpy takes the bit pattern without
// converting the number.
void appendDouble(std::string& out, unsigned marker, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  out.push_back(static_cast<char>(marker));
  appendBE(out, bits, 8);
}

class BinaryWriter {
 public:
  explicit BinaryWriter(std::string& error) : fError(error) {}

  bool write(CFPropertyListRef plist, std::string& out) {
    uint64_t top;
    // Nothing has been appended to out yet, so a tree that cannot be written leaves it as it was.
    if (!flatten(plist, 1, top)) return false;
    const uint64_t count = fObjects.size();
    // A successful flatten leaves at least one object, so count - 1 does not wrap. It is the
    // highest index in use: 256 objects still fit one-byte references.
    const unsigned refSize = bytesFor(count - 1);
    // Offsets count from here, so the result is right even when out already holds other bytes.
    const size_t start = out.size();
    out += "bplist00";
    std::vector<uint64_t> offsets;
    offsets.reserve(count);
    for (const FlatObject& object : fObjects) {
      offsets.push_back(out.size() - start);
      appendObject(out, object, refSize);
    }
    const uint64_t tableOffset = out.size() - start;
    // Offsets grow as objects are appended, so the last one is the largest and sets the width for
    // the whole table.
    const unsigned offsetSize = bytesFor(offsets.empty() ? 0 : offsets.back());
    for (uint64_t offset : offsets) appendBE(out, offset, offsetSize);
    out.append(6, '\0');  // unused bytes and sort version
    // The trailer has a fixed size of 32 bytes: the 6 above, two sizes, then three 8-byte numbers.
    // BinaryReader finds it by counting back from the end, so the order and widths here must match
    // readTrailer.
    out.push_back(static_cast<char>(offsetSize));
    out.push_back(static_cast<char>(refSize));
    appendBE(out, count, 8);
    appendBE(out, top, 8);
    appendBE(out, tableOffset, 8);
    return true;
  }

 private:
  bool fail(const char* why) {
    fError = why;
    return false;
  }

  // Gives the value its index in the object table (reusing the index of an equal string
  // or of the same object met before) and flattens its contents.
  bool flatten(CFTypeRef value, int depth, uint64_t& index) {
    if (depth > kMaxDepth) return fail("nesting too deep");
    const Kind kind = kindOf(value);
    if (kind == Kind::Invalid) return fail("value is not a property-list type");
    QString text;
    // Strings are matched by content, other values by address. Two separate but equal number
    // objects therefore get two entries, while one object used twice gets one.
    if (kind == Kind::String) {
      text = stringValue(static_cast<CFStringRef>(value));
      const auto found = fStrings.constFind(text);
      if (found != fStrings.constEnd()) {
        index = found.value();
        return true;
      }
    } else {
      const auto found = fSeen.find(value);
      if (found != fSeen.end()) {
        // A container met again while still open is its own ancestor, which the format's readers
        // refuse. Met again after it was closed, it is merely shared, and its index is reused.
        if (fOpen.count(value)) return fail("a container holds itself");
        index = found->second;
        return true;
      }
    }
    // The index is taken before the contents are visited, so the top value gets 0 and a container
    // met again below can be recognised.
    index = fObjects.size();
    fObjects.push_back({value, kind, {}});
    if (kind == Kind::String)
      fStrings.insert(text, index);
    else
      fSeen.emplace(value, index);

    std::vector<uint64_t> refs;
    if (kind == Kind::Array) {
      const CFIndex count = CFArrayGetCount(static_cast<CFArrayRef>(value));
      std::vector<const void*> values(static_cast<size_t>(std::max<CFIndex>(count, 0)));
      if (count > 0) CFArrayGetValues(static_cast<CFArrayRef>(value), CFRangeMake(0, count), values.data());
      fOpen.insert(value);
      refs.resize(values.size());
      for (size_t i = 0; i < values.size(); ++i)
        if (!flatten(values[i], depth + 1, refs[i])) return false;
      fOpen.erase(value);
    } else if (kind == Kind::Dictionary) {
      const CFDictionaryRef dict = static_cast<CFDictionaryRef>(value);
      const size_t count = static_cast<size_t>(std::max<CFIndex>(CFDictionaryGetCount(dict), 0));
      std::vector<const void*> keys(count), values(count);
      if (count > 0) CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
      std::vector<QString> names;
      names.reserve(count);
      for (const void* k : keys) {
        if (kindOf(k) != Kind::String) return fail("dictionary key is not a string");
        names.push_back(stringValue(static_cast<CFStringRef>(k)));
      }
      // Sorting positions instead of the keys keeps each key paired with its value, and makes the
      // key order independent of how the dictionary lists its entries.
      std::vector<size_t> order(count);
      std::iota(order.begin(), order.end(), size_t{0});
      std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
      fOpen.insert(value);
      refs.resize(2 * count);
      // All keys come before all values. For {b: 1, a: 2} as the top value, order puts a first; a
      // and b get indexes 1 and 2, the numbers 2 and 1 get 3 and 4, and refs is 1, 2, 3, 4.
      for (size_t i = 0; i < count; ++i)
        if (!flatten(keys[order[i]], depth + 1, refs[i])) return false;
      for (size_t i = 0; i < count; ++i)
        if (!flatten(values[order[i]], depth + 1, refs[count + i])) return false;
      fOpen.erase(value);
    }
    // Stored by index at the end, because the recursive calls add to fObjects and may move its
    // entries; a reference to the entry kept across them could dangle.
    fObjects[index].refs = std::move(refs);
    return true;
  }

  void appendObject(std::string& out, const FlatObject& object, unsigned refSize) {
    switch (object.kind) {
      case Kind::Boolean:
        out.push_back(CFBooleanGetValue(static_cast<CFBooleanRef>(object.value)) ? '\x09' : '\x08');
        break;
      case Kind::Integer: {
        int64_t v = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(object.value), kCFNumberSInt64Type, &v);
        appendInteger(out, v);
        break;
      }
      case Kind::Real: {
        const CFNumberRef number = static_cast<CFNumberRef>(object.value);
        const CFNumberType type = CFNumberGetType(number);
        // A 32-bit real keeps its size, four bytes after marker 22, so it reads back as the same
        // type.
        if (type == kCFNumberFloat32Type || type == kCFNumberFloatType) {
          float f = 0;
          CFNumberGetValue(number, kCFNumberFloat32Type, &f);
          uint32_t bits;
          std::memcpy(&bits, &f, 4);
          out.push_back(static_cast<char>(0x22));
          appendBE(out, bits, 4);
        } else {
          double d = 0;
          CFNumberGetValue(number, kCFNumberFloat64Type, &d);
          appendDouble(out, 0x23, d);
        }
        break;
      }
      case Kind::Date:
        appendDouble(out, 0x33, CFDateGetAbsoluteTime(static_cast<CFDateRef>(object.value)));
        break;
      case Kind::Data: {
        const CFDataRef data = static_cast<CFDataRef>(object.value);
        const CFIndex length = std::max<CFIndex>(CFDataGetLength(data), 0);
        appendMarker(out, 0x4, static_cast<uint64_t>(length));
        if (length > 0) out.append(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<size_t>(length));
        break;
      }
      case Kind::String: {
        const QString text = stringValue(static_cast<CFStringRef>(object.value));
        // One character above 127 switches the whole string to two bytes per unit. The count is in
        // UTF-16 units, not bytes: "é" is 61 00 E9.
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
          appendMarker(out, 0x5, static_cast<uint64_t>(text.size()));
          for (QChar c : text) out.push_back(static_cast<char>(c.unicode()));
        } else {
          appendMarker(out, 0x6, static_cast<uint64_t>(text.size()));
          for (QChar c : text) appendBE(out, c.unicode(), 2);
        }
        break;
      }
      case Kind::Array:
        appendMarker(out, 0xA, object.refs.size());
        for (uint64_t ref : object.refs) appendBE(out, ref, refSize);
        break;
      case Kind::Dictionary:
        // refs holds two entries for each pair, but the marker counts pairs.
        appendMarker(out, 0xD, object.refs.size() / 2);
        for (uint64_t ref : object.refs) appendBE(out, ref, refSize);
        break;
      case Kind::Invalid:
        break;
    }
  }

  std::string& fError;
  std::vector<FlatObject> fObjects;
  QHash<QString, uint64_t> fStrings;
  std::unordered_map<CFTypeRef, uint64_t> fSeen;
  std::unordered_set<CFTypeRef> fOpen;  // containers whose contents are being flattened
};

}  // namespace

// The writer's tables fill up during a write, so each call makes a new one. error is set only on
// failure.
bool writeBinary(CFPropertyListRef plist, std::string& out, std::string& error) {
  BinaryWriter writer(error);
  return writer.write(plist, out);
}

}  // namespace zcf::plist

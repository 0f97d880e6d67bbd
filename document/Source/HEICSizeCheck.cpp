// The coded-size check of HEIF containers: a bounded walk of the "meta" box (items, properties,
// associations, locations), the HEVC sequence parameter sets of each coded item and the canvas of
// each grid and overlay, compared with the item's stored size before any decoder sees them.
#include "HEICSizeCheck.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace heicsize {
namespace {

constexpr uint64_t kMaxMetaBytes = uint64_t{64} << 20;  // a "meta" box is item tables and small data
constexpr int kMaxTopLevelBoxes = 4096;
constexpr uint32_t kMaxEntries = 65536;  // items, properties, entries of one table
constexpr uint32_t kMaxExtents = 4096;   // per item
// Over all items: a location entry or association can take no bytes of its own (fields of size
// 0), so what the tables describe is bounded apart from the box's size.
constexpr size_t kMaxTotalExtents = size_t{1} << 18;
constexpr size_t kMaxTotalAssociations = size_t{1} << 20;
constexpr uint32_t kMaxNalUnits = 65536;  // over all items' data
constexpr size_t kSpsBytesRead = 512;     // enough for the sizes behind the longest profile data

uint32_t FourCC(const char (&text)[5]) {
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) | (uint32_t(uint8_t(text[2])) << 8) |
         uint32_t(uint8_t(text[3]));
}

// A bounded big-endian reader over a byte range; every read past the end fails and sticks.
class HeicByteCursor {
 public:
  HeicByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }
  size_t left() const { return ok_ ? size_ - at_ : 0; }
  const uint8_t* here() const { return data_ + at_; }
  uint64_t Read(size_t bytes) {  // 0 to 8 bytes
    if (!ok_ || bytes > size_ - at_) {
      ok_ = false;
      return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value = (value << 8) | data_[at_ + i];
    at_ += bytes;
    return value;
  }
  void Skip(size_t bytes) {
    if (!ok_ || bytes > size_ - at_) {
      ok_ = false;
      return;
    }
    at_ += bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  bool ok_ = true;
};

struct HeicBox {
  uint32_t type = 0;
  const uint8_t* body = nullptr;
  size_t size = 0;
};

// The next child box of a range: 1 with a box, 0 at the range's end, -1 when malformed (a size
// of 2-7, a 64-bit size below 16, or a box running past its parent). Size 0 runs to the end.
int NextBox(HeicByteCursor* cursor, HeicBox* box) {
  if (cursor->left() == 0) return cursor->ok() ? 0 : -1;
  const size_t available = cursor->left();
  const uint8_t* start = cursor->here();
  uint64_t size = cursor->Read(4);
  box->type = uint32_t(cursor->Read(4));
  size_t header = 8;
  if (size == 1) {
    size = cursor->Read(8);
    header = 16;
  } else if (size == 0) {
    size = available;
  }
  if (!cursor->ok() || size < header || size > available) return -1;
  box->body = start + header;
  box->size = size_t(size) - header;
  cursor->Skip(box->size);
  return 1;
}

// One ue(v) or fixed-width field after another from an RBSP.
class HeicBitReader {
 public:
  explicit HeicBitReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool Bits(int count, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
      if (bit_ >= bytes_.size() * 8) return false;
      v = (v << 1) | ((bytes_[bit_ / 8] >> (7 - bit_ % 8)) & 1u);
      ++bit_;
    }
    *value = v;
    return true;
  }
  bool Skip(size_t count) {
    if (count > bytes_.size() * 8 - bit_) return false;
    bit_ += count;
    return true;
  }
  bool Ue(uint32_t* value) {
    int zeros = 0;
    uint32_t bit = 0;
    while (true) {
      if (!Bits(1, &bit)) return false;
      if (bit) break;
      if (++zeros > 31) return false;
    }
    uint32_t rest = 0;
    if (!Bits(zeros, &rest)) return false;
    *value = uint32_t((uint64_t{1} << zeros) - 1 + rest);
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t bit_ = 0;
};

// Per item, what the check needs from the tables.
struct HeicItem {
  uint32_t type = 0;                 // from its "infe" (version 2 or later)
  std::vector<uint32_t> properties;  // 1-based "ipco" indices
  bool located = false;
  int method = 0;  // 0: file offsets, 1: "idat"
  struct Extent {
    uint64_t offset, length;
  };
  std::vector<Extent> extents;
};

struct HeicMeta {
  std::map<uint32_t, HeicItem> items;
  std::vector<HeicBox> properties;  // "ipco" children in order
  HeicBox idat;
  bool hasIdat = false;
  uint64_t idatFileOffset = 0;           // where the "idat" bytes start in the file
  size_t extents = 0, associations = 0;  // over all items, against their bounds

  // The item of that ID, added when new; none once there are as many items as allowed.
  HeicItem* Item(uint64_t id) {
    auto found = items.find(uint32_t(id));
    if (found != items.end()) return &found->second;
    if (items.size() >= kMaxEntries) return nullptr;
    return &items[uint32_t(id)];
  }
};

bool ParseItemInfo(const HeicBox& box, HeicMeta* meta) {
  HeicByteCursor cursor(box.body, box.size);
  const uint64_t version = cursor.Read(1);
  cursor.Skip(3);
  const uint64_t count = cursor.Read(version == 0 ? 2 : 4);
  if (!cursor.ok() || count > kMaxEntries) return false;
  HeicBox entry;
  for (uint64_t i = 0; i < count; ++i) {
    const int next = NextBox(&cursor, &entry);
    if (next < 0) return false;
    if (next == 0) break;
    if (entry.type != FourCC("infe")) continue;
    HeicByteCursor infe(entry.body, entry.size);
    const uint64_t infeVersion = infe.Read(1);
    infe.Skip(3);
    if (infeVersion < 2) continue;  // no item type: nothing a decoder takes
    const uint64_t id = infe.Read(infeVersion == 2 ? 2 : 4);
    infe.Skip(2);  // protection index
    const uint64_t type = infe.Read(4);
    if (!infe.ok()) return false;
    HeicItem* item = meta->Item(id);
    if (!item) return false;
    item->type = uint32_t(type);
  }
  return true;
}

bool ParseAssociations(const HeicBox& box, HeicMeta* meta) {
  HeicByteCursor cursor(box.body, box.size);
  const uint64_t version = cursor.Read(1);
  const uint64_t flags = cursor.Read(3);
  const uint64_t count = cursor.Read(4);
  if (!cursor.ok() || count > kMaxEntries) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t id = cursor.Read(version < 1 ? 2 : 4);
    const uint64_t associations = cursor.Read(1);
    HeicItem* item = meta->Item(id);
    if (!item || (meta->associations += associations) > kMaxTotalAssociations) return false;
    for (uint64_t a = 0; a < associations; ++a) {
      const uint64_t index = (flags & 1) ? cursor.Read(2) & 0x7fff : cursor.Read(1) & 0x7f;
      if (index != 0) item->properties.push_back(uint32_t(index));
    }
    if (!cursor.ok()) return false;
  }
  return true;
}

bool ParseLocations(const HeicBox& box, HeicMeta* meta) {
  HeicByteCursor cursor(box.body, box.size);
  const uint64_t version = cursor.Read(1);
  cursor.Skip(3);
  const uint64_t sizes = cursor.Read(2);
  const size_t offsetSize = size_t(sizes >> 12), lengthSize = size_t((sizes >> 8) & 15),
               baseSize = size_t((sizes >> 4) & 15),
               indexSize = (version == 1 || version == 2) ? size_t(sizes & 15) : 0;
  for (size_t field : {offsetSize, lengthSize, baseSize, indexSize})
    if (field != 0 && field != 4 && field != 8) return false;
  if (version > 2) return false;
  const uint64_t count = cursor.Read(version < 2 ? 2 : 4);
  if (!cursor.ok() || count > kMaxEntries) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t id = cursor.Read(version < 2 ? 2 : 4);
    HeicItem* found = meta->Item(id);
    if (!found) return false;
    HeicItem& item = *found;
    item.located = true;
    item.extents.clear();
    item.method = version == 0 ? 0 : int(cursor.Read(2) & 15);
    cursor.Skip(2);  // data reference index
    const uint64_t base = cursor.Read(baseSize);
    const uint64_t extents = cursor.Read(2);
    if (!cursor.ok() || extents > kMaxExtents || (meta->extents += extents) > kMaxTotalExtents) return false;
    for (uint64_t e = 0; e < extents; ++e) {
      cursor.Skip(indexSize);
      const uint64_t offset = cursor.Read(offsetSize);
      const uint64_t length = cursor.Read(lengthSize);
      if (!cursor.ok() || offset > UINT64_MAX - base) return false;
      item.extents.push_back({base + offset, length});
    }
  }
  return cursor.ok();
}

bool ParseMeta(const uint8_t* body, size_t size, HeicMeta* meta) {
  HeicByteCursor cursor(body, size);
  cursor.Skip(4);  // version and flags
  HeicBox box;
  int next = 0;
  while ((next = NextBox(&cursor, &box)) > 0) {
    if (box.type == FourCC("iinf")) {
      if (!ParseItemInfo(box, meta)) return false;
    } else if (box.type == FourCC("iloc")) {
      if (!ParseLocations(box, meta)) return false;
    } else if (box.type == FourCC("idat")) {
      meta->idat = box;
      meta->hasIdat = true;
    } else if (box.type == FourCC("iprp")) {
      HeicByteCursor iprp(box.body, box.size);
      HeicBox child;
      int inner = 0;
      while ((inner = NextBox(&iprp, &child)) > 0) {
        if (child.type == FourCC("ipma")) {
          if (!ParseAssociations(child, meta)) return false;
        } else if (child.type == FourCC("ipco") && meta->properties.empty()) {
          HeicByteCursor ipco(child.body, child.size);
          HeicBox property;
          int more = 0;
          while ((more = NextBox(&ipco, &property)) > 0) {
            if (meta->properties.size() >= kMaxEntries) return false;
            meta->properties.push_back(property);
          }
          if (more < 0) return false;
        }
      }
      if (inner < 0) return false;
    }
  }
  return next == 0;
}

// An item's data as the decoder gets it: its extents one after another, from the file, or from
// "idat" (whose extents the library reads from the file at the box's start plus the offset).
class HeicItemData {
 public:
  enum class State { kReadable, kPastTheFile, kOutsideItsBox, kElsewhere };

  HeicItemData(const Source& file, const HeicMeta& meta, const HeicItem& item) : file_(file) {
    // The data reference is not looked at: the library reads this file whatever it names.
    if (item.method > 1 || (item.method == 1 && !meta.hasIdat)) {
      state_ = State::kElsewhere;  // a construction other than offsets, or an "idat" that is not there
      return;
    }
    const uint64_t start = item.method == 1 ? meta.idatFileOffset : 0;
    const uint64_t source = item.method == 1 ? meta.idat.size : file.length;
    for (const HeicItem::Extent& extent : item.extents) {
      const uint64_t length = extent.length == 0 && extent.offset <= source ? source - extent.offset : extent.length;
      if (extent.offset > source || length > source - extent.offset) {
        state_ = item.method == 1 ? State::kOutsideItsBox : State::kPastTheFile;
        return;
      }
      extents_.push_back({start + extent.offset, length});
      total_ += length;
    }
  }
  State state() const { return state_; }
  uint64_t size() const { return total_; }
  bool Read(uint64_t at, uint8_t* out, size_t bytes) const {
    for (const HeicItem::Extent& extent : extents_) {
      if (bytes == 0) return true;
      if (at >= extent.length) {
        at -= extent.length;
        continue;
      }
      const size_t piece = size_t(std::min<uint64_t>(bytes, extent.length - at));
      if (!file_.read(file_.context, extent.offset + at, out, piece)) return false;
      out += piece;
      bytes -= piece;
      at = 0;
    }
    return bytes == 0;
  }

 private:
  const Source& file_;
  std::vector<HeicItem::Extent> extents_;  // file offsets
  uint64_t total_ = 0;
  State state_ = State::kReadable;
};

Finding Malformed(std::string why) { return {Verdict::kMalformed, std::move(why)}; }
Finding OverLimit(std::string why) { return {Verdict::kOverPixelLimit, std::move(why)}; }

std::string Sides(uint64_t width, uint64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

struct HeicLimits {
  int64_t pixels;
  bool hasStored = false;
  uint32_t width = 0, height = 0;  // the item's smallest "ispe" sides
};

// The largest sides among the sequence parameter sets of one source of them.
struct HeicSpsSides {
  uint32_t width = 0, height = 0;
  void Add(uint32_t w, uint32_t h) {
    width = std::max(width, w);
    height = std::max(height, h);
  }
};

// Whether width x height fits in the stored size plus `margin` on each side, either way round:
// some writers store the size after the container's quarter turn rather than before it.
bool FitsStored(uint64_t width, uint64_t height, const HeicLimits& limits, uint64_t margin) {
  const uint64_t w = limits.width + margin, h = limits.height + margin;
  return (width <= w && height <= h) || (width <= h && height <= w);
}

// Pictures against the stored size, allowing for whole coding blocks; without one, the limit.
Finding CompareWithStored(const HeicSpsSides& sides, const HeicLimits& limits, const char* where) {
  if (limits.hasStored) {
    if (!FitsStored(sides.width, sides.height, limits, kCodingMargin))
      return Malformed("coded picture of " + Sides(sides.width, sides.height) + " in " + where +
                       " is larger than its stored " + Sides(limits.width, limits.height));
  } else if (uint64_t{sides.width} * uint64_t{sides.height} > uint64_t(limits.pixels)) {
    return OverLimit("coded picture of " + Sides(sides.width, sides.height) + " in " + where +
                     " is beyond the pixel limit");
  }
  return {};
}

// Every sequence parameter set among an "hvcC" record's NAL arrays.
bool ReadDecoderConfig(const HeicBox& box, HeicSpsSides* sides) {
  HeicByteCursor cursor(box.body, box.size);
  cursor.Skip(22);
  const uint64_t arrays = cursor.Read(1);
  for (uint64_t a = 0; cursor.ok() && a < arrays; ++a) {
    cursor.Skip(1);
    const uint64_t units = cursor.Read(2);
    for (uint64_t u = 0; cursor.ok() && u < units; ++u) {
      const size_t length = size_t(cursor.Read(2));
      if (!cursor.ok() || length > cursor.left()) return false;
      const uint8_t* nal = cursor.here();
      cursor.Skip(length);
      uint32_t width = 0, height = 0;
      if (length >= 1 && ((nal[0] >> 1) & 0x3f) == 33) {
        if (!ReadSpsSize(nal, length, &width, &height)) return false;
        sides->Add(width, height);
      }
    }
  }
  return cursor.ok();
}

// The NAL units of a coded item's data, each after a four-byte length as the decoder takes them;
// `budget` bounds the units looked at over the whole file.
Finding CheckCodedData(const HeicItemData& data, const HeicLimits& limits, uint32_t* budget) {
  uint64_t at = 0;
  uint8_t head[4];
  HeicSpsSides sides;
  while (at + 4 <= data.size()) {
    if (*budget == 0) return Malformed("too many NAL units");
    --*budget;
    if (!data.Read(at, head, 4)) return Malformed("unreadable item data");
    const uint64_t length = (uint64_t{head[0]} << 24) | (uint64_t{head[1]} << 16) | (uint64_t{head[2]} << 8) | head[3];
    at += 4;
    if (length > data.size() - at) break;  // the decoder stops here too
    if (length >= 2) {
      uint8_t type = 0;
      if (!data.Read(at, &type, 1)) return Malformed("unreadable item data");
      if (((type >> 1) & 0x3f) == 33) {
        std::vector<uint8_t> nal(size_t(std::min<uint64_t>(length, kSpsBytesRead)));
        uint32_t width = 0, height = 0;
        if (!data.Read(at, nal.data(), nal.size()) || !ReadSpsSize(nal.data(), nal.size(), &width, &height))
          return Malformed("unreadable sequence parameter set in the item data");
        sides.Add(width, height);
      }
    }
    at += length;
  }
  return CompareWithStored(sides, limits, "the item data");
}

// The canvas a grid or overlay item is composed on, from its descriptor.
Finding CheckCanvas(const HeicItemData& data, uint32_t type, const HeicLimits& limits) {
  const bool grid = type == FourCC("grid");
  uint8_t bytes[20] = {};
  const size_t wanted = size_t(std::min<uint64_t>(data.size(), sizeof bytes));
  if (!data.Read(0, bytes, wanted)) return Malformed("unreadable canvas descriptor");
  HeicByteCursor cursor(bytes, wanted);
  cursor.Skip(1);  // version
  const uint64_t flags = cursor.Read(1);
  cursor.Skip(grid ? 2 : 8);  // rows and columns, or the fill colour
  const size_t field = (flags & 1) ? 4 : 2;
  const uint64_t width = cursor.Read(field), height = cursor.Read(field);
  if (!cursor.ok()) return Malformed("truncated canvas descriptor");
  if (limits.hasStored) {
    if (!FitsStored(width, height, limits, 0))
      return Malformed("canvas of " + Sides(width, height) + " is larger than its stored " +
                       Sides(limits.width, limits.height));
  } else if (width != 0 && height > uint64_t(limits.pixels) / width) {
    return OverLimit("canvas of " + Sides(width, height) + " is beyond the pixel limit");
  }
  return {};
}

Finding CheckItem(const Source& file, const HeicMeta& meta, const HeicItem& item,
                  const std::vector<HeicSpsSides>& configSides, int64_t pixelLimit, uint32_t* budget) {
  HeicLimits limits{pixelLimit};
  HeicSpsSides sides;
  for (uint32_t index : item.properties) {
    if (index > meta.properties.size()) continue;  // the library refuses such an association itself
    const HeicBox& property = meta.properties[index - 1];
    if (property.type == FourCC("hvcC")) sides.Add(configSides[index - 1].width, configSides[index - 1].height);
    if (property.type != FourCC("ispe")) continue;
    HeicByteCursor ispe(property.body, property.size);
    ispe.Skip(4);
    const uint64_t width = ispe.Read(4), height = ispe.Read(4);
    if (!ispe.ok()) return Malformed("truncated stored size");
    if (width * height > uint64_t(pixelLimit))
      return OverLimit("stored size " + Sides(width, height) + " is beyond the pixel limit");
    limits.width = limits.hasStored ? std::min(limits.width, uint32_t(width)) : uint32_t(width);
    limits.height = limits.hasStored ? std::min(limits.height, uint32_t(height)) : uint32_t(height);
    limits.hasStored = true;
  }
  Finding found = CompareWithStored(sides, limits, "the decoder configuration");
  if (found.verdict != Verdict::kFits) return found;
  const bool coded = item.type == FourCC("hvc1");
  const bool canvas = item.type == FourCC("grid") || item.type == FourCC("iovl");
  if (!item.located || !(coded || canvas)) return {};
  const HeicItemData data(file, meta, item);
  switch (data.state()) {
    case HeicItemData::State::kReadable:
      return coded ? CheckCodedData(data, limits, budget) : CheckCanvas(data, item.type, limits);
    case HeicItemData::State::kOutsideItsBox:
      // The library would read what follows the box as the item's data.
      return Malformed("item data runs past its box");
    case HeicItemData::State::kElsewhere:
      // What the library would read instead cannot be known here.
      return Malformed("item data the check cannot follow");
    case HeicItemData::State::kPastTheFile:
      return {};  // the stream gives the library none of it either
  }
  return {};
}

Finding CheckMeta(const Source& file, const uint8_t* body, size_t size, uint64_t bodyOffset, int64_t pixelLimit,
                  uint32_t* budget) {
  HeicMeta meta;
  if (!ParseMeta(body, size, &meta)) return Malformed("malformed item tables");
  if (meta.hasIdat) meta.idatFileOffset = bodyOffset + uint64_t(meta.idat.body - body);
  // Each decoder configuration is read once, however many items share it.
  std::vector<HeicSpsSides> configSides(meta.properties.size());
  for (size_t i = 0; i < meta.properties.size(); ++i) {
    if (meta.properties[i].type == FourCC("hvcC") && !ReadDecoderConfig(meta.properties[i], &configSides[i]))
      return Malformed("unreadable decoder configuration (property " + std::to_string(i + 1) + ")");
  }
  for (const auto& [id, item] : meta.items) {
    Finding found = CheckItem(file, meta, item, configSides, pixelLimit, budget);
    if (found.verdict != Verdict::kFits) {
      found.why += " (item " + std::to_string(id) + ")";
      return found;
    }
  }
  return {};
}

}  // namespace

bool ReadSpsSize(const uint8_t* nal, size_t size, uint32_t* width, uint32_t* height) {
  if (size < 2 || ((nal[0] >> 1) & 0x3f) != 33) return false;
  // The RBSP: every 0x03 after two zero bytes is emulation prevention, not data.
  std::vector<uint8_t> rbsp;
  rbsp.reserve(std::min(size, kSpsBytesRead));
  int zeros = 0;
  for (size_t i = 2; i < size && rbsp.size() < kSpsBytesRead; ++i) {
    if (zeros >= 2 && nal[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = nal[i] == 0 ? zeros + 1 : 0;
    rbsp.push_back(nal[i]);
  }
  HeicBitReader bits(rbsp);
  uint32_t value = 0, subLayers = 0;
  if (!bits.Bits(4, &value) || !bits.Bits(3, &subLayers) || !bits.Skip(1)) return false;
  // profile_tier_level: general profile (88 bits) and level (8), then per sub-layer flags.
  if (!bits.Skip(96)) return false;
  bool profilePresent[8] = {}, levelPresent[8] = {};
  for (uint32_t i = 0; i < subLayers; ++i) {
    uint32_t profile = 0, level = 0;
    if (!bits.Bits(1, &profile) || !bits.Bits(1, &level)) return false;
    profilePresent[i] = profile != 0;
    levelPresent[i] = level != 0;
  }
  if (subLayers > 0 && !bits.Skip(2 * (8 - subLayers))) return false;
  for (uint32_t i = 0; i < subLayers; ++i) {
    if (profilePresent[i] && !bits.Skip(88)) return false;
    if (levelPresent[i] && !bits.Skip(8)) return false;
  }
  uint32_t id = 0, chroma = 0;
  if (!bits.Ue(&id) || id > 15 || !bits.Ue(&chroma) || chroma > 3) return false;
  if (chroma == 3 && !bits.Skip(1)) return false;
  uint32_t w = 0, h = 0;
  if (!bits.Ue(&w) || !bits.Ue(&h) || w == 0 || h == 0) return false;
  *width = w;
  *height = h;
  return true;
}

Finding CheckCodedSizes(const Source& file, int64_t pixelLimit) {
  uint64_t at = 0;
  uint32_t budget = kMaxNalUnits;
  bool checked = false;  // a "meta" box was found and checked
  for (int boxes = 0; at < file.length; ++boxes) {
    if (boxes >= kMaxTopLevelBoxes) return Malformed("too many top-level boxes");
    uint8_t head[16];
    const size_t headBytes = size_t(std::min<uint64_t>(16, file.length - at));
    if (headBytes < 8) break;  // a few bytes of trailing junk
    if (!file.read(file.context, at, head, headBytes)) return Malformed("unreadable box header");
    HeicByteCursor cursor(head, headBytes);
    uint64_t size = cursor.Read(4);
    const uint64_t type = cursor.Read(4);
    uint64_t header = 8;
    if (size == 1) {
      size = cursor.Read(8);
      header = 16;
    } else if (size == 0) {
      size = file.length - at;
    }
    // A box running past the end (a file cut short in its picture data) ends the walk; the item
    // tables themselves must be whole.
    if (!cursor.ok() || size < header) break;
    if (type == FourCC("meta")) {
      if (size > file.length - at) return Malformed("item tables past the end of the file");
      const uint64_t body = size - header;
      if (body > kMaxMetaBytes) return Malformed("item tables too large");
      std::vector<uint8_t> bytes(static_cast<size_t>(body));
      if (!file.read(file.context, at + header, bytes.data(), bytes.size())) return Malformed("unreadable item tables");
      Finding found = CheckMeta(file, bytes.data(), bytes.size(), at + header, pixelLimit, &budget);
      if (found.verdict != Verdict::kFits) return found;
      checked = true;
    }
    if (size > file.length - at) break;
    at += size;
  }
  return checked ? Finding{} : Malformed("no item tables found");
}

}  // namespace heicsize

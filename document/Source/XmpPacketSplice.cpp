// TIFF and layered-document XMP replacement: every count and offset checked against the file.
#include "XmpPacketSplice.h"

#include <algorithm>
#include <limits>

namespace XmpPacketSplice {

namespace {

// Plans the replacement of an XMP packet as a list of pieces, so that the source is neither
// modified nor copied whole. PlanTiff and PlanPsd first walk the file's structure, checking each
// length against the bytes that remain, and pick up the old packet on the way. With a new packet
// they then lay out ranges of the source around freshly built bytes, which the Put helpers write
// in the file's own byte order. Join turns such a plan into bytes. On a nonzero answer oldPacket
// may already be filled, so the result has to be looked at first.
constexpr int kNotTaken = 1025;
constexpr int kDamaged = 1083;
constexpr uint16_t kTiffXmpTag = 700;
constexpr uint16_t kTiffByte = 1;
constexpr uint16_t kTiffUndefined = 7;
constexpr uint16_t kPsdXmpResource = 1060;

// Reads without bounds checks: callers compare the offset and width with the file size first. It
// holds a reference, so the file's bytes must outlive it.
struct Reader {
  const Bytes& data;
  bool little;
  uint32_t u16(size_t at) const {
    return little ? uint32_t(data[at] | data[at + 1] << 8) : uint32_t(data[at] << 8 | data[at + 1]);
  }
  uint32_t u32(size_t at) const {
    // Widening to uint32_t before the shifts matters: a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    const uint32_t a = data[at], b = data[at + 1], c = data[at + 2], d = data[at + 3];
    return little ? (a | b << 8 | c << 16 | d << 24) : (a << 24 | b << 16 | c << 8 | d);
  }
  uint64_t u64(size_t at) const {
    return little ? (uint64_t(u32(at + 4)) << 32 | u32(at)) : (uint64_t(u32(at)) << 32 | u32(at + 4));
  }
};

void Put16(Bytes& out, uint32_t v, bool little) {
  if (little) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  } else {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
  }
}

void Put32(Bytes& out, uint32_t v, bool little) {
  if (little) {
    Put16(out, v & 0xFFFF, true);
    Put16(out, v >> 16, true);
  } else {
    Put16(out, v >> 16, false);
    Put16(out, v & 0xFFFF, false);
  }
}

// The end must not be 0, as Join takes a piece whose end is 0 for owned bytes.
Piece Range(size_t from, size_t to) {
  Piece p;
  p.from = from;
  p.to = to;
  return p;
}

Piece Owned(Bytes bytes) {
  Piece p;
  p.owned = std::move(bytes);
  return p;
}

}  // namespace

// Leaves the old directory and the old packet in place as bytes nothing points to, and appends a
// new directory. Since no kept byte moves, the offsets in the copied entries remain valid.
int PlanTiff(const Bytes& file, const Bytes& packet, Plan* out) {
  *out = {};
  if (file.size() < 8) return kDamaged;
  bool little;
  if (file[0] == 'I' && file[1] == 'I')
    little = true;
  else if (file[0] == 'M' && file[1] == 'M')
    little = false;
  else
    return kDamaged;
  const Reader r{file, little};
  const uint32_t magic = r.u16(2);
  if (magic == 43) return kNotTaken;
  if (magic != 42) return kDamaged;
  const size_t ifd = r.u32(4);
  // Compares by subtraction after the upper bound is known, so a huge offset cannot wrap around.
  // The 2 is the size of the entry count.
  if (ifd < 8 || ifd > file.size() || file.size() - ifd < 2) return kDamaged;
  const size_t count = r.u16(ifd);
  if (count == 0 || file.size() - ifd - 2 < count * 12 + 4) return kDamaged;

  // The entries other than the packet's, verbatim: their offsets still point at the bytes kept.
  std::vector<size_t> entries;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = ifd + 2 + i * 12;
    if (r.u16(at) != kTiffXmpTag) {
      entries.push_back(at);
      continue;
    }
    const uint32_t type = r.u16(at + 2);
    const size_t length = r.u32(at + 4);
    if (type != kTiffByte && type != kTiffUndefined) return kDamaged;
    // TIFF stores a value of up to 4 bytes in the entry itself; a longer one leaves its offset
    // there.
    size_t from = at + 8;
    if (length > 4) {
      from = r.u32(at + 8);
      if (from > file.size() || file.size() - from < length) return kDamaged;
    }
    out->oldPacket.assign(file.begin() + ptrdiff_t(from), file.begin() + ptrdiff_t(from + length));
  }
  const uint32_t next = r.u32(ifd + 2 + count * 12);
  if (packet.empty()) return 0;

  // Appended: a pad to an even offset, the packet, a pad, the new first directory.
  const size_t packetAt = file.size() + (file.size() & 1);
  // With a file of 1001 bytes, a packet of 300 and 10 other entries, the packet goes to 1002, the
  // directory to 1302, and the end is 1302 + 2 + 11 * 12 + 4 = 1440.
  const size_t directoryAt = packetAt + packet.size() + (packet.size() & 1);
  const size_t end = directoryAt + 2 + (entries.size() + 1) * 12 + 4;
  if (end > std::numeric_limits<uint32_t>::max() || entries.size() + 1 > 0xFFFF) return kNotTaken;
  Bytes tail(packetAt - file.size(), 0);
  tail.insert(tail.end(), packet.begin(), packet.end());
  if (packet.size() & 1) tail.push_back(0);
  Put16(tail, uint32_t(entries.size() + 1), little);
  bool placed = false;
  auto putPacketEntry = [&] {
    Put16(tail, kTiffXmpTag, little);
    Put16(tail, kTiffByte, little);
    Put32(tail, uint32_t(packet.size()), little);
    if (packet.size() <= 4) {
      Bytes inline4(packet);
      inline4.resize(4, 0);
      tail.insert(tail.end(), inline4.begin(), inline4.end());
    } else {
      Put32(tail, uint32_t(packetAt), little);
    }
    placed = true;
  };
  for (size_t at : entries) {
    // TIFF wants entries in ascending tag order, so the packet's goes before the first higher tag,
    // or last if there is none.
    if (!placed && r.u16(at) > kTiffXmpTag) putPacketEntry();
    tail.insert(tail.end(), file.begin() + ptrdiff_t(at), file.begin() + ptrdiff_t(at + 12));
  }
  if (!placed) putPacketEntry();
  Put32(tail, next, little);

  Bytes header;
  Put32(header, uint32_t(directoryAt), little);
  // Bytes 4 to 7 of the header hold the first directory's offset, the only source bytes replaced.
  out->pieces.push_back(Range(0, 4));
  out->pieces.push_back(Owned(std::move(header)));
  out->pieces.push_back(Range(8, file.size()));
  out->pieces.push_back(Owned(std::move(tail)));
  return 0;
}

// Rebuilds the image resources section with a new length. The header, the mode data and everything
// behind the section are taken over as ranges.
int PlanPsd(const Bytes& file, const Bytes& packet, Plan* out) {
  *out = {};
  constexpr size_t kHeader = 26;
  if (file.size() < kHeader + 4 || file[0] != '8' || file[1] != 'B' || file[2] != 'P' || file[3] != 'S')
    return kDamaged;
  const Reader r{file, false};
  const uint32_t version = r.u16(4);
  if (version != 1 && version != 2) return kDamaged;
  const size_t modeLength = r.u32(kHeader);
  if (file.size() - kHeader - 4 < modeLength) return kDamaged;
  const size_t resources = kHeader + 4 + modeLength;
  if (file.size() - resources < 4) return kDamaged;
  const size_t sectionLength = r.u32(resources);
  const size_t begin = resources + 4;
  if (file.size() - begin < sectionLength) return kDamaged;
  const size_t end = begin + sectionLength;

  // The layers section's length (4 bytes, 8 in the large form) must fit as well.
  const size_t width = version == 1 ? 4 : 8;
  if (file.size() - end < width) return kDamaged;
  const uint64_t layers = version == 1 ? r.u32(end) : r.u64(end);
  if (layers > file.size() - end - width) return kDamaged;

  // The resource blocks must tile the section exactly; kept verbatim but the packet's.
  std::vector<std::pair<size_t, size_t>> kept;
  size_t firstPacket = 0;
  bool hadPacket = false;
  for (size_t q = begin; q < end;) {
    if (end - q < 4 + 2 + 2 + 4) return kDamaged;
    const bool known = std::equal(file.begin() + ptrdiff_t(q), file.begin() + ptrdiff_t(q + 4), "8BIM") ||
                       std::equal(file.begin() + ptrdiff_t(q), file.begin() + ptrdiff_t(q + 4), "MeSa");
    if (!known) return kDamaged;
    const uint32_t id = r.u16(q + 4);
    // The name is a length byte plus text, padded to an even size: length 0 takes 2 bytes, 3 takes
    // 4, and 4 takes 6.
    const size_t nameField = (size_t(file[q + 6]) + 2) & ~size_t(1);
    if (end - q - 6 < nameField + 4) return kDamaged;
    const size_t sizeAt = q + 6 + nameField;
    const size_t size = r.u32(sizeAt);
    const size_t padded = size + (size & 1);
    if (end - sizeAt - 4 < padded) return kDamaged;
    const size_t next = sizeAt + 4 + padded;
    if (id == kPsdXmpResource) {
      // The index among the kept blocks where the first old packet stood; the new one goes there,
      // and further old packets are dropped.
      if (!hadPacket) firstPacket = kept.size();
      hadPacket = true;
      out->oldPacket.assign(file.begin() + ptrdiff_t(sizeAt + 4), file.begin() + ptrdiff_t(sizeAt + 4 + size));
    } else {
      kept.emplace_back(q, next);
    }
    q = next;
  }
  if (packet.empty()) return 0;

  Bytes block = {'8', 'B', 'I', 'M'};
  Put16(block, kPsdXmpResource, false);
  block.push_back(0);
  block.push_back(0);
  Put32(block, uint32_t(packet.size()), false);
  block.insert(block.end(), packet.begin(), packet.end());
  if (packet.size() & 1) block.push_back(0);
  if (packet.size() > std::numeric_limits<uint32_t>::max() - 16) return kNotTaken;

  size_t newLength = block.size();
  for (const auto& [from, to] : kept) newLength += to - from;
  if (newLength > std::numeric_limits<uint32_t>::max()) return kNotTaken;
  Bytes length;
  Put32(length, uint32_t(newLength), false);
  out->pieces.push_back(Range(0, resources));
  out->pieces.push_back(Owned(std::move(length)));
  const size_t at = hadPacket ? firstPacket : kept.size();
  // Runs one step past the last kept block, so that a packet placed at the end, or in a section
  // with no other blocks, is still emitted.
  for (size_t i = 0; i <= kept.size(); ++i) {
    if (i == at) out->pieces.push_back(Owned(block));
    if (i < kept.size()) out->pieces.push_back(Range(kept[i].first, kept[i].second));
  }
  out->pieces.push_back(Range(end, file.size()));
  return 0;
}

Bytes Join(const Bytes& file, const Plan& plan) {
  Bytes out;
  for (const Piece& p : plan.pieces) {
    if (p.to == 0)
      out.insert(out.end(), p.owned.begin(), p.owned.end());
    else
      out.insert(out.end(), file.begin() + ptrdiff_t(p.from), file.begin() + ptrdiff_t(p.to));
  }
  return out;
}

}  // namespace XmpPacketSplice

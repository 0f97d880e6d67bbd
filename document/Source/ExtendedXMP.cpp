// Finding, joining and cutting the chunks of an extended XMP packet.
#include "ExtendedXMP.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "DocResultCodes.h"
#include "QVUtilsHash.h"

namespace ExtendedXMP {
namespace {
// Moves an extended XMP packet into and out of chunk payloads, tied together by the MD5 of the
// whole packet. For writing, Split cuts the packet and stamps each piece with the GUID, the full
// length and its offset, and MakeStandardPacket builds the small packet naming that GUID. For
// reading, FindGuid takes the GUID from the standard packet, and Join gathers the matching chunks,
// rebuilds the bytes and checks them against it. The functions share no state, and failures come
// back as result codes with the output left empty.
constexpr int kNotParsed = 1027;

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void AppendBigEndian32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

bool IsHexGuid(std::string_view text) {
  // The cast to unsigned char matters: isxdigit is undefined for negative char values, which bytes
  // above 127 can be.
  return text.size() == kGuidLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

struct Chunk {
  // The data is a view into the caller's payload, so the payload bytes must stay alive until Join
  // has copied them.
  uint32_t offset;
  std::span<const uint8_t> data;
};
}  // namespace

std::string Guid(std::span<const uint8_t> packet) {
  _MD5 context;
  MD5Open(&context);
  // MD5Digest takes 32-bit lengths; feed large packets in parts.
  for (size_t done = 0; done < packet.size();) {
    // Capping a part at 2^30 bytes keeps the narrowing to 32 bits lossless.
    uint32_t part = static_cast<uint32_t>(std::min<size_t>(packet.size() - done, 1u << 30));
    MD5Digest(&context, packet.data() + done, part);
    done += part;
  }
  uint8_t digest[16];
  MD5Close(&context, digest);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string guid;
  for (uint8_t byte : digest) {
    guid.push_back(kHex[byte >> 4]);
    guid.push_back(kHex[byte & 15]);
  }
  return guid;
}

bool IsChunk(std::span<const uint8_t> payload) {
  // The size test comes first so that memcmp never reads past a short payload. The compared length
  // includes the terminating zero, so a longer name with the same beginning does not match.
  return payload.size() >= kSignatureLength && std::memcmp(payload.data(), kSignature, kSignatureLength) == 0;
}

std::string FindGuid(std::span<const uint8_t> standardPacket) {
  std::string_view text(reinterpret_cast<const char*>(standardPacket.data()), standardPacket.size());
  static constexpr std::string_view kProperty = "HasExtendedXMP";
  // A hit without a usable value only moves the search on. A closing tag also matches the name,
  // but the text after it must still pass IsHexGuid.
  for (size_t at = text.find(kProperty); at != std::string_view::npos; at = text.find(kProperty, at + 1)) {
    size_t i = at + kProperty.size();
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '=') {  // an attribute: ="GUID" or ='GUID'
      ++i;
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
      char quote = text[i++];
      size_t end = text.find(quote, i);
      if (end == std::string_view::npos) continue;
      std::string_view value = text.substr(i, end - i);
      if (IsHexGuid(value)) return std::string(value);
    } else if (i < text.size() && text[i] == '>') {  // an element: >GUID<
      size_t end = text.find('<', i + 1);
      if (end == std::string_view::npos) continue;
      std::string_view value = text.substr(i + 1, end - i - 1);
      while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
      while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
      if (IsHexGuid(value)) return std::string(value);
    }
  }
  return {};
}

int Join(const std::vector<std::span<const uint8_t>>& payloads, const std::string& guid,
         std::vector<uint8_t>* outPacket) {
  outPacket->clear();
  // Besides ending early with nothing, this guarantees the 32 bytes that the memcmp below reads
  // from the GUID.
  if (guid.size() != kGuidLength) return 0;
  std::vector<Chunk> chunks;
  uint32_t total = 0;
  uint64_t carried = 0;
  for (std::span<const uint8_t> payload : payloads) {
    // The length test makes the fixed reads valid: GUID at 35, full length at 67, offset at 71,
    // data from 75.
    if (!IsChunk(payload) || payload.size() < kHeaderLength) continue;
    if (std::memcmp(payload.data() + kSignatureLength, guid.data(), kGuidLength) != 0) continue;
    uint32_t length = ReadBigEndian32(payload.data() + kSignatureLength + kGuidLength);
    uint32_t offset = ReadBigEndian32(payload.data() + kSignatureLength + kGuidLength + 4);
    std::span<const uint8_t> data = payload.subspan(kHeaderLength);
    if (chunks.empty()) total = length;
    // The first matching chunk sets the total for the rest. Testing offset > total before the
    // subtraction keeps total - offset from wrapping around.
    if (length != total || total == 0 || total > kMaxPacketLength || offset > total || data.size() > total - offset)
      return kNotParsed;
    chunks.push_back({offset, data});
    carried += data.size();
  }
  if (chunks.empty()) return 0;
  // Repeated chunks count here too, so passing proves nothing about gaps; the sweep below finds
  // those.
  if (carried < total) return kNotParsed;  // cannot cover the packet: nothing is allocated
  std::stable_sort(chunks.begin(), chunks.end(), [](const Chunk& a, const Chunk& b) { return a.offset < b.offset; });
  std::vector<uint8_t> packet(total);
  size_t covered = 0;
  for (const Chunk& chunk : chunks) {
    if (chunk.offset > covered) return kNotParsed;  // a gap
    // With 60 bytes covered, a 60-byte chunk at offset 40 overlaps by 20: those are compared, the
    // other 40 are copied to 60, and covered becomes 100. A chunk wholly inside the covered part
    // copies nothing.
    size_t overlap = std::min(covered - chunk.offset, chunk.data.size());
    if (std::memcmp(packet.data() + chunk.offset, chunk.data.data(), overlap) != 0) return kNotParsed;
    std::memcpy(packet.data() + covered, chunk.data.data() + overlap, chunk.data.size() - overlap);
    covered = std::max(covered, chunk.offset + chunk.data.size());
  }
  if (covered != total || !SameIgnoringCase(Guid(packet), guid)) return kNotParsed;
  *outPacket = std::move(packet);
  return 0;
}

int Split(std::span<const uint8_t> packet, std::vector<std::vector<uint8_t>>* outPayloads) {
  outPayloads->clear();
  if (packet.size() > kMaxPacketLength) return kTooLarge;
  std::string guid = Guid(packet);
  // A packet of 100000 bytes gives 65458 bytes at offset 0 and 34542 at offset 65458. An empty
  // packet gives no payloads and still returns 0.
  for (size_t offset = 0; offset < packet.size(); offset += kMaxChunkData) {
    size_t length = std::min(kMaxChunkData, packet.size() - offset);
    std::vector<uint8_t> payload(kSignature, kSignature + kSignatureLength);
    payload.insert(payload.end(), guid.begin(), guid.end());
    AppendBigEndian32(&payload, static_cast<uint32_t>(packet.size()));
    AppendBigEndian32(&payload, static_cast<uint32_t>(offset));
    payload.insert(payload.end(), packet.begin() + static_cast<std::ptrdiff_t>(offset),
                   packet.begin() + static_cast<std::ptrdiff_t>(offset + length));
    outPayloads->push_back(std::move(payload));
  }
  return 0;
}

std::vector<uint8_t> MakeStandardPacket(const std::string& guid) {
  std::string packet =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\" xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\"\n"
      "    xmpNote:HasExtendedXMP=\"" +
      guid +
      "\"/>\n"
      " </rdf:RDF>\n"
      "</x:xmpmeta>\n"
      "<?xpacket end=\"w\"?>";
  return std::vector<uint8_t>(packet.begin(), packet.end());
}

}  // namespace ExtendedXMP

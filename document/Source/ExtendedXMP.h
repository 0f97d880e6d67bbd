// XMP packets too large for one JPEG APP1 segment: a standard packet naming a GUID (the
// upper-case hex MD5 of the extended packet) and APP1 chunks that carry the extended packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ExtendedXMP {

// "http://ns.adobe.com/xmp/extension/" and its zero byte: the name of every chunk.
inline constexpr char kSignature[] = "http://ns.adobe.com/xmp/extension/";
inline constexpr size_t kSignatureLength = sizeof kSignature;  // 35
inline constexpr size_t kGuidLength = 32;
// Signature, GUID, full length and offset (unsigned 32-bit, big-endian) before a chunk's data.
inline constexpr size_t kHeaderLength = kSignatureLength + kGuidLength + 8;
// The data of one chunk: what an APP1 segment holds after that header.
inline constexpr size_t kMaxChunkData = 65533 - kHeaderLength;
// The largest extended packet joined.
inline constexpr uint32_t kMaxPacketLength = 16u * 1024 * 1024;

// The upper-case hex MD5 of the bytes.
std::string Guid(std::span<const uint8_t> packet);

// True when an APP1 payload starts with the chunk signature.
bool IsChunk(std::span<const uint8_t> payload);

// The GUID that a standard packet names in xmpNote:HasExtendedXMP (attribute or element),
// empty when it names none or the value is not 32 hex digits.
std::string FindGuid(std::span<const uint8_t> standardPacket);

// Joins the chunks of the APP1 payloads (others are skipped) that carry the GUID. Only a
// packet whose chunks agree on one full length (at most kMaxPacketLength), cover it with
// consistent bytes and whose MD5 is the GUID is handed out: 0 with the packet, 0 with nothing
// when no chunk carries the GUID, 1027 with nothing otherwise.
int Join(const std::vector<std::span<const uint8_t>>& payloads, const std::string& guid,
         std::vector<uint8_t>* outPacket);

// The APP1 payloads that carry the extended packet under its GUID. 1039 when the packet is
// longer than kMaxPacketLength.
int Split(std::span<const uint8_t> packet, std::vector<std::vector<uint8_t>>* outPayloads);

// A minimal standard packet that only names the GUID of its extended packet.
std::vector<uint8_t> MakeStandardPacket(const std::string& guid);

}  // namespace ExtendedXMP

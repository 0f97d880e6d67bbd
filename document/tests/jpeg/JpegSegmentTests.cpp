// The ICC piece joiner and splitter and the extended XMP chunks, on bytes made here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ExtendedXMP.h"
#include "IccSegments.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  // The factor 7 alone would repeat every 256 bytes. The shift adds one more every 512 bytes, so a
  // lost or displaced block changes the result.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
  return bytes;
}

// The spans only refer to the payloads, so these must live as long as the views are used. A
// temporary argument lasts to the end of the full expression, which is enough for a nested Join
// call.
std::vector<std::span<const uint8_t>> Views(const std::vector<Bytes>& payloads) {
  return {payloads.begin(), payloads.end()};
}

TEST(IccSegments, SplitPiecesFitTheSegmentAndJoinBack) {
  // The profile is 100 bytes short of three full pieces, so the last piece is shorter than the
  // others.
  Bytes profile = Pattern(3 * IccSegments::kMaxPieceLength - 100, 3);
  std::vector<Bytes> payloads;
  ASSERT_EQ(IccSegments::Split(profile, &payloads), 0);
  ASSERT_EQ(payloads.size(), 3u);
  for (size_t i = 0; i < payloads.size(); ++i) {
    EXPECT_LE(payloads[i].size() - IccSegments::kHeaderLength, size_t{65501 - 11});
    // The twelve compared bytes are the eleven characters of the name and its zero byte.
    EXPECT_EQ(std::memcmp(payloads[i].data(), "ICC_PROFILE", 12), 0);
    // Byte 12 holds the piece's number, counted from 1, and byte 13 the number of pieces.
    EXPECT_EQ(payloads[i][12], i + 1);
    EXPECT_EQ(payloads[i][13], 3);
  }
  Bytes joined;
  ASSERT_EQ(IccSegments::Join(Views(payloads), &joined), 0);
  EXPECT_EQ(joined, profile);
}

TEST(IccSegments, JoinsBySequenceNumberAndRefusesPiecesThatDoNotFit) {
  // Ten bytes more than two full pieces force a third, very short one.
  Bytes profile = Pattern(2 * IccSegments::kMaxPieceLength + 10, 9);
  std::vector<Bytes> p;
  ASSERT_EQ(IccSegments::Split(profile, &p), 0);
  ASSERT_EQ(p.size(), 3u);
  Bytes other = p[1];
  other[13] = 4;  // a different count
  Bytes zero = p[0];
  zero[12] = 0;  // sequence numbers start at 1
  // This payload has only 8 bytes, less than a piece's header, and must be passed over without
  // failing the join.
  Bytes unrelated = {'E', 'x', 'i', 'f', 0, 0, 1, 2};
  struct Case {
    const char* name;
    std::vector<Bytes> payloads;
    bool joins;
  } cases[] = {
      {"stored 2, 1, 3", {p[1], p[0], p[2]}, true},
      {"stored 3, 2, 1 among others", {unrelated, p[2], p[1], p[0]}, true},
      {"a piece missing", {p[0], p[2]}, false},
      {"a piece twice", {p[0], p[1], p[1], p[2]}, false},
      {"two counts", {p[0], other, p[2]}, false},
      {"sequence number 0", {zero, p[1], p[2]}, false},
  };
  for (const Case& c : cases) {
    Bytes joined;
    int result = IccSegments::Join(Views(c.payloads), &joined);
    if (c.joins) {
      EXPECT_EQ(result, 0) << c.name;
      EXPECT_EQ(joined, profile) << c.name;
    } else {
      EXPECT_EQ(result, 1027) << c.name;
      // A refused join hands out nothing, so a caller cannot take part of a profile for a whole
      // one.
      EXPECT_TRUE(joined.empty()) << c.name;
    }
  }
  Bytes none;
  // A file without any profile piece is not an error: the answer is 0 with an empty result, and
  // callers must look at the result to tell the two apart.
  EXPECT_EQ(IccSegments::Join(Views({unrelated}), &none), 0);
  EXPECT_TRUE(none.empty());
}

TEST(IccSegments, AProfileOver255PiecesIsRefused) {
  // The header has one byte for the count, so 255 pieces are the most it can express. This profile
  // needs exactly one more.
  Bytes huge(256 * IccSegments::kMaxPieceLength, 1);
  std::vector<Bytes> payloads;
  EXPECT_EQ(IccSegments::Split(huge, &payloads), 1039);
  EXPECT_TRUE(payloads.empty());
}

Bytes Packet(size_t size) {
  // Each entry holds its own offset as text, so no two parts of the packet are alike and swapped
  // chunks would show.
  std::string text = "<x:xmpmeta xmlns:x='adobe:ns:meta/'>";
  while (text.size() + 20 < size) text += "<p>" + std::to_string(text.size()) + "</p>";
  text += "</x:xmpmeta>";
  return Bytes(text.begin(), text.end());
}

TEST(ExtendedXMP, SplitChunksJoinInAnyOrderUnderTheirGuid) {
  Bytes packet = Packet(200 * 1024);
  std::string guid = ExtendedXMP::Guid(packet);
  ASSERT_EQ(guid.size(), 32u);
  for (char c : guid) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << guid;
  std::vector<Bytes> chunks;
  ASSERT_EQ(ExtendedXMP::Split(packet, &chunks), 0);
  // A chunk carries its header as well as data and stays within 65533 bytes, so 204800 bytes need
  // more than three.
  ASSERT_EQ(chunks.size(), 4u);
  for (const Bytes& chunk : chunks) {
    EXPECT_LE(chunk.size(), 65533u);
    EXPECT_EQ(std::memcmp(chunk.data(), "http://ns.adobe.com/xmp/extension/", 35), 0);
    // The GUID follows the name and its zero byte, which together take 35 bytes.
    EXPECT_EQ(std::string(chunk.begin() + 35, chunk.begin() + 67), guid);
  }
  // Chunk 1 comes twice. An exact repeat is accepted here, whereas a repeated ICC piece is
  // refused.
  std::vector<Bytes> shuffled = {chunks[3], chunks[1], chunks[0], chunks[2], chunks[1]};
  Bytes joined;
  ASSERT_EQ(ExtendedXMP::Join(Views(shuffled), guid, &joined), 0);
  EXPECT_EQ(joined, packet);
}

TEST(ExtendedXMP, JoinRefusesWhatDoesNotCheckOut) {
  Bytes packet = Packet(150 * 1024);
  std::string guid = ExtendedXMP::Guid(packet);
  std::vector<Bytes> chunks;
  ASSERT_EQ(ExtendedXMP::Split(packet, &chunks), 0);
  ASSERT_EQ(chunks.size(), 3u);
  Bytes tampered = chunks[1];
  tampered.back() ^= 1;  // the MD5 no longer matches
  Bytes longer = chunks[2];
  // The full length is a big-endian number of four bytes from byte 67 on, right behind the GUID.
  // Byte 67 + 3 is its lowest, so the value differs by one.
  longer[67 + 3] += 1;  // another full length
  Bytes huge = chunks[0];
  // One byte over the limit is the smallest length that must be refused.
  uint32_t big = ExtendedXMP::kMaxPacketLength + 1;
  for (int i = 0; i < 4; ++i) huge[67 + i] = static_cast<uint8_t>(big >> (24 - 8 * i));
  struct Case {
    const char* name;
    std::vector<Bytes> chunks;
  } cases[] = {
      {"a chunk missing", {chunks[0], chunks[2]}},
      {"a changed byte", {chunks[0], tampered, chunks[2]}},
      {"two full lengths", {chunks[0], chunks[1], longer}},
      {"a length over 16 MiB", {huge}},
  };
  for (const Case& c : cases) {
    Bytes joined;
    // The first three cases use the right GUID, so each fails on one other point: a gap, the
    // checksum, or lengths that disagree.
    EXPECT_EQ(ExtendedXMP::Join(Views(c.chunks), guid, &joined), 1027) << c.name;
    EXPECT_TRUE(joined.empty()) << c.name;
  }
  Bytes joined;
  EXPECT_EQ(ExtendedXMP::Join(Views(chunks), std::string(32, 'A'), &joined), 0) << "another GUID: no chunk";
  EXPECT_TRUE(joined.empty());
}

TEST(ExtendedXMP, FindsTheGuidTheStandardPacketNames) {
  // The name may appear as an attribute with either kind of quote and spaces around the equals
  // sign, or as an element. With 31 digits, or a G among them, it counts as absent and the answer
  // is an empty string.
  const std::string guid = "0123456789ABCDEF0123456789ABCDEF";
  struct Case {
    std::string packet;
    std::string expected;
  } cases[] = {
      {"<rdf:Description xmpNote:HasExtendedXMP=\"" + guid + "\"/>", guid},
      {"<rdf:Description xmpNote:HasExtendedXMP = '" + guid + "'/>", guid},
      {"<xmpNote:HasExtendedXMP>" + guid + "</xmpNote:HasExtendedXMP>", guid},
      {"<xmpNote:HasExtendedXMP>" + guid.substr(1) + "</xmpNote:HasExtendedXMP>", ""},
      {"<rdf:Description xmpNote:HasExtendedXMP=\"" + guid.substr(0, 31) + "G\"/>", ""},
      {"<rdf:Description/>", ""},
  };
  for (const Case& c : cases) {
    Bytes packet(c.packet.begin(), c.packet.end());
    EXPECT_EQ(ExtendedXMP::FindGuid(packet), c.expected) << c.packet;
  }
  // The packet written for a save must be readable by the same search, or the extended chunks
  // could not be found again.
  Bytes standard = ExtendedXMP::MakeStandardPacket(guid);
  EXPECT_EQ(ExtendedXMP::FindGuid(standard), guid);
}

}  // namespace

// Image resources and the metadata object: XMP, IPTC-IIM and its digest and the smart resource
// read into a document's metadata, the selection of what is written back, and the resource
// sections of the public PSD test files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BigEndianBytes.h"
#include "CImageDoc.h"
#include "QVDoc.h"
#include "QVImageFormatResources.h"
#include "QVMetaData.h"
#include "QVSmartRSRC.h"
#include "QVUtilsHash.h"
#include "ReadTestFile.h"

namespace {

// Feeds hand-built runs of image resources to the document reader, inspects the metadata and
// thumbnail that result, and writes documents back out under different selection masks. BEBytes
// frames the input blocks, ReadRun turns a run into a document, and Blocks splits written output
// into ids and data for comparison. The last test takes the resource section out of real files and
// sends it through the same reader. This packet is the shared XMP sample; its Rating property is
// what later tests look for in written bytes.
const std::string kXMP =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
    "xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmp:Rating='3'/></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";

bool Holds(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
}

// An IPTC-IIM block: record version, then City (2:90) "Paris".
std::vector<uint8_t> IptcBlock() {
  BEBytes b;
  b.u8(0x1C).u8(2).u8(0).u16(2).u16(4);
  b.u8(0x1C).u8(2).u8(90).u16(5).text("Paris");
  return b.b;
}

// Gives the 16 raw digest bytes, in the form the digest resource stores them.
std::vector<uint8_t> Md5(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> digest(16);
  QVUtilsCalculateMD5Std(bytes.data(), uint32_t(bytes.size()), digest.data());
  return digest;
}

// The caller must make sure that four bytes exist at the offset, since nothing is checked here.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Passing false leaves a thumbnail resource unread. The caller owns the returned document and
// checks it for null, because a failed expectation here does not stop the test.
QVDocRef ReadRun(const BEBytes& run) {
  QVDocRef doc = nullptr;
  EXPECT_EQ(QVImageFormatCreateDocFromPSDResource2(run.b.data(), run.b.size(), false, &doc), 0);
  return doc;
}

// The ids of the blocks of a written run, in order, with their data.
std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Blocks(CFDataRef data) {
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> out;
  std::vector<uint8_t> b = BytesOf(data);
  size_t pos = 0;
  // Twelve bytes are the smallest header: signature 4, id 2, empty name 2, size 4. Reading the
  // size at offset 8 works only for blocks with an empty name.
  while (pos + 12 <= b.size()) {
    EXPECT_EQ(std::string(b.begin() + long(pos), b.begin() + long(pos) + 4), "8BIM");
    uint16_t id = uint16_t(b[pos + 4] << 8 | b[pos + 5]);
    uint32_t size = uint32_t(b[pos + 8]) << 24 | uint32_t(b[pos + 9]) << 16 | uint32_t(b[pos + 10]) << 8 | b[pos + 11];
    // A size that runs past the end stops the walk, and the position check after the loop then
    // reports the failure.
    if (pos + 12 + size > b.size()) break;
    out.emplace_back(id, std::vector<uint8_t>(b.begin() + long(pos) + 12, b.begin() + long(pos + 12 + size)));
    // Odd data is followed by one pad byte that the size does not count: 17 bytes of data advance
    // the position by 12 + 17 + 1 = 30.
    pos += 12 + size + (size & 1);
  }
  EXPECT_EQ(pos, b.size());
  return out;
}

TEST(ResourceMetaData, PacketsDigestAndSmartResourceReachTheMetadata) {
  BEBytes smart;
  // Version 2 with one layer named "L", at position 0, with thumbnail length 0 and no items.
  smart.i32(2).i32(1).utf16("L").i32(0).i32(0).i32(0);
  BEBytes run;
  run.resource(1060, std::vector<uint8_t>(kXMP.begin(), kXMP.end()))
      .resource(1061, std::vector<uint8_t>(16, 0xAB))
      .resource(1028, IptcBlock())
      .resource(26985, smart.b);
  QVDocRef doc = ReadRun(run);
  ASSERT_NE(doc, nullptr);
  QVMetaDataRef meta = QVDocGetMetaData(doc);
  std::vector<uint8_t> xmp = BytesOf(QVMetaDataGetRawXMP(meta));
  EXPECT_EQ(std::string(xmp.begin(), xmp.end()), kXMP);
  EXPECT_EQ(BytesOf(QVMetaDataGetRawIptc(meta)), IptcBlock());
  // Sixteen 0xAB bytes are not the digest of the IPTC block, so this shows that the stored digest
  // is kept as read and not recomputed.
  EXPECT_EQ(BytesOf(QVMetaDataGetIptcDigest(meta)), std::vector<uint8_t>(16, 0xAB));
  QVSmartRSRCRef resource = QVMetaDataGetSmartRSRC(meta);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(QVSmartRSRCGetVersion(resource), 2);
  EXPECT_EQ(QVSmartRSRCGetNumLayers(resource), 1);
  QVDocRelease(doc);
}

TEST(ResourceMetaData, TheThumbnailResourceIsWrittenAsJpegAndReadBack) {
  QVRef<CImageDoc> doc(new CImageDoc);
  QVImageRef composite = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 400, 200}, 8, 3, 2, 0, 1, &composite), 0);
  doc->SetCompositeImage(composite);
  QVImageRelease(composite);
  CFDataRef data = nullptr;
  // Mask 0x2 selects the thumbnail alone. The 400 x 200 composite is scaled to 160 x 80, keeping
  // its proportions.
  ASSERT_EQ(QVImageFormatCreatePSDResource(reinterpret_cast<QVDocRef>(doc.get()), 0x2, &data), 0);
  auto blocks = Blocks(data);
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].first, 1036);
  const std::vector<uint8_t>& b = blocks[0].second;
  ASSERT_GT(b.size(), 28u);
  // format 1, 160 x 80, row bytes (160 * 24 + 31) / 32 * 4, total size, JPEG size, 24, 1.
  EXPECT_EQ(U32(b, 0), 1u);
  EXPECT_EQ(U32(b, 4), 160u);
  EXPECT_EQ(U32(b, 8), 80u);
  EXPECT_EQ(U32(b, 12), 480u);
  EXPECT_EQ(U32(b, 16), 160u * 80 * 3);
  // The header in front of the JPEG is six 32-bit and two 16-bit fields, 28 bytes in all.
  EXPECT_EQ(U32(b, 20), b.size() - 28);
  EXPECT_EQ(b[24] << 8 | b[25], 24);
  EXPECT_EQ(b[26] << 8 | b[27], 1);
  // FF D8 is the marker that starts a JPEG stream.
  EXPECT_EQ(b[28], 0xFF);
  EXPECT_EQ(b[29], 0xD8);

  QVDocRef back = nullptr;
  // This entry point also reads the thumbnail, unlike the call with false used by ReadRun.
  ASSERT_EQ(QVImageFormatCreateDocFromPSDResource(CFDataGetBytePtr(data), size_t(CFDataGetLength(data)), &back), 0);
  QVImageRef thumb = QVDocGetThumbnail(back);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(QVImageGetWidth(thumb), 160);
  EXPECT_EQ(QVImageGetNumPlanes(thumb), 4);  // 8 bits with transparency
  QVDocRelease(back);
  CFRelease(data);
}

TEST(ResourceMetaData, ABrokenSmartResourceFailsTheReadWith1006) {
  BEBytes run;
  // Declares 1000 layers with no bytes behind the count. The smart resource's own refusal has to
  // surface as the result of the whole read.
  run.resource(26985, BEBytes().i32(3).i32(1000).b);
  QVDocRef doc = nullptr;
  EXPECT_EQ(QVImageFormatCreateDocFromPSDResource2(run.b.data(), run.b.size(), false, &doc), 1006);
  EXPECT_EQ(doc, nullptr);
}

TEST(ResourceMetaData, TheSelectionDecidesWhichBlocksAreWritten) {
  BEBytes run;
  run.resource(1060, std::vector<uint8_t>(kXMP.begin(), kXMP.end())).resource(1028, IptcBlock());
  QVDocRef doc = ReadRun(run);
  ASSERT_NE(doc, nullptr);
  // Bit 0x10 writes the IPTC block and its digest, 0x20 the digest alone and 0x8 the XMP packet.
  // Bit 0x2 adds nothing here because this document has no thumbnail. An empty selection still
  // succeeds and returns a data object, just without blocks.
  struct Case {
    int32_t selection;
    std::vector<uint16_t> ids;
  } cases[] = {
      {0x10, {1028, 1061}}, {0x20, {1061}}, {0x8, {1060}}, {0x2 | 0x20, {1061}}, {0x0, {}},
  };
  for (const Case& c : cases) {
    CFDataRef data = nullptr;
    ASSERT_EQ(QVImageFormatCreatePSDResource(doc, c.selection, &data), 0) << c.selection;
    ASSERT_NE(data, nullptr);
    std::vector<uint16_t> ids;
    auto blocks = Blocks(data);
    for (auto& [id, bytes] : blocks) {
      ids.push_back(id);
      if (id == 1028) {
        EXPECT_TRUE(Holds(bytes, "Paris"));
        // Only the 0x10 case contains id 1028, and there the digest is the second block. The hash
        // is taken over the bytes actually written, which need not match the input block.
        EXPECT_EQ(blocks.at(1).second, Md5(bytes)) << "the digest is of the IPTC block written";
      }
      if (id == 1060) {
        EXPECT_TRUE(Holds(bytes, "Rating"));
      }
    }
    EXPECT_EQ(ids, c.ids) << c.selection;
    CFRelease(data);
  }
  QVDocRelease(doc);
}

TEST(ResourceMetaData, WrittenBlocksReadBackIntoTheSameMetadata) {
  BEBytes run;
  run.resource(1060, std::vector<uint8_t>(kXMP.begin(), kXMP.end())).resource(1028, IptcBlock());
  QVDocRef doc = ReadRun(run);
  ASSERT_NE(doc, nullptr);
  CFDataRef data = nullptr;
  // The source run held no digest resource, so the one found after reading back was produced by
  // this write.
  ASSERT_EQ(QVImageFormatCreatePSDResource(doc, 0x8 | 0x10, &data), 0);
  QVDocRef back = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromPSDResource2(CFDataGetBytePtr(data), size_t(CFDataGetLength(data)), false, &back),
            0);
  QVMetaDataRef meta = QVDocGetMetaData(back);
  std::vector<uint8_t> iptc = BytesOf(QVMetaDataGetRawIptc(meta));
  EXPECT_TRUE(Holds(iptc, "Paris"));
  // Hashing the IPTC bytes read back ties the stored digest to exactly those bytes.
  EXPECT_EQ(BytesOf(QVMetaDataGetIptcDigest(meta)), Md5(iptc));
  EXPECT_TRUE(Holds(BytesOf(QVMetaDataGetRawXMP(meta)), "Rating"));
  CFRelease(data);
  QVDocRelease(back);
  QVDocRelease(doc);
}

// The environment variable wins over the path compiled in, and an empty variable counts as unset.
std::string TestDataDir() {
  const char* folder = std::getenv("ZELK_TESTDATA_DIR");
  return std::string(folder && *folder ? folder : ZELK_TESTDATA_DIR) + "/psd";
}

// Every resource section of the public PSD and PSB files reads without failure, those holding
// XMP hand over a packet, and their JPEG thumbnails decode.
TEST(ResourceMetaData, ResourceSectionsOfRealFilesRead) {
  namespace fs = std::filesystem;
  // Checked first because the directory iterator throws when the folder does not exist.
  ASSERT_TRUE(fs::is_directory(TestDataDir())) << "the shared test data is missing: " << TestDataDir();
  int files = 0, withXMP = 0, withThumbnail = 0;
  for (const auto& entry : fs::recursive_directory_iterator(TestDataDir())) {
    std::string ext = entry.path().extension().string();
    if (ext != ".psd" && ext != ".psb") continue;
    const std::vector<uint8_t> b = zelktest::ReadFile<std::vector<uint8_t>>(entry.path().string());
    // The 34 bytes cover the 26-byte file header and two 4-byte section lengths, so reading the
    // first length at offset 26 stays in range.
    if (b.size() < 34 || std::string(b.begin(), b.begin() + 4) != "8BPS") continue;
    // Skips the color mode section to reach the length of the resource section. With no color data
    // pos is 30; a 768-byte palette moves it to 798.
    size_t pos = 26 + 4 + size_t(U32(b, 26));
    if (pos + 4 > b.size()) continue;
    size_t length = U32(b, pos);
    // A file whose section claims more bytes than it has is skipped and not counted as read.
    if (pos + 4 + length > b.size()) continue;
    QVDocRef doc = nullptr;
    EXPECT_EQ(QVImageFormatCreateDocFromPSDResource(b.data() + pos + 4, length, &doc), 0) << entry.path();
    if (!doc) continue;
    ++files;
    if (QVDocGetThumbnail(doc)) ++withThumbnail;
    std::vector<uint8_t> xmp = BytesOf(QVMetaDataGetRawXMP(QVDocGetMetaData(doc)));
    if (!xmp.empty()) {
      ++withXMP;
      EXPECT_NE(std::string(xmp.begin(), xmp.end()).find("x:xmpmeta"), std::string::npos) << entry.path();
    }
    QVDocRelease(doc);
  }
  // These minimum counts keep the test from passing when the folder holds no usable files, or none
  // with a packet or thumbnail.
  EXPECT_GT(files, 20);
  EXPECT_GT(withXMP, 0);
  EXPECT_GT(withThumbnail, 0);
}

}  // namespace

// The JPEG marker parser on built segment streams: where new metadata segments go, that
// untouched segments and the image data come out byte for byte (also for extended-sequential
// and arithmetic-coded frames, fill bytes and data after the end of image), what it refuses,
// and that a segment too long fails before anything is written.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <span>
#include <string>
#include <vector>

#include "../tiff/TiffFixture.h"
#include "ExtendedXMP.h"
#include "JpegMarkerParser.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVDocumentTypes.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Segment(Bytes& b, uint8_t code, const std::string& data) {
  const size_t n = data.size() + 2;
  b.insert(b.end(), {0xFF, code, uint8_t(n >> 8), uint8_t(n)});
  b.insert(b.end(), data.begin(), data.end());
}

// A segment stream of a JPEG: SOI, the given segments, a frame, a scan with entropy-coded
// bytes (stuffed 0xFF 0x00 and a restart marker among them), EOI and trailing bytes.
Bytes Jpeg(const std::vector<std::pair<uint8_t, std::string>>& segments, uint8_t frame = 0xC0,
           const std::string& trailer = "") {
  Bytes b{0xFF, 0xD8};
  for (const auto& [code, data] : segments) Segment(b, code, data);
  Segment(b, 0xDB, std::string(65, '\x01'));
  Segment(b, frame, std::string("\x08\x00\x10\x00\x10\x01\x01\x11\x00", 9));
  Segment(b, 0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
  b.insert(b.end(), {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xD9});
  b.insert(b.end(), trailer.begin(), trailer.end());
  return b;
}

Bytes ImageData(const Bytes& file) {
  // Everything after the scan header: the scan header is the last segment the builder wrote.
  for (size_t i = 0; i + 3 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xDA) return Bytes(file.begin() + ptrdiff_t(i + 2 + 8), file.end());
  }
  return {};
}

struct Parsed {
  int rc;
  QVRef<QVJpegParser> parser;
};

Parsed Read(const Bytes& bytes) {
  QVStreamRef s = OpenBytes(bytes);
  QVRef<QVJpegParser> parser(new QVJpegParser());
  int rc = parser->read(s);
  QVStreamRelease(s);  // the parser keeps the stream for the image data
  return {rc, parser};
}

Bytes Write(QVJpegParser* parser, int* rc) {
  QVStreamRef out = OpenEmpty();
  *rc = parser->write(out);
  Bytes bytes = StreamBytes(out);
  QVStreamRelease(out);
  return bytes;
}

std::vector<uint16_t> Codes(const QVJpegParser* parser) {
  std::vector<uint16_t> codes;
  for (const auto& m : parser->getSegments()) codes.push_back(m.code);
  return codes;
}

// Metadata with a camera make, an sRGB colour space, a caption and an IPTC block.
QVRef<MetaData> SomeMetaData() {
  QVRef<MetaData> m(new MetaData());
  m->GetModel()->SetValueString(kQVMetaDataNameSpaceGlobal, CFSTR("Make"), CFSTR("Camera"));
  m->GetModel()->SetValueInt32(kQVMetaDataNameSpaceGlobal, CFSTR("ColorSpace"), int32_t(kQVColorProfileStandardSRGB));
  m->GetModel()->SetValueString(kQVMetaDataNameSpaceGlobal, CFSTR("Description"), CFSTR("A caption"));
  // An IPTC block that only declares UTF-8 (1:90): the base the written block starts from.
  static const uint8_t kIptc[] = {0x1C, 0x01, 0x5A, 0x00, 0x03, 0x1B, 0x25, 0x47};
  CFDataRef iptc = CFDataCreate(kCFAllocatorDefault, kIptc, sizeof kIptc);
  m->SetRawIptc(iptc);
  CFRelease(iptc);
  return m;
}

}  // namespace

TEST(JpegMarker, WithoutMetaDataEveryByteSurvives) {
  const Bytes files[] = {
      Jpeg({{0xE0, "JFIF"}, {0xFE, "comment"}}),
      Jpeg({}, 0xC1, "after the end"),   // extended sequential, trailing bytes
      Jpeg({{0xCC, "\x01\x10"}}, 0xC9),  // arithmetic coding with its conditioning table
  };
  for (const Bytes& file : files) {
    Parsed p = Read(file);
    ASSERT_EQ(p.rc, 0);
    EXPECT_EQ(p.parser->getMetaData(), nullptr);
    int rc = 1;
    EXPECT_EQ(Write(p.parser.get(), &rc), file);
    EXPECT_EQ(rc, 0);
  }
}

TEST(JpegMarker, FillBytesBeforeAMarkerAreSkipped) {
  Bytes file = Jpeg({{0xE0, "JFIF"}});
  file.insert(file.begin() + 2, {0xFF, 0xFF, 0xFF});  // fill before APP0
  Parsed p = Read(file);
  ASSERT_EQ(p.rc, 0);
  EXPECT_EQ(Codes(p.parser.get()), (std::vector<uint16_t>{0xFFD8, 0xFFE0, 0xFFDB, 0xFFC0, 0xFFDA}));
}

TEST(JpegMarker, RefusedStreams) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"no start of image", Bytes{0xFF, 0xE0, 0x00, 0x04, 'a', 'b'}},
      {"not a marker", Bytes{0xFF, 0xD8, 0x12, 0x34}},
      {"reserved marker", Bytes{0xFF, 0xD8, 0xFF, 0x02}},
      {"length below 2", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}},
      {"segment beyond the data", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x10, 0x00, 'a'}},
      {"cut inside a marker", Bytes{0xFF, 0xD8, 0xFF}},
      {"empty", Bytes{}},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.bytes).rc, kQVDocErrJPEGSegments) << c.what;
}

TEST(JpegMarker, NewSegmentsWithoutApplicationSegments) {
  Parsed p = Read(Jpeg({}, 0xC2, "tail"));
  ASSERT_EQ(p.rc, 0);
  auto meta = SomeMetaData();
  p.parser->setMetaData(meta.get());
  int rc = 1;
  const Bytes once = Write(p.parser.get(), &rc);
  ASSERT_EQ(rc, 0);
  // ICC right after the start of image, then EXIF, XMP and the Photoshop resources.
  const auto codes = Codes(p.parser.get());
  ASSERT_GE(codes.size(), 6u);
  EXPECT_EQ(codes[0], 0xFFD8);
  EXPECT_EQ(codes[1], 0xFFE2);
  EXPECT_EQ(codes[2], 0xFFE1);
  const auto& segs = p.parser->getSegments();
  EXPECT_EQ(std::string(segs[2].data.begin(), segs[2].data.begin() + 4), "Exif");
  EXPECT_EQ(codes[3], 0xFFE1);
  EXPECT_EQ(std::string(segs[3].data.begin(), segs[3].data.begin() + 4), "http");
  EXPECT_EQ(ImageData(once), ImageData(Jpeg({}, 0xC2, "tail")));

  // A second rewrite of the result gives the same bytes.
  Parsed again = Read(once);
  ASSERT_EQ(again.rc, 0);
  ASSERT_NE(again.parser->getMetaData(), nullptr);
  const Bytes twice = Write(again.parser.get(), &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(twice, once);
}

TEST(JpegMarker, ExifGoesAfterTheLastApp0) {
  Parsed p = Read(Jpeg({{0xE0, "JFIF"}, {0xE0, "JFXX"}}));
  ASSERT_EQ(p.rc, 0);
  auto meta = SomeMetaData();
  p.parser->setMetaData(meta.get());
  int rc = 1;
  Write(p.parser.get(), &rc);
  ASSERT_EQ(rc, 0);
  const auto& segs = p.parser->getSegments();
  ASSERT_GE(segs.size(), 5u);
  EXPECT_EQ(segs[1].code, 0xFFE2);  // the ICC profile right after the start of image
  EXPECT_EQ(segs[2].code, 0xFFE0);
  EXPECT_EQ(segs[3].code, 0xFFE0);
  EXPECT_EQ(segs[4].code, 0xFFE1);
  EXPECT_EQ(std::string(segs[4].data.begin(), segs[4].data.begin() + 4), "Exif");
}

TEST(JpegMarker, PhotoshopResourcesOfOtherKindsStay) {
  // A resolution resource (0x03ED) and an IPTC block: the first stays as it was, and one IPTC
  // block stands in the rewritten segment.
  std::string resources = std::string("Photoshop 3.0\0", 14);
  resources += std::string(
      "8BIM\x03\xED\0\0\0\0\0\x04"
      "abcd",
      16);
  resources += std::string("8BIM\x04\x04\0\0\0\0\0\x06\x1C\x02\x78\0\x01X", 18);
  Parsed p = Read(Jpeg({{0xED, resources}}));
  ASSERT_EQ(p.rc, 0);
  ASSERT_NE(p.parser->getMetaData(), nullptr);  // the file's IPTC block was read
  p.parser->getMetaData()->GetModel()->SetValueString(kQVMetaDataNameSpaceGlobal, CFSTR("Description"),
                                                      CFSTR("A caption"));
  int rc = 1;
  Write(p.parser.get(), &rc);
  ASSERT_EQ(rc, 0);
  const auto& segs = p.parser->getSegments();
  size_t photoshop = 0;
  for (const auto& m : segs) photoshop += m.code == 0xFFED;
  ASSERT_EQ(photoshop, 1u);
  for (const auto& m : segs) {
    if (m.code != 0xFFED) continue;
    const std::string data(m.data.begin(), m.data.end());
    EXPECT_EQ(data.find(std::string("8BIM\x03\xED\0\0\0\0\0\x04"
                                    "abcd",
                                    16)),
              14u);
    const std::string iptc("8BIM\x04\x04", 6);
    const size_t first = data.find(iptc);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(data.find(iptc, first + 1), std::string::npos);
  }
}

TEST(JpegMarker, TooLongSegmentFailsBeforeWriting) {
  Parsed p = Read(Jpeg({{0xE0, "JFIF"}}));
  ASSERT_EQ(p.rc, 0);
  auto meta = SomeMetaData();
  CFStringRef longText =
      CFStringCreateWithCString(kCFAllocatorDefault, std::string(70000, 'c').c_str(), kCFStringEncodingUTF8);
  meta->GetModel()->SetValueString(kQVMetaDataNameSpaceGlobal, CFSTR("Copyright"), longText);
  CFRelease(longText);
  p.parser->setMetaData(meta.get());
  int rc = 0;
  const Bytes out = Write(p.parser.get(), &rc);
  EXPECT_EQ(rc, kQVResultBadParam);
  EXPECT_TRUE(out.empty());
}

TEST(JpegMarker, LargeXmpGoesIntoExtendedChunks) {
  // An earlier extended chunk in the file gives way to the new ones.
  const std::string oldChunk = std::string("http://ns.adobe.com/xmp/extension/\0", 35) + std::string(40, '0');
  Parsed p = Read(Jpeg({{0xE1, oldChunk}}));
  ASSERT_EQ(p.rc, 0);
  auto meta = SomeMetaData();
  const std::string title = "T" + std::string(100000, 't');
  CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, title.c_str(), kCFStringEncodingUTF8);
  meta->GetModel()->SetValueString(kQVMetaDataNameSpaceGlobal, CFSTR("Title"), text);
  CFRelease(text);
  p.parser->setMetaData(meta.get());
  int rc = 1;
  Write(p.parser.get(), &rc);
  ASSERT_EQ(rc, 0);
  std::vector<std::span<const uint8_t>> chunks;
  std::span<const uint8_t> standard;
  for (const auto& m : p.parser->getSegments()) {
    if (m.code != 0xFFE1) continue;
    const std::string head(m.data.begin(), m.data.begin() + std::min<size_t>(m.data.size(), 29));
    if (head == std::string("http://ns.adobe.com/xap/1.0/\0", 29))
      standard = std::span<const uint8_t>(m.data).subspan(29);
    if (ExtendedXMP::IsChunk(m.data)) chunks.push_back(m.data);
    EXPECT_NE(std::string(m.data.begin(), m.data.end()), oldChunk);
  }
  ASSERT_GE(chunks.size(), 2u);
  const std::string guid = ExtendedXMP::FindGuid(standard);
  ASSERT_EQ(guid.size(), 32u);
  std::vector<uint8_t> packet;
  ASSERT_EQ(ExtendedXMP::Join(chunks, guid, &packet), 0);
  EXPECT_NE(std::string(packet.begin(), packet.end()).find(title), std::string::npos);
}
